// The mini baccarat table in a real X window, with its server table in the
// same process (play for fun) and a fixed shoe: the player takes a seat,
// cuts the new shoe in the cut window and sees the deck cut on the table,
// bets on the banker and the tie with the mouse, ends his bets, sees the
// cards dealt (a third card to each side), the result called, his chips
// paid, the cards gathered into the discard bucket and his chips returned,
// and leaves once the next round opens. A player who sits a round out loses
// his seat under a notice that takes the panel down, and sits again after
// its OK; one who let the bet time of a round run out bets in the next. A
// client that went down in the middle of the deal comes back in
// its seat's view and plays the round out. The goldens (tests/xvfb/data/gui/)
// were looked at before they were committed. A player who closes the window
// while the box of every few rounds stands open leaves, and the table comes
// down under the box.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "CMiniBaccaratClientTable.h"
#include "CMiniBaccaratClientView.h"
#include "CMiniBaccaratServerTable.h"
#include "xMiniBaccaratClientRules.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/client/CClientCreateTable.h"
#include "common/table/panel/CPanel.h"
#include "common/table/xTableItems.h"
#include "common/testing/CCheatDeck.h"
#include "common/testing/CScriptedDB.h"
#include "common/testing/HiddenTableChecks.h"
#include "common/testing/TTableXvfbTest.h"
#include "corekit/CRect.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/xShell.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/testing/xvfb/GoldenPicture.h"
#include "corekit/testing/xvfb/StandInOpener.h"
#include "corekit/testing/xvfb/XvfbSession.h"
#include "corekit/testing/xvfb/XvfbWindowTest.h"
#include "corekit/win/SSysGlobals.h"
#include "corekit/xHandler.h"
#include "corekitcomm/xComm.h"

namespace {

constexpr long kTableId = 4011;
// One bet level: 5-500 on player and banker, tie 1-100 (a lone tie 5).
const long kLimits[kZqtBetLimits] = { 5, 500, 5, 500, 5, 500, 5, 1, 100, 5, 500, 5, 500, 5, 500, 5, 1, 100, 5, 500,
    5, 500, 5, 500, 5, 1, 100 };
const long kTimes[kZqtTimeLimits] = { 20, 20, 20 };
// Player 2d 3h (5), banker 4d Th (4); the player draws 5s (0), the banker
// 9d (3): the banker wins 3 over 0.
const char* const kCoup = "2d 3h 4d Th 5s 9h";

class MiniBaccaratXvfbTest : public TTableXvfbTest<CMiniBaccaratServerTable, CMiniBaccaratClientTable> {
protected:
    MiniBaccaratXvfbTest()
        : TTableXvfbTest({ "XvfbMiniBaccarat", { "xrs", "pics", "fonts", "sounds", "help" }, "sans12b.xbf" })
    {
    }
    // The server table with a fixed shoe and the client table in its
    // window, run at every input pass, for a new player of 1000.
    // maxTimeOuts: rounds without a bet before the seat is let go (0: the
    // table's own). A table the player creates (createMode 1) is reserved
    // for him, as the game's entry reserves it.
    void Open(unsigned long* made, long maxTimeOuts = 0, long createMode = 0);
    // Where the panel's chat window stands once its move is over.
    long ChatY();
    // "Sit here" of seat 2, then (when the shoe is new) the cut window.
    void SitDown(bool cut = true, long seat = 2);
    // Open, then the player sits down in the seat and the cut window comes.
    void OpenAndSitDown(unsigned long* made, long maxTimeOuts = 0, long seat = 2);
    // A new client table for the player, as the game's entry makes one.
    void NewClient(unsigned long player);
    // Where the cut window's deck stands once the cut window has come.
    void CutDeckOrigin(long* x, long* y);
    // The cut of a confirmed cut index played on the table, frame by frame.
    void WatchTheCut();
    // A click on the cut window's line cuts the new shoe there.
    void CutAtTheLine();
    // The bets of the seated player are open: no box stands, no cut runs.
    bool BetsOpen();
    // The cards leaving the table for the discard bucket after the payout.
    void WatchTheCardsGathered();
    // One chip of 5 on the seat's banker spot, then "Bet done".
    void BetFiveOnTheBankerAndEndBets(long seat);
};

// What the window shows now: moving things are drawn over the table only in
// the frame presented, not in the screen's own buffer between passes.
std::vector<uint8_t> Presented(const char* name)
{
    std::vector<uint8_t> window;
    long left = 0;
    long top = 0;
    std::string reason;
    EXPECT_TRUE(CenteredWindowShot(800, 600, window, left, top, reason)) << reason;
    if (window.size() == 800u * 600u * 3u)
        std::ofstream(std::string(name) + ".ppm", std::ios::binary)
            << "P6\n800 600\n255\n" << std::string(window.begin(), window.end());
    return window;
}

// Whether the frame shows, inside the rectangle, colours of the cut
// card's plastic (yellow) or of the red card back.
bool ShowsTheDeck(const std::vector<uint8_t>& frame, const CRect& box)
{
    if (frame.size() != 800u * 600u * 3u)
        return false;
    long found = 0;
    for (long y = std::max<long>(0, box.top); y <= std::min<long>(599, box.bottom); ++y)
        for (long x = std::max<long>(0, box.left); x <= std::min<long>(799, box.right); ++x) {
            const uint8_t* p = &frame[3 * static_cast<size_t>(y * 800 + x)];
            const bool yellow = p[0] > 180 && p[1] > 140 && p[2] < 90;
            const bool red = p[0] > 120 && p[1] < 60 && p[2] < 60;
            found += yellow || red ? 1 : 0;
        }
    return found > 20;
}

void MiniBaccaratXvfbTest::WatchTheCut()
{
    CMiniBaccaratClientView* view = m_client->View();
    // The part before the cut card is lifted over the part behind it, one
    // frame at a time, from where the two stand side by side (it on the
    // left).
    ASSERT_TRUE(Until(
        [&] {
            const CRect first = view->CutBlockClip(0);
            const CRect second = view->CutBlockClip(1);
            return m_client->animating == kZqtStepCut && m_client->cutPhase == 1 && !first.IsEmpty()
                && !second.IsEmpty() && first.bottom < second.bottom - 40;
        },
        20))
        << m_failure;
    EXPECT_LT(view->CutBlockClip(0).left, view->CutBlockClip(1).left);
    const CRect lifted = view->CutBlockClip(0);
    EXPECT_TRUE(ShowsTheDeck(Presented("zqt_cut"), lifted));
    // It comes down on the other side of it.
    ASSERT_TRUE(Until(
        [&] {
            const CRect first = view->CutBlockClip(0);
            const CRect second = view->CutBlockClip(1);
            return !first.IsEmpty() && !second.IsEmpty() && first.bottom >= second.bottom - 4
                && first.left > second.left;
        },
        20))
        << m_failure;
    // The whole deck then goes into the shoe, to the right of the cut.
    ASSERT_TRUE(Until([&] { return m_client->cutPhase == 0 && !view->CutBlockClip(2).IsEmpty(); }, 20)) << m_failure;
    const CRect leaving = view->CutBlockClip(2);
    EXPECT_TRUE(ShowsTheDeck(Presented("zqt_cut_shoe"), leaving));
    long right = leaving.right;
    ASSERT_TRUE(Until(
        [&] {
            const CRect now = view->CutBlockClip(2);
            if (!now.IsEmpty())
                right = std::max<long>(right, now.right);
            return !view->Cutting();
        },
        20))
        << m_failure;
    EXPECT_GT(right, lifted.right + 100) << "the deck goes to the shoe on the dealer's right";
    EXPECT_EQ(m_client->animating, 0);
}

void MiniBaccaratXvfbTest::CutDeckOrigin(long* x, long* y)
{
    PumpUntil([] { return false; }, 300);
    m_client->View()->CutDeckOrigin(x, y);
}

void MiniBaccaratXvfbTest::CutAtTheLine()
{
    long x = 0;
    long y = 0;
    m_client->View()->CutDeckOrigin(&x, &y);
    ClickAt(x + m_client->cutLine.x1, y + m_client->cutLine.y1);
}

bool MiniBaccaratXvfbTest::BetsOpen()
{
    return m_client->clientState == kClientStateCheckBets && m_client->IsAllowedToBet() && !m_client->betFinished
        && !m_client->View()->Cutting();
}

void MiniBaccaratXvfbTest::BetFiveOnTheBankerAndEndBets(long seat)
{
    long x = 0;
    long y = 0;
    m_client->View()->SpotPoint(seat, kZqtSpotBanker, &x, &y);
    ClickAt(x, y);
    ASSERT_TRUE(Until([&] { return m_client->betsInFlight == 0 && m_client->betDoneEnabled; })) << m_failure;
    EXPECT_EQ(m_client->records[seat].bets, (TZqtBets { 0, 5, 0 }));
    ClickAt(300 + 12 + 42, 600 - 110 + 74 + 13); // "Bet done"
}

void MiniBaccaratXvfbTest::WatchTheCardsGathered()
{
    CMiniBaccaratClientView* view = m_client->View();
    // Each card in turn leaves its place under the pile: the banker's from
    // the last, then the player's; the player's first goes into the
    // bucket with the pile.
    std::vector<std::pair<long, long>> lying;
    ASSERT_TRUE(Until(
        [&] {
            if (view->PileShown() && !view->PileClip().IsEmpty()) {
                const std::pair<long, long> now(view->CardsLying(0), view->CardsLying(1));
                if (lying.empty() || lying.back() != now)
                    lying.push_back(now);
                if (now == std::pair<long, long>(1, 0))
                    Presented("zqt_gathered");
            }
            return m_client->animating == kZqtStepReturn || m_client->cardsShown == 0;
        },
        20))
        << m_failure;
    const std::vector<std::pair<long, long>> expected = { { 3, 2 }, { 3, 1 }, { 3, 0 }, { 2, 0 }, { 1, 0 }, { 0, 0 } };
    EXPECT_EQ(lying, expected);
    EXPECT_FALSE(view->PileShown());
}

void MiniBaccaratXvfbTest::Open(unsigned long* made, long maxTimeOuts, long createMode)
{
    const unsigned long player = xCreateTestUser("Mia", 1000);
    ASSERT_NE(player, 0u);
    *made = player;
    if (createMode)
        m_table.SetReserveId(player);
    m_table.SetBetLimits(kLimits);
    m_table.SetTimeLimits(kTimes);
    m_table.SetDeck(new CCheatDeck(xCardIds(kCoup)));
    if (maxTimeOuts > 0)
        m_table.SetMaxTimeOuts(maxTimeOuts);
    m_table.SetLocalPlayer(player);
    ASSERT_EQ(m_table.InitTable(kTableId, 0, 0, 0, 0), 1) << glb->error.GetError(nullptr);
    m_serverStarted = true;
    ASSERT_NO_FATAL_FAILURE(NewClient(player));
    m_client->SetCreateMode(createMode);
    // As the game's loop holds a table for fun between rounds.
    m_table.holdNewRound = [this] { return m_client && m_client->BetweenRounds() != 0; };
    m_pass = std::make_unique<CPassHook>([this] {
        if (!m_failure.empty())
            return;
        if (m_table.ServerHandler() != 1)
            m_failure = glb->error.GetError(nullptr);
        // Once the player has left, the client's pass says so.
        if (m_clientResult == 1 && (m_clientResult = m_client->ClientHandler()) == 0)
            m_failure = glb->error.GetError(nullptr);
    });
}

void MiniBaccaratXvfbTest::NewClient(unsigned long player)
{
    m_client = std::make_unique<CMiniBaccaratClientTable>();
    m_client->SetPlayerId(player);
    m_client->SetUserName("Mia");
    ASSERT_EQ(m_client->InitTable(kTableId, 0, 0, 0, 0), 1) << glb->error.GetError(nullptr);
}

long MiniBaccaratXvfbTest::ChatY()
{
    PumpUntil([] { return false; }, 400);
    long x = 0;
    long y = 0;
    m_client->panel->GetDialog(CPanel::kChatDlg)->GetPos(x, y);
    return y;
}

void MiniBaccaratXvfbTest::SitDown(bool cut, long seat)
{
    ASSERT_TRUE(Until([&] { return m_client->joinButtons == 1; })) << m_failure;
    CMiniBaccaratClientView* view = m_client->View();
    ASSERT_NE(view, nullptr);
    const TZqtClientData& data = view->Data();
    // "Sit here" of a seat lies over its tag in the view of camera 1 (the
    // view of seats 2 and 3, where a player without a seat looks on).
    EXPECT_EQ(view->Camera(), 1);
    const long* icon = &data.playerIconCoords[12 * 1 + 2 * seat];
    ClickAt(icon[0] + data.tagOffset[0] + 40, icon[1] + data.tagOffset[1] + 16);
    ASSERT_TRUE(Until([&] { return m_client->IsOwnSeat(seat) && (m_client->cutMode || !cut); })) << m_failure;
    EXPECT_EQ(view->Camera(), data.camPerPos[seat]);
}

void MiniBaccaratXvfbTest::OpenAndSitDown(unsigned long* made, long maxTimeOuts, long seat)
{
    ASSERT_NO_FATAL_FAILURE(Open(made, maxTimeOuts));
    SitDown(true, seat);
}

TEST_F(MiniBaccaratXvfbTest, APlayerCutsBetsOnBankerAndTieIsPaidAndLeaves)
{
    unsigned long player = 0;
    ASSERT_NO_FATAL_FAILURE(OpenAndSitDown(&player));
    CMiniBaccaratClientView* view = m_client->View();
    const TZqtClientData& data = view->Data();

    // The cut card dropped in the middle of the decks cuts the middle of
    // the shoe.
    long x = 0;
    long y = 0;
    CutDeckOrigin(&x, &y);
    const long middle = (m_client->cutLine.x1 + m_client->cutLine.x2) / 2;
    ClickAt(x + middle, y + m_client->cutLine.y1);
    ASSERT_TRUE(Until([&] { return m_client->cutSent != 0; })) << m_failure;
    EXPECT_EQ(m_client->cutSent, 156);
    WatchTheCut();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Until([&] {
        return m_client->clientState == kClientStateCheckBets && m_client->IsAllowedToBet() && !m_client->betFinished;
    })) << m_failure;

    // Two chips of 5 on the banker, one on the tie.
    view->SpotPoint(2, kZqtSpotBanker, &x, &y);
    ClickAt(x, y);
    ClickAt(x, y);
    view->SpotPoint(2, kZqtSpotTie, &x, &y);
    ClickAt(x, y);
    EXPECT_EQ(m_client->records[2].bets, (TZqtBets { 5, 10, 0 }));
    ASSERT_TRUE(Until([&] { return m_client->betsInFlight == 0 && m_client->betDoneEnabled; })) << m_failure;
    PumpUntil([] { return false; }, 300);
    Save("zqt_bets");
    ClickAt(300 + 12 + 42, 600 - 110 + 74 + 13); // "Bet done"
    ASSERT_TRUE(Until([&] { return m_client->betFinished != 0; })) << m_failure;

    // The deal runs frame by frame: every card flies from the shoe.
    ASSERT_TRUE(Until([&] { return view->Busy() && m_client->cardsShown >= 3; }, 20));
    Presented("zqt_flying");
    ASSERT_TRUE(Until([&] { return m_client->cardsShown == 6 && m_client->animating == 0; })) << m_failure;
    PumpUntil([] { return false; }, 300);
    Save("zqt_dealt");
    ASSERT_TRUE(Until([&] { return m_client->animating == kZqtStepClearWait; })) << m_failure;
    PumpUntil([&] { return !view->Busy(); }, 3000);
    std::vector<uint8_t> frame = Frame();
    // The time meter and the scrolling news run on their own.
    PaintOver(frame, 800, 300, 490, 200, 110);
    PaintOver(frame, 800, data.timeoutMeterPos[2], data.timeoutMeterPos[3], 180, 8);
    EXPECT_EQ(CompareGoldenPng(frame, 800, 600, "zqt_settled"), "");
    EXPECT_EQ(m_client->records[2].winCondition, kZqtWinBanker);
    // The round reads at a glance: the banker's 9.50 less the tie's 5 in
    // one gold line under the seats, until the next deal.
    ExpectLineShown(view->TableDialog(), kZqtCtrlOutcome, "You win $4.50", 0xF0CE78);
    // The seat's money shows the win with it, though the round's money
    // comes with the next round.
    EXPECT_EQ(m_client->CashText(2), "$1004.50");
    // Another seat's view in the middle of the round shows the six cards at
    // their places at once, seen from its camera; the next pass brings the
    // player's own view back exactly as it stood (the table waits out its
    // pause before the cards are cleared: its clock stands still here).
    ASSERT_EQ(view->SetView(4), 1) << glb->error.GetError(nullptr);
    EXPECT_EQ(view->Camera(), data.camPerPos[4]);
    EXPECT_FALSE(view->CardsMoving()) << "no card flies again";
    EXPECT_EQ(view->CardsLying(0) + view->CardsLying(1), 6);
    PumpUntil([&] { return view->Camera() == data.camPerPos[2]; }, 2000);
    PumpUntil([] { return false; }, 300);
    std::vector<uint8_t> back = Frame();
    PaintOver(back, 800, 300, 490, 200, 110);
    PaintOver(back, 800, data.timeoutMeterPos[2], data.timeoutMeterPos[3], 180, 8);
    EXPECT_TRUE(back == frame) << "the own view came back otherwise than it stood";
    WatchTheCardsGathered();
    ASSERT_FALSE(HasFatalFailure());

    // The next round opens with the chips back with the player: the banker
    // bet of 10 won 9.50, the tie bet of 5 lost.
    ASSERT_TRUE(Until([&] { return m_client->cardsShown == 0 && m_client->GetClientPlayerTotalBet() == 0; }))
        << m_failure;
    EXPECT_DOUBLE_EQ(m_client->SeatCash(2), 1004.5);
    EXPECT_EQ(m_client->CashText(2), "$1004.50");
    PumpUntil([] { return false; }, 500);
    Save("zqt_next");
    // "Leave table" of the panel.
    ClickAt(640 + 110 + 20, 4 + 5 + 12);
    ASSERT_TRUE(Until([&] { return m_client->wantExit != 0; })) << m_failure;
    EXPECT_EQ(m_client->leaveSent, 1);
}

// The cut card dragged along the deck: where it stood on the way the deck
// shows again, with no copy of the card left behind.
TEST_F(MiniBaccaratXvfbTest, TheCutCardDraggedAlongTheDeckLeavesNoCopiesBehind)
{
    unsigned long player = 0;
    ASSERT_NO_FATAL_FAILURE(OpenAndSitDown(&player));
    const TZqtClientData& data = m_client->View()->Data();
    long ox = 0;
    long oy = 0;
    CutDeckOrigin(&ox, &oy);
    const TZqtCutLine line = m_client->cutLine;
    const std::vector<uint8_t> before = Frame();
    // Where the card stands with the pointer at x of the line: a strip of
    // its width, the whole height of the deck.
    const auto cardLeft = [&] { return ox + m_client->cutCard.x + data.cutCardOffset[0]; };
    MoveTo(ox + line.x1, oy + line.y1);
    PumpUntil([] { return false; }, 200);
    ASSERT_EQ(Tool({ "mousedown", "1" }), 0);
    PumpUntil([] { return false; }, 200);
    ASSERT_TRUE(Until([&] { return m_client->cutGrabbed != 0; })) << m_failure;
    const long middle = (line.x1 + line.x2) / 2;
    MoveTo(ox + middle, oy + line.y1);
    PumpUntil([] { return false; }, 300);
    const long passed = cardLeft();
    ASSERT_GT(passed, ox + line.x1 + 40) << "the card did not follow the pointer";
    MoveTo(ox + line.x2 - 10, oy + line.y1);
    PumpUntil([] { return false; }, 300);
    ASSERT_GT(cardLeft(), passed + 40) << "the card did not follow the pointer";
    const std::vector<uint8_t> after = Frame();
    long differing = 0;
    for (long y = oy + 4; y < oy + 116; ++y)
        for (long x = passed - 4; x < passed + 20; ++x) {
            const size_t at = 3 * static_cast<size_t>(y * 800 + x);
            differing += std::equal(before.begin() + static_cast<long>(at), before.begin() + static_cast<long>(at) + 3,
                             after.begin() + static_cast<long>(at))
                ? 0
                : 1;
        }
    Save("zqt_cut_dragged");
    EXPECT_EQ(differing, 0) << "a copy of the cut card stays where it was dragged past";
    ASSERT_EQ(Tool({ "mouseup", "1" }), 0);
    ASSERT_TRUE(Until([&] { return m_client->cutSent != 0; })) << m_failure;
}

TEST_F(MiniBaccaratXvfbTest, WhileANewTablesOptionsWindowIsUpNothingOfTheTableShowsUntilItsOkOpensTheTable)
{
    unsigned long player = 0;
    ASSERT_NO_FATAL_FAILURE(OpenThroughTheOptionsWindow(m_client,
        { "zqt", [&] { Open(&player, 0, 1); }, [&](const auto& done) { return Until(done); },
            [&] { return m_client->View()->TableDialog(); }, &m_failure }));
    // The player sits down and cuts, his money untouched.
    SitDown();
    ASSERT_FALSE(HasFatalFailure());
    PumpUntil([] { return false; }, 300);
    Save("zqt_create_table");
    EXPECT_EQ(GreyLeftInRows(Frame(), 0, 599), 0) << "the old screen shows beside the table";
    EXPECT_DOUBLE_EQ(xTestUserCash(player), 1000);
}

// One dollar on the tie alone is no bet the table takes: "Bet done" stays
// off and a click on it ends nothing, so the chips still go on. Four more
// make the lone tie its minimum of five; "Bet done" comes on and the round
// plays the bet.
TEST_F(MiniBaccaratXvfbTest, ALoneTieBelowItsMinimumIsMendedWithMoreChipsAndThenPlays)
{
    unsigned long player = 0;
    ASSERT_NO_FATAL_FAILURE(OpenAndSitDown(&player));
    CutAtTheLine();
    ASSERT_TRUE(Until([&] { return BetsOpen(); })) << m_failure;
    CMiniBaccaratClientView* view = m_client->View();
    CDialog* bet = m_client->panel->GetDialog(CPanel::kBetDlg);
    m_client->SetCurrentChip(1);
    long x = 0;
    long y = 0;
    view->SpotPoint(2, kZqtSpotTie, &x, &y);
    ClickAt(x, y);
    ASSERT_TRUE(Until([&] { return m_client->betsInFlight == 0; })) << m_failure;
    EXPECT_EQ(m_client->records[2].bets, (TZqtBets { 1, 0, 0 }));
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(bet->GetCtrl(CPanel::kBetDone)->GetState(), XGUI_DISABLED) << "Bet done offered for a bet refused";
    ClickControl(bet, CPanel::kBetDone);
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(m_client->betFinished, 0) << "Bet done ended a bet the table refuses";
    for (int chip = 0; chip < 4; ++chip)
        ClickAt(x, y);
    ASSERT_TRUE(Until([&] { return m_client->betsInFlight == 0 && m_client->betDoneEnabled; })) << m_failure;
    EXPECT_EQ(m_client->records[2].bets, (TZqtBets { 5, 0, 0 }));
    PumpUntil([] { return false; }, 200);
    EXPECT_NE(bet->GetCtrl(CPanel::kBetDone)->GetState(), XGUI_DISABLED);
    Save("zqt_lone_tie");
    ClickControl(bet, CPanel::kBetDone);
    ASSERT_TRUE(Until([&] { return m_client->betFinished != 0; })) << m_failure;
    ASSERT_TRUE(Until([&] { return m_client->records[2].winCondition != 0 && m_client->animating == 0; })) << m_failure;
    // The banker wins: the tie bet of 5 is lost.
    EXPECT_EQ(m_client->records[2].winCondition, kZqtWinBanker);
    EXPECT_DOUBLE_EQ(xTestUserCash(player), 995.0);
}

// Help opens the game's own rules page, shipped with the program, in the
// desktop's browser; without a browser the box names the page's file.
TEST_F(MiniBaccaratXvfbTest, HelpOpensTheRulesPageShippedWithTheGameOrTheBoxNamesItsFile)
{
    unsigned long player = 0;
    ASSERT_NO_FATAL_FAILURE(OpenAndSitDown(&player));
    // The staged data stands for the player's copy of the program's files.
    const std::filesystem::path page = std::filesystem::canonical("help/minibaccarat.html");
    xSetProgramFolder(page.parent_path().parent_path().c_str());
    std::string rules;
    std::ifstream in(page);
    std::getline(in, rules, '\0');
    EXPECT_NE(rules.find("<h1>Mini Baccarat</h1>"), std::string::npos);
    EXPECT_NE(rules.find("Tie</td><td>8 to 1"), std::string::npos);
    CDialog* buttons = m_client->panel->GetDialog(CPanel::kButtonDlg);
    {
        CStandInOpener opener;
        ClickControl(buttons, CPanel::kHelp);
        ASSERT_TRUE(Until([&] { return !opener.Opened().empty(); })) << m_failure;
        EXPECT_EQ(opener.Opened(), page.string() + "\n");
        EXPECT_EQ(m_client->ServerMsgShowing(), 0);
    }
    // Without the desktop's opener on the way (the tool that clicks stays).
    const char* path = std::getenv("PATH");
    const std::string saved = path ? path : "";
    std::filesystem::create_directories("nobrowser");
    for (const char* dir : { "/usr/bin", "/usr/local/bin", "/bin" }) {
        std::error_code error;
        const std::filesystem::path tool = std::filesystem::path(dir) / "xdotool";
        if (std::filesystem::exists(tool, error) && !std::filesystem::exists("nobrowser/xdotool", error))
            std::filesystem::create_symlink(tool, "nobrowser/xdotool", error);
    }
    setenv("PATH", std::filesystem::absolute("nobrowser").c_str(), 1);
    ClickControl(buttons, CPanel::kHelp);
    const bool shown = Until([&] { return m_client->ServerMsgShowing() != 0; });
    setenv("PATH", saved.c_str(), 1);
    xSetProgramFolder(nullptr);
    ASSERT_TRUE(shown) << m_failure;
    PumpUntil([] { return false; }, 300);
    CControlBase* text = m_client->serverMsgBox->GetCtrl(12);
    ASSERT_NE(text, nullptr);
    const std::string file = (std::filesystem::current_path() / "help" / "minibaccarat.html").string();
    EXPECT_EQ(std::string(text->GetText()), "The help pages cannot be opened.\n" + file);
    Save("zqt_help_nobrowser");
}

TEST_F(MiniBaccaratXvfbTest, AWindowClosedUnderTheRoundsBoxLeavesAndTheTableComesDownCleanly)
{
    unsigned long player = 0;
    ASSERT_NO_FATAL_FAILURE(OpenAndSitDown(&player));
    CloseUnderTheRoundsBox();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_DOUBLE_EQ(xTestUserCash(player), 1000.0);
}

// The box of every few rounds comes after a round played, dragged so that
// "Keep playing" lies over the seat's banker spot and answered there by a
// tap (pressed and released within one frame): the box goes, the spot
// beneath takes no chip and the account stays as it was; once the box is
// gone the spot takes a chip.
TEST_F(MiniBaccaratXvfbTest, ATapThatAnswersTheRoundsBoxOverABettingSpotIsTheBoxsAlone)
{
    unsigned long player = 0;
    ASSERT_NO_FATAL_FAILURE(OpenAndSitDown(&player));
    // The box comes after every round he plays from now on.
    m_client->SetMaxRoundMsgData(0);
    CMiniBaccaratClientView* view = m_client->View();
    CutAtTheLine();
    const auto betsOpen = [&] { return BetsOpen(); };
    long x = 0;
    long y = 0;
    view->SpotPoint(2, kZqtSpotBanker, &x, &y);
    // A round with 5 on the banker; no box while the bets run.
    ASSERT_TRUE(Until(betsOpen)) << m_failure;
    EXPECT_EQ(m_client->maxRoundBox, nullptr);
    ClickAt(x, y);
    ASSERT_TRUE(Until([&] { return m_client->betsInFlight == 0 && m_client->betDoneEnabled; })) << m_failure;
    EXPECT_EQ(m_client->records[2].bets, (TZqtBets { 0, 5, 0 }));
    ClickControl(m_client->panel->GetDialog(CPanel::kBetDlg), CPanel::kBetDone);
    ASSERT_TRUE(Until([&] { return m_client->maxRoundBox != nullptr && !view->Cutting(); })) << m_failure;
    EXPECT_FALSE(betsOpen()) << "the bets ran under the box";
    const double cash = xTestUserCash(player);
    EXPECT_NE(cash, 1000.0) << "the box came before the round was settled";
    ASSERT_TRUE(PutControlAt(m_client->maxRoundBox, kBoxButtonNo, x, y));
    PumpUntil([] { return false; }, 300);
    TapAt(x, y);
    ASSERT_TRUE(Until([&] { return m_client->maxRoundBox == nullptr; })) << m_failure;
    PumpUntil([] { return false; }, 500);
    EXPECT_TRUE(m_client->IsOwnSeat(2));
    EXPECT_EQ(m_client->records[2].bets, (TZqtBets { 0, 0, 0 })) << "the tap reached the spot beneath the box";
    EXPECT_DOUBLE_EQ(xTestUserCash(player), cash);
    ASSERT_TRUE(Until(betsOpen)) << m_failure;
    // The spot itself takes a chip once the box is gone.
    ASSERT_TRUE(betsOpen());
    ASSERT_EQ(xZqtSpotFromMap(view->SpotValueAt(x, y)), kZqtSpotBanker);
    ClickAt(x, y);
    EXPECT_EQ(m_client->records[2].bets, (TZqtBets { 0, 5, 0 }));
}

TEST_F(MiniBaccaratXvfbTest, ASeatLostToIdlenessLowersThePanelUnderTheNoticeAndTheSeatsComeBackWithIt)
{
    // One round without a bet lets the seat go.
    unsigned long player = 0;
    Open(&player, 1);
    ASSERT_FALSE(HasFatalFailure());
    // Without a seat the panel's chat stands lowered.
    ASSERT_TRUE(Until([&] { return m_client->joinButtons == 1; })) << m_failure;
    CMiniBaccaratClientView* view = m_client->View();
    EXPECT_EQ(ChatY(), view->PanelY(kZqtPanelLowered));
    SitDown();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(ChatY(), view->PanelY(kZqtPanelUp)) << "a seat brings the panel up";
    EXPECT_LT(view->PanelY(kZqtPanelUp), 600);

    // The cut time runs out and the player sits the round out.
    ASSERT_TRUE(Until([&] { return m_client->seatLostShown != 0; })) << m_failure;
    EXPECT_EQ(m_client->OwnSeat(), -1);
    EXPECT_EQ(ChatY(), view->PanelY(kZqtPanelDown)) << "the notice takes the panel down";
    // One round sat out is told as one round.
    ASSERT_EQ(m_client->maxIdle, 1);
    EXPECT_EQ(m_client->seatLostText, "You have sat out 1 round and lost your seat.");
    PumpUntil([] { return false; }, 300);
    std::vector<uint8_t> frame = Frame();
    PaintOver(frame, 800, 300, 490, 200, 110);
    PaintOver(frame, 800, view->Data().timeoutMeterPos[2], view->Data().timeoutMeterPos[3], 180, 8);
    EXPECT_EQ(CompareGoldenPng(frame, 800, 600, "zqt_seat_lost"), "");
    // No seat is offered while it stands, whatever rounds go by.
    Until([] { return false; }, 200, 1000);
    EXPECT_EQ(m_client->seatLostShown, 1);
    EXPECT_EQ(m_client->joinButtons, 0);
    EXPECT_DOUBLE_EQ(xTestUserCash(player), 1000.0) << "sitting out books nothing";

    // Its OK closes it; the seats are offered again under the lowered panel.
    ClickAt(250 + 110 + 40, 220 + 32 + 12);
    ASSERT_TRUE(Until([&] { return m_client->seatLostShown == 0 && m_client->joinButtons == 1; })) << m_failure;
    EXPECT_EQ(ChatY(), view->PanelY(kZqtPanelLowered));
    // A seat again brings the panel back to its place.
    SitDown(false);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(ChatY(), view->PanelY(kZqtPanelUp));
    EXPECT_DOUBLE_EQ(xTestUserCash(player), 1000.0);
}

TEST_F(MiniBaccaratXvfbTest, AClientBackAfterACrashMidDealLooksFromItsSeatLaysTheCoupAgainAndIsPaid)
{
    unsigned long player = 0;
    // Seat 4 is seen from the third camera.
    ASSERT_NO_FATAL_FAILURE(OpenAndSitDown(&player, 0, 4));
    CMiniBaccaratClientView* view = m_client->View();
    long x = 0;
    long y = 0;
    view->CutDeckOrigin(&x, &y);
    ClickAt(x + m_client->cutLine.x2, y + m_client->cutLine.y1);
    // The deep cut (the card at the shoe's end) is lifted in this camera too.
    ASSERT_TRUE(Until(
        [&] {
            const CRect lifted = view->CutBlockClip(0);
            return !lifted.IsEmpty() && lifted.bottom < view->CutBlockClip(1).bottom - 40;
        },
        20))
        << m_failure;
    EXPECT_TRUE(ShowsTheDeck(Presented("zqt_cut_camera2"), view->CutBlockClip(0)));
    ASSERT_TRUE(Until([&] { return BetsOpen(); })) << m_failure;
    ASSERT_NO_FATAL_FAILURE(BetFiveOnTheBankerAndEndBets(4));
    // The client goes down while the first cards fly.
    ASSERT_TRUE(Until([&] { return m_client->cardsShown >= 3; }, 20)) << m_failure;
    m_client->ExitTable();
    ASSERT_NO_FATAL_FAILURE(NewClient(player));
    m_client->SetCreateMode(0);
    m_client->SetRestoreMode(1);

    // The new client takes the round up again: it looks from seat 4 as
    // soon as the seat is its own, with the bet back on the table.
    ASSERT_TRUE(Until([&] { return m_client->IsOwnSeat(4) && m_client->View(); }, 20)) << m_failure;
    view = m_client->View();
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(view->Camera(), view->Data().camPerPos[4]);
    EXPECT_EQ(m_client->records[4].bets, (TZqtBets { 0, 5, 0 })) << "the bet is back on the table";
    // With the deal the screen comes on, and the coup is laid again card by
    // card where the new view puts it.
    long flying = 0;
    ASSERT_TRUE(Until(
        [&] {
            flying += view->Busy() ? 1 : 0;
            return m_client->cardsShown == 6 && m_client->animating == 0;
        },
        20))
        << m_failure;
    EXPECT_GT(flying, 0);
    EXPECT_EQ(view->CardsLying(0), 3);
    EXPECT_EQ(view->CardsLying(1), 3);
    PumpUntil([] { return false; }, 300);
    Save("zqt_restored");

    // The round plays on: the banker wins 3 over 0, the bet of 5 wins 4.75.
    ASSERT_TRUE(Until([&] { return m_client->records[4].winCondition == kZqtWinBanker; })) << m_failure;
    ASSERT_TRUE(Until([&] { return m_client->cardsShown == 0 && m_client->GetClientPlayerTotalBet() == 0; }))
        << m_failure;
    EXPECT_DOUBLE_EQ(m_client->SeatCash(4), 1004.75);
    EXPECT_DOUBLE_EQ(xTestUserCash(player), 1004.75);
}

TEST_F(MiniBaccaratXvfbTest, APlayerWhoLetTheBetTimeRunOutBetsInTheNextRound)
{
    unsigned long player = 0;
    ASSERT_NO_FATAL_FAILURE(OpenAndSitDown(&player, 3));
    CutAtTheLine();
    const auto betsOpen = [&] { return BetsOpen(); };
    ASSERT_TRUE(Until(betsOpen)) << m_failure;
    // No chip: the bet time runs out, the round goes by.
    ASSERT_TRUE(Until([&] { return !betsOpen(); })) << m_failure;
    EXPECT_TRUE(m_client->IsOwnSeat(2));
    EXPECT_EQ(m_client->GetClientPlayerTotalBet(), 0);
    EXPECT_DOUBLE_EQ(xTestUserCash(player), 1000.0) << "a round sat out books nothing";
    // The next round takes his chips as the first would have.
    ASSERT_TRUE(Until(betsOpen)) << m_failure;
    ASSERT_NO_FATAL_FAILURE(BetFiveOnTheBankerAndEndBets(2));
    ASSERT_TRUE(Until([&] { return m_client->records[2].winCondition != 0; })) << m_failure;
    ASSERT_TRUE(Until([&] { return m_client->cardsShown == 0 && m_client->GetClientPlayerTotalBet() == 0; }))
        << m_failure;
    // The banker's 3 beats the player's 0: the bet of 5 wins 4.75.
    EXPECT_EQ(m_client->records[2].winCondition, 0) << "the next round has opened";
    EXPECT_DOUBLE_EQ(xTestUserCash(player), 1004.75);
    EXPECT_EQ(m_client->CashText(2), "$1004.75");
}

// A table looked at from no seat, with nobody playing, stands still: its
// passes put nothing new on the display and send no packet, so the loop may
// wait for the player.
TEST_F(MiniBaccaratXvfbTest, AStillTableLookedAtFromNoSeatShowsNoFrameAndSendsNothing)
{
    unsigned long player = 0;
    ASSERT_NO_FATAL_FAILURE(Open(&player));
    ASSERT_TRUE(Until([&] { return m_client->joinButtons == 1; })) << m_failure;
    ExpectRestsWhileStill();
}

} // namespace
