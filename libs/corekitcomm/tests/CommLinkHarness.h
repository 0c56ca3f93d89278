#pragma once
// A listening server and a client link in this process, on loopback, for
// the link tests; the server keeps every link its accept callback made.

#include <memory>
#include <vector>

#include "CommTestSupport.h"
#include "corekitcomm/CCommRemoteClient.h"
#include "corekitcomm/CCommRemoteServer.h"

class CLinkHarness {
public:
    // Starts the server on bindHost:0; false when it cannot listen.
    bool Listen(const char* bindHost = "127.0.0.1", long rawPackets = 1, long nodePackets = 1);
    // Sets up and starts the client link towards host:port of the server.
    bool StartClient(const char* host = "127.0.0.1", long rawPackets = 1, long nodePackets = 1);
    // One pass of the server, its links and the client.
    void Pass();
    // Passes until the client is connected and the server holds a link.
    bool Connect();

    CCommRemoteServer server;
    CCommRemoteClient client;
    std::vector<std::unique_ptr<CCommRemoteClient>> accepted;
    long acceptedRaw = 1;
    long acceptedNode = 1;
    unsigned long acceptedMaxPacket = 0;
    // 1: accepted links are guarded as a table's are (both NeverRoute flags).
    long acceptedNeverRoute = 0;
    long clientConnectResult = 1;

private:
    static long OnAccept(CCommRemoteServer* server, void* user, long value);
};

// Passes of the harness until the link has a raw packet; its text, "" when
// none came.
std::string ReceiveRaw(CLinkHarness& harness, CCommRemoteClient& link, int maxPasses = 4000);
