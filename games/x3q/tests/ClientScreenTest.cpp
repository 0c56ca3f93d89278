// The four-reel slot's table with its window (from the staged scripts, on
// an off-screen screen) as a player who watches sees another player's
// winning spin: the win and the credits are set as the spin arrives, so
// the credits run up while his reels still turn; his bet becomes his last
// bet at once and the bet counter shows 0 once the reels have stopped. A
// neighbour's spin turns and stops what is left of his reels in view.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "CX3QClientTable.h"
#include "CX3QScreen.h"
#include "CX3QServerTable.h"
#include "GameTables.h"
#include "common/game/machine/CAnimationControl.h"
#include "common/testing/TMachineWatcherHarness.h"
#include "corekit/gui/CStatic.h"

namespace {

class CX3qClientScreenTest : public TMachineWatcherHarness<CX3QServerTable, CX3QClientTable> {
protected:
    CX3qClientScreenTest()
        : TMachineWatcherHarness({ "Wes", 1000, 8000, 4000, 20 })
    {
    }
    static bool Shown(const CAnimationControl* picture)
    {
        return picture && picture->GetControl() && picture->GetControl()->GetState() != XGUI_HIDDEN;
    }
    // Another player's spin on the machine at `seat` (the view is machine
    // 1), seen on the reels of his that stand in view.
    void ExpectNeighbourReels(long seat, long view, const std::vector<long>& reelsInView)
    {
        // Stops whose symbols differ from reel to reel and from the start.
        const long stops[kX3qReels] = { 3, 7, 11, 15 };
        ASSERT_NO_FATAL_FAILURE(WatchSpin({ seat, 0, 2, 40, 0, 0, { stops[0], stops[1], stops[2], stops[3] } }));
        for (long reel = 0; reel < kX3qReels; ++reel) {
            const bool inView = std::find(reelsInView.begin(), reelsInView.end(), reel) != reelsInView.end();
            EXPECT_EQ(reels->GetView(reel), inView ? view : CReelAnimation::kViewOwn) << reel;
        }
        std::vector<std::vector<long>> framesSeen(kX3qReels);
        bool ownShown = false;
        ASSERT_TRUE(RunUntil([&] {
            for (long reel : reelsInView) {
                const CAnimationControl* moving = reels->GetPicture(reel, view, 0);
                std::vector<long>& seen = framesSeen[static_cast<size_t>(reel)];
                if (Shown(moving) && (seen.empty() || seen.back() != moving->GetCurrentFrame()))
                    seen.push_back(moving->GetCurrentFrame());
                ownShown = ownShown || Shown(reels->GetPicture(reel, CReelAnimation::kViewOwn, 0))
                    || Shown(reels->GetPicture(reel, CReelAnimation::kViewOwn, 1));
            }
            return !reels->IsSpinning();
        })) << xCurrentErrorText();
        EXPECT_FALSE(ownShown);
        for (long reel : reelsInView) {
            SCOPED_TRACE(reel);
            // The strip in motion went on forwards round the strip (how far
            // depends on where chance left the reel before the spin).
            const std::vector<long>& seen = framesSeen[static_cast<size_t>(reel)];
            ASSERT_GE(seen.size(), 2u);
            for (size_t i = 1; i < seen.size(); ++i) {
                const long step = (seen[i] - seen[i - 1] + CReelAnimation::kFrames) % CReelAnimation::kFrames;
                EXPECT_TRUE(step >= 1 && step <= 3) << i << ": " << seen[i - 1] << " to " << seen[i];
            }
            // At rest the side picture shows the symbol of his stop.
            const long frame = CX3QScreen::FrameOfSymbol(kX3qGame.strips[reel][stops[reel]]);
            const CAnimationControl* resting = reels->GetPicture(reel, view, 1);
            EXPECT_TRUE(Shown(resting));
            EXPECT_FALSE(Shown(reels->GetPicture(reel, view, 0)));
            ASSERT_NE(resting, nullptr);
            EXPECT_EQ(resting->GetCurrentFrame(), frame);
            EXPECT_EQ(reels->GetFrame(reel), frame);
            EXPECT_FALSE(Shown(reels->GetPicture(reel, CReelAnimation::kViewOwn, 1)));
        }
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

// The neighbours stand half outside the window: the left one shows only his
// fourth reel, the right one his first two, each from the pictures drawn for
// that side. His spin turns them and stops them on his stops; his own
// pictures of those reels stay hidden.
TEST_F(CX3qClientScreenTest, TheLeftNeighboursSpinTurnsAndStopsHisFourthReelInView)
{
    ExpectNeighbourReels(0, CReelAnimation::kViewLeft, { 3 });
}

TEST_F(CX3qClientScreenTest, TheRightNeighboursSpinTurnsAndStopsHisFirstTwoReelsInView)
{
    ExpectNeighbourReels(2, CReelAnimation::kViewRight, { 0, 1 });
}

namespace {

// The table, counting its machines' reports that their reels stopped.
class CX3qCountingClientTable : public CX3QClientTable {
public:
    long reelsStopped = 0;
    long MachineReport(long machine, long id) override
    {
        if (id == kReportReelsStopped)
            ++reelsStopped;
        return CX3QClientTable::MachineReport(machine, id);
    }
};

class CX3qReplayScreenTest : public TMachineWatcherHarness<CX3QServerTable, CX3qCountingClientTable> {
protected:
    CX3qReplayScreenTest()
        : TMachineWatcherHarness({ "Rey", 1000, 8001, 4000, 20 })
    {
    }
};

// A restored table replays each machine's last spin: the reels rest on his
// stops at once and report it, so the machine shows his last win as after
// a spin that was watched (lamps flashing, the credits with the win, the
// bet taken as his last bet).
TEST_F(CX3qReplayScreenTest, AReplayedWinningSpinRestsTheReelsAndShowsTheWinFromTheirReport)
{
    server.SetBetLimits(kTestCoinValues);
    server.SetCoinIndex(0);
    ASSERT_NO_FATAL_FAILURE(OpenTables());
    ASSERT_TRUE(RunUntil([&] { return client->IsMachineButtonEnabled(kCtlTakeMachine) == 1; }));
    client->reconnecting = 1;
    ASSERT_EQ(client->HandleAllocate(1, player + 100, 1), 1);
    machine = client->Machine(1);
    ASSERT_NE(machine, nullptr);
    ASSERT_NE(machine->GetScreen(), nullptr);
    counters = machine->GetScreen()->GetCounters();
    reels = machine->GetScreen()->GetReels();
    const long stops[kX3qReels] = { 0, 0, 0, 0 };
    ASSERT_NO_FATAL_FAILURE(xSendSpinBroadcast(
        server, client->Spec(), { 1, player + 100, 5, 10000, 13, 10000, { stops[0], stops[1], stops[2], stops[3] } }));
    ASSERT_TRUE(RunUntil([&] { return machine->GetLastBet() == 5; }, 50)) << xCurrentErrorText();
    EXPECT_EQ(client->reelsStopped, 1);
    EXPECT_EQ(reels->IsSpinning(), 0);
    for (long reel = 0; reel < kX3qReels; ++reel)
        EXPECT_EQ(reels->GetFrame(reel), CX3QScreen::FrameOfSymbol(kX3qGame.strips[reel][stops[reel]])) << reel;
    EXPECT_EQ(machine->GetScreen()->IsWinFlashing(), 1);
    EXPECT_EQ(counters->GetShownCredits(), 10000);
    EXPECT_EQ(counters->GetBet(), 0);
    client->reconnecting = 0;
}

} // namespace
