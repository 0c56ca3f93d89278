// The loopback cashier server and cashier process as one program: both
// listen on 127.0.0.1 with the given certificate and key (PEM files); the
// cashier process keeps its account book in the file database of the given
// folder (its working folder), the same one a loopback user process serves
// when casino_peers runs in that folder. It prints the ports of the cashier
// server and of the cashier process on one line and ends by itself once no
// client has been connected for the idle time, or after an hour. With a
// count, the cashier process refuses that many logins before it lets one in.
//
//   cashier_peers <cert.pem> <key.pem> <folder> [idle seconds, default 60] [logins refused]
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "CCashierPeer.h"
#include "corekit/SGlobals.h"
#include "corekit/testing/ProcessGlobals.h"
#include "corekitcomm/xComm.h"
#include "xPeerServer.h"

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <cert.pem> <key.pem> <folder> [idle seconds] [logins refused]\n", argv[0]);
        return 2;
    }
    const long idleSeconds = argc > 4 ? std::strtol(argv[4], nullptr, 10) : 60;
    const long refused = argc > 5 ? std::strtol(argv[5], nullptr, 10) : 0;
    if (idleSeconds <= 0 || idleSeconds > 3600 || refused < 0) {
        std::fprintf(stderr, "%s: bad idle time\n", argv[0]);
        return 2;
    }
    const std::string cert = argv[1][0] == '/' ? argv[1] : std::string(get_current_dir_name()) + "/" + argv[1];
    const std::string key = argv[2][0] == '/' ? argv[2] : std::string(get_current_dir_name()) + "/" + argv[2];
    if (chdir(argv[3]) != 0) {
        std::fprintf(stderr, "%s: cannot enter %s\n", argv[0], argv[3]);
        return 2;
    }
    if (!xMakeGlobals() || !xCommStartup(glb, sglb))
        return 1;
    // Every booking of the folder's database goes to its one cash log
    // (offline.log), as the table processes' do: the balance can be
    // followed from the log alone.
    glb->offlineLog = 1;
    long served = 0;
    {
        CCasinoPeer server;
        CCashierPeer process;
        if (!process.Listen(0, cert.c_str(), key.c_str()) || !server.Listen(0, cert.c_str(), key.c_str())) {
            std::fprintf(stderr, "%s: cannot listen: %s\n", argv[0], xPeerError());
            return 1;
        }
        MakeCashierServer(server, process.Port());
        process.Script().refuseLogins = refused;
        std::printf("%ld %ld\n", server.Port(), process.Port());
        std::fflush(stdout);
        size_t told = 0;
        size_t registered = 0;
        xPeerRun(
            [&] {
                server.Pass();
                process.Pass();
                // The cashier's leaving is told at once.
                for (; told < process.Items().size(); ++told)
                    if (process.Items()[told] == "CashierQuit") {
                        std::fprintf(stderr, "%s: received CashierQuit\n", argv[0]);
                        std::fflush(stderr);
                    }
                // So are the changes of the registered cards and accounts.
                for (; registered < process.Registrations().size(); ++registered) {
                    std::fprintf(stderr, "%s: %s\n", argv[0], process.Registrations()[registered].c_str());
                    std::fflush(stderr);
                }
            },
            [&] { return server.Busy() || process.Busy(); }, static_cast<uint32_t>(idleSeconds) * 1000u,
            3600u * 1000u);
        served = server.Served() + process.Served();
        for (const TCashierPeerTransfer& transfer : process.Transfers())
            std::fprintf(stderr, "%s: booked %s %.2f for player %ld\n", argv[0], transfer.kind.c_str(),
                         transfer.amount, transfer.player);
    }
    std::fprintf(stderr, "%s: served %ld links\n", argv[0], served);
    xCommClosedown();
    xDestroyGlobals();
    return 0;
}
