// The pai gow table in a real X window, with its server table in the same
// process (play for fun) and a fixed deck: the player takes a seat with the
// mouse, bets two chips on his circle, ends his bets on the panel, puts his
// two aces into the low hand, is stopped by the dead-hand box, takes them
// back, sets his hand by clicking two cards into the low hand and pressing
// Done, sees both
// his hands win against the dealer, is paid less the 5% commission and
// leaves once the next round opens. The table at the dead hand, at the hand
// setting and at the payment must equal the golden pictures (tests/xvfb/data/gui/),
// which were looked at before they were committed.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CPaigowClientTable.h"
#include "CPaigowClientView.h"
#include "CPaigowClientWindow.h"
#include "CPaigowServerTable.h"
#include "common/table/panel/CPanel.h"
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
#include "PaigowCards.h"

namespace {

constexpr long kTableId = 4012;
constexpr long kSeat = 2;
const long kLimits[kQvBetLimits] = { 5, 200, 10, 500, 25, 1000 };
// Time enough to set the hand while each frame's rest passes on the clock.
const long kTimes[kQvTimeLimits] = { 120, 120 };
// The player's two aces, king and queen against a dealer without a pair,
// straight or flush: a king-queen low hand and the aces above it win both.
const char* const kDeal = "As Ah Kd Qc 9s 5h 3d 3c 4d 6h 8s 2d Td Jh";

class PaigowXvfbTest : public TTableXvfbTest<CPaigowServerTable, CPaigowClientTable> {
protected:
    PaigowXvfbTest()
        : TTableXvfbTest({ "XvfbPaigow", { "xrs", "pics", "fonts", "sounds" }, "sans12b.xbf" })
    {
    }
    // The time meter and the scrolling text of the panel run on their own.
    static void MaskMoving(std::vector<uint8_t>& frame)
    {
        PaintOver(frame, 800, 300, 490, 200, 110);
        PaintOver(frame, 800, 306, 444, 188, 16);
    }
    // The server table (a fixed deck, maxTimeOuts rounds without a bet
    // before a seat is freed) and the client table in its window, both run
    // at every input pass.
    void Open(long maxTimeOuts)
    {
        const unsigned long player = xCreateTestUser("Vera", 1000);
        ASSERT_NE(player, 0u);
        m_table.SetBetLimits(kLimits);
        m_table.SetTimeLimits(kTimes);
        m_table.SetMaxTimeOuts(maxTimeOuts);
        m_table.SetDeck(new CCheatDeck(xQvCards(kDeal)));
        m_table.SetLocalPlayer(player);
        ASSERT_EQ(m_table.InitTable(kTableId, 0, 0, 0, 0), 1) << glb->error.GetError(nullptr);
        m_serverStarted = true;
        m_client = std::make_unique<CPaigowClientTable>();
        m_client->SetPlayerId(player);
        m_client->SetUserName("Vera");
        ASSERT_EQ(m_client->InitTable(kTableId, 0, 0, 0, 0), 1) << glb->error.GetError(nullptr);
        m_client->SetCreateMode(0);
        ASSERT_NE(m_client->Window(), nullptr);
        m_pass = std::make_unique<CPassHook>([this] {
            if (!m_failure.empty())
                return;
            if (m_table.ServerHandler() != 1)
                m_failure = glb->error.GetError(nullptr);
            if (m_clientResult == 1 && (m_clientResult = m_client->ClientHandler()) == 0)
                m_failure = glb->error.GetError(nullptr);
            // The table's timer does not run on a held clock: the window follows
            // the table here.
            if (m_clockHeld) {
                FakeClock::Set(m_heldAt);
                m_client->Window()->Pass();
            }
        });
    }
    // "Sit here" of the middle seat, once it is offered.
    void SitDown()
    {
        ASSERT_TRUE(Until([&] {
            CControlBase* join = m_client->Window()->Dialog(110)->GetCtrl(122 + kSeat);
            return join && join->GetState() != XGUI_HIDDEN && m_client->joinAllowed;
        })) << m_failure;
        ClickControl(110, 122 + kSeat);
        ASSERT_TRUE(Until([&] {
            return m_client->IsOwnSeat(kSeat) && m_client->clientState == kClientStateCheckBets
                && m_client->IsAllowedToBet() && !m_client->betFinished;
        })) << m_failure;
    }

    // The middle of a control of one of the table's windows.
    void ClickControl(long window, long control)
    {
        long x = 0;
        long y = 0;
        long w = 0;
        long h = 0;
        ASSERT_EQ(m_client->Window()->ControlRect(window, control, &x, &y, &w, &h), 1) << window << "/" << control;
        ClickAt(x + w / 2, y + h / 2);
    }
    // A point of the player's card on a setting place (0 to 8) where that
    // card, and no other, is hit.
    bool PlacePoint(long place, long* x, long* y)
    {
        CPaigowClientView* view = m_client->Window()->View();
        long px = 0;
        if (!view->PlacePoint(place, &px, y))
            return false;
        const long action = place < kQvChoosePlaces ? kQvActionChooseFirst + place
                                                    : kQvActionLowFirst + place - kQvChoosePlaces;
        std::vector<long> xs;
        for (long at = 0; at < 800; ++at)
            if (view->CardActionAt(at, *y) == action)
                xs.push_back(at);
        if (xs.empty())
            return false;
        *x = xs[xs.size() / 2];
        return true;
    }

    // While the test clicks through the hand setting its clock stands: each
    // frame's rest would otherwise eat the player's time to set his hand.
    bool m_clockHeld = false;
    uint32_t m_heldAt = 0;
};

TEST_F(PaigowXvfbTest, APlayerBetsSetsHisHandByClicksIsPaidAndLeaves)
{
    Open(kQvMaxTimeOuts);
    ASSERT_FALSE(HasFatalFailure());
    // "Sit here" of the middle seat.
    ASSERT_TRUE(Until([&] {
        CControlBase* join = m_client->Window()->Dialog(110)->GetCtrl(122 + kSeat);
        return join && join->GetState() != XGUI_HIDDEN && m_client->joinAllowed;
    })) << m_failure;
    // The pointer on "Table info" shows the table's limits until it leaves.
    long ix = 0;
    long iy = 0;
    long iw = 0;
    long ih = 0;
    ASSERT_EQ(m_client->Window()->ControlRect(110, 303, &ix, &iy, &iw, &ih), 1);
    MoveTo(ix + iw / 2, iy + ih / 2);
    ASSERT_TRUE(PumpUntil([&] { return m_client->Window()->Popup() != nullptr; }, 3000));
    PumpUntil([] { return false; }, 200);
    std::vector<uint8_t> shown = Frame();
    MaskMoving(shown);
    EXPECT_EQ(CompareGoldenPng(shown, 800, 600, "qv_info"), "");
    Save("qv_info");
    MoveTo(ix + iw / 2, iy + ih + 60);
    ASSERT_TRUE(PumpUntil([&] { return m_client->Window()->Popup() == nullptr; }, 3000));
    ClickControl(110, 122 + kSeat);
    ASSERT_TRUE(Until([&] {
        return m_client->IsOwnSeat(kSeat) && m_client->clientState == kClientStateCheckBets
            && m_client->IsAllowedToBet() && !m_client->betFinished;
    })) << m_failure;
    CPaigowClientView* view = m_client->Window()->View();
    EXPECT_EQ(view->CurrentView(), kSeat);

    // Two chips of 5 on the seat's circle: the middle of its area on the
    // click map.
    long sumX = 0;
    long sumY = 0;
    long count = 0;
    for (long y = 0; y < 464; y += 2)
        for (long x = 0; x < 800; x += 2)
            if (m_client->Window()->AreaAt(x, y) == kSeat + 1) {
                sumX += x;
                sumY += y;
                ++count;
            }
    ASSERT_GT(count, 0);
    const long betX = sumX / count;
    const long betY = sumY / count;
    ASSERT_EQ(m_client->Window()->AreaAt(betX, betY), kSeat + 1);
    ClickAt(betX, betY);
    ClickAt(betX, betY);
    ASSERT_TRUE(Until([&] { return m_client->betDoneEnabled != 0; })) << m_failure;
    EXPECT_DOUBLE_EQ(m_client->hands[kSeat].bet, 10.0);
    PumpUntil([] { return false; }, 300);
    Save("qv_bets");
    // "Bet done" of the panel.
    CDialog* bets = m_client->panel->GetDialog(CPanel::kBetDlg);
    ASSERT_NE(bets, nullptr);
    long dx = 0;
    long dy = 0;
    long cx = 0;
    long cy = 0;
    long cw = 0;
    long ch = 0;
    bets->GetPos(dx, dy);
    bets->GetCtrl(CPanel::kBetDone)->GetPos(cx, cy);
    bets->GetCtrl(CPanel::kBetDone)->GetSize(cw, ch);
    ClickAt(dx + cx + cw / 2, dy + cy + ch / 2);
    ASSERT_TRUE(Until([&] { return m_client->betFinished != 0; })) << m_failure;
    // The deal lays the player's hand out before the dealer's. The count
    // stands past the player's hand for one pass only before it moves on to
    // the dealer's, whose deal time it then waits out: either is the moment.
    ASSERT_TRUE(Until([&] {
        return m_client->animating == kQvAnimDeal && m_client->handsDealt > kSeat && m_client->handsDealt <= kQvDealer;
    }))
        << m_failure;
    EXPECT_EQ(m_client->hands[kQvDealer].cardsReceived, 0);

    // The hand setting. The two aces (places 0 and 1) in the low hand foul
    // it: Done shows the dead-hand box, whose OK closes it; the aces go
    // back by clicks on the low places.
    ASSERT_TRUE(Until([&] { return m_client->animating == kQvAnimChoose; })) << m_failure;
    PumpUntil([] { return false; }, 300);
    m_heldAt = FakeClock::Now();
    m_clockHeld = true;
    const auto click = [&](long place) {
        long x = 0;
        long y = 0;
        ASSERT_TRUE(PlacePoint(place, &x, &y)) << "place " << place;
        ClickAt(x, y);
        ASSERT_TRUE(PumpUntil([&] { return m_client->animating == kQvAnimChoose && m_client->handAction == 0; }, 3000));
        PumpUntil([] { return false; }, 100);
    };
    click(0);
    click(1);
    ClickControl(138, 210); // Done
    ASSERT_TRUE(PumpUntil([&] { return m_client->Setting().DeadHandShown(); }, 3000));
    PumpUntil([] { return false; }, 200);
    std::vector<uint8_t> frame = Frame();
    MaskMoving(frame);
    EXPECT_EQ(CompareGoldenPng(frame, 800, 600, "qv_deadhand"), "");
    Save("qv_deadhand");
    ClickControl(228, 406); // its OK
    ASSERT_TRUE(PumpUntil([&] { return !m_client->Setting().DeadHandShown(); }, 3000));
    click(kQvChoosePlaces + 1);
    click(kQvChoosePlaces);
    EXPECT_EQ(m_client->Setting().PlaceCard(kQvChoosePlaces), -1);
    // The king and the queen (places 2 and 3) go to the low hand, then Done.
    for (long place : { 2L, 3L }) {
        long x = 0;
        long y = 0;
        ASSERT_TRUE(PlacePoint(place, &x, &y)) << "place " << place;
        ClickAt(x, y);
        ASSERT_TRUE(PumpUntil([&] { return m_client->animating == kQvAnimChoose && m_client->handAction == 0; }, 3000));
        PumpUntil([] { return false; }, 100);
    }
    EXPECT_EQ(m_client->Setting().PlaceCard(kQvChoosePlaces), xQvCards("Kd")[0]);
    EXPECT_EQ(m_client->Setting().PlaceCard(kQvChoosePlaces + 1), xQvCards("Qc")[0]);
    PumpUntil([] { return false; }, 300);
    frame = Frame();
    MaskMoving(frame);
    EXPECT_EQ(CompareGoldenPng(frame, 800, 600, "qv_setting"), "");
    Save("qv_setting");
    ClickControl(138, 210); // Done
    m_clockHeld = false;
    ASSERT_TRUE(Until([&] { return m_client->hands[kSeat].finished != 0; })) << m_failure;
    EXPECT_EQ(m_client->hands[kSeat].houseWay, 0);

    // Both hands win: the win of 9.50 (10 less the 5% commission) lies
    // beside the bet of 10 while the table pauses, then both go home.
    ASSERT_TRUE(Until([&] { return m_client->animating == kQvAnimFinalMoney; })) << m_failure;
    EXPECT_EQ(m_client->hands[kSeat].firstResult, 1);
    EXPECT_EQ(m_client->hands[kSeat].secondResult, 1);
    EXPECT_DOUBLE_EQ(m_client->hands[kSeat].outcome, 10.0);
    EXPECT_EQ(m_client->CashText(kSeat), "$990.00");
    // Each frame's rest passes on the table's clock: a few frames show it.
    PumpUntil([] { return false; }, 60);
    EXPECT_EQ(m_client->animating, kQvAnimFinalMoney);
    frame = Frame();
    MaskMoving(frame);
    EXPECT_EQ(CompareGoldenPng(frame, 800, 600, "qv_paid"), "");
    Save("qv_paid");
    ASSERT_TRUE(Until([&] { return m_client->hands[kSeat].settled != 0; })) << m_failure;
    PumpUntil([] { return false; }, 300);
    Save("qv_settled");
    EXPECT_EQ(m_client->CashText(kSeat), "$1009.50");

    // The next round opens: the money is booked and the player leaves.
    ASSERT_TRUE(Until([&] {
        return m_client->clientState == kClientStateCheckBets && m_client->IsAllowedToBet() && !m_client->betFinished;
    })) << m_failure;
    EXPECT_DOUBLE_EQ(m_client->SeatMoney(kSeat), 1009.5);
    PumpUntil([] { return false; }, 300);
    Save("qv_next");
    ClickControl(110, 1002); // "Leave table"
    ASSERT_TRUE(Until([&] { return m_client->wantExit != 0; })) << m_failure;
}

TEST_F(PaigowXvfbTest, ASeatLetGoByTheTableOpensTheIdleWindowWhoseOkOffersTheSeatsAgain)
{
    // One round without a bet frees the seat.
    Open(1);
    ASSERT_FALSE(HasFatalFailure());
    SitDown();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Until([&] { return m_client->idleShown != 0; })) << m_failure;
    EXPECT_EQ(m_client->PlayerSeat(), -1);
    PumpUntil([] { return false; }, 400);
    long x = 0;
    long y = 0;
    m_client->Window()->Dialog(200)->GetPos(x, y);
    EXPECT_LT(y, 600);
    const char* text = m_client->Window()->Dialog(200)->GetTextBuffer(201, 0);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text), m_client->texts.idleBefore + std::to_string(m_client->maxIdle) + m_client->texts.idleAfter);
    std::vector<uint8_t> frame = Frame();
    MaskMoving(frame);
    EXPECT_EQ(CompareGoldenPng(frame, 800, 600, "qv_idle"), "");
    Save("qv_idle");
    // Its OK closes it, and the free seats are offered again.
    ClickControl(200, 202);
    ASSERT_TRUE(Until([&] {
        CControlBase* join = m_client->Window()->Dialog(110)->GetCtrl(122 + kSeat);
        return m_client->idleShown == 0 && join && join->GetState() != XGUI_HIDDEN;
    })) << m_failure;
}

} // namespace
