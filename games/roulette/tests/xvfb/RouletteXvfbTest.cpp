// The roulette table in a real X window, with its server table in the same
// process (play for fun) and a wheel that gives 17: the player takes a seat,
// picks the 5 chip on the panel, lays a straight on 17, a split 17/20 and the
// first dozen with the mouse, ends his bets, sees the wheel run until the
// ball rests in 17's pocket, the winning stakes with the dolly and the
// result, and finds his money right in the next round before he leaves.
// On the French table the player lays a call bet and a number with its
// neighbours through their windows and is paid on 0. A walk round the
// European table beyond the happy road: taps, the panel's options and a
// box over the layout, the balance after each step. The tables must equal
// the golden pictures (tests/xvfb/data/gui/), which were looked at before
// they were committed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CFrenchRouletteClientTable.h"
#include "CRouletteClientTable.h"
#include "CRouletteClientView.h"
#include "CRouletteLayout.h"
#include "CRouletteLayoutMap.h"
#include "CRouletteServerTable.h"
#include "common/table/client/CClientCreateTable.h"
#include "common/table/panel/CPanel.h"
#include "common/table/xTableItems.h"
#include "common/testing/CScriptedDB.h"
#include "common/testing/TTableXvfbTest.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/xShell.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CListbox.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/CWindowBase.h"
#include "corekit/gui/xWindowAt.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/testing/xvfb/GoldenPicture.h"
#include "corekit/testing/xvfb/StandInOpener.h"
#include "corekit/testing/xvfb/XvfbSession.h"
#include "corekit/testing/xvfb/XvfbWindowTest.h"
#include "corekit/win/CDibScreen.h"
#include "corekit/win/SSysGlobals.h"
#include "corekit/win/xPlatform.h"
#include "corekit/xHandler.h"
#include "corekitcomm/xComm.h"

namespace {

constexpr int kWaitMs = 60000;
constexpr long kSeat = 1;
// Level 0: MinTable 5, MaxTable 500, MinNr 1, MaxNr 100, MinExtern 2,
// MaxEven 200, Max2to1 150; levels 1 and 2 above it.
const long kLimits[kWqBetLimits]
    = { 5, 500, 1, 100, 2, 200, 150, 10, 1000, 2, 200, 10, 400, 300, 25, 2500, 5, 400, 25, 1000, 800 };
// Long enough for every click and look of a test before its bets are done:
// every frame of the window moves the fake clock on, clicks and looks too,
// so a walk through both French windows takes longer than a table's usual
// 20 seconds.
const long kTimes[kWqTimeLimits] = { 300, 300, 300 };

template <class TServer, class TClient> class TRouletteXvfbTest : public TTableXvfbTest<TServer, TClient> {
protected:
    using Base = TTableXvfbTest<TServer, TClient>;
    TRouletteXvfbTest()
        : Base({ "XvfbRoulette", { "xrs", "pics", "fonts", "sounds", "help" }, "sans12b.xbf" })
    {
    }
    // Runs the passes until done, the table's pauses passed at once.
    bool Until(const std::function<bool()>& done) { return Base::Until(done, 20, kWaitMs); }
    // Both tables of the variant on a table that spins `number`, the
    // player's on screen; its passes run as the plug-in's loop runs them
    // (the variant's windows before the table).
    void OpenTables(EWqVariant variant, const char* name, long number, long createMode = 0)
    {
        m_player = xCreateTestUser(name, 1000);
        ASSERT_NE(m_player, 0u);
        const long tableId = CRouletteLayout::Variant(variant).baseTableId + 9;
        this->m_table.SetBetLimits(kLimits);
        this->m_table.SetBetTimes(kTimes);
        // The times above are the options' choices; the table's own time
        // is the first of them, as its options would set it.
        this->m_table.SetBetTimeout(kTimes[0]);
        this->m_table.SetLimitLevel(0);
        this->m_table.SetMaxTimeOuts(kWqMaxTimeOuts);
        this->m_table.SetWheel([number](long) { return number; });
        // The variant's windows run before the table, as the plug-in's loop
        // runs them.
        this->m_beforeClient = [this] { this->m_client->VariantHandler(); };
        Base::OpenTables(m_player, name, tableId, createMode);
    }
    // Takes seat kSeat and waits for the bets to open.
    void SitDown()
    {
        ASSERT_TRUE(Until([&] { return this->m_client->joinButtons == 1; })) << this->m_failure;
        ASSERT_NE(this->m_client->View(), nullptr);
        // "Sit here" of the seat in the top row.
        this->ClickAt(300 + 118 * kSeat, 56 + 16);
        ASSERT_TRUE(Until([&] {
            return this->m_client->IsOwnSeat(kSeat) && this->m_client->clientState == kClientStateCheckBets
                && this->m_client->IsAllowedToBet() && !this->m_client->betFinished;
        })) << this->m_failure;
    }

    // The frame equals the golden picture `name` (looked at before it was
    // committed), with what runs on its own painted over: the time meter,
    // the scrolling news and the wheel at rest, which its own cosmetic
    // generator turned. A window standing over the wheel (a box) is kept
    // whole: the wheel must not show through it.
    void ExpectGoldenAtRest(const char* name, CWindowBase* overWheel = nullptr)
    {
        PumpUntil([] { return false; }, 300);
        this->Save(name);
        const std::vector<uint8_t> shown = this->Frame();
        std::vector<uint8_t> frame = shown;
        PaintOver(frame, 800, 300, 490, 200, 110);
        PaintOver(frame, 800, 300, 126, 432, 8);
        PaintOver(frame, 800, kWqWheelLeft, kWqWheelTop, kWqWheelSize, kWqWheelSize);
        if (overWheel) {
            long x = 0, y = 0, width = 0, height = 0;
            overWheel->GetPos(x, y);
            overWheel->GetSize(width, height);
            for (long py = std::max(0L, y); py < std::min(600L, y + height); ++py)
                for (long px = std::max(0L, x); px < std::min(800L, x + width); ++px)
                    for (size_t c = 0; c < 3; ++c) {
                        const size_t at = static_cast<size_t>(3 * (py * 800 + px)) + c;
                        frame[at] = shown[at];
                    }
        }
        EXPECT_EQ(CompareGoldenPng(frame, 800, 600, name), "");
    }

    // While the wheel turns a few steps under a window, the window's part
    // over the wheel stays as it stands now, in the screen's picture after
    // every pass and in what the window shows.
    void ExpectWindowWholeOverTheTurningWheel(CWindowBase* window)
    {
        long x = 0, y = 0, width = 0, height = 0;
        window->GetPos(x, y);
        window->GetSize(width, height);
        const long left = std::max(x, kWqWheelLeft);
        const long top = std::max(y, kWqWheelTop);
        const long right = std::min(x + width, kWqWheelLeft + kWqWheelSize);
        const long bottom = std::min(y + height, kWqWheelTop + kWqWheelSize);
        ASSERT_TRUE(left < right && top < bottom) << "the window stands beside the wheel";
        const std::vector<uint8_t> before = this->Frame();
        const long firstFrame = this->m_client->wheel->WheelFrame();
        long passes = 0;
        long throughPicture = 0;
        long throughWindow = 0;
        ASSERT_TRUE(Base::Until(
            [&] {
                const std::vector<uint8_t> now = this->Frame();
                for (long py = top; py < bottom; py += 3)
                    for (long px = left; px < right; px += 3) {
                        const size_t at = static_cast<size_t>(3 * (py * 800 + px));
                        uint8_t rgb[3] = {};
                        xPlatReadWindowPixel(sglb->mainWindow, static_cast<int>(px + this->m_screen->m_offsetX),
                            static_cast<int>(py + this->m_screen->m_offsetY), rgb);
                        throughWindow += std::equal(rgb, rgb + 3, before.begin() + static_cast<long>(at)) ? 0 : 1;
                        throughPicture
                            += std::equal(now.begin() + static_cast<long>(at), now.begin() + static_cast<long>(at) + 3,
                                   before.begin() + static_cast<long>(at))
                            ? 0
                            : 1;
                    }
                return ++passes == 40;
            },
            20, kWaitMs))
            << this->m_failure;
        EXPECT_NE(this->m_client->wheel->WheelFrame(), firstFrame) << "the wheel stood still";
        EXPECT_EQ(throughPicture, 0) << "the screen's picture shows the wheel through the window over it";
        EXPECT_EQ(throughWindow, 0) << "the window shows the wheel through the window over it";
    }

    // The dealer's lines so far, for a failure's message.
    std::string ChatText() const
    {
        std::string text;
        for (const std::string& line : this->m_client->chatLines)
            text += "\n" + line;
        return text;
    }

    unsigned long m_player = 0;
};

using RouletteXvfbTest = TRouletteXvfbTest<CRouletteServerTable, CRouletteClientTable>;
using FrenchRouletteXvfbTest = TRouletteXvfbTest<CFrenchserverRouletteServerTable, CFrenchRouletteClientTable>;
using EuroRouletteXvfbTest = TRouletteXvfbTest<CEuroserverRouletteServerTable, CEuroRouletteClientTable>;

long CellX(long column)
{
    return kWqGridLeft + column * kWqCellWidth + kWqCellWidth / 2;
}
long CellY(long rowFromTop)
{
    return kWqGridTop + rowFromTop * kWqCellHeight + kWqCellHeight / 2;
}

TEST_F(RouletteXvfbTest, APlayerBetsStraightSplitAndDozenSeesTheBallLandOnSeventeenAndIsPaid)
{
    ASSERT_NO_FATAL_FAILURE(OpenTables(EWqVariant::American, "Rosa", 17));
    ASSERT_NO_FATAL_FAILURE(SitDown());
    const unsigned long player = m_player;
    // Nothing to lay again yet: the panel offers no rebet.
    PumpUntil([] { return false; }, 200);
    EXPECT_FALSE(m_client->panel->RebetShown()) << "a rebet offered with nothing to lay again";

    // The 5 chip of the panel, then the straight, the split and the dozen.
    ClickAt(70 + 24, 490 + 46 + 24);
    ASSERT_TRUE(Until([&] { return m_client->currentChip == 5; })) << m_failure;
    ClickAt(CellX(5), CellY(1));
    ClickAt(kWqGridLeft + 6 * kWqCellWidth, CellY(1));
    ClickAt(kWqGridLeft + 2 * kWqCellWidth, kWqGridBottom + kWqDozenHeight / 2);
    const CRouletteLayout& layout = m_client->Layout();
    const long straight = layout.StraightPosition(17);
    const long split
        = CRouletteLayoutMap::Of(EWqVariant::American).PositionAt(kWqGridLeft + 6 * kWqCellWidth, CellY(1));
    const TWqClientSeat& seat = m_client->seats.Seat(kSeat);
    EXPECT_EQ(seat.bets[straight], 5);
    EXPECT_EQ(seat.bets[split], 5);
    EXPECT_EQ(seat.bets[kWqFirstColumnDozen + 3], 5);
    ASSERT_TRUE(Until([&] { return m_table.players[kSeat] && m_table.players[kSeat]->bets[split] == 5; })) << m_failure;
    PumpUntil([] { return false; }, 300);
    Save("wq_bets");
    ClickAt(300 + 12 + 42, 600 - 110 + 74 + 13); // "Bet done"
    ASSERT_TRUE(Until([&] { return m_client->betFinished != 0; })) << m_failure;

    // The wheel runs frame by frame until the ball rests in 17's pocket.
    ASSERT_TRUE(Until([&] { return m_client->spinShowing != 0; })) << m_failure;
    // The winnings slide from the croupier to the seat over their frames.
    long handoutFrames = 0;
    ASSERT_TRUE(Until([&] {
        handoutFrames += m_client->View()->HandoutDone() ? 0 : 1;
        return m_client->result->State() == EWqResultState::Pause;
    })) << m_failure;
    EXPECT_GT(handoutFrames, 10) << "the winnings landed at once";
    EXPECT_EQ(m_client->wheel->BallSlot(), m_client->wheel->PocketSlot(17));
    PumpUntil([] { return false; }, 300);
    std::vector<uint8_t> frame = Frame();
    // The time meter and the scrolling news run on their own.
    PaintOver(frame, 800, 300, 490, 200, 110);
    PaintOver(frame, 800, 300, 126, 432, 8);
    Save("wq_result");
    EXPECT_EQ(CompareGoldenPng(frame, 800, 600, "wq_result"), "");
    // The spin reads at a glance: 270 back for the 15 laid, in one gold
    // line over the layout, until the next spin.
    ExpectLineShown(m_client->View()->TableDialog(), kWqCtrlOutcome, "You win $255.00", 0xF0CE78);

    // The next round: the straight paid 35 and the split 17 to 1, with
    // their stakes, for the 15 laid.
    ASSERT_TRUE(Until([&] { return m_client->spinShowing == 0; })) << m_failure;
    // The last spin's chips are offered again.
    EXPECT_TRUE(Until([&] { return m_client->panel->RebetShown(); })) << m_failure;
    EXPECT_DOUBLE_EQ(m_client->SeatCash(kSeat), 1000 - 15 + 270);
    EXPECT_EQ(m_client->cashTexts[kSeat], "$1255.00");
    PumpUntil([] { return false; }, 300);
    Save("wq_next");
    EXPECT_DOUBLE_EQ(xTestUserCash(player), 1000 - 15 + 270);
    // "Leave table" of the panel.
    ClickAt(640 + 110 + 20, 4 + 5 + 12);
    ASSERT_TRUE(Until([&] { return m_client->wantExit != 0; })) << m_failure;
    EXPECT_EQ(m_client->leaveSent, 1);
}

// The French table's windows of call bets and neighbours, at the points of
// its main script: the announce window's "+" and "Place bet", the
// neighbour window's "2" (neighbours a side).
constexpr long kCallBetsX = 112 + 47, kCallBetsY = 150 + 13;
constexpr long kNeighboursX = 112 + 47, kNeighboursY = 182 + 13;
constexpr long kWindowX = 290, kWindowY = 140;
constexpr long kUpX = kWindowX + 212 + 14, kUpY = kWindowY + 244 + 12;
constexpr long kLayX = kWindowX + 40 + 50, kLayY = kWindowY + 306 + 12;
constexpr long kTwoX = kWindowX + 16 + 16, kTwoY = kWindowY + 134 + 12;

TEST_F(FrenchRouletteXvfbTest, WhileANewTablesOptionsWindowIsUpNothingOfTheTableShowsUntilItsOkOpensTheTable)
{
    // What the screen shows before the table: in the program, the join
    // table darkened under the options window.
    PumpUntil([] { return false; }, 200);
    const std::vector<uint8_t> before = Frame();
    ASSERT_NO_FATAL_FAILURE(OpenTables(EWqVariant::French, "Odile", 0, 1));
    ASSERT_TRUE(Until([&] { return m_client->tableCreator && m_client->tableCreator->createState == 2; })) << m_failure;
    PumpUntil([] { return false; }, 400);
    const std::vector<uint8_t> options = Frame();
    CRouletteClientView* view = m_client->View();
    ASSERT_NE(view, nullptr);
    CDialog* table = view->TableDialog();
    ASSERT_NE(table, nullptr);
    // The pixels of "Call bets", "Neighbours" and the round meter outside
    // the options window stay as they were while it is up.
    for (long id : { kWqCtrlAnnounceButton, kWqCtrlNeighbourButton, kWqCtrlMeter })
        EXPECT_EQ(ControlPixelsChanged(table, id, options, before), 0) << "control " << id << " drawn before the table";
    // Nor do the panel's buttons.
    CDialog* buttons = m_client->panel->GetDialog(CPanel::kButtonDlg);
    for (long id : { CPanel::kHelp, CPanel::kOptions, CPanel::kExit })
        EXPECT_EQ(ControlPixelsChanged(buttons, id, options, before), 0) << "panel button " << id << " drawn";
    EXPECT_TRUE(m_client->panel->IsHidden());

    // The table's window waits hidden until the table shows.
    EXPECT_TRUE(table->IsHidden());

    // The options window's OK sends the options; the table answers them,
    // the window goes, the table shows and its seats are offered.
    ASSERT_NO_FATAL_FAILURE(ClickControl(&m_client->tableCreator->optionsDialog, CClientCreateTable::kAcceptButton));
    ASSERT_TRUE(Until([&] { return m_client->createMode == 0 && m_client->tableHidden == 0; })) << m_failure;
    EXPECT_EQ(m_client->leaveSent, 0) << "the options were refused";
    EXPECT_FALSE(table->IsHidden());
    ASSERT_NO_FATAL_FAILURE(SitDown());
    EXPECT_EQ(m_client->cashTexts[kSeat], "$1000.00");
    EXPECT_DOUBLE_EQ(xTestUserCash(m_player), 1000);
}

TEST_F(FrenchRouletteXvfbTest, ACallBetAndANeighbourBetLaidThroughTheirWindowsArePaidOnZero)
{
    ASSERT_NO_FATAL_FAILURE(OpenTables(EWqVariant::French, "Mireille", 0));
    ASSERT_NO_FATAL_FAILURE(SitDown());
    ClickAt(70 + 24, 490 + 46 + 24);
    ASSERT_TRUE(Until([&] { return m_client->currentChip == 5; })) << m_failure;

    // "Call bets": the window comes at the next pass with the voisins du
    // zero chosen; "+" raises its chip to the panel's 5.
    ClickAt(kCallBetsX, kCallBetsY);
    ASSERT_TRUE(Until([&] { return m_client->WindowState(EWqCallForm::Announce) == EWqWindowState::Open; }))
        << m_failure;
    // The call bets' names wear the list's own font and ink, not the window
    // manager's default.
    {
        TWinEntry* entry = glb->winCtrl->FindEntry(kWqWindowAnnounce);
        auto* dialog = entry ? dynamic_cast<CDialog*>(entry->window) : nullptr;
        auto* list = dialog ? dynamic_cast<CListbox*>(dialog->GetCtrl(kWqCtrlCallList)) : nullptr;
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetNumEntries(), 36);
        const CControlBase* first = list->GetSelectedControl();
        ASSERT_NE(first, nullptr);
        ASSERT_NE(list->GetLook().font, nullptr);
        EXPECT_EQ(first->GetLook().font, list->GetLook().font);
        EXPECT_NE(first->GetLook().font, glb->winCtrl->GetDefaultFont());
        const TRGBA ink = first->GetLook().textColor;
        const TRGBA listInk = list->GetLook().textColor;
        EXPECT_TRUE(ink.r == listInk.r && ink.g == listInk.g && ink.b == listInk.b);
    }
    ClickAt(kUpX, kUpY);
    ASSERT_TRUE(Until([&] { return m_client->Form(EWqCallForm::Announce).Amount() == 5; })) << m_failure;
    // A click on the window lays nothing on the layout beneath it, nor
    // does one on the layout beside it while the window is open.
    ClickAt(CellX(5), CellY(1));
    ClickAt(kWqGridLeft - kWqZeroWidth / 2, CellY(1));
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(m_client->seats.Seat(kSeat).total, 0);
    ExpectGoldenAtRest("fwq_announce");
    ClickAt(kLayX, kLayY);
    ASSERT_TRUE(Until([&] { return m_client->WindowState(EWqCallForm::Announce) == EWqWindowState::Closed; }))
        << m_failure;
    EXPECT_EQ(m_client->seats.Seat(kSeat).total, 45);

    // "Neighbours": 0 in the middle, two a side, 5 a chip; the table's
    // button, the count and "Place bet" are tapped (pressed and released
    // within one frame).
    ASSERT_NO_FATAL_FAILURE(TapAt(kNeighboursX, kNeighboursY));
    ASSERT_TRUE(Until([&] { return m_client->WindowState(EWqCallForm::Neighbours) == EWqWindowState::Open; }))
        << m_failure;
    ASSERT_NO_FATAL_FAILURE(TapAt(kTwoX, kTwoY));
    ClickAt(kUpX, kUpY);
    ASSERT_TRUE(Until([&] { return m_client->Form(EWqCallForm::Neighbours).Amount() == 5; })) << m_failure;
    EXPECT_EQ(m_client->MarkedCount(), 2);
    ExpectGoldenAtRest("fwq_neighbours");
    ASSERT_NO_FATAL_FAILURE(TapAt(kLayX, kLayY));
    ASSERT_TRUE(Until([&] { return m_client->WindowState(EWqCallForm::Neighbours) == EWqWindowState::Closed; }))
        << m_failure;
    ASSERT_EQ(m_client->seats.Seat(kSeat).total, 70) << "bets finished: " << m_client->betFinished << ChatText();
    const CRouletteLayout& layout = m_client->Layout();
    for (long number : { 3, 26, 0, 32, 15 })
        ASSERT_TRUE(Until([&] { return m_table.players[kSeat]->bets[layout.StraightPosition(number)] == 5; }))
            << number << m_failure << ChatText();
    ASSERT_TRUE(Until([&] { return m_table.players[kSeat]->bets[191] == 10; })) << m_failure;
    EXPECT_EQ(m_client->seats.Seat(kSeat).total, 70);

    // The call bets once more, raised to 5 a chip, and Escape: the window
    // goes and nothing more is laid.
    ClickAt(kCallBetsX, kCallBetsY);
    ASSERT_TRUE(Until([&] { return m_client->WindowState(EWqCallForm::Announce) == EWqWindowState::Open; }))
        << m_failure;
    ClickAt(kUpX, kUpY);
    ASSERT_TRUE(Until([&] { return m_client->Form(EWqCallForm::Announce).Amount() == 5; })) << m_failure;
    ASSERT_EQ(Tool({ "key", "Escape" }), 0);
    ASSERT_TRUE(Until([&] { return m_client->WindowState(EWqCallForm::Announce) == EWqWindowState::Closed; }))
        << m_failure;
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(m_client->seats.Seat(kSeat).total, 70);
    EXPECT_EQ(m_client->cashTexts[kSeat], "$930.00");
    EXPECT_EQ(m_table.players[kSeat]->bets[191], 10);

    ClickAt(300 + 12 + 42, 600 - 110 + 74 + 13); // "Bet done"
    ASSERT_TRUE(Until([&] { return m_client->spinShowing != 0; })) << m_failure;
    ASSERT_TRUE(Until([&] { return m_client->result->State() == EWqResultState::Pause; })) << m_failure;
    EXPECT_EQ(m_client->wheel->BallSlot(), m_client->wheel->PocketSlot(0));
    PumpUntil([] { return false; }, 300);
    Save("fwq_result");
    // 0 straight up pays 35 to 1 (180 back for 5), the trio 0/2/3 11 to 1
    // (120 back for 10); the other 55 laid lost.
    ASSERT_TRUE(Until([&] { return m_client->spinShowing == 0; })) << m_failure;
    EXPECT_DOUBLE_EQ(xTestUserCash(m_player), 1000 - 70 + 180 + 120);
    EXPECT_EQ(m_client->cashTexts[kSeat], "$1230.00");
}

// The panel's chip of 5, its options button and the options window's OK
// once it has slid up over the layout's right end; the panel's "Bet done".
constexpr long kChipFiveX = 70 + 24, kChipFiveY = 490 + 46 + 24;
constexpr long kOptionsButtonX = 640 + 51 + 28, kOptionsButtonY = 4 + 5 + 12;
constexpr long kOptionsOkX = 600 + 128 + 32, kOptionsOkY = 244 + 4 + 9;
constexpr long kBetDoneX = 300 + 12 + 42, kBetDoneY = 600 - 110 + 74 + 13;

TEST_F(EuroRouletteXvfbTest, TapsTheOptionsAndABoxOverTheLayoutLeaveOnlyTheChipsThePlayerMeant)
{
    ASSERT_NO_FATAL_FAILURE(OpenTables(EWqVariant::European, "Walter", 5));
    ASSERT_NO_FATAL_FAILURE(SitDown());
    const long seventeen = m_client->GetStraightPosition(17);
    const long thirtyThree = m_client->GetStraightPosition(33);
    const TWqClientSeat& seat = m_client->seats.Seat(kSeat);

    // Taps on a chip button of the panel and on the layout.
    ASSERT_NO_FATAL_FAILURE(TapAt(kChipFiveX, kChipFiveY));
    ASSERT_TRUE(Until([&] { return m_client->currentChip == 5; })) << m_failure;
    ASSERT_NO_FATAL_FAILURE(TapAt(CellX(5), CellY(1)));
    ASSERT_TRUE(Until([&] { return seat.bets[seventeen] == 5; })) << m_failure;
    EXPECT_EQ(m_client->cashTexts[kSeat], "$995.00");

    // The options slide up over the layout's right end: a click on them is
    // theirs alone; once they are gone the layout takes chips again.
    ClickAt(kOptionsButtonX, kOptionsButtonY);
    ASSERT_TRUE(Until([&] { return m_client->panel->IsOptionsUp() != 0; })) << m_failure;
    PumpUntil([] { return false; }, 600);
    Save("euro_options");
    ASSERT_EQ(m_client->View()->PositionAt(CellX(10), CellY(0)), 0) << "the options do not cover 33";
    ClickAt(CellX(10), CellY(0));
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(seat.bets[thirtyThree], 0) << "the click reached the layout beneath the options";
    ClickAt(kOptionsOkX, kOptionsOkY);
    ASSERT_TRUE(Until([&] { return m_client->panel->IsOptionsUp() == 0; })) << m_failure;
    PumpUntil([] { return false; }, 600);
    ClickAt(CellX(10), CellY(0));
    ASSERT_TRUE(Until([&] { return seat.bets[thirtyThree] == 5; })) << m_failure;

    // A box over the layout: its OK answers it and lays nothing beneath.
    ASSERT_EQ(m_client->ShowServerMsg("Casino", "The table will close after this spin.", 0), 1);
    PumpUntil([] { return false; }, 300);
    Save("euro_box");
    CDialog* box = m_client->serverMsgBox;
    ASSERT_NE(box, nullptr);
    CControlBase* ok = box->GetCtrl(kWqCtrlServerMsg);
    ASSERT_NE(ok, nullptr);
    long boxX = 0, boxY = 0, okLeft = 0, okTop = 0, okWidth = 0, okHeight = 0;
    box->GetPos(boxX, boxY);
    ok->GetPos(okLeft, okTop);
    ok->GetSize(okWidth, okHeight);
    const long okX = boxX + okLeft + okWidth / 2;
    const long okY = boxY + okTop + okHeight / 2;
    ASSERT_NE(CRouletteLayoutMap::Of(EWqVariant::European).PositionAt(okX, okY), 0)
        << "the box's OK lies off the layout";
    EXPECT_EQ(m_client->View()->PositionAt(okX, okY), 0) << "the layout answers under the box";
    ClickAt(okX, okY);
    ASSERT_TRUE(Until([&] { return m_client->ServerMsgShowing() == 0; })) << "OK did not answer the box" << m_failure;
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(seat.total, 10) << "the click reached the layout beneath the box";
    EXPECT_EQ(m_client->cashTexts[kSeat], "$990.00");

    // A tap on "Bet done" ends the bets; the spin on 5 takes the 10 laid.
    ASSERT_NO_FATAL_FAILURE(TapAt(kBetDoneX, kBetDoneY));
    ASSERT_TRUE(Until([&] { return m_client->betFinished != 0; })) << m_failure;
    ASSERT_TRUE(Until([&] { return m_client->spinShowing != 0; })) << m_failure;
    ASSERT_TRUE(Until([&] { return m_client->spinShowing == 0; })) << m_failure;
    EXPECT_DOUBLE_EQ(xTestUserCash(m_player), 990);
    EXPECT_EQ(m_client->cashTexts[kSeat], "$990.00");
}

// The panel's TOTAL BET as it reads.
std::string TotalBetText(CPanel* panel)
{
    const char* text = panel->GetDialog(CPanel::kBetDlg)->GetTextBuffer(CPanel::kTotalBet, 0);
    return text ? text : "";
}

// Red and black together on 17: the black chips are paid, the red lost,
// and the spin reads as breaking even, not as bets given back; once the
// winnings went to the seat no chip of the spin stays on the layout. The
// next round's Rebet puts the 10 back and TOTAL BET says so. The pointer a
// few pixels short of the line between 17 and 20 lights the two numbers a
// click there lays on, and the click lays the split.
TEST_F(EuroRouletteXvfbTest, EvenMoneyBothWaysBreaksEvenRebetTotalsAndTheLineUnderThePointerIsLit)
{
    ASSERT_NO_FATAL_FAILURE(OpenTables(EWqVariant::European, "Nina", 17));
    ASSERT_NO_FATAL_FAILURE(SitDown());
    const TWqClientSeat& seat = m_client->seats.Seat(kSeat);
    const long evenY = kWqGridBottom + kWqDozenHeight + kWqEvenHeight / 2;
    const long redX = kWqGridLeft + 5 * kWqCellWidth;
    const long blackX = kWqGridLeft + 7 * kWqCellWidth;
    ASSERT_EQ(m_client->View()->PositionAt(redX, evenY), kWqFirstEvenChance + 2);
    ASSERT_EQ(m_client->View()->PositionAt(blackX, evenY), kWqFirstEvenChance + 3);

    ClickAt(kChipFiveX, kChipFiveY);
    ASSERT_TRUE(Until([&] { return m_client->currentChip == 5; })) << m_failure;
    ClickAt(redX, evenY);
    ClickAt(blackX, evenY);
    ASSERT_TRUE(Until([&] { return seat.total == 10; })) << m_failure;
    EXPECT_EQ(TotalBetText(m_client->panel), "$10.00");
    ClickAt(kBetDoneX, kBetDoneY);
    ASSERT_TRUE(Until([&] { return m_client->spinShowing != 0; })) << m_failure;
    ASSERT_TRUE(Until([&] { return m_client->result->State() == EWqResultState::Pause; })) << m_failure;
    ExpectLineShown(m_client->View()->TableDialog(), kWqCtrlOutcome, "You break even", 0xF0CE78);
    for (long other = 0; other < kWqSeats; ++other)
        EXPECT_EQ(m_client->winsPaid[other], 1) << other;
    ExpectGoldenAtRest("euro_even_paid");

    // The next round: Rebet lays the 10 again, and TOTAL BET shows it.
    ASSERT_TRUE(Until([&] { return m_client->spinShowing == 0 && m_client->panel->RebetShown(); })) << m_failure;
    // The panel's bets slide up with the new round: Rebet once they rest.
    PumpUntil([] { return false; }, 600);
    ASSERT_NO_FATAL_FAILURE(ClickControl(m_client->panel->GetDialog(CPanel::kBetDlg), CPanel::kRebet));
    ASSERT_TRUE(Until([&] { return seat.total == 10; })) << m_failure;
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(TotalBetText(m_client->panel), "$10.00");
    EXPECT_EQ(m_client->cashTexts[kSeat], "$990.00");

    // The pointer eight pixels short of the line between 17 and 20.
    const long lineX = kWqGridLeft + 6 * kWqCellWidth;
    const long split = CRouletteLayoutMap::Of(EWqVariant::European).PositionAt(lineX - 8, CellY(1));
    ASSERT_TRUE(m_client->Layout().Covers(split, 17) && m_client->Layout().Covers(split, 20));
    MoveTo(lineX - 8, CellY(1));
    ASSERT_TRUE(Until([&] { return m_client->hoverPosition == split; })) << m_failure;
    ExpectGoldenAtRest("euro_split_lit");
    ClickAt(lineX - 8, CellY(1));
    ASSERT_TRUE(Until([&] { return seat.bets[split] == 5; })) << m_failure;
    EXPECT_EQ(seat.bets[m_client->GetStraightPosition(17)], 0);
    EXPECT_EQ(TotalBetText(m_client->panel), "$15.00");
    ClickAt(kBetDoneX, kBetDoneY);
    ASSERT_TRUE(Until([&] { return m_client->spinShowing != 0; })) << m_failure;
    EXPECT_EQ(m_client->hoverPosition, 0) << "the layout stays lit while the wheel runs";
    ASSERT_TRUE(Until([&] { return m_client->spinShowing == 0; })) << m_failure;
    // The split paid 17 to 1 and black 1 to 1, red lost: 90 + 10 back.
    EXPECT_DOUBLE_EQ(xTestUserCash(m_player), 1000 - 15 + 100);
    TakeDownAsTheEntryDoes();
}

// The panel's Help hands the table's help page to the desktop's browser;
// the box that offers real money every few rounds is answered "Keep
// playing", by a click and then by Escape, and the player plays on; the window closed while the wheel runs keeps him
// at the table until the spin has paid him, and he leaves with the next
// round, under the box. The balance after each step.
TEST_F(EuroRouletteXvfbTest, HelpTheRoundsBoxAndAWindowClosedWhileTheWheelRunsLeaveTheMoneyRight)
{
    // A stand-in of the desktop's opener records what it was asked to open.
    std::optional<CStandInOpener> opener(std::in_place);
    ASSERT_NO_FATAL_FAILURE(OpenTables(EWqVariant::European, "Greta", 32));
    ASSERT_NO_FATAL_FAILURE(SitDown());
    // The table's main script sets the rounds between the offers.
    EXPECT_EQ(m_client->maxRounds, 25);
    const TWqClientSeat& seat = m_client->seats.Seat(kSeat);
    const long thirtyTwo = m_client->GetStraightPosition(32);

    // The rules page shipped with the game; the staged data stands for the
    // player's copy of the program's files.
    const std::filesystem::path page = std::filesystem::canonical("help/roulette.html");
    xSetProgramFolder(page.parent_path().parent_path().c_str());
    ASSERT_NO_FATAL_FAILURE(ClickControl(m_client->panel->GetDialog(CPanel::kButtonDlg), CPanel::kHelp));
    ASSERT_TRUE(Until([&] { return !opener->Opened().empty(); })) << m_failure;
    xSetProgramFolder(nullptr);
    EXPECT_EQ(opener->Opened(), page.string() + "\n");
    opener.reset();
    EXPECT_EQ(m_client->ServerMsgShowing(), 0) << "the browser opened, yet a box says it did not";
    EXPECT_EQ(seat.total, 0);
    EXPECT_EQ(m_client->cashTexts[kSeat], "$1000.00");

    // A round of 5 on 32; the offer comes once it is over, before the next.
    m_client->SetMaxRoundMsgData(0);
    ClickAt(kChipFiveX, kChipFiveY);
    ASSERT_TRUE(Until([&] { return m_client->currentChip == 5; })) << m_failure;
    ClickAt(CellX(10), CellY(1));
    ASSERT_TRUE(Until([&] { return seat.bets[thirtyTwo] == 5; })) << m_failure;
    EXPECT_EQ(m_client->cashTexts[kSeat], "$995.00");
    ClickAt(kBetDoneX, kBetDoneY);
    ASSERT_TRUE(Until([&] { return m_client->spinShowing != 0; })) << m_failure;
    ASSERT_TRUE(Until([&] { return m_client->maxRoundBox != nullptr; })) << m_failure;
    ExpectGoldenAtRest("euro_rounds_box", m_client->maxRoundBox);
    EXPECT_NE(m_client->clientState, kClientStateCheckBets) << "the bets ran under the box";
    // 32 straight up paid 35 to 1.
    EXPECT_DOUBLE_EQ(xTestUserCash(m_player), 1000 - 5 + 180);

    // "Keep playing", tapped (pressed and released within one frame): the
    // box goes and the tap on it lays nothing beneath.
    ASSERT_NO_FATAL_FAILURE(ClickControl(m_client->maxRoundBox, 106, true));
    ASSERT_TRUE(Until([&] { return m_client->maxRoundBox == nullptr; })) << m_failure;
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(seat.total, 0) << "the tap reached the layout beneath the box";
    EXPECT_EQ(m_client->wantExit, 0);
    EXPECT_EQ(m_client->wantRestart, 0);
    ASSERT_TRUE(Until([&] { return m_client->clientState == kClientStateCheckBets; })) << m_failure;
    ASSERT_TRUE(Until([&] { return m_client->cashTexts[kSeat] == "$1175.00"; })) << m_client->cashTexts[kSeat];

    // Another 5 on 32; the box of the next round is answered by Escape.
    ClickAt(CellX(10), CellY(1));
    ASSERT_TRUE(Until([&] { return seat.bets[thirtyTwo] == 5; })) << m_failure;
    ClickAt(kBetDoneX, kBetDoneY);
    ASSERT_TRUE(Until([&] { return m_client->spinShowing != 0; })) << m_failure;
    ASSERT_TRUE(Until([&] { return m_client->maxRoundBox != nullptr; })) << m_failure;
    PumpUntil([] { return false; }, 300);
    ASSERT_EQ(Tool({ "key", "Escape" }), 0);
    ASSERT_TRUE(Until([&] { return m_client->maxRoundBox == nullptr; })) << m_failure;
    EXPECT_EQ(m_client->wantExit, 0);
    EXPECT_EQ(m_client->wantRestart, 0);
    EXPECT_DOUBLE_EQ(xTestUserCash(m_player), 1175 - 5 + 180);
    ASSERT_TRUE(Until([&] { return m_client->cashTexts[kSeat] == "$1350.00"; })) << m_client->cashTexts[kSeat];

    // 5 on 32 and 5 on the third dozen; the window closed while the wheel
    // runs: the dealer keeps him at the table until the spin has paid.
    ClickAt(CellX(10), CellY(1));
    ClickAt(kWqGridLeft + 10 * kWqCellWidth, kWqGridBottom + kWqDozenHeight / 2);
    ASSERT_TRUE(Until([&] { return seat.total == 10; })) << m_failure;
    EXPECT_EQ(m_client->cashTexts[kSeat], "$1340.00");
    ClickAt(kBetDoneX, kBetDoneY);
    ASSERT_TRUE(Until([&] { return m_client->spinShowing != 0; })) << m_failure;
    ASSERT_EQ(xPlatInjectEvent(sglb->mainWindow, { EPlatEvent::Close }), 1);
    ASSERT_TRUE(Until([&] { return m_client->closeRequested != 0; })) << m_failure;
    ASSERT_FALSE(m_client->chatLines.empty());
    EXPECT_EQ(m_client->chatLines.back(), "<Dealer> You cannot leave the table while you have bets on it.");
    EXPECT_TRUE(m_client->IsOwnSeat(kSeat));
    EXPECT_EQ(m_client->leaveSent, 0);
    ASSERT_TRUE(Until([&] { return m_client->wantExit != 0; })) << m_failure;
    ASSERT_NE(m_client->maxRoundBox, nullptr);
    // A player on his way out is not held: the box stands over the wheel,
    // which turns on into the next round.
    ASSERT_NO_FATAL_FAILURE(ExpectWindowWholeOverTheTurningWheel(m_client->maxRoundBox));
    // The straight paid 180 and the dozen 15 back for the 10 laid.
    EXPECT_DOUBLE_EQ(xTestUserCash(m_player), 1350 - 10 + 195);
    TakeDownAsTheEntryDoes();
}

} // namespace
