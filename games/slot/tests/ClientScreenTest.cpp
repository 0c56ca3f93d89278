// The three-reel slot's table with its window (from the staged scripts, on
// an off-screen screen) as a player who watches sees another player's
// winning spin: the stake leaves the credits at once, and the win runs up
// only once the reels have stopped, while the bet stays on show.
#include <gtest/gtest.h>

#include <algorithm>

#include "CVZClientTable.h"
#include "CVZServerTable.h"
#include "common/testing/TMachineWatcherHarness.h"

namespace {

class CVzClientScreenTest : public TMachineWatcherHarness<CVZServerTable, CVZClientTable> {
protected:
    CVzClientScreenTest()
        : TMachineWatcherHarness({ "Wes", 1000, 1080007, 4000, 20 })
    {
    }
};

} // namespace

TEST_F(CVzClientScreenTest, AnotherPlayersWinRunsUpOnlyOnceHisReelsHaveStopped)
{
    // Machine 1, in the middle of the view: three coins on three stars,
    // 5000 coins won.
    ASSERT_NO_FATAL_FAILURE(WatchSpin({ 1, 0, 3, 5000, 9, 5000, { 21, 21, 21, 0 } }));
    long mostShown = 0;
    long ranUp = 0;
    ASSERT_TRUE(RunUntil([&] {
        if (!reels->IsSpinning())
            return true;
        mostShown = std::max(mostShown, counters->GetShownCredits());
        ranUp |= counters->IsRunningUp();
        return false;
    })) << xCurrentErrorText();
    EXPECT_EQ(ranUp, 0);
    EXPECT_EQ(mostShown, 0);
    // The reels stand: the win is shown and the credits start running up;
    // the bet stays on show and is no last bet of his.
    EXPECT_EQ(counters->IsRunningUp(), 1);
    EXPECT_EQ(machine->GetBet(), 3);
    EXPECT_EQ(counters->GetBet(), 3);
    EXPECT_EQ(machine->GetLastBet(), 0);
    ASSERT_TRUE(RunUntil([&] { return counters->IsRunningUp() == 0; }));
    EXPECT_EQ(counters->GetShownCredits(), 5000);
}
