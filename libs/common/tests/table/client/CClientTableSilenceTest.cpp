// A real-money client table whose table falls silent while the link to it
// stays open (its server table here simply stops running, its nodes still
// there): the table is taken for lost once it has owed an answer to a play,
// or stood in a round its player sits in, for the limit, and never before;
// a table that plays on, or a machine whose player only waits, is never
// taken for lost.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "common/table/client/xTableSilence.h"
#include "common/testing/CTestGame.h"
#include "common/testing/ClientTableHarness.h"
#include "corekit/testing/TestGlobals.h"
#include "corekitcomm/CCommNode.h"

namespace {

constexpr long kTableId = 78;
constexpr uint32_t kStepMs = 50;
constexpr uint32_t kLimit = kTableSilentMs;
// The passes of the client alone move the clock in seconds.
constexpr uint32_t kSilentStepMs = 1000;

// A client of a game without rounds (as a machine's): its player may sit
// and do nothing as long as he likes.
class CWaitingMachineClient : public CTestGameClient {
public:
    long IsNotRoundBased() override { return 1; }
};

// The client's passes alone, the table no longer running, for at most
// `most` ms: how long after the start the first pass failed, -1 when none
// did.
template <class TClient> long FirstFailureWithin(TClient& client, uint32_t most)
{
    const uint32_t from = FakeClock::Now();
    while (FakeClock::Now() - from <= most) {
        if (client.ClientHandler() != 1)
            return static_cast<long>(FakeClock::Now() - from);
        FakeClock::Advance(kSilentStepMs);
    }
    return -1;
}

template <class TClient>
class CSilenceHarness : public CClientTableHarness<CTestGameServer, TClient> {
protected:
    CSilenceHarness()
        : CClientTableHarness<CTestGameServer, TClient>({ "Ann", 100.0, kTableId, 8000, kStepMs })
    {
    }

    // The player at seat 1 of a real-money table, his first bet sent when
    // `bets`.
    void SitDown(bool bets)
    {
        this->realMoney = 1;
        this->server.SetBetTimeout(15);
        ASSERT_NO_FATAL_FAILURE(this->OpenTables());
        this->client->autoSeat = 1;
        this->client->betting = bets ? 1 : 0;
        ASSERT_TRUE(this->RunUntil([&] { return this->client->HaveSlot() != 0 && (!bets || this->client->betSent); }));
    }
};

using CClientTableSilenceTest = CSilenceHarness<CTestGameClient>;
using CMachineTableSilenceTest = CSilenceHarness<CWaitingMachineClient>;

} // namespace

TEST_F(CClientTableSilenceTest, ASeatedPlayersTableThatFallsSilentMidRoundIsLostAtTheLimitAndNotBefore)
{
    ASSERT_NO_FATAL_FAILURE(SitDown(true));
    // The table stops in the middle of the round; its link stays.
    const long failedAfter = FirstFailureWithin(*client, 3 * kLimit);
    ASSERT_GE(failedAfter, 0) << "the client waits for ever";
    // It last spoke at most a pass before it stopped.
    EXPECT_GE(failedAfter, static_cast<long>(kLimit - kStepMs)) << "taken for lost too early";
    EXPECT_LE(failedAfter, static_cast<long>(kLimit + kSilentStepMs)) << "taken for lost too late";
    EXPECT_EQ(xTableSilent(*client), 1);
    EXPECT_EQ(xCurrentErrorText(), "CClientTableBase::ClientHandler: The table has said nothing for 90 s; its link is lost");
    // It stays lost: the game leaves through its lost-link box.
    EXPECT_EQ(client->ClientHandler(), 0);
}

TEST_F(CClientTableSilenceTest, ARealMoneyTableThatPlaysOnIsNeverTakenForSilent)
{
    ASSERT_NO_FATAL_FAILURE(SitDown(true));
    const long roundsBefore = client->rounds;
    const uint32_t from = FakeClock::Now();
    EXPECT_TRUE(RunUntil([&] { return FakeClock::Now() - from > 3 * kLimit; }, 20000));
    EXPECT_EQ(xTableSilent(*client), 0);
    EXPECT_GE(client->rounds, roundsBefore + 3) << "the rounds did not go on";
}

TEST_F(CClientTableSilenceTest, AWatcherWithoutASeatIsNeverTakenForLostWhileTheTableStandsStill)
{
    // Without a seat nothing of his waits on the table: the table may stand
    // idle as long as it likes.
    realMoney = 1;
    ASSERT_NO_FATAL_FAILURE(OpenTables());
    client->autoSeat = -1;
    ASSERT_TRUE(RunUntil([&] { return client->joined != 0 && client->allocState == kAllocWaitPlayer; }));
    EXPECT_EQ(FirstFailureWithin(*client, 3 * kLimit), -1) << xCurrentErrorText();
    EXPECT_EQ(xTableSilent(*client), 0);
}

TEST_F(CMachineTableSilenceTest, AMachinePlayerMayWaitAsLongAsHeLikesButHisUnansweredRequestEndsTheStay)
{
    ASSERT_NO_FATAL_FAILURE(SitDown(false));
    // He waits at his machine; the table has nothing to say.
    ASSERT_EQ(FirstFailureWithin(*client, 3 * kLimit), -1) << xCurrentErrorText();
    // Then he plays, and the table never answers.
    CCommNode& node = *client->tableNode;
    ASSERT_TRUE(node.SendInit() && client->SendEnterPrivatePlayerData(&node, 1, player, "Spin")
        && node.NewItem("Coins", KLONG, 1L, KEND) && client->SendExitPrivatePlayerData(&node) && node.SendVIVUPacket()
        && xAwaitTableAnswer(*client));
    const long failedAfter = FirstFailureWithin(*client, 3 * kLimit);
    EXPECT_GT(failedAfter, static_cast<long>(kLimit - kSilentStepMs));
    EXPECT_LE(failedAfter, static_cast<long>(kLimit + kSilentStepMs));
    EXPECT_EQ(xTableSilent(*client), 1);
}
