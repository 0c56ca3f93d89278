// The four-reel slot's table with its window (from the staged scripts, on
// an off-screen screen) as a player who watches sees another player's
// winning spin: the win and the credits are set as the spin arrives, so
// the credits run up while his reels still turn; his bet becomes his last
// bet at once and the bet counter shows 0 once the reels have stopped.
#include <gtest/gtest.h>

#include <algorithm>

#include "CX3QClientTable.h"
#include "CX3QServerTable.h"
#include "common/testing/TMachineWatcherHarness.h"

namespace {

class CX3qClientScreenTest : public TMachineWatcherHarness<CX3QServerTable, CX3QClientTable> {
protected:
    CX3qClientScreenTest()
        : TMachineWatcherHarness({ "Wes", 1000, 8000, 4000, 20 })
    {
    }
};

} // namespace

TEST_F(CX3qClientScreenTest, AnotherPlayersWinRunsUpWhileHisReelsStillTurn)
{
    // Machine 1, in the middle of the view: five coins on four alike (stop
    // 0 of every strip), 10000 coins won.
    ASSERT_NO_FATAL_FAILURE(WatchSpin({ 1, 0, 5, 10000, 13, 10000, { 0, 0, 0, 0 } }));
    // His bet is his last bet as soon as the spin arrives.
    EXPECT_EQ(machine->GetLastBet(), 5);
    EXPECT_EQ(machine->GetBet(), 0);
    long mostShown = 0;
    ASSERT_TRUE(RunUntil([&] {
        if (!reels->IsSpinning())
            return true;
        mostShown = std::max(mostShown, counters->GetShownCredits());
        return false;
    })) << xCurrentErrorText();
    // The credits were counting before the last reel stopped.
    EXPECT_GT(mostShown, 0);
    EXPECT_LT(mostShown, 10000);
    EXPECT_EQ(counters->GetBet(), 0);
    ASSERT_TRUE(RunUntil([&] { return counters->IsRunningUp() == 0 && counters->GetShownCredits() == 10000; }));
}
