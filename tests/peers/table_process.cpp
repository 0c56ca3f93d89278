// A loopback table process: one table's server table, run as the casino's
// process manager would run it; one program a game (xTableProcessGames.h). It reads the game's limits script from the
// data folder, books through the file database of the casino's folder (and
// writes its cash log there), binds the players' links with the tickets
// their user process issues under the key file, listens on a free port of
// 127.0.0.1 with the certificate and writes that port on one line. It ends
// when its table ends, on SIGTERM, once no player's link has been connected
// for the idle time, or after an hour. Given the port of a process manager
// on 127.0.0.1 (and the authority its certificate is trusted by), it
// announces the table to it and tells it of its players, and a player who
// leaves his round unfinished (his client gone) is crashed: his round is
// stored for a restore. With restore 1 the table takes up the stored round
// of the player it is reserved for.
//
//   table_process <cert.pem> <key.pem> <data folder> <db folder> <key file> <game> <table id> <reserve id>
//                 [idle seconds] [manager port] [trust.pem] [restore]
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/table/server/CServerTableBase.h"
#include "corekit/SGlobals.h"
#include "corekit/testing/ProcessGlobals.h"
#include "corekit/xHandler.h"
#include "corekitcomm/xComm.h"
#include "xTableProcessGames.h"

namespace {

volatile sig_atomic_t s_stop = 0;

void OnTerm(int)
{
    s_stop = 1;
}

// A port of 127.0.0.1 that nobody listens on now; 0 when none is found.
long FreePort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    long port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0
        && getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

std::string Absolute(const char* path)
{
    if (path[0] == '/')
        return path;
    char* here = get_current_dir_name();
    std::string full = std::string(here ? here : ".") + "/" + path;
    std::free(here);
    return full;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 9) {
        std::fprintf(stderr,
            "usage: %s <cert.pem> <key.pem> <data folder> <db folder> <key file> <game> <table id> <reserve id> "
            "[idle seconds]\n",
            argv[0]);
        return 2;
    }
    const std::string cert = Absolute(argv[1]);
    const std::string key = Absolute(argv[2]);
    const std::string data = Absolute(argv[3]);
    const std::string folder = Absolute(argv[4]);
    const std::string ticketKey = Absolute(argv[5]);
    const long game = std::strtol(argv[6], nullptr, 10);
    const long tableId = std::strtol(argv[7], nullptr, 10);
    const unsigned long reserveId = std::strtoul(argv[8], nullptr, 10);
    const long idleSeconds = argc > 9 ? std::strtol(argv[9], nullptr, 10) : 60;
    const long managerPort = argc > 10 ? std::strtol(argv[10], nullptr, 10) : 0;
    const std::string trust = argc > 11 && argv[11][0] ? Absolute(argv[11]) : "";
    const long restore = argc > 12 ? std::strtol(argv[12], nullptr, 10) : 0;
    const TTableProcessGame known = xTableProcessGame();
    if (game != known.game || tableId / 1000 != game || idleSeconds <= 0 || idleSeconds > 3600) {
        std::fprintf(stderr, "%s: bad game, table or idle time\n", argv[0]);
        return 2;
    }
    signal(SIGTERM, OnTerm);
    signal(SIGPIPE, SIG_IGN);
    if (!xMakeGlobals() || !xCommStartup(glb, sglb) || !xCommSetServerCertificateFiles(cert.c_str(), key.c_str())
        || (!trust.empty() && !xCommSetTrustFile(trust.c_str()))) {
        std::fprintf(stderr, "%s: cannot start: %s\n", argv[0], glb ? glb->error.GetError(nullptr) : "");
        return 1;
    }
    // The money each round books goes into the cash log of the folder too.
    glb->offlineLog = 1;
    int result = 0;
    CServerTableBase* server = chdir(data.c_str()) == 0 ? xMakeTableProcessServer() : nullptr;
    const long port = FreePort();
    bool running = server && chdir(folder.c_str()) == 0 && port != 0;
    if (running) {
        server->SetReserveId(reserveId);
        server->SetRestoreMode(restore ? 1 : 0);
        // The table announces itself to its manager by its table id.
        const long managed = managerPort > 0 ? tableId : 0;
        running = server->SetTicketKeyFile(ticketKey.c_str())
            && (!managed || server->SetManagerIPPort("127.0.0.1", managerPort))
            && server->InitTable(tableId, managed, 0, 0, port);
        if (running)
            server->SetMaxTimeOuts(known.maxTimeOuts);
    }
    if (!running) {
        std::fprintf(stderr, "%s: table %ld does not start: %s\n", argv[0], tableId, glb->error.GetError(nullptr));
        result = 1;
    } else {
        std::printf("%ld\n", port);
        std::fflush(stdout);
        const uint32_t start = static_cast<uint32_t>(xGetTime());
        uint32_t idleSince = start;
        while (!s_stop) {
            if (!server->ServerHandler()) {
                std::fprintf(stderr, "%s: table %ld ends: %s\n", argv[0], tableId, glb->error.GetError(nullptr));
                break;
            }
            const uint32_t now = static_cast<uint32_t>(xGetTime());
            if (server->comms.GetNumNodes() > 0)
                idleSince = now;
            if (now - idleSince >= static_cast<uint32_t>(idleSeconds) * 1000u || now - start >= 3600u * 1000u)
                break;
            poll(nullptr, 0, 2);
        }
    }
    if (server) {
        server->ExitTable();
        delete server;
    }
    xCommClosedown();
    xDestroyGlobals();
    return result;
}
