// The poker reel machine in a real X window, with its server table in the
// same process (play for fun) and reels whose stops the test chooses: the
// player takes the machine in the middle, inserts a dollar and five with
// the panel's chips of 1 and 5, bets a coin and spins, holds three aces,
// spins again onto five aces, sees the counters flash and count up to the
// win, cashes out and leaves. The balance is checked
// after each step; the machine after the win must equal the golden picture
// (tests/xvfb/data/gui/), which was looked at before it was committed.
#include <gtest/gtest.h>

#include <algorithm>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CMLSlotClient.h"
#include "CMLSlotDisplay.h"
#include "CMLSlotHoldLamp.h"
#include "CMLSlotScreen.h"
#include "CMLSlotServer.h"
#include "common/table/panel/CPanel.h"
#include "common/testing/CScriptedDB.h"
#include "common/testing/TMachineTableHarness.h"
#include "common/testing/TTableXvfbTest.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/testing/xvfb/GoldenPicture.h"
#include "corekit/testing/xvfb/StandInOpener.h"
#include "corekit/win/SSysGlobals.h"
#include "corekit/win/xPlatform.h"

namespace {

constexpr long kTableId = 7407;
constexpr double kCash = 1000;
constexpr long kSeat = 1;
// The own machine's place and its buttons (xrs/q7_main.xrs).
constexpr long kCabinetX = 272;
constexpr long kCabinetY = 34;
// The panel's "Options" button.
constexpr long kOptionsX = 718;
constexpr long kOptionsY = 20;
// The panel's chip of 25.
constexpr long kChipTwentyFiveX = 126 + 24;
constexpr long kChipTwentyFiveY = 490 + 46 + 24;
// How far the machines rise around a cash-out (xrs/q7_main.xrs).
constexpr long kSlideHeight = 24;
// The panel's "Exit".
constexpr long kExitX = 768;
constexpr long kExitY = 20;
// Its "OK" once the options stand up.
constexpr long kOptionsOkX = 759;
constexpr long kOptionsOkY = 257;

class LumenSlotXvfbTest : public TTableXvfbTest<CMLSlotServer, CMLSlotClient> {
protected:
    LumenSlotXvfbTest()
        : TTableXvfbTest({ "XvfbLumenSlot", { "xrs", "pics", "fonts", "sounds", "music" }, "sans12b.xbf" })
    {
    }
    void Settle(int ms) { PumpUntil([] { return false; }, ms); }
    // A control of the own machine by its place on the cabinet.
    void ClickMachine(long x, long y) { ClickAt(kCabinetX + x, kCabinetY + y); }
    CMLSlotClientPlayer& Own() { return *m_client->Player(kSeat); }
    // Clicks a control of the own machine and saves the frame in which the
    // animation it starts stands at its third frame: the clock moves 5 ms a
    // pass from the release on.
    void ClickAndSave(long x, long y, CAnimation& animation, const char* name)
    {
        MoveTo(kCabinetX + x, kCabinetY + y);
        Idle(150);
        Tool({ "mousedown", "1" });
        Idle(150);
        Tool({ "mouseup", "1" });
        ASSERT_TRUE(Until([&] { return animation.GetShownFrame() >= 2; }, 5)) << m_failure;
        EXPECT_EQ(animation.GetShownFrame(), 2);
        Save(name);
    }
    bool Enabled(long control) { return m_client->IsButtonEnabled(control) == 1; }
    // The cash under the centre machine.
    std::string CashShown()
    {
        const char* text = m_client->Screen()->Alloc().GetTextBuffer(1029 + 1, 0);
        return text ? text : "";
    }

    // The tables of one player who has `kCash`, the server drawing the
    // reels' stops from `draws` (5 when none is left); the seat choice up.
    void Open(const char* name)
    {
        player = xCreateTestUser(name, kCash);
        ASSERT_NE(player, 0u);
        ASSERT_EQ(m_table.SetResFileName(kQ7LimitsScript), 1) << glb->error.GetError(nullptr);
        m_table.SetBetLimits(kTestCoinValues);
        m_table.SetCoinIndex(0);
        m_table.SetStopDraw([this](long, long stops) {
            long value = 5;
            if (!draws.empty()) {
                value = draws.front();
                draws.pop_front();
            }
            return value < stops ? value : 0;
        });
        m_table.SetLocalPlayer(player);
        ASSERT_EQ(m_table.InitTable(kTableId, 0, 0, 0, 0), 1) << glb->error.GetError(nullptr);
        m_serverStarted = true;
        m_client = std::make_unique<CMLSlotClient>();
        m_client->SetPlayerId(player);
        m_client->SetUserName(name);
        ASSERT_EQ(m_client->InitTable(kTableId, 0, 0, 0, 0), 1) << glb->error.GetError(nullptr);
        m_client->SetCreateMode(0);
        RunTables();
        ASSERT_TRUE(m_client->HasWindow());
        // The seat choice: the second machine stands in the middle, free.
        ASSERT_TRUE(Until([&] {
            return !m_client->tableHidden && m_client->playerIdsReceived && Enabled(kQ7CtlTakeMiddle);
        })) << m_failure;
    }
    // "Play here" of the seat choice takes the machine in the middle.
    void TakeMiddle()
    {
        ClickAt(90 + 60, 490 + 60 + 17);
        ASSERT_TRUE(Until([&] { return m_client->GetOwnSeat() == kSeat && Own().cash > 0; })) << m_failure;
        ASSERT_TRUE(Until([&] {
            return m_client->GetPanelLayout() == 1 && m_client->Screen()->Large().IsShown();
        })) << m_failure;
    }
    unsigned long player = 0;
    std::deque<long> draws;
};

TEST_F(LumenSlotXvfbTest, APlayerTakesAMachineSpinsHoldsSpinsToFiveAcesAndCashesOut)
{
    ASSERT_NO_FATAL_FAILURE(Open("Lumi"));
    EXPECT_EQ(m_client->GetViewSeat(), kSeat);
    EXPECT_EQ(m_client->GetPanelLayout(), 2);
    Settle(400);
    Save("q7_choose");
    // ">>" looks along the row: at the last machine the right window stands
    // empty and ">>" gives out; "<<" comes back.
    CMLSlotScreen& screen = *m_client->Screen();
    for (long seat : { 2L, 3L }) {
        ClickAt(258, 490 + 77);
        ASSERT_TRUE(Until([&] { return m_client->GetViewSeat() == seat; })) << m_failure;
        EXPECT_EQ(screen.Small(0).GetSeat(), seat - 1);
        EXPECT_EQ(screen.Small(1).GetSeat(), seat);
    }
    EXPECT_FALSE(Enabled(kQ7CtlScrollRight));
    EXPECT_EQ(screen.Small(2).IsShown(), 0);
    EXPECT_EQ(screen.WindowOf(3), &screen.Small(1));
    Settle(300);
    Save("q7_view3");
    for (long seat : { 2L, 1L }) {
        ClickAt(42, 490 + 77);
        ASSERT_TRUE(Until([&] { return m_client->GetViewSeat() == seat; })) << m_failure;
    }
    EXPECT_EQ(screen.Small(2).IsShown(), 1);
    EXPECT_EQ(screen.Small(2).GetSeat(), 2);
    // "Play here" of the seat choice takes it.
    ASSERT_NO_FATAL_FAILURE(TakeMiddle());
    EXPECT_DOUBLE_EQ(Own().cash, kCash);
    CMLSlotDisplay& large = m_client->Screen()->Large();
    // Every machine shows the table's coin value: 25 cents.
    EXPECT_EQ(large.GetCoinValueShown(), 0);
    EXPECT_EQ(screen.Small(0).GetCoinValueShown(), 0);
    // An idle machine's marquee chases its bulbs and asks for money; the
    // player's own, once money is in, stops asking.
    EXPECT_EQ(screen.Small(2).IsAnimatorOn(CMLSlotDisplay::kThird), 0);
    EXPECT_EQ(large.IsAnimatorOn(CMLSlotDisplay::kAttract), 1);
    EXPECT_EQ(large.IsAnimatorOn(CMLSlotDisplay::kFourth), 1);
    // The player's icon stands under his machine, the seats beside it free.
    const auto iconShown = [&](long window) {
        const CControlBase* icon = screen.Alloc().GetCtrl(1017 + window);
        return icon && icon->GetPendingState() != XGUI_HIDDEN && screen.Icon(window)->GetIconBitmap() != nullptr;
    };
    ASSERT_NE(screen.Icon(1), nullptr);
    ASSERT_TRUE(Until([&] { return iconShown(1); })) << m_failure;
    EXPECT_FALSE(iconShown(0));
    EXPECT_FALSE(iconShown(2));

    // "Insert" with the panel's chip of 1 lit from the start puts in a
    // dollar: 4 credits of 25 cents, and a coin drops into the machine. The
    // panel's chip of 25 puts in 25 dollars: 100 more, and a bill slides
    // in. Each chip puts in the money its picture shows.
    ASSERT_NE(large.CoinAnimation(), nullptr);
    ASSERT_NE(large.BillAnimation(), nullptr);
    ASSERT_TRUE(Until([&] { return Enabled(kQ7CtlInsert); })) << m_failure;
    EXPECT_EQ(large.CoinAnimation()->GetShownFrame(), -1);
    ClickAndSave(12 + 37, 338 + 13, *large.CoinAnimation(), "q7_coin_in");
    ASSERT_TRUE(Until([&] { return m_table.credits[kSeat] == 4; })) << m_failure;
    EXPECT_DOUBLE_EQ(Own().cash, kCash - 1);
    ASSERT_TRUE(Until([&] { return large.IsAnimatorOn(CMLSlotDisplay::kAttract) == 0; })) << m_failure;
    EXPECT_EQ(large.IsAnimatorOn(CMLSlotDisplay::kFourth), 0);
    // With credits the pay table may be looked at: its arrow blinks.
    ASSERT_TRUE(Until([&] { return large.IsPaytableArrowBlinking() == 1; })) << m_failure;
    // The coin falls through its frames and, once in, goes out of sight.
    ASSERT_TRUE(Until([&] {
        return large.CoinAnimation()->GetShownFrame() == 7 && !large.CoinAnimation()->IsShown();
    })) << m_failure;
    EXPECT_EQ(large.BillAnimation()->GetShownFrame(), -1);
    ClickAt(kChipTwentyFiveX, kChipTwentyFiveY);
    ASSERT_TRUE(Until([&] { return m_client->GetCurrentChip() == 3; })) << m_failure;
    ClickAndSave(12 + 37, 338 + 13, *large.BillAnimation(), "q7_bill_in");
    ASSERT_TRUE(Until([&] { return m_table.credits[kSeat] == 104; })) << m_failure;
    ASSERT_TRUE(Until([&] {
        return large.BillAnimation()->GetShownFrame() == 7 && !large.BillAnimation()->IsShown();
    })) << m_failure;
    EXPECT_EQ(large.CoinAnimation()->IsShown(), 0);
    EXPECT_EQ(Own().credits, 104);
    EXPECT_DOUBLE_EQ(Own().cash, kCash - 26);
    EXPECT_DOUBLE_EQ(m_table.virtualMoney[kSeat], kCash - 26);
    // The money under the machine is the money left.
    ASSERT_TRUE(Until([&] { return CashShown() == "$974.00"; })) << CashShown();

    // The panel's options slide up over the hall and their "OK" closes
    // them; the machine still answers.
    ClickAt(kOptionsX, kOptionsY);
    ASSERT_TRUE(Until([&] { return m_client->panel->IsRightDlgUp() == 1; })) << m_failure;
    Settle(600);
    Save("q7_options");
    ClickAt(kOptionsOkX, kOptionsOkY);
    ASSERT_TRUE(Until([&] { return m_client->panel->IsRightDlgUp() == 0; })) << m_failure;
    Settle(600);

    // "Bet one", then the handle: it goes down and back up, and only then
    // do the reels turn; the first cards stop with three aces.
    ASSERT_TRUE(Until([&] { return Enabled(kQ7CtlBetOne); })) << m_failure;
    ClickMachine(12 + 37, 308 + 13);
    ASSERT_TRUE(Until([&] { return Own().bet == 1 && Enabled(kQ7CtlHandle); })) << m_failure;
    EXPECT_EQ(Own().credits, 103);
    draws = { 0, 7, 21, 3, 0 };
    const size_t samplesBefore = m_client->SamplesPlayed().size();
    CAnimation& handle = *large.HandleAnimation();
    ClickAndSave(170 + 37, 368 + 16, handle, "q7_handle");
    // While it moves (the clock moves only as the test lets it), the reels
    // stand and no button of the machine answers.
    EXPECT_EQ(m_client->IsHandleMoving(), 1);
    EXPECT_EQ(Own().spinState, 0);
    EXPECT_FALSE(Own().IsSpinning());
    EXPECT_FALSE(Enabled(kQ7CtlSpin));
    EXPECT_FALSE(Enabled(kQ7CtlCashOut));
    EXPECT_EQ(large.IsPaytableArrowBlinking(), 0);
    ASSERT_GT(m_client->SamplesPlayed().size(), samplesBefore);
    EXPECT_EQ(m_client->SamplesPlayed()[samplesBefore], std::make_pair(kSeat, long { kQ7SampleHandle }));
    ASSERT_TRUE(Until([&] { return m_client->IsHandleMoving() == 0 && Own().spinState == 1; })) << m_failure;
    // Back at rest on its first frame.
    EXPECT_EQ(handle.GetShownFrame(), 0);
    Settle(150);
    Save("q7_spinning");
    ASSERT_TRUE(Until([&] { return Own().spinState == 1 && !Own().IsSpinning() && Enabled(kQ7CtlHoldFirst); }))
        << m_failure;
    EXPECT_EQ(Own().stops[0], 0);
    EXPECT_EQ(Own().stops[2], 21);
    EXPECT_EQ(Own().winId, 0);

    // Hold the three aces, then spin again: the other two come up aces too.
    // The last hold is a tap: press and release come in one frame.
    for (long reel : { 0L, 2L })
        ClickMachine(12 + 47 * reel + 21, 234 + 9);
    MoveTo(kCabinetX + 12 + 47 * 4 + 21, kCabinetY + 234 + 9);
    Settle(300);
    ASSERT_EQ(Tool({ "click", "1" }), 0);
    ASSERT_TRUE(Until([&] { return Own().holds[0] && Own().holds[2] && Own().holds[4]; })) << m_failure;
    EXPECT_EQ(Own().holds[1] + Own().holds[3], 0);
    // The lamps under the held aces light and may be pressed again.
    for (long reel = 0; reel < kQ7Reels; ++reel) {
        ASSERT_NE(large.HoldLamp(reel), nullptr);
        EXPECT_EQ(large.HoldLamp(reel)->IsHeld(), reel % 2 == 0 ? 1 : 0) << reel;
        EXPECT_EQ(large.HoldLamp(reel)->GetLook(), CMLSlotHoldLamp::kPressable) << reel;
    }
    Settle(200);
    Save("q7_held");
    // A reel that moves skips its present stop: 20 of the others is stop 21.
    draws = { 20, 0 };
    ClickMachine(12 + 76, 368 + 16);
    // Through the second spin the held aces' lamps stay lit, not pressable.
    const CMLSlotHoldLamp& firstLamp = *large.HoldLamp(0);
    ASSERT_TRUE(Until([&] {
        return Own().spinState == 0 && Own().IsSpinning() && firstLamp.GetLook() == CMLSlotHoldLamp::kShown;
    })) << m_failure;
    EXPECT_EQ(firstLamp.IsHeld(), 1);
    EXPECT_EQ(large.HoldLamp(1)->IsHeld(), 0);
    ASSERT_TRUE(Until([&] { return Own().spinState == 0 && !Own().IsSpinning() && Own().winId != 0; }))
        << m_failure;
    // Five identical aces pay 200 coins for one coin, as the server said.
    // The round is over: the lamps go dark.
    ASSERT_TRUE(Until([&] { return firstLamp.GetLook() == CMLSlotHoldLamp::kOff && !firstLamp.IsHeld(); }))
        << m_failure;
    EXPECT_EQ(Own().winId, kQ7FiveIdentical);
    EXPECT_EQ(Own().winAmount, 200);
    EXPECT_EQ(Own().credits, 303);
    EXPECT_EQ(m_table.credits[kSeat], 303);
    // The pay table slides over the reels with the winning row lit, chases
    // its columns and hides again.
    CMLSlotPaytable& paytable = *m_client->Paytable(kSeat);
    ASSERT_TRUE(Until([&] { return paytable.IsShown() && paytable.IsRowLit(kQ7FiveIdentical); }, 40)) << m_failure;
    Save("q7_paytable");
    ASSERT_TRUE(Until([&] { return !paytable.IsShown(); })) << m_failure;
    MLSLOTCOUNTER* credits = m_client->Screen()->Large().Counter(CMLSlotDisplay::kCredits);
    ASSERT_NE(credits, nullptr);
    ASSERT_TRUE(Until([&] { return !credits->IsFlashing() && !credits->IsCounting() && credits->GetShown() == 303; },
        40))
        << m_failure;
    Settle(300);
    std::vector<uint8_t> frame = Frame();
    Save("q7_win_full");
    // After the win the marquee blinks its bulbs and "WINNER!"; the win's
    // light shows ran neither before it nor on the machines beside it.
    EXPECT_EQ(large.IsAnimatorOn(CMLSlotDisplay::kThird), 1);
    EXPECT_EQ(large.IsAnimatorOn(CMLSlotDisplay::kSecond), 1);
    EXPECT_EQ(large.IsAnimatorOn(CMLSlotDisplay::kAttract), 0);
    EXPECT_EQ(large.IsAnimatorOn(CMLSlotDisplay::kGameOver), 0);
    EXPECT_EQ(screen.Small(2).IsAnimatorOn(CMLSlotDisplay::kThird), 0);
    // The scroll texts move all the time, and so do the marquees' lights
    // and the arrow at "Pays".
    PaintOver(frame, 800, 300, 490, 200, 110);
    PaintOver(frame, 800, 8, kCabinetY + 6, 784, 34);
    PaintOver(frame, 800, kCabinetX + 246, kCabinetY + 342, 8, 18);
    EXPECT_EQ(CompareGoldenPng(frame, 800, 600, "q7_win"), "");
    // Nobody at the machines is waited for: no think bubble shows.
    for (long k = 0; k < 3; ++k)
        EXPECT_EQ(screen.Alloc().GetCtrl(1020 + k)->GetPendingState(), XGUI_HIDDEN) << k;

    // "Cash out" pays 303 coins of 25 cents back and frees the machine.
    // The machines rise, 100 coins fall into the tray, and after a pause
    // the machines sink back; until the coins have fallen, no machine is
    // taken.
    ASSERT_TRUE(Until([&] { return Enabled(kQ7CtlCashOut); })) << m_failure;
    long restX = 0, restY = 0;
    screen.Small(1).Dialog().GetPos(restX, restY);
    const auto centreY = [&] {
        long x = 0, y = 0;
        screen.Small(1).Dialog().GetPos(x, y);
        return y;
    };
    // The heights of the three machines, each time they change.
    std::vector<std::vector<long>> heights;
    m_beforeClient = [&] {
        std::vector<long> now;
        for (long k = 0; k < 3; ++k) {
            long x = 0, y = 0;
            screen.Small(k).Dialog().GetPos(x, y);
            now.push_back(y);
        }
        if (heights.empty() || heights.back() != now)
            heights.push_back(now);
    };
    ClickMachine(91 + 37, 338 + 13);
    ASSERT_TRUE(Until([&] { return m_client->GetOwnSeat() == -1; }, 20)) << m_failure;
    EXPECT_EQ(m_client->IsCashoutBusy(), 1);
    EXPECT_FALSE(Enabled(kQ7CtlTakeMiddle));
    // The centre machine's "PAYING OUT" blinks until the machines are back.
    EXPECT_EQ(screen.Small(1).IsCashoutSignBlinking(), 1);
    ASSERT_TRUE(Until([&] { return screen.Slide().IsUp() == 1; })) << m_failure;
    EXPECT_EQ(centreY(), restY - kSlideHeight);
    EXPECT_EQ(m_client->Cashout().GetCoinsToDrop(), 100);
    Settle(200);
    Save("q7_coins");
    EXPECT_DOUBLE_EQ(xTestUserCash(player), kCash - 26 + 303 * 0.25);
    EXPECT_EQ(m_table.credits[kSeat], 0);
    ASSERT_TRUE(Until([&] { return m_client->GetPanelLayout() == 2; })) << m_failure;
    ASSERT_TRUE(Until([&] { return !m_client->IsCashoutBusy() && Enabled(kQ7CtlTakeMiddle); })) << m_failure;
    EXPECT_EQ(m_client->Cashout().GetCoinsDropped(), 100);
    ASSERT_TRUE(Until([&] { return screen.Slide().IsIdle() == 1; })) << m_failure;
    EXPECT_EQ(centreY(), restY);
    EXPECT_EQ(screen.Small(1).IsCashoutSignBlinking(), 0);
    EXPECT_EQ(screen.Small(1).Dialog().GetCtrl(1660)->GetPendingState(), XGUI_HIDDEN);
    // The machine is free again: no icon under it.
    EXPECT_FALSE(iconShown(1));
    Settle(500);
    m_beforeClient = nullptr;
    // The row rose and sank as one: the three machines at one height in
    // every pass, up step by step to the top, down step by step to where
    // they stood, and there they stay; no jump on the way or after.
    ASSERT_GE(heights.size(), 3u);
    EXPECT_EQ(heights.front()[1], restY);
    EXPECT_EQ(heights.back()[1], restY);
    for (const std::vector<long>& row : heights) {
        EXPECT_EQ(row[0], row[1]);
        EXPECT_EQ(row[2], row[1]);
    }
    const auto top = std::min_element(heights.begin(), heights.end(),
        [](const std::vector<long>& a, const std::vector<long>& b) { return a[1] < b[1]; });
    EXPECT_EQ((*top)[1], restY - kSlideHeight);
    for (auto at = heights.begin() + 1; at != heights.end(); ++at)
        EXPECT_TRUE(at <= top ? (*at)[1] < (*(at - 1))[1] : (*at)[1] > (*(at - 1))[1])
            << at - heights.begin() << ": " << (*at)[1];
    Save("q7_cashed");
    // Another player's machine in the centre shows his buttons as his state
    // allows them: here a player with 3 credits and a bet of 2 and no cash
    // left (his figures set on the client as his broadcasts would).
    CMLSlotClientPlayer& other = *m_client->Player(kSeat);
    other.playing = 1;
    other.credits = 3;
    other.bet = 2;
    other.cash = 0.0;
    const auto mirrorShown = [&](long id) {
        const CControlBase* control = screen.Small(1).Dialog().GetCtrl(id);
        return control && control->GetPendingState() != XGUI_HIDDEN;
    };
    ASSERT_TRUE(Until([&] { return mirrorShown(1640); })) << m_failure;
    for (long id : { 1641L, 1642L, 1644L, 1655L })
        EXPECT_TRUE(mirrorShown(id)) << id;
    EXPECT_FALSE(mirrorShown(1643));
    Settle(200);
    Save("q7_mirror");
    // Between his two spins, his first card held: the lamps under his
    // cards show which he holds.
    other.spinState = 1;
    other.holds[0] = 1;
    CMLSlotDisplay& centre = screen.Small(1);
    ASSERT_TRUE(Until([&] { return centre.HoldLamp(0)->IsHeld() == 1; })) << m_failure;
    for (long reel = 0; reel < kQ7Reels; ++reel) {
        EXPECT_TRUE(mirrorShown(1646 + reel)) << reel;
        EXPECT_EQ(centre.HoldLamp(reel)->IsHeld(), reel == 0 ? 1 : 0) << reel;
    }
    Settle(200);
    Save("q7_mirror_held");
    other.spinState = 0;
    other.holds[0] = 0;
    // His round over, the lamps go out of sight.
    ASSERT_TRUE(Until([&] { return !mirrorShown(1646); })) << m_failure;
    other.playing = 0;
    other.credits = 0;
    other.bet = 0;
    ASSERT_TRUE(Until([&] { return !mirrorShown(1640) && !mirrorShown(1644); })) << m_failure;

    // Without a machine, the panel's "Exit" leaves the table.
    ClickAt(kExitX, kExitY);
    ASSERT_TRUE(Until([&] { return m_client->wantExit != 0; })) << m_failure;
}

// The panel's Help hands the machine's help page to the desktop's browser;
// the box that offers real money every few rounds comes with a round's
// first spin and is answered by a tap and then by Escape, the machine
// beneath untouched; a round without a win shows GAME OVER; the window
// closed while the reels turn keeps the player at his machine, told to
// cash out first, and he leaves as his cash-out ends. The balance after
// each step.
TEST_F(LumenSlotXvfbTest, HelpTheRoundsBoxAndAWindowClosedMidRoundLeaveTheMoneyRight)
{
    // A stand-in of the desktop's opener records what it was asked to open.
    std::optional<CStandInOpener> opener(std::in_place);
    ASSERT_NO_FATAL_FAILURE(Open("Nora"));
    ASSERT_NO_FATAL_FAILURE(TakeMiddle());
    ASSERT_NO_FATAL_FAILURE(ClickControl(m_client->panel->GetDialog(CPanel::kButtonDlg), CPanel::kHelp));
    ASSERT_TRUE(Until([&] { return !opener->Opened().empty(); })) << m_failure;
    EXPECT_EQ(opener->Opened(), "https://example.invalid/help/pokerreels.html\n");
    opener.reset();
    EXPECT_EQ(m_client->ServerMsgShowing(), 0) << "the browser opened, yet a box says it did not";

    // A dollar in: 4 credits; the machine's buttons still answer.
    ASSERT_TRUE(Until([&] { return Enabled(kQ7CtlInsert); })) << m_failure;
    ClickMachine(12 + 37, 338 + 13);
    ASSERT_TRUE(Until([&] { return m_table.credits[kSeat] == 4; })) << m_failure;
    // The account holds what was not put in plus the credits' worth.
    EXPECT_DOUBLE_EQ(xTestUserCash(player), kCash - 1 + 4 * 0.25);
    // The main script sets the rounds between the offers; the next comes
    // with the next round.
    EXPECT_EQ(m_client->maxRounds, 25);
    m_client->SetMaxRoundMsgData(0);

    // Bet one and SPIN: 8h Kd 9c Qs Th, no hand. The offer is due with
    // this round, but the box waits while the reels turn and while the
    // player holds between his two spins: it would cover his hold lamps.
    ClickMachine(12 + 37, 308 + 13);
    ASSERT_TRUE(Until([&] { return Own().bet == 1 && Enabled(kQ7CtlSpin); })) << m_failure;
    draws = { 1, 2, 3, 4, 5 };
    ClickMachine(12 + 76, 368 + 16);
    bool boxOverPlay = false;
    const auto watchBox = [&] {
        boxOverPlay = boxOverPlay || (m_client->maxRoundBox != nullptr && (Own().spinState == 1 || Own().IsSpinning()));
    };
    ASSERT_TRUE(Until([&] {
        watchBox();
        return Own().spinState == 1 && !Own().IsSpinning();
    })) << m_failure;
    Settle(300);
    EXPECT_EQ(m_client->maxRoundBox, nullptr) << "the box covers the hold lamps";

    // Every reel held, the handle pulled: while it swings down the lamps
    // stay lit and may no longer be pressed; the same cards, no win, and
    // GAME OVER stands.
    for (long reel = 0; reel < kQ7Reels; ++reel)
        ClickMachine(12 + 47 * reel + 21, 234 + 9);
    ASSERT_TRUE(Until([&] { return Own().AllHeld(); })) << m_failure;
    CMLSlotDisplay& large = m_client->Screen()->Large();
    // Pressed by hand: the handle is down and back before a click's pause ends.
    MoveTo(kCabinetX + 170 + 37, kCabinetY + 368 + 16);
    Idle(150);
    Tool({ "mousedown", "1" });
    Idle(150);
    Tool({ "mouseup", "1" });
    ASSERT_TRUE(Until([&] {
        return m_client->IsHandleMoving() && large.HoldLamp(0)->GetLook() == CMLSlotHoldLamp::kShown;
    }, 5)) << m_failure;
    for (long reel = 0; reel < kQ7Reels; ++reel) {
        EXPECT_EQ(large.HoldLamp(reel)->IsHeld(), 1) << reel;
        EXPECT_EQ(large.HoldLamp(reel)->GetLook(), CMLSlotHoldLamp::kShown) << reel;
    }
    ASSERT_TRUE(Until([&] {
        watchBox();
        return Own().spinState == 0 && Own().bet == 0 && Own().oldBet == 1 && !Own().IsSpinning();
    })) << m_failure;
    EXPECT_EQ(Own().winId, 0);
    EXPECT_EQ(m_table.credits[kSeat], 3);
    // The round is over: the box comes.
    ASSERT_TRUE(Until([&] { return m_client->maxRoundBox != nullptr; })) << m_failure;
    EXPECT_FALSE(boxOverPlay) << "the box opened while the round was under way";
    Settle(300);
    Save("q7_rounds_box");
    // "Keep playing", tapped: the box goes and nothing reaches the machine.
    ASSERT_NO_FATAL_FAILURE(ClickControl(m_client->maxRoundBox, 106, true));
    ASSERT_TRUE(Until([&] { return m_client->maxRoundBox == nullptr; })) << m_failure;
    Settle(300);
    // (The box's "Keep playing" lies over the machine's "Pays".)
    EXPECT_EQ(m_client->Paytable(kSeat)->IsShown(), 0) << "the tap reached the machine beneath the box";
    EXPECT_EQ(m_client->wantExit, 0);
    EXPECT_EQ(m_client->wantRestart, 0);
    ASSERT_TRUE(Until([&] { return large.IsAnimatorOn(CMLSlotDisplay::kGameOver) == 1; })) << m_failure;
    EXPECT_EQ(large.IsAnimatorOn(CMLSlotDisplay::kThird), 0);
    Settle(300);
    Save("q7_game_over");
    EXPECT_DOUBLE_EQ(xTestUserCash(player), kCash - 1 + 3 * 0.25);

    // The next round: bet one takes GAME OVER away; its two spins, and the
    // box at its end, answered by Escape.
    ClickMachine(12 + 37, 308 + 13);
    ASSERT_TRUE(Until([&] { return Own().bet == 1 && Enabled(kQ7CtlSpin); })) << m_failure;
    ASSERT_TRUE(Until([&] { return large.IsAnimatorOn(CMLSlotDisplay::kGameOver) == 0; })) << m_failure;
    draws = { 1, 2, 3, 4, 5 };
    ClickMachine(12 + 76, 368 + 16);
    ASSERT_TRUE(Until([&] {
        watchBox();
        return Own().spinState == 1 && !Own().IsSpinning();
    })) << m_failure;
    ASSERT_TRUE(Until([&] { return Enabled(kQ7CtlSpin); })) << m_failure;
    ClickMachine(12 + 76, 368 + 16);
    ASSERT_TRUE(Until([&] {
        watchBox();
        return m_client->maxRoundBox != nullptr;
    })) << m_failure;
    EXPECT_FALSE(boxOverPlay) << "the box opened while the round was under way";
    Settle(300);
    ASSERT_EQ(Tool({ "key", "Escape" }), 0);
    ASSERT_TRUE(Until([&] { return m_client->maxRoundBox == nullptr; })) << m_failure;
    EXPECT_EQ(m_client->wantExit, 0);
    m_client->SetMaxRoundMsgData(25);

    // A third round's first spin.
    ASSERT_TRUE(Until([&] { return Enabled(kQ7CtlBetOne); })) << m_failure;
    ClickMachine(12 + 37, 308 + 13);
    ASSERT_TRUE(Until([&] { return Own().bet == 1 && Enabled(kQ7CtlSpin); })) << m_failure;
    draws = { 1, 2, 3, 4, 5 };
    ClickMachine(12 + 76, 368 + 16);
    ASSERT_TRUE(Until([&] { return Own().spinState == 1 && !Own().IsSpinning(); })) << m_failure;

    // The second spin, and the window closed while the reels turn: the
    // player stays at his machine, told to cash out first.
    ClickMachine(12 + 76, 368 + 16);
    ASSERT_EQ(xPlatInjectEvent(sglb->mainWindow, { EPlatEvent::Close }), 1);
    ASSERT_TRUE(Until([&] { return m_client->closeRequested != 0; })) << m_failure;
    EXPECT_EQ(m_client->GetLastNotice(), "<Casino> Please cash out your credits before you leave the machines.");
    EXPECT_EQ(m_client->GetOwnSeat(), kSeat);
    EXPECT_EQ(m_client->wantExit, 0);
    ASSERT_TRUE(Until([&] { return Own().spinState == 0 && Own().bet == 0 && Own().oldBet == 1 && !Own().IsSpinning(); }))
        << m_failure;
    const long before = m_table.credits[kSeat];
    EXPECT_EQ(Own().credits, before);
    EXPECT_DOUBLE_EQ(xTestUserCash(player), kCash - 1 + before * 0.25);
    // "Old bet" starts the next round with the last round's coin and spins
    // at once: the counters show the coin taken while the reels turn.
    ASSERT_TRUE(Until([&] { return Enabled(kQ7CtlOldBet); })) << m_failure;
    MLSLOTCOUNTER* betShown = large.Counter(CMLSlotDisplay::kBet);
    MLSLOTCOUNTER* creditsShown = large.Counter(CMLSlotDisplay::kCredits);
    ASSERT_NE(betShown, nullptr);
    ASSERT_NE(creditsShown, nullptr);
    ClickMachine(170 + 37, 308 + 13);
    ASSERT_TRUE(Until([&] { return Own().IsSpinning(); }, 5)) << m_failure;
    ASSERT_TRUE(Until([&] { return creditsShown->GetTarget() == before - 1 || !Own().IsSpinning(); }, 5))
        << m_failure;
    EXPECT_TRUE(Own().IsSpinning());
    EXPECT_EQ(betShown->GetTarget(), 1);
    EXPECT_EQ(creditsShown->GetTarget(), before - 1);
    ASSERT_TRUE(Until([&] { return Own().spinState == 1 && !Own().IsSpinning(); })) << m_failure;
    EXPECT_EQ(m_table.credits[kSeat], before - 1);
    // Its second spin ends the round.
    ASSERT_TRUE(Until([&] { return Enabled(kQ7CtlSpin); })) << m_failure;
    ClickMachine(12 + 76, 368 + 16);
    ASSERT_TRUE(Until([&] { return Own().spinState == 0 && Own().bet == 0 && !Own().IsSpinning(); })) << m_failure;
    const long credits = m_table.credits[kSeat];
    EXPECT_EQ(Own().credits, credits);
    EXPECT_DOUBLE_EQ(xTestUserCash(player), kCash - 1 + credits * 0.25);
    // His cash-out pays the credits back, and he leaves with it.
    ASSERT_TRUE(Until([&] { return Enabled(kQ7CtlCashOut); })) << m_failure;
    ClickMachine(91 + 37, 338 + 13);
    ASSERT_TRUE(Until([&] { return m_client->wantExit != 0; })) << m_failure;
    EXPECT_DOUBLE_EQ(xTestUserCash(player), kCash - 1 + credits * 0.25);
    TakeDownAsTheEntryDoes();
}

} // namespace
