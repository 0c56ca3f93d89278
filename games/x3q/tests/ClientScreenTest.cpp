// The four-reel slot's table with its window (from the staged scripts, on
// an off-screen screen) as a player who watches sees another player's
// winning spin: the win and the credits are set as the spin arrives, so
// the credits run up while his reels still turn; his bet becomes his last
// bet at once and the bet counter shows 0 once the reels have stopped.
#include <gtest/gtest.h>

#include <algorithm>

#include "CX3QClientTable.h"
#include "CX3QServerTable.h"
#include "common/game/machine/CCounters.h"
#include "common/game/machine/CMachineClientMachine.h"
#include "common/game/machine/CMachineScreen.h"
#include "common/game/machine/CReelAnimation.h"
#include "common/testing/MachineSpinBroadcast.h"
#include "common/testing/TMachineTableHarness.h"
#include "common/testing/TStagedClientTableHarness.h"

namespace {

class CX3qClientScreenTest : public TStagedClientTableHarness<CX3QServerTable, CX3QClientTable> {
protected:
    CX3qClientScreenTest()
        : TStagedClientTableHarness({ "Wes", 1000, 8000, 4000, 20 })
    {
    }
};

} // namespace

TEST_F(CX3qClientScreenTest, AnotherPlayersWinRunsUpWhileHisReelsStillTurn)
{
    server.SetBetLimits(kTestCoinValues);
    server.SetCoinIndex(0);
    ASSERT_NO_FATAL_FAILURE(OpenTables());
    ASSERT_TRUE(RunUntil([&] { return client->IsMachineButtonEnabled(kCtlTakeMachine) == 1; }));
    // Machine 1, in the middle of the view, is another player's: five coins
    // on four alike (stop 0 of every strip), 10000 coins won.
    const unsigned long other = player + 100;
    ASSERT_EQ(client->HandleAllocate(1, other, 1), 1);
    CMachineClientMachine& machine = *client->Machine(1);
    ASSERT_NE(machine.GetScreen(), nullptr);
    CCounters& counters = *machine.GetScreen()->GetCounters();
    CReelAnimation& reels = *machine.GetScreen()->GetReels();
    ASSERT_NO_FATAL_FAILURE(
        xSendSpinBroadcast(server, client->Spec(), { 1, other, 5, 10000, 13, 10000, { 0, 0, 0, 0 } }));
    ASSERT_TRUE(RunUntil([&] { return reels.IsSpinning() == 1; }, 50)) << xCurrentErrorText();
    // His bet is his last bet as soon as the spin arrives.
    EXPECT_EQ(machine.GetLastBet(), 5);
    EXPECT_EQ(machine.GetBet(), 0);

    long mostShown = 0;
    ASSERT_TRUE(RunUntil([&] {
        if (!reels.IsSpinning())
            return true;
        mostShown = std::max(mostShown, counters.GetShownCredits());
        return false;
    })) << xCurrentErrorText();
    // The credits were counting before the last reel stopped.
    EXPECT_GT(mostShown, 0);
    EXPECT_LT(mostShown, 10000);
    EXPECT_EQ(counters.GetBet(), 0);
    ASSERT_TRUE(RunUntil([&] { return counters.IsRunningUp() == 0 && counters.GetShownCredits() == 10000; }));
}
