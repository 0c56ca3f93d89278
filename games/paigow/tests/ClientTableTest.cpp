// The pai gow client table without a window against the real server table
// in this process (play for fun): the bet placed as the mouse would, the
// round's game states, the player's hand set by clicks (a valid split, a
// fouled one with the dead-hand box, the time-out), the settlement as the
// cash shows it, the rebet, the leave during a hand and the time-out rule.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CPaigowClientTable.h"
#include "PaigowCards.h"
#include "TableFixture.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/xTableItems.h"
#include "common/testing/CCheatDeck.h"
#include "common/testing/CScriptedDB.h"
#include "common/testing/CScriptedTableClient.h"
#include "common/testing/GameSetupChecks.h"
#include "common/testing/ClientTableHarness.h"
#include "corekit/testing/TestGlobals.h"

namespace {

constexpr long kTableId = 1031;
constexpr double kCash = 1000;
constexpr long kSeat = 2;

// The player's seven cards: two aces, a king, a queen and low cards.
const char* const kPlayer = "Ac Ad Kh Qs 9c 5d 3h";
// The dealer without a pair, straight or flush.
const char* const kDealer = "3s 4h 6d 8c 2h Th Jd";

class CQvClientTest : public CClientTableHarness<CPaigowServerTable, CPaigowClientTable> {
protected:
    CQvClientTest()
        : CClientTableHarness({ "Quinn", kCash, kTableId, 6000, 20 })
    {
    }

    void Start(const std::string& cards)
    {
        server.SetBetLimits(kQvTestBetLimits);
        server.SetTimeLimits(kQvTestTimeLimits);
        server.SetMaxTimeOuts(kQvMaxTimeOuts);
        server.SetDeck(new CCheatDeck(xQvCards(cards)));
        OpenTables();
    }

    void Sit(long seat)
    {
        ASSERT_TRUE(RunUntil([&] { return client->playerIdsReceived && client->timeDiffDone == 1; }));
        ASSERT_EQ(client->SetWantToAllocSlot(seat + 1), 1) << xCurrentErrorText();
        ASSERT_TRUE(RunUntil([&] { return client->IsOwnSeat(seat) && BetsOpen(); }));
    }

    bool BetsOpen()
    {
        return client->clientState == kClientStateCheckBets && client->IsAllowedToBet() && !client->betFinished;
    }

    // A press and release of a mouse button on the click map's value.
    void Click(long code, long button)
    {
        ASSERT_EQ(client->PressBetArea(code, button), 1);
        ASSERT_EQ(client->PressBetArea(code, 0), 1);
    }

    // Seat 2 bets 10 (two chips of 5) and ends the bets; the round (the
    // player's seven cards, then the dealer's) runs to the player's own hand
    // setting.
    void BetAndDeal(const std::string& cards = std::string(kPlayer) + " " + kDealer)
    {
        Start(cards);
        Sit(kSeat);
        if (HasFatalFailure())
            return;
        BetTenAndDeal();
    }

    void BetTenAndDeal()
    {
        client->SetCurrentChip(5);
        Click(kSeat + 1, 1);
        Click(kSeat + 1, 1);
        ASSERT_EQ(client->hands[kSeat].bet, 10.0);
        ASSERT_EQ(client->FinishBet(), 1);
        ASSERT_TRUE(RunUntil([&] { return client->animating == kQvAnimChoose; }));
    }

    // Seat 2 bets 10 on the cards and takes the house way: no outcome line
    // until his hand is settled, then the line, which stays through the
    // next bets and goes when the next hands are dealt.
    void Outcome(const std::string& own, const std::string& dealer, const std::string& line, double cash)
    {
        BetAndDeal(own + " " + dealer);
        if (HasFatalFailure())
            return;
        EXPECT_EQ(client->OutcomeText(), "");
        client->OnButton(110, 220);
        ASSERT_TRUE(RunUntil([&] { return client->hands[kSeat].outcomeReceived != 0; }, 20000));
        EXPECT_EQ(client->OutcomeText(), "") << "not before the hand is settled";
        ASSERT_TRUE(RunUntil([&] { return RoundOver(); }, 20000));
        EXPECT_EQ(client->OutcomeText(), line);
        EXPECT_DOUBLE_EQ(xTestUserCash(player), cash);
        ASSERT_TRUE(RunUntil([&] { return BetsOpen(); }, 20000));
        EXPECT_EQ(client->OutcomeText(), line);
        BetTenAndDeal();
        EXPECT_EQ(client->OutcomeText(), "") << "a new deal";
    }

    // Chooses the cards on choosing places (0 to 6) for the low hand and
    // presses Done through the table's buttons.
    void SetByClicks(long first, long second)
    {
        for (long place : { first, second }) {
            // As a click on the card at that place of his hand.
            client->Choose(kQvActionChooseFirst + place);
            ASSERT_TRUE(RunUntil([&] { return client->animating == kQvAnimChoose && client->handAction == 0; }));
        }
        client->OnButton(110, 210);
    }

    // The round has ended: the table's last game state.
    bool RoundOver() { return client->clientState == kClientStateGame && client->gameState == QVNEWROUND; }
};

TEST_F(CQvClientTest, AValidSplitByClicksIsSentAndTheWinPaysNineteenFifty)
{
    BetAndDeal();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(client->settingRunning, 1);
    EXPECT_EQ(client->discardCount, kQvDeckCards - 2 * kQvHandCards);
    // King and queen in front, the aces behind.
    SetByClicks(2, 3);
    ASSERT_TRUE(RunUntil([&] { return client->hands[kSeat].finished; }));
    EXPECT_EQ(client->sentHouseWay, 0);
    EXPECT_EQ(client->settingRunning, 0);
    EXPECT_EQ(server.players[kSeat]->houseWay, 0);
    const std::vector<long> sent(server.players[kSeat]->cards, server.players[kSeat]->cards + kQvHandCards);
    EXPECT_EQ(sent, xQvCards("Kh Qs Ac Ad 9c 5d 3h"));
    ASSERT_TRUE(RunUntil([&] { return RoundOver(); }, 20000));
    const TQvClientHand& hand = client->hands[kSeat];
    EXPECT_EQ(hand.firstResult, 1);
    EXPECT_EQ(hand.secondResult, 1);
    EXPECT_EQ(hand.outcome, 10.0);
    // The bet of 10 comes back with 9.50 (5% commission) on the cash text.
    EXPECT_DOUBLE_EQ(hand.shownMoney, 1009.50);
    EXPECT_EQ(client->CashText(kSeat).find("1009.50") != std::string::npos, true) << client->CashText(kSeat);
    EXPECT_DOUBLE_EQ(xTestUserCash(player), 1009.50);
    // The player's own hand was announced: both hands won, then the win.
    const std::vector<long> voice(client->samplesPlayed.end() - 3, client->samplesPlayed.end());
    EXPECT_EQ(voice, (std::vector<long> { kQvSampleFirstWon, kQvSampleSecondWon, kQvSampleWon }));
}

TEST_F(CQvClientTest, AHandThatWinsBothReadsAsTheWinAfterTheCommission)
{
    Outcome(kPlayer, kDealer, "You win $9.50", 1009.50);
}

TEST_F(CQvClientTest, AHandThatLosesBothReadsAsTheLostBet)
{
    // Jack high against the dealer's aces.
    Outcome("2s 3d 4c 6h 8s 9d Jh", "Ac Ad Kh Qs 9c 5d 3h", "You lose $10.00", 990.0);
}

TEST_F(CQvClientTest, AHandThatWinsOneAndLosesOneReadsAsAPush)
{
    // The aces behind beat the king, the eight-six in front loses to the
    // queen-jack.
    Outcome("Ac Ad 2s 3d 4c 6h 8s", "Kh Qs 9c 5d 3h 7s Jd", "Push: your bets are back", 1000.0);
}

TEST_F(CQvClientTest, AFouledSplitOpensTheDeadHandBoxAndTheTimeOutTakesTheHouseWay)
{
    BetAndDeal();
    if (HasFatalFailure())
        return;
    // Both aces in front of a king-high hand.
    SetByClicks(0, 1);
    ASSERT_TRUE(RunUntil([&] { return client->Setting().DeadHandShown(); }, 50));
    EXPECT_EQ(client->animating, kQvAnimChoose) << "the player goes on setting";
    EXPECT_EQ(client->cardsSent, 0);
    // Nothing more: the time runs out, the box closes and the house way goes.
    ASSERT_TRUE(RunUntil([&] { return client->hands[kSeat].finished; }, 4000));
    EXPECT_FALSE(client->Setting().DeadHandShown());
    EXPECT_EQ(client->sentHouseWay, 1);
    EXPECT_EQ(server.players[kSeat]->houseWay, 1);
    // The time warning came once before the end.
    long warnings = 0;
    for (long sample : client->samplesPlayed)
        warnings += sample == kQvSampleWarning;
    EXPECT_EQ(warnings, 1);
    ASSERT_TRUE(RunUntil([&] { return RoundOver(); }, 20000));
    EXPECT_DOUBLE_EQ(client->hands[kSeat].shownMoney, xTestUserCash(player));
}

TEST_F(CQvClientTest, HouseWayButtonSendsOnlyTheHouseWay)
{
    BetAndDeal();
    if (HasFatalFailure())
        return;
    client->Choose(kQvActionChooseFirst);
    ASSERT_TRUE(RunUntil([&] { return client->handAction == 0 && client->animating == kQvAnimChoose; }));
    client->OnButton(110, 220);
    ASSERT_TRUE(RunUntil([&] { return client->hands[kSeat].finished; }));
    EXPECT_EQ(client->sentHouseWay, 1);
    EXPECT_EQ(server.players[kSeat]->houseWay, 1);
}

TEST_F(CQvClientTest, LeavingDuringTheHandKeepsTheSeat)
{
    BetAndDeal();
    if (HasFatalFailure())
        return;
    client->clientState = kClientStateGame;
    EXPECT_EQ(client->ExitGame(), 1);
    EXPECT_EQ(client->leaveSent, 0);
    ASSERT_FALSE(client->chatLines.empty());
    EXPECT_EQ(client->chatLines.back(), "<Dealer> " + client->texts.mayNotLeave);
}

TEST_F(CQvClientTest, BetsFollowTheLatchTheLimitsAndTheMoney)
{
    Start(std::string(kPlayer) + " " + kDealer);
    Sit(kSeat);
    if (HasFatalFailure())
        return;
    TQvClientHand& hand = client->hands[kSeat];
    client->SetCurrentChip(5);
    // Holding the button adds one chip; another seat's place adds nothing.
    EXPECT_EQ(client->PressBetArea(kSeat + 1, 1), 1);
    EXPECT_EQ(client->PressBetArea(kSeat + 1, 1), 1);
    EXPECT_EQ(client->PressBetArea(kSeat + 1, 0), 1);
    Click(kSeat, 1);
    EXPECT_EQ(hand.bet, 5.0);
    EXPECT_EQ(client->betDoneEnabled, 1);
    // A right click on 2 with a chip of 5 leaves 0.
    client->SetCurrentChip(1);
    Click(kSeat + 1, 2);
    Click(kSeat + 1, 2);
    Click(kSeat + 1, 2);
    EXPECT_EQ(hand.bet, 2.0);
    EXPECT_EQ(client->betDoneEnabled, 0) << "below the minimum";
    client->SetCurrentChip(5);
    Click(kSeat + 1, 2);
    EXPECT_EQ(hand.bet, 0.0);
    // Up to the table's maximum: cut there, then the dealer says so.
    const double maximum = server.maxTable;
    ASSERT_EQ(client->maxTable, maximum);
    client->SetCurrentChip(3);
    Click(kSeat + 1, 1);
    client->SetCurrentChip(100);
    while (hand.bet < maximum)
        Click(kSeat + 1, 1);
    EXPECT_EQ(hand.bet, maximum);
    EXPECT_TRUE(client->chatLines.empty());
    Click(kSeat + 1, 1);
    EXPECT_EQ(hand.bet, maximum);
    ASSERT_FALSE(client->chatLines.empty());
    EXPECT_EQ(client->chatLines.back(),
        "<Dealer> " + client->texts.maxReached + std::to_string(static_cast<long>(maximum)) + ".");
    // The table sees every change.
    ASSERT_TRUE(RunUntil([&] { return server.players[kSeat]->bet == maximum; }, 50));
}

TEST_F(CQvClientTest, AChipBeyondTheMoneyIsRefusedWithTheDealersLine)
{
    Start(std::string(kPlayer) + " " + kDealer);
    Sit(kSeat);
    if (HasFatalFailure())
        return;
    client->seatMoney[kSeat] = 7;
    client->SetCurrentChip(5);
    Click(kSeat + 1, 1);
    Click(kSeat + 1, 1);
    EXPECT_EQ(client->hands[kSeat].bet, 5.0);
    ASSERT_FALSE(client->chatLines.empty());
    EXPECT_EQ(client->chatLines.back(), "<Dealer> " + client->texts.notEnough + ".");
}

TEST_F(CQvClientTest, ABetTheTableRefusesIsTakenBack)
{
    Start(std::string(kPlayer) + " " + kDealer);
    Sit(kSeat);
    if (HasFatalFailure())
        return;
    // The client believes in more money than the table has: the table
    // refuses the bet and the client shows the table's verdict.
    client->seatMoney[kSeat] = 5000;
    client->SetCurrentChip(100);
    for (int i = 0; i < 2; ++i)
        Click(kSeat + 1, 1);
    server.SetBetLimits(std::vector<long> { 5, 5000, 10, 5000, 25, 5000 }.data());
    server.maxTable = 5000;
    client->maxTable = 5000;
    for (int i = 0; i < 10; ++i)
        Click(kSeat + 1, 1);
    EXPECT_EQ(client->hands[kSeat].bet, 1200.0);
    ASSERT_TRUE(RunUntil([&] { return client->hands[kSeat].bet == 0.0; }, 100));
    ASSERT_FALSE(client->chatLines.empty());
    EXPECT_NE(client->chatLines.back().find(client->texts.betRefused), std::string::npos) << client->chatLines.back();
}

TEST_F(CQvClientTest, RebetOncePerRoundAndOnlyWithTheMoney)
{
    BetAndDeal();
    if (HasFatalFailure())
        return;
    client->OnButton(110, 220);
    ASSERT_TRUE(RunUntil([&] { return RoundOver(); }, 20000));
    ASSERT_TRUE(RunUntil([&] { return BetsOpen(); }, 20000));
    TQvClientHand& hand = client->hands[kSeat];
    EXPECT_EQ(hand.previousBet, 10.0);
    EXPECT_EQ(hand.bet, 0.0);
    const double money = client->seatMoney[kSeat];
    client->seatMoney[kSeat] = 9;
    EXPECT_EQ(client->RebetOffered(), 0) << "offered without the money";
    EXPECT_EQ(client->SetOldBet(), 1);
    EXPECT_EQ(hand.bet, 0.0) << "not enough money";
    client->seatMoney[kSeat] = money;
    EXPECT_EQ(client->RebetOffered(), 1);
    EXPECT_EQ(client->SetOldBet(), 1);
    EXPECT_EQ(hand.bet, 10.0);
    EXPECT_EQ(client->RebetOffered(), 0);
    hand.bet = 0;
    EXPECT_EQ(client->SetOldBet(), 1);
    EXPECT_EQ(hand.bet, 0.0) << "once a round";
}

// The table's options chose 60 seconds to set a hand. Whether the player
// ended his bet himself or let the bet time run out, the hand setting opens
// with the whole of that time on the meter, and nothing is sent for him
// until it has run out.
TEST_F(CQvClientTest, TheHandSettingGetsTheTablesWholeTimeAfterTheBetTimeRanOut)
{
    for (bool pressed : { true, false }) {
        SCOPED_TRACE(pressed ? "bet done pressed" : "bet time ran out");
        if (pressed) {
            Start(std::string(kPlayer) + " " + kDealer);
            TOptionsAnswer options({ { kQvGroupTime, 121 } });
            long rejected = 0;
            ASSERT_EQ(ParseTableOptions(&options.packet, options.count, &rejected, &server), 1);
            Sit(kSeat);
        } else {
            ASSERT_TRUE(RunUntil([&] { return BetsOpen(); }, 40000));
        }
        client->SetCurrentChip(5);
        Click(kSeat + 1, 1);
        Click(kSeat + 1, 1);
        if (pressed) {
            ASSERT_EQ(client->FinishBet(), 1);
        }
        ASSERT_TRUE(RunUntil([&] { return client->animating == kQvAnimChoose; }, 20000));
        EXPECT_EQ(client->meterTotal, 60000);
        EXPECT_GT(client->TimeLeft(), 55000);
        const uint32_t opened = FakeClock::Now();
        ASSERT_TRUE(RunUntil([&] { return FakeClock::Now() - opened >= 50000; }, 5000));
        EXPECT_EQ(client->cardsSent, 0) << "the house way went for the player before his time was up";
        EXPECT_EQ(client->animating, kQvAnimChoose);
        ASSERT_TRUE(RunUntil([&] { return client->hands[kSeat].finished; }, 2000));
        EXPECT_EQ(client->sentHouseWay, 1);
        EXPECT_GE(FakeClock::Now() - opened, 59000u);
    }
}

TEST_F(CQvClientTest, AClientRestoredDuringTheHandSettingGetsTenSecondsThenTheHouseWay)
{
    BetAndDeal();
    if (HasFatalFailure())
        return;
    // The player's client goes down while he sets his hand; a new one joins
    // the running round in restore mode.
    client->ExitTable();
    client.reset();
    client = std::make_unique<CPaigowClientTable>();
    client->SetPlayerId(player);
    client->SetBotMode(1);
    ASSERT_EQ(client->InitTable(kTableId, 0, 0, 0, 0), 1) << xCurrentErrorText();
    client->SetCreateMode(0);
    client->SetRestoreMode(1);
    const uint32_t restoredAt = FakeClock::Now();
    ASSERT_TRUE(RunUntil([&] { return client->reconnectEnded != 0; }));
    EXPECT_TRUE(client->samplesPlayed.empty()) << "a sample played during the replay: " << client->samplesPlayed[0];
    EXPECT_TRUE(client->IsOwnSeat(kSeat));
    EXPECT_EQ(client->hands[kSeat].bet, 10.0) << "the bet is back on the table";
    EXPECT_EQ(client->hands[kSeat].cardsReceived, 1);
    const std::vector<long> dealt(client->hands[kSeat].cards, client->hands[kSeat].cards + kQvHandCards);
    EXPECT_EQ(dealt, xQvCards(kPlayer));
    // No House way button and no player: after ten seconds the house way
    // sets the hand.
    ASSERT_TRUE(RunUntil([&] { return client->hands[kSeat].finished; }, 700));
    EXPECT_EQ(client->sentHouseWay, 1);
    EXPECT_EQ(server.players[kSeat]->houseWay, 1);
    EXPECT_EQ(client->cardsSent, 1) << "the restored client sent the house way itself";
    EXPECT_GE(FakeClock::Now() - restoredAt, static_cast<uint32_t>(kQvRestoreChoiceMs));
    ASSERT_TRUE(RunUntil([&] { return RoundOver(); }, 20000));
    EXPECT_DOUBLE_EQ(client->hands[kSeat].shownMoney, xTestUserCash(player));

    // The next round's bet time counts down, and its rebet lays the
    // restored round's bet again, though this client never laid it.
    ASSERT_TRUE(RunUntil([&] { return BetsOpen(); }, 20000));
    ASSERT_NO_FATAL_FAILURE(ExpectMeterCounts([&] { return client->meterValue; }));
    EXPECT_EQ(client->RebetOffered(), 1) << "the restored round's bet is not offered again";
    ASSERT_EQ(client->SetOldBet(), 1);
    EXPECT_EQ(client->hands[kSeat].bet, 10.0);
    ASSERT_TRUE(RunUntil([&] { return server.players[kSeat]->bet == 10.0; }));
}

TEST_F(CQvClientTest, AnUnknownGameStateEndsTheGame)
{
    Start(std::string(kPlayer) + " " + kDealer);
    Sit(kSeat);
    if (HasFatalFailure())
        return;
    for (long state : { 5L, 23L, 27L }) {
        client->gameState = state;
        EXPECT_EQ(client->GameHandler(), 0) << state;
    }
}

class CQvIdleTextTest : public CGlobalsTest { };

TEST_F(CQvIdleTextTest, TheIdleWindowTellsOneRoundInTheSingular)
{
    CPaigowClientTable table;
    const struct {
        long maxIdle;
        const char* shown;
    } cases[] = {
        { 1, "You have sat out 1 round." },
        { 2, "You have sat out 2 rounds." },
        { 5, "You have sat out 5 rounds." },
    };
    for (const auto& c : cases) {
        table.maxIdle = c.maxIdle;
        EXPECT_EQ(table.IdleText(), c.shown);
    }
}

} // namespace
