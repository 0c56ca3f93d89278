// The pai gow table's view on an off-screen screen with the staged script
// and pictures, the client table playing against the real server table in
// this process: a played round drawn into the persistent picture (against
// a golden picture that was looked at), the player's hand set by clicks on
// his cards where the view shows them, and the card buttons that follow
// his setting places.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "CPaigowClientData.h"
#include "CPaigowClientTable.h"
#include "CPaigowClientView.h"
#include "CPaigowClientWindow.h"
#include "PaigowCards.h"
#include "TableFixture.h"
#include "common/testing/CCheatDeck.h"
#include "common/testing/ClientTableHarness.h"
#include "corekit/CRect.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/CJPGPic.h"
#include "corekit/base/CMemScreen.h"
#include "corekit/gui/CButton.h"
#include "corekit/gui/CControlWalk.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CWindow.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/testing/ScreenTestSupport.h"
#include "corekit/testing/TestFiles.h"
#include "corekit/win/CBMPPic.h"
#include "corekit/xHandler.h"
#include "corekit/xShade.h"
#include "feltview/CCamera.h"
#include "feltview/CCardTable.h"
#include "feltview/CObject.h"
#include "feltview/CPocket.h"

namespace {

constexpr long kTableId = 1032;
constexpr long kSeat = 2;
constexpr long kTableHeight = 464;

// Two aces, a king, a queen and low cards against a dealer without a pair,
// straight or flush: the player wins both hands.
const char* const kPlayer = "Ac Ad Kh Qs 9c 5d 3h";
const char* const kDealer = "3s 4h 6d 8c 2h Th Jd";

class CQvClientViewTest : public CClientTableHarness<CPaigowServerTable, CPaigowClientTable> {
protected:
    CQvClientViewTest()
        : CClientTableHarness({ "Vera", 1000, kTableId, 6000, 20 })
    {
    }
    void SetUp() override
    {
        CClientTableHarness::SetUp();
        if (HasFatalFailure())
            return;
        for (const char* folder : { "xrs", "pics", "fonts" })
            std::filesystem::create_directory_symlink(std::string(CASINO_STAGE_DIR) + "/" + folder, folder);
        m_bmp = std::make_unique<CBMPPic>();
        m_jpeg = std::make_unique<CJPGPic>();
        m_screen = std::make_unique<CMemScreen>(1);
        ASSERT_EQ(m_screen->AddWindowVideoMode(800, 600, 24, -1), 1);
        ASSERT_EQ(m_screen->InitModeRez(800, 600, 24, 1), 1);
        m_screen->SetPersistent(1);
        m_screen->SetPersistentMode(1);
        PreCalcShade24();
        glb->activeScreen = m_screen.get();
        ASSERT_EQ(m_script.Load("xrs/qv_main.xrs"), 1) << xCurrentErrorText();
        ASSERT_EQ(xQvReadTableData(m_script, &m_data), 1) << xCurrentErrorText();
        ASSERT_EQ(SetCameraFOV(m_data.hfov, m_data.vfov), 1);
    }
    void TearDown() override
    {
        m_view.reset();
        if (client) {
            client->ExitTable();
            client.reset();
        }
        SetCameraFOV(60, 46.826766);
        m_script.Free();
        if (glb)
            glb->activeScreen = nullptr;
        m_screen.reset();
        m_jpeg.reset();
        m_bmp.reset();
        DeleteShade();
        CClientTableHarness::TearDown();
    }

    // Seat 2 bets 10 and the round runs to the player's hand setting; the
    // view is made on the client table, looking from the player's seat.
    void BetAndDeal()
    {
        server.SetBetLimits(kQvTestBetLimits);
        server.SetTimeLimits(kQvTestTimeLimits);
        server.SetMaxTimeOuts(kQvMaxTimeOuts);
        server.SetDeck(new CCheatDeck(xQvCards(std::string(kPlayer) + " " + kDealer)));
        OpenTables();
        ASSERT_TRUE(RunUntil([&] { return client->playerIdsReceived && client->timeDiffDone == 1; }));
        ASSERT_EQ(client->SetWantToAllocSlot(kSeat + 1), 1) << xCurrentErrorText();
        ASSERT_TRUE(RunUntil([&] {
            return client->IsOwnSeat(kSeat) && client->clientState == kClientStateCheckBets && client->IsAllowedToBet()
                && !client->betFinished;
        }));
        client->SetCurrentChip(5);
        for (int chip = 0; chip < 2; ++chip) {
            ASSERT_EQ(client->PressBetArea(kSeat + 1, 1), 1);
            ASSERT_EQ(client->PressBetArea(kSeat + 1, 0), 1);
        }
        ASSERT_EQ(client->FinishBet(), 1);
        ASSERT_TRUE(RunUntil([&] { return client->animating == kQvAnimChoose; }));
        m_view = std::make_unique<CPaigowClientView>(*client, m_data, m_script);
        ASSERT_EQ(m_view->Init(), 1) << xCurrentErrorText();
        ASSERT_EQ(m_view->SetView(kSeat), 1) << xCurrentErrorText();
    }

    // The card objects of a pocket of the view's card table, bottom first.
    std::vector<CObject*> CardsOf(long pocket)
    {
        std::vector<CObject*> out;
        CPocket* p = m_view->Cards().GetPocket(pocket);
        for (long n = 1; p && n <= p->GetNumCards(); ++n) {
            CObject* object = nullptr;
            if (p->GetCard(&object, n) && object)
                out.push_back(object);
        }
        return out;
    }

    // Draws the table and lets the frame show it, once whatever flies
    // (cards, chip piles) has landed.
    void Draw()
    {
        ASSERT_EQ(m_view->Draw(), 1);
        for (int frame = 0; frame < 500 && m_view->Animate(); ++frame)
            xHandler();
        xHandler();
    }

    // The screen points of the row through the middle of the card on a
    // setting place (0 to 8) where that card is the one clicked.
    std::vector<long> VisibleRow(long place, long* y)
    {
        std::vector<long> xs;
        long x = 0;
        if (!m_view->PlacePoint(place, &x, y))
            return xs;
        const long action = place < kQvChoosePlaces ? kQvActionChooseFirst + place
                                                    : kQvActionLowFirst + place - kQvChoosePlaces;
        for (long at = 0; at < 800; ++at)
            if (m_view->CardActionAt(at, *y) == action)
                xs.push_back(at);
        return xs;
    }

    // Clicks the visible part of the card on setting place (0 to 8) of the
    // seat; the round runs until the table has taken the action.
    void ClickPlace(long place)
    {
        Draw();
        long y = 0;
        const std::vector<long> xs = VisibleRow(place, &y);
        ASSERT_FALSE(xs.empty()) << "place " << place;
        const long x = xs[xs.size() / 2];
        ASSERT_EQ(m_view->Click(x, y), 1) << "place " << place << " at " << x << ", " << y;
        ASSERT_TRUE(RunUntil([&] { return client->animating == kQvAnimChoose && client->handAction == 0; }));
    }

    // The table part of the screen at half size (each pixel the mean of
    // four), against tests/data/screen/<name>.ppm; a missing golden is
    // written and fails the test.
    std::string CompareTableGolden(const std::string& name)
    {
        const std::vector<uint8_t> rgb = ScreenRgb(*m_screen);
        const long w = 400;
        const long h = kTableHeight / 2;
        std::vector<uint8_t> half(static_cast<size_t>(3 * w * h));
        for (long y = 0; y < h; ++y)
            for (long x = 0; x < w; ++x)
                for (long c = 0; c < 3; ++c) {
                    long sum = 0;
                    for (long dy = 0; dy < 2; ++dy)
                        for (long dx = 0; dx < 2; ++dx)
                            sum += rgb[static_cast<size_t>(3 * ((2 * y + dy) * 800 + 2 * x + dx) + c)];
                    half[static_cast<size_t>(3 * (y * w + x) + c)] = static_cast<uint8_t>((sum + 2) / 4);
                }
        const std::string path = std::string(TestDataFolder()) + "/screen/" + name + ".ppm";
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            std::ofstream out(path, std::ios::binary);
            out << "P6\n" << w << " " << h << "\n255\n";
            out.write(reinterpret_cast<const char*>(half.data()), static_cast<std::streamsize>(half.size()));
            return "golden " + name + " was missing and has been written; look at it before committing";
        }
        std::string magic;
        long gw = 0;
        long gh = 0;
        long depth = 0;
        in >> magic >> gw >> gh >> depth;
        in.get();
        std::vector<uint8_t> golden(half.size());
        in.read(reinterpret_cast<char*>(golden.data()), static_cast<std::streamsize>(golden.size()));
        if (magic != "P6" || gw != w || gh != h || !in)
            return "golden " + name + " is not a picture of the table's size";
        long differ = 0;
        long first = -1;
        for (size_t i = 0; i < half.size(); i += 3)
            if (!std::equal(half.begin() + static_cast<long>(i), half.begin() + static_cast<long>(i) + 3,
                    golden.begin() + static_cast<long>(i))) {
                if (first < 0)
                    first = static_cast<long>(i / 3);
                ++differ;
            }
        if (differ == 0)
            return "";
        return name + ": " + std::to_string(differ) + " pixels differ, first at " + std::to_string(first % w) + ", "
            + std::to_string(first / w);
    }

    std::unique_ptr<CBMPPic> m_bmp;
    std::unique_ptr<CJPGPic> m_jpeg;
    std::unique_ptr<CMemScreen> m_screen;
    CResData m_script;
    TQvTableData m_data;
    std::unique_ptr<CPaigowClientView> m_view;
};

TEST_F(CQvClientViewTest, APlayedRoundLooksLikeTheGolden)
{
    BetAndDeal();
    if (HasFatalFailure())
        return;
    // The house way sets the player's hand; his hand is settled, the money
    // not yet gone home.
    client->OnButton(110, 220);
    ASSERT_TRUE(RunUntil([&] { return client->hands[kSeat].outcomeReceived == 1 && client->hands[kSeat].shown; }, 20000));
    ASSERT_EQ(client->hands[kSeat].settled, 0);
    ASSERT_GT(client->hands[kSeat].outcome, 0);
    Draw();
    CCardTable& cards = m_view->Cards();
    // Each playing hand shows five cards on its place and two on its low
    // place; nobody else sat.
    for (long hand = 0; hand < kQvHands; ++hand) {
        const bool plays = hand == kSeat || hand == kQvDealer;
        EXPECT_EQ(cards.GetPocket(hand)->GetNumCards(), plays ? kQvHandCards - kQvLowCards : 0) << "hand " << hand;
        EXPECT_EQ(cards.GetPocket(kQvLowPocket + hand)->GetNumCards(), plays ? kQvLowCards : 0) << "hand " << hand;
    }
    EXPECT_EQ(cards.GetPocket(kSeat)->GetCard(1), client->hands[kSeat].cards[kQvLowCards]);
    EXPECT_EQ(cards.GetPocket(kQvLowPocket + kSeat)->GetCard(1), client->hands[kSeat].cards[0]);
    EXPECT_EQ(CompareTableGolden("paigow_round_seat2"), "");
}

TEST_F(CQvClientViewTest, APictureDrawnOverTwoFramesOrFromWhatWasKeptIsTheOneDrawnWhole)
{
    BetAndDeal();
    if (HasFatalFailure())
        return;
    const auto table = [&] {
        CBitmap* persistent = m_screen->LockPersistentBitmap(0, 0, 0, 0);
        std::vector<uint8_t> rows(persistent->data, persistent->data + persistent->pitch * kTableHeight);
        m_screen->UnlockPersistentBitmap();
        return rows;
    };
    // Drawn from scratch: the view's cloth read again forgets what it kept.
    const auto whole = [&] {
        EXPECT_EQ(m_view->SetView(kSeat), 1);
        EXPECT_EQ(m_view->Draw(), 1);
        return table();
    };
    Draw();
    // Each new picture as a window draws it over two frames.
    const auto check = [&](const char* when) {
        ASSERT_EQ(m_view->Draw(true), 1);
        const std::vector<uint8_t> first = table();
        ASSERT_EQ(m_view->Animate() >= 0, true);
        ASSERT_EQ(m_view->Animate() >= 0, true);
        while (m_view->Animate())
            ;
        const std::vector<uint8_t> spread = table();
        // Kept: the same cards again come from the kept picture.
        ASSERT_EQ(m_view->Draw(true), 1);
        EXPECT_TRUE(table() == spread) << when << ": the kept picture";
        const std::vector<uint8_t> drawn = whole();
        EXPECT_TRUE(spread == drawn) << when << ": over two frames";
        EXPECT_FALSE(first == drawn) << when << ": the first frame shows it whole already";
    };
    // Each time the cards lie otherwise: a card clicked onto a low place,
    // then the hands set by the house way, shown and paid.
    ClickPlace(0);
    if (HasFatalFailure())
        return;
    check("a card moved low");
    client->OnButton(110, 220);
    ASSERT_TRUE(RunUntil([&] { return client->hands[kSeat].outcomeReceived == 1 && client->hands[kSeat].shown; }, 20000));
    check("the paid round");
}

TEST_F(CQvClientViewTest, TheHouseWayMarkAndTheWinPileShowOnlyForTheHandThatHasThem)
{
    BetAndDeal();
    if (HasFatalFailure())
        return;
    // Nothing is settled yet: no win pile at the seat's win anchor.
    Draw();
    long wx = 0;
    long wy = 0;
    m_view->Anchor(kQvWinRow, kSeat, &wx, &wy);
    const CRect winArea(wx - 8, wy - 4, wx + 8, wy + 2);
    const auto lit = [&](const CRect& area) {
        // Chips and marks are brighter than the dark cloth.
        const std::vector<uint8_t> rgb = ScreenRgb(*m_screen);
        long count = 0;
        for (long y = area.top; y <= area.bottom; ++y)
            for (long x = area.left; x <= area.right; ++x) {
                const size_t at = static_cast<size_t>(3 * (y * 800 + x));
                count += rgb[at] + rgb[at + 1] + rgb[at + 2] > 360 ? 1 : 0;
            }
        return count;
    };
    long mx = 0;
    long my = 0;
    m_view->Project(m_data.houseWayMark[2 * kSeat], m_data.houseWayMark[2 * kSeat + 1], &mx, &my);
    const CRect markArea(mx - 4, my - 2, mx + 4, my + 2);
    const long winBefore = lit(winArea);
    const long markBefore = lit(markArea);
    client->OnButton(110, 220);
    ASSERT_TRUE(RunUntil([&] { return client->hands[kSeat].outcomeReceived == 1 && client->hands[kSeat].shown; }, 20000));
    Draw();
    const long winSettled = lit(winArea);
    EXPECT_GT(winSettled, winBefore + 20) << "the win pile at " << wx << ", " << wy;
    EXPECT_GT(lit(markArea), markBefore + 10) << "the house-way mark at " << mx << ", " << my;
    // When the round is done the money flies home, pile after pile; the
    // mark stays.
    ASSERT_TRUE(RunUntil([&] { return client->hands[kSeat].settled == 1; }, 20000));
    ASSERT_EQ(m_view->Draw(), 1);
    long frames = 0;
    while (m_view->Animate() && frames < 1000)
        ++frames;
    // The bet's pile and the win's, each in its own flight.
    EXPECT_GE(frames, 2 * 15);
    Draw();
    EXPECT_EQ(lit(winArea), winBefore);
    EXPECT_GT(lit(markArea), markBefore + 10);
}

TEST_F(CQvClientViewTest, AWinIsPaidWholeFromTheDealerAndTheCommissionGoesBackToHim)
{
    BetAndDeal();
    if (HasFatalFailure())
        return;
    Draw();
    ASSERT_TRUE(m_view->Flights().empty());
    client->OnButton(110, 220);
    ASSERT_TRUE(RunUntil([&] { return client->hands[kSeat].outcomeReceived == 1 && client->hands[kSeat].shown; }, 20000));
    ASSERT_DOUBLE_EQ(client->hands[kSeat].outcome, 10.0) << "both hands win the bet of 10";
    ASSERT_EQ(m_view->Draw(), 1);
    // The whole outcome flies from the dealer onto the win's place and
    // lands there; then the house's 5 per cent leaves it for the dealer.
    const std::deque<CPaigowClientView::TFlight> flights = m_view->Flights();
    ASSERT_EQ(flights.size(), 2u);
    long wx = 0;
    long wy = 0;
    m_view->Anchor(kQvWinRow, kSeat, &wx, &wy);
    EXPECT_DOUBLE_EQ(flights[0].amount, 10.0);
    EXPECT_EQ(flights[0].to[0], wx);
    EXPECT_EQ(flights[0].to[1], wy);
    EXPECT_EQ(flights[0].stamp, 1);
    EXPECT_DOUBLE_EQ(flights[1].amount, 0.5);
    EXPECT_EQ(flights[1].from[0], wx);
    EXPECT_EQ(flights[1].from[1], wy);
    EXPECT_EQ(flights[1].to[0], flights[0].from[0]);
    EXPECT_EQ(flights[1].to[1], flights[0].from[1]);
    EXPECT_EQ(flights[1].stamp, 0);
    // One after the other: the commission leaves once the win has landed.
    long frames = 0;
    while (m_view->Flights().size() == 2 && frames < 500) {
        m_view->Animate();
        ++frames;
    }
    ASSERT_EQ(m_view->Flights().size(), 1u);
    EXPECT_GT(frames, 1);
    EXPECT_DOUBLE_EQ(m_view->Flights().front().amount, 0.5);
    while (m_view->Animate() && frames < 1000)
        ++frames;
    EXPECT_TRUE(m_view->Flights().empty());
}

TEST_F(CQvClientViewTest, ABankingPlayersMoneyLiesOnTheTableOnceAndGoesHomeLessTheCommissionOnHisWholeResult)
{
    BetAndDeal();
    if (HasFatalFailure())
        return;
    Draw();
    // The player at seat 2 banks with a bet of 10 and a cover of 100; seat
    // 0 loses its 20 to him, seat 4 wins 5 from him, the dealer's hand loses
    // its 10 to him: his result is 10 + 20 - 5 = 25, the house keeps 1.25.
    struct TCase {
        long seat;
        double bet;
        double outcome;
    };
    const TCase hands[] = { { 0, 20, -20 }, { 4, 5, 5 }, { kQvDealer, 10, -10 }, { kSeat, 10, 25 } };
    client->bankerSeat = kSeat;
    client->bankerKnown = 1;
    client->hands[kSeat].bankerCover = 100;
    // As the table keeps it from the dealer's outcome.
    client->hands[kSeat].bankerWin = 10;
    for (const TCase& c : hands) {
        TQvClientHand& h = client->hands[c.seat];
        h.playing = 1;
        h.bet = c.bet;
        h.outcome = c.outcome;
        h.outcomeReceived = 1;
        h.shown = 1;
        h.settled = 0;
    }
    Draw();
    ASSERT_TRUE(m_view->Flights().empty());
    const auto lying = [&](long row, long hand) {
        double amount = 0;
        for (const CPaigowClientView::TPile& pile : m_view->Piles())
            if (pile.row == row && pile.hand == hand)
                amount += pile.amount;
        return amount;
    };
    // The dealer's lost 10 lies once, on the banker's win place; his
    // winnings are the 20 seat 0 lost; his cover paid seat 4's 5.
    EXPECT_DOUBLE_EQ(lying(kQvWinRow, kSeat), 10.0);
    EXPECT_DOUBLE_EQ(lying(kQvWinRow, kQvDealer), 20.0);
    EXPECT_DOUBLE_EQ(lying(kQvCoverRow, kSeat), 95.0);
    EXPECT_DOUBLE_EQ(lying(kQvBetRow, kSeat), 10.0);
    EXPECT_DOUBLE_EQ(lying(kQvBetRow, kQvDealer), 0.0);
    double onTable = 0;
    for (long row = 0; row < kQvAnchorRows; ++row)
        onTable += lying(row, kSeat) + lying(row, kQvDealer);
    EXPECT_DOUBLE_EQ(onTable, 100.0 + 10.0 + 25.0) << "cover, bet and result";

    // His money is settled: everything goes home but the commission.
    client->hands[kSeat].settled = 1;
    ASSERT_EQ(m_view->Draw(), 1);
    const std::deque<CPaigowClientView::TFlight> flights = m_view->Flights();
    ASSERT_FALSE(flights.empty());
    // The last move takes the rest of his winnings home; every other move
    // goes there too but the commission's, to the dealer.
    const CPaigowClientView::TFlight& last = flights.back();
    double home = 0;
    double toDealer = 0;
    long commissions = 0;
    size_t commission = 0;
    for (size_t i = 0; i < flights.size(); ++i) {
        const CPaigowClientView::TFlight& f = flights[i];
        EXPECT_EQ(f.stamp, 0);
        if (f.to[0] == last.to[0] && f.to[1] == last.to[1]) {
            home += f.amount;
            continue;
        }
        toDealer += f.amount;
        commission = i;
        ++commissions;
    }
    EXPECT_EQ(commissions, 1) << "the commission leaves once";
    EXPECT_DOUBLE_EQ(toDealer, 1.25);
    EXPECT_DOUBLE_EQ(home, 100.0 + 10.0 + 25.0 - 1.25);
    // The commission leaves from his winnings on the dealer's win place,
    // the rest of them go home after it.
    long wx = 0;
    long wy = 0;
    m_view->Anchor(kQvWinRow, kQvDealer, &wx, &wy);
    EXPECT_EQ(flights[commission].from[0], wx);
    EXPECT_EQ(flights[commission].from[1], wy);
    EXPECT_LT(commission, flights.size() - 1);
    EXPECT_EQ(last.from[0], wx);
    EXPECT_DOUBLE_EQ(flights.back().amount, 18.75);
    for (int frame = 0; frame < 2000 && m_view->Animate(); ++frame) {
    }
    Draw();
    EXPECT_DOUBLE_EQ(lying(kQvWinRow, kSeat) + lying(kQvWinRow, kQvDealer) + lying(kQvCoverRow, kSeat), 0.0);
}

TEST_F(CQvClientViewTest, TheDiscardPileHoldsTheUnusedCardsAfterTheDealAndTheClearedHandsUntilTheNextBets)
{
    BetAndDeal();
    if (HasFatalFailure())
        return;
    CCardTable& cards = m_view->Cards();
    CPocket* pile = cards.GetPocket(kQvHolderPocket);
    ASSERT_NE(pile, nullptr);
    // One card shown for every three on the pile, face down, each a card's
    // thickness above the one under it.
    const auto expectPile = [&](long count) {
        ASSERT_EQ(pile->GetNumCards(), count);
        for (long k = 1; k <= count; ++k) {
            CObject* object = nullptr;
            ASSERT_TRUE(pile->GetCard(&object, k) && object) << "card " << k;
            EXPECT_EQ(pile->GetCard(k), kHiddenCard) << "card " << k;
            EXPECT_NEAR(object->Position().x, m_data.discard[0], 1e-9);
            EXPECT_NEAR(object->Position().y, m_data.tableY + static_cast<double>(k - 1) * m_data.cardThickness, 1e-9);
            EXPECT_NEAR(object->Position().z, m_data.discard[2], 1e-9);
        }
    };
    // The player and the dealer hold seven each: 39 cards of the 53 left.
    Draw();
    expectPile(13);
    // The cleared hands join the pile.
    client->OnButton(110, 220);
    ASSERT_TRUE(RunUntil([&] { return client->cardsCleared == 1; }, 20000));
    Draw();
    expectPile(17);
    // The next round's bets open on a table without cards.
    ASSERT_TRUE(RunUntil([&] { return client->cardsCleared == 0 && client->clientState == kClientStateCheckBets; }, 20000));
    Draw();
    expectPile(0);
}

TEST_F(CQvClientViewTest, DealtCardsFlyInFromTheCardHolderAndAHandTurnsOverAtItsReveal)
{
    BetAndDeal();
    if (HasFatalFailure())
        return;
    Draw();
    CCardTable& cards = m_view->Cards();
    const auto top = [&](long pocket) {
        CObject* object = nullptr;
        CPocket* p = cards.GetPocket(pocket);
        return p && p->GetNumCards() > 0 && p->GetCard(&object, p->GetNumCards()) ? object : nullptr;
    };
    // A deal as a window lays it out: no hand, then all of them. The
    // dealer's seven leave the card holder and land on his place.
    client->handsDealt = 0;
    ASSERT_EQ(m_view->Draw(), 1);
    client->handsDealt = kQvHands;
    ASSERT_EQ(m_view->Draw(), 1);
    CObject* card = top(kQvDealer);
    ASSERT_NE(card, nullptr);
    const felt::TVec3 rest = card->Position();
    ASSERT_EQ(m_view->Animate(), 1);
    const double holderX = m_data.cardHouse[0][kSeat];
    const double holderZ = m_data.cardHouse[2][kSeat];
    const auto distance = [](double x0, double z0, double x1, double z1) { return std::hypot(x1 - x0, z1 - z0); };
    EXPECT_LT(distance(card->Position().x, card->Position().z, holderX, holderZ),
        distance(rest.x, rest.z, holderX, holderZ) / 2)
        << "the first frame is near the holder";
    // The last frame lands it.
    long frames = 2;
    while (m_view->Animate() && frames < 100)
        ++frames;
    EXPECT_EQ(frames, static_cast<long>(m_data.deckSpeed[kQvDealer]));
    EXPECT_NEAR(card->Position().x, rest.x, 1e-9);
    EXPECT_NEAR(card->Position().z, rest.z, 1e-9);
    // Every card came to rest a little apart from the straight pile, within
    // the script's bounds.
    CPocket* dealer = cards.GetPocket(kQvDealer);
    long apart = 0;
    for (long k = 1; k <= dealer->GetNumCards(); ++k) {
        CObject* object = nullptr;
        ASSERT_TRUE(dealer->GetCard(&object, k) && object);
        const double dx = object->Position().x - (m_data.deckPos[2 * kQvDealer] + (k - 1) * m_data.deckOffset[2 * kQvDealer]);
        EXPECT_LE(std::fabs(dx), m_data.maxRandom[0] + 1e-9);
        apart += std::fabs(dx) > 1e-6 ? 1 : 0;
    }
    EXPECT_GT(apart, 0);

    // The dealer's hand lies face down until his reveal turns it over.
    client->OnButton(110, 220);
    ASSERT_TRUE(RunUntil([&] { return client->hands[kQvDealer].cardsReceived == 1; }, 20000));
    ASSERT_EQ(client->hands[kQvDealer].shown, 0);
    Draw();
    card = top(kQvDealer);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->Rotate().y, 0.0) << "face down";
    ASSERT_TRUE(RunUntil([&] { return client->hands[kQvDealer].shown == 1; }, 20000));
    ASSERT_FALSE(client->dealerRow) << "shown in place, not on the row";
    ASSERT_EQ(m_view->Draw(), 1);
    // Shown step by step: the two-card hand turns over on its first place
    // and its second card slides to the second; then the five-card hand
    // turns over on its first place and its top card slides on place by
    // place, leaving each card behind on its own.
    const std::vector<CObject*> low = CardsOf(kQvLowPocket + kQvDealer);
    const std::vector<CObject*> high = CardsOf(kQvDealer);
    ASSERT_EQ(low.size(), 2u);
    ASSERT_EQ(high.size(), 5u);
    std::vector<felt::TVec3> places;
    for (CObject* object : high)
        places.push_back(object->Position());
    const felt::TVec3 lowSecond = low[1]->Position();
    long frame = 0;
    long lowsUp = -1; // the first frame both low cards lie face up
    long highTurning = -1; // the first frame a high card turns
    std::vector<long> topAt; // the high places the top card placess over, in turn
    const auto near = [](const felt::TVec3& a, const felt::TVec3& b) {
        return std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.z - b.z) < 1e-6;
    };
    for (long more = 1; more && frame < 1000;) {
        more = m_view->Animate();
        ++frame;
        if (lowsUp < 0 && low[0]->Rotate().y == -180.0 && low[1]->Rotate().y == -180.0 && near(low[1]->Position(), lowSecond))
            lowsUp = frame;
        if (highTurning < 0 && high[0]->Rotate().y < 0)
            highTurning = frame;
        for (size_t j = 0; j < places.size(); ++j)
            if (near(high.back()->Position(), places[j]) && (topAt.empty() || topAt.back() != static_cast<long>(j)))
                topAt.push_back(static_cast<long>(j));
    }
    EXPECT_GT(lowsUp, 0);
    EXPECT_GE(highTurning, lowsUp) << "the five-card hand turns after the two-card hand is shown";
    EXPECT_EQ(topAt, (std::vector<long> { 0, 1, 2, 3, 4 })) << "the top card passes every place";
    EXPECT_EQ(frame, m_data.deckTurnSpeed * 2 + m_data.showSpeed * 5);
    for (size_t j = 0; j < places.size(); ++j) {
        EXPECT_TRUE(near(high[j]->Position(), places[j])) << "high card " << j;
        EXPECT_EQ(high[j]->Rotate().y, -180.0) << "face up";
    }

    // The round's end gathers every card onto the discard pile.
    client->animating = kQvAnimClear;
    ASSERT_EQ(m_view->Draw(), 1);
    card = top(kQvDealer);
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(m_view->Animate(), 1);
    while (m_view->Animate())
        ;
    EXPECT_NEAR(card->Position().x, m_data.discard[0], 1e-9);
    EXPECT_NEAR(card->Position().z, m_data.discard[2], 1e-9);
    client->animating = 0;
}

TEST_F(CQvClientViewTest, TheNearRailOfViewsZeroAndOneIsDrawnAgainOverACardComingOutFromUnderIt)
{
    BetAndDeal();
    ASSERT_FALSE(HasFatalFailure());
    // The table window with its view overlays alone.
    CDialog table;
    ASSERT_EQ(table.Create(&m_script, 110, nullptr, 0, nullptr), 1) << xCurrentErrorText();
    {
        CControlWalk walk(table, CControlWalk::EOrder::Forward);
        while (CControlBase* control = walk.Next())
            if (control->GetID() != 221 && control->GetID() != 222)
                control->SetState(XGUI_HIDDEN);
    }
    const auto at = [](const std::vector<uint8_t>& rgb, long i, long c) {
        return static_cast<long>(rgb[static_cast<size_t>(3 * i + c)]);
    };
    const auto same = [&](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, long i, long tolerance) {
        for (long c = 0; c < 3; ++c)
            if (std::labs(at(a, i, c) - at(b, i, c)) > tolerance)
                return false;
        return true;
    };
    // The cloth is a JPEG, the rail's picture keeps every pixel: they agree
    // within the JPEG's error.
    constexpr long kJpegError = 40;
    for (long view = 0; view < kQvViews; ++view) {
        SCOPED_TRACE("view " + std::to_string(view));
        ASSERT_EQ(m_view->SetView(view), 1) << xCurrentErrorText();
        CPaigowClientWindow::ShowViewOverlay(&table, view);
        // The cloth alone; then the deal, frame by frame: the cards leave
        // the card holder and fly to their places, drawn over the table
        // picture as a frame draws them, and the table window over them.
        client->handsDealt = 0;
        ASSERT_EQ(m_view->Draw(), 1);
        xHandler();
        table.HideWindow();
        xHandler();
        const std::vector<uint8_t> cloth = ScreenRgb(*m_screen);
        table.ShowWindow();
        client->handsDealt = kQvHands;
        ASSERT_EQ(m_view->Draw(), 1);
        long cardPixels = 0;
        long covered = 0;
        long coveredLikeTheRail = 0;
        long offTheRail = 0;
        long frames = 0;
        for (; frames < 200 && m_view->Animate(); ++frames) {
            const std::vector<uint8_t> cards = ScreenRgb(*m_screen);
            // The table window's overlays as the window draws them, over
            // the whole screen.
            m_screen->PushClip();
            m_screen->SetClip(0, 0, 799, 599);
            for (long id : { 221L, 222L })
                table.GetCtrl(id)->Draw(0, 0, 0);
            m_screen->PopClip();
            const std::vector<uint8_t> shown = ScreenRgb(*m_screen);
            for (long i = 0; i < 800 * kTableHeight; ++i) {
                const bool card = !same(cards, cloth, i, 0);
                const bool overlaid = !same(shown, cards, i, 0);
                cardPixels += card ? 1 : 0;
                if (card && overlaid) {
                    ++covered;
                    coveredLikeTheRail += same(shown, cloth, i, kJpegError) ? 1 : 0;
                }
                // Where no card is, the rail drawn again is the cloth's own.
                if (!card && !same(shown, cards, i, kJpegError))
                    ++offTheRail;
            }
            // The next frame starts from the table picture again.
            xHandler();
        }
        EXPECT_GT(frames, 1);
        ASSERT_GT(cardPixels, 0) << "the deal shows cards";
        // The rail's two soft edges (800 pixels long each) blend with the
        // felt and the floor in the cloth but with one colour in the rail's
        // own picture: a few of their pixels may differ more.
        EXPECT_LE(offTheRail, 2 * 800 / 10 * frames) << "the rail lies where the cloth has it";
        if (view < 2) {
            EXPECT_GT(covered, 0) << "a card under the rail is covered";
            EXPECT_GE(coveredLikeTheRail * 50, covered * 49) << "by the rail as the cloth draws it";
            EXPECT_LT(covered, cardPixels) << "the cards show above the rail";
        } else {
            EXPECT_EQ(covered, 0) << "nothing is drawn over the cards";
        }
    }
    table.Destroy();
}

TEST_F(CQvClientViewTest, TheCardsShowTheTwoBacksOfTheScriptInTurnFromRoundToRound)
{
    BetAndDeal();
    if (HasFatalFailure())
        return;
    // The colour of the dealer's face-down pile where it lies: red or blue
    // (the script's first and second back).
    const auto backColour = [&]() -> std::string {
        Draw();
        long x = 0;
        long y = 0;
        m_view->Project(m_data.deckPos[2 * kQvDealer] + 3 * m_data.deckOffset[2 * kQvDealer],
            m_data.deckPos[2 * kQvDealer + 1] + 3 * m_data.deckOffset[2 * kQvDealer + 1], &x, &y);
        const std::vector<uint8_t> rgb = ScreenRgb(*m_screen);
        long red = 0;
        long blue = 0;
        for (long dy = -2; dy <= 2; ++dy)
            for (long dx = -2; dx <= 2; ++dx) {
                const size_t at = static_cast<size_t>(3 * ((y + dy) * 800 + x + dx));
                red += rgb[at];
                blue += rgb[at + 2];
            }
        return red > blue + 100 ? "red" : blue > red + 100 ? "blue" : "neither";
    };
    // Each round: the house way sets the hand, the round ends, the next
    // round's bet of 10 is made and the cards are dealt.
    const auto nextRound = [&] {
        client->OnButton(110, 220);
        ASSERT_TRUE(RunUntil([&] { return client->clientState == kClientStateCheckBets && client->IsAllowedToBet()
                && !client->betFinished && !client->animating; }, 30000));
        client->SetCurrentChip(10);
        ASSERT_EQ(client->PressBetArea(kSeat + 1, 1), 1);
        ASSERT_EQ(client->PressBetArea(kSeat + 1, 0), 1);
        ASSERT_EQ(client->FinishBet(), 1);
        ASSERT_TRUE(RunUntil([&] { return client->animating == kQvAnimChoose; }, 30000));
    };
    std::vector<std::string> backs { backColour() };
    for (int round = 0; round < 2; ++round) {
        nextRound();
        if (HasFatalFailure())
            return;
        backs.push_back(backColour());
    }
    ASSERT_EQ(backs.size(), 3u);
    EXPECT_NE(backs[0], "neither");
    EXPECT_NE(backs[1], "neither");
    EXPECT_NE(backs[0], backs[1]);
    EXPECT_EQ(backs[2], backs[0]);
}

TEST_F(CQvClientViewTest, TheDealersCardsGoOntoTheRowCardByCardAndLeaveItTwoCardHandFirstThenOneByOne)
{
    BetAndDeal();
    if (HasFatalFailure())
        return;
    client->OnButton(110, 220);
    ASSERT_TRUE(RunUntil([&] { return client->hands[kQvDealer].cardsReceived == 1; }, 20000));
    ASSERT_EQ(client->hands[kQvDealer].shown, 0);
    Draw();
    const auto near = [](const felt::TVec3& a, double x, double z) {
        return std::fabs(a.x - x) < 1e-6 && std::fabs(a.z - z) < 1e-6;
    };
    const auto slot = [&](long k, double* x, double* z) {
        *x = m_data.dealerShow[0] + static_cast<double>(k) * m_data.dealerShowOffset[0];
        *z = m_data.dealerShow[1] + static_cast<double>(k) * m_data.dealerShowOffset[1];
    };
    // Onto the row, as the dealer's reveal begins: the seven turn over onto
    // the first slot, then the top card slides on slot by slot, leaving a
    // card behind on each.
    client->dealerRow = 1;
    ASSERT_EQ(m_view->Draw(), 1);
    const std::vector<CObject*> row = CardsOf(kQvDealer);
    ASSERT_EQ(row.size(), static_cast<size_t>(kQvHandCards));
    std::vector<long> topAt;
    long frames = 0;
    for (long more = 1; more && frames < 1000;) {
        more = m_view->Animate();
        ++frames;
        for (long k = 0; k < kQvHandCards; ++k) {
            double x = 0;
            double z = 0;
            slot(k, &x, &z);
            if (near(row.back()->Position(), x, z) && (topAt.empty() || topAt.back() != k))
                topAt.push_back(k);
        }
    }
    EXPECT_EQ(topAt, (std::vector<long> { 0, 1, 2, 3, 4, 5, 6 }));
    EXPECT_EQ(frames, m_data.deckTurnSpeed + (kQvHandCards - 1) * m_data.dealerShowSpeed);
    for (long k = 0; k < kQvHandCards; ++k) {
        double x = 0;
        double z = 0;
        slot(k, &x, &z);
        EXPECT_TRUE(near(row[static_cast<size_t>(k)]->Position(), x, z)) << "slot " << k;
        EXPECT_EQ(row[static_cast<size_t>(k)]->Rotate().y, -180.0) << "face up";
    }

    // Off the row once his hand is shown: the two-card hand first, then
    // the other five one after another from the last slot, gathering on his
    // place before they spread.
    client->dealerRow = 0;
    client->hands[kQvDealer].shown = 1;
    client->hands[kQvDealer].splitKnown = 1;
    ASSERT_EQ(m_view->Draw(), 1);
    const std::vector<CObject*> low = CardsOf(kQvLowPocket + kQvDealer);
    const std::vector<CObject*> high = CardsOf(kQvDealer);
    ASSERT_EQ(low.size(), 2u);
    ASSERT_EQ(high.size(), 5u);
    std::vector<felt::TVec3> lowRest;
    std::vector<felt::TVec3> highRest;
    for (CObject* object : low)
        lowRest.push_back(object->Position());
    for (CObject* object : high)
        highRest.push_back(object->Position());
    long lowsHome = -1;
    long firstHighLeaves = -1;
    std::vector<size_t> arrivals; // the high cards in the order they reach his place
    std::vector<felt::TVec3> start;
    for (CObject* object : high)
        start.push_back(object->Position());
    frames = 0;
    bool first = true;
    for (long more = 1; more && frames < 1000;) {
        more = m_view->Animate();
        ++frames;
        if (first) {
            for (size_t j = 0; j < high.size(); ++j)
                start[j] = high[j]->Position();
            first = false;
        }
        if (lowsHome < 0 && near(low[0]->Position(), lowRest[0].x, lowRest[0].z)
            && near(low[1]->Position(), lowRest[1].x, lowRest[1].z))
            lowsHome = frames;
        for (size_t j = 0; j < high.size(); ++j) {
            if (firstHighLeaves < 0 && !near(high[j]->Position(), start[j].x, start[j].z))
                firstHighLeaves = frames;
            if (near(high[j]->Position(), highRest[0].x, highRest[0].z)
                && std::find(arrivals.begin(), arrivals.end(), j) == arrivals.end())
                arrivals.push_back(j);
        }
    }
    EXPECT_GT(lowsHome, 0);
    EXPECT_GE(firstHighLeaves, lowsHome) << "the two-card hand leaves the row first";
    ASSERT_EQ(arrivals.size(), 5u);
    // From the last slot to the first: the slot each card lay on falls.
    for (size_t i = 1; i < arrivals.size(); ++i)
        EXPECT_GT(start[arrivals[i - 1]].x * m_data.dealerShowOffset[0] + start[arrivals[i - 1]].z * m_data.dealerShowOffset[1],
            start[arrivals[i]].x * m_data.dealerShowOffset[0] + start[arrivals[i]].z * m_data.dealerShowOffset[1])
            << "arrival " << i;
    for (size_t j = 0; j < high.size(); ++j) {
        EXPECT_TRUE(near(high[j]->Position(), highRest[j].x, highRest[j].z)) << "high card " << j;
        EXPECT_EQ(high[j]->Rotate().y, -180.0);
    }
}

TEST_F(CQvClientViewTest, ThePlayersSevenCardsStandOnHisChoosingPlacesWhileHeSetsThem)
{
    BetAndDeal();
    if (HasFatalFailure())
        return;
    Draw();
    // The seven cards stand on the seat's choosing places; the low places
    // are empty and the table's pockets hold nothing of the seat.
    for (long place = 0; place < kQvSettingPlaces; ++place)
        EXPECT_EQ(m_view->Cards().GetPocket(kQvChoosePocket + kQvSettingPlaces * kSeat + place)->GetNumCards(),
            place < kQvChoosePlaces ? 1 : 0);
    EXPECT_EQ(m_view->Cards().GetPocket(kSeat)->GetNumCards(), 0);
    EXPECT_EQ(m_view->Cards().GetPocket(kQvDealer)->GetNumCards(), kQvHandCards);
    EXPECT_EQ(CompareTableGolden("paigow_setting_seat2"), "");
}

TEST_F(CQvClientViewTest, ClicksOnTheCardsSetTheHandAndTheTableSendsIt)
{
    BetAndDeal();
    if (HasFatalFailure())
        return;
    Draw();
    // Each card of the row shows a part to click, left of the next one's,
    // and the last card shows its middle.
    long lastRight = -1;
    for (long place = 0; place < kQvChoosePlaces; ++place) {
        long y = 0;
        const std::vector<long> xs = VisibleRow(place, &y);
        ASSERT_FALSE(xs.empty()) << "place " << place;
        EXPECT_GT(xs.front(), lastRight) << "place " << place;
        EXPECT_EQ(xs.back() - xs.front() + 1, static_cast<long>(xs.size())) << "one stretch, place " << place;
        lastRight = xs.back();
    }
    long mx = 0;
    long my = 0;
    ASSERT_EQ(m_view->PlacePoint(kQvChoosePlaces - 1, &mx, &my), 1);
    EXPECT_EQ(m_view->CardActionAt(mx, my), kQvActionChooseFirst + kQvChoosePlaces - 1);
    // A point on the cloth away from every card is no action.
    EXPECT_EQ(m_view->CardActionAt(5, 5), kQvActionNone);
    EXPECT_EQ(m_view->Click(5, 5), 0);
    // The king and the queen go to the low hand; a click on a low card puts
    // it back, and again forward.
    ClickPlace(2);
    ClickPlace(3);
    ASSERT_EQ(client->Setting().PlaceCard(kQvChoosePlaces), xQvCards("Kh")[0]);
    ASSERT_EQ(client->Setting().PlaceCard(kQvChoosePlaces + 1), xQvCards("Qs")[0]);
    ClickPlace(kQvChoosePlaces + 1);
    EXPECT_EQ(client->Setting().PlaceCard(kQvChoosePlaces + 1), -1);
    EXPECT_EQ(client->Setting().PlaceCard(3), xQvCards("Qs")[0]);
    ClickPlace(3);
    Draw();
    EXPECT_EQ(m_view->Cards().GetPocket(kQvChoosePocket + kQvSettingPlaces * kSeat + 2)->GetNumCards(), 0);
    client->OnButton(110, 210);
    ASSERT_TRUE(RunUntil([&] { return client->hands[kSeat].finished; }));
    const std::vector<long> sent(server.players[kSeat]->cards, server.players[kSeat]->cards + kQvHandCards);
    EXPECT_EQ(sent, xQvCards("Kh Qs Ac Ad 9c 5d 3h"));
    // Once set, the hand lies on the table and clicks do nothing.
    Draw();
    EXPECT_EQ(m_view->Cards().GetPocket(kSeat)->GetNumCards(), kQvHandCards - kQvLowCards);
    EXPECT_EQ(m_view->CardActionAt(400, 300), kQvActionNone);
}

TEST_F(CQvClientViewTest, TheHouseWayTakenAfterAClickSetsTheHandOverTheClickedSplit)
{
    BetAndDeal();
    if (HasFatalFailure())
        return;
    ClickPlace(0);
    ASSERT_EQ(client->Setting().PlaceCard(kQvChoosePlaces), xQvCards("Ac")[0]);
    client->OnButton(110, 220);
    ASSERT_TRUE(RunUntil([&] { return client->hands[kSeat].finished; }));
    EXPECT_EQ(server.players[kSeat]->houseWay, 1);
    // Until the table shows the house way's split the seven lie together.
    Draw();
    EXPECT_EQ(client->settingRunning, 0);
    EXPECT_EQ(m_view->Cards().GetPocket(kSeat)->GetNumCards(), kQvHandCards);
    EXPECT_EQ(m_view->Cards().GetPocket(kQvLowPocket + kSeat)->GetNumCards(), 0);
    ASSERT_TRUE(RunUntil([&] { return client->hands[kSeat].splitKnown == 1; }, 20000));
    Draw();
    // The house way keeps the aces together: the king and queen lie on the
    // low place, and no card is left to click.
    CPocket* low = m_view->Cards().GetPocket(kQvLowPocket + kSeat);
    ASSERT_EQ(low->GetNumCards(), kQvLowCards);
    const std::vector<long> lowCards { low->GetCard(1), low->GetCard(2) };
    EXPECT_EQ(lowCards, xQvCards("Kh Qs"));
    EXPECT_EQ(m_view->Cards().GetPocket(kQvChoosePocket + kQvSettingPlaces * kSeat + kQvChoosePlaces)->GetNumCards(), 0);
    for (long x = 0; x < 800; x += 4)
        ASSERT_EQ(m_view->CardActionAt(x, 180), kQvActionNone) << x;
}

TEST_F(CQvClientViewTest, AScriptWithoutAPictureOrCardFileFailsTheSetUpWithItNamed)
{
    std::ifstream in("xrs/qv_main.xrs");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const struct {
        const char* line; // the start of the script line taken out
        const char* error;
    } cases[] = {
        { "    smallChipBm1 =", "CPaigowClientTable::ClientLoadBitmaps: Couldn't get small chip bitmap 1" },
        { "    smallChipBm4 =", "CPaigowClientTable::ClientLoadBitmaps:Couldn't get small chip bitmap 4" },
        { "    smallHouseWayBm =", "CPaigowClientTable::ClientLoadBitmaps:Couldn't get small house way bitmap" },
        { "    smallBankerBm =", "CPaigowClientTable::ClientLoadBitmaps:Couldn't get small banker puck bitmap" },
        { "    IDS_CARDS =", "CPaigowClientTable::InitCardTable: unable to find cardspath in res" },
        { "    IDS_CARDBACK1 =", "CPaigowClientTable::InitCardTable: unable to find cardspath in res" },
    };
    for (const auto& c : cases) {
        const size_t begin = text.find(std::string("\n") + c.line);
        ASSERT_NE(begin, std::string::npos) << c.line;
        std::string cut = text;
        cut.erase(begin + 1, cut.find('\n', begin + 1) - begin);
        CResData script;
        ASSERT_EQ(script.Import(cut.data()), 1) << c.line << ": " << xCurrentErrorText();
        CPaigowClientTable table;
        CPaigowClientView view(table, m_data, script);
        EXPECT_EQ(view.Init(), 0) << c.line;
        EXPECT_EQ(xCurrentErrorText(), c.error) << c.line;
    }
    // The whole script sets up, and a card file that cannot be read fails.
    std::string broken = text;
    const size_t cards = broken.find("pics/cards/cards.bmp");
    ASSERT_NE(cards, std::string::npos);
    broken.replace(cards, 20, "pics/cards/nocard.bmp");
    CResData script;
    ASSERT_EQ(script.Import(broken.data()), 1) << xCurrentErrorText();
    CPaigowClientTable table;
    EXPECT_EQ(CPaigowClientView(table, m_data, m_script).Init(), 1) << xCurrentErrorText();
    CPaigowClientView view(table, m_data, script);
    EXPECT_EQ(view.Init(), 0);
    EXPECT_EQ(xCurrentErrorText(), "CPaigowClientTable::InitCardTable: unable to load textures");
}

TEST_F(CQvClientViewTest, AViewThatDoesNotExistIsRefusedAndEveryViewShowsItsSeatsCirclesAndSettingPlaces)
{
    BetAndDeal();
    if (HasFatalFailure())
        return;
    for (const long view : { -1L, kQvViews }) {
        EXPECT_EQ(m_view->SetView(view), 0);
        EXPECT_NE(xCurrentErrorText().find("no view"), std::string::npos) << xCurrentErrorText();
        EXPECT_EQ(m_view->CurrentView(), kSeat);
    }
    // Each view sees the seat's bet circle under its bet anchor.
    for (long view = 0; view < kQvViews; ++view) {
        ASSERT_EQ(m_view->SetView(view), 1);
        for (long seat = 0; seat < kQvSeats; ++seat) {
            long x = 0;
            long y = 0;
            m_view->Anchor(kQvBetRow, seat, &x, &y);
            EXPECT_EQ(m_view->AreaAt(x, y), seat + 1) << "view " << view << ", seat " << seat;
        }
        // The view's own seat sets its hand where the player sees every
        // one of its nine places whole, above the panel.
        for (long place = 0; place < kQvSettingPlaces; ++place) {
            const long at = kQvSettingPlaces * view + place;
            const long pocket = kQvChoosePocket + at;
            const double x = m_data.deckPos[2 * pocket];
            const double z = m_data.deckPos[2 * pocket + 1];
            const double half = m_data.cardX * m_data.scaleChoose / 2;
            for (const double dx : { -half, half }) {
                long sx = 0;
                long sy = 0;
                ASSERT_EQ(m_view->Cards().ProjectPoint2Screen(x + dx, m_data.chooseYPos[at], z, &sx, &sy), 1);
                EXPECT_GE(sx / 2, 0) << "view " << view << ", place " << place;
                EXPECT_LT(sx / 2, 800) << "view " << view << ", place " << place;
                EXPECT_GE(sy / 2, 0) << "view " << view << ", place " << place;
                EXPECT_LT(sy / 2, kTableHeight) << "view " << view << ", place " << place;
            }
        }
    }
}

} // namespace

