/*
 * Tests the process calls, the router's holding of packets, the logs and the routing over links.
 * Both ends of each link and all the nodes live in this one process and share one CCommRouter, so
 * a packet held on either side shows in the same HeldCount. The tests drive the links themselves:
 * a wait is a PumpUntil whose step pumps them and then looks for the expected result.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "CommLinkHarness.h"
#include "corekit/SGlobals.h"
#include "corekit/win/SSysGlobals.h"
#include "corekitcomm/CCommNode.h"
#include "corekitcomm/CCommRouter.h"
#include "corekitcomm/xComm.h"

namespace {

class xCommTest : public CCommTest { };

// A file that cannot be opened gives an empty text, so the searches for expected words then fail.
std::string ReadText(const char* name)
{
    std::ifstream in(name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(xCommTest, ProcessCallsCheckTheGlobalsTheyAreGiven)
{
    EXPECT_EQ(sglb->winsockStarted, 1);
    EXPECT_EQ(xCommDllSetGlobals(glb, sglb), 1);
    EXPECT_EQ(xCommDllSetGlobals(nullptr, sglb), 0);
    EXPECT_EQ(xCommStartup(glb, nullptr), 0);
    // A pointer that is neither null nor glb; the check compares it and never reads through it.
    SGlobals* other = reinterpret_cast<SGlobals*>(sglb);
    EXPECT_EQ(xCommDllSetGlobals(other, sglb), 0) << "not the process's globals";
    EXPECT_EQ(xCommClosedown(), 1);
    EXPECT_EQ(sglb->winsockStarted, 0);
    EXPECT_EQ(xCommStartup(glb, sglb), 1);
    EXPECT_EQ(xCommSetServerCertificateFiles(nullptr, "key.pem"), 0);
}

TEST_F(xCommTest, PacketsForEndsThatNeverOpenAreBoundedAndFreedAtClosedown)
{
    CCommNode lonely;
    ASSERT_TRUE(lonely.SetId(1) && lonely.SetName("lonely") && lonely.InitCommNode(2));
    // With the default limits this is 256: the loop sends that many, and the next packet is
    // refused. The loop's own bound ends it even if no packet were refused.
    const size_t share = xCommGetLimits().heldPacketsPerSource;
    size_t sent = 0;
    while (sent < share && lonely.SendPacket("x", 1))
        ++sent;
    EXPECT_EQ(sent, share);
    EXPECT_EQ(lonely.SendPacket("x", 1), 0);
    EXPECT_NE(std::string(glb->error.GetError(nullptr)).find("no partner"), std::string::npos);
    EXPECT_EQ(CCommRouter::Get().HeldCount(), share);
    xCommClosedown();
    EXPECT_EQ(CCommRouter::Get().HeldCount(), 0u);
    // Started again so that the fixture's TearDown finds the library as SetUp left it.
    xCommStartup(glb, sglb);
}

TEST_F(xCommTest, LogsTellWhatHappenedButNeverWhatPacketsSaid)
{
    CLinkHarness h;
    ASSERT_TRUE(h.Listen());
    ASSERT_EQ(h.client.SetLogFileName("COMM2.LOG"), 1);
    ASSERT_EQ(h.client.SetLog(1), 1);
    ASSERT_TRUE(h.StartClient());
    ASSERT_TRUE(h.Connect());
    // 21 characters and the closing zero byte make the 22 bytes that the link's log is searched
    // for.
    ASSERT_EQ(h.client.SendRawData("Login secret-password", 22), 1);
    EXPECT_EQ(ReceiveRaw(h, *h.accepted.front()), std::string("Login secret-password", 22));

    CCommNode server, client;
    ASSERT_TRUE(client.SetLogFileName("cashiernode.log") && client.SetLog(1) && client.SetId(9)
        && client.SetName("CashierCommNode") && client.InitCommNode(3));
    // The same id and name with the other end number makes the two nodes partners. The client's
    // log then records its own packet as sent and the server's answer as received.
    ASSERT_TRUE(server.SetId(9) && server.SetName("CashierCommNode") && server.InitCommNode(2));
    ASSERT_TRUE(client.SendInit() && client.NewItem("Login", KSTRING, "ann", KSTRING, "secret-password", KEND)
        && client.SendVIVUPacket());
    ASSERT_TRUE(server.SendInit() && server.NewItem("Success", KLONG, 5L, KSTRING, "secret-answer", KEND)
        && server.SendVIVUPacket());

    std::string linkLog = ReadText("COMM2.LOG");
    EXPECT_NE(linkLog.find("connected"), std::string::npos) << linkLog;
    EXPECT_NE(linkLog.find("22 bytes"), std::string::npos) << linkLog;
    std::string nodeLog = ReadText("cashiernode.log");
    EXPECT_NE(nodeLog.find("sent packet"), std::string::npos) << nodeLog;
    EXPECT_NE(nodeLog.find("received packet"), std::string::npos) << nodeLog;
    // Each text that must stay out of the logs holds this word, the raw packet's as well as the
    // nodes'.
    for (const std::string& log : { linkLog, nodeLog })
        EXPECT_EQ(log.find("secret"), std::string::npos) << log;
}

TEST_F(xCommTest, AcceptedLinksCanBeKeptFromRoutingServerEndsAndFeedingClientEnds)
{
    CLinkHarness h;
    ASSERT_TRUE(h.Listen());
    ASSERT_TRUE(h.StartClient());
    ASSERT_TRUE(h.Connect());
    CCommRemoteClient& accepted = *h.accepted.front();
    // Both ends of the link live in this test: the client side must not
    // carry the server end's packets either.
    ASSERT_EQ(h.client.SetNeverRouteNode_From_Server(1), 1);
    ASSERT_EQ(accepted.SetNeverRouteNode_From_Server(1), 1);
    ASSERT_EQ(accepted.SetNeverRouteNode_To_Client(1), 1);
    CCommNode server;
    ASSERT_TRUE(server.SetId(3) && server.SetName("route") && server.InitCommNode(2));

    // No client end of that name is known on either link: the guarded links
    // are no guess, and the server end's packet stays here.
    ASSERT_EQ(server.SendPacket("a", 1), 1);
    EXPECT_EQ(CCommRouter::Get().HeldCount(), 1u);

    // A client end's packet over the link teaches the way back.
    TCommPacketPtr hello = xCommNewNodePacket(3, 0, kCommServerEnd, "route", "hi", 2);
    ASSERT_EQ(h.client.SendNodePacket(hello.get()), 1);
    ASSERT_TRUE(PumpUntil([&] {
        h.Pass();
        return server.IsDataAvailable() != 0;
    }));
    ASSERT_EQ(server.SendPacket("b", 1), 1);
    // It went over the link and waits on the client side, where no client
    // end of that name exists.
    EXPECT_TRUE(PumpUntil([&] {
        h.Pass();
        // One is still packet a; the other is b, held again after it came off the link.
        return CCommRouter::Get().HeldCount() == 2;
    }));

    // Packets for client ends that arrive on the accepted link are dropped.
    TCommPacketPtr intruder = xCommNewNodePacket(4, 0, kCommClientEnd, "victim", "x", 1);
    // The node exists before the packet is sent and has the id and name the packet carries, so the
    // link's setting is what keeps the packet from it.
    CCommNode victim;
    ASSERT_TRUE(victim.SetId(4) && victim.SetName("victim") && victim.InitCommNode(3));
    ASSERT_EQ(h.client.SendNodePacket(intruder.get()), 1);
    // That nothing arrives cannot be waited for, so a fixed number of passes gives the packet time
    // to come.
    for (int i = 0; i < 50; ++i)
        h.Pass();
    EXPECT_EQ(victim.IsDataAvailable(), 0);
}

// One counter for each client link. They are global because the callback is a plain function that
// carries no state of its own; N picks the slot.
long s_nodePacketsSeen[2];

template <int N> long CountNodePackets(SXPacket*, SXPacketCNode* node, long* keep)
{
    if (node) {
        ++s_nodePacketsSeen[N];
        *keep = 0;
    }
    return 1;
}

TEST_F(xCommTest, ServerEndReachesClientEndsOnEveryLinkTheySpokeOn)
{
    s_nodePacketsSeen[0] = s_nodePacketsSeen[1] = 0;
    CLinkHarness h;
    ASSERT_TRUE(h.Listen());
    ASSERT_TRUE(h.StartClient());
    ASSERT_TRUE(h.Connect());
    CCommRemoteClient second;
    ASSERT_TRUE(second.SetRemoteLocation("127.0.0.1", h.server.GetPortA()) && second.SetPacketTypes(1, 1)
        && second.Startup() && second.Connect());
    // The harness does not pump the second link, so each step here does it by hand.
    ASSERT_TRUE(PumpUntil([&] {
        h.Pass();
        second.NonBlockedHandler();
        return second.IsConnected() && h.accepted.size() == 2;
    }));
    h.client.SetPacketCallbackRecv(CountNodePackets<0>);
    second.SetPacketCallbackRecv(CountNodePackets<1>);
    CCommNode table;
    // The name parts join to qj77, the name the hello packets are addressed to.
    ASSERT_TRUE(table.SetId(0) && table.SetName("qj", 77, 0, 0) && table.InitCommNode(2));
    TCommPacketPtr hello = xCommNewNodePacket(0, 0, kCommServerEnd, "qj77", "Hello = 1", 9);
    ASSERT_EQ(h.client.SendNodePacket(hello.get()), 1);
    ASSERT_EQ(second.SendNodePacket(hello.get()), 1);
    int hellos = 0;
    ASSERT_TRUE(PumpUntil([&] {
        h.Pass();
        second.NonBlockedHandler();
        // Both hellos may come in one pass, so each pass empties the queue.
        while (table.IsDataAvailable() && table.RecvVIVUPacket())
            ++hellos;
        return hellos == 2;
    }));
    ASSERT_EQ(table.SendPacket("NewRound = 1", 12), 1);
    EXPECT_TRUE(PumpUntil([&] {
        h.Pass();
        second.NonBlockedHandler();
        // The single send above must give one copy to each link, because a hello came over both.
        return s_nodePacketsSeen[0] == 1 && s_nodePacketsSeen[1] == 1;
    }));
}

} // namespace
