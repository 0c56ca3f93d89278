// The three-reel slot in a real X window, with its server table in the same
// process (play for fun) and reels that stop on three stars: the player
// looks along the row of machines, takes the machine in the middle, inserts
// a $5 chip with the mouse, bets three coins (which spins), sees the reels
// stop on the win and the credits count up, bets one coin and pulls the
// handle to a second win, cashes out and leaves the table. The machines
// after the first win must equal the golden picture (tests/xvfb/data/gui/),
// which was looked at before it was committed; the blinking lamps are left
// out of it. A table of another variant shows its own coin value under the
// machines and plays in its own coins.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "CVZClientTable.h"
#include "CVZServerTable.h"
#include "common/game/machine/CCounters.h"
#include "common/game/machine/CMachineClientMachine.h"
#include "common/game/machine/CMachineScreen.h"
#include "common/game/machine/xMachineLimits.h"
#include "common/testing/CScriptedDB.h"
#include "common/testing/HiddenTableChecks.h"
#include "common/testing/TMachineTableHarness.h"
#include "common/table/client/CClientCreateTable.h"
#include "common/table/panel/CPanel.h"
#include "common/testing/TTableXvfbTest.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/gui/CResData.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/testing/xvfb/GoldenPicture.h"

namespace {

constexpr long kTableId = 1080007;
constexpr double kCash = 1000;
// Stop 21 is the star on every reel: win id 9, 5000 coins for three.
constexpr long kStarStop = 21;
// The middle machine's place and its buttons (xrs/vz_main.xrs).
constexpr long kMiddleX = 275;
constexpr long kMiddleY = 46;

class SlotXvfbTest : public TTableXvfbTest<CVZServerTable, CVZClientTable> {
protected:
    SlotXvfbTest()
        : TTableXvfbTest({ "XvfbSlot", { "xrs", "pics", "fonts", "sounds", "music" }, "sans12b.xbf" })
    {
    }
    void Settle(int ms)
    {
        PumpUntil([] { return false; }, ms);
    }
    // A button of the middle machine by its place on the cabinet.
    void ClickMachine(long x, long y) { ClickAt(kMiddleX + x, kMiddleY + y); }
    CMachineClientMachine& Machine(long index) { return *m_client->Machine(index); }
    // "Play here" takes the middle machine; the panel's chip whose left
    // edge stands at chipX and "Insert" put credits coins in it.
    void TakeTheMiddleMachineAndInsert(long chipX, long credits)
    {
        ClickAt(442, 22);
        ASSERT_TRUE(Until([&] { return m_client->GetOwnMachine() == 1 && m_client->GetVirtualMoney(1) > 0; }))
            << m_failure;
        ASSERT_TRUE(Until([&] { return m_client->IsMachineButtonEnabled(kCtlInsertMoney) == 1; })) << m_failure;
        ClickAt(chipX + 24, 490 + 46 + 24);
        ClickMachine(10 + 33, 390 + 13);
        ASSERT_TRUE(Until([&] { return Machine(1).GetCredits() == credits; })) << m_failure;
    }
    CDialog* OptionsWindow() { return m_client->panel->GetDialog(CPanel::kOptionsDlg); }
    // The panel's "Options": the window slides up and comes to rest.
    void OpenOptions()
    {
        ASSERT_NO_FATAL_FAILURE(ClickControl(m_client->panel->GetDialog(CPanel::kButtonDlg), CPanel::kOptions));
        ASSERT_TRUE(Until([&] { return m_client->panel->IsRightDlgUp() == 1; })) << m_failure;
        Settle(600);
    }
    // The options window's "OK": it slides back down.
    void CloseOptions()
    {
        ASSERT_NO_FATAL_FAILURE(ClickControl(OptionsWindow(), CPanel::kUsersDown));
        ASSERT_TRUE(Until([&] { return m_client->panel->IsRightDlgUp() == 0; })) << m_failure;
        Settle(600);
    }
    // How many pixels of the options window differ between two frames.
    long OptionsPixelsChanged(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
    {
        CDialog* options = OptionsWindow();
        long x = 0, y = 0, width = 0, height = 0;
        options->GetPos(x, y);
        options->GetSize(width, height);
        long count = 0;
        for (long py = std::max(0L, y); py < std::min(600L, y + height); ++py)
            for (long px = std::max(0L, x); px < std::min(800L, x + width); ++px) {
                const size_t at = static_cast<size_t>(3 * (py * 800 + px));
                count += a[at] != b[at] || a[at + 1] != b[at + 1] || a[at + 2] != b[at + 2];
            }
        return count;
    }
};

TEST_F(SlotXvfbTest, APlayerTakesAMachineInsertsSpinsToAWinCashesOutAndLeaves)
{
    const unsigned long player = xCreateTestUser("Eve", kCash);
    ASSERT_NE(player, 0u);
    m_table.SetBetLimits(kTestCoinValues);
    m_table.SetCoinIndex(0);
    m_table.SetStopDraw([](long, long) { return kStarStop; });
    m_table.SetLocalPlayer(player);
    ASSERT_EQ(m_table.InitTable(kTableId, 0, 0, 0, 0), 1) << glb->error.GetError(nullptr);
    m_serverStarted = true;
    m_client = std::make_unique<CVZClientTable>();
    m_client->SetPlayerId(player);
    m_client->SetUserName("Eve");
    ASSERT_EQ(m_client->InitTable(kTableId, 0, 0, 0, 0), 1) << glb->error.GetError(nullptr);
    m_client->SetCreateMode(0);
    RunTables();

    // The second machine stands in the middle, free: "Play here" takes it.
    ASSERT_TRUE(Until([&] { return m_client->IsMachineButtonEnabled(kCtlTakeMachine) == 1; })) << m_failure;
    EXPECT_EQ(m_client->GetViewMachine(), 1);
    Settle(300);
    Save("vz_lookon");
    // ">>" and "<<" look along the row: the curtain stands beyond either end.
    // With the panel's options window up, the machines that move along
    // under it leave it whole.
    ASSERT_NO_FATAL_FAILURE(OpenOptions());
    const std::vector<uint8_t> optionsUp = Frame();
    Save("vz_options");
    ClickAt(510, 22);
    ASSERT_TRUE(Until([&] { return m_client->GetViewMachine() == 2; })) << m_failure;
    Settle(600);
    Save("vz_options_scrolled");
    EXPECT_EQ(OptionsPixelsChanged(optionsUp, Frame()), 0) << "the row drew over the options window";
    ASSERT_NO_FATAL_FAILURE(CloseOptions());
    ClickAt(510, 22);
    ASSERT_TRUE(Until([&] { return m_client->GetViewMachine() == 3; })) << m_failure;
    EXPECT_EQ(m_client->IsMachineButtonEnabled(kCtlScrollUp), 0);
    Settle(300);
    Save("vz_view3");
    for (int i = 0; i < 3; ++i)
        ClickAt(248, 22);
    ASSERT_TRUE(Until([&] { return m_client->GetViewMachine() == 0; })) << m_failure;
    EXPECT_EQ(m_client->IsMachineButtonEnabled(kCtlScrollDown), 0);
    Settle(300);
    Save("vz_view0");
    // No lamp of the left place stays lit on the curtain.
    for (long lamp : { 341L, 401L, 409L, 410L, 321L, 351L, 161L })
        EXPECT_EQ(m_client->IsControlVisible(lamp), 0) << lamp;
    ClickAt(510, 22);
    ASSERT_TRUE(Until([&] { return m_client->GetViewMachine() == 1; })) << m_failure;
    ClickAt(442, 22);
    ASSERT_TRUE(Until([&] { return m_client->GetOwnMachine() == 1 && m_client->GetVirtualMoney(1) > 0; })) << m_failure;
    EXPECT_DOUBLE_EQ(m_client->GetVirtualMoney(1), kCash);
    // Holding a machine, the player neither looks along the row nor takes
    // another one.
    ASSERT_TRUE(Until([&] { return m_client->IsMachineButtonEnabled(kCtlTakeMachine) == 0; })) << m_failure;
    EXPECT_EQ(m_client->IsMachineButtonEnabled(kCtlScrollUp), 0);
    EXPECT_EQ(m_client->IsMachineButtonEnabled(kCtlScrollDown), 0);

    // The panel's chip of 5 dollars, then "Insert": 20 credits of 25 cents.
    ASSERT_TRUE(Until([&] { return m_client->IsMachineButtonEnabled(kCtlInsertMoney) == 1; })) << m_failure;
    ClickAt(70 + 24, 490 + 46 + 24);
    ClickMachine(10 + 33, 390 + 13);
    ASSERT_TRUE(Until([&] { return Machine(1).GetCredits() == 20; })) << m_failure;
    EXPECT_DOUBLE_EQ(m_client->GetVirtualMoney(1), kCash - 5);
    ASSERT_TRUE(Until([&] { return m_table.credits[1] == 20; })) << m_failure;

    // "Bet max" stakes three coins and spins; the reels stop on the stars.
    ASSERT_TRUE(Until([&] { return m_client->IsMachineButtonEnabled(kCtlBetMax) == 1; })) << m_failure;
    ClickMachine(80 + 33, 360 + 13);
    Settle(100);
    Save("vz_spinning");
    ASSERT_TRUE(Until([&] { return m_client->GetSpinsSeen() == 1; })) << m_failure;
    EXPECT_EQ(Machine(1).GetWinId(), 9);
    EXPECT_EQ(Machine(1).GetWinAmount(), 5000);
    EXPECT_EQ(Machine(1).GetCredits(), 20 - 3 + 5000);
    for (long reel = 0; reel < 3; ++reel)
        EXPECT_EQ(Machine(1).GetStop(reel), kStarStop);
    // The credits count up to 5017 on the counter, 25 a step; then the
    // picture.
    CCounters* counters = Machine(1).GetScreen()->GetCounters();
    ASSERT_NE(counters, nullptr);
    ASSERT_TRUE(Until([&] { return !counters->IsRunningUp() && counters->GetShownCredits() == 5017; })) << m_failure;
    Settle(300);
    std::vector<uint8_t> frame = Frame();
    Save("vz_win_full");
    // The lamps blink on timers of their own: logos, pay tables, stars and
    // the insert-coins signs of all three cabinets. The reels of the
    // machines nobody plays rest where chance put them.
    for (long x : { 12L, 275L, 538L }) {
        PaintOver(frame, 800, x + 8, 46 + 6, 210, 162);
        PaintOver(frame, 800, x + 8, 46 + 340, 160, 16);
    }
    for (long x : { 12L, 538L })
        PaintOver(frame, 800, x + 8, 46 + 170, 210, 108);
    EXPECT_EQ(CompareGoldenPng(frame, 800, 600, "vz_win"), "");

    // "Bet one" and a pull on the handle itself (its stick, below the
    // knob): one coin on three stars wins 1000.
    ASSERT_TRUE(Until([&] { return m_client->IsMachineButtonEnabled(kCtlBetOne) == 1; })) << m_failure;
    ClickMachine(10 + 33, 360 + 13);
    ASSERT_TRUE(Until([&] { return m_client->IsMachineButtonEnabled(kCtlHandle) == 1; })) << m_failure;
    ClickMachine(221 + 12, 163 + 40);
    ASSERT_TRUE(Until([&] { return m_client->GetSpinsSeen() == 2; })) << m_failure;
    EXPECT_EQ(Machine(1).GetHandlePull(), 1) << "the spin did not come from the handle";
    EXPECT_EQ(Machine(1).GetWinAmount(), 1000);
    EXPECT_EQ(Machine(1).GetCredits(), 5017 - 1 + 1000);
    ASSERT_TRUE(Until([&] { return !counters->IsRunningUp() && counters->GetShownCredits() == 6016; })) << m_failure;

    // "Cash out" pays 6016 coins of 25 cents back; the machine is freed.
    // It is pressed with the options window up, which stays whole while
    // the row is laid out again for a player looking on.
    ASSERT_TRUE(Until([&] { return m_client->IsMachineButtonEnabled(kCtlCashOut) == 1; })) << m_failure;
    ASSERT_NO_FATAL_FAILURE(OpenOptions());
    const std::vector<uint8_t> beforeCashOut = Frame();
    ClickMachine(80 + 33, 390 + 13);
    ASSERT_TRUE(Until([&] { return m_client->GetOwnMachine() == -1; })) << m_failure;
    EXPECT_DOUBLE_EQ(xTestUserCash(player), kCash - 5 + 6016 * 0.25);
    EXPECT_EQ(Machine(1).GetCredits(), 0);
    Settle(500);
    Save("vz_options_cashed");
    EXPECT_EQ(OptionsPixelsChanged(beforeCashOut, Frame()), 0) << "the cash-out drew over the options window";
    ASSERT_NO_FATAL_FAILURE(CloseOptions());
    Save("vz_cashed");
    // "Exit" of the panel leaves the table.
    ClickAt(640 + 110 + 20, 4 + 5 + 12);
    ASSERT_TRUE(Until([&] { return m_client->wantExit != 0; })) << m_failure;
}

// The box that offers the real-money road every 25 rounds (the main
// script's count) comes when the player's machine is at rest: not over the
// turning reels, nor over the credits while a win counts up. Escape answers
// it and the machine plays on.
TEST_F(SlotXvfbTest, TheRoundsBoxWaitsUntilTheReelsStopAndTheWinHasCountedUp)
{
    const unsigned long player = xCreateTestUser("Eve", kCash);
    ASSERT_NE(player, 0u);
    m_table.SetBetLimits(kTestCoinValues);
    m_table.SetCoinIndex(0);
    m_table.SetStopDraw([](long, long) { return kStarStop; });
    ASSERT_NO_FATAL_FAILURE(OpenTables(player, "Eve", kTableId));
    ASSERT_TRUE(Until([&] { return m_client->IsMachineButtonEnabled(kCtlTakeMachine) == 1; })) << m_failure;
    EXPECT_EQ(m_client->maxRounds, 25);
    ASSERT_NO_FATAL_FAILURE(TakeTheMiddleMachineAndInsert(70, 20));
    // The offer is due with this spin.
    m_client->SetMaxRoundMsgData(0);
    ASSERT_TRUE(Until([&] { return m_client->IsMachineButtonEnabled(kCtlBetMax) == 1; })) << m_failure;
    ClickMachine(80 + 33, 360 + 13);
    bool boxOverPlay = false;
    bool sawPlay = false;
    ASSERT_TRUE(Until([&] {
        const bool playing = Machine(1).IsPlayInProgress() != 0;
        sawPlay = sawPlay || playing;
        boxOverPlay = boxOverPlay || (playing && m_client->maxRoundBox != nullptr);
        return m_client->maxRoundBox != nullptr;
    })) << m_failure;
    EXPECT_TRUE(sawPlay);
    EXPECT_FALSE(boxOverPlay) << "the box opened over the turning reels or the counting credits";
    EXPECT_EQ(m_client->GetSpinsSeen(), 1);
    EXPECT_EQ(Machine(1).GetScreen()->GetCounters()->GetShownCredits(), 5017);
    Settle(300);
    Save("vz_rounds_box");
    ASSERT_EQ(Tool({ "key", "Escape" }), 0);
    ASSERT_TRUE(Until([&] { return m_client->maxRoundBox == nullptr; })) << "Escape did not answer the box";
    EXPECT_EQ(m_client->wantExit, 0);
    EXPECT_EQ(m_client->GetOwnMachine(), 1);
    // The machine's buttons answer again: bet one and spin.
    m_client->SetMaxRoundMsgData(25);
    ASSERT_TRUE(Until([&] { return m_client->IsMachineButtonEnabled(kCtlBetOne) == 1; })) << m_failure;
    ClickMachine(10 + 33, 360 + 13);
    ASSERT_TRUE(Until([&] { return m_client->IsMachineButtonEnabled(kCtlSpin) == 1; })) << m_failure;
    ClickMachine(150 + 33, 360 + 13);
    ASSERT_TRUE(Until([&] { return m_client->GetSpinsSeen() == 2; })) << m_failure;
    EXPECT_EQ(Machine(1).GetCredits(), 5017 - 1 + 1000);
}

TEST_F(SlotXvfbTest, WhileANewTablesCoinValueWindowIsUpNothingOfTheTableShowsUntilItsOkOpensTheTable)
{
    // What the screen shows before the table: in the program, the join
    // table, darkened already under its wait window (here a plain grey).
    ASSERT_EQ(PaintScreenBackgroundGrey(), 1);
    Settle(200);
    const std::vector<uint8_t> before = Frame();
    ASSERT_EQ(GreyLeftInRows(before, 300, 300), 800) << "the grey did not reach the screen";
    const unsigned long player = xCreateTestUser("Eve", kCash);
    ASSERT_NE(player, 0u);
    m_table.SetBetLimits(kTestCoinValues);
    m_table.SetCoinIndex(0);
    ASSERT_NO_FATAL_FAILURE(OpenTables(player, "Eve", kTableId, 1));
    ASSERT_TRUE(Until([&] { return m_client->tableCreator && m_client->tableCreator->createState == 2; }))
        << m_failure;
    Settle(400);
    const std::vector<uint8_t> options = Frame();
    Save("vz_create_options");
    // Neither the machines nor the panel (its chips, its user list) stand
    // bright beside the window, nor is the screen darkened a second time:
    // every pixel outside it is as it was.
    CDialog* window = &m_client->tableCreator->optionsDialog;
    EXPECT_EQ(PixelsChangedOutside(before, options, *window), 0) << "the table showed before its options were chosen";
    EXPECT_TRUE(m_client->GetScreenDialog()->IsHidden());
    EXPECT_TRUE(m_client->panel->IsHidden());

    // The window's OK: the hall shows with the middle machine free, and the
    // player takes it with his money untouched.
    ASSERT_NO_FATAL_FAILURE(ClickControl(window, CClientCreateTable::kAcceptButton));
    ASSERT_TRUE(Until([&] { return m_client->createMode == 0 && m_client->tableHidden == 0; })) << m_failure;
    EXPECT_EQ(m_client->leaveSent, 0) << "the options were refused";
    EXPECT_FALSE(m_client->GetScreenDialog()->IsHidden());
    EXPECT_FALSE(m_client->panel->IsHidden());
    ASSERT_TRUE(Until([&] { return m_client->IsMachineButtonEnabled(kCtlTakeMachine) == 1; })) << m_failure;
    Settle(300);
    Save("vz_created");
    ClickAt(442, 22);
    ASSERT_TRUE(Until([&] { return m_client->GetOwnMachine() == 1 && m_client->GetVirtualMoney(1) > 0; })) << m_failure;
    EXPECT_DOUBLE_EQ(m_client->GetVirtualMoney(1), kCash);
    EXPECT_DOUBLE_EQ(xTestUserCash(player), kCash);
}

TEST_F(SlotXvfbTest, ATableOfTheTenDollarVariantShowsItsCoinAndPaysInIt)
{
    // Tables 2129000 to 2129999: coins of 10, 25, 50 and 100 dollars; this
    // one was opened at the first.
    constexpr long kVariantTable = 2129005;
    const unsigned long player = xCreateTestUser("Eve", kCash);
    ASSERT_NE(player, 0u);
    TMachineLimits limits;
    ASSERT_EQ(xReadMachineLimits("xrs/vz20_limits.xrs", true, &limits), 1) << glb->error.GetError(nullptr);
    ASSERT_DOUBLE_EQ(limits.coinValues[0], 10.0);
    m_table.SetBetLimits(limits.coinValues);
    m_table.SetCoinIndex(0);
    m_table.SetStopDraw([](long, long) { return kStarStop; });
    ASSERT_NO_FATAL_FAILURE(OpenTables(player, "Eve", kVariantTable));
    ASSERT_TRUE(Until([&] { return m_client->IsMachineButtonEnabled(kCtlTakeMachine) == 1; })) << m_failure;
    EXPECT_DOUBLE_EQ(m_client->GetCoinValueInDollars(), 10.0);
    Settle(300);
    Save("vz20_lookon");
    // The sign under the middle machine is the variant's sign of its first
    // coin (xrs/vz20_main.xrs, "Value_25Cent"); its round corners let the
    // hall show through. (The right machine's sign lies under the panel's
    // box.)
    CResData script;
    ASSERT_EQ(script.Load("xrs/vz20_main.xrs"), 1);
    CBitmap* sign = script.GetBm("Value_25Cent");
    ASSERT_NE(sign, nullptr);
    const std::vector<uint8_t> frame = Frame();
    long differing = 0;
    for (long y = 2; y < 14; ++y)
        for (long x = 2; x < 52; ++x) {
            TRGBA c;
            ASSERT_EQ(sign->GetPixel(x, y, &c), 1);
            const uint8_t* p = &frame[static_cast<size_t>(((467 + y) * 800 + 439 + x) * 3)];
            differing += std::abs(p[0] - c.r) > 8 || std::abs(p[1] - c.g) > 8 || std::abs(p[2] - c.b) > 8 ? 1 : 0;
        }
    EXPECT_EQ(differing, 0);

    // "Play here", the panel's chip of 100 dollars and "Insert": ten coins.
    ASSERT_NO_FATAL_FAILURE(TakeTheMiddleMachineAndInsert(182, 10));
    EXPECT_DOUBLE_EQ(m_client->GetVirtualMoney(1), kCash - 100);
    // "Bet max" on three stars: 5000 coins of ten dollars.
    ASSERT_TRUE(Until([&] { return m_client->IsMachineButtonEnabled(kCtlBetMax) == 1; })) << m_failure;
    ClickMachine(80 + 33, 360 + 13);
    ASSERT_TRUE(Until([&] { return m_client->GetSpinsSeen() == 1; })) << m_failure;
    EXPECT_EQ(Machine(1).GetCredits(), 10 - 3 + 5000);
    Settle(300);
    Save("vz20_win");
    ASSERT_TRUE(Until([&] { return m_client->IsMachineButtonEnabled(kCtlCashOut) == 1; })) << m_failure;
    ClickMachine(80 + 33, 390 + 13);
    ASSERT_TRUE(Until([&] { return m_client->GetOwnMachine() == -1; })) << m_failure;
    EXPECT_DOUBLE_EQ(xTestUserCash(player), kCash - 100 + 5007 * 10.0);
}

} // namespace
