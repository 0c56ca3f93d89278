#pragma once
// What the loopback peers share: the listening server on 127.0.0.1, its
// accepted links and their raw texts, the wait that ends when nobody has
// been connected for a while, and the request words.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CCommRemoteClient;
class CCommRemoteServer;

// A listening server of a peer; false when it does not run.
bool xPeerListen(std::unique_ptr<CCommRemoteServer>& server, long port, const char* certFile, const char* keyFile,
                 long (*onAccept)(CCommRemoteServer*, void*, long), void* self);
// Passes until busy has said no for idleMs (counted from the start and from
// the last time it said yes) or maxMs have passed.
void xPeerRun(const std::function<void()>& pass, const std::function<bool()>& busy, uint32_t idleMs,
              uint32_t maxMs);
bool xPeerStartsWith(const std::string& text, const char* word);

// A raw packet on the link while it is connected; a text goes with its zero
// byte.
bool xPeerSendBytes(CCommRemoteClient& link, const void* data, size_t length);
bool xPeerSendText(CCommRemoteClient& link, const std::string& text);
// An accepted link of a peer: raw packets, and node packets when node is 1
// (then it routes node packets only between ends that the peer made known).
std::unique_ptr<CCommRemoteClient> xPeerAccept(CCommRemoteServer* server, long node, const char* name);
// One pass of the server and its links: the raw texts received go to handle;
// links that are gone are dropped.
void xPeerServeLinks(CCommRemoteServer& server, std::vector<std::unique_ptr<CCommRemoteClient>>& links,
                     const std::function<void(CCommRemoteClient&, const std::string&)>& handle);
void xPeerStopLinks(std::unique_ptr<CCommRemoteServer>& server, std::vector<std::unique_ptr<CCommRemoteClient>>& links);
// The process's current error text.
const char* xPeerError();
// A path from the current folder made absolute (a peer enters its working
// folder after reading its words); "" stays "".
std::string xPeerAbsolute(const std::string& path);

// A peer program's life: it listens with the certificate files, writes its
// port on the standard output and runs until idleSeconds without a link;
// the number served, or -1 (said on the standard error) when it cannot listen.
template <class TPeer>
long xPeerServe(TPeer& peer, const char* program, long port, const char* certFile, const char* keyFile,
                long idleSeconds)
{
    if (!peer.Listen(port, certFile, keyFile)) {
        std::fprintf(stderr, "%s: cannot listen: %s\n", program, xPeerError());
        return -1;
    }
    std::printf("%ld\n", peer.Port());
    std::fflush(stdout);
    return peer.Run(static_cast<uint32_t>(idleSeconds) * 1000u, 3600u * 1000u);
}
