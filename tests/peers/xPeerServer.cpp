/*
 * Runs a polled test peer on the loopback address: one loop drives a server and its links without
 * blocking on any of them. xPeerListen brings the server up, and xPeerAccept turns a node number
 * into a link attached to that server. xPeerRun repeats a caller's pass, and xPeerServeLinks does
 * one round of server work, message delivery and pruning. xPeerStopLinks tears everything down.
 */
#include "xPeerServer.h"

#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "corekit/SGlobals.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/xHandler.h"
#include "corekitcomm/CCommRemoteClient.h"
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
    // Startup finishes in steps, so it is pumped at most 100 times; the final check catches
    // running out of passes.
    for (int pass = 0; pass < 100 && !server->RemoteServerRunning(); ++pass)
        if (!server->NonBlockedStartListenHandler())
            return false;
    return server->RemoteServerRunning() != 0;
}

void xPeerRun(const std::function<void()>& pass, const std::function<bool()>& busy, uint32_t idleMs,
              uint32_t maxMs)
{
    // Unsigned 32-bit subtraction survives clock wrap: from 0xFFFFFFF0 to 0x10 still gives 32.
    const uint32_t start = static_cast<uint32_t>(xGetTime());
    uint32_t idleSince = start;
    for (;;) {
        pass();
        const uint32_t now = static_cast<uint32_t>(xGetTime());
        if (busy())
            idleSince = now;
        // maxMs ends the loop even if busy() stays true.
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

bool xPeerSendBytes(CCommRemoteClient& link, const void* data, size_t length)
{
    return link.IsConnected() && link.SendRawData(data, static_cast<long>(length));
}

bool xPeerSendText(CCommRemoteClient& link, const std::string& text)
{
    // The extra byte sends the terminating NUL, so "ok" goes out as 3 bytes.
    return xPeerSendBytes(link, text.c_str(), text.size() + 1);
}

std::unique_ptr<CCommRemoteClient> xPeerAccept(CCommRemoteServer* server, long node, const char* name)
{
    auto link = std::make_unique<CCommRemoteClient>();
    if (!(link->SetPacketTypes(1, node) && link->SetObjName(name) && link->SetNeverRouteNode_From_Server(node)
            && link->SetNeverRouteNode_To_Client(node) && link->Startup() && link->SetConnectFromServer(server)))
        return nullptr;
    return link;
}

void xPeerServeLinks(CCommRemoteServer& server, std::vector<std::unique_ptr<CCommRemoteClient>>& links,
                     const std::function<void(CCommRemoteClient&, const std::string&)>& handle)
{
    server.NonBlockedHandler();
    // Fixed before the loop, so links that handle appends wait for the next call. handle must not
    // shrink the vector.
    const size_t count = links.size();
    for (size_t i = 0; i < count; ++i) {
        CCommRemoteClient& link = *links[i];
        if (!link.NonBlockedHandler())
            continue;
        void* data = nullptr;
        long length = 0;
        while (link.RecvRawData(&data, &length)) {
            const char* bytes = static_cast<const char*>(data);
            // Copied before the buffer is freed; strnlen stops at the first NUL or at length, so
            // unterminated data is not overrun.
            const std::string text(bytes, strnlen(bytes, static_cast<size_t>(length)));
            xFreeMem(data, __FILE__, __LINE__);
            handle(link, text);
        }
    }
    // Erasing after the loop keeps its indices valid.
    std::erase_if(links, [](const std::unique_ptr<CCommRemoteClient>& link) { return !link->IsConnected(); });
}

void xPeerStopLinks(std::unique_ptr<CCommRemoteServer>& server, std::vector<std::unique_ptr<CCommRemoteClient>>& links)
{
    // Links disconnect and are destroyed before the server they were attached to.
    for (auto& link : links)
        link->Disconnect();
    links.clear();
    if (server)
        server->Closedown();
    server.reset();
}

std::string xPeerAbsolute(const std::string& path)
{
    if (path.empty() || path[0] == '/')
        return path;
    char* here = get_current_dir_name();
    std::string full = std::string(here ? here : ".") + "/" + path;
    // The caller owns the malloc'd directory string; free accepts null.
    std::free(here);
    return full;
}
