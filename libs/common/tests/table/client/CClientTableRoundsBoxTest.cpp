// The box that asks a player for fun, every few rounds, whether he plays on:
// only rounds he played count, it opens between two rounds, and the table
// waits for its answer, so it never eats into his bet time.

#include <gtest/gtest.h>

#include <cstdint>

#include "common/table/client/CClientTableBase.h"
#include "common/table/server/CServerTableBase.h"
#include "common/table/xTableItems.h"
#include "common/testing/CTestGame.h"
#include "common/testing/TStagedClientTableHarness.h"
#include "corekit/testing/TestGlobals.h"

namespace {

constexpr long kTableId = 78;
constexpr long kBetSeconds = 15;

class CClientTableRoundsBoxTest : public TStagedClientTableHarness<CTestGameServer, CTestGameClient> {
protected:
    CClientTableRoundsBoxTest()
        : TStagedClientTableHarness({ "Ann", 100.0, kTableId, 4000, 50 })
    {
    }

    // The table for fun and the player's table with its window, seated at
    // seat 1, his bets placed while `betting`; the box due after every
    // round he plays.
    void Open(bool betting)
    {
        server.SetBetTimeout(kBetSeconds);
        OpenTables();
        ASSERT_FALSE(HasFatalFailure());
        client->autoSeat = 1;
        client->betting = betting ? 1 : 0;
        client->SetMaxRoundMsgData(0);
        // Every pass: was the box open while the bets ran?
        play = [this] {
            if (client->maxRoundBox && client->clientState == kClientStateCheckBets)
                boxInBetTime = true;
        };
    }

    bool boxInBetTime = false;
};

} // namespace

TEST_F(CClientTableRoundsBoxTest, RoundsWatchedWithoutABetNeverBringTheBox)
{
    ASSERT_NO_FATAL_FAILURE(Open(false));
    // Four betting windows run out without a bet.
    ASSERT_TRUE(RunUntil([&] { return client->finishBets >= 4 || client->maxRoundBox != nullptr; }));
    EXPECT_EQ(client->finishBets, 4);
    EXPECT_EQ(client->rounds, 0);
    EXPECT_EQ(client->maxRoundBox, nullptr) << "a betting window without a bet counted";
    EXPECT_FALSE(boxInBetTime);
}

TEST_F(CClientTableRoundsBoxTest, APlayedRoundBringsTheBoxBetweenRoundsAndTheNextBetsWaitForItsAnswer)
{
    ASSERT_NO_FATAL_FAILURE(Open(true));
    ASSERT_TRUE(RunUntil([&] { return client->maxRoundBox != nullptr; }));
    EXPECT_FALSE(boxInBetTime) << "the box opened while the bet time ran";
    EXPECT_EQ(client->rounds, 1) << "the box came after the round he played";
    EXPECT_EQ(client->wins.size(), 1u);

    // However long it stands, no new round begins under it.
    const uint32_t openedAt = FakeClock::Now();
    ASSERT_TRUE(RunUntil([&] { return FakeClock::Now() - openedAt >= 120000; }, 4000, 500));
    EXPECT_EQ(server.roundState, kRoundNewRound) << "the next round began under the box";
    EXPECT_NE(client->clientState, kClientStateCheckBets);
    EXPECT_EQ(client->rounds, 1);
    EXPECT_NE(client->maxRoundBox, nullptr);

    // "Keep playing": the bets open with their whole time, and he bets.
    CClientTableBase::BoxCallback(2, kMaxRoundWindow, kBoxButtonNo, 0, client.get());
    ASSERT_TRUE(RunUntil([&] { return client->clientState == kClientStateCheckBets; }));
    EXPECT_EQ(client->maxRoundBox, nullptr);
    EXPECT_GE(client->TimeLeft(), (kBetSeconds - 1) * 1000);
    ASSERT_TRUE(RunUntil([&] { return client->betSent != 0; }));
    ASSERT_TRUE(RunUntil([&] { return client->rounds >= 2; }));
    EXPECT_FALSE(boxInBetTime);
}
