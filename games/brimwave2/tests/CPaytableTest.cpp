// The pirate machine's rolling pay table on the fake clock: the idle cycle
// of a free machine, taking the machine at any moment, the bonus game, the
// three-Y win and the fireworks, told by the rows each panel shows and the
// reports, in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CPaytable.h"
#include "corekit/ansi/CTimer.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/xLoopRest.h"

namespace {

constexpr unsigned long kTick = 10;
const char* const kPanelNames[kZw2Panels] = { "reel", "title", "bonus" };

class CPaytableTest : public CGlobalsTest {
protected:
    CPaytable paytable;
    std::vector<long> reports;
    // Each panel's moves as "panel rows" where it turned: fully down (its
    // full height), gone (0) or come (1).
    std::vector<std::string> turns;
    long rows[kZw2Panels] = {};
    long maxRows[kZw2Panels] = {};
    uint32_t bound = 0;
    uint32_t delay = 0;
    TZw2PaytableFigures figures;

    void SetUp() override
    {
        CGlobalsTest::SetUp();
        // Panels of 40 rows moving 8 a step of 10 ms, a pause of 100 ms.
        figures.stepMs = 10;
        figures.reelSpeed = 8;
        figures.bonusSpeed = 8;
        figures.titleSpeed = 8;
        figures.pauseMs = 100;
        for (long& full : figures.full)
            full = 40;
        CPaytable::TSite site;
        site.setPanel = [this](long panel, long value) {
            rows[panel] = value;
            maxRows[panel] = std::max(maxRows[panel], value);
            if (value == 0 || value == 1 || value == figures.full[panel])
                turns.push_back(std::string(kPanelNames[panel]) + " " + std::to_string(value));
        };
        site.report = [this](long report) { reports.push_back(report); };
        site.chance = [this](uint32_t b) {
            bound = b;
            return delay;
        };
        ASSERT_EQ(paytable.Create(figures, site), 1);
        turns.clear();
    }
    // Runs the timers for `ms`, or until `report` has come (false: it has not).
    bool Run(unsigned long ms, long report = 0)
    {
        for (unsigned long t = 0; t < ms; t += kTick) {
            FakeClock::Advance(kTick);
            xUpdateObjTimers();
            if (report && !reports.empty() && reports.back() == report)
                return true;
        }
        return report == 0;
    }
    void Take()
    {
        paytable.Occupy(0);
        ASSERT_TRUE(Run(2000, kZw2PaytableOccupied));
        ASSERT_EQ(rows[kZw2PanelReel], 40);
        reports.clear();
        turns.clear();
    }
};

TEST_F(CPaytableTest, AFreeMachineWaitsItsRandomDelayThenRollsTitleAndReelsDownAndUpForEver)
{
    delay = 2500;
    paytable.StartIdle();
    EXPECT_EQ(bound, 6000u);
    EXPECT_EQ(paytable.GetStartDelay(), 2500u);
    ASSERT_TRUE(Run(2490));
    EXPECT_EQ(rows[kZw2PanelTitle], 1);
    EXPECT_EQ(paytable.IsRolling(), 0);
    // Two whole cycles: title down, pause, up; reels down, pause, up.
    ASSERT_TRUE(Run(2 * (4 * 60 + 2 * 100) + 100));
    const std::vector<std::string> cycle
        = { "title 40", "title 0", "reel 1", "reel 40", "reel 0", "title 1", "title 40", "title 0", "reel 1",
              "reel 40", "reel 0", "title 1" };
    ASSERT_GE(turns.size(), cycle.size());
    EXPECT_EQ(std::vector<std::string>(turns.begin(), turns.begin() + static_cast<long>(cycle.size())), cycle);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(maxRows[kZw2PanelBonus], 0);
}

TEST_F(CPaytableTest, TakingTheMachineAtAnyMomentOfTheCycleEndsWithTheReelsPanelFullyDownOnce)
{
    // Moments of the idle cycle: before the start, the title rolling down,
    // pausing and rolling up; the reels rolling down, pausing and rolling
    // up. The machine is taken either at once or after its last player was
    // cleared, which stops every role of the pay table wherever it stood.
    struct TCase {
        unsigned long moment;
        long state;
        long rolling;
    };
    const TCase cases[] = {
        { 0, CPaytable::kTitleDown, 0 },
        { 40, CPaytable::kTitleDown, 1 },
        { 100, CPaytable::kTitleDown, 0 },
        { 220, CPaytable::kTitleUp, 1 },
        { 270, CPaytable::kReelDown, 1 },
        { 350, CPaytable::kReelDown, 0 },
        { 440, CPaytable::kReelUp, 1 },
    };
    for (long cleared : { 0L, 1L })
        for (const TCase& c : cases) {
            SCOPED_TRACE(std::to_string(c.moment) + (cleared ? " cleared" : ""));
            delay = 0;
            paytable.StartIdle();
            ASSERT_TRUE(Run(c.moment));
            ASSERT_EQ(paytable.GetState(), c.state);
            ASSERT_EQ(paytable.IsRolling(), c.rolling);
            reports.clear();
            if (cleared)
                paytable.Stop();
            paytable.Occupy(0);
            ASSERT_TRUE(Run(3000, kZw2PaytableOccupied));
            EXPECT_EQ(rows[kZw2PanelReel], 40);
            EXPECT_EQ(rows[kZw2PanelTitle], 0);
            // It stands: no second report, nothing moves on.
            ASSERT_TRUE(Run(1000));
            EXPECT_EQ(reports, std::vector<long>({ kZw2PaytableOccupied }));
            EXPECT_EQ(rows[kZw2PanelReel], 40);
            EXPECT_EQ(paytable.IsRolling() + paytable.IsPausing(), 0);
        }
}

TEST_F(CPaytableTest, TheBonusGameRollsTheReelsUpAndTheBonusDownThenBackAgain)
{
    Take();
    paytable.StartBonusGame();
    ASSERT_TRUE(Run(2000, kZw2PaytableBonusShown));
    EXPECT_EQ(rows[kZw2PanelBonus], 40);
    EXPECT_EQ(rows[kZw2PanelReel], 0);
    paytable.EndBonusGame();
    ASSERT_TRUE(Run(2000, kZw2PaytableBonusEnded));
    EXPECT_EQ(rows[kZw2PanelReel], 40);
    EXPECT_EQ(rows[kZw2PanelBonus], 0);
    EXPECT_EQ(reports, std::vector<long>({ kZw2PaytableBonusShown, kZw2PaytableBonusEnded }));
    const std::vector<std::string> expected = { "reel 0", "bonus 1", "bonus 40", "bonus 0", "reel 1", "reel 40" };
    EXPECT_EQ(turns, expected);
}

TEST_F(CPaytableTest, ABonusGameWhileTheReelsPanelIsHalfDownRollsItUpFromWhereItIs)
{
    delay = 0;
    paytable.StartIdle();
    // The title's cycle, then the reels' panel part of the way down.
    for (int tick = 0; tick < 200 && rows[kZw2PanelReel] < 16; ++tick)
        ASSERT_TRUE(Run(kTick));
    const long from = rows[kZw2PanelReel];
    ASSERT_GE(from, 16);
    ASSERT_LT(from, 40);
    std::vector<long> seen;
    paytable.StartBonusGame();
    for (int tick = 0; tick < 200 && rows[kZw2PanelReel] > 0; ++tick) {
        ASSERT_TRUE(Run(kTick));
        if (rows[kZw2PanelReel] != (seen.empty() ? from : seen.back()))
            seen.push_back(rows[kZw2PanelReel]);
    }
    // 8 rows a step from where it was, never from the full 40.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), from - 8);
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], std::max(0L, seen[i - 1] - 8)) << i;
    EXPECT_EQ(seen.back(), 0);
    ASSERT_TRUE(Run(2000, kZw2PaytableBonusShown));
}

TEST_F(CPaytableTest, TheThreeYAndTheFireworksRollTheReelsUpReportAndRollThemDownOnResume)
{
    const struct {
        void (CPaytable::*start)();
        long report;
    } cases[] = {
        { &CPaytable::StartThreeY, kZw2PaytableThreeYUp },
        { &CPaytable::StartFireworks, kZw2PaytableFireworksUp },
    };
    for (const auto& item : cases) {
        Take();
        (paytable.*item.start)();
        ASSERT_TRUE(Run(2000, item.report)) << item.report;
        EXPECT_EQ(rows[kZw2PanelReel], 0) << item.report;
        // Nothing moves until the show is over.
        ASSERT_TRUE(Run(500));
        EXPECT_EQ(reports, std::vector<long>({ item.report }));
        EXPECT_EQ(rows[kZw2PanelReel], 0);
        paytable.Resume();
        ASSERT_TRUE(Run(2000, kZw2PaytableResumed)) << item.report;
        EXPECT_EQ(rows[kZw2PanelReel], 40) << item.report;
        EXPECT_EQ(reports, std::vector<long>({ item.report, kZw2PaytableResumed }));
    }
}

TEST_F(CPaytableTest, AReplayedGameFindsTheReelsPanelStandingAndFiguresBelowOneAreRefused)
{
    paytable.Occupy(1);
    EXPECT_EQ(rows[kZw2PanelReel], 40);
    EXPECT_EQ(rows[kZw2PanelTitle], 0);
    EXPECT_EQ(paytable.IsRolling(), 0);
    EXPECT_TRUE(reports.empty());
    CPaytable other;
    for (int field = 0; field < 5; ++field) {
        TZw2PaytableFigures bad = figures;
        long* values[] = { &bad.stepMs, &bad.reelSpeed, &bad.bonusSpeed, &bad.titleSpeed, &bad.pauseMs };
        *values[field] = 0;
        EXPECT_EQ(other.Create(bad, {}), 0) << field;
    }
    TZw2PaytableFigures flat = figures;
    flat.full[kZw2PanelBonus] = 0;
    EXPECT_EQ(other.Create(flat, {}), 0);
}

// A pay table that is not drawn rolls on without waking the loop: its
// steps are served when the loop passes anyway, and it rolls as far.
TEST_F(CPaytableTest, APaytableOutOfViewRollsOnWithoutEndingTheLoopsRest)
{
    struct TCase {
        long seen;
        long wakes;
    };
    const TCase cases[] = { { 1, 1 }, { 0, 0 }, { 1, 1 } };
    delay = 0;
    paytable.StartIdle();
    ASSERT_TRUE(Run(20));
    for (const TCase& c : cases) {
        paytable.SetSeen(c.seen);
        EXPECT_EQ(xObjTimersNextDue() >= 0 ? 1 : 0, c.wakes) << c.seen;
        const long before = rows[kZw2PanelTitle];
        ASSERT_TRUE(Run(20));
        EXPECT_GT(rows[kZw2PanelTitle], before) << c.seen;
        paytable.Stop();
        paytable.StartIdle();
        ASSERT_TRUE(Run(20));
    }
}

} // namespace
