// The caribbean stud table in a real X window, with its server table in the
// same process (play for fun): the player takes a seat, places an ante and
// the jackpot bet with the mouse, ends his bets, calls, and sees the dealer's
// hand and the settlement, for a few rounds; then the mouse rests on the
// table-info button. The table at the first decision and the pop-up must
// equal the golden pictures (tests/xvfb/data/gui/), which were looked at
// before they were committed. A player who closes the window while the box
// of every few rounds stands open leaves, and the table comes down under
// the box.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CCaribbeanPokerClientTable.h"
#include "CCaribbeanPokerClientView.h"
#include "CCaribbeanPokerServerTable.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/client/CClientCreateTable.h"
#include "common/table/panel/CPanel.h"
#include "common/table/xTableItems.h"
#include "common/testing/CCheatDeck.h"
#include "common/testing/CScriptedDB.h"
#include "common/testing/CTableXvfbTest.h"
#include "common/testing/HiddenTableChecks.h"
#include "common/testing/TTableXvfbTest.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CFont.h"
#include "corekit/base/CMsgSys.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/gui/CStatic.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/testing/BmpTestGlobals.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/testing/xvfb/GoldenPicture.h"
#include "corekit/testing/xvfb/XvfbSession.h"
#include "corekit/testing/xvfb/XvfbWindowTest.h"
#include "corekit/win/CDibScreen.h"
#include "corekit/win/SSysGlobals.h"
#include "corekit/win/xPlatform.h"
#include "corekit/xHandler.h"
#include "corekit/xLoopRest.h"
#include "corekit/xShade.h"
#include "corekitcomm/xComm.h"
#include "feltview/CCardTable.h"

namespace {

constexpr int kWaitMs = 30000;
constexpr long kTableId = 1013;
const long kLimits[4] = { 5, 100, 10, 200 };
const long kTimes[2] = { 20, 40 };
// Every round: the seat's two kings, seven, four and two against the
// dealer's ace-king high, which qualifies.
const std::vector<long> kDeal = { 12, 25, 32, 42, 1, 13, 38, 45, 3, 27 };

class CaribbeanXvfbTest : public CTableXvfbTest {
protected:
    // The round's pauses and time-outs run on the real clock here, as a
    // player sees them.
    CaribbeanXvfbTest()
        : CTableXvfbTest({ "XvfbCaribbean", { "xrs", "pics", "fonts", "sounds" }, "sans12b.xbf", true })
    {
    }
    void SetUp() override
    {
        CTableXvfbTest::SetUp();
        if (!Ready())
            return;
        ASSERT_EQ(xCommStartup(glb, sglb), 1);
        m_comms = true;
        glb->offlineLog = 1;
    }
    void TearDown() override
    {
        m_pass.reset();
        if (m_client) {
            m_client->ExitTable();
            m_client.reset();
        }
        if (m_serverStarted)
            m_table.ExitTable();
        if (glb && glb->winCtrl)
            glb->winCtrl->RemoveAll();
        if (m_comms)
            xCommClosedown();
        CTableXvfbTest::TearDown();
    }

    // The server table (the fixed deal, its own jackpot or none) and the
    // client table in its window, for a new player of 1000.
    // A table the player creates (createMode 1) is reserved for him, as the
    // game's entry reserves it.
    void OpenTables(unsigned long* player, long localJackpot, long createMode = 0)
    {
        *player = xCreateTestUser("Cleo", 1000);
        ASSERT_NE(*player, 0u);
        if (createMode)
            m_table.SetReserveId(*player);
        m_table.SetBetLimits(kLimits);
        m_table.SetTimeLimits(kTimes);
        if (localJackpot)
            m_table.SetLocalJackpot(1);
        m_table.SetDeck(new CCheatDeck(kDeal));
        m_table.SetLocalPlayer(*player);
        ASSERT_EQ(m_table.InitTable(kTableId, 0, 0, 0, 0), 1) << glb->error.GetError(nullptr);
        m_serverStarted = true;
        m_client = std::make_unique<CCaribbeanPokerClientTable>();
        m_client->SetPlayerId(*player);
        m_client->SetUserName("Cleo");
        ASSERT_EQ(m_client->InitTable(kTableId, 0, 0, 0, 0), 1) << glb->error.GetError(nullptr);
        m_client->SetCreateMode(createMode);
        // As the game's loop holds a table for fun between rounds.
        m_table.holdNewRound = [this] { return m_client && m_client->BetweenRounds() != 0; };
    }

    // Both tables as the first test wants them, run from every input pass,
    // until the seats are offered (or, at a table the player creates, its
    // options window is up).
    void StartTables(unsigned long* player, long createMode = 0)
    {
        OpenTables(player, 1, createMode);
        ASSERT_FALSE(HasFatalFailure());
        if (createMode) {
            RunTables();
            ASSERT_TRUE(PumpUntil(
                [&] { return (m_client->tableCreator && m_client->tableCreator->createState == 2) || !m_failure.empty(); },
                kWaitMs))
                << m_failure;
            return;
        }
        RunTables();
        ASSERT_TRUE(PumpUntil([&] { return m_client->joinButtons == 1 || !m_failure.empty(); }, kWaitMs))
            << m_failure;
    }
    void RunTables()
    {
        m_pass = std::make_unique<CPassHook>([this] {
            if (!m_failure.empty() || m_ownLoop)
                return;
            if (m_table.ServerHandler() != 1 || m_client->ClientHandler() != 1)
                m_failure = glb->error.GetError(nullptr);
            m_client->WatchJackpotScroll();
            m_client->ViewPass();
        });
    }

    bool m_comms = false;
    CCaribbeanPokerServerTable m_table;
    bool m_serverStarted = false;
    std::unique_ptr<CCaribbeanPokerClientTable> m_client;
    std::unique_ptr<CPassHook> m_pass;
    std::string m_failure;
    // The tables run after the frame's input pass, as the game's own loop
    // runs them, so that what moves over the table is in the frame.
    bool m_ownLoop = false;
};

// Pixels of pure black in the rows top to bottom, left of x 600 (the chat
// box's header stands right of it, over the cloth).
long BlackBelowCloth(const std::vector<uint8_t>& frame, long top, long bottom)
{
    long count = 0;
    for (long y = top; y <= bottom; ++y)
        for (long x = 0; x < 600; ++x) {
            const size_t at = static_cast<size_t>(3 * (y * 800 + x));
            count += frame[at] == 0 && frame[at + 1] == 0 && frame[at + 2] == 0 ? 1 : 0;
        }
    return count;
}

TEST_F(CaribbeanXvfbTest, APlayerSitsBetsTheAnteAndTheJackpotCallsAndIsSettled)
{
    // Round one: the seat's kings against the dealer's ace-king.
    unsigned long player = 0;
    ASSERT_NO_FATAL_FAILURE(StartTables(&player));
    PumpUntil([] { return false; }, 300);
    // "Sit here" of seat 2 lies over its icon frame in the middle view.
    const TVqTableData& data = m_client->tableData;
    ClickAt(data.playerIconCoords[2 * (5 * 2 + 2)] + data.tagOffset[0] + 30,
        data.playerIconCoords[2 * (5 * 2 + 2) + 1] + data.tagOffset[1] + 12);
    ASSERT_TRUE(PumpUntil([&] { return m_client->IsOwnSeat(2) && m_client->IsAllowedToBet(); }, kWaitMs)) << m_failure;
    for (long round = 1; round <= 3; ++round) {
        ASSERT_TRUE(PumpUntil([&] { return m_client->clientState == kClientStateCheckBets && !m_client->betFinished; },
            kWaitMs))
            << m_failure;
        long x = 0;
        long y = 0;
        m_client->ChipSpot(2, 0, &x, &y);
        ClickAt(x, y);
        ClickAt(x, y);
        m_client->View()->JackpotSlot(2, &x, &y);
        ClickAt(x, y);
        EXPECT_EQ(m_client->vqPlayers[2].ante, 10) << "round " << round;
        EXPECT_EQ(m_client->vqPlayers[2].jackpotState, kVqJackpotPlaced);
        // TOTAL BET counts the jackpot bet with the ante.
        {
            const char* total
                = m_client->panel->GetDialog(CPanel::kBetDlg)->GetTextBuffer(CPanel::kTotalBet, 0);
            EXPECT_STREQ(total ? total : "", "$11.00") << "round " << round;
        }
        ClickAt(300 + 12 + 42, 600 - 110 + 74 + 13); // "Bet done"
        ASSERT_TRUE(PumpUntil([&] { return m_client->buttonsEnabled == 1 || !m_failure.empty(); }, kWaitMs))
            << m_failure;
        PumpUntil([] { return false; }, 600);
        if (round == 1) {
            std::vector<uint8_t> frame = Frame();
            // The table news scrolls all the time; the time meter runs on
            // the real clock.
            PaintOver(frame, 800, 310, 536, 180, 20);
            PaintOver(frame, 800, data.timeoutMeterPos[4], data.timeoutMeterPos[5], 180, 8);
            EXPECT_EQ(CompareGoldenPng(frame, 800, 600, "vq_decision"), "");
        }
        ClickAt(310 + 42, 140 + 20); // "Call"
        ASSERT_TRUE(PumpUntil([&] { return m_client->decisionSent == 1; }, kWaitMs)) << m_failure;
        EXPECT_EQ(m_client->lastAction, kVqActionCall);
        ASSERT_TRUE(PumpUntil([&] { return m_client->vqPlayers[kVqDealer].GetNumCards() == 5; }, kWaitMs)) << m_failure;
        if (round == 2) {
            // The showdown with the winnings stamped beside the bets and the
            // first round's last card in the discard tray stays in the
            // test's folder, to be looked at.
            ASSERT_TRUE(PumpUntil([&] { return m_client->animating == kVqPhaseSettleWait; }, kWaitMs)) << m_failure;
            Save("vq_showdown");
        }
        if (round == 1) {
            // The gathering of the seat's cards and of the dealer's, run by
            // the game's own loop at a player's frame rate, so that a card's
            // flight spans frames and shows in them; every fifth frame stays
            // in the test's folder to be looked at. Each card lands face down
            // in the discard tray: its back (red and gold) where the tray's
            // green floor was.
            ASSERT_TRUE(PumpUntil([&] { return m_client->animating == kVqPhaseGatherSeat; }, kWaitMs)) << m_failure;
            long tx = 0;
            long ty = 0;
            m_client->cardTable->ProjectPoint2Screen(data.discard[0], data.discard[1], data.discard[2], &tx, &ty);
            tx /= 2;
            ty /= 2;
            ASSERT_TRUE(tx > 0 && tx < 800 && ty > 0 && ty < 464) << tx << ", " << ty;
            const int32_t pace = glb->minFrameTime;
            glb->minFrameTime = 25;
            m_ownLoop = true;
            long landed = 0;
            for (int pass = 0; pass < 400 && m_client->animating != 0; ++pass) {
                xHandler();
                if (m_table.ServerHandler() != 1 || m_client->ClientHandler() != 1)
                    m_failure = glb->error.GetError(nullptr);
                ASSERT_EQ(m_failure, "");
                const std::vector<uint8_t> frame = Frame();
                const uint8_t* back = &frame[static_cast<size_t>(3 * (ty * 800 + tx))];
                landed += back[0] > back[1] ? 1 : 0;
                if (pass % 5 == 0)
                    SaveFrame(frame, "vq_gather" + std::to_string(pass / 5));
            }
            m_ownLoop = false;
            glb->minFrameTime = pace;
            EXPECT_EQ(m_client->animating, 0);
            EXPECT_GT(landed, 0) << "no card in the tray at " << tx << ", " << ty;
            // The last card stays in the tray when the table is drawn again.
            PumpUntil([] { return false; }, 300);
            const std::vector<uint8_t> frame = Frame();
            SaveFrame(frame, "vq_gathered");
            const uint8_t* back = &frame[static_cast<size_t>(3 * (ty * 800 + tx))];
            EXPECT_GT(back[0], back[1]) << "at " << tx << ", " << ty;
        }
    }
    ASSERT_TRUE(PumpUntil([&] { return m_client->clientState == kClientStateCheckBets && !m_client->betFinished; },
        kWaitMs))
        << m_failure;
    // Each round the kings beat the dealer: ante 10 and call 20 won, the
    // jackpot bet of 1 lost.
    EXPECT_EQ(m_client->SeatMoney(2), 1000 + 3 * (10 + 20 - 1));
    // The last round reads at a glance over the table: its line is shown.
    EXPECT_EQ(m_client->OutcomeText(), "You win $29.00");
    CControlBase* outcome = m_client->TableDialog() ? m_client->TableDialog()->GetCtrl(kVqCtrlOutcome) : nullptr;
    ASSERT_NE(outcome, nullptr);
    EXPECT_NE(outcome->GetState(), XGUI_HIDDEN);
    EXPECT_STREQ(outcome->GetText(), "You win $29.00");

    // The table-info pop-up shows while the mouse rests on its button.
    int wx = 0;
    int wy = 0;
    xPlatGetWindowRect(sglb->mainWindow, &wx, &wy, nullptr, nullptr);
    Tool({ "mousemove", std::to_string(wx + 695), std::to_string(wy + 111) });
    ASSERT_TRUE(PumpUntil([&] { return m_client->InfoPopup() != nullptr; }, kWaitMs));
    PumpUntil([] { return false; }, 300);
    std::vector<uint8_t> frame = Frame();
    PaintOver(frame, 800, 310, 536, 180, 20);
    // The bets run on the real clock: the seat's slot pulses and the cash
    // texts and the time meter move; only the pop-up's corner is compared.
    PaintOver(frame, 800, 0, 0, 530, 600);
    PaintOver(frame, 800, 530, 240, 270, 360);
    EXPECT_EQ(CompareGoldenPng(frame, 800, 600, "vq_info"), "");
    Tool({ "mousemove", std::to_string(wx + 400), std::to_string(wy + 60) });
    ASSERT_TRUE(PumpUntil([&] { return m_client->InfoPopup() == nullptr; }, kWaitMs));

    // Every view moves the seat controls, the time meter, the jackpot
    // display, the table-info button and the chips together; the chip
    // statics stand in the window from the top one down.
    CDialog* window = m_client->TableDialog();
    ASSERT_NE(window, nullptr);
    for (long view = 0; view < kVqSeats; ++view) {
        ASSERT_EQ(m_client->SetCameraPosition(view), 1) << glb->error.GetError(nullptr);
        PumpUntil([] { return false; }, 200);
        const auto at = [&](long id, long x, long y) {
            long cx = -1;
            long cy = -1;
            CControlBase* control = window->GetCtrl(id);
            ASSERT_NE(control, nullptr) << id;
            control->GetPos(cx, cy);
            EXPECT_EQ(cx, x) << "control " << id << ", view " << view;
            EXPECT_EQ(cy, y) << "control " << id << ", view " << view;
        };
        for (long seat = 0; seat < kVqSeats; ++seat) {
            const long* icon = &data.playerIconCoords[2 * (5 * view + seat)];
            at(kVqCtrlIcon + seat, icon[0], icon[1]);
            at(kVqCtrlBubble + seat, data.thinkBubbleCoords[2 * (5 * view + seat)],
                data.thinkBubbleCoords[2 * (5 * view + seat) + 1]);
            at(kVqCtrlFrame + seat, icon[0] + data.tagOffset[0], icon[1] + data.tagOffset[1]);
            at(kVqCtrlJoin + seat, icon[0] + data.tagOffset[0], icon[1] + data.tagOffset[1]);
            at(kVqCtrlName + seat, icon[0] + data.nameTagOffset[0], icon[1] + data.nameTagOffset[1]);
            at(kVqCtrlCash + seat, icon[0] + data.cashTagOffset[0], icon[1] + data.cashTagOffset[1]);
        }
        at(kVqCtrlTimeMeter, data.timeoutMeterPos[2 * view], data.timeoutMeterPos[2 * view + 1]);
        at(kVqCtrlJackpotFrame, data.jackpotPos[2 * view], data.jackpotPos[2 * view + 1]);
        at(kVqCtrlCounter, data.jackpotPos[2 * view] + data.jpStaticOffset[0],
            data.jackpotPos[2 * view + 1] + data.jpStaticOffset[1]);
        at(kVqCtrlInfo, data.tableInfoButton[4 * view], data.tableInfoButton[4 * view + 1]);
        long lastY = -1;
        long statics = 0;
        for (window->CntrlFirst(); window->CntrlExists(); window->CntrlNext()) {
            for (long seat = 0; seat < kVqSeats; ++seat)
                for (long spot = 0; spot < 4; ++spot)
                    if (window->GetCntrl() == m_client->ChipStatic(seat, spot)) {
                        EXPECT_GE(m_client->chipSpots[seat][spot][1], lastY) << "view " << view;
                        lastY = m_client->chipSpots[seat][spot][1];
                        ++statics;
                    }
        }
        EXPECT_EQ(statics, 4 * kVqSeats);
        // Each view's picture stays in the test's folder, to be looked at.
        Save("vq_view" + std::to_string(view));
    }
}

TEST_F(CaribbeanXvfbTest, WhileANewTablesOptionsWindowIsUpNothingOfTheTableShowsUntilItsOkOpensTheTable)
{
    unsigned long player = 0;
    ASSERT_NO_FATAL_FAILURE(OpenThroughTheOptionsWindow(m_client,
        { "vq", [&] { StartTables(&player, 1); },
            [&](const auto& done) {
                return PumpUntil([&] { return done() || !m_failure.empty(); }, kWaitMs) && m_failure.empty();
            },
            [&] { return m_client->TableDialog(); }, &m_failure }));
    // Nothing of the old screen is left between the cloth and the panel,
    // and the player sits down at the table with his money untouched.
    ASSERT_TRUE(PumpUntil([&] { return m_client->joinButtons == 1 || !m_failure.empty(); }, kWaitMs)) << m_failure;
    PumpUntil([] { return false; }, 400);
    Save("vq_create_table");
    EXPECT_EQ(GreyLeftInRows(Frame(), 0, 489), 0) << "the old screen shows beside the table";
    // The cloth reaches down to the panel: no black band between them.
    EXPECT_EQ(BlackBelowCloth(Frame(), 464, 489), 0) << "a black band between the cloth and the panel";
    const TVqTableData& data = m_client->tableData;
    ClickAt(data.playerIconCoords[2 * (5 * 2 + 2)] + data.tagOffset[0] + 30,
        data.playerIconCoords[2 * (5 * 2 + 2) + 1] + data.tagOffset[1] + 12);
    ASSERT_TRUE(PumpUntil([&] { return m_client->IsOwnSeat(2) && m_client->IsAllowedToBet(); }, kWaitMs)) << m_failure;
    EXPECT_DOUBLE_EQ(xTestUserCash(player), 1000);
}

TEST_F(CaribbeanXvfbTest, AWindowClosedUnderTheRoundsBoxLeavesAndTheTableComesDownCleanly)
{
    unsigned long player = 0;
    OpenTables(&player, 0);
    ASSERT_FALSE(HasFatalFailure());
    // The box that asks every few rounds whether to play on stands open
    // (opened here as it opens after a played round); the player closes
    // the window under it and, with nothing in play, leaves.
    m_pass = std::make_unique<CPassHook>([this] {
        if (!m_failure.empty())
            return;
        if (m_table.ServerHandler() != 1 || m_client->ClientHandler() != 1)
            m_failure = glb->error.GetError(nullptr);
    });
    ASSERT_TRUE(PumpUntil([&] { return m_client->joinButtons == 1 || !m_failure.empty(); }, kWaitMs)) << m_failure;
    PumpUntil([] { return false; }, 300);
    const TVqTableData& data = m_client->tableData;
    ClickAt(data.playerIconCoords[2 * (5 * 2 + 2)] + data.tagOffset[0] + 30,
        data.playerIconCoords[2 * (5 * 2 + 2) + 1] + data.tagOffset[1] + 12);
    ASSERT_TRUE(PumpUntil([&] { return m_client->IsOwnSeat(2); }, kWaitMs)) << m_failure;
    ASSERT_EQ(m_client->ShowMaxRoundMsg(), 1);
    ASSERT_NE(m_client->maxRoundBox, nullptr);
    ASSERT_EQ(xPlatInjectEvent(sglb->mainWindow, { EPlatEvent::Close }), 1);
    ASSERT_TRUE(PumpUntil([&] { return m_client->wantExit != 0 || !m_failure.empty(); }, kWaitMs)) << m_failure;
    ASSERT_NE(m_client->maxRoundBox, nullptr);
    // The game's entry takes the table down now, a frame after its last
    // pass: closing the box runs one more pass after the seats and links
    // are gone.
    m_pass.reset();
    xSleep(40);
    EXPECT_EQ(m_client->ExitTable(), 1) << glb->error.GetError(nullptr);
    EXPECT_EQ(m_client->maxRoundBox, nullptr);
    m_client.reset();
    EXPECT_DOUBLE_EQ(xTestUserCash(player), 1000);
}

// The box of every few rounds, after a round played, dragged so that "Keep
// playing" lies over the seat's ante circle and answered there by a tap (pressed and released
// within one frame): the box goes, the circle beneath takes no chip and the
// account stays as it was; once the box is gone the circle takes a chip.
TEST_F(CaribbeanXvfbTest, ATapThatAnswersTheRoundsBoxOverTheAnteCircleIsTheBoxsAlone)
{
    unsigned long player = 0;
    ASSERT_NO_FATAL_FAILURE(StartTables(&player));
    m_client->SetMaxRoundMsgData(0);
    PumpUntil([] { return false; }, 300);
    const TVqTableData& data = m_client->tableData;
    ClickAt(data.playerIconCoords[2 * (5 * 2 + 2)] + data.tagOffset[0] + 30,
        data.playerIconCoords[2 * (5 * 2 + 2) + 1] + data.tagOffset[1] + 12);
    ASSERT_TRUE(PumpUntil([&] { return m_client->IsOwnSeat(2) || !m_failure.empty(); }, kWaitMs)) << m_failure;
    long x = 0;
    long y = 0;
    m_client->ChipSpot(2, 0, &x, &y);
    // A round: an ante, "Bet done" and "Call"; no box while the bets run.
    ASSERT_TRUE(PumpUntil([&] { return m_client->clientState == kClientStateCheckBets && m_client->IsAllowedToBet(); },
        kWaitMs))
        << m_failure;
    EXPECT_EQ(m_client->maxRoundBox, nullptr) << "the box came before a round was played";
    ClickAt(x, y);
    ClickAt(300 + 12 + 42, 600 - 110 + 74 + 13); // "Bet done"
    ASSERT_TRUE(PumpUntil([&] { return m_client->buttonsEnabled == 1 || !m_failure.empty(); }, kWaitMs)) << m_failure;
    PumpUntil([] { return false; }, 600);
    ClickAt(310 + 42, 140 + 20); // "Call"
    ASSERT_TRUE(PumpUntil([&] { return m_client->maxRoundBox != nullptr || !m_failure.empty(); }, kWaitMs))
        << m_failure;
    EXPECT_NE(m_client->clientState, kClientStateCheckBets) << "the bets ran under the box";
    EXPECT_NE(xTestUserCash(player), 1000.0) << "the box came before the round was settled";
    ASSERT_EQ(m_client->View()->AreaAt(x, y), 2 + 1) << "not the seat's ante circle";
    ASSERT_TRUE(PutControlAt(m_client->maxRoundBox, kBoxButtonNo, x, y));
    PumpUntil([] { return false; }, 300);
    const double cash = xTestUserCash(player);
    TapAt(x, y);
    ASSERT_TRUE(PumpUntil([&] { return m_client->maxRoundBox == nullptr || !m_failure.empty(); }, kWaitMs))
        << m_failure;
    PumpUntil([] { return false; }, 500);
    EXPECT_TRUE(m_client->IsOwnSeat(2));
    EXPECT_EQ(m_client->vqPlayers[2].ante, 0) << "the tap reached the circle beneath the box";
    EXPECT_EQ(m_client->vqPlayers[2].jackpotState, kVqJackpotNone);
    EXPECT_DOUBLE_EQ(xTestUserCash(player), cash);
    // The circle itself takes a chip once the box is gone.
    ASSERT_TRUE(m_client->IsAllowedToBet());
    ClickAt(x, y);
    EXPECT_EQ(m_client->vqPlayers[2].ante, m_client->currentChip);
    EXPECT_GT(m_client->currentChip, 0);
}

// The panel's options window slides up over the right seat's ante circle,
// drawn under the table's see-through window: a click on its Music box there
// is the box's alone and lays no chip.
TEST_F(CaribbeanXvfbTest, AClickOnTheOptionsWindowOverTheAnteCircleIsTheWindowsAlone)
{
    unsigned long player = 0;
    ASSERT_NO_FATAL_FAILURE(StartTables(&player));
    PumpUntil([] { return false; }, 300);
    constexpr long kRight = 4;
    const TVqTableData& data = m_client->tableData;
    ClickAt(data.playerIconCoords[2 * (5 * 2 + kRight)] + data.tagOffset[0] + 30,
        data.playerIconCoords[2 * (5 * 2 + kRight) + 1] + data.tagOffset[1] + 12);
    ASSERT_TRUE(PumpUntil([&] { return m_client->IsOwnSeat(kRight) && m_client->IsAllowedToBet(); }, kWaitMs))
        << m_failure;
    ASSERT_TRUE(PumpUntil([&] { return m_client->clientState == kClientStateCheckBets || !m_failure.empty(); }, kWaitMs))
        << m_failure;
    CDialog* options = m_client->panel->GetDialog(CPanel::kOptionsDlg);
    ASSERT_NE(options, nullptr);
    long restX = 0, restY = 0;
    options->GetPos(restX, restY);
    ClickAt(719, 20); // "Options"
    long x = restX, y = restY;
    ASSERT_TRUE(PumpUntil(CameToRest(options, restY, &x, &y), kWaitMs)) << m_failure;
    CControlBase* music = options->GetCtrl(420010);
    ASSERT_NE(music, nullptr);
    long spotX = -1, spotY = -1;
    ASSERT_TRUE(PointOnControlWhere(
        options, 420010, [&](long px, long py) { return m_client->View()->AreaAt(px, py) == kRight + 1; }, &spotX,
        &spotY))
        << "the Music box covers no part of the seat's ante circle";
    const long musicBefore = music->GetState();
    const double cash = xTestUserCash(player);
    ClickAt(spotX, spotY);
    ASSERT_TRUE(PumpUntil([&] { return music->GetState() != musicBefore; }, kWaitMs)) << "the Music box did not answer";
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(m_client->vqPlayers[kRight].ante, 0) << "the click reached the circle beneath the options window";
    EXPECT_DOUBLE_EQ(xTestUserCash(player), cash);
    ClickAt(spotX, spotY);
    ASSERT_TRUE(PumpUntil([&] { return music->GetState() == musicBefore; }, kWaitMs)) << "the Music box did not answer";
    ClickAt(x + 160, y + 13); // "OK"
    ASSERT_TRUE(PumpUntil([&] { return m_client->panel->IsOptionsUp() == 0; }, kWaitMs)) << m_failure;
    ASSERT_TRUE(PumpUntil(
        [&] {
            long nowX = 0, nowY = 0;
            options->GetPos(nowX, nowY);
            return nowY == restY;
        },
        kWaitMs));
    // With the window gone the circle takes the chip.
    ClickAt(spotX, spotY);
    EXPECT_EQ(m_client->vqPlayers[kRight].ante, m_client->currentChip);
    EXPECT_GT(m_client->currentChip, 0);
}

// The staged coin-slot sheet: a cell of the marker size for each seat's three
// looks in each view; every cell's corner is the key, the slot as printed
// draws nothing over the cloth, the lit slot and the waiting coin do.
class CaribbeanCoinSlotSheet : public CBmpGlobalsTest { };

// A jackpot winner's line runs through the jackpot display in the
// counter's place, and the counter comes back once the line has run out.
TEST_F(CaribbeanXvfbTest, AJackpotWinnersLineRunsThroughTheDisplayAndTheCounterComesBack)
{
    unsigned long player = 0;
    ASSERT_NO_FATAL_FAILURE(StartTables(&player));
    const auto band = [](const std::vector<uint8_t>& rgb) {
        std::vector<uint8_t> pixels;
        for (long y = 70; y < 96; ++y)
            pixels.insert(pixels.end(), rgb.begin() + (y * 800 + 600) * 3, rgb.begin() + (y * 800 + 790) * 3);
        return pixels;
    };
    const auto text = [&] {
        const char* shown = m_client->TableDialog()->GetTextBuffer(kVqCtrlCounter, 0);
        return std::string(shown ? shown : "");
    };
    ASSERT_TRUE(PumpUntil([&] { return text().find("5,000.00") != std::string::npos; }, kWaitMs)) << text();
    PumpUntil([] { return false; }, 200);
    const std::vector<uint8_t> counter = band(Frame());

    ASSERT_EQ(m_client->QueueJackpotWinner("Otto", 1234.5), 1);
    ASSERT_TRUE(PumpUntil([&] { return text().find("won $1") != std::string::npos; }, kWaitMs)) << text();
    EXPECT_NE(band(Frame()), counter) << "the display still shows the counter";
    // The line leaves on the left: its end comes last.
    ASSERT_TRUE(PumpUntil([&] { return text().find("jackpot!") != std::string::npos; }, kWaitMs)) << text();
    ASSERT_TRUE(PumpUntil([&] { return m_client->counterShown == 1; }, kWaitMs)) << m_failure;
    PumpUntil([] { return false; }, 200);
    EXPECT_NE(text().find("5,000.00"), std::string::npos) << text();
    EXPECT_EQ(band(Frame()), counter) << "the counter did not come back as it was";
}

TEST_F(CaribbeanCoinSlotSheet, HoldsThreeLooksOfEverySeatInEveryView)
{
    CBitmap sheet;
    ASSERT_EQ(sheet.Load(CASINO_STAGE_DIR "/pics/caribbean/coinslots.bmp", 0), 1);
    constexpr long kCellWidth = 36; // JPBETSIZE of the script
    constexpr long kCellHeight = 20;
    ASSERT_EQ(sheet.width, 15u * kCellWidth);
    ASSERT_EQ(sheet.height, 5u * kCellHeight);
    TRGBA key {};
    ASSERT_EQ(sheet.GetPixel(0, 0, &key), 1);
    for (long view = 0; view < 5; ++view) {
        for (long column = 0; column < 15; ++column) {
            long drawn = 0;
            for (long y = 0; y < kCellHeight; ++y)
                for (long x = 0; x < kCellWidth; ++x) {
                    TRGBA colour {};
                    ASSERT_EQ(sheet.GetPixel(column * kCellWidth + x, view * kCellHeight + y, &colour), 1);
                    const bool isKey = colour.r == key.r && colour.g == key.g && colour.b == key.b;
                    if (x == 0 && y == 0) {
                        EXPECT_TRUE(isKey) << "view " << view << " column " << column;
                    }
                    drawn += isKey ? 0 : 1;
                }
            if (column % 3 == 0) {
                EXPECT_EQ(drawn, 0) << "view " << view << " column " << column;
            } else {
                EXPECT_GT(drawn, 40) << "view " << view << " column " << column;
            }
        }
    }
}

// A table looked at from no seat, with nobody playing, stands still: its
// passes, run as the game's loop runs them, put nothing new on the display,
// send no packet, and no timer ends the loop's wait for the player more
// often than its longest rest.
TEST_F(CaribbeanXvfbTest, AStillTableLookedAtFromNoSeatShowsNoFrameAndSendsNothing)
{
    unsigned long player = 0;
    OpenTables(&player, 0);
    ASSERT_FALSE(HasFatalFailure());
    RunTables();
    ASSERT_TRUE(PumpUntil([&] { return m_client->joinButtons == 1 || !m_failure.empty(); }, kWaitMs)) << m_failure;
    m_ownLoop = true;
    long passes = 0;
    uint32_t frames = 0;
    uint32_t work = 0;
    long shortTimers = 0;
    ASSERT_TRUE(PumpUntil(
        [&] {
            if (m_table.ServerHandler() != 1 || m_client->ClientHandler() != 1)
                m_failure = glb->error.GetError(nullptr);
            ++passes;
            // The first passes settle what joining left to show.
            if (passes == 20) {
                frames = xFramesShown();
                work = xLoopWorkNoted();
            }
            shortTimers = std::max(shortTimers, ShortTimersEndingRest());
            return passes == 80 || !m_failure.empty();
        },
        kWaitMs));
    ASSERT_TRUE(m_failure.empty()) << m_failure;
    EXPECT_EQ(xFramesShown() - frames, 0u);
    EXPECT_EQ(xLoopWorkNoted() - work, 0u);
    EXPECT_EQ(shortTimers, 0);
    m_ownLoop = false;
}

} // namespace
