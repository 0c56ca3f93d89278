// The loopback chat server as a program: listens on 127.0.0.1 with the given
// certificate and key (PEM files), prints its port, and ends by itself once
// no user has been connected for the idle time, or after an hour.
//
//   chat_peer <cert.pem> <key.pem> [port] [idle seconds, default 60]
#include <cstdio>
#include <cstdlib>

#include "CChatPeer.h"
#include "corekit/testing/ProcessGlobals.h"
#include "corekit/win/xProcessDelete.h"
#include "corekitcomm/xComm.h"
#include "xPeerServer.h"

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <cert.pem> <key.pem> [port] [idle seconds]\n", argv[0]);
        return 2;
    }
    const long port = argc > 3 ? std::strtol(argv[3], nullptr, 10) : 0;
    const long idleSeconds = argc > 4 ? std::strtol(argv[4], nullptr, 10) : 60;
    if (port < 0 || port > 65535 || idleSeconds <= 0 || idleSeconds > 3600) {
        std::fprintf(stderr, "%s: bad port or idle time\n", argv[0]);
        return 2;
    }
    if (!xMakeGlobals() || !xCommStartup(glb, sglb))
        return 1;
    long served = 0;
    {
        CChatPeer peer;
        served = xPeerServe(peer, argv[0], port, argv[1], argv[2], idleSeconds);
    }
    if (served < 0)
        return 1;
    std::fprintf(stderr, "%s: served %ld users\n", argv[0], served);
    xCommClosedown();
    xDestroyGlobals();
    return 0;
}
