// The pai gow table in a real X window, with its server table in the same
// process (play for fun) and a fixed deck: the player takes a seat with the
// mouse, bets two chips on his circle, ends his bets on the panel, puts his
// two aces into the low hand, is stopped by the dead-hand box, takes them
// back, sets his hand by clicking two cards into the low hand and pressing
// Done, sees both his hands win against the dealer, is paid less the 5%
// commission and leaves once the next round opens. Beside that road: the
// seat freed by the table, the bank offered to another player and to him
// (taken by a click, or refused for want of money), a window closed during
// the deal, a walk by taps through the panel's Options, the box of every
// few rounds answered by a click and by Escape, and the buttons over the
// table seen on the X server's own picture while the hands are dealt. The
// table at the dead hand, at the hand setting, at the bank offers and at
// the payment must equal the golden pictures (tests/xvfb/data/gui/), which
// were looked at before they were committed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <cstdio>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CPaigowClientTable.h"
#include "CPaigowClientView.h"
#include "CPaigowClientWindow.h"
#include "CPaigowServerTable.h"
#include "common/table/client/CClientCreateTable.h"
#include "common/table/panel/CPanel.h"
#include "common/table/xTableItems.h"
#include "common/testing/CCheatDeck.h"
#include "common/testing/CScriptedDB.h"
#include "common/testing/GameSetupChecks.h"
#include "common/testing/HiddenTableChecks.h"
#include "common/testing/TTableXvfbTest.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/TRGBA.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CButton.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CProgress.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/testing/xvfb/GoldenPicture.h"
#include "corekit/testing/xvfb/XvfbSession.h"
#include "corekit/testing/xvfb/XvfbWindowTest.h"
#include "corekit/win/SSysGlobals.h"
#include "corekit/win/xPlatform.h"
#include "corekit/xHandler.h"
#include "corekitcomm/xComm.h"
#include "feltview/CCardTable.h"
#include "feltview/CObject.h"
#include "feltview/CPocket.h"
#include "PaigowCards.h"

namespace {

constexpr long kTableId = 4012;
constexpr long kSeat = 2;
const long kLimits[kQvBetLimits] = { 5, 200, 10, 500, 25, 1000 };
// Time enough to set the hand while each frame's rest passes on the clock.
const long kTimes[kQvTimeLimits] = { 120, 120 };
// A short setting time, for a player who does not set his hand.
const long kShortTimes[kQvTimeLimits] = { 10, 10 };
// The player's two aces, king and queen against a dealer without a pair,
// straight or flush: a king-queen low hand and the aces above it win both.
const char* const kDeal = "Ac Ad Kh Qs 9c 5d 3h 3s 4h 6d 8c 2h Th Jd";

// The server table with, when bot is set, a second player in seat 0 who
// bets botBet in every round as soon as the other player's bet arrives and
// answers nothing else: an offer of the bank to him runs out, and the
// house way sets his hands.
class CBotSeatServerTable : public CPaigowServerTable {
public:
    static constexpr long kBotSeat = 0;

    long CheckIncomingBetData() override
    {
        const long ok = CPaigowServerTable::CheckIncomingBetData();
        if (!bot || SeatPlayer(kBotSeat) != bot || !players[kBotSeat] || players[kBotSeat]->finalFlag)
            return ok;
        players[kBotSeat]->bet = botBet;
        players[kBotSeat]->finalFlag = 1;
        if (!SetBetFlag(kBotSeat, 1) || !players[kBotSeat]->SendTableToPlayers(1, 1))
            return 0;
        return ok;
    }

    unsigned long bot = 0;
    double botBet = 10;
};

class PaigowXvfbTest : public TTableXvfbTest<CBotSeatServerTable, CPaigowClientTable> {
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
    // A table the player creates (createMode 1) is reserved for him and
    // asks his options first.
    void Open(long maxTimeOuts, const long* times = kTimes,
        const std::function<void(CBotSeatServerTable&)>& adjust = {}, double cash = 1000, long createMode = 0)
    {
        const unsigned long player = xCreateTestUser("Vera", cash);
        ASSERT_NE(player, 0u);
        m_player = player;
        if (adjust)
            adjust(m_table);
        m_table.SetBetLimits(kLimits);
        m_table.SetTimeLimits(times);
        m_table.SetMaxTimeOuts(maxTimeOuts);
        m_table.SetDeck(new CCheatDeck(xQvCards(kDeal)));
        if (createMode)
            m_table.SetReserveId(player);
        m_table.SetLocalPlayer(player);
        ASSERT_EQ(m_table.InitTable(kTableId, 0, 0, 0, 0), 1) << glb->error.GetError(nullptr);
        m_serverStarted = true;
        if (m_table.bot) {
            ASSERT_EQ(m_table.SendAllocateSlot(CBotSeatServerTable::kBotSeat, m_table.bot), 1)
                << glb->error.GetError(nullptr);
        }
        m_client = std::make_unique<CPaigowClientTable>();
        m_client->SetPlayerId(player);
        m_client->SetUserName("Vera");
        ASSERT_EQ(m_client->InitTable(kTableId, 0, 0, 0, 0), 1) << glb->error.GetError(nullptr);
        m_client->SetCreateMode(createMode);
        ASSERT_NE(m_client->Window(), nullptr);
        // As the game's loop holds a table for fun between rounds.
        m_table.holdNewRound = [this] { return m_client && m_client->BetweenRounds() != 0; };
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
    // Until the table offers a seat's "Sit here".
    void WaitForSitHere(long seat = kSeat)
    {
        ASSERT_TRUE(Until([&] {
            CControlBase* join = m_client->Window()->Dialog(110)->GetCtrl(122 + seat);
            return join && join->GetState() != XGUI_HIDDEN && m_client->joinAllowed;
        })) << m_failure;
    }
    // Whether the player may bet now and has not ended his bets.
    bool BetsOpen() const
    {
        return m_client->clientState == kClientStateCheckBets && m_client->IsAllowedToBet() && !m_client->betFinished;
    }
    // A click on a seat's "Sit here": the seat is his and his bets open.
    void TakeSeat(long seat = kSeat)
    {
        ClickControl(110, 122 + seat);
        ASSERT_TRUE(Until([&] { return m_client->IsOwnSeat(seat) && BetsOpen(); })) << m_failure;
    }
    // "Sit here" of a seat (the middle one unless told), once it is offered.
    void SitDown(long seat = kSeat)
    {
        ASSERT_NO_FATAL_FAILURE(WaitForSitHere(seat));
        TakeSeat(seat);
    }

    // Two chips of 5 on the seat's circle (the middle of its area on the
    // click map).
    void BetTwoChips()
    {
        long betX = 0;
        long betY = 0;
        CirclePoint(&betX, &betY);
        ASSERT_GE(betX, 0);
        ASSERT_EQ(m_client->Window()->AreaAt(betX, betY), kSeat + 1);
        ClickAt(betX, betY);
        ClickAt(betX, betY);
        ASSERT_TRUE(Until([&] { return m_client->betDoneEnabled != 0; })) << m_failure;
        EXPECT_DOUBLE_EQ(m_client->hands[kSeat].bet, 10.0);
    }
    // "Bet done" of the panel.
    void BetDone()
    {
        long x = 0;
        long y = 0;
        ASSERT_TRUE(PanelPoint(CPanel::kBetDlg, CPanel::kBetDone, &x, &y));
        ClickAt(x, y);
        ASSERT_TRUE(Until([&] { return m_client->betFinished != 0; })) << m_failure;
    }

    // The table with Bo in seat 0 (see CBotSeatServerTable), the bank
    // offered from the first round on, after `more`; the player, of `cash`,
    // sits down in the middle seat.
    void OpenWithBo(const std::function<void(CBotSeatServerTable&)>& more, double cash = 1000)
    {
        const unsigned long bot = xCreateTestUser("Bo", 1000);
        ASSERT_NE(bot, 0u);
        Open(
            kQvMaxTimeOuts, kShortTimes,
            [&](CBotSeatServerTable& table) {
                table.bot = bot;
                table.dealerBanksNext = 0;
                if (more)
                    more(table);
            },
            cash);
        ASSERT_FALSE(HasFatalFailure());
        SitDown();
    }
    // The frame, without what moves on its own, equals the golden picture
    // of that name; it is kept in the test's folder as well.
    void ExpectGolden(const char* name)
    {
        std::vector<uint8_t> frame = Frame();
        MaskMoving(frame);
        EXPECT_EQ(CompareGoldenPng(frame, 800, 600, name), "");
        Save(name);
    }
    // Pumps until the frame, without what moves on its own, stands (what
    // slides in has arrived, however slowly the machine draws), at most 5 s.
    void PumpUntilStill()
    {
        std::vector<uint8_t> last;
        std::vector<uint8_t> frame;
        for (int tried = 0; tried < 40 && (frame.empty() || frame != last); ++tried) {
            last = std::move(frame);
            PumpUntil([] { return false; }, 120);
            frame = Frame();
            MaskMoving(frame);
        }
    }
    // A round's bet: two chips, then "Bet done", once the bets are open.
    void PlayRoundBet()
    {
        ASSERT_TRUE(Until([&] { return BetsOpen(); })) << m_failure;
        BetTwoChips();
        ASSERT_FALSE(HasFatalFailure());
        BetDone();
    }
    // The middle of a control of a window (the dialog itself given).
    static bool DialogPoint(CDialog* dialog, long control, long* x, long* y)
    {
        CControlBase* c = dialog ? dialog->GetCtrl(control) : nullptr;
        if (!c)
            return false;
        long dx = 0;
        long dy = 0;
        long cx = 0;
        long cy = 0;
        long cw = 0;
        long ch = 0;
        dialog->GetPos(dx, dy);
        c->GetPos(cx, cy);
        c->GetSize(cw, ch);
        *x = dx + cx + cw / 2;
        *y = dy + cy + ch / 2;
        return true;
    }
    // The middle of a control of one of the panel's windows.
    bool PanelPoint(long window, long control, long* x, long* y)
    {
        return DialogPoint(m_client->panel->GetDialog(window), control, x, y);
    }
    // A tap on a control of one of the panel's windows.
    void TapPanel(long window, long control)
    {
        long x = 0;
        long y = 0;
        ASSERT_TRUE(PanelPoint(window, control, &x, &y)) << window << "/" << control;
        TapAt(x, y);
    }
    // A tap on a control of one of the table's windows.
    void TapControl(long window, long control)
    {
        long x = 0;
        long y = 0;
        ASSERT_TRUE(DialogPoint(m_client->Window()->Dialog(window), control, &x, &y)) << window << "/" << control;
        TapAt(x, y);
    }
    // The middle of a seat's betting circle.
    void CirclePoint(long* x, long* y, long seat = kSeat)
    {
        long sumX = 0;
        long sumY = 0;
        long count = 0;
        for (long py = 0; py < 464; py += 2)
            for (long px = 0; px < 800; px += 2)
                if (m_client->Window()->View()->AreaAt(px, py) == seat + 1) {
                    sumX += px;
                    sumY += py;
                    ++count;
                }
        *x = count ? sumX / count : -1;
        *y = count ? sumY / count : -1;
    }
    // The player's money as his seat shows it is what the server holds.
    void ExpectShownMoney()
    {
        const double money = xTestUserCash(m_player);
        char shown[32] = {};
        std::snprintf(shown, sizeof(shown), "$%.2f", money - m_client->hands[kSeat].bet);
        EXPECT_EQ(m_client->CashText(kSeat), shown);
    }
    // The box of every few rounds goes, the player stays, and the bets
    // open with his money shown as the server holds it.
    void BoxAnsweredPlayOn()
    {
        ASSERT_TRUE(Until([&] { return m_client->maxRoundBox == nullptr; }, 200, 3000)) << m_failure;
        EXPECT_EQ(m_client->leaveSent, 0);
        ASSERT_TRUE(Until([&] { return BetsOpen(); })) << m_failure;
        ExpectShownMoney();
    }
    // Whether one of the table's boxes stands on the screen.
    bool BoxShown(long window)
    {
        CDialog* box = m_client->Window()->Dialog(window);
        return box && !box->IsHidden();
    }

    // The middle of a control of one of the table's windows.
    void ClickControl(long window, long control)
    {
        long x = 0;
        long y = 0;
        ASSERT_TRUE(DialogPoint(m_client->Window()->Dialog(window), control, &x, &y)) << window << "/" << control;
        ClickAt(x, y);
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

    // A click on the player's card on a setting place, until the setting
    // has taken it.
    void ClickPlace(long place)
    {
        long x = 0;
        long y = 0;
        ASSERT_TRUE(PlacePoint(place, &x, &y)) << "place " << place;
        ClickAt(x, y);
        ASSERT_TRUE(PumpUntil([&] { return m_client->animating == kQvAnimChoose && m_client->handAction == 0; }, 3000));
    }
    // Once the hand setting has come and stands, its clock is held.
    void HoldTheClockAtTheSetting()
    {
        ASSERT_TRUE(Until([&] { return m_client->animating == kQvAnimChoose; })) << m_failure;
        PumpUntil([] { return false; }, 300);
        m_heldAt = FakeClock::Now();
        m_clockHeld = true;
    }

    // While the test clicks through the hand setting its clock stands: each
    // frame's rest would otherwise eat the player's time to set his hand.
    bool m_clockHeld = false;
    uint32_t m_heldAt = 0;
    unsigned long m_player = 0;
};

// Pixels of a card's white face along the window's top edge, between the
// discard pile and the program's Help, Options and Exit: only the cloth
// lies there.
long CardWhiteAlongTheTop(const std::vector<uint8_t>& frame)
{
    long count = 0;
    for (long y = 2; y <= 50; ++y)
        for (long x = 255; x < 632; ++x) {
            const size_t at = static_cast<size_t>(3 * (y * 800 + x));
            count += frame[at] > 230 && frame[at + 1] > 230 && frame[at + 2] > 230 ? 1 : 0;
        }
    return count;
}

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

TEST_F(PaigowXvfbTest, APlayerBetsSetsHisHandByClicksIsPaidAndLeaves)
{
    Open(kQvMaxTimeOuts);
    ASSERT_FALSE(HasFatalFailure());
    // "Sit here" of the middle seat.
    ASSERT_NO_FATAL_FAILURE(WaitForSitHere());
    // The pointer on "Table info" shows the table's limits until it leaves.
    long ix = 0;
    long iy = 0;
    long iw = 0;
    long ih = 0;
    ASSERT_EQ(m_client->Window()->ControlRect(110, 303, &ix, &iy, &iw, &ih), 1);
    MoveTo(ix + iw / 2, iy + ih / 2);
    ASSERT_TRUE(PumpUntil([&] { return m_client->Window()->Popup() != nullptr; }, 3000));
    PumpUntil([] { return false; }, 200);
    ExpectGolden("qv_info");
    MoveTo(ix + iw / 2, iy + ih + 60);
    ASSERT_TRUE(PumpUntil([&] { return m_client->Window()->Popup() == nullptr; }, 3000));
    ASSERT_NO_FATAL_FAILURE(TakeSeat());
    CPaigowClientView* view = m_client->Window()->View();
    EXPECT_EQ(view->CurrentView(), kSeat);
    // Nothing bet before: no rebet is offered. The table has no Rebet of
    // its own beside the panel's.
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(m_client->Window()->Dialog(110)->GetCtrl(190), nullptr);
    EXPECT_FALSE(m_client->panel->RebetShown());

    BetTwoChips();
    ASSERT_FALSE(HasFatalFailure());
    PumpUntil([] { return false; }, 300);
    Save("qv_bets");
    BetDone();
    ASSERT_FALSE(HasFatalFailure());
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
    ASSERT_NO_FATAL_FAILURE(HoldTheClockAtTheSetting());
    const auto click = [&](long place) {
        ClickPlace(place);
        PumpUntil([] { return false; }, 100);
    };
    click(0);
    click(1);
    ClickControl(138, 210); // Done
    ASSERT_TRUE(PumpUntil([&] { return m_client->Setting().DeadHandShown(); }, 3000));
    PumpUntil([] { return false; }, 200);
    ExpectGolden("qv_deadhand");
    ClickControl(228, 406); // its OK
    ASSERT_TRUE(PumpUntil([&] { return !m_client->Setting().DeadHandShown(); }, 3000));
    click(kQvChoosePlaces + 1);
    click(kQvChoosePlaces);
    EXPECT_EQ(m_client->Setting().PlaceCard(kQvChoosePlaces), -1);
    // The king and the queen (places 2 and 3) go to the low hand, then Done.
    for (long place : { 2L, 3L })
        ASSERT_NO_FATAL_FAILURE(click(place));
    EXPECT_EQ(m_client->Setting().PlaceCard(kQvChoosePlaces), xQvCards("Kh")[0]);
    EXPECT_EQ(m_client->Setting().PlaceCard(kQvChoosePlaces + 1), xQvCards("Qs")[0]);
    PumpUntil([] { return false; }, 300);
    ExpectGolden("qv_setting");
    // His cards are where he clicks them, and nowhere else.
    EXPECT_EQ(CardWhiteAlongTheTop(Frame()), 0) << "a copy of the player's cards along the top edge";
    ClickControl(138, 210); // Done
    m_clockHeld = false;
    ASSERT_TRUE(Until([&] { return m_client->hands[kSeat].finished != 0; })) << m_failure;
    EXPECT_EQ(m_client->hands[kSeat].houseWay, 0);

    // The dealer's seven turn over into his show row, each card on a slot
    // of its own in an order of the round's; then his two low cards and
    // his high five go to his hands in hand order. The row stands once its
    // cards have landed face up.
    CPocket* high = view->Cards().GetPocket(kQvDealer);
    CPocket* low = view->Cards().GetPocket(kQvLowPocket + kQvDealer);
    ASSERT_TRUE(Until(
        [&] {
            return m_client->dealerRow != 0 && high->GetNumCards() == kQvHandCards && high->GetCard(1) != kHiddenCard
                && !view->Cards().IsAnyPolyAnim();
        },
        20))
        << m_failure;
    const TQvClientHand& dealer = m_client->hands[kQvDealer];
    const TQvTableData& data = m_client->Window()->Data();
    std::vector<long> row;
    for (long n = 1; n <= kQvHandCards; ++n) {
        row.push_back(high->GetCard(n));
        CObject* object = nullptr;
        ASSERT_TRUE(high->GetCard(&object, n) && object);
        EXPECT_NEAR(object->Position().x, data.dealerShow[0] + static_cast<double>(n - 1) * data.dealerShowOffset[0], 1e-6);
        EXPECT_NEAR(object->Position().z, data.dealerShow[1] + static_cast<double>(n - 1) * data.dealerShowOffset[1], 1e-6);
    }
    EXPECT_TRUE(std::is_permutation(row.begin(), row.end(), std::begin(dealer.cards)));
    // The player's win waits for his hand's turn, though its outcome came.
    EXPECT_EQ(m_client->hands[kSeat].outcomeReceived, 1);
    EXPECT_TRUE(view->Flights().empty());
    Save("qv_row");
    ASSERT_TRUE(Until([&] { return m_client->dealerRow == 0 && dealer.shown; }, 20)) << m_failure;
    ASSERT_TRUE(Until([&] { return high->GetNumCards() == kQvHandCards - kQvLowCards; }, 20)) << m_failure;
    ASSERT_EQ(low->GetNumCards(), kQvLowCards);
    for (long n = 1; n <= kQvLowCards; ++n)
        EXPECT_EQ(low->GetCard(n), dealer.cards[n - 1]);
    for (long n = 1; n <= kQvHandCards - kQvLowCards; ++n)
        EXPECT_EQ(high->GetCard(n), dealer.cards[kQvLowCards + n - 1]);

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
    ExpectGolden("qv_paid");
    // The cloth reaches down to the panel: no black band between them.
    EXPECT_EQ(BlackBelowCloth(Frame(), 464, 489), 0) << "a black band between the cloth and the panel";
    EXPECT_EQ(m_client->Window()->Dialog(110)->GetCtrl(kQvCtrlOutcome)->GetState(), XGUI_HIDDEN)
        << "no outcome before the hand is settled";
    ASSERT_TRUE(Until([&] { return m_client->hands[kSeat].settled != 0; })) << m_failure;
    PumpUntil([] { return false; }, 300);
    Save("qv_settled");
    EXPECT_EQ(m_client->CashText(kSeat), "$1009.50");
    // The round reads at a glance: the win after the commission in one
    // gold line over the felt, until the next deal.
    ExpectLineShown(m_client->Window()->Dialog(110), kQvCtrlOutcome, "You win $9.50", 0xF0CE78);

    // The next round opens: the money is booked and the player leaves.
    ASSERT_TRUE(Until([&] { return BetsOpen(); })) << m_failure;
    EXPECT_DOUBLE_EQ(m_client->SeatMoney(kSeat), 1009.5);
    PumpUntil([] { return false; }, 300);
    Save("qv_next");
    // The next round offers the last bet again on the panel's Rebet.
    EXPECT_TRUE(m_client->panel->RebetShown());
    ClickControl(110, 1002); // "Leave table"
    ASSERT_TRUE(Until([&] { return m_client->wantExit != 0; })) << m_failure;
}

TEST_F(PaigowXvfbTest, WhileANewTablesOptionsWindowIsUpNothingOfTheTableShowsUntilItsOkOpensTheTable)
{
    // What the screen shows before the table: in the program, the join
    // table darkened under the options window (here a plain grey).
    ASSERT_EQ(PaintScreenBackgroundGrey(), 1);
    PumpUntil([] { return false; }, 200);
    const std::vector<uint8_t> before = Frame();
    ASSERT_EQ(GreyLeftInRows(before, 480, 480), 800) << "the grey did not reach the screen";
    ASSERT_NO_FATAL_FAILURE(Open(kQvMaxTimeOuts, kTimes, {}, 1000, 1));
    ASSERT_TRUE(Until([&] { return m_client->tableCreator && m_client->tableCreator->createState == 2; }))
        << m_failure;
    PumpUntil([] { return false; }, 400);
    const std::vector<uint8_t> options = Frame();
    Save("qv_create_options");
    CDialog* table = m_client->Window()->Dialog(110);
    ASSERT_NE(table, nullptr);
    // The seats' join buttons, names, cash, icons and frames, the round
    // meter, "Table info" and "Leave table", and the panel's
    // buttons stay undrawn while the options are chosen.
    std::vector<long> ids = { 132, 303, 1002 };
    for (long seat = 0; seat < kQvSeats; ++seat)
        for (long first : { 122, 127, 140, 175, 180 })
            ids.push_back(first + seat);
    for (long id : ids)
        EXPECT_EQ(ControlPixelsChanged(table, id, options, before), 0) << "control " << id << " drawn before the table";
    CDialog* buttons = m_client->panel->GetDialog(CPanel::kButtonDlg);
    for (long id : { CPanel::kHelp, CPanel::kOptions, CPanel::kExit })
        EXPECT_EQ(ControlPixelsChanged(buttons, id, options, before), 0) << "panel button " << id << " drawn";
    EXPECT_TRUE(table->IsHidden());
    EXPECT_TRUE(m_client->panel->IsHidden());

    // The options window's OK: the table answers the options and shows,
    // and the player sits down at it with his money untouched.
    ASSERT_NO_FATAL_FAILURE(
        TTableXvfbTest::ClickControl(&m_client->tableCreator->optionsDialog, CClientCreateTable::kAcceptButton));
    ASSERT_TRUE(Until([&] { return m_client->createMode == 0 && m_client->tableHidden == 0; })) << m_failure;
    EXPECT_EQ(m_client->leaveSent, 0) << "the options were refused";
    EXPECT_FALSE(table->IsHidden());
    ASSERT_NO_FATAL_FAILURE(SitDown());
    ExpectShownMoney();
    EXPECT_DOUBLE_EQ(xTestUserCash(m_player), 1000);
    // Nothing of what the screen showed before stays between the table
    // and the panel.
    PumpUntil([] { return false; }, 300);
    Save("qv_create_table");
    EXPECT_EQ(GreyLeftInRows(Frame(), 464, 489), 0) << "the old screen shows between the table and the panel";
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
    PumpUntilStill();
    long x = 0;
    long y = 0;
    m_client->Window()->Dialog(200)->GetPos(x, y);
    EXPECT_LT(y, 600);
    const char* text = m_client->Window()->Dialog(200)->GetTextBuffer(201, 0);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(m_client->maxIdle, 1);
    EXPECT_EQ(std::string(text), "You have sat out 1 round.");
    ExpectGolden("qv_idle");
    // Its OK closes it, and the free seats are offered again.
    ClickControl(200, 202);
    ASSERT_TRUE(Until([&] {
        CControlBase* join = m_client->Window()->Dialog(110)->GetCtrl(122 + kSeat);
        return m_client->idleShown == 0 && join && join->GetState() != XGUI_HIDDEN;
    })) << m_failure;
}

// The table was opened with 60 seconds to set a hand (its second time
// level). The player bets but lets the bet time run out: the hand setting
// still opens with its prompt and the whole minute on the seat's bar, waits
// for him, and takes the split he clicks.
TEST_F(PaigowXvfbTest, AfterTheBetTimeRanOutTheHandSettingHasTheTablesWholeTimeOnItsBarAndTakesThePlayersSplit)
{
    const long times[kQvTimeLimits] = { 30, 60 };
    Open(kQvMaxTimeOuts, times);
    ASSERT_FALSE(HasFatalFailure());
    TOptionsAnswer options({ { kQvGroupTime, 121 } });
    long rejected = 0;
    ASSERT_EQ(ParseTableOptions(&options.packet, options.count, &rejected, &m_table), 1);
    SitDown();
    ASSERT_FALSE(HasFatalFailure());
    BetTwoChips();
    ASSERT_FALSE(HasFatalFailure());
    // No "Bet done": the bet time ends the bets.
    ASSERT_TRUE(Until([&] { return m_client->animating == kQvAnimChoose; })) << m_failure;
    EXPECT_NE(m_client->betFinished, 0);
    PumpUntilStill();
    auto* meter = dynamic_cast<CProgress*>(m_client->Window()->Dialog(110)->GetCtrl(132));
    ASSERT_NE(meter, nullptr);
    EXPECT_NE(meter->GetState(), XGUI_HIDDEN);
    long low = 0;
    long high = 0;
    meter->GetRange(low, high);
    EXPECT_EQ(high, 60000);
    EXPECT_GT(meter->GetValue(), 50000) << "the bar does not show the minute";
    long x = 0;
    long y = 0;
    m_client->Window()->Dialog(138)->GetPos(x, y);
    EXPECT_LT(y, 600) << "no prompt to set the hand";
    ExpectGolden("qv_setting_time");
    // Forty seconds on, the setting still waits for him.
    const uint32_t opened = FakeClock::Now();
    ASSERT_TRUE(Until([&] { return FakeClock::Now() - opened >= 40000 || m_client->cardsSent != 0; })) << m_failure;
    EXPECT_EQ(m_client->cardsSent, 0) << "the house way went for the player before his time was up";
    EXPECT_EQ(m_client->animating, kQvAnimChoose);
    EXPECT_LT(meter->GetValue(), 25000);
    // The king and the queen to the low hand, then Done.
    m_heldAt = FakeClock::Now();
    m_clockHeld = true;
    for (long place : { 2L, 3L })
        ASSERT_NO_FATAL_FAILURE(ClickPlace(place));
    ClickControl(138, 210);
    m_clockHeld = false;
    ASSERT_TRUE(Until([&] { return m_client->hands[kSeat].finished != 0; })) << m_failure;
    EXPECT_EQ(m_client->hands[kSeat].houseWay, 0);
    EXPECT_EQ(m_table.players[kSeat]->houseWay, 0);
}

TEST_F(PaigowXvfbTest, AWindowClosedDuringTheDealLeavesOnceTheHandIsSettledBeforeTheNextRound)
{
    Open(kQvMaxTimeOuts, kShortTimes);
    ASSERT_FALSE(HasFatalFailure());
    SitDown();
    ASSERT_FALSE(HasFatalFailure());
    BetTwoChips();
    ASSERT_FALSE(HasFatalFailure());
    BetDone();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Until([&] { return m_client->animating == kQvAnimDeal; })) << m_failure;
    // The box that asks every few rounds whether to go on would come with
    // the next round.
    m_client->SetMaxRoundMsgData(0);
    // The player closes the window while his cards are dealt: the dealer
    // keeps him at the table until his hand is settled.
    ASSERT_EQ(xPlatInjectEvent(sglb->mainWindow, { EPlatEvent::Close }), 1);
    ASSERT_TRUE(Until([&] { return m_client->closeRequested != 0; })) << m_failure;
    ASSERT_FALSE(m_client->chatLines.empty());
    EXPECT_EQ(m_client->chatLines.back(), "<Dealer> " + m_client->texts.mayNotLeave);
    EXPECT_TRUE(m_client->IsOwnSeat(kSeat));
    EXPECT_EQ(m_client->leaveSent, 0);
    // Nobody sets his hand: the house way sets it when the time is up. The
    // hand wins both (aces above, king-queen below), and once it is settled
    // he leaves, before the next round and its box.
    ASSERT_TRUE(Until([&] { return m_client->wantExit != 0; }, 200, 60000)) << m_failure;
    EXPECT_EQ(m_client->hands[kSeat].houseWay, 1);
    EXPECT_NE(m_client->hands[kSeat].settled, 0);
    EXPECT_EQ(m_client->maxRoundBox, nullptr);
    EXPECT_DOUBLE_EQ(xTestUserCash(m_player), 1009.5);
    TakeDownAsTheEntryDoes();
}

TEST_F(PaigowXvfbTest, AnotherPlayersBankOfferKeepsThePlayerWaitingAndHisOwnHeTakesByAClick)
{
    // The bank goes round from seat 0, the first round's offer included.
    OpenWithBo({});
    ASSERT_FALSE(HasFatalFailure());

    // First round: the bank is offered to the player in seat 0. The player
    // waits under the wait-for-banker box until the offer runs out and the
    // dealer banks.
    PlayRoundBet();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Until([&] { return BoxShown(227); })) << m_failure;
    EXPECT_EQ(m_client->bankerSeat, CBotSeatServerTable::kBotSeat);
    EXPECT_FALSE(BoxShown(203));
    ASSERT_TRUE(Until([&] { return m_client->bankerKnown != 0; }, 200, 60000)) << m_failure;
    EXPECT_EQ(m_client->bankerSeat, kQvDealer);
    PumpUntil([] { return false; }, 100);
    EXPECT_FALSE(BoxShown(227));

    // Second round: after an offer the dealer banks once unasked.
    PlayRoundBet();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Until([&] { return m_client->bankerKnown != 0; }, 200, 60000)) << m_failure;
    EXPECT_EQ(m_client->bankerSeat, kQvDealer);
    EXPECT_FALSE(BoxShown(203));
    EXPECT_FALSE(BoxShown(227));

    // Third round: the offer comes to the player, whose money covers the
    // other bet. He takes the bank with "Yes".
    PlayRoundBet();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Until([&] { return BoxShown(203); }, 200, 60000)) << m_failure;
    EXPECT_EQ(m_client->bankerSeat, kSeat);
    PumpUntil([] { return false; }, 300);
    ExpectGolden("qv_bankoffer");
    ClickControl(203, 208);
    ASSERT_TRUE(Until([&] { return m_client->bankerKnown != 0; })) << m_failure;
    EXPECT_FALSE(BoxShown(203));
    EXPECT_EQ(m_client->bankerSeat, kSeat);
    EXPECT_EQ(m_table.bankerSeat, kSeat);
    // He covers the other player's bet; the dealer's hand plays his.
    EXPECT_DOUBLE_EQ(m_client->hands[kSeat].bankerCover, 10.0);
    EXPECT_DOUBLE_EQ(m_client->hands[kQvDealer].bet, 10.0);
    // The other player's hand is shown and settled against the player's
    // bank: its money moves between it and the player's piles.
    CPaigowClientView* view = m_client->Window()->View();
    const TQvClientHand& bo = m_client->hands[CBotSeatServerTable::kBotSeat];
    ASSERT_TRUE(Until([&] { return bo.shown && bo.outcomeReceived && !view->Flights().empty(); }, 20, 60000))
        << m_failure;
    // His two hands beat the player's: his win of 10 is paid out of the
    // player's cover, which it uses up, and the house's 5 per cent leaves
    // it for the dealer.
    ASSERT_DOUBLE_EQ(bo.outcome, 10.0);
    const std::deque<CPaigowClientView::TFlight> flights = view->Flights();
    ASSERT_EQ(flights.size(), 2u);
    long coverX = 0;
    long coverY = 0;
    long winX = 0;
    long winY = 0;
    view->Anchor(kQvCoverRow, kSeat, &coverX, &coverY);
    view->Anchor(kQvWinRow, CBotSeatServerTable::kBotSeat, &winX, &winY);
    EXPECT_DOUBLE_EQ(flights[0].amount, 10.0);
    EXPECT_EQ(flights[0].from[0], coverX);
    EXPECT_EQ(flights[0].from[1], coverY);
    EXPECT_EQ(flights[0].to[0], winX);
    EXPECT_EQ(flights[0].to[1], winY);
    EXPECT_DOUBLE_EQ(flights[1].amount, 0.5);
    EXPECT_EQ(flights[1].from[0], winX);
    EXPECT_EQ(flights[1].from[1], winY);
    // The round is settled by the server alone: what he has after it is
    // what his seat shows when the next round opens.
    ASSERT_TRUE(Until([&] { return m_client->animating == kQvAnimFinalMoney; }, 200, 60000)) << m_failure;
    PumpUntil([] { return false; }, 60);
    Save("qv_banker");
    ASSERT_TRUE(Until([&] { return BetsOpen(); }, 200, 60000)) << m_failure;
    const double money = xTestUserCash(m_player);
    EXPECT_DOUBLE_EQ(m_client->SeatMoney(kSeat), money);
    char shown[32] = {};
    std::snprintf(shown, sizeof(shown), "$%.2f", money);
    EXPECT_EQ(m_client->CashText(kSeat), shown);
}

TEST_F(PaigowXvfbTest, AnOfferThePlayerCannotCoverShowsTheNonBankerBoxWhoseOkLeavesTheBankToTheDealer)
{
    // The offer comes to seat 2 first; the other player's bet of 200 is
    // more than the player's 100 less his own bet cover.
    OpenWithBo(
        [](CBotSeatServerTable& table) {
            table.botBet = 200;
            table.bankerCandidate = kSeat;
        },
        100);
    ASSERT_FALSE(HasFatalFailure());
    BetTwoChips();
    ASSERT_FALSE(HasFatalFailure());
    BetDone();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Until([&] { return BoxShown(226); })) << m_failure;
    EXPECT_FALSE(BoxShown(203));
    PumpUntil([] { return false; }, 300);
    ExpectGolden("qv_nonbanker");
    ClickControl(226, 406);
    // The server has his word at once: the dealer banks without waiting
    // out the offer's time.
    ASSERT_TRUE(Until([&] { return m_client->bankerKnown != 0; }, 200, 3000)) << m_failure;
    EXPECT_FALSE(BoxShown(226));
    EXPECT_EQ(m_client->bankerSeat, kQvDealer);
    EXPECT_EQ(m_table.bankerSeat, kQvDealer);
}

TEST_F(PaigowXvfbTest, AWalkByTapsThroughOptionsTheRoundsBoxAnsweredByClickAndByEscapeAndEveryKindOfButton)
{
    Open(kQvMaxTimeOuts, kShortTimes);
    ASSERT_FALSE(HasFatalFailure());
    // The box that asks every few rounds whether to play on comes after
    // every round the player plays here.
    m_client->SetMaxRoundMsgData(0);
    // "Sit here", a button of the table's window, by a tap.
    ASSERT_NO_FATAL_FAILURE(WaitForSitHere());
    TapControl(110, 122 + kSeat);
    ASSERT_TRUE(Until([&] { return m_client->IsOwnSeat(kSeat) && m_client->IsAllowedToBet(); })) << m_failure;
    EXPECT_EQ(m_client->maxRoundBox, nullptr) << "the box came before a round was played";

    // The panel's Options, opened and closed by taps; then the game's own
    // buttons still answer: a chip of 25 and two taps on the circle.
    TapPanel(CPanel::kButtonDlg, CPanel::kOptions);
    PumpUntil([] { return false; }, 400);
    TapPanel(CPanel::kOptionsDlg, CPanel::kUsersDown);
    PumpUntil([] { return false; }, 400);
    TapPanel(CPanel::kChipDlg, CPanel::kFirstChip + 2);
    ASSERT_TRUE(Until([&] { return m_client->currentChip == 25; }, 200, 3000)) << m_failure;
    long x = 0;
    long y = 0;
    CirclePoint(&x, &y);
    ASSERT_GE(x, 0);
    TapAt(x, y);
    TapAt(x, y);
    ASSERT_TRUE(Until([&] { return m_client->hands[kSeat].bet == 50.0; }, 200, 3000)) << m_failure;
    ExpectShownMoney();
    TapPanel(CPanel::kBetDlg, CPanel::kBetDone);
    ASSERT_TRUE(Until([&] { return m_client->betFinished != 0; }, 200, 3000)) << m_failure;
    // The hand setting: "House way" by a tap.
    ASSERT_NO_FATAL_FAILURE(HoldTheClockAtTheSetting());
    TapControl(138, 220);
    m_clockHeld = false;
    ASSERT_TRUE(Until([&] { return m_client->hands[kSeat].finished != 0; })) << m_failure;
    EXPECT_EQ(m_client->hands[kSeat].houseWay, 1);

    // The round played, the box comes between the rounds, and the table
    // waits for it: no bet time runs under it, however long it stands.
    ASSERT_TRUE(Until([&] { return m_client->maxRoundBox != nullptr; }, 200, 60000)) << m_failure;
    // The aces above, the king and queen below win both against the
    // dealer's high cards, less 5%.
    EXPECT_DOUBLE_EQ(xTestUserCash(m_player), 1047.5);
    const uint32_t boxAt = FakeClock::Now();
    ASSERT_TRUE(Until([&] { return FakeClock::Now() - boxAt >= 60000; })) << m_failure;
    EXPECT_EQ(m_table.roundState, kRoundNewRound) << "the next round began under the box";
    EXPECT_NE(m_client->clientState, kClientStateCheckBets);
    // Dragged so that "Keep playing" lies over the seat's betting circle and
    // answered there by a tap; a tap on the box never reaches the circle
    // beneath it.
    ASSERT_TRUE(PutControlAt(m_client->maxRoundBox, kBoxButtonNo, x, y));
    PumpUntil([] { return false; }, 200);
    TapAt(x, y);
    BoxAnsweredPlayOn();
    ASSERT_FALSE(HasFatalFailure());
    // The bets open with their whole time.
    EXPECT_GT(m_client->TimeLeft(), (kQvBetSeconds - 2) * 1000);
    PumpUntil([] { return false; }, 300);
    ASSERT_EQ(m_client->Window()->AreaAt(x, y), kSeat + 1) << "the tap was not over the seat's circle";
    EXPECT_DOUBLE_EQ(m_client->hands[kSeat].bet, 0.0) << "the tap reached the circle beneath the box";
    EXPECT_DOUBLE_EQ(xTestUserCash(m_player), 1047.5);

    // Second round: the rebet by a tap on the panel's "Rebet", the house
    // way again; the box after it answered by Escape.
    TapPanel(CPanel::kBetDlg, CPanel::kRebet);
    ASSERT_TRUE(Until([&] { return m_client->hands[kSeat].bet == 50.0; }, 200, 3000)) << m_failure;
    ExpectShownMoney();
    TapPanel(CPanel::kBetDlg, CPanel::kBetDone);
    ASSERT_NO_FATAL_FAILURE(HoldTheClockAtTheSetting());
    TapControl(138, 220);
    m_clockHeld = false;
    ASSERT_TRUE(Until([&] { return m_client->maxRoundBox != nullptr; }, 200, 60000)) << m_failure;
    const double before = xTestUserCash(m_player);
    EXPECT_DOUBLE_EQ(before, 1095.0);
    PumpUntil([] { return false; }, 200);
    ASSERT_EQ(Tool({ "key", "Escape" }), 0);
    BoxAnsweredPlayOn();
    ASSERT_FALSE(HasFatalFailure());
    // A round watched without a bet brings no box.
    ASSERT_TRUE(Until([&] { return m_client->clientState != kClientStateCheckBets; }, 200, 60000)) << m_failure;
    ASSERT_TRUE(Until([&] { return m_client->clientState == kClientStateCheckBets || m_client->maxRoundBox; }, 200, 60000))
        << m_failure;
    EXPECT_EQ(m_client->maxRoundBox, nullptr);
    // "Leave table" with nothing on the table: he goes.
    TapControl(110, 1002);
    ASSERT_TRUE(Until([&] { return m_client->wantExit != 0; }, 200, 5000)) << m_failure;
    EXPECT_DOUBLE_EQ(xTestUserCash(m_player), before);
    TakeDownAsTheEntryDoes();
}

// The panel's options window slides up over the right seat's betting circle,
// drawn under the table's see-through window: a click on the window there is
// the window's alone and lays no chip; its Music box answers.
TEST_F(PaigowXvfbTest, AClickOnTheOptionsWindowOverTheRightSeatsCircleIsTheWindowsAlone)
{
    Open(kQvMaxTimeOuts);
    ASSERT_FALSE(HasFatalFailure());
    CPaigowClientView* view = m_client->Window()->View();
    // The seat whose circle lies furthest right.
    long right = -1;
    long rightX = -1;
    for (long py = 0; py < 464; py += 2)
        for (long px = 0; px < 800; px += 2) {
            const long area = view->AreaAt(px, py);
            if (area >= 1 && area <= kQvSeats && px > rightX) {
                rightX = px;
                right = area - 1;
            }
        }
    ASSERT_GE(right, 0);
    ASSERT_NO_FATAL_FAILURE(SitDown(right));

    CDialog* options = m_client->panel->GetDialog(CPanel::kOptionsDlg);
    ASSERT_NE(options, nullptr);
    long restX = 0, restY = 0;
    options->GetPos(restX, restY);
    long x = 0, y = 0;
    ASSERT_TRUE(PanelPoint(CPanel::kButtonDlg, CPanel::kOptions, &x, &y));
    ClickAt(x, y);
    x = restX;
    y = restY;
    ASSERT_TRUE(Until(CameToRest(options, restY, &x, &y))) << m_failure;
    long width = 0, height = 0;
    options->GetSize(width, height);
    long spotX = -1, spotY = -1;
    for (long py = y; py < y + height && spotX < 0; ++py)
        for (long px = x; px < x + width && spotX < 0; ++px)
            if (view->AreaAt(px, py) == right + 1) {
                spotX = px;
                spotY = py;
            }
    ASSERT_GE(spotX, 0) << "the options window covers no part of the seat's circle";
    ClickAt(spotX, spotY);
    PumpUntil([] { return false; }, 300);
    EXPECT_DOUBLE_EQ(m_client->hands[right].bet, 0.0) << "the click reached the circle beneath the options window";
    EXPECT_DOUBLE_EQ(xTestUserCash(m_player), 1000.0);
    CControlBase* music = options->GetCtrl(420010);
    ASSERT_NE(music, nullptr);
    const long musicBefore = music->GetState();
    // Its square, left of the text: the seat's own controls of the table's
    // window stand in front of the options window beside the text.
    long boxX = 0, boxY = 0, boxWidth = 0, boxHeight = 0;
    music->GetPos(boxX, boxY);
    music->GetSize(boxWidth, boxHeight);
    const long musicX = x + boxX + boxHeight / 2;
    const long musicY = y + boxY + boxHeight / 2;
    ClickAt(musicX, musicY);
    ASSERT_TRUE(Until([&] { return music->GetState() != musicBefore; })) << "the Music box did not answer";
    ClickAt(musicX, musicY);
    ASSERT_TRUE(Until([&] { return music->GetState() == musicBefore; })) << "the Music box did not answer";
    long okX = 0, okY = 0;
    ASSERT_TRUE(DialogPoint(options, CPanel::kUsersDown, &okX, &okY));
    ClickAt(okX, okY);
    ASSERT_TRUE(Until([&] {
        long nowX = 0, nowY = 0;
        options->GetPos(nowX, nowY);
        return nowY == restY;
    })) << m_failure;
    // With the window gone the circle takes the chip.
    ClickAt(spotX, spotY);
    ASSERT_TRUE(Until([&] { return m_client->hands[right].bet > 0.0; }, 200, 3000)) << m_failure;
}

// At the second seat the player looks at the table from its own view:
// the near rail stands before him, drawn again over the cards, and the
// deal's cards come out from under it; the round is set by the house way
// and paid, and the player leaves.
TEST_F(PaigowXvfbTest, AtTheSecondSeatTheDealsCardsComeOutFromUnderTheNearRail)
{
    constexpr long kSecondSeat = 1;
    Open(kQvMaxTimeOuts);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NO_FATAL_FAILURE(WaitForSitHere(kSecondSeat));
    CDialog* table = m_client->Window()->Dialog(110);
    // The watcher's view has no rail drawn again.
    EXPECT_EQ(table->GetCtrl(221)->GetState(), XGUI_HIDDEN);
    EXPECT_EQ(table->GetCtrl(222)->GetState(), XGUI_HIDDEN);
    ASSERT_NO_FATAL_FAILURE(TakeSeat(kSecondSeat));
    EXPECT_EQ(m_client->Window()->View()->CurrentView(), kSecondSeat);
    EXPECT_EQ(table->GetCtrl(221)->GetState(), XGUI_HIDDEN);
    EXPECT_NE(table->GetCtrl(222)->GetState(), XGUI_HIDDEN);
    long betX = 0;
    long betY = 0;
    CirclePoint(&betX, &betY, kSecondSeat);
    ASSERT_GE(betX, 0);
    ClickAt(betX, betY);
    ClickAt(betX, betY);
    ASSERT_TRUE(Until([&] { return m_client->betDoneEnabled != 0; })) << m_failure;
    EXPECT_DOUBLE_EQ(m_client->hands[kSecondSeat].bet, 10.0);
    MoveTo(5, 595);
    BetDone();
    ASSERT_FALSE(HasFatalFailure());
    // The deal: its cards come out from under the rail (the headless view
    // tests hold the rail's pixels over them); a picture of it is kept.
    ASSERT_TRUE(Until([&] { return m_client->animating == kQvAnimDeal && m_client->handsDealt > kSecondSeat; }))
        << m_failure;
    Save("qv_view1_deal");
    ASSERT_TRUE(Until([&] { return m_client->animating == kQvAnimChoose; })) << m_failure;
    ASSERT_EQ(m_client->animating, kQvAnimChoose);
    PumpUntil([] { return false; }, 300);
    ExpectGolden("qv_view1_setting");

    // "House way"; both hands win 10 less the commission.
    ClickControl(138, 220);
    ASSERT_TRUE(Until([&] { return m_client->hands[kSecondSeat].settled != 0; })) << m_failure;
    PumpUntil([] { return false; }, 300);
    ExpectLineShown(table, kQvCtrlOutcome, "You win $9.50", 0xF0CE78);
    EXPECT_EQ(m_client->CashText(kSecondSeat), "$1009.50");
    // His hand is settled and booked: the first "Leave table" lets him go
    // while the table still clears the round.
    EXPECT_DOUBLE_EQ(xTestUserCash(m_player), 1009.5);
    EXPECT_EQ(m_client->clientState, kClientStateGame);
    ClickControl(110, 1002); // "Leave table"
    ASSERT_TRUE(Until([&] { return m_client->wantExit != 0 || m_client->clientState != kClientStateGame; }))
        << m_failure;
    EXPECT_NE(m_client->wantExit, 0) << "the table kept him until the next round";
}

TEST_F(PaigowXvfbTest, TheButtonsOverTheTableStayOnTheScreenWhileTheHandsAreDealt)
{
    Open(kQvMaxTimeOuts);
    ASSERT_FALSE(HasFatalFailure());
    SitDown();
    ASSERT_FALSE(HasFatalFailure());
    BetTwoChips();
    ASSERT_FALSE(HasFatalFailure());
    // What the player sees (the X server's picture of the window, not the
    // frame being drawn): "Leave table" and "Table info" stand over the
    // table.
    struct TArea {
        long x, y, w, h;
    };
    std::vector<TArea> areas(2);
    ASSERT_EQ(m_client->Window()->ControlRect(110, 1002, &areas[0].x, &areas[0].y, &areas[0].w, &areas[0].h), 1);
    ASSERT_EQ(m_client->Window()->ControlRect(110, 303, &areas[1].x, &areas[1].y, &areas[1].w, &areas[1].h), 1);
    const auto shoot = [&](std::vector<std::vector<uint8_t>>* cut) {
        std::vector<uint8_t> window;
        long left = 0;
        long top = 0;
        std::string reason;
        if (!CenteredWindowShot(800, 600, window, left, top, reason))
            return reason;
        cut->clear();
        for (const TArea& a : areas) {
            std::vector<uint8_t> pixels;
            for (long y = a.y; y < a.y + a.h; ++y)
                pixels.insert(pixels.end(), window.begin() + 3 * (y * 800 + a.x), window.begin() + 3 * (y * 800 + a.x + a.w));
            cut->push_back(std::move(pixels));
        }
        return std::string();
    };
    PumpUntil([] { return false; }, 300);
    std::vector<std::vector<uint8_t>> before;
    ASSERT_EQ(shoot(&before), "");
    BetDone();
    ASSERT_FALSE(HasFatalFailure());
    // Every hand that is dealt redraws the table: the frame of the redraw
    // and the two after it are looked at, frame by frame.
    long dealt = m_client->handsDealt;
    long looked = 0;
    for (int frame = 0; frame < 2000 && m_client->animating != kQvAnimChoose && m_failure.empty(); ++frame) {
        FakeClock::Advance(20);
        xHandler();
        if (m_client->animating != kQvAnimDeal && looked == 0)
            continue;
        if (m_client->handsDealt != dealt) {
            dealt = m_client->handsDealt;
            looked = 3;
        }
        if (looked == 0)
            continue;
        --looked;
        std::vector<std::vector<uint8_t>> now;
        ASSERT_EQ(shoot(&now), "");
        for (size_t a = 0; a < areas.size(); ++a)
            EXPECT_TRUE(now[a] == before[a]) << "button " << a << " missing with " << dealt << " hands dealt";
    }
    ASSERT_TRUE(m_failure.empty()) << m_failure;
    EXPECT_EQ(m_client->animating, kQvAnimChoose);
}

// A table looked at from no seat, with nobody playing, stands still: its
// passes put nothing new on the display and send no packet, so the loop may
// wait for the player.
TEST_F(PaigowXvfbTest, AStillTableLookedAtFromNoSeatShowsNoFrameAndSendsNothing)
{
    ASSERT_NO_FATAL_FAILURE(Open(0));
    ASSERT_NO_FATAL_FAILURE(WaitForSitHere());
    ExpectRestsWhileStill();
}

} // namespace
