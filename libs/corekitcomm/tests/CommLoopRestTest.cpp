// The main loop rests only while no packet comes or goes in this process:
// packets queued for a reader that takes one a pass are all taken at the
// frame's pace. Open sockets let it rest, and data that comes on one ends
// the rest, so that its link takes it in that pass.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CommLinkHarness.h"
#include "CommTestSupport.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/testing/ScreenTestSupport.h"
#include "corekit/win/xPlatform.h"
#include "corekit/xHandler.h"
#include "corekit/xLoopRest.h"
#include "corekitcomm/CCommNode.h"
#include "corekitcomm/xCommNet.h"

namespace {

std::vector<uint32_t>* s_waits = nullptr;
int* s_wokenByData = nullptr;

// The display's wait as a test stands in for it: no input ever comes, and
// the sockets are watched as the real wait watches them. Data on one ends
// the wait, the loop's clock standing where it was; else the whole wait
// passes.
void FakeInputWait(uint32_t ms)
{
    s_waits->push_back(ms);
    if (xPlatWaitForDescriptors(-1, ms) == EPlatWake::Watched) {
        ++*s_wokenByData;
        return;
    }
    FakeClock::Advance(ms);
}

class CommLoopRestTest : public CCommTest {
protected:
    void SetUp() override
    {
        CCommTest::SetUp();
        m_screen = xMakeActiveScreen(64, 48, 24);
        ASSERT_NE(m_screen, nullptr);
        SetMinimumFrameTime(20);
        s_waits = &m_waits;
        s_wokenByData = &m_wokenByData;
        xPlatSetInputWait(FakeInputWait);
        glb->lastFrameTime = FakeClock::Now();
    }
    void TearDown() override
    {
        xPlatSetInputWait(nullptr);
        s_waits = nullptr;
        s_wokenByData = nullptr;
        glb->activeScreen = nullptr;
        m_screen.reset();
        CCommTest::TearDown();
    }
    // One pass; true when it rested instead of keeping the frame.
    bool PassRested()
    {
        m_waits.clear();
        xSetXHandlerMayRest();
        xHandler();
        return !m_waits.empty();
    }
    bool Settles()
    {
        for (int i = 0; i < 10; ++i)
            if (PassRested())
                return true;
        return false;
    }
    // Passes of the loop, each followed by the links' own as the client's
    // loop runs them, until one rests.
    bool SettlesWith(CLinkHarness& links)
    {
        for (int i = 0; i < 10; ++i) {
            const bool rested = PassRested();
            links.Pass();
            if (rested)
                return true;
        }
        return false;
    }
    std::unique_ptr<CCommNode> Node(long type)
    {
        auto node = std::make_unique<CCommNode>();
        EXPECT_EQ(node->SetLog(0), 1);
        EXPECT_EQ(node->SetName("qj", ":playerNode", 77, 0, 0), 1);
        EXPECT_EQ(node->SetObjName("qj", type == 3 ? "Client" : "Server"), 1);
        EXPECT_EQ(node->InitCommNode(type), 1);
        return node;
    }

    std::unique_ptr<CMemScreen> m_screen;
    std::vector<uint32_t> m_waits;
    int m_wokenByData = 0;
};

TEST_F(CommLoopRestTest, PacketsQueuedForAReaderOfOneAPassAreAllTakenAtTheFramesPace)
{
    auto server = Node(2);
    auto client = Node(3);
    ASSERT_TRUE(Settles());
    // The server's handler sends three packets in one pass; the client's
    // takes one a pass, as the table client does.
    for (long seat = 0; seat < 3; ++seat)
        ASSERT_EQ(server->SendInit() && server->NewItem("Seat", KLONG, seat, KEND) && server->SendVIVUPacket(), 1);
    std::vector<long> taken;
    std::vector<bool> rested;
    for (int pass = 0; pass < 6; ++pass) {
        rested.push_back(PassRested());
        if (client->IsDataAvailable() && client->RecvVIVUPacket()) {
            long seat = -1;
            CKCBL* packet = client->GetRecvKCBL();
            packet->MainChunk();
            packet->FirstItem();
            packet->GetItem("Seat", KLONG, &seat, KEND);
            client->RecvVIVUFree();
            taken.push_back(seat);
        }
    }
    EXPECT_EQ(taken, (std::vector<long> { 0, 1, 2 }));
    // Each pass after a packet came or went keeps the frame; two quiet
    // passes after the last one, the loop rests again.
    EXPECT_EQ(rested, (std::vector<bool> { false, false, false, false, false, true }));
}

TEST_F(CommLoopRestTest, OpenSocketsWithNothingOnThemLetTheLoopRest)
{
    std::string error;
    uint16_t port = 0;
    const TNetSocket listener = xNetListen("127.0.0.1", 0, &port, error);
    ASSERT_NE(listener, kNoSocket) << error;
    CLinkHarness links;
    ASSERT_TRUE(links.Listen());
    ASSERT_TRUE(links.StartClient());
    ASSERT_TRUE(links.Connect()) << links.client.GetErrorMessage();
    ASSERT_TRUE(SettlesWith(links));
    m_wokenByData = 0;
    for (int pass = 0; pass < 5; ++pass) {
        EXPECT_TRUE(PassRested()) << pass;
        links.Pass();
    }
    EXPECT_EQ(m_wokenByData, 0);
    xNetClose(listener);
}

// What a peer sends to a resting loop ends the rest at once, in whichever
// direction it goes, and is taken in that pass; the loop keeps its frame
// for the passes after it, and rests again once they are quiet.
TEST_F(CommLoopRestTest, APacketSentToARestingLoopEndsTheRestAndIsTakenInThatPass)
{
    CLinkHarness links;
    ASSERT_TRUE(links.Listen());
    ASSERT_TRUE(links.StartClient());
    ASSERT_TRUE(links.Connect()) << links.client.GetErrorMessage();
    CCommRemoteClient& peer = *links.accepted.front();
    struct TCase {
        const char* text;
        bool toClient;
    };
    const TCase cases[] = { { "Deal", true }, { "Hit", false }, { "Stand", true } };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(SettlesWith(links));
        CCommRemoteClient& from = c.toClient ? peer : links.client;
        CCommRemoteClient& to = c.toClient ? links.client : peer;
        const long length = static_cast<long>(std::strlen(c.text) + 1);
        ASSERT_EQ(from.SendRawData(c.text, length), 1);
        // The packet leaves before the receiving side's pass begins.
        ASSERT_TRUE(PumpUntil([&] { return from.NonBlockedHandler() && from.IsFlushed(); }));
        const int woken = m_wokenByData;
        const uint32_t before = FakeClock::Now();
        PassRested();
        EXPECT_EQ(m_wokenByData, woken + 1) << "the data did not end the rest";
        EXPECT_EQ(FakeClock::Now(), before) << "the rest was waited out";
        EXPECT_EQ(to.NonBlockedHandler(), 1);
        void* data = nullptr;
        long got = 0;
        ASSERT_EQ(to.RecvRawData(&data, &got), 1) << "the packet was not taken in the pass it came";
        EXPECT_EQ(std::string(static_cast<const char*>(data), static_cast<size_t>(got)), std::string(c.text, length));
        EXPECT_EQ(xFreeMem(data, __FILE__, __LINE__), 1);
        EXPECT_FALSE(PassRested()) << "the pass after a packet keeps its frame";
    }
}

// A listener on loopback whose one place in its queue of connections is
// taken: a connection made to it waits, its opening dropped, until the
// place is freed and the opening is sent again.
class CFullListener {
public:
    CFullListener()
    {
        m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0
            || listen(m_listener, 0) != 0 || getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_filler = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_filler >= 0 && connect(m_filler, reinterpret_cast<sockaddr*>(&address), length) != 0)
            m_port = 0;
    }
    ~CFullListener()
    {
        for (int fd : { m_accepted, m_filler, m_listener })
            if (fd >= 0)
                close(fd);
    }
    CFullListener(const CFullListener&) = delete;
    CFullListener& operator=(const CFullListener&) = delete;

    uint16_t Port() const { return m_port; }
    // Frees the place and waits until the connection that waited comes.
    bool TakeWaitingConnection(int timeoutMs)
    {
        const int filler = accept(m_listener, nullptr, nullptr);
        if (filler < 0)
            return false;
        close(filler);
        pollfd p { m_listener, POLLIN, 0 };
        if (poll(&p, 1, timeoutMs) != 1)
            return false;
        m_accepted = accept(m_listener, nullptr, nullptr);
        return m_accepted >= 0;
    }

private:
    int m_listener = -1;
    int m_filler = -1;
    int m_accepted = -1;
    uint16_t m_port = 0;
};

// A connection is made by its socket becoming writable, not readable: one
// made during a rest ends it as data does, so that the link carries on in
// that pass; once made, the socket (always writable) no longer ends rests.
TEST_F(CommLoopRestTest, AConnectionMadeDuringARestEndsTheRestAndTheLoopRestsAgainOnceItIsTaken)
{
    CFullListener listener;
    ASSERT_NE(listener.Port(), 0);
    CCommRemoteClient link;
    ASSERT_EQ(link.SetRemoteLocation("127.0.0.1", listener.Port()), 1);
    ASSERT_EQ(link.SetPacketTypes(1, 0), 1);
    ASSERT_EQ(link.Startup(), 1);
    ASSERT_EQ(link.Connect(), 1) << link.GetErrorMessage();
    // The link is carried on as the client's connect steps do, between the
    // loop's passes; while its connection waits, the loop rests.
    auto settles = [&] {
        for (int i = 0; i < 10; ++i) {
            const bool rested = PassRested();
            EXPECT_EQ(link.NonBlockedConnectHandler(), 1) << link.GetErrorMessage();
            if (rested)
                return true;
        }
        return false;
    };
    ASSERT_TRUE(settles());
    m_wokenByData = 0;
    ASSERT_TRUE(PassRested());
    EXPECT_EQ(m_wokenByData, 0) << "a connection still waiting ended a rest";
    ASSERT_EQ(link.NonBlockedConnectHandler(), 1) << link.GetErrorMessage();

    ASSERT_TRUE(listener.TakeWaitingConnection(10000)) << "the connection never came";
    const uint32_t before = FakeClock::Now();
    PassRested();
    EXPECT_EQ(m_wokenByData, 1) << "the connection made did not end the rest";
    EXPECT_EQ(FakeClock::Now(), before) << "the rest was waited out";

    // The link takes the connection (and sends its greeting, which the
    // listener never answers): the loop rests again, undisturbed.
    ASSERT_EQ(link.NonBlockedConnectHandler(), 1) << link.GetErrorMessage();
    ASSERT_TRUE(settles());
    m_wokenByData = 0;
    for (int pass = 0; pass < 3; ++pass) {
        EXPECT_TRUE(PassRested()) << pass;
        ASSERT_EQ(link.NonBlockedConnectHandler(), 1) << link.GetErrorMessage();
    }
    EXPECT_EQ(m_wokenByData, 0) << "the connected socket kept ending rests";
}

} // namespace
