/*
 * Drives a server, the links it accepts and one client by polling, so a single thread can play
 * both ends. Listen has to come before StartClient, which asks the server for its port. Connect
 * then repeats Pass until both ends are up, and Pass serves the links that OnAccept has stored.
 */
#include "CommLinkHarness.h"

#include "corekit/ansi/xMemory.h"

bool CLinkHarness::Listen(const char* bindHost, long rawPackets, long nodePackets)
{
    acceptedRaw = rawPackets;
    acceptedNode = nodePackets;
    // The chain stops at the first call that fails. The callback gets this harness as its user
    // pointer, so the harness must stay in place while the server can accept.
    return server.SetPortA(0) && server.SetBindAddress(bindHost) && server.SetCallbackFunction(OnAccept, this, 0)
        && server.SetObjName("TestServer") && server.Startup() && server.StartListen()
        && server.NonBlockedStartListenHandler() && server.RemoteServerRunning();
}

bool CLinkHarness::StartClient(const char* host, long rawPackets, long nodePackets)
{
    return client.SetRemoteLocation(host, server.GetPortA()) && client.SetInAckMode(0) && client.SetOutAckMode(0)
        && client.SetPacketTypes(rawPackets, nodePackets) && client.SetEncryption(1) && client.SetObjName("TestClient")
        && client.Startup() && client.Connect();
}

long CLinkHarness::OnAccept(CCommRemoteServer* server, void* user, long)
{
    CLinkHarness* self = static_cast<CLinkHarness*>(user);
    auto link = std::make_unique<CCommRemoteClient>();
    link->SetPacketTypes(self->acceptedRaw, self->acceptedNode);
    link->SetObjName("Accepted");
    if (self->acceptedMaxPacket)
        link->SetMaxPacketSize(self->acceptedMaxPacket);
    link->SetNeverRouteNode_From_Server(self->acceptedNeverRoute);
    link->SetNeverRouteNode_To_Client(self->acceptedNeverRoute);
    // A link that fails either step is destroyed on return and never reaches the list, so Connect
    // goes on waiting for one.
    if (link->Startup() && link->SetConnectFromServer(server))
        self->accepted.push_back(std::move(link));
    return 1;
}

void CLinkHarness::Pass()
{
    server.NonBlockedHandler();
    for (auto& link : accepted)
        if (link->IsConnected())
            link->NonBlockedHandler();
    if (client.IsConnected())
        client.NonBlockedHandler();
    else
        clientConnectResult = client.NonBlockedConnectHandler();
}

bool CLinkHarness::Connect()
{
    return PumpUntil([&] {
        Pass();
        // A result of 0 ends the pumping early; the test after it turns that into false.
        return clientConnectResult == 0 || (client.IsConnected() && !accepted.empty());
    }) && clientConnectResult != 0;
}

std::string ReceiveRaw(CLinkHarness& harness, CCommRemoteClient& link, int maxPasses)
{
    std::string text;
    PumpUntil(
        [&] {
            harness.Pass();
            void* data = nullptr;
            long length = 0;
            if (!link.RecvRawData(&data, &length))
                return false;
            text.assign(static_cast<char*>(data), static_cast<size_t>(length));
            // Reads one byte past the counted length: a terminator is expected there in addition
            // to the data.
            EXPECT_EQ(static_cast<char*>(data)[length], '\0');
            EXPECT_EQ(xFreeMem(data, __FILE__, __LINE__), 1);
            return true;
        },
        maxPasses);
    return text;
}
