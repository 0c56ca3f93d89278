/*
 * Checks the clock measurement between a client and a server end that share one process and a fake
 * clock, so that times come out exact. Each test calls the Handler of its ends itself and advances
 * the clock between the calls. The cases are a full measurement, each end left alone until its
 * time limit, and a server fed bad or too many probes.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "CommTestSupport.h"
#include "corekit/SGlobals.h"
#include "corekit/xHandler.h"
#include "corekitcomm/CCommNode.h"
#include "corekitcomm/CTimeDiffClient.h"
#include "corekitcomm/CTimeDiffServer.h"

namespace {

class CTimeDiffTest : public CCommTest { };

// Both ends take the same id and name, which pairs them; only the object names differ.
bool SetUpPair(CTimeDiffClient& client, CTimeDiffServer& server)
{
    return server.SetId(42) && server.SetName("qj", ":timeDiff", 1234, 0, 0) && server.SetObjName("qj", "Server")
        && server.Init(0) && client.SetId(42) && client.SetName("qj", ":timeDiff", 1234, 0, 0)
        && client.SetObjName("qj", "Client") && client.Init(0);
}

TEST_F(CTimeDiffTest, InOneProcessTheDifferenceIsZeroAndBothEndsFinish)
{
    CTimeDiffClient client;
    CTimeDiffServer server;
    ASSERT_TRUE(SetUpPair(client, server));
    int passes = 0;
    // The cap of 100 passes turns an exchange that never ends into a failed check below instead of
    // a hang.
    while (!client.IsClientDone() && passes++ < 100) {
        ASSERT_EQ(client.Handler(), 1) << client.GetErrorMsg();
        ASSERT_EQ(server.Handler(), 1) << server.GetErrorMsg();
        FakeClock::Advance(20);
    }
    ASSERT_EQ(client.IsClientDone(), 1);
    EXPECT_GE(passes, CTimeDiffClient::kProbes);
    EXPECT_EQ(client.GetClockOffset(), 0);
    ASSERT_EQ(server.Handler(), 1);
    EXPECT_EQ(server.IsClientDone(), 1);

    uint32_t serverTime = static_cast<uint32_t>(xGetTime());
    FakeClock::Advance(1500);
    EXPECT_EQ(client.GetTimeDiff(serverTime), 1500u);
    // The clock stands 1500 ms past serverTime, so this moment is 3500 ms ahead; a plain unsigned
    // subtraction would give a huge number.
    EXPECT_EQ(client.GetTimeDiff(serverTime + 5000), 0u) << "a moment ahead counts as none passed";
}

TEST_F(CTimeDiffTest, ClientWithoutServerGivesUpAndServerTimesOut)
{
    CTimeDiffClient client;
    ASSERT_TRUE(client.SetId(1) && client.SetName("vq:timeDiff5") && client.Init(0));
    for (int i = 0; i < 10; ++i) {
        ASSERT_EQ(client.Handler(), 1);
        FakeClock::Advance(CTimeDiffClient::kGiveUpMs / 10);
    }
    FakeClock::Advance(1);
    EXPECT_EQ(client.Handler(), 0);
    EXPECT_STRNE(client.GetErrorMsg(), "");
    EXPECT_EQ(client.IsClientDone(), 0);

    CTimeDiffServer server;
    ASSERT_TRUE(server.SetId(1) && server.SetName("vq:timeDiff6") && server.Init(0));
    FakeClock::Advance(CTimeDiffServer::kTimeoutMs);
    EXPECT_EQ(server.ReachedTimeout(), 0);
    FakeClock::Advance(1);
    EXPECT_EQ(server.ReachedTimeout(), 1);
    EXPECT_EQ(server.IsClientDone(), 0);
}

TEST_F(CTimeDiffTest, ServerIgnoresMalformedAndExcessProbes)
{
    CTimeDiffServer server;
    ASSERT_TRUE(server.SetId(3) && server.SetName("wq:timeDiff1") && server.Init(0));
    CCommNode probe;
    ASSERT_TRUE(probe.SetId(3) && probe.SetName("wq:timeDiff1") && probe.InitCommNode(3));
    // Numbers missing, not numeric or too large for 32 bits, wrong letters, trailing text: none
    // may be answered or make Handler fail.
    for (const char* bad : { "P", "P 1", "P 1 x", "P 99999999999 1", "A 1 2 3", "P 1 2 extra", "Q" })
        ASSERT_EQ(probe.SendPacket(bad, static_cast<long>(std::strlen(bad))), 1);
    ASSERT_EQ(server.Handler(), 1);
    EXPECT_EQ(probe.IsDataAvailable(), 0) << "nothing answered";
    for (int i = 0; i < CTimeDiffServer::kMaxAnswers + 5; ++i)
        ASSERT_EQ(probe.SendPacket("P 1 2", 5), 1);
    ASSERT_EQ(server.Handler(), 1);
    int answers = 0;
    while (probe.IsDataAvailable() && probe.RecvVIVUPacket())
        ++answers;
    // Exactly the cap, so the malformed packets before used none of it up.
    EXPECT_EQ(answers, CTimeDiffServer::kMaxAnswers);
}

} // namespace
