/*
 * These tests build a machine's screen on a scripted window and drive it by timer ticks. The
 * fixture is both the test base and the screen's site: the screen asks it for the bet, the coins
 * and whose machine it is, and lamp switches, reports and button updates land in plain members
 * that the tests read. A test calls Make() first and then usually moves the screen into view,
 * since it starts off the window, where coins do not fall. The last test needs no window, as it
 * checks the fixed lamp lists of the places.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/game/machine/CCounters.h"
#include "common/game/machine/CMachineScreen.h"
#include "common/game/machine/CReelAnimation.h"
#include "common/testing/MachinePartTestSupport.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/xLoopRest.h"

namespace {

// Every delay of the screen's roles is the same 100 ms: each role still
// runs on its own timer. The coins: 6 frames of 10 x 12.
const char* const kData = "    Left_Slot_Pos = 0, 20\n    Right_Slot_Pos = 540, 20\n    Middle_Slot_Pos = 270, 10\n"
                          "    CashOutInfo = 40, 10\n    WinIDFlashDelay = 100\n    WinBtnFlashDelay = 100\n"
                          "    WinBtnFlashTimes = 4\n    LogoDelay = 100\n    InsertMoneyDelay = 100\n"
                          "    PaytableDelay = 100\n"
                          "    CounterInfo = 7, 1, 4, 5, 3, 40\n"
                          "    CountersPos = 10, 5, 10, 20, 60, 20, digits, 0, 6, 8\n"
                          "    CounterPingLimits = 10, 1, 100, 5, 1000, 50\n"
                          "    ReelsData = 10, 10, 30, 10, 50, 10, 0, 0, 20, 60\n"
                          "    ReelsStopAnim = strip, 0, 0, 10, 12, 44, 1000, 0, 0, 0\n"
                          "    ReelsBlurAnim = strip, 0, 0, 10, 12, 44, 1000, 0, 0, 0\n"
                          "    coin1 = strip, 40, 100, 10, 12, 6, 20, 0, 0, 1\n"
                          "    coin2 = strip, 40, 100, 10, 12, 6, 20, 0, 0, 1\n";

// The table's side of the screen: the lamps as plain visibility flags.
class CMachineScreenTest : public CMachinePartTest, public CMachineScreenSite {
protected:
    void SetUp() override { OpenWith(kData); }
    void OpenWith(const std::string& data)
    {
        // The animations' names: resource strings 10600 and 10601.
        Open(data, "{ = Strings\n    S0 = 10600, \"coin1\"\n    S1 = 10601, \"coin2\"\n}\n");
    }
    // The screen works through this fixture and its dialog, so it has to go before they do.
    void CloseParts() override { screen.reset(); }
    // Builds the screen off the window and loads it from the opened script. The result is that of
    // Init, so a test asserts on it before it touches the screen. A second call replaces the
    // screen, but builds the new one before the old one is destroyed.
    long Make()
    {
        const long moneyIn[4] = { 10602, 10602, 10603, 10603 };
        screen = std::make_unique<CMachineScreen>(this, 1, kScreenOffWindow, nullptr, 2, moneyIn, moneyIn, 3);
        return screen->Init(&m_script);
    }

    CDialog* GetScreenDialog() override { return &m_dialog; }
    // Hiding stores a 0 and does not remove the entry. A lamp's presence in the map therefore
    // tells that it was touched at all, and its value whether it is lit.
    long SetControlVisible(long id, long show) override
    {
        lamps[id] = show;
        return 1;
    }
    // Looks with count() first: a plain lamps[id] would add an entry for a lamp that was merely
    // asked about and spoil the checks for untouched lamps.
    long IsControlVisible(long id) override { return lamps.count(id) ? lamps[id] : 0; }
    long IsReplaying() override { return replaying; }
    // The sample number and the loop flag go to the log that Count("play", n) searches; the
    // container and the other numbers are not passed on.
    long PlayMachineSample(CSampleContainer*, long sample, long, long, long, long loop) override
    {
        return PlaySample(sample, loop);
    }
    long PlayButtonSound() override { return 1; }
    long IsOwnMachine(long machine) override { return machine == own ? 1 : 0; }
    long GetMachineCoins(long) override { return coins; }
    long GetMachineBet(long) override { return bet; }
    long MachineReport(long, long id) override
    {
        reports.push_back(id);
        return 1;
    }
    // Counts the call and switches no lamp, so the state of the buttons after a flash is the
    // screen's own doing.
    long MachineUpdateButtons(long) override
    {
        ++buttonUpdates;
        return 1;
    }

    std::unique_ptr<CMachineScreen> screen;
    std::map<long, long> lamps;
    std::vector<long> reports;
    long own = 1;
    // The coins and the bet are the same for whichever machine is asked about, and a test may
    // change them while the screen runs.
    long coins = 0;
    long bet = 0;
    long buttonUpdates = 0;
};

TEST_F(CMachineScreenTest, PlacesMoveTheScreenAndItsLamps)
{
    ASSERT_EQ(Make(), 1) << CurrentError();
    EXPECT_EQ(screen->GetCurrentX(), kScreenParkX);
    // The bet comes before the move, because SetPosition lights the new place's bet lamp from it:
    // bet 2 in the middle is lamp 300 + 2 = 302.
    bet = 2;
    screen->SetPosition(kScreenMiddle);
    EXPECT_EQ(screen->GetCurrentX(), 270);
    EXPECT_EQ(screen->GetCurrentY(), 10);
    EXPECT_EQ(lamps[302], 1);
    EXPECT_EQ(lamps[301], 0);
    screen->SetPosition(kScreenRight);
    EXPECT_EQ(lamps[302], 0);
    EXPECT_EQ(lamps[328], 0);
    // Lamp 328 stayed dark for a bet of 2 and lights for a bet of 1. Setting the same place again
    // is not skipped; it reads the bet anew.
    bet = 1;
    screen->SetPosition(kScreenRight);
    EXPECT_EQ(lamps[328], 1);
}

TEST_F(CMachineScreenTest, BetLampsAScreenNamesAreTheOnlyOnesItTouchesOrPutsOut)
{
    ASSERT_EQ(Make(), 1) << CurrentError();
    // A window whose ids 321 to 323 are other controls: no bet lamps on the
    // left, one lamp for bets 2 to 4 in the middle at 360 + bet.
    screen->SetBetLamps(kScreenLeft, 0, 1, 0);
    // The last two arguments are the first and the last bet with a lamp. The range 1 to 0 above is
    // empty and names none; 2 to 4 here gives the lamps 362, 363 and 364.
    screen->SetBetLamps(kScreenMiddle, 360, 2, 4);
    for (long b : { 1L, 2L, 3L }) {
        bet = b;
        screen->SetPosition(kScreenLeft);
        screen->ShowBetLamps(b);
    }
    // Asks for the entry and not its value: even hiding one of these controls would have left a 0
    // in the map.
    for (long id : { 321L, 322L, 323L })
        EXPECT_EQ(lamps.count(id), 0u) << id;
    bet = 3;
    screen->SetPosition(kScreenMiddle);
    EXPECT_EQ(lamps[363], 1);
    EXPECT_EQ(lamps[362], 0);
    EXPECT_EQ(lamps.count(301), 0u);
    // Lamps() answers for this screen with its own bet lamps, while the static PlaceLamps() gives
    // the standard list of a place.
    const std::vector<long> left = screen->Lamps(kScreenLeft);
    const std::vector<long> middle = screen->Lamps(kScreenMiddle);
    for (long id : { 321L, 322L, 323L })
        EXPECT_EQ(std::find(left.begin(), left.end(), id), left.end()) << id;
    for (long id : { 341L, 401L, 351L, 161L })
        EXPECT_NE(std::find(left.begin(), left.end(), id), left.end()) << id;
    for (long id : { 362L, 363L, 364L })
        EXPECT_NE(std::find(middle.begin(), middle.end(), id), middle.end()) << id;
    EXPECT_EQ(std::find(middle.begin(), middle.end(), 301L), middle.end());
    // The right place kept the three-reel slot's lamp.
    std::vector<long> right = screen->Lamps(kScreenRight);
    std::vector<long> standard = CMachineScreen::PlaceLamps(kScreenRight);
    // Sorted, so that the comparison is about which lamps are named and not about their order.
    std::sort(right.begin(), right.end());
    std::sort(standard.begin(), standard.end());
    EXPECT_EQ(right, standard);
}

TEST_F(CMachineScreenTest, RolesWithOneDelayKeepTheirOwnTimers)
{
    ASSERT_EQ(Make(), 1) << CurrentError();
    screen->SetPosition(kScreenMiddle);
    screen->StartLogos();
    // Two seconds of ticks carry all three roles past their random start, so that from here on
    // each 100 ms tick flips each lamp.
    for (int i = 0; i < 20; ++i)
        Tick(100);
    // Logo, insert-money sign and paytable all blink on the same delay.
    const long logo = lamps[342], sign = lamps[352], pay = lamps[311];
    Tick(100);
    EXPECT_NE(lamps[342], logo);
    EXPECT_NE(lamps[352], sign);
    EXPECT_NE(lamps[311], pay);
    // A win flash on the same delay does not stop them.
    screen->ShowWin(4);
    // The logo has to flip on both of the next ticks. If the win flash took over or restarted the
    // logo's timer, a blink would be missed here.
    long logoBefore = lamps[342];
    Tick(100);
    EXPECT_NE(lamps[342], logoBefore);
    logoBefore = lamps[342];
    Tick(100);
    EXPECT_NE(lamps[342], logoBefore);
    EXPECT_EQ(lamps[314], 1);
    // Stopping the flash puts lamp 314 out at once, without a tick, and must leave the logo's
    // timer running.
    logoBefore = lamps[342];
    screen->StopWinFlash();
    EXPECT_EQ(lamps[314], 0);
    Tick(100);
    EXPECT_NE(lamps[342], logoBefore);
}

TEST_F(CMachineScreenTest, AMachineWithMoneyShowsNoInsertSign)
{
    ASSERT_EQ(Make(), 1) << CurrentError();
    screen->SetPosition(kScreenLeft);
    screen->StartLogos();
    // The money arrives after the logos have started, so the sign must follow the coins as they
    // are now and not as they were at the start.
    coins = 3;
    for (int i = 0; i < 20; ++i)
        Tick(100);
    // Several ticks in a row are looked at, since a blinking sign would be dark on every other one
    // anyway.
    for (int i = 0; i < 4; ++i) {
        Tick(100);
        EXPECT_EQ(lamps[351], 0);
    }
}

TEST_F(CMachineScreenTest, CashoutCoinsFallInTurnAndReportOnce)
{
    ASSERT_EQ(Make(), 1) << CurrentError();
    screen->SetPosition(kScreenMiddle);
    ASSERT_EQ(screen->StartCashout(3), 1);
    // Ends at the first report; the 200 ticks, four seconds, only keep a cash-out that never
    // reports from hanging the test.
    for (int i = 0; i < 200 && reports.empty(); ++i)
        Tick(20);
    EXPECT_EQ(reports, (std::vector<long> { kReportCashoutDone }));
    EXPECT_EQ(screen->GetCoinsDropped(), 3);
    // The coin sample plays once for each coin, three times here, though there are only two coin
    // animations to show them.
    EXPECT_EQ(Count("play", 1), 3);
    EXPECT_EQ(screen->IsAnimating(kAnimCoin1), 0);
    EXPECT_EQ(screen->IsAnimating(kAnimCoin2), 0);
}

TEST_F(CMachineScreenTest, AScreenOffTheWindowStartsNothing)
{
    ASSERT_EQ(Make(), 1) << CurrentError();
    // The call succeeds off the window as well, so its result does not tell whether a coin is
    // falling; IsAnimating does.
    EXPECT_EQ(screen->StartAnimation(kAnimCoin1, 1), 1);
    EXPECT_EQ(screen->IsAnimating(kAnimCoin1), 0);
    screen->StartCashout(2);
    for (int i = 0; i < 50; ++i)
        Tick(20);
    // No report comes for a cash-out off the window, so nobody may wait for one there.
    EXPECT_TRUE(reports.empty());
}

// Off the window a machine's lamps blink on unseen: the loop rests through
// their ticks; in view every role ends a rest when it is due.
TEST_F(CMachineScreenTest, OnlyAMachineInViewWakesTheLoopForItsLamps)
{
    struct TCase {
        long placement;
        bool wakes;
        // The place's logo lamp, or 0 where there is none to watch.
        long logo;
    };
    const TCase cases[] = {
        { kScreenOffWindow, false, 0 },
        { kScreenLeft, true, 341 },
        { kScreenRight, true, 343 },
        { kScreenMiddle, true, 342 },
    };
    for (const TCase& c : cases) {
        ASSERT_EQ(Make(), 1) << CurrentError();
        screen->SetPosition(c.placement);
        screen->StartLogos();
        // Past the random start of 500 to 1500 ms.
        for (int i = 0; i < 20; ++i)
            Tick(100);
        // A negative answer means that no timer asks to wake the loop, though the lamps' timers
        // may still run unseen.
        EXPECT_EQ(xObjTimersNextDue() >= 0, c.wakes) << c.placement;
        if (c.logo) {
            const long logo = lamps[c.logo];
            Tick(100);
            EXPECT_NE(lamps[c.logo], logo) << c.placement;
        }
        // The old screen goes before the next Make(), so that none of its timers can count in the
        // next case. The lamps start empty again too.
        screen.reset();
        lamps.clear();
    }
    // A machine that comes into view blinks and wakes the loop again; one
    // that leaves it lets the loop rest.
    ASSERT_EQ(Make(), 1) << CurrentError();
    screen->StartLogos();
    for (int i = 0; i < 20; ++i)
        Tick(100);
    EXPECT_EQ(xObjTimersNextDue(), -1);
    // Coming into view is enough to make the running timers count again; StartLogos is not called
    // a second time.
    screen->SetPosition(kScreenMiddle);
    EXPECT_GE(xObjTimersNextDue(), 0);
    const long logo = lamps[342];
    Tick(100);
    EXPECT_NE(lamps[342], logo);
    screen->SetPosition(kScreenOffWindow);
    EXPECT_EQ(xObjTimersNextDue(), -1);
}

TEST_F(CMachineScreenTest, WinButtonsFlashAndEndAsTheyWere)
{
    ASSERT_EQ(Make(), 1) << CurrentError();
    screen->SetPosition(kScreenRight);
    // Both win buttons are lit before the flash starts, which is the state it has to leave behind.
    lamps[162] = 1;
    lamps[163] = 1;
    screen->StartWinBtnFlash(5);
    // Ten ticks outlast the 4 flashes of 100 ms, even with on and off counted apart, which makes
    // 8.
    for (int i = 0; i < 10; ++i)
        Tick(100);
    EXPECT_EQ(lamps[162], 1);
    EXPECT_EQ(lamps[163], 1);
    EXPECT_EQ(buttonUpdates, 1);
    EXPECT_EQ(screen->IsWinBtnFlashing(), 0);
}

TEST_F(CMachineScreenTest, SpinAndStopsReportTheReelsStopped)
{
    ASSERT_EQ(Make(), 1) << CurrentError();
    screen->SetPosition(kScreenMiddle);
    screen->StartSpin();
    const long stops[3] = { 1, 2, 3 };
    screen->SetReelStops(stops, 3);
    for (int i = 0; i < 1000 && reports.empty(); ++i)
        Tick(20);
    EXPECT_EQ(reports, (std::vector<long> { kReportReelsStopped }));
    // Stop 3 of the third reel rests on frame 2 * 3 + 1 = 7.
    EXPECT_EQ(screen->GetReels()->GetFrame(2), 7);
}

TEST_F(CMachineScreenTest, MissingItemsFailInitWithTheirText)
{
    // Declared before the screen that reads it, so it is also destroyed after that screen.
    CResData partial;
    std::string text = "; script\n{ = Data\n    Left_Slot_Pos = 0, 20\n}\n";
    ASSERT_EQ(partial.Import(text.data()), 1);
    const long moneyIn[4] = { 10602, 10602, 10603, 10603 };
    CMachineScreen other(this, 0, kScreenOffWindow, nullptr, 2, moneyIn, moneyIn, 3);
    EXPECT_EQ(other.Init(&partial), 0);
    EXPECT_EQ(CurrentError(), "CVZScreen::Init(), unable to init vars!");
}

} // namespace

// Needs no fixture, because PlaceLamps is static and reads no script.
TEST(CMachineScreenLamps, EachPlaceNamesItsOwnLampsAndNoOtherPlaces)
{
    const std::vector<long> left = CMachineScreen::PlaceLamps(kScreenLeft);
    const std::vector<long> right = CMachineScreen::PlaceLamps(kScreenRight);
    const std::vector<long> middle = CMachineScreen::PlaceLamps(kScreenMiddle);
    // Logo, ten pay table lamps, three bet lamps, the sign, one win button.
    EXPECT_EQ(left.size(), 16u);
    // The right place has one bet lamp, no sign and two win buttons.
    EXPECT_EQ(right.size(), 14u);
    EXPECT_EQ(middle.size(), 19u);
    for (long id : { 341L, 401L, 410L, 321L, 323L, 351L, 161L })
        EXPECT_NE(std::find(left.begin(), left.end(), id), left.end()) << id;
    for (long id : { 343L, 331L, 340L, 328L, 162L, 163L })
        EXPECT_NE(std::find(right.begin(), right.end(), id), right.end()) << id;
    // An id named by two places would let the screen of one machine switch a lamp of another.
    for (long id : left) {
        EXPECT_EQ(std::find(right.begin(), right.end(), id), right.end()) << id;
        EXPECT_EQ(std::find(middle.begin(), middle.end(), id), middle.end()) << id;
    }
    EXPECT_TRUE(CMachineScreen::PlaceLamps(kScreenOffWindow).empty());
}
