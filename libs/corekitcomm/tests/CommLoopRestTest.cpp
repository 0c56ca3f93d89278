// The main loop rests only while no packet comes or goes in this process and
// no socket is open: packets queued for a reader that takes one a pass are
// all taken at the frame's pace, and data on a socket is polled in time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CommTestSupport.h"
#include "corekit/SGlobals.h"
#include "corekit/testing/ScreenTestSupport.h"
#include "corekit/win/xPlatform.h"
#include "corekit/xHandler.h"
#include "corekit/xLoopRest.h"
#include "corekitcomm/CCommNode.h"
#include "corekitcomm/xCommNet.h"

namespace {

std::vector<uint32_t>* s_waits = nullptr;

// The display's wait as a test stands in for it: no input ever comes.
void FakeInputWait(uint32_t ms)
{
    s_waits->push_back(ms);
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
        xPlatSetInputWait(FakeInputWait);
        glb->lastFrameTime = FakeClock::Now();
    }
    void TearDown() override
    {
        xPlatSetInputWait(nullptr);
        s_waits = nullptr;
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

TEST_F(CommLoopRestTest, AnOpenSocketKeepsTheLoopToItsFrameUntilItCloses)
{
    ASSERT_TRUE(Settles());
    std::string error;
    uint16_t port = 0;
    const TNetSocket listener = xNetListen("127.0.0.1", 0, &port, error);
    ASSERT_NE(listener, kNoSocket) << error;
    for (int pass = 0; pass < 5; ++pass)
        EXPECT_FALSE(PassRested()) << pass;
    xNetClose(listener);
    EXPECT_TRUE(Settles());
}

} // namespace
