// The four-reel machine's lamps: the running lights over the bet and the
// win lamps after a win, the flash of the win with the last bet, the idle
// lights of an empty machine, the chase of the win buttons, and the reels'
// frames by symbol.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "CX3QScreen.h"
#include "GameTables.h"
#include "common/game/machine/CCounters.h"
#include "common/game/machine/CReelAnimation.h"
#include "common/testing/MachinePartTestSupport.h"

namespace {

// Each role has a delay of its own, so a test can tell them apart: bet
// light 30 ms and at least 4 steps, win light 20 ms and at least 6 steps,
// win flash 1000 ms (after the lights), win buttons 40 ms and 8 steps, signs 90 ms (a sign's tick
// in every 100 ms of the first second), the win digits' flash 50 ms for two
// rounds of its seven frames.
const char* const kData = "    Left_Slot_Pos = 0, 20\n    Right_Slot_Pos = 540, 20\n    Middle_Slot_Pos = 270, 10\n"
                          "    CashOutInfo = 40, 10\n    WinIDFlashDelay = 1000\n    WinBtnFlashDelay = 40\n"
                          "    WinBtnFlashTimes = 8\n    InsertMoneyDelay = 90\n    PaytableDelay = 30\n"
                          "    WinRunFlashDelay = 20\n    WinRunFlashTimes = 6\n    PaytableTimes = 4\n"
                          "    WinDigitsDelay = 50\n    WinDigitsTimes = 2\n"
                          "    CounterInfo = 7, 1, 4, 5, 3, 40\n"
                          "    CountersPos = 10, 5, 10, 20, 60, 20, flashdigits, 0, 6, 8\n"
                          "    CounterPingLimits = 10, 1, 100, 5, 1000, 50\n"
                          "    ReelsSpinData = 20, 60\n"
                          "    ReelsData = 10, 10, 30, 10, 50, 10, 70, 10, 0, 0\n"
                          "    ReelsLeftData = 0, 0, 0, 0, 0, 0, 75, 12, 0, 0\n"
                          "    ReelsRightData = 4, 12, 24, 12, 0, 0, 0, 0, 0, 0\n"
                          "    Reel_Stop_Anim = strip, 0, 0, 10, 12, 44, 1000, 0, 0, 0\n"
                          "    Reel_Moving_Anim = strip, 0, 0, 10, 12, 44, 1000, 0, 0, 0\n"
                          "    Reel_Left_Stop_Anim = strip, 0, 0, 10, 12, 44, 1000, 0, 0, 0\n"
                          "    Reel_Left_Moving_Anim = strip, 0, 0, 10, 12, 44, 1000, 0, 0, 0\n"
                          "    Reel_Right_Stop_Anim = strip, 0, 0, 10, 12, 44, 1000, 0, 0, 0\n"
                          "    Reel_Right_Moving_Anim = strip, 0, 0, 10, 12, 44, 1000, 0, 0, 0\n"
                          "    coin1 = strip, 40, 100, 10, 12, 6, 20, 0, 0, 1\n"
                          "    coin2 = strip, 40, 100, 10, 12, 6, 20, 0, 0, 1\n";

constexpr long kMiddleBet = 300;
constexpr long kLeftBet = 330;
constexpr long kWinLamp = 310;
constexpr long kMiddleSigns[] = { 382, 372, 186, 184, 183, 185 };

// The table's side of the screens: lamps as visibility flags, every lamp
// switched on kept in order, and each machine's coins and last bet.
class CX3QScreenTest : public CMachinePartTest, public CMachineScreenSite {
protected:
    void SetUp() override { Open(kData, "{ = Strings\n    S0 = 10600, \"coin1\"\n    S1 = 10601, \"coin2\"\n}\n"); }
    void CloseParts() override { screens.clear(); }
    CX3QScreen& Make(long machine, long placement)
    {
        const long moneyIn[4] = { 10602, 10602, 10603, 10603 };
        auto screen = std::make_unique<CX3QScreen>(this, machine, kScreenOffWindow, nullptr, 1, moneyIn, moneyIn);
        EXPECT_EQ(screen->Init(&m_script), 1) << CurrentError();
        screen->SetPosition(placement);
        screens.push_back(std::move(screen));
        return *screens.back();
    }
    void Run(long ms)
    {
        for (long t = 0; t < ms; t += 10)
            Tick(10);
    }
    // The lamps of [first + 1, first + count] switched on since `from`, in
    // order, as numbers 1..count.
    std::vector<long> LitSince(size_t from, long first, long count) const
    {
        std::vector<long> lit;
        for (size_t i = from; i < shown.size(); ++i)
            if (shown[i] > first && shown[i] <= first + count)
                lit.push_back(shown[i] - first);
        return lit;
    }
    // A light that runs round 1..count, takes at least `least` steps and
    // stops the first time it may on `target`.
    static void ExpectRun(const std::vector<long>& steps, long count, long least, long target)
    {
        ASSERT_GE(static_cast<long>(steps.size()), least);
        for (size_t i = 0; i < steps.size(); ++i) {
            EXPECT_EQ(steps[i], static_cast<long>(i) % count + 1) << "step " << i;
            if (static_cast<long>(i) + 1 >= least && i + 1 < steps.size()) {
                EXPECT_NE(steps[i], target) << "ran past the target at step " << i;
            }
        }
        EXPECT_EQ(steps.back(), target);
    }
    // What the machine does when its reels stop on a win.
    void ShowResult(CX3QScreen& screen, long winId)
    {
        screen.ShowBetLamps(0);
        screen.ShowWin(winId);
    }

    CDialog* GetScreenDialog() override { return &m_dialog; }
    long SetControlVisible(long id, long show) override
    {
        lamps[id] = show;
        if (show)
            shown.push_back(id);
        return 1;
    }
    long IsControlVisible(long id) override { return lamps.count(id) ? lamps[id] : 0; }
    long IsReplaying() override { return 0; }
    long PlayMachineSample(CSampleContainer*, long sample, long, long, long, long loop) override
    {
        return PlaySample(sample, loop);
    }
    long PlayButtonSound() override { return 1; }
    long IsOwnMachine(long machine) override { return machine == 1 ? 1 : 0; }
    long GetMachineCoins(long machine) override { return coins[machine]; }
    long GetMachineBet(long) override { return 0; }
    long GetMachineLastBet(long machine) override { return lastBet[machine]; }
    long MachineReport(long, long) override { return 1; }
    long MachineUpdateButtons(long) override
    {
        ++buttonUpdates;
        return 1;
    }

    std::vector<std::unique_ptr<CX3QScreen>> screens;
    std::map<long, long> lamps;
    std::vector<long> shown;
    std::map<long, long> coins;
    std::map<long, long> lastBet;
    long buttonUpdates = 0;
};

TEST_F(CX3QScreenTest, AfterAWinTheLightsRunToTheLastBetAndTheWinThenFlashTogether)
{
    coins[1] = 20;
    lastBet[1] = 3;
    CX3QScreen& screen = Make(1, kScreenMiddle);
    const size_t from = shown.size();
    ShowResult(screen, 5);
    EXPECT_EQ(screen.IsRunning(), 1);
    // The win light's 18 steps take 360 ms; the first flash comes at 1000.
    Run(500);
    EXPECT_EQ(screen.IsRunning(), 0);
    ExpectRun(LitSince(from, kMiddleBet, 5), 5, 4, 3);
    ExpectRun(LitSince(from, kWinLamp, 13), 13, 6, 5);
    // Both lights stand: only the bet and the win lamp of the result are lit.
    for (long bet = 1; bet <= 5; ++bet)
        EXPECT_EQ(lamps[kMiddleBet + bet], bet == 3 ? 1 : 0) << bet;
    for (long win = 1; win <= 13; ++win)
        EXPECT_EQ(lamps[kWinLamp + win], win == 5 ? 1 : 0) << win;
    // Then 315 and 303 flash together: lit two steps, dark one.
    std::vector<long> pattern;
    for (int step = 0; step < 9; ++step) {
        Run(1000);
        EXPECT_EQ(lamps[315], lamps[303]);
        pattern.push_back(lamps[315]);
    }
    for (size_t i = 0; i + 2 < pattern.size(); ++i)
        EXPECT_EQ(pattern[i] + pattern[i + 1] + pattern[i + 2], 2) << "a dark step in every three, from " << i;
}

TEST_F(CX3QScreenTest, WhileALightRunsTheFlashAndTheSignsOfThatMachineWait)
{
    coins[1] = 0;
    lastBet[1] = 2;
    CX3QScreen& screen = Make(1, kScreenMiddle);
    ShowResult(screen, 13);
    // The sign's tick (90 ms) comes while the lights still run.
    Run(100);
    ASSERT_EQ(screen.IsRunning(), 1);
    for (long sign : kMiddleSigns)
        EXPECT_EQ(lamps[sign], 0) << sign;
}

TEST_F(CX3QScreenTest, OneMachinesRunningLightHoldsUpNoOtherMachine)
{
    coins[1] = 20;
    lastBet[1] = 4;
    coins[0] = 0;
    CX3QScreen& middle = Make(1, kScreenMiddle);
    Make(0, kScreenLeft);
    ShowResult(middle, 13);
    const size_t from = shown.size();
    Run(100);
    ASSERT_EQ(middle.IsRunning(), 1);
    // The empty machine on the left blinks its sign; its bet lamps stay
    // dark, as its bet is.
    EXPECT_EQ(lamps[381], 1);
    EXPECT_TRUE(LitSince(from, kLeftBet, 5).empty());
}

TEST_F(CX3QScreenTest, BetLampsPutEveryLampOutAndEndTheRuns)
{
    coins[1] = 0;
    lastBet[1] = 1;
    CX3QScreen& screen = Make(1, kScreenMiddle);
    ShowResult(screen, 7);
    Run(60);
    ASSERT_EQ(screen.IsRunning(), 1);
    // As a press of bet one: the flash stops, the bet lamps show the bet.
    screen.StopWinFlash();
    screen.ShowBetLamps(0);
    EXPECT_EQ(screen.IsRunning(), 0);
    for (long bet = 1; bet <= 5; ++bet)
        EXPECT_EQ(lamps[kMiddleBet + bet], 0) << bet;
    for (long win = 1; win <= 13; ++win)
        EXPECT_EQ(lamps[kWinLamp + win], 0) << win;
    for (long sign : kMiddleSigns)
        EXPECT_EQ(lamps[sign], 0) << sign;
    // The runs' timers are gone, and the signs go on blinking: a run cut
    // short holds nothing up.
    const size_t from = shown.size();
    Run(100);
    EXPECT_TRUE(LitSince(from, kWinLamp, 13).size() <= 1u) << "only the idle light's step";
    EXPECT_EQ(lamps[372], 1);
}

// An empty machine's light runs over the pay table only: a bet lamp lit
// with no coin bet would read as a bet already placed.
TEST_F(CX3QScreenTest, AnEmptyMiddleMachineStepsTheWinLightAtEverySignTickAndLeavesTheBetLampsDark)
{
    coins[1] = 0;
    lastBet[1] = 0;
    Make(1, kScreenMiddle);
    const size_t from = shown.size();
    for (long tick = 1; tick <= 7; ++tick) {
        Run(100);
        EXPECT_TRUE(LitSince(from, kMiddleBet, 5).empty()) << tick;
        EXPECT_EQ(LitSince(from, kWinLamp, 13).size(), static_cast<size_t>(tick));
        EXPECT_EQ(lamps[372], tick % 2) << tick;
    }
    for (long bet = 1; bet <= 5; ++bet)
        EXPECT_EQ(lamps[kMiddleBet + bet], 0) << bet;
    // Lamps that run on never stop for an idle machine: round and round.
    const std::vector<long> wins = LitSince(from, kWinLamp, 13);
    for (size_t i = 0; i < wins.size(); ++i)
        EXPECT_EQ(wins[i], static_cast<long>(i) % 13 + 1);
    // Coins in the machine put the sign and the buttons out at the next
    // tick; the marquee stays as it stands.
    coins[1] = 5;
    const long marquee = lamps[382];
    Run(100);
    for (long sign : { 372, 186, 184, 183, 185 })
        EXPECT_EQ(lamps[sign], 0) << sign;
    EXPECT_EQ(lamps[382], marquee);
}

TEST_F(CX3QScreenTest, AWinOnTheRightRunsNoLights)
{
    coins[2] = 10;
    lastBet[2] = 5;
    CX3QScreen& screen = Make(2, kScreenRight);
    const size_t from = shown.size();
    ShowResult(screen, 9);
    Run(400);
    EXPECT_EQ(screen.IsRunning(), 0);
    EXPECT_TRUE(LitSince(from, kMiddleBet, 5).empty());
    EXPECT_TRUE(LitSince(from, kWinLamp, 13).empty());
    EXPECT_TRUE(LitSince(from, kLeftBet, 5).empty());
}

// A win flashes the counters' digits on every place in view, each
// machine's its own; no win and a machine off the window flash nothing.
TEST_F(CX3QScreenTest, AWinFlashesTheDigitsOfItsOwnMachineWhereverItStandsInView)
{
    struct TCase {
        long placement;
        long winId;
        long flashes;
    };
    const TCase cases[] = { { kScreenMiddle, 5, 1 }, { kScreenLeft, 3, 1 }, { kScreenRight, 9, 1 },
        { kScreenMiddle, 0, 0 }, { kScreenOffWindow, 5, 0 } };
    long machine = 0;
    for (const TCase& c : cases) {
        coins[machine] = 10;
        lastBet[machine] = 2;
        CX3QScreen& screen = Make(machine, c.placement);
        CX3QScreen& neighbour = Make(machine + 1, kScreenOffWindow);
        ShowResult(screen, c.winId);
        xUpdateObjTimers();
        EXPECT_EQ(screen.GetCounters()->IsFlashing(), c.flashes) << c.placement << " " << c.winId;
        EXPECT_EQ(neighbour.GetCounters()->IsFlashing(), 0);
        // Seven frames, two rounds, 50 ms each: over after 700 ms.
        Run(710);
        EXPECT_EQ(screen.GetCounters()->IsFlashing(), 0) << c.placement;
        machine += 2;
    }
}

TEST_F(CX3QScreenTest, TheWinButtonsChaseAndGiveTheButtonsBack)
{
    coins[1] = 10;
    CX3QScreen& screen = Make(1, kScreenMiddle);
    const size_t from = shown.size();
    screen.StartWinBtnFlash(1);
    Run(400);
    // One light at a time along the four buttons, eight steps (the signs'
    // ticks only put them out), then all dark and the buttons given back.
    const long order[4] = { 186, 184, 183, 185 };
    std::vector<long> chase;
    for (size_t i = from; i < shown.size(); ++i)
        for (long id : order)
            if (shown[i] == id)
                chase.push_back(id);
    ASSERT_EQ(chase.size(), 8u);
    for (size_t i = 0; i < chase.size(); ++i)
        EXPECT_EQ(chase[i], order[i % 4]) << i;
    for (long id : order)
        EXPECT_EQ(lamps[id], 0) << id;
    EXPECT_EQ(buttonUpdates, 1);
    EXPECT_EQ(screen.IsWinBtnFlashing(), 0);
}

TEST_F(CX3QScreenTest, ReelsStopOnTheFrameOfTheirStripsSymbolAndLoopTheirOwnSample)
{
    CX3QScreen& screen = Make(1, kScreenMiddle);
    // Stop 0 is symbol 0 on every reel; stop 4 shows symbol 1, 3, 4 and 3.
    const long stops[][kX3qReels] = { { 0, 0, 0, 0 }, { 4, 4, 4, 4 }, { 19, 7, 10, 11 } };
    for (const auto& stop : stops) {
        events.clear();
        ASSERT_EQ(screen.StartSpin(), 1);
        EXPECT_EQ(Count("play", kX3qReelsSample), 1);
        ASSERT_EQ(screen.SetReelStops(stop, kX3qReels), 1);
        Run(3000);
        for (long reel = 0; reel < kX3qReels; ++reel) {
            const long symbol = kX3qGame.strips[reel][stop[reel]];
            EXPECT_EQ(screen.GetReels()->GetFrame(reel), CX3QScreen::FrameOfSymbol(symbol)) << "reel " << reel;
        }
    }
    // Stop 20 lies beyond the strips: refused.
    const long beyond[kX3qReels] = { 20, 0, 0, 0 };
    EXPECT_EQ(screen.SetReelStops(beyond, kX3qReels), 0);
}

} // namespace
