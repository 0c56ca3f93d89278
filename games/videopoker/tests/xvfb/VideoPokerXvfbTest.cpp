// Video poker in a real X window, with its server table in the same process
// (play for fun) and a deck in a known order: the player looks along the
// row, takes the machine in the middle, inserts a $5 chip with the mouse, bets five coins (which
// deals a pair of jacks), holds the two jacks, draws a third, sees the
// three of a kind paid, cashes out and leaves the table. The machines after
// the draw must equal the golden picture (tests/xvfb/data/gui/), which was
// looked at before it was committed; the blinking lamps are left out of it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CQFClientMachine.h"
#include "CQFClientTable.h"
#include "CQFFeltCards.h"
#include "CQFScreen.h"
#include "CQFServerMachine.h"
#include "CQFServerTable.h"
#include "QfBroadcasts.h"
#include "common/game/machine/CCounters.h"
#include "common/options/COptions.h"
#include "common/table/panel/CPanel.h"
#include "common/testing/CCheatDeck.h"
#include "common/testing/CScriptedDB.h"
#include "common/testing/TMachineTableHarness.h"
#include "common/testing/TTableXvfbTest.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/testing/xvfb/GoldenPicture.h"

namespace {

constexpr long kTableId = 7001;
constexpr double kCash = 1000;
// A pair of jacks first; held, the draw brings a third jack.
constexpr const char* kJacks = "Jd Jc 2h 5s 8c Jh 9s 4d";
// The middle machine's place and the centre of its card k's hold button
// (xrs/qf_main.xrs).
constexpr long kMiddleX = 220;
constexpr long kMiddleY = 46;
long HoldX(long card)
{
    return kMiddleX + 140 + (card - 2) * 52;
}

class VideoPokerXvfbTest : public TTableXvfbTest<CQFServerTable, CQFClientTable> {
protected:
    VideoPokerXvfbTest()
        : TTableXvfbTest({ "XvfbVideoPoker", { "xrs", "pics", "fonts", "sounds", "music" }, "sans12b.xbf" })
    {
    }
    void Settle(int ms)
    {
        PumpUntil([] { return false; }, ms);
    }
    // A button of the middle machine by its place on the cabinet.
    void ClickMachine(long x, long y) { ClickAt(kMiddleX + x, kMiddleY + y); }
    CQFClientMachine& Machine(long index) { return *m_client->QfMachine(index); }
    std::vector<long> Cards(long machine)
    {
        std::vector<long> cards;
        for (long i = 0; i < kQfHandCards; ++i)
            cards.push_back(Machine(machine).GetCard(i));
        return cards;
    }
    // The cards of the machine as they lie on its card table.
    std::vector<long> Shown(long machine)
    {
        CQFScreen* screen = Machine(machine).QfScreen();
        std::vector<long> cards;
        for (long i = 0; screen && screen->GetPicture() && i < kQfHandCards; ++i)
            cards.push_back(screen->GetPicture()->GetCardId(i));
        return cards;
    }
    // The lamps blink on timers of their own: the logos, the pay tables
    // (a winning row, or the light show of an empty machine), the signs
    // between hands in the hold lamps' row and the insert-coins signs of
    // the three places.
    // During a hand the middle's row shows only its hold lamps, which stand
    // still (middleHand).
    static void MaskBlinkingLamps(std::vector<uint8_t>& frame, bool middleHand = false)
    {
        for (long x : { -180L, 220L, 620L }) {
            PaintOver(frame, 800, x + 10, 46 + 6, 260, 30);
            PaintOver(frame, 800, x + 10, 46 + 40, 260, 110);
            if (!(middleHand && x == kMiddleX))
                PaintOver(frame, 800, x + 13, 46 + 158, 254, 11);
            PaintOver(frame, 800, x + 10, 46 + 320, 180, 14);
        }
    }
    // The player's client goes down and comes back in restore mode; the
    // table replays what it showed.
    void CrashAndRestore(unsigned long player)
    {
        m_pass.reset();
        m_client->ExitTable();
        m_client.reset();
        m_client = std::make_unique<CQFClientTable>();
        m_client->SetPlayerId(player);
        m_client->SetUserName("Eve");
        m_client->SetRestoreMode(1);
        ASSERT_EQ(m_client->InitTable(kTableId, 0, 0, 0, 0), 1) << glb->error.GetError(nullptr);
        m_client->SetCreateMode(0);
        m_clientResult = 1;
        RunTables();
    }
    // The pay table's rows and columns of the middle place that are lit.
    long PayLampsLit()
    {
        long lit = 0;
        for (long id = 301; id <= 319; ++id)
            lit += m_client->IsControlVisible(id);
        return lit;
    }
    // Eve at a table that deals the jacks first, looking at the row of
    // machines.
    void OpenTheJacksTable(unsigned long& player)
    {
        player = xCreateTestUser("Eve", kCash);
        ASSERT_NE(player, 0u);
        const std::vector<long> deck = xCardIds(kJacks);
        m_table.SetDeckMaker([deck] { return new CCheatDeck(deck); });
        m_table.SetBetLimits(kTestCoinValues);
        m_table.SetCoinIndex(0);
        ASSERT_NO_FATAL_FAILURE(OpenTables(player, "Eve", kTableId));
    }
    // "Play here" of the machine in the middle.
    void TakeTheMiddleMachine()
    {
        ClickAt(kMiddleX + 156 + 42, 22);
        ASSERT_TRUE(Until([&] { return m_client->GetOwnMachine() == 1 && m_client->GetVirtualMoney(1) > 0; }))
            << m_failure;
    }
    // The panel's chip of 5 dollars, then "Insert": 20 credits of 25 cents.
    void InsertFiveDollars()
    {
        ASSERT_TRUE(Until([&] { return m_client->IsMachineButtonEnabled(kCtlInsertMoney) == 1; })) << m_failure;
        ClickAt(70 + 24, 490 + 46 + 24);
        ClickMachine(14 + 40, 372 + 12);
        ASSERT_TRUE(Until([&] { return Machine(1).GetCredits() == 20 && m_table.credits[1] == 20; })) << m_failure;
    }
    // Eve at the jacks table: "Play here" takes the middle machine, and the
    // panel's chip of 5 dollars and "Insert" put 20 credits of 25 cents in it.
    void TakeTheMiddleMachineWithFiveDollars(unsigned long& player)
    {
        ASSERT_NO_FATAL_FAILURE(OpenTheJacksTable(player));
        ASSERT_TRUE(Until([&] { return m_client->IsMachineButtonEnabled(kCtlTakeMachine) == 1; })) << m_failure;
        ASSERT_NO_FATAL_FAILURE(TakeTheMiddleMachine());
        ASSERT_NO_FATAL_FAILURE(InsertFiveDollars());
    }
    // "Bet max" of the middle machine once it takes the press: five coins
    // staked and a hand dealt.
    void BetMax()
    {
        ASSERT_TRUE(Until([&] { return m_client->IsMachineButtonEnabled(kCtlBetMax) == 1; })) << m_failure;
        ClickMachine(100 + 40, 344 + 12);
    }
    // "HOLD" under the two jacks dealt first, until the server keeps them.
    void HoldTheJacks()
    {
        ClickAt(HoldX(0), kMiddleY + 294 + 10);
        ClickAt(HoldX(1), kMiddleY + 294 + 10);
        ASSERT_TRUE(Until([&] { return static_cast<CQFServerMachine*>(m_table.Machine(1))->holds == 0x18; }))
            << m_failure;
    }
    // "Deal/Draw" of the middle machine.
    void Draw() { ClickMachine(186 + 40, 344 + 12); }
    // "Cash out" of the middle machine once it takes the press.
    void CashOut()
    {
        ASSERT_TRUE(Until([&] { return m_client->IsMachineButtonEnabled(kCtlCashOut) == 1; })) << m_failure;
        ClickMachine(100 + 40, 372 + 12);
    }
    bool CardsAtRest(long machine)
    {
        CQFScreen* screen = Machine(machine).QfScreen();
        return screen && screen->GetCards() && !screen->GetCards()->IsTurning()
            && !screen->GetPicture()->IsAnyTurning();
    }
};

TEST_F(VideoPokerXvfbTest, APlayerInsertsBetsMaxHoldsTwoJacksDrawsAThirdCashesOutAndLeaves)
{
    unsigned long player = 0;
    ASSERT_NO_FATAL_FAILURE(OpenTheJacksTable(player));

    // The second machine stands in the middle, free: "Play here" takes it.
    ASSERT_TRUE(Until([&] { return m_client->IsMachineButtonEnabled(kCtlTakeMachine) == 1; })) << m_failure;
    EXPECT_EQ(m_client->GetViewMachine(), 1);
    Settle(300);
    Save("qf_lookon");
    // ">>" and "<<" look along the row: the curtain stands beyond either
    // end, and every machine's cards stand on its own glass.
    ClickAt(528, 22);
    ClickAt(528, 22);
    ASSERT_TRUE(Until([&] { return m_client->GetViewMachine() == 3; })) << m_failure;
    EXPECT_EQ(m_client->IsMachineButtonEnabled(kCtlScrollUp), 0);
    Settle(300);
    Save("qf_view3");
    for (int i = 0; i < 3; ++i)
        ClickAt(192, 22);
    ASSERT_TRUE(Until([&] { return m_client->GetViewMachine() == 0; })) << m_failure;
    EXPECT_EQ(m_client->IsMachineButtonEnabled(kCtlScrollDown), 0);
    Settle(300);
    Save("qf_view0");
    // The first machine's five cards rest face down in the middle, the
    // second's first three on the right: none is wiped out by where the
    // machines stood before.
    std::vector<uint8_t> view0 = Frame();
    MaskBlinkingLamps(view0);
    // The panel's news scroll on by themselves.
    PaintOver(view0, 800, 304, 520, 192, 72);
    EXPECT_EQ(CompareGoldenPng(view0, 800, 600, "qf_view0"), "");
    // No lamp of the left place stays lit on the curtain.
    for (long lamp : { 341L, 323L, 324L, 325L, 351L, 167L, 168L })
        EXPECT_EQ(m_client->IsControlVisible(lamp), 0) << lamp;
    ClickAt(528, 22);
    ASSERT_TRUE(Until([&] { return m_client->GetViewMachine() == 1; })) << m_failure;
    ASSERT_NO_FATAL_FAILURE(TakeTheMiddleMachine());
    EXPECT_DOUBLE_EQ(m_client->GetVirtualMoney(1), kCash);
    // Holding a machine, the player neither looks along the row nor takes
    // another one.
    ASSERT_TRUE(Until([&] { return m_client->IsMachineButtonEnabled(kCtlTakeMachine) == 0; })) << m_failure;
    EXPECT_EQ(m_client->IsMachineButtonEnabled(kCtlScrollUp), 0);
    EXPECT_EQ(m_client->IsMachineButtonEnabled(kCtlScrollDown), 0);

    // The empty machine plays its pay table's light show; between hands
    // "game over" stands in its hold lamps' row.
    ASSERT_TRUE(Until([&] { return PayLampsLit() > 0; }, 20)) << m_failure;
    EXPECT_EQ(m_client->IsControlVisible(188), 1);
    Save("qf_attract");
    // The show runs over the hands' rows alone, twice round here: no coin
    // column lights while no coin is bet.
    long columnsLit = 0;
    long rounds = 0;
    long lastTop = 0;
    ASSERT_TRUE(Until(
        [&] {
            for (long id = 301; id <= 305; ++id)
                columnsLit += m_client->IsControlVisible(id);
            const long top = m_client->IsControlVisible(319);
            rounds += top && !lastTop;
            lastTop = top;
            return rounds >= 3;
        },
        20))
        << m_failure;
    EXPECT_EQ(columnsLit, 0) << "a coin column lit on an empty machine";

    // The panel's chip of 5 dollars, then "Insert": 20 credits of 25 cents.
    ASSERT_NO_FATAL_FAILURE(InsertFiveDollars());
    EXPECT_DOUBLE_EQ(m_client->GetVirtualMoney(1), kCash - 5);
    // With money in, the show stops and leaves the pay table dark.
    ASSERT_TRUE(Until([&] { return PayLampsLit() == 0; }, 20)) << m_failure;
    Settle(500);
    EXPECT_EQ(PayLampsLit(), 0);

    // "Bet max" stakes five coins and deals: the cards turn up one by one.
    ASSERT_NO_FATAL_FAILURE(BetMax());
    ASSERT_TRUE(Until([&] { return m_client->GetSpinsSeen() == 1; })) << m_failure;
    EXPECT_EQ(Machine(1).GetState(), kQfClientHolding);
    EXPECT_EQ(Machine(1).GetBet(), 5);
    EXPECT_EQ(Machine(1).GetCredits(), 15);
    EXPECT_EQ(Cards(1), xCardIds("Jd Jc 2h 5s 8c"));
    ASSERT_TRUE(Until([&] { return CardsAtRest(1); })) << m_failure;
    EXPECT_EQ(Shown(1), xCardIds("Jd Jc 2h 5s 8c"));
    // A hand is on: neither sign of the time between hands shows.
    EXPECT_EQ(m_client->IsControlVisible(188), 0);
    EXPECT_EQ(m_client->IsControlVisible(190), 0);
    // The stake is booked at the deal.
    EXPECT_DOUBLE_EQ(xTestUserCash(player), kCash - 5 * 0.25);

    // "HOLD" under the two jacks: their lamps light and the server keeps them.
    ASSERT_TRUE(Until([&] { return m_client->IsMachineButtonEnabled(kQfCtlCard) == 1; })) << m_failure;
    ASSERT_NO_FATAL_FAILURE(HoldTheJacks());
    EXPECT_EQ(Machine(1).GetHolds(), 0x18);
    EXPECT_EQ(m_client->IsControlVisible(162), 1);
    EXPECT_EQ(m_client->IsControlVisible(163), 1);
    EXPECT_EQ(m_client->IsControlVisible(164), 0);
    // Five coins bet: the pay table's fifth column is lit.
    EXPECT_EQ(m_client->IsControlVisible(305), 1);
    EXPECT_EQ(m_client->IsControlVisible(304), 0);
    Settle(300);
    Save("qf_holding");

    // "Deal/Draw" draws: the three cards not held turn down and up again.
    Draw();
    ASSERT_TRUE(Until([&] { return m_client->GetSpinsSeen() == 2; })) << m_failure;
    EXPECT_EQ(Machine(1).GetState(), kMachinePlaying);
    EXPECT_EQ(Cards(1), xCardIds("Jd Jc Jh 9s 4d"));
    EXPECT_EQ(Machine(1).GetWinId(), 4);
    EXPECT_EQ(Machine(1).GetWinAmount(), 15);
    EXPECT_EQ(Machine(1).GetCredits(), 15 + 15);
    ASSERT_TRUE(Until([&] { return CardsAtRest(1); })) << m_failure;
    EXPECT_EQ(Shown(1), xCardIds("Jd Jc Jh 9s 4d"));
    EXPECT_DOUBLE_EQ(xTestUserCash(player), kCash - 5 * 0.25 + 15 * 0.25);
    // The hold lamps and the bet's column go out with the hand; "game
    // over" stands again.
    EXPECT_EQ(m_client->IsControlVisible(162), 0);
    EXPECT_EQ(m_client->IsControlVisible(305), 0);
    EXPECT_EQ(m_client->IsControlVisible(188), 1);
    EXPECT_EQ(Machine(1).GetLastBet(), 5);
    CCounters* counters = Machine(1).GetScreen()->GetCounters();
    ASSERT_NE(counters, nullptr);
    ASSERT_TRUE(Until([&] { return !counters->IsRunningUp() && counters->GetShownCredits() == 30; })) << m_failure;
    Settle(300);
    std::vector<uint8_t> frame = Frame();
    Save("qf_win_full");
    MaskBlinkingLamps(frame);
    // The cards of the machines nobody plays are whatever chance dealt them.
    for (long x : { -180L, 620L })
        PaintOver(frame, 800, x + 10, 46 + 154, 260, 84);
    EXPECT_EQ(CompareGoldenPng(frame, 800, 600, "qf_win"), "");

    // "Cash out" pays the 30 coins of 25 cents back; the machine is freed.
    ASSERT_NO_FATAL_FAILURE(CashOut());
    ASSERT_TRUE(Until([&] { return m_client->GetOwnMachine() == -1; })) << m_failure;
    EXPECT_DOUBLE_EQ(xTestUserCash(player), kCash - 5 + 30 * 0.25);
    EXPECT_EQ(Machine(1).GetCredits(), 0);
    Settle(500);
    Save("qf_cashed");
    // "Exit" of the panel leaves the table.
    ClickAt(640 + 110 + 20, 4 + 5 + 12);
    ASSERT_TRUE(Until([&] { return m_client->wantExit != 0; })) << m_failure;
}

// Off the happy road: "Exit" with credits in the machine is refused, the
// sounds are switched off in the options, another player's hand plays on
// the right neighbour, the client goes down while holding and the restored
// table draws on, and the cash-out drops its coins.
TEST_F(VideoPokerXvfbTest, ExitWithCreditsOptionsAnotherPlayersHandARestoreWhileHoldingAndTheCashOutsCoins)
{
    unsigned long player = 0;
    ASSERT_NO_FATAL_FAILURE(TakeTheMiddleMachineWithFiveDollars(player));

    // "Exit" with 20 credits in the machine: the player stays, nothing is
    // booked.
    ClickAt(640 + 110 + 20, 4 + 5 + 12);
    Settle(1000);
    EXPECT_EQ(m_client->wantExit, 0);
    EXPECT_EQ(m_client->GetOwnMachine(), 1);
    EXPECT_EQ(m_table.credits[1], 20);
    EXPECT_DOUBLE_EQ(xTestUserCash(player), kCash);

    // The options, up from the panel: the sound effects switched off, OK.
    CPanel* panel = m_client->panel;
    ASSERT_NE(panel, nullptr);
    CDialog* options = panel->GetDialog(CPanel::kOptionsDlg);
    ASSERT_NE(options, nullptr);
    long restX = 0, restY = 0;
    options->GetPos(restX, restY);
    ClickAt(719, 20);
    ASSERT_TRUE(Until([&] { return panel->IsOptionsUp() != 0; })) << "Options did not open";
    long x = 0, y = 0;
    ASSERT_TRUE(PumpUntil(CameToRest(options, restY, &x, &y), 10000));
    Settle(300);
    Save("qf_options");
    ClickAt(x + 16 + 8, y + 62 + 9);
    ClickAt(x + 160, y + 13);
    ASSERT_TRUE(Until([&] { return panel->IsOptionsUp() == 0; })) << "OK did not answer";
    bool sounds = true;
    ASSERT_NE(panel->GetOptions(), nullptr);
    ASSERT_TRUE(panel->GetOptions()->GetBool(kOptionSoundOn, &sounds));
    EXPECT_FALSE(sounds) << "the sound effects box did not answer";
    EXPECT_EQ(m_client->GetOwnMachine(), 1) << "a click on the options reached the machines";
    EXPECT_EQ(m_table.credits[1], 20);

    // Another player on the right neighbour deals, holds his first three
    // cards and draws a royal flush: his cards turn on his glass, his hold
    // lamps light and his pay table blinks the royal flush's row.
    const TQfOtherHand other { 2, player + 100 };
    ASSERT_EQ(m_client->HandleAllocate(2, other.playerId, 1), 1) << glb->error.GetError(nullptr);
    const std::vector<long> dealt = xCardIds("Ac Kc Qc 3h 7s");
    ASSERT_EQ(xSendQfDealFirst(m_table, other, 5, 35, 0, dealt.data()), 1);
    ASSERT_TRUE(Until([&] { return Machine(2).GetState() == kQfClientHolding && CardsAtRest(2); })) << m_failure;
    EXPECT_EQ(Shown(2), dealt);
    ASSERT_EQ(xSendQfHold(m_table, other, 0x1c), 1);
    ASSERT_TRUE(Until([&] { return Machine(2).GetHolds() == 0x1c; })) << m_failure;
    for (long lamp : { 170L, 171L, 172L })
        EXPECT_EQ(m_client->IsControlVisible(lamp), 1) << lamp;
    Settle(300);
    Save("qf_other_holds");
    const std::vector<long> royal = xCardIds("Ac Kc Qc Jc Tc");
    ASSERT_EQ(xSendQfDealFinal(m_table, other, 35 + 4000, kQfWinRoyalFlush, 4000, 40.0, royal.data()), 1);
    ASSERT_TRUE(Until([&] { return Machine(2).GetState() == kMachinePlaying && CardsAtRest(2); })) << m_failure;
    EXPECT_EQ(Shown(2), royal);
    EXPECT_EQ(Machine(2).GetWinId(), kQfWinRoyalFlush);
    EXPECT_DOUBLE_EQ(m_client->GetVirtualMoney(2), 40.0);
    for (long lamp : { 170L, 171L, 172L })
        EXPECT_EQ(m_client->IsControlVisible(lamp), 0) << lamp;
    ASSERT_TRUE(Until([&] { return m_client->IsControlVisible(339) == 1; })) << "his royal flush's row";
    Save("qf_other_royal");
    // The player's own machine is untouched.
    EXPECT_EQ(Machine(1).GetCredits(), 20);
    EXPECT_EQ(Machine(1).GetState(), kMachinePlaying);

    // "Bet max" deals the pair of jacks; the two are held.
    ASSERT_NO_FATAL_FAILURE(BetMax());
    ASSERT_TRUE(Until([&] { return Machine(1).GetState() == kQfClientHolding && CardsAtRest(1); })) << m_failure;
    ASSERT_TRUE(Until([&] { return m_client->IsMachineButtonEnabled(kQfCtlCard) == 1; })) << m_failure;
    ASSERT_NO_FATAL_FAILURE(HoldTheJacks());
    EXPECT_DOUBLE_EQ(xTestUserCash(player), kCash - 5 * 0.25);

    // The client goes down while holding. Restored, the machine holds the
    // same cards with the same two held, its lamps lit, the money outside
    // it as it was, and only Deal/Draw and the holds to press.
    ASSERT_NO_FATAL_FAILURE(CrashAndRestore(player));
    ASSERT_TRUE(Until([&] {
        return m_client->reconnectEnded != 0 && m_client->GetOwnMachine() == 1
            && Machine(1).GetState() == kQfClientHolding && CardsAtRest(1);
    })) << m_failure;
    EXPECT_EQ(Shown(1), xCardIds("Jd Jc 2h 5s 8c"));
    EXPECT_EQ(Machine(1).GetHolds(), 0x18);
    EXPECT_EQ(Machine(1).GetCredits(), 15);
    EXPECT_DOUBLE_EQ(m_client->GetVirtualMoney(1), kCash - 5);
    ASSERT_TRUE(Until([&] { return m_client->IsMachineButtonEnabled(kCtlSpin) == 1; })) << m_failure;
    EXPECT_EQ(m_client->IsMachineButtonEnabled(kCtlCashOut), 0);
    EXPECT_EQ(m_client->IsMachineButtonEnabled(kCtlBetMax), 0);
    for (long lamp : { 162L, 163L, 305L })
        EXPECT_EQ(m_client->IsControlVisible(lamp), 1) << lamp;
    for (long lamp : { 164L, 165L, 166L, 188L, 190L })
        EXPECT_EQ(m_client->IsControlVisible(lamp), 0) << lamp;
    Settle(300);
    std::vector<uint8_t> restored = Frame();
    Save("qf_restored");
    MaskBlinkingLamps(restored, true);
    PaintOver(restored, 800, 304, 520, 192, 72);
    // The neighbours' cards are whatever chance dealt them.
    for (long nx : { -180L, 620L })
        PaintOver(restored, 800, nx + 10, 46 + 154, 260, 84);
    EXPECT_EQ(CompareGoldenPng(restored, 800, 600, "qf_restored"), "");

    // The draw goes on from the restored table: a third jack, 15 coins.
    Draw();
    ASSERT_TRUE(Until([&] { return Machine(1).GetState() == kMachinePlaying && CardsAtRest(1); })) << m_failure;
    EXPECT_EQ(Shown(1), xCardIds("Jd Jc Jh 9s 4d"));
    EXPECT_EQ(Machine(1).GetCredits(), 30);
    EXPECT_DOUBLE_EQ(xTestUserCash(player), kCash - 5 * 0.25 + 15 * 0.25);

    // "Cash out": the coins fall into the tray, then the 30 coins are the
    // player's again and the machine is free.
    CMachineScreen* screen = Machine(1).GetScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_NO_FATAL_FAILURE(CashOut());
    ASSERT_TRUE(Until([&] { return screen->IsAnimating(kAnimCoin1) || screen->IsAnimating(kAnimCoin2); }, 20))
        << m_failure;
    Save("qf_coins");
    ASSERT_TRUE(Until([&] { return m_client->GetOwnMachine() == -1; })) << m_failure;
    EXPECT_GT(screen->GetCoinsDropped(), 0);
    EXPECT_DOUBLE_EQ(xTestUserCash(player), kCash - 5 + 30 * 0.25);
    EXPECT_DOUBLE_EQ(m_client->GetVirtualMoney(1), 0.0);
}

// The box that offers the real-money road every 25 hands (the main script's
// count) waits while a hand is dealt and held: it would hide the cards and
// their HOLD buttons. It comes once the draw is paid and counted, answers
// to Escape, and the machine deals again.
TEST_F(VideoPokerXvfbTest, TheRoundsBoxWaitsForTheDrawAndDoesNotHideTheHeldHand)
{
    unsigned long player = 0;
    ASSERT_NO_FATAL_FAILURE(TakeTheMiddleMachineWithFiveDollars(player));
    EXPECT_EQ(m_client->maxRounds, 25);
    // The offer is due with this hand.
    m_client->SetMaxRoundMsgData(0);
    ASSERT_NO_FATAL_FAILURE(BetMax());
    ASSERT_TRUE(Until([&] { return m_client->GetSpinsSeen() == 1 && CardsAtRest(1); })) << m_failure;
    Settle(500);
    EXPECT_EQ(m_client->maxRoundBox, nullptr) << "the box hides the dealt hand";
    // The HOLD buttons take the click.
    ASSERT_NO_FATAL_FAILURE(HoldTheJacks());
    EXPECT_EQ(m_client->maxRoundBox, nullptr);
    Draw();
    CCounters* counters = Machine(1).GetScreen()->GetCounters();
    ASSERT_NE(counters, nullptr);
    bool boxOverPlay = false;
    ASSERT_TRUE(Until([&] {
        boxOverPlay = boxOverPlay || (Machine(1).IsPlayInProgress() && m_client->maxRoundBox != nullptr);
        return m_client->maxRoundBox != nullptr;
    })) << m_failure;
    EXPECT_FALSE(boxOverPlay) << "the box opened before the draw was paid";
    EXPECT_EQ(m_client->GetSpinsSeen(), 2);
    EXPECT_EQ(counters->GetShownCredits(), 30);
    Settle(300);
    Save("qf_rounds_box");
    ASSERT_EQ(Tool({ "key", "Escape" }), 0);
    ASSERT_TRUE(Until([&] { return m_client->maxRoundBox == nullptr; })) << "Escape did not answer the box";
    EXPECT_EQ(m_client->wantExit, 0);
    EXPECT_EQ(m_client->GetOwnMachine(), 1);
    m_client->SetMaxRoundMsgData(25);
    ASSERT_NO_FATAL_FAILURE(BetMax());
    ASSERT_TRUE(Until([&] { return m_client->GetSpinsSeen() == 3; })) << m_failure;
    EXPECT_EQ(Machine(1).GetState(), kQfClientHolding);
}

} // namespace
