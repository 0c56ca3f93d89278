// The loopback info server as a program: listens on 127.0.0.1 with the given
// certificate and key (PEM files), hands out the given server file map and
// the addresses of loopback servers, prints its port, and ends by itself
// once no client has been connected for the idle time, or after an hour.
//
//   info_peer [--servers=<casino port>,<chat port>,<cashier port>] <cert.pem> <key.pem> <srvmap.lst> [port]
//             [idle seconds, default 60]
//
// --servers names the ports of the loopback casino, chat and cashier servers
// on 127.0.0.1 that the answer gives (default 4000, 4001 and 4002).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "CInfoPeer.h"
#include "corekit/SGlobals.h"
#include "corekit/testing/ProcessGlobals.h"
#include "corekit/win/xProcessDelete.h"
#include "corekitcomm/xComm.h"
#include "xPeerServer.h"

int main(int argc, char** argv)
{
    std::string addresses;
    if (argc > 1 && std::string(argv[1]).rfind("--servers=", 0) == 0) {
        long ports[3] = {};
        char tail = 0;
        if (std::sscanf(argv[1] + 10, "%ld,%ld,%ld%c", &ports[0], &ports[1], &ports[2], &tail) != 3) {
            std::fprintf(stderr, "%s: bad server ports %s\n", argv[0], argv[1] + 10);
            return 2;
        }
        addresses = "Casino = 127.0.0.1," + std::to_string(ports[0]) + ";Chat = 127.0.0.1," + std::to_string(ports[1])
                    + ";Cashier = 127.0.0.1," + std::to_string(ports[2]);
        argv[1] = argv[0];
        --argc;
        ++argv;
    }
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <cert.pem> <key.pem> <srvmap.lst> [port] [idle seconds]\n", argv[0]);
        return 2;
    }
    const long port = argc > 4 ? std::strtol(argv[4], nullptr, 10) : 0;
    const long idleSeconds = argc > 5 ? std::strtol(argv[5], nullptr, 10) : 60;
    if (port < 0 || port > 65535 || idleSeconds <= 0 || idleSeconds > 3600) {
        std::fprintf(stderr, "%s: bad port or idle time\n", argv[0]);
        return 2;
    }
    std::ifstream mapFile(argv[3], std::ios::binary);
    if (!mapFile) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[3]);
        return 2;
    }
    std::ostringstream map;
    map << mapFile.rdbuf();
    if (!xMakeGlobals() || !xCommStartup(glb, sglb))
        return 1;
    long served = 0;
    {
        CInfoPeer peer;
        peer.Script().fileMap = map.str();
        if (!addresses.empty())
            peer.Script().addresses = addresses;
        served = xPeerServe(peer, argv[0], port, argv[1], argv[2], idleSeconds);
    }
    if (served < 0)
        return 1;
    std::fprintf(stderr, "%s: served %ld clients\n", argv[0], served);
    xCommClosedown();
    xDestroyGlobals();
    return 0;
}
