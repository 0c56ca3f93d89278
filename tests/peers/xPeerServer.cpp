#include "xPeerServer.h"

#include <poll.h>

#include "corekit/SGlobals.h"
#include "corekit/xHandler.h"
#include "corekitcomm/CCommRemoteServer.h"

bool xPeerListen(std::unique_ptr<CCommRemoteServer>& server, long port, const char* certFile, const char* keyFile,
                 long (*onAccept)(CCommRemoteServer*, void*, long), void* self)
{
    server = std::make_unique<CCommRemoteServer>();
    if (certFile && keyFile && !server->SetCertificateFiles(certFile, keyFile))
        return false;
    if (!(server->SetBindAddress("127.0.0.1") && server->SetPortA(port)
            && server->SetCallbackFunction(onAccept, self, 0) && server->Startup() && server->StartListen()))
        return false;
    for (int pass = 0; pass < 100 && !server->RemoteServerRunning(); ++pass)
        if (!server->NonBlockedStartListenHandler())
            return false;
    return server->RemoteServerRunning() != 0;
}

void xPeerRun(const std::function<void()>& pass, const std::function<bool()>& busy, uint32_t idleMs,
              uint32_t maxMs)
{
    const uint32_t start = static_cast<uint32_t>(xGetTime());
    uint32_t idleSince = start;
    for (;;) {
        pass();
        const uint32_t now = static_cast<uint32_t>(xGetTime());
        if (busy())
            idleSince = now;
        if (now - idleSince >= idleMs || now - start >= maxMs)
            break;
        poll(nullptr, 0, 5);
    }
}

bool xPeerStartsWith(const std::string& text, const char* word)
{
    return text.rfind(word, 0) == 0;
}

const char* xPeerError()
{
    return glb->error.GetError(nullptr);
}
