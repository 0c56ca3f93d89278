// The mini baccarat table in a real X window, with its server table in the
// same process (play for fun) and a fixed shoe: the player takes a seat,
// cuts the new shoe in the cut window, bets on the banker and the tie with
// the mouse, ends his bets, sees the cards dealt (a third card to each
// side), the result called and his chips paid and returned, and leaves once
// the next round opens. The table at the settlement must equal the golden
// picture (tests/xvfb/data/gui/), which was looked at before it was
// committed. A player who closes the window while the box of every few
// rounds stands open leaves, and the table comes down under the box.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "CMiniBaccaratClientTable.h"
#include "CMiniBaccaratClientView.h"
#include "CMiniBaccaratServerTable.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/xTableItems.h"
#include "common/testing/CCheatDeck.h"
#include "common/testing/CScriptedDB.h"
#include "common/testing/TTableXvfbTest.h"
#include "corekit/SGlobals.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/testing/xvfb/GoldenPicture.h"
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
// Player 2h 3d (5), banker 4h Td (4); the player draws 5c (0), the banker
// 9d (3): the banker wins 3 over 0.
const char* const kCoup = "2h 3d 4h Td 5c 9d";

class MiniBaccaratXvfbTest : public TTableXvfbTest<CMiniBaccaratServerTable, CMiniBaccaratClientTable> {
protected:
    MiniBaccaratXvfbTest()
        : TTableXvfbTest({ "XvfbMiniBaccarat", { "xrs", "pics", "fonts", "sounds" }, "sans12b.xbf" })
    {
    }
    // The server table with a fixed shoe and the client table in its
    // window, run at every input pass, for a new player of 1000.
    void Open(unsigned long* made);
    // "Sit here" of seat 2, then the cut window of the new shoe.
    void SitDown();
};

void MiniBaccaratXvfbTest::Open(unsigned long* made)
{
    const unsigned long player = xCreateTestUser("Mia", 1000);
    ASSERT_NE(player, 0u);
    *made = player;
    m_table.SetBetLimits(kLimits);
    m_table.SetTimeLimits(kTimes);
    m_table.SetDeck(new CCheatDeck(xCardIds(kCoup)));
    m_table.SetLocalPlayer(player);
    ASSERT_EQ(m_table.InitTable(kTableId, 0, 0, 0, 0), 1) << glb->error.GetError(nullptr);
    m_serverStarted = true;
    m_client = std::make_unique<CMiniBaccaratClientTable>();
    m_client->SetPlayerId(player);
    m_client->SetUserName("Mia");
    ASSERT_EQ(m_client->InitTable(kTableId, 0, 0, 0, 0), 1) << glb->error.GetError(nullptr);
    m_client->SetCreateMode(0);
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

void MiniBaccaratXvfbTest::SitDown()
{
    ASSERT_TRUE(Until([&] { return m_client->joinButtons == 1; })) << m_failure;
    CMiniBaccaratClientView* view = m_client->View();
    ASSERT_NE(view, nullptr);
    const TZqtClientData& data = view->Data();
    // "Sit here" of seat 2 lies over its tag in the view of cameras 1.
    const long* icon = &data.playerIconCoords[12 * 1 + 2 * 2];
    ClickAt(icon[0] + data.tagOffset[0] + 40, icon[1] + data.tagOffset[1] + 16);
    ASSERT_TRUE(Until([&] { return m_client->IsOwnSeat(2) && m_client->cutMode; })) << m_failure;
    EXPECT_EQ(view->Camera(), 1);
}

TEST_F(MiniBaccaratXvfbTest, APlayerCutsBetsOnBankerAndTieIsPaidAndLeaves)
{
    unsigned long player = 0;
    Open(&player);
    ASSERT_FALSE(HasFatalFailure());
    SitDown();
    ASSERT_FALSE(HasFatalFailure());
    CMiniBaccaratClientView* view = m_client->View();
    const TZqtClientData& data = view->Data();

    // The cut card dropped in the middle of the decks cuts the middle of
    // the shoe.
    PumpUntil([] { return false; }, 300);
    long x = 0;
    long y = 0;
    view->CutDeckOrigin(&x, &y);
    const long middle = (m_client->cutLine.x1 + m_client->cutLine.x2) / 2;
    ClickAt(x + middle, y + m_client->cutLine.y1);
    ASSERT_TRUE(Until([&] { return m_client->cutSent != 0; })) << m_failure;
    EXPECT_EQ(m_client->cutSent, 156);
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

TEST_F(MiniBaccaratXvfbTest, AWindowClosedUnderTheRoundsBoxLeavesAndTheTableComesDownCleanly)
{
    unsigned long player = 0;
    Open(&player);
    ASSERT_FALSE(HasFatalFailure());
    SitDown();
    ASSERT_FALSE(HasFatalFailure());
    CloseUnderTheRoundsBox();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_DOUBLE_EQ(xTestUserCash(player), 1000.0);
}

} // namespace
