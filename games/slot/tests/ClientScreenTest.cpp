// The three-reel slot's table with its window (from the staged scripts, on
// an off-screen screen) as a player who watches sees another player's
// winning spin: the stake leaves the credits at once, and the win runs up
// only once the reels have stopped, while the bet stays on show.
#include <gtest/gtest.h>

#include <algorithm>

#include "CVZClientTable.h"
#include "CVZServerTable.h"
#include "common/game/machine/CCounters.h"
#include "common/game/machine/CMachineClientMachine.h"
#include "common/game/machine/CMachineScreen.h"
#include "common/game/machine/CReelAnimation.h"
#include "common/testing/MachineSpinBroadcast.h"
#include "common/testing/TMachineTableHarness.h"
#include "common/testing/TStagedClientTableHarness.h"

namespace {

class CVzClientScreenTest : public TStagedClientTableHarness<CVZServerTable, CVZClientTable> {
protected:
    CVzClientScreenTest()
        : TStagedClientTableHarness({ "Wes", 1000, 1080007, 4000, 20 })
    {
    }
};

} // namespace

TEST_F(CVzClientScreenTest, AnotherPlayersWinRunsUpOnlyOnceHisReelsHaveStopped)
{
    server.SetBetLimits(kTestCoinValues);
    server.SetCoinIndex(0);
    ASSERT_NO_FATAL_FAILURE(OpenTables());
    ASSERT_TRUE(RunUntil([&] { return client->IsMachineButtonEnabled(kCtlTakeMachine) == 1; }));
    // Machine 1, in the middle of the view, is another player's: three
    // coins on three stars, 5000 coins won.
    const unsigned long other = player + 100;
    ASSERT_EQ(client->HandleAllocate(1, other, 1), 1);
    CMachineClientMachine& machine = *client->Machine(1);
    ASSERT_NE(machine.GetScreen(), nullptr);
    CCounters& counters = *machine.GetScreen()->GetCounters();
    CReelAnimation& reels = *machine.GetScreen()->GetReels();
    ASSERT_NO_FATAL_FAILURE(
        xSendSpinBroadcast(server, client->Spec(), { 1, other, 3, 5000, 9, 5000, { 21, 21, 21, 0 } }));
    ASSERT_TRUE(RunUntil([&] { return reels.IsSpinning() == 1; }, 50)) << xCurrentErrorText();

    long mostShown = 0;
    long ranUp = 0;
    ASSERT_TRUE(RunUntil([&] {
        if (!reels.IsSpinning())
            return true;
        mostShown = std::max(mostShown, counters.GetShownCredits());
        ranUp |= counters.IsRunningUp();
        return false;
    })) << xCurrentErrorText();
    EXPECT_EQ(ranUp, 0);
    EXPECT_EQ(mostShown, 0);
    // The reels stand: the win is shown and the credits start running up;
    // the bet stays on show and is no last bet of his.
    EXPECT_EQ(counters.IsRunningUp(), 1);
    EXPECT_EQ(machine.GetBet(), 3);
    EXPECT_EQ(counters.GetBet(), 3);
    EXPECT_EQ(machine.GetLastBet(), 0);
    ASSERT_TRUE(RunUntil([&] { return counters.IsRunningUp() == 0; }));
    EXPECT_EQ(counters.GetShownCredits(), 5000);
}
