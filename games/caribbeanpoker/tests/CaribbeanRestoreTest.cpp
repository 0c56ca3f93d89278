// A caribbean stud client that went down in the middle of a round and comes
// back in restore mode, without a window, against the real server table in
// this process: the replay gives the round back silently with the player's
// ante on the table, the round plays on, and the next round offers that
// ante again.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CCaribbeanPokerClientTable.h"
#include "TableFixture.h"
#include "common/table/xTableItems.h"
#include "common/testing/CCheatDeck.h"
#include "common/testing/ClientTableHarness.h"

namespace {

constexpr long kTableId = 1012;
constexpr double kCash = 1000;
constexpr long kSeat = 2;

class CVqRestoreTest : public CClientTableHarness<CCaribbeanPokerServerTable, CCaribbeanPokerClientTable> {
protected:
    CVqRestoreTest()
        : CClientTableHarness({ "Rita", kCash, kTableId, 4000, 20 })
    {
    }

    ::testing::AssertionResult Pass() override
    {
        ::testing::AssertionResult passed = CClientTableHarness::Pass();
        if (passed)
            client->WatchJackpotScroll();
        return passed;
    }

    bool InGame(long state) { return client->clientState == kClientStateGame && client->gameState == state && !client->animating; }
};

TEST_F(CVqRestoreTest, ARoundRestoredAfterACrashIsSilentKeepsTheAnteAndPlaysOn)
{
    // The seat: a pair of kings; the dealer: ace-king high, which qualifies.
    server.SetBetLimits(kVqTestBetLimits);
    server.SetTimeLimits(kVqTestTimeLimits);
    server.SetLocalJackpot(1);
    server.SetDeck(new CCheatDeck(xCardIds("Kc Kd 7h 4s 2c Ad Kh 7s 4c 2h")));
    OpenTables();
    ASSERT_TRUE(RunUntil([&] { return client->playerIdsReceived && client->timeDiffDone == 1; }));
    ASSERT_EQ(client->SetWantToAllocSlot(kSeat + 1), 1) << xCurrentErrorText();
    ASSERT_TRUE(RunUntil([&] {
        return client->IsOwnSeat(kSeat) && client->clientState == kClientStateCheckBets && client->IsAllowedToBet();
    }));
    client->SetCurrentChip(25);
    ASSERT_EQ(client->PressBetArea(kSeat + 1, 1), 1);
    ASSERT_EQ(client->PressBetArea(0, 0), 1);
    ASSERT_TRUE(RunUntil([&] { return server.players[kSeat]->ante == 25; }));
    ASSERT_EQ(client->FinishBet(), 1);
    ASSERT_TRUE(RunUntil([&] { return InGame(VQDECIDE) && client->vqPlayers[kSeat].GetNumCards() == 5; }));

    ASSERT_NO_FATAL_FAILURE(RejoinRestoring());
    // Until the end of the replay has been read, the client replays: no
    // sample is asked for, and no bet is allowed.
    long betAllowed = 0;
    ASSERT_TRUE(RunUntil([&] {
        if (client->reconnectEnded)
            return true;
        betAllowed += client->IsAllowedToBet();
        return false;
    }));
    EXPECT_TRUE(client->samplesPlayed.empty()) << "a sample played during the replay: " << client->samplesPlayed[0];
    EXPECT_EQ(betAllowed, 0);
    EXPECT_EQ(client->IsReconnecting(), 0);
    EXPECT_EQ(client->animating, 0) << "no phase waits after the replay";
    EXPECT_TRUE(client->IsOwnSeat(kSeat));
    EXPECT_EQ(client->vqPlayers[kSeat].ante, 25) << "the ante is back on the table";
    EXPECT_EQ(client->vqPlayers[kSeat].GetNumCards(), 5);
    EXPECT_EQ(client->vqPlayers[kVqDealer].GetNumCards(), 1);

    // The round plays on, the decision's meter counting down: the call
    // wins 1 to 1 on ante and call.
    ASSERT_TRUE(RunUntil([&] { return InGame(VQDECIDE) && client->decidingSeat == kSeat; }));
    ASSERT_NO_FATAL_FAILURE(ExpectMeterCounts([&] { return client->meterValue; }));
    client->OnGuiEvent(2, kVqCtrlCall);
    ASSERT_TRUE(RunUntil([&] { return client->vqPlayers[kSeat].called == 1; }));
    ASSERT_TRUE(RunUntil([&] { return client->clientState == kClientStateCheckBets && !client->animating; }, 20000));
    EXPECT_EQ(client->SeatMoney(kSeat), kCash + 25 + 50);

    // The next round offers his restored ante again, though this client
    // never laid it.
    EXPECT_EQ(client->vqPlayers[kSeat].oldAnte, 25);
    EXPECT_EQ(client->RebetOffered(), 1) << "the restored round's ante is not offered again";
    ASSERT_TRUE(RunUntil([&] { return client->clientState == kClientStateCheckBets && client->IsAllowedToBet(); }));
    ASSERT_NO_FATAL_FAILURE(ExpectMeterCounts([&] { return client->meterValue; }));
}

} // namespace
