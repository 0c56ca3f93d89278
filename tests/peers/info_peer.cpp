// The loopback info server as a program: listens on 127.0.0.1 with the given
// certificate and key (PEM files), hands out the given server file map and
// the addresses of loopback servers, prints its port, and ends by itself
// once no client has been connected for the idle time, or after an hour.
//
//   info_peer <cert.pem> <key.pem> <srvmap.lst> [port] [idle seconds, default 60]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "CInfoPeer.h"
#include "corekit/SGlobals.h"
#include "corekit/testing/ProcessGlobals.h"
#include "corekit/win/xProcessDelete.h"
#include "corekitcomm/xComm.h"
#include "xPeerServer.h"

int main(int argc, char** argv)
{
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
        served = xPeerServe(peer, argv[0], port, argv[1], argv[2], idleSeconds);
    }
    if (served < 0)
        return 1;
    std::fprintf(stderr, "%s: served %ld clients\n", argv[0], served);
    xCommClosedown();
    xDestroyGlobals();
    return 0;
}
