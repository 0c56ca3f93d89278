// The four-reel slot in a real X window, with its server table in the same
// process (play for fun) and reels that stop on four diamonds: the player
// takes the machine in the middle, inserts a $5 chip with the mouse, presses
// "Bet one" five times (each press tells the server the bet), spins, sees
// the running lights stand on the last bet and the win, the credits count
// up, bets one coin and pulls the lever for a second win, cashes out and
// leaves the table. The machines after the win must
// equal the golden picture (tests/xvfb/data/gui/), which was looked at
// before it was committed; the blinking lamps are left out of it. A player
// who only watches sees another player's win count up on his machine while
// its reels still turn, and the neighbours' spins turn and stop what the
// window shows of their reels.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "CX3QClientMachine.h"
#include "CX3QClientTable.h"
#include "CX3QScreen.h"
#include "CX3QServerTable.h"
#include "common/game/machine/CCounters.h"
#include "common/game/machine/CReelAnimation.h"
#include "common/table/panel/CPanel.h"
#include "common/testing/CScriptedDB.h"
#include "common/testing/MachineSpinBroadcast.h"
#include "common/testing/TMachineTableHarness.h"
#include "common/testing/TTableXvfbTest.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CScrollText.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/testing/xvfb/GoldenPicture.h"

namespace {

constexpr long kTableId = 1120004;
constexpr double kCash = 1000;
// Stop 0 is the diamond on every reel: win id 13, 10000 coins for five.
constexpr long kDiamondStop = 0;
// The places of the three machines in view (xrs/x3q_main.xrs): the
// neighbours stand half outside the window.
constexpr long kLeftX = -160;
constexpr long kMiddleX = 275;
constexpr long kRightX = 690;
constexpr long kMiddleY = 46;

class X3qXvfbTest : public TTableXvfbTest<CX3QServerTable, CX3QClientTable> {
protected:
    X3qXvfbTest()
        : TTableXvfbTest({ "XvfbX3q", { "xrs", "pics", "fonts", "sounds", "music" }, "sans12b.xbf" })
    {
    }
    void Settle(int ms)
    {
        PumpUntil([] { return false; }, ms);
    }
    // A button of the middle machine by its place on the cabinet.
    void ClickMachine(long x, long y) { ClickAt(kMiddleX + x, kMiddleY + y); }
    CX3QClientMachine& Machine(long index) { return *m_client->X3qMachine(index); }
    // The frame without what moves on its own: the lamps blink on timers of
    // their own (marquees, stars, pay tables, bet lamps and the insert-coins
    // signs of all three cabinets), and the reels of the neighbours rest
    // where chance put them unless they have spun.
    std::vector<uint8_t> FrameAtRest(bool neighboursSpun)
    {
        std::vector<uint8_t> frame = Frame();
        for (long x : { kLeftX, kMiddleX, kRightX }) {
            PaintOver(frame, 800, x + 8, kMiddleY + 6, 210, 174);
            PaintOver(frame, 800, x + 8, kMiddleY + 336, 210, 36);
        }
        if (!neighboursSpun)
            for (long x : { kLeftX, kRightX })
                PaintOver(frame, 800, x + 8, kMiddleY + 184, 210, 108);
        return frame;
    }
};

TEST_F(X3qXvfbTest, APlayerInsertsBetsFiveSpinsToFourDiamondsCashesOutAndLeaves)
{
    const unsigned long player = xCreateTestUser("Eve", kCash);
    ASSERT_NE(player, 0u);
    m_table.SetBetLimits(kTestCoinValues);
    m_table.SetCoinIndex(0);
    m_table.SetStopDraw([](long, long) { return kDiamondStop; });
    m_table.SetLocalPlayer(player);
    ASSERT_EQ(m_table.InitTable(kTableId, 0, 0, 0, 0), 1) << glb->error.GetError(nullptr);
    m_serverStarted = true;
    m_client = std::make_unique<CX3QClientTable>();
    m_client->SetPlayerId(player);
    m_client->SetUserName("Eve");
    ASSERT_EQ(m_client->InitTable(kTableId, 0, 0, 0, 0), 1) << glb->error.GetError(nullptr);
    m_client->SetCreateMode(0);
    RunTables();

    // The second machine stands in the middle, free: "Play here" takes it.
    ASSERT_TRUE(Until([&] { return m_client->IsMachineButtonEnabled(kCtlTakeMachine) == 1; })) << m_failure;
    Settle(300);
    Save("x3q_lookon");
    ClickAt(442, 22);
    ASSERT_TRUE(Until([&] { return m_client->GetOwnMachine() == 1 && m_client->GetVirtualMoney(1) > 0; })) << m_failure;
    EXPECT_DOUBLE_EQ(m_client->GetVirtualMoney(1), kCash);
    // The empty machine's light runs over its pay table, twice round here;
    // its BET lamps stay dark with its bet of 0.
    long betLampsLit = 0;
    long rounds = 0;
    long lastTop = 0;
    ASSERT_TRUE(Until(
        [&] {
            for (long bet = 1; bet <= kX3qMaxBet; ++bet)
                betLampsLit += m_client->IsControlVisible(300 + bet);
            const long top = m_client->IsControlVisible(310 + 13);
            rounds += top && !lastTop;
            lastTop = top;
            return rounds >= 2;
        },
        100))
        << m_failure;
    EXPECT_EQ(betLampsLit, 0) << "a BET lamp lit with no coin bet";
    Save("x3q_attract");
    // The offer of the real-money road comes every 25 spins.
    EXPECT_EQ(m_client->maxRounds, 25);

    // The panel's chip of 5 dollars, then "Coin": 20 credits of 25 cents.
    // The second money-in button answers with the first.
    ASSERT_TRUE(Until([&] { return m_client->IsMachineButtonEnabled(kCtlInsertMoney) == 1; })) << m_failure;
    EXPECT_EQ(m_client->IsMachineButtonEnabled(kX3qCtlInsertMoney2), 1);
    ClickAt(70 + 24, 490 + 46 + 24);
    ClickMachine(10 + 25, 402 + 12);
    ASSERT_TRUE(Until([&] { return Machine(1).GetCredits() == 20; })) << m_failure;
    EXPECT_DOUBLE_EQ(m_client->GetVirtualMoney(1), kCash - 5);
    ASSERT_TRUE(Until([&] { return m_table.credits[1] == 20; })) << m_failure;

    // "Bet one" five times: a coin more at each press, the bet lamp with it.
    for (long bet = 1; bet <= kX3qMaxBet; ++bet) {
        ASSERT_TRUE(Until([&] { return m_client->IsMachineButtonEnabled(kCtlBetOne) == 1; })) << m_failure;
        ClickMachine(10 + 34, 376 + 12);
        ASSERT_TRUE(Until([&] { return Machine(1).GetBet() == bet; })) << m_failure;
        EXPECT_EQ(Machine(1).GetCredits(), 20 - bet);
        EXPECT_EQ(m_client->IsControlVisible(300 + bet), 1) << bet;
    }
    Settle(200);
    Save("x3q_bet5");

    // "Spin": the reels stop on four diamonds.
    ASSERT_TRUE(Until([&] { return m_client->IsMachineButtonEnabled(kCtlSpin) == 1; })) << m_failure;
    ClickMachine(148 + 34, 376 + 12);
    Settle(100);
    Save("x3q_spinning");
    ASSERT_TRUE(Until([&] { return m_client->GetSpinsSeen() == 1; })) << m_failure;
    EXPECT_EQ(Machine(1).GetWinId(), 13);
    EXPECT_EQ(Machine(1).GetWinAmount(), 10000);
    EXPECT_EQ(Machine(1).GetLastBet(), 5);
    EXPECT_EQ(Machine(1).GetCredits(), 20 - 5 + 10000);
    for (long reel = 0; reel < kX3qReels; ++reel)
        EXPECT_EQ(Machine(1).GetStop(reel), kDiamondStop);
    // Once the reels stand the win flashes on the counters' digits, all of
    // them, and the numbers come back.
    auto* screen = static_cast<CX3QScreen*>(Machine(1).GetScreen());
    CCounters* counters = screen->GetCounters();
    ASSERT_NE(counters, nullptr);
    const auto flashFrame = [&] {
        const long first = counters->ShownFrame(CCounters::ERow::Win, 0);
        const long units = counters->ShownFrame(CCounters::ERow::Credits, 4);
        return first >= 11 && first <= 17 && units == first ? first : -1;
    };
    ASSERT_TRUE(Until([&] { return flashFrame() >= 14; })) << m_failure;
    Save("x3q_digits_flash");
    ASSERT_TRUE(Until([&] { return counters->IsFlashing() == 0; })) << m_failure;
    EXPECT_EQ(flashFrame(), -1);
    // The lights run to the bet of five and the four diamonds and stand.
    ASSERT_TRUE(Until([&] { return screen->IsRunning() == 0; })) << m_failure;
    EXPECT_EQ(screen->GetBetRunPosition(kScreenMiddle), 0);
    // The credits count up to 10015 on the counter; then the picture.
    ASSERT_TRUE(Until([&] { return !counters->IsRunningUp() && counters->GetShownCredits() == 10015; })) << m_failure;
    Settle(300);
    Save("x3q_win_full");
    EXPECT_EQ(CompareGoldenPng(FrameAtRest(false), 800, 600, "x3q_win"), "");

    // "Bet one" and a pull on the lever itself (its stick, below the knob):
    // one coin on four diamonds.
    ASSERT_TRUE(Until([&] { return m_client->IsMachineButtonEnabled(kCtlBetOne) == 1; })) << m_failure;
    ClickMachine(10 + 34, 376 + 12);
    ASSERT_TRUE(Until([&] { return m_client->IsMachineButtonEnabled(kCtlHandle) == 1; })) << m_failure;
    ClickMachine(223 + 12, 158 + 50);
    ASSERT_TRUE(Until([&] { return m_client->GetSpinsSeen() == 2; })) << m_failure;
    EXPECT_EQ(Machine(1).GetHandlePull(), 1) << "the spin did not come from the lever";
    EXPECT_EQ(Machine(1).GetWinId(), 13);
    const long credits = Machine(1).GetCredits();
    EXPECT_EQ(credits, 10015 - 1 + Machine(1).GetWinAmount());
    ASSERT_TRUE(Until([&] { return !counters->IsRunningUp() && counters->GetShownCredits() == credits; }))
        << m_failure;

    // "Cash out" pays the credits of 25 cents back; the machine is freed.
    ASSERT_TRUE(Until([&] { return m_client->IsMachineButtonEnabled(kCtlCashOut) == 1; })) << m_failure;
    ClickMachine(114 + 25, 402 + 12);
    ASSERT_TRUE(Until([&] { return m_client->GetOwnMachine() == -1; })) << m_failure;
    EXPECT_DOUBLE_EQ(xTestUserCash(player), kCash - 5 + credits * 0.25);
    EXPECT_EQ(Machine(1).GetCredits(), 0);
    Settle(500);
    Save("x3q_cashed");
    // "Exit" of the panel leaves the table.
    ClickAt(640 + 110 + 20, 4 + 5 + 12);
    ASSERT_TRUE(Until([&] { return m_client->wantExit != 0; })) << m_failure;
}

TEST_F(X3qXvfbTest, AWatcherSeesAnotherPlayersWinCountUpWhileHisReelsStillTurn)
{
    const unsigned long player = xCreateTestUser("Eve", kCash);
    ASSERT_NE(player, 0u);
    m_table.SetBetLimits(kTestCoinValues);
    m_table.SetCoinIndex(0);
    ASSERT_NO_FATAL_FAILURE(OpenTables(player, "Eve", kTableId));
    ASSERT_TRUE(Until([&] { return m_client->IsMachineButtonEnabled(kCtlTakeMachine) == 1; })) << m_failure;
    // The machine in the middle is another player's; he bets five coins
    // and his reels stop on four diamonds.
    const unsigned long other = player + 100;
    ASSERT_EQ(m_client->HandleAllocate(1, other, 1), 1);
    auto* screen = static_cast<CX3QScreen*>(Machine(1).GetScreen());
    CCounters* counters = screen->GetCounters();
    CReelAnimation* reels = screen->GetReels();
    ASSERT_NO_FATAL_FAILURE(xSendSpinBroadcast(m_table, m_client->Spec(),
        { 1, other, 5, 10000, 13, 10000, { kDiamondStop, kDiamondStop, kDiamondStop, kDiamondStop } }));
    ASSERT_TRUE(Until([&] { return reels->IsSpinning() == 1 && counters->GetShownCredits() > 0; }, 20)) << m_failure;
    EXPECT_EQ(Machine(1).GetLastBet(), 5);
    Save("x3q_other_counting");
    ASSERT_TRUE(Until([&] { return reels->IsSpinning() == 0; }, 20)) << m_failure;
    // The reels stand: the win, the lights, then the numbers at rest.
    ASSERT_TRUE(Until([&] { return counters->IsFlashing() == 0 && screen->IsRunning() == 0; })) << m_failure;
    ASSERT_TRUE(Until([&] { return !counters->IsRunningUp() && counters->GetShownCredits() == 10000; })) << m_failure;
    EXPECT_EQ(counters->GetBet(), 0);

    // The neighbours spin too: the left one's fourth reel and the right
    // one's first two turn in view and stop on their stops (stop 4 of the
    // first strip is a seven, stop 1 of the second a bell, stop 3 of the
    // fourth a bar), from the strips drawn for the sides.
    const struct {
        long seat;
        long stops[4];
        std::vector<long> inView;
    } neighbours[] = { { 0, { 1, 1, 1, 3 }, { 3 } }, { 2, { 4, 1, 1, 1 }, { 0, 1 } } };
    for (const auto& n : neighbours) {
        ASSERT_EQ(m_client->HandleAllocate(n.seat, other + 1 + n.seat, 1), 1);
        CReelAnimation* side = Machine(n.seat).GetScreen()->GetReels();
        ASSERT_NO_FATAL_FAILURE(xSendSpinBroadcast(m_table, m_client->Spec(),
            { n.seat, other + 1 + n.seat, 1, 19, 0, 0, { n.stops[0], n.stops[1], n.stops[2], n.stops[3] } }));
        ASSERT_TRUE(Until([&] { return side->IsSpinning() == 1; }, 20)) << m_failure;
        if (n.seat == 2) {
            Settle(60);
            Save("x3q_neighbour_spinning");
        }
        ASSERT_TRUE(Until([&] { return side->IsSpinning() == 0; }, 20)) << m_failure;
        CCounters* sideCounters = Machine(n.seat).GetScreen()->GetCounters();
        ASSERT_TRUE(Until([&] { return sideCounters->IsRunningUp() == 0; })) << m_failure;
        EXPECT_EQ(sideCounters->GetShownCredits(), 19);
        for (long reel : n.inView) {
            const long frame = CX3QScreen::FrameOfSymbol(kX3qGame.strips[reel][n.stops[reel]]);
            EXPECT_EQ(side->GetFrame(reel), frame) << n.seat << " " << reel;
            EXPECT_EQ(side->GetView(reel), n.seat == 0 ? CReelAnimation::kViewLeft : CReelAnimation::kViewRight);
            EXPECT_EQ(side->GetPicture(reel, side->GetView(reel), 1)->GetCurrentFrame(), frame);
        }
    }
    // The panel's greeting has run through its news line, as it had when
    // the golden picture was taken.
    ASSERT_TRUE(Until([&] {
        CDialog* news = m_client->panel ? m_client->panel->GetDialog(CPanel::kScrollDlg) : nullptr;
        auto* line = news ? dynamic_cast<CScrollText*>(news->GetCtrl(CPanel::kScrollText)) : nullptr;
        return line && !line->IsScrolling();
    })) << m_failure;
    Settle(300);
    Save("x3q_other_win_full");
    EXPECT_EQ(CompareGoldenPng(FrameAtRest(true), 800, 600, "x3q_other_win"), "");

    // Along the row with "<<" and ">>": at either end a curtain stands for
    // the missing neighbour, and the machine that stood in the middle shows
    // the same symbols on what the window leaves of his reels.
    const long diamond = CX3QScreen::FrameOfSymbol(0);
    ClickAt(248, 22);
    ASSERT_TRUE(Until([&] { return m_client->GetShownMachine() == 0; })) << m_failure;
    for (long reel : { 0L, 1L }) {
        EXPECT_EQ(reels->GetView(reel), CReelAnimation::kViewRight);
        EXPECT_EQ(reels->GetPicture(reel, CReelAnimation::kViewRight, 1)->GetCurrentFrame(), diamond);
    }
    Settle(300);
    Save("x3q_row_start");
    for (long shown = 1; shown <= 3; ++shown) {
        ASSERT_TRUE(Until([&] { return m_client->IsMachineButtonEnabled(kCtlScrollUp) == 1; })) << m_failure;
        ClickAt(510, 22);
        ASSERT_TRUE(Until([&] { return m_client->GetShownMachine() == shown; })) << m_failure;
    }
    EXPECT_EQ(m_client->IsMachineButtonEnabled(kCtlScrollUp), 0);
    // The third machine, on the left now, shows his fourth reel (stop 1 of
    // the fourth strip, cherries).
    CReelAnimation* third = Machine(2).GetScreen()->GetReels();
    EXPECT_EQ(third->GetView(3), CReelAnimation::kViewLeft);
    EXPECT_EQ(third->GetPicture(3, CReelAnimation::kViewLeft, 1)->GetCurrentFrame(), CX3QScreen::FrameOfSymbol(5));
    Settle(300);
    Save("x3q_row_end");
}

} // namespace
