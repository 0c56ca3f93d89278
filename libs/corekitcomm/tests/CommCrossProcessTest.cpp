// Two processes on loopback: the child runs one side, mostly the listening
// one, the test the other. The child reports with its exit code (0 good, else
// the step that failed).
#include <gtest/gtest.h>

#include <poll.h>
#include <time.h>

#include <memory>
#include <string>
#include <vector>

#include "CommLinkHarness.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/win/xPlatform.h"
#include "corekitcomm/CCommNode.h"
#include "corekitcomm/CCommRouter.h"
#include "corekitcomm/CTimeDiffClient.h"
#include "corekitcomm/CTimeDiffServer.h"

namespace {

class CommCrossProcessTest : public CCommTest { };

// With the wait of 1 ms in each pass, a child gives up by itself after some 20 seconds at the
// earliest, so it does not run on forever if the link never ends.
constexpr int kChildPasses = 20000;
// Far larger than the 5 ms tolerance of the measurement, so a result that missed the shift cannot
// pass.
constexpr uint32_t kChildClockAhead = 123456;

void ShortWait()
{
    poll(nullptr, 0, 1);
}

// The child's listening side: a server on a free loopback port, its port
// sent to the parent; each pass serves the server and its links and calls
// work(); the child ends when work returns non-zero or the link is lost.
int ServeChild(CForkedPeer& peer, const std::function<int(CLinkHarness&)>& work)
{
    CLinkHarness h;
    if (!h.Listen())
        return 10;
    // Only now is the port known and open, so a parent that waits for it cannot connect too early.
    peer.Send(static_cast<uint32_t>(h.server.GetPortA()));
    for (int i = 0; i < kChildPasses; ++i) {
        h.server.NonBlockedHandler();
        // Links already down are skipped; one that breaks during its handler ends the child with
        // 0. A 0 therefore only says that no step failed, and the test must check for itself that
        // the work was done.
        for (auto& link : h.accepted)
            if (link->IsConnected() && !link->NonBlockedHandler())
                return 0; // the parent went away: the end of the test
        if (int result = work(h))
            return result;
        ShortWait();
    }
    return 11;
}

// Starts the connection and pumps its handler until it is up or has failed. PumpUntil returns true
// in both cases, so the last handler result tells them apart; a timeout also gives false.
bool ConnectTo(CCommRemoteClient& link, uint32_t port)
{
    if (!(link.SetRemoteLocation("127.0.0.1", static_cast<long>(port)) && link.SetPacketTypes(1, 1)
            && link.SetObjName("ClientCommToUserProcess") && link.Startup() && link.Connect()))
        return false;
    long result = 1;
    return PumpUntil([&] {
        result = link.NonBlockedConnectHandler();
        return result == 0 || link.IsConnected();
    }) && result != 0;
}

TEST_F(CommCrossProcessTest, NodesAndRawPacketsCrossTheLinkInOrder)
{
    CForkedPeer child;
    ASSERT_TRUE(child.Start([](CForkedPeer& peer) {
        CCommNode node;
        // Mode 2 here and mode 3 in the parent, under the same id and name, make the two nodes
        // partners across the link.
        if (!(node.SetId(7000) && node.SetName("InfoNode") && node.InitCommNode(2)))
            return 20;
        return ServeChild(peer, [&](CLinkHarness& h) -> int {
            while (node.IsDataAvailable()) {
                long count = -1;
                if (!node.RecvVIVUPacket() || !node.GetRecvKCBL()->GetItem("Count", KLONG, &count, KEND))
                    return 21;
                // The packet knows the link it came on.
                if (h.accepted.size() != 1 || node.GetRecvLink() != h.accepted[0]->GetLinkSerial())
                    return 24;
                node.RecvVIVUFree();
                if (!(node.SendInit() && node.NewItem("Echo", KLONG, count * 2, KEND) && node.SendVIVUPacket()))
                    return 22;
            }
            for (auto& link : h.accepted) {
                void* data = nullptr;
                long length = 0;
                while (link->RecvRawData(&data, &length)) {
                    // The text is read up to its zero byte, which the sender counts in the length:
                    // 9 for the 8 letters of PingPong. The buffer belongs to the receiver, who
                    // frees it.
                    std::string text(static_cast<char*>(data));
                    xFreeMem(data, __FILE__, __LINE__);
                    if (text == "PingPong" && !link->SendRawData("PingPong", 9))
                        return 23;
                }
            }
            return 0;
        });
    }));
    uint32_t port = 0;
    ASSERT_TRUE(child.Receive(&port));

    CCommRemoteClient link;
    ASSERT_TRUE(ConnectTo(link, port)) << link.GetErrorMessage();
    CCommNode node;
    ASSERT_TRUE(
        node.SetId(7000) && node.SetName("InfoNode") && node.SetObjName("ClientInfoNode") && node.InitCommNode(3));
    constexpr long kPackets = 40;
    // All 40 packets are sent before the first echo is read, so the order is tested with many
    // packets under way.
    for (long i = 0; i < kPackets; ++i)
        ASSERT_TRUE(node.SendInit() && node.NewItem("Count", KLONG, i, KEND) && node.SendVIVUPacket());
    ASSERT_EQ(link.SendRawData("PingPong", 9), 1);
    std::vector<long> echoes;
    std::string raw;
    ASSERT_NE(link.GetLinkSerial(), 0u);
    EXPECT_TRUE(PumpUntil([&] {
        if (!link.NonBlockedHandler())
            return true;
        while (node.IsDataAvailable() && node.RecvVIVUPacket()) {
            long echo = -1;
            node.GetRecvKCBL()->GetItem("Echo", KLONG, &echo, KEND);
            EXPECT_EQ(node.GetRecvLink(), link.GetLinkSerial());
            echoes.push_back(echo);
            node.RecvVIVUFree();
        }
        void* data = nullptr;
        long length = 0;
        if (link.RecvRawData(&data, &length)) {
            // Unlike the child, this keeps the whole length, so the closing zero byte is compared
            // too.
            raw.assign(static_cast<char*>(data), static_cast<size_t>(length));
            xFreeMem(data, __FILE__, __LINE__);
        }
        return echoes.size() == kPackets && !raw.empty();
    }));
    ASSERT_EQ(echoes.size(), static_cast<size_t>(kPackets));
    for (long i = 0; i < kPackets; ++i)
        EXPECT_EQ(echoes[static_cast<size_t>(i)], i * 2);
    EXPECT_EQ(raw, std::string("PingPong", 9));

    // What is queued should leave before the link is closed; the child takes the close as the end
    // of the test and exits with 0.
    EXPECT_TRUE(PumpUntil([&] { return !link.NonBlockedHandler() || link.IsFlushed(); }));
    link.Disconnect();
    EXPECT_EQ(child.Wait(), 0);
}

// The player's side of a table in the child: client ends that never send,
// behind a link to the table. Exit code 0 when both ends got the table's
// packets in order and nothing came for the end once it was closed.
int RunSilentClientChild(uint32_t port)
{
    // One end opens before the link is made, the other after.
    auto player = std::make_unique<CCommNode>();
    // Held by pointer so that this end can be closed in the middle of the run while the link stays
    // up.
    if (!(player->SetId(0) && player->SetName("qj", ":playerNode", 77, 0, 0) && player->InitCommNode(3)))
        return 20;
    CCommRemoteClient link;
    if (!ConnectTo(link, port))
        return 21;
    CCommNode status;
    if (!(status.SetId(0) && status.SetName("qj", ":slotStatusNode", 77, 0, 0) && status.InitCommNode(3)))
        return 22;
    if (!link.SendRawData("ready", 6))
        return 23;
    std::vector<long> seats;
    std::vector<long> statuses;
    for (int i = 0; i < kChildPasses; ++i) {
        // The table's disconnect is the normal end here, so the results are judged only now: the
        // seats 1 and 2, the one status 5 and, with code 26, that no packet is held for the closed
        // end.
        if (!link.NonBlockedHandler()) {
            // The table went away after its last packet.
            if (seats != std::vector<long> { 1, 2 })
                return 24;
            if (statuses != std::vector<long> { 5 })
                return 25;
            return CCommRouter::Get().HeldCount() == 0 ? 0 : 26;
        }
        long value = -1;
        while (player && player->IsDataAvailable()) {
            if (!(player->RecvVIVUPacket() && player->GetRecvKCBL()->GetItem("Seat", KLONG, &value, KEND)))
                return 27;
            player->RecvVIVUFree();
            seats.push_back(value);
        }
        while (status.IsDataAvailable()) {
            if (!(status.RecvVIVUPacket() && status.GetRecvKCBL()->GetItem("SlotStatus", KLONG, &value, KEND)))
                return 28;
            status.RecvVIVUFree();
            statuses.push_back(value);
        }
        // Resetting player also makes this branch run once, since the pointer is then null. The
        // message goes after the close, so a table that has read it knows the end is gone.
        if (player && seats.size() == 2) {
            player.reset();
            if (!link.SendRawData("closed", 7))
                return 29;
        }
        ShortWait();
    }
    return 30;
}

TEST_F(CommCrossProcessTest, ServerEndsReachClientEndsThatNeverSendOverAGuardedAcceptedLink)
{
    // The test is the table: listening, its accepted links guarded.
    CLinkHarness h;
    // Set before Listen, so that it is in place before the first link is accepted.
    h.acceptedNeverRoute = 1;
    ASSERT_TRUE(h.Listen());
    const uint32_t port = static_cast<uint32_t>(h.server.GetPortA());
    CForkedPeer child;
    ASSERT_TRUE(child.Start([port](CForkedPeer&) { return RunSilentClientChild(port); }));

    // Made after the fork, so the child has no copies of these ends and the packets must cross the
    // link.
    CCommNode player, status, replay;
    ASSERT_TRUE(player.SetId(0) && player.SetName("qj", ":playerNode", 77, 0, 0) && player.InitCommNode(2));
    ASSERT_TRUE(status.SetId(0) && status.SetName("qj", ":slotStatusNode", 77, 0, 0) && status.InitCommNode(2));
    // One player's node (id 42), whose client end the child does not have.
    ASSERT_TRUE(replay.SetId(42) && replay.SetName("qj", 77, 0, 0) && replay.InitCommNode(2));
    auto pass = [&] {
        h.server.NonBlockedHandler();
        for (auto& link : h.accepted)
            if (link->IsConnected())
                link->NonBlockedHandler();
    };
    // Keeps the table running until the child's text arrives; any other text is freed and passed
    // over.
    auto rawFromChild = [&](const std::string& expected) {
        return PumpUntil([&] {
            pass();
            void* data = nullptr;
            long length = 0;
            if (h.accepted.empty() || !h.accepted.front()->RecvRawData(&data, &length))
                return false;
            std::string text(static_cast<char*>(data));
            xFreeMem(data, __FILE__, __LINE__);
            return text == expected;
        });
    };
    // What the child says comes after it told of its client ends.
    ASSERT_TRUE(rawFromChild("ready"));
    // The checks below are about growth from this count: of the next four packets three cross, and
    // only the one for id 42 is kept.
    const size_t held = CCommRouter::Get().HeldCount();
    ASSERT_TRUE(player.SendInit() && player.NewItem("Seat", KLONG, 1L, KEND) && player.SendVIVUPacket());
    ASSERT_TRUE(status.SendInit() && status.NewItem("SlotStatus", KLONG, 5L, KEND) && status.SendVIVUPacket());
    ASSERT_TRUE(player.SendInit() && player.NewItem("Seat", KLONG, 2L, KEND) && player.SendVIVUPacket());
    ASSERT_TRUE(replay.SendInit() && replay.NewItem("ReconnectEnd", KLONG, 1L, KEND) && replay.SendVIVUPacket());
    EXPECT_EQ(CCommRouter::Get().HeldCount(), held + 1) << "a packet for a partner nobody made known stays here";

    // The child closes its player end once both seats are in.
    ASSERT_TRUE(rawFromChild("closed"));
    // The end was known before and is closed now, so this seat must not reach the child, which
    // expects just 1 and 2.
    ASSERT_TRUE(player.SendInit() && player.NewItem("Seat", KLONG, 3L, KEND) && player.SendVIVUPacket());
    EXPECT_EQ(CCommRouter::Get().HeldCount(), held + 2) << "the closed end's packets no longer cross";

    CCommRemoteClient& link = *h.accepted.front();
    // The child judges its results when the link goes, so everything must be flushed first.
    EXPECT_TRUE(PumpUntil([&] {
        pass();
        return link.IsFlushed() != 0;
    }));
    link.Disconnect();
    EXPECT_EQ(child.Wait(), 0);
}

TEST_F(CommCrossProcessTest, LostPeerIsDetectedByTheHandler)
{
    CForkedPeer child;
    ASSERT_TRUE(child.Start([](CForkedPeer& peer) {
        return ServeChild(peer, [](CLinkHarness& h) -> int {
            if (h.accepted.empty())
                return 0;
            void* data = nullptr;
            long length = 0;
            if (h.accepted[0]->RecvRawData(&data, &length)) {
                xFreeMem(data, __FILE__, __LINE__);
                // _exit leaves without running destructors, so the link gets no orderly shutdown
                // and only the system closes its socket. Returning 0 would just go on with the
                // next pass.
                _exit(0); // gone without a word
            }
            return 0;
        });
    }));
    uint32_t port = 0;
    ASSERT_TRUE(child.Receive(&port));
    CCommRemoteClient link;
    ASSERT_TRUE(ConnectTo(link, port)) << link.GetErrorMessage();
    ASSERT_EQ(link.SendRawData("bye", 4), 1);
    long result = 1;
    EXPECT_TRUE(PumpUntil([&] {
        result = link.NonBlockedHandler();
        return result == 0;
    }));
    EXPECT_EQ(link.IsConnected(), 0);
    EXPECT_STRNE(link.GetErrorMessage(), "");
    EXPECT_EQ(child.Wait(), 0);
}

// The machine's monotonic clock, shared by both processes, shifted and cut to 32 bits. At 2 s and
// 500000000 ns it gives 2500 + 123456 = 125956; past 32 bits it wraps.
uint32_t ClockAhead()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms) + kChildClockAhead;
}

TEST_F(CommCrossProcessTest, TimeDifferenceIsMeasuredWithinAFewMilliseconds)
{
    CForkedPeer child;
    ASSERT_TRUE(child.Start([](CForkedPeer& peer) {
        // The server's clock runs kChildClockAhead ms ahead of this machine's.
        xPlatSetClock(ClockAhead, nullptr);
        std::unique_ptr<CTimeDiffServer> server;
        bool told = false;
        return ServeChild(peer, [&](CLinkHarness&) -> int {
            if (!server) {
                server = std::make_unique<CTimeDiffServer>();
                if (!(server->SetId(42) && server->SetName("qj", ":timeDiff", 1234, 0, 0) && server->Init(0)))
                    return 30;
            }
            if (!server->Handler())
                return 31;
            if (server->IsClientDone() && !told) {
                peer.Send(1);
                told = true;
            }
            return 0;
        });
    }));
    uint32_t port = 0;
    ASSERT_TRUE(child.Receive(&port));
    FakeClock::Uninstall(); // the measurement needs the real clock
    CCommRemoteClient link;
    ASSERT_TRUE(ConnectTo(link, port)) << link.GetErrorMessage();
    CTimeDiffClient client;
    ASSERT_TRUE(client.SetId(42) && client.SetName("qj", ":timeDiff", 1234, 0, 0) && client.SetObjName("qj", "Client")
        && client.Init(0));
    EXPECT_TRUE(PumpUntil([&] {
        // Failure of either side also ends the wait; the check after it then prints both error
        // texts.
        if (!link.NonBlockedHandler() || !client.Handler())
            return true;
        return client.IsClientDone() != 0;
    }));
    ASSERT_EQ(client.IsClientDone(), 1) << client.GetErrorMsg() << link.GetErrorMessage();
    // The offset is what turns a server time into a local one: local 2500 against server 125956
    // gives -123456, give or take 5 ms.
    EXPECT_NEAR(client.GetClockOffset(), -static_cast<long>(kChildClockAhead), 5);
    EXPECT_LE(client.GetTimeDiff(ClockAhead()), 5u) << "the server's 'now' is now here too";
    uint32_t done = 0;
    // The client can be done before the server is; the link is pumped until the child reports it,
    // as a disconnect now could end the child first.
    EXPECT_TRUE(PumpUntil([&] { return !link.NonBlockedHandler() || child.Receive(&done, 0); }));
    link.Disconnect();
    EXPECT_EQ(child.Wait(), 0);
}

} // namespace
