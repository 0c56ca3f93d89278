// The pirate machine's shows on the fake clock, without a window: a screen
// whose animations run for the frames and frame time the test gives them,
// passes of the game loop every 20 ms, and the order and times of what the
// shows start, stop, sound and report.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "CFlyingBonusItem.h"
#include "CZw2Show.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/xClock.h"

namespace {

constexpr unsigned long kPassMs = 20;

// A screen whose animations last frames x frame time; a hanging one never
// ends, a missing one never starts.
class CFakeScreen : public CZw2ShowSite {
public:
    struct TRun {
        long frames = 4;
        long frameMs = 100;
    };
    std::map<long, TRun> runs;
    std::set<long> hanging;
    std::set<long> missing;
    std::vector<std::string> log;

    long ShowStartAnimation(long id, long) override
    {
        if (missing.count(id))
            return 0;
        m_started[id] = xGetTime();
        Note("start " + std::to_string(id));
        return 1;
    }
    long ShowIsAnimating(long id) override
    {
        if (!m_started.count(id))
            return 0;
        return hanging.count(id) || Elapsed(id) < Run(id).frames * Run(id).frameMs ? 1 : 0;
    }
    long ShowFrame(long id) override
    {
        if (!m_started.count(id))
            return -1;
        const long frame = Elapsed(id) / Run(id).frameMs;
        return frame < Run(id).frames ? frame : Run(id).frames - 1;
    }
    void ShowStopAnimation(long id) override
    {
        m_started.erase(id);
        Note("stop " + std::to_string(id));
    }
    void ShowControl(long id, long show) override { Note((show ? "show " : "hide ") + std::to_string(id)); }
    void ShowSample(long sample, long loop) override
    {
        Note((loop ? "loop " : "sound ") + std::to_string(sample));
    }
    void ShowStopSample(long sample) override { Note("quiet " + std::to_string(sample)); }
    void ShowReport(long report) override { Note("report " + std::to_string(report)); }
    void ShowParrot(long hold) override { Note(hold ? "parrot taken" : "parrot back"); }
    // The pay table answers every move after paytableMs.
    void ShowPaytable(long move) override
    {
        m_moved = xGetTime();
        Note("paytable " + std::to_string(move));
    }
    long ShowPaytableReported(long) override { return xGetTime() - m_moved >= paytableMs ? 1 : 0; }
    unsigned long paytableMs = 200;

    unsigned long start = 0;

private:
    TRun Run(long id) const
    {
        const auto it = runs.find(id);
        return it == runs.end() ? TRun {} : it->second;
    }
    long Elapsed(long id) { return static_cast<long>(xGetTime() - m_started[id]); }
    void Note(const std::string& what) { log.push_back(std::to_string(xGetTime() - start) + " " + what); }
    std::map<long, unsigned long> m_started;
    unsigned long m_moved = 0;
};

class CZw2ShowTest : public CGlobalsTest {
protected:
    CFakeScreen screen;
    CZw2Show show { &screen };

    // Passes every 20 ms until the show ends; false when it is still
    // running after `limitMs`.
    bool RunShow(const std::vector<TZw2Step>& steps, unsigned long limitMs)
    {
        screen.start = xGetTime();
        show.Add(steps);
        for (unsigned long t = 0; t <= limitMs; t += kPassMs) {
            if (!show.Pass())
                return true;
            FakeClock::Advance(kPassMs);
        }
        return false;
    }
    // The time of the first log line that ends with `what`; -1 for none.
    long When(const std::string& what) const
    {
        for (const std::string& line : screen.log) {
            const size_t space = line.find(' ');
            if (line.substr(space + 1) == what)
                return std::stol(line.substr(0, space));
        }
        return -1;
    }
    long Count(const std::string& what) const
    {
        long count = 0;
        for (const std::string& line : screen.log)
            count += line.substr(line.find(' ') + 1) == what ? 1 : 0;
        return count;
    }
};

TEST_F(CZw2ShowTest, NewBonusItemsFlashTogetherTheScriptsTimesAndThenTheirMarksStay)
{
    TZw2ShowFigures figures;
    figures.flashTimes = 2;
    screen.runs[kZw2AnimBonusItem + 2] = { 8, 50 };
    // Reels 1 and 3 brought an X.
    ASSERT_TRUE(RunShow(xZw2BonusItemShow(0b101, 372, figures), 5000));
    const std::vector<std::string> expected = {
        "0 sound 14",
        "0 start 10632",
        "0 start 10634",
        "400 start 10632",
        "400 start 10634",
        "800 stop 10632",
        "800 show 372",
        "800 stop 10634",
        "800 show 374",
        "800 report 10589",
    };
    EXPECT_EQ(screen.log, expected);
    // Without flashes the mark stays at once; without an item nothing runs.
    screen.log.clear();
    figures.flashTimes = 0;
    ASSERT_TRUE(RunShow(xZw2BonusItemShow(0b010, 372, figures), 5000));
    EXPECT_EQ(screen.log, std::vector<std::string>({ "0 sound 14", "0 stop 10633", "0 show 373", "0 report 10589" }));
    EXPECT_TRUE(xZw2BonusItemShow(0, 372, figures).empty());
}

TEST_F(CZw2ShowTest, TheClawTakesTheMarkedItemsThenThePirateGlidesInActsAndGlidesOut)
{
    TZw2ShowFigures figures;
    figures.pirateActs = 2;
    screen.runs[kZw2AnimPirateAct] = { 5, 60 };
    // Reels 1 and 3 hold items; reel 2 none.
    ASSERT_TRUE(RunShow(xZw2ClawShow(0b101, 372, figures), 10000));
    const std::vector<std::string> expected = {
        "0 start 10614",
        "400 stop 10614",
        "400 hide 372",
        "400 hide 374",
        "400 start 10615",
        "800 stop 10615",
        "800 start 10616",
        "1200 stop 10616",
        "1200 loop 10",
        "1200 start 10617",
        "1500 start 10617",
        "1800 start 10617",
        "2100 stop 10617",
        "2100 quiet 10",
        "2100 start 10618",
        "2500 stop 10618",
        "2500 report 10593",
    };
    EXPECT_EQ(screen.log, expected);
}

TEST_F(CZw2ShowTest, ThePirateActsOnceMoreThanTheScriptsRepeatsAndAloneHeNeedsNoClaw)
{
    for (long acts : { 0L, 1L, 4L }) {
        screen.log.clear();
        TZw2ShowFigures figures;
        figures.pirateActs = acts;
        ASSERT_TRUE(RunShow(xZw2PirateShow(figures), 10000)) << acts;
        EXPECT_EQ(Count("start 10617"), acts + 1) << acts;
        EXPECT_EQ(Count("start 10614"), 0) << acts;
        EXPECT_EQ(When("report 10593"), 400 + (acts + 1) * 400 + 400) << acts;
    }
}

TEST_F(CZw2ShowTest, TheParrotHidesWhileTheSabreSoundsWithItsSwingAndIsBackBeforeTheReport)
{
    screen.runs[kZw2AnimSabre] = { 8, 50 };
    ASSERT_TRUE(RunShow(xZw2SabreShow(), 5000));
    const std::vector<std::string> expected = { "0 parrot taken", "0 sound 13", "0 start 10619", "400 stop 10619",
        "400 parrot back", "400 report 10590" };
    EXPECT_EQ(screen.log, expected);
}

TEST_F(CZw2ShowTest, ThePayTableMakesRoomThenThreeSkullsRiseEachWithItsSoundAndItComesBack)
{
    screen.runs[kZw2AnimThreeY] = { 6, 50 };
    ASSERT_TRUE(RunShow(xZw2ThreeYShow(), 10000));
    const std::vector<std::string> expected = { "0 paytable 2", "200 sound 8", "200 start 10620", "500 sound 8",
        "500 start 10620", "800 sound 8", "800 start 10620", "1100 stop 10620", "1100 paytable 4",
        "1300 report 10592" };
    EXPECT_EQ(screen.log, expected);
}

TEST_F(CZw2ShowTest, TheParrotWalksOffTheDigStartsTheWonItemFliesLandsOpenAndTheParrotWalksBackAsThePayTableRolls)
{
    TZw2ShowFigures figures;
    figures.digRepeats = 1;
    figures.landPause = 700;
    screen.runs[kZw2AnimFly + 2] = { 10, 60 };
    screen.runs[kZw2AnimParrotWalkOut] = { 8, 50 };
    screen.runs[kZw2AnimParrotWalkIn] = { 6, 50 };
    // The pay table takes longer to roll back than the parrot to walk in.
    screen.paytableMs = 500;
    // Bonus 3, the small chest.
    ASSERT_TRUE(RunShow(xZw2BonusGameShow(3, figures), 10000));
    const std::vector<std::string> expected = {
        "0 loop 11",
        "0 parrot taken",
        "0 start 10630",
        "0 paytable 0",
        "0 start 10621",
        "400 start 10621",
        "800 stop 10621",
        "800 start 10624",
        "1400 stop 10624",
        "1400 quiet 11",
        "1400 sound 12",
        "1400 start 10628",
        "2500 stop 10628",
        "2500 stop 10630",
        "2500 paytable 1",
        "2500 start 10631",
        "2800 stop 10631",
        "2800 parrot back",
        "3000 report 10597",
    };
    EXPECT_EQ(screen.log, expected);
    // Only bonuses 1 to 4 have an item.
    EXPECT_TRUE(xZw2BonusGameShow(0, figures).empty());
    EXPECT_TRUE(xZw2BonusGameShow(5, figures).empty());
}

TEST_F(CZw2ShowTest, EachFireworkGoesUpWhenTheOneBeforeIsHalfBurntAndTheSkyRestsBeforeThePayTableReturns)
{
    const long fireworks[3] = { 10611, 10612, 10613 };
    for (long id : fireworks)
        screen.runs[id] = { 10, 100 };
    TZw2ShowFigures figures;
    figures.fireworksPause = 600;
    ASSERT_TRUE(RunShow(xZw2FireworksShow(fireworks, 5, figures), 10000));
    // The pay table rolls out of the way first (200 ms here).
    EXPECT_EQ(When("paytable 3"), 0);
    EXPECT_EQ(When("start 10611"), 200);
    EXPECT_EQ(When("start 10612"), 700);
    EXPECT_EQ(When("start 10613"), 1200);
    EXPECT_EQ(Count("sound 8"), 3);
    EXPECT_EQ(When("stop 10611"), 1200);
    EXPECT_EQ(When("stop 10612"), 1700);
    EXPECT_EQ(When("stop 10613"), 2200);
    EXPECT_EQ(When("paytable 4"), 2800);
    EXPECT_EQ(When("report 10591"), 3000);
}

TEST_F(CZw2ShowTest, EverySequenceEndsWithinItsBoundEvenWhenEachAnimationHangs)
{
    const long fireworks[3] = { 10611, 10612, 10613 };
    TZw2ShowFigures figures;
    const struct {
        const char* name;
        std::vector<TZw2Step> steps;
        long report;
    } shows[] = {
        { "bonus items", xZw2BonusItemShow(7, 372, figures), kZw2ReportItemsFlashed },
        { "claw", xZw2ClawShow(7, 372, figures), kZw2ReportPirateGone },
        { "sabre", xZw2SabreShow(), kZw2ReportSabreDone },
        { "three Y", xZw2ThreeYShow(), kZw2ReportThreeYDone },
        { "bonus", xZw2BonusGameShow(4, figures), kZw2ReportBonusLanded },
        { "fireworks", xZw2FireworksShow(fireworks, 5, figures), kZw2ReportFireworksDone },
    };
    for (const auto& item : shows) {
        screen.log.clear();
        for (long id = 10600; id <= kZw2AnimLast; ++id)
            screen.hanging.insert(id);
        // The pay table never answers either.
        screen.paytableMs = 1000000;
        const long cuts = show.GetCuts();
        ASSERT_TRUE(RunShow(item.steps, CZw2Show::Bound(item.steps))) << item.name;
        EXPECT_EQ(screen.log.back().substr(screen.log.back().find(' ') + 1), "report " + std::to_string(item.report))
            << item.name;
        EXPECT_GT(show.GetCuts(), cuts) << item.name;
        // A looped sound of the show is never left playing.
        EXPECT_EQ(Count("loop 10"), Count("quiet 10")) << item.name;
        EXPECT_EQ(Count("loop 11"), Count("quiet 11")) << item.name;
        // Nor is a parrot the show took kept from its place.
        EXPECT_EQ(Count("parrot taken"), Count("parrot back")) << item.name;
    }
}

TEST_F(CZw2ShowTest, AnAnimationThatCannotStartIsPassedOverAndTheShowStillReports)
{
    screen.missing = { kZw2AnimClawReach, kZw2AnimPirateAct };
    ASSERT_TRUE(RunShow(xZw2ClawShow(2, 372, TZw2ShowFigures {}), 10000));
    EXPECT_EQ(When("hide 373"), 0);
    EXPECT_EQ(When("start 10615"), 0);
    EXPECT_EQ(Count("start 10617"), 0);
    EXPECT_EQ(When("report 10593"), 400 + 400 + 400);
}

TEST_F(CZw2ShowTest, AShowAddedWhileOneRunsFollowsItAndAnAbortSilencesTheLoopedSound)
{
    TZw2ShowFigures figures;
    screen.start = xGetTime();
    show.Add(xZw2SabreShow());
    show.Add(xZw2BonusGameShow(1, figures));
    for (int pass = 0; pass < 40; ++pass) {
        show.Pass();
        FakeClock::Advance(kPassMs);
    }
    // 780 ms: the sabre is done and the first dig runs.
    EXPECT_EQ(When("report 10590"), 400);
    EXPECT_EQ(When("loop 11"), 400);
    ASSERT_EQ(show.IsRunning(), 1);
    show.Abort();
    EXPECT_EQ(show.IsRunning(), 0);
    EXPECT_EQ(Count("quiet 11"), 1);
    EXPECT_EQ(Count("stop 10621"), 1);
    // The parrot that walked off for the bonus game is given back.
    EXPECT_EQ(Count("parrot taken"), 2);
    EXPECT_EQ(Count("parrot back"), 2);
    EXPECT_EQ(show.Pass(), 0);
}

// The bonus game's prize: a coin, a sack, a small chest or a big chest flies
// by its own animation and lands opened by another, for the script's pause;
// the bonus game's show plays exactly the item's steps.
TEST(CFlyingBonusItemTest, EachBonusFliesAndLandsByItsOwnAnimations)
{
    for (long bonus = 1; bonus <= 4; ++bonus) {
        const CFlyingBonusItem item(bonus);
        ASSERT_TRUE(item.IsValid());
        EXPECT_EQ(item.FlyAnimation(), 10622 + bonus - 1);
        EXPECT_EQ(item.LandAnimation(), 10626 + bonus - 1);
        const std::vector<TZw2Step> flight = item.FlightSteps();
        ASSERT_EQ(flight.size(), 2u);
        EXPECT_EQ(flight[0].kind, EZw2Step::Play);
        EXPECT_EQ(flight[0].id, item.FlyAnimation());
        EXPECT_EQ(flight[1].kind, EZw2Step::Stop);
        const std::vector<TZw2Step> landing = item.LandingSteps(1500);
        ASSERT_EQ(landing.size(), 3u);
        EXPECT_EQ(landing[0].id, item.LandAnimation());
        EXPECT_EQ(landing[1].kind, EZw2Step::Wait);
        EXPECT_EQ(landing[1].value, 1500);
        EXPECT_EQ(landing[2].kind, EZw2Step::Stop);
        // The show holds the flight and, after the landing sound, the landing.
        TZw2ShowFigures figures;
        const std::vector<TZw2Step> show = xZw2BonusGameShow(bonus, figures);
        size_t at = 0;
        while (at < show.size() && !(show[at].kind == EZw2Step::Play && show[at].id == item.FlyAnimation()))
            ++at;
        ASSERT_LT(at + 6, show.size());
        EXPECT_EQ(show[at + 1].id, item.FlyAnimation());
        EXPECT_EQ(show[at + 3].kind, EZw2Step::Sample);
        EXPECT_EQ(show[at + 4].id, item.LandAnimation());
        EXPECT_EQ(show[at + 5].value, figures.landPause);
    }
    for (long bonus : { 0L, 5L, -1L }) {
        const CFlyingBonusItem item(bonus);
        EXPECT_FALSE(item.IsValid());
        EXPECT_TRUE(item.FlightSteps().empty());
        EXPECT_TRUE(item.LandingSteps(100).empty());
    }
}

} // namespace
