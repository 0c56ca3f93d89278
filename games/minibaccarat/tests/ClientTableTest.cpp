// The mini baccarat client table without a window against the real server
// table in this process (play for fun), with a fixed shoe: the first cut by
// the player, bets placed as the mouse would with their refusals, the end
// of the bets with its correction, the deal with its calls, the result with
// the chips collected, paid and returned, the rebet, and the checks of what
// the server sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CMiniBaccaratClientTable.h"
#include "TableFixture.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/xTableItems.h"
#include "common/testing/CCheatDeck.h"
#include "common/testing/ClientTableHarness.h"
#include "common/testing/CurrentError.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekitcomm/CCommNode.h"

namespace {

using TCall = std::vector<long>;

constexpr double kCash = 1000;
// The map values of the spots.
constexpr long kMapTie = 1;
constexpr long kMapBanker = 2;
constexpr long kMapPlayer = 3;

// Player 2d 3h (5), banker 4d Th (4); the player draws 5s (0), the banker
// draws 9d (3): the banker wins with third cards on both sides.
const char* const kThirdCards = "2d 3h 4d Th 5s 9h";
// Player 4c 3d (7), banker 5h 2s (7): both stand, a tie.
const char* const kTie = "4c 3d 5h 2s";

long Say(long n)
{
    return kZqtSampleNumbers + n;
}

class CZqtClientTest : public CClientTableHarness<CMiniBaccaratServerTable, CMiniBaccaratClientTable> {
protected:
    CZqtClientTest()
        : CClientTableHarness({ "Mia", kCash, kZqtTestTableId, 8000, 20 })
    {
    }

    void Start(const std::string& cards)
    {
        server.SetBetLimits(kZqtTestBetLimits);
        server.SetTimeLimits(kZqtTestTimeLimits);
        server.SetDeck(new CCheatDeck(xCardIds(cards)));
        server.SetMaxTimeOuts(kZqtMaxTimeOuts);
        OpenTables();
    }

    // Joins, takes the seat and waits for the cut of the first shoe.
    void Sit(long seat)
    {
        ASSERT_TRUE(RunUntil([&] { return client->playerIdsReceived && client->timeDiffDone == 1; }));
        ASSERT_EQ(client->SetWantToAllocSlot(seat + 1), 1) << xCurrentErrorText();
        ASSERT_TRUE(RunUntil([&] { return client->IsOwnSeat(seat) && client->cutMode; }));
    }

    // Drags the cut card to x of the cut line and drops it; runs to the bets.
    void CutAt(long x)
    {
        client->TrackCutCard(x, 1, 1);
        client->TrackCutCard(x, 1, 0);
        ASSERT_TRUE(RunUntil([&] { return BetsOpen(); }));
    }

    bool BetsOpen()
    {
        return client->clientState == kClientStateCheckBets && client->IsAllowedToBet() && !client->betFinished;
    }

    // A click (press and release) with the chip worth `chip` (0: right button).
    void Click(long mapValue, long chip)
    {
        if (chip > 0)
            client->SetCurrentChip(chip);
        ASSERT_EQ(client->PressSpot(mapValue, chip > 0 ? 1 : 2), 1) << xCurrentErrorText();
        ASSERT_EQ(client->PressSpot(mapValue, 0), 1);
    }

    // Until the server holds the bets for the seat.
    void ServerHolds(long seat, const TZqtBets& bets)
    {
        ASSERT_TRUE(RunUntil([&] { return server.players[seat]->bets == bets && client->betsInFlight == 0; }))
            << "server " << server.players[seat]->bets.tie << "/" << server.players[seat]->bets.banker << "/"
            << server.players[seat]->bets.player;
    }

    // Until the result has been played out.
    void RunToSettled(long seat)
    {
        ASSERT_TRUE(RunUntil([&] { return client->records[seat].winCondition != 0 && client->animating == 0; }, 20000));
    }

    // Seat 2 bets 25 on the spot against the cards: no outcome line until
    // the winners are paid, then the line, which stays through the next
    // bets and goes when the next cards are dealt.
    void Outcome(const char* cards, long spot, const std::string& line, double cash)
    {
        Start(cards);
        Sit(2);
        CutAt(156);
        if (HasFatalFailure())
            return;
        Click(spot, 25);
        ASSERT_TRUE(RunUntil([&] { return client->betsInFlight == 0 && client->betDoneEnabled; }));
        ASSERT_EQ(client->FinishBet(), 1);
        ASSERT_TRUE(RunUntil([&] { return client->records[2].winCondition != 0; }, 20000));
        EXPECT_EQ(client->OutcomeText(), "") << "not before the winners are paid";
        RunToSettled(2);
        EXPECT_EQ(client->OutcomeText(), line);
        ASSERT_TRUE(RunUntil([&] { return BetsOpen(); }, 20000));
        EXPECT_EQ(client->OutcomeText(), line);
        EXPECT_DOUBLE_EQ(xTestUserCash(player), cash);
        Click(spot, 25);
        ASSERT_TRUE(RunUntil([&] { return client->betsInFlight == 0 && client->betDoneEnabled; }));
        ASSERT_EQ(client->FinishBet(), 1);
        ASSERT_TRUE(RunUntil([&] { return client->cardsShown > 0; }, 20000));
        EXPECT_EQ(client->OutcomeText(), "") << "a new deal";
    }

    // The samples asked for from the first of `first` on.
    TCall SamplesFrom(long first)
    {
        const auto& played = client->samplesPlayed;
        auto at = std::find(played.begin(), played.end(), first);
        return TCall(at, played.end());
    }
};

TEST_F(CZqtClientTest, ThePlayerCutsBetsOnBankerAndTieAndIsPaidAfterThirdCards)
{
    Start(kThirdCards);
    Sit(2);
    // The middle of the cut line is the middle of the shoe.
    CutAt(156);
    EXPECT_EQ(server.cutIndex, 156);
    EXPECT_EQ(client->cutIndex, 156);
    EXPECT_DOUBLE_EQ(client->cutDepth, 1.0);

    Click(kMapBanker, 25);
    Click(kMapTie, 5);
    EXPECT_EQ(client->records[2].bets, (TZqtBets { 5, 25, 0 }));
    EXPECT_EQ(client->CashText(2), "$970.00");
    EXPECT_DOUBLE_EQ(client->spotShown[2][kZqtSpotBanker], 25);
    ServerHolds(2, { 5, 25, 0 });
    EXPECT_EQ(client->betDoneEnabled, 1);
    client->samplesPlayed.clear();
    ASSERT_EQ(client->FinishBet(), 1);
    EXPECT_EQ(client->betDoneEnabled, 0);
    RunToSettled(2);

    // The deal: four cards, the call, the player's third, the banker's
    // call and third; then the result.
    const TCall expected = { kZqtSampleCard, kZqtSampleCard, kZqtSampleCard, kZqtSampleCard, kZqtSamplePlayerTotal,
        Say(5), kZqtSampleBankerTotal, Say(4), kZqtSamplePlayerDraws, kZqtSampleCard, kZqtSampleBankerDraws,
        kZqtSampleCard, kZqtSampleBankerWins, Say(3), kZqtSampleOver, Say(0) };
    EXPECT_EQ(SamplesFrom(kZqtSampleCard), expected);
    EXPECT_EQ(client->records[2].winCondition, kZqtWinBanker);
    EXPECT_DOUBLE_EQ(client->records[2].paid.banker, 48.75);

    // The tie bet is collected, the banker bet paid 23.75 and returned with
    // its winnings.
    ASSERT_EQ(client->chipMoves.size(), 3u);
    const TZqtChipMove& collected = client->chipMoves[0];
    EXPECT_EQ(collected.kind, EZqtChipMove::Collect);
    EXPECT_EQ(collected.spot, kZqtSpotTie);
    EXPECT_DOUBLE_EQ(collected.amount, 5);
    const TZqtChipMove& paid = client->chipMoves[1];
    EXPECT_EQ(paid.kind, EZqtChipMove::Pay);
    EXPECT_EQ(paid.spot, kZqtSpotBanker);
    EXPECT_DOUBLE_EQ(paid.amount, 23.75);
    const TZqtChipMove& returned = client->chipMoves[2];
    EXPECT_EQ(returned.kind, EZqtChipMove::Return);
    EXPECT_EQ(returned.spot, kZqtSpotBanker);
    EXPECT_DOUBLE_EQ(returned.amount, 48.75);
    EXPECT_EQ(returned.stack, 1);
    for (const double shown : client->spotShown[2])
        EXPECT_EQ(shown, 0) << "every spot is cleared once the chips went home";

    // The player's own win is announced, and his cash shows the booking.
    EXPECT_NE(std::find(client->scrollLines.begin(), client->scrollLines.end(), "Player Wins:\x06 $18.75"),
        client->scrollLines.end());
    ASSERT_TRUE(RunUntil([&] { return client->CashText(2) == "$1018.75"; }, 4000));
}

TEST_F(CZqtClientTest, ATieReturnsThePlayerAndBankerBetsWithTheTieWinnings)
{
    Start(kTie);
    Sit(0);
    CutAt(100);
    Click(kMapBanker, 25);
    Click(kMapTie, 5);
    ServerHolds(0, { 5, 25, 0 });
    client->samplesPlayed.clear();
    ASSERT_EQ(client->FinishBet(), 1);
    RunToSettled(0);
    EXPECT_EQ(SamplesFrom(kZqtSamplePlayerTotal),
        (TCall { kZqtSamplePlayerTotal, Say(7), kZqtSampleBankerTotal, Say(7), Say(7), kZqtSampleTie }));
    const CMiniBaccaratClientPlayer& record = client->records[0];
    EXPECT_EQ(record.winCondition, kZqtWinTie);
    // Nothing is collected; the tie spot is paid 8 to 1; the banker bet and
    // the tie's winnings go back.
    std::vector<EZqtChipMove> kinds;
    for (const TZqtChipMove& move : client->chipMoves)
        kinds.push_back(move.kind);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), EZqtChipMove::Collect), 0);
    ASSERT_FALSE(client->chipMoves.empty());
    EXPECT_EQ(client->chipMoves[0].kind, EZqtChipMove::Pay);
    EXPECT_EQ(client->chipMoves[0].spot, kZqtSpotTie);
    EXPECT_DOUBLE_EQ(client->chipMoves[0].amount, 40);
    bool bankerBack = false;
    for (const TZqtChipMove& move : client->chipMoves)
        if (move.kind == EZqtChipMove::Return && move.spot == kZqtSpotBanker) {
            bankerBack = true;
            EXPECT_DOUBLE_EQ(move.amount, 25);
        }
    EXPECT_TRUE(bankerBack);
    ASSERT_TRUE(RunUntil([&] { return client->CashText(0) == "$1040.00"; }, 4000));
}

TEST_F(CZqtClientTest, ABankerBetThatWinsReadsAsTheWinAfterTheCommission)
{
    Outcome(kThirdCards, kMapBanker, "You win $23.75", 1023.75);
}

TEST_F(CZqtClientTest, APlayerBetThatLosesReadsAsTheLostBet)
{
    Outcome(kThirdCards, kMapPlayer, "You lose $25.00", 975.0);
}

TEST_F(CZqtClientTest, APlayerBetOnATieReadsAsAPush)
{
    Outcome(kTie, kMapPlayer, "Push: your bets are back", 1000.0);
}

TEST_F(CZqtClientTest, BetsBeyondALimitOrTheCashAreRefusedAndTheRightButtonTakesChipsOff)
{
    Start(kThirdCards);
    Sit(1);
    CutAt(40);
    Click(kMapBanker, 500);
    client->samplesPlayed.clear();
    Click(kMapBanker, 5);
    EXPECT_EQ(client->records[1].bets.banker, 500) << "the refused chip is not placed";
    EXPECT_EQ(client->samplesPlayed, TCall { kZqtSampleRefused });
    ASSERT_FALSE(client->chatLines.empty());
    EXPECT_EQ(client->chatLines.back(), "<Dealer> The maximum banker bet is $500");

    // 500 comes off in one chip; 30 loses a 5; a held button changes once.
    Click(kMapBanker, 0);
    EXPECT_EQ(client->records[1].bets.banker, 0);
    Click(kMapPlayer, 25);
    Click(kMapPlayer, 5);
    Click(kMapPlayer, 0);
    EXPECT_EQ(client->records[1].bets.player, 25);
    client->SetCurrentChip(25);
    ASSERT_EQ(client->PressSpot(kMapPlayer, 1), 1);
    ASSERT_EQ(client->PressSpot(kMapPlayer, 1), 1);
    ASSERT_EQ(client->PressSpot(0, 0), 1);
    EXPECT_EQ(client->records[1].bets.player, 50);
    // A value that names no spot changes nothing.
    ASSERT_EQ(client->PressSpot(7, 1), 1);
    ASSERT_EQ(client->PressSpot(0, 0), 1);
    EXPECT_EQ(client->records[1].bets.Total(), 50);
    ServerHolds(1, { 0, 0, 50 });
}

TEST_F(CZqtClientTest, AFinalBetBelowAMinimumIsCorrectedBeforeItGoes)
{
    Start(kThirdCards);
    Sit(3);
    CutAt(200);
    // A banker bet of 1 is below its minimum of 5: it may stand while the
    // bets run, but the bet-done button stays off.
    Click(kMapBanker, 1);
    ServerHolds(3, { 0, 1, 0 });
    EXPECT_EQ(client->betDoneEnabled, 0);
    Click(kMapPlayer, 10);
    ServerHolds(3, { 0, 1, 10 });
    EXPECT_EQ(client->betDoneEnabled, 0);
    // Nothing is corrected while the time runs: the bet time's end does it.
    client->samplesPlayed.clear();
    ASSERT_TRUE(RunUntil([&] { return client->betFinished != 0; }, 2000));
    EXPECT_EQ(client->records[3].bets, (TZqtBets { 0, 0, 10 }));
    ASSERT_FALSE(client->chatLines.empty());
    EXPECT_EQ(client->chatLines.back(), "<Dealer> The minimum banker bet is $5");
    EXPECT_EQ(client->samplesPlayed, TCall { kZqtSampleCorrected });
    EXPECT_EQ(client->animating, kZqtStepCallEnd);
    ServerHolds(3, { 0, 0, 10 });
    EXPECT_EQ(server.players[3]->finalFlag, 1);
    RunToSettled(3);
    EXPECT_EQ(client->records[3].winCondition, kZqtWinBanker);
}

TEST_F(CZqtClientTest, ABetRefusedAtBetDoneStaysOpenToBeMendedInTheBetTime)
{
    Start(kThirdCards);
    Sit(3);
    CutAt(200);
    // One dollar on the tie alone, and Bet done: the dealer says why, and
    // the bet stays the player's to mend.
    Click(kMapTie, 1);
    ServerHolds(3, { 1, 0, 0 });
    client->samplesPlayed.clear();
    ASSERT_EQ(client->FinishBet(), 1);
    ASSERT_FALSE(client->chatLines.empty());
    EXPECT_EQ(client->chatLines.back(), "<Dealer> The minimum lone tie bet is $5");
    EXPECT_EQ(client->samplesPlayed, TCall { kZqtSampleRefused });
    EXPECT_EQ(client->betFinished, 0);
    EXPECT_EQ(server.players[3]->finalFlag, 0);
    EXPECT_TRUE(BetsOpen());
    // More chips on the tie make it a bet the table takes.
    Click(kMapTie, 1);
    Click(kMapTie, 1);
    Click(kMapTie, 2);
    EXPECT_EQ(client->records[3].bets, (TZqtBets { 5, 0, 0 }));
    EXPECT_EQ(client->GetClientPlayerTotalBet(), 5.0);
    ServerHolds(3, { 5, 0, 0 });
    EXPECT_EQ(client->betDoneEnabled, 1);
    ASSERT_EQ(client->FinishBet(), 1);
    EXPECT_EQ(client->betFinished, 1);
    ASSERT_TRUE(RunUntil([&] { return server.players[3]->finalFlag == 1; }));
    RunToSettled(3);
    EXPECT_EQ(client->records[3].winCondition, kZqtWinBanker);
    EXPECT_DOUBLE_EQ(xTestUserCash(player), 995.0);
}

TEST_F(CZqtClientTest, ARefusedBetTakenOffAtBetDoneLeavesTheSeatFreeToBetAnew)
{
    Start(kThirdCards);
    Sit(3);
    CutAt(200);
    Click(kMapTie, 1);
    ASSERT_EQ(client->FinishBet(), 1);
    EXPECT_EQ(client->betFinished, 0);
    // The right button takes the chip back; a player bet goes instead.
    Click(kMapTie, 0);
    Click(kMapPlayer, 10);
    ServerHolds(3, { 0, 0, 10 });
    ASSERT_EQ(client->FinishBet(), 1);
    ASSERT_TRUE(RunUntil([&] { return server.players[3]->finalFlag == 1; }));
    RunToSettled(3);
    EXPECT_DOUBLE_EQ(xTestUserCash(player), 990.0);
}

TEST_F(CZqtClientTest, TheServersAnswerIsWhatTheOwnSeatShows)
{
    Start(kThirdCards);
    Sit(4);
    CutAt(10);
    Click(kMapPlayer, 100);
    ServerHolds(4, { 0, 0, 100 });
    // With limits that went stale the client lets 600 through; the server
    // refuses it and its answer puts the seat back to 100.
    client->limits.maxPlayer = 1000;
    client->limits.maxTable = 1000;
    Click(kMapPlayer, 500);
    EXPECT_EQ(client->records[4].bets.player, 600);
    ASSERT_TRUE(RunUntil([&] { return client->betsInFlight == 0; }));
    EXPECT_EQ(client->records[4].bets.player, 100);
    EXPECT_EQ(client->CashText(4), "$900.00");
}

TEST_F(CZqtClientTest, RebetWorksOnceARoundAndNotAfterAChip)
{
    Start(std::string(kThirdCards) + " " + kTie + " " + kTie);
    Sit(5);
    CutAt(300);
    Click(kMapBanker, 25);
    Click(kMapTie, 5);
    ServerHolds(5, { 5, 25, 0 });
    ASSERT_EQ(client->FinishBet(), 1);
    RunToSettled(5);
    ASSERT_TRUE(RunUntil([&] { return BetsOpen() && client->records[5].winCondition == 0; }, 20000));

    EXPECT_EQ(client->RebetOffered(), 1);
    ASSERT_EQ(client->SetOldBet(), 1);
    EXPECT_EQ(client->records[5].bets, (TZqtBets { 5, 25, 0 }));
    EXPECT_EQ(client->RebetOffered(), 0);
    Click(kMapBanker, 5);
    ASSERT_EQ(client->SetOldBet(), 1);
    EXPECT_EQ(client->records[5].bets, (TZqtBets { 5, 30, 0 })) << "a second rebet in one round does nothing";
    ServerHolds(5, { 5, 30, 0 });
    ASSERT_EQ(client->FinishBet(), 1);
    RunToSettled(5);
    ASSERT_TRUE(RunUntil([&] { return BetsOpen() && client->records[5].winCondition == 0; }, 20000));

    // A chip first: no rebet this round.
    EXPECT_EQ(client->RebetOffered(), 1) << "the rebet once used is never offered again";
    Click(kMapPlayer, 5);
    EXPECT_EQ(client->RebetOffered(), 0);
    ASSERT_EQ(client->SetOldBet(), 1);
    EXPECT_EQ(client->records[5].bets, (TZqtBets { 0, 0, 5 }));
}

TEST_F(CZqtClientTest, LeavingWithABetKeepsThePlayerAtTheTable)
{
    Start(kThirdCards);
    Sit(2);
    CutAt(156);
    Click(kMapPlayer, 5);
    ASSERT_EQ(client->ExitGame(), 1);
    EXPECT_EQ(client->chatLines.back(), "<Dealer> " + client->texts.mayNotLeave);
    EXPECT_EQ(client->leaveSent, 0);
    Click(kMapPlayer, 0);
    EXPECT_EQ(client->records[2].bets.Total(), 0);
    ASSERT_EQ(client->ExitGame(), 1);
    EXPECT_EQ(client->leaveSent, 1);
}

TEST_F(CZqtClientTest, CardsTimeOutsStatesAndCutsFromTheServerAreChecked)
{
    Start(kThirdCards);
    Sit(2);
    CutAt(156);
    const auto send = [&](const std::function<bool(CCommNode&)>& items) {
        CCommNode& node = *server.tableNode;
        ASSERT_TRUE(node.SendInit());
        ASSERT_TRUE(items(node));
        ASSERT_TRUE(node.SendVIVUPacket());
        ASSERT_TRUE(RunUntil([&] { return client->tableNode->IsDataAvailable() != 0; }, 50));
    };
    // A card id beyond the deck.
    send([](CCommNode& node) {
        long cards[6] = { 1, 2, -1, 3, 60, -1 };
        return node.NewItem("zqt_deal", KEND) && node.NewItem("Cards", KLONGARRAY, 6L, cards, KEND);
    });
    long found = 0;
    EXPECT_EQ(client->RecvDeal(&found), 0);
    EXPECT_EQ(found, 0);
    EXPECT_NE(xCurrentErrorText().find("Can't recv cards"), std::string::npos);
    // A hand without its second card.
    send([](CCommNode& node) {
        long cards[6] = { 1, -1, -1, 3, 4, -1 };
        return node.NewItem("zqt_deal", KEND) && node.NewItem("Cards", KLONGARRAY, 6L, cards, KEND);
    });
    EXPECT_EQ(client->RecvDeal(&found), 0);
    // Another seat's cut time leaves the timer alone.
    const long meter = client->meterTotal;
    ASSERT_EQ(server.SendTimeOutTime(15, 4), 1);
    ASSERT_TRUE(RunUntil([&] { return client->tableNode->IsDataAvailable() != 0; }, 50));
    EXPECT_EQ(client->RecvTimeOut(&found), 1);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(client->meterTotal, meter);
    // A cut index of 0 is shown as 10.
    server.cutIndex = 0;
    ASSERT_EQ(server.SendCutIndex(), 1);
    ASSERT_TRUE(RunUntil([&] { return client->tableNode->IsDataAvailable() != 0; }, 50));
    EXPECT_EQ(client->RecvCut(&found), 1);
    EXPECT_EQ(client->cutIndex, 10);
    EXPECT_DOUBLE_EQ(client->cutDepth, 2 * (1 - 10.0 / 312));
    client->EndAnimation();
    // A game state the table does not know ends the game with its text.
    client->gameState = 9;
    EXPECT_EQ(client->GameHandler(), 0);
    EXPECT_EQ(xCurrentErrorText(), "Client: Illegal state!");
    // A cut confirmation for a seat that is not the player's is not sent.
    client->cuttingSeat = 4;
    EXPECT_EQ(client->SendCutConfirmation(), 0);
    EXPECT_EQ(xCurrentErrorText(),
        "CMiniBaccaratClientTable::SendCutConfirmation(), client tried to send illegal cut confirmation!");
}

TEST_F(CZqtClientTest, TheLimitsOfTheChosenLevelComeWithTheGameData)
{
    server.SetBetLimits(kZqtTestBetLimits);
    server.SetTimeLimits(kZqtTestTimeLimits);
    server.SetDeck(new CCheatDeck(xCardIds(kThirdCards)));
    server.ChooseBetLevel(2);
    OpenTables();
    Sit(1);
    CutAt(20);
    EXPECT_EQ(client->limits.minTable, 10);
    EXPECT_EQ(client->limits.maxBanker, 1000);
    EXPECT_EQ(client->limits.minLoneTie, 10);
    EXPECT_EQ(client->limits.maxTie, 200);
    EXPECT_EQ(client->betSign, 1);
    // 600 on the banker is within this level.
    Click(kMapBanker, 500);
    Click(kMapBanker, 100);
    ServerHolds(1, { 0, 600, 0 });
    EXPECT_EQ(client->betDoneEnabled, 1);
}

TEST_F(CZqtClientTest, ACutTimeThatRunsOutSendsNoPlace)
{
    Start(kThirdCards);
    Sit(2);
    // The player's cut time (15 s) counts on the meter.
    EXPECT_EQ(client->meterTotal, 15000);
    ASSERT_TRUE(RunUntil([&] { return !client->cutMode; }, 2000));
    EXPECT_EQ(client->cutSent, 0);
    ASSERT_TRUE(RunUntil([&] { return BetsOpen(); }));
    EXPECT_EQ(server.cutIndex, 0);
    EXPECT_EQ(client->cutIndex, 10) << "the cut card is shown at least 10 cards in";
}

TEST_F(CZqtClientTest, ASeatLostToIdlenessShowsTheNoticeWithThePanelDown)
{
    Start(kThirdCards);
    // A player without a seat sees the panel lowered; a seat brings it up.
    ASSERT_TRUE(RunUntil([&] { return client->joinButtons == 1; }));
    EXPECT_EQ(client->panelPlace, kZqtPanelLowered);
    Sit(2);
    EXPECT_EQ(client->panelPlace, kZqtPanelUp);
    CutAt(156);
    // Rounds without a bet until the server frees the seat.
    ASSERT_TRUE(RunUntil([&] { return client->seatLostShown != 0; }, 20000));
    EXPECT_EQ(client->OwnSeat(), -1);
    EXPECT_EQ(
        client->seatLostText, "You have sat out " + std::to_string(client->maxIdle) + " rounds and lost your seat.");
    EXPECT_EQ(client->IsSlotLimitReached(), 1) << "no seat is offered while the notice shows";
    EXPECT_EQ(client->betDoneEnabled, 0);
    EXPECT_EQ(client->panelPlace, kZqtPanelDown);
    // Nothing moves the panel from under the notice: not the seats'
    // buttons, nor rounds going on.
    ASSERT_EQ(client->EnableSlotAllocButtons(), 1);
    ASSERT_EQ(client->DisableSlotAllocButtons(), 1);
    EXPECT_FALSE(RunUntil([&] { return client->panelPlace != kZqtPanelDown; }, 50));
    client->OnGuiEvent(2, kZqtCtrlSeatLostClose);
    EXPECT_EQ(client->seatLostShown, 0);
    EXPECT_EQ(client->IsSlotLimitReached(), 0);
    // Once it is closed the seats are offered under the lowered panel.
    ASSERT_TRUE(RunUntil([&] { return client->joinButtons == 1; }));
    EXPECT_EQ(client->panelPlace, kZqtPanelLowered);
}

TEST_F(CZqtClientTest, InChineseModeTheDealerCallsOnlyTheWinner)
{
    Start(kThirdCards);
    TZqtClientData data;
    data.chineseMode = true;
    data.cutDeckLine[0] = 100;
    data.cutDeckLine[2] = 412;
    client->UseClientData(data);
    Sit(2);
    // The script's cut line: its middle is x 256.
    CutAt(256);
    EXPECT_EQ(server.cutIndex, 156);
    Click(kMapPlayer, 10);
    ServerHolds(2, { 0, 0, 10 });
    ASSERT_EQ(client->FinishBet(), 1);
    RunToSettled(2);
    EXPECT_EQ(client->speech, TCall { kZqtSampleBankerWins });
    EXPECT_EQ(client->bankerTotalText, "Banker has 3");
    EXPECT_EQ(client->playerTotalText, "Player has 0");
    EXPECT_EQ(client->totalsShown, 0) << "the totals go with the cards";
}

TEST_F(CZqtClientTest, WhenTheBetTimeRunsOutTheBetsAreFinishedAndPlayed)
{
    Start(kThirdCards);
    Sit(4);
    // One seat a player: no other seat is offered.
    EXPECT_EQ(client->IsSlotLimitReached(), 1);
    CutAt(156);
    EXPECT_EQ(client->meterTotal, 15000) << "the bet time counts on the meter";
    Click(kMapPlayer, 25);
    ServerHolds(4, { 0, 0, 25 });
    // Nobody presses bet done: the time-out finishes the bet.
    ASSERT_TRUE(RunUntil([&] { return client->betFinished != 0; }, 1000));
    EXPECT_EQ(client->records[4].lastBets, (TZqtBets { 0, 0, 25 }));
    RunToSettled(4);
    EXPECT_EQ(client->records[4].winCondition, kZqtWinBanker);
    ASSERT_FALSE(client->chipMoves.empty());
    EXPECT_EQ(client->chipMoves[0].kind, EZqtChipMove::Collect);
    EXPECT_EQ(client->chipMoves[0].spot, kZqtSpotPlayer);
    ASSERT_TRUE(RunUntil([&] { return client->CashText(4) == "$975.00"; }, 4000));
}

TEST_F(CZqtClientTest, ARoundRestoredAfterACrashKeepsTheBetsAndPlaysOn)
{
    Start(kThirdCards);
    Sit(2);
    CutAt(156);
    Click(kMapBanker, 25);
    Click(kMapTie, 5);
    ServerHolds(2, { 5, 25, 0 });
    ASSERT_EQ(client->FinishBet(), 1);
    ASSERT_TRUE(RunUntil([&] { return server.players[2]->finalFlag == 1; }));

    // The client goes down; a new one joins the running round in restore
    // mode.
    client->ExitTable();
    client = std::make_unique<CMiniBaccaratClientTable>();
    client->SetPlayerId(player);
    client->SetBotMode(1);
    ASSERT_EQ(client->InitTable(kZqtTestTableId, 0, 0, 0, 0), 1) << xCurrentErrorText();
    client->SetCreateMode(0);
    client->SetRestoreMode(1);
    ASSERT_TRUE(RunUntil([&] { return client->reconnectEnded != 0; }));
    EXPECT_TRUE(client->samplesPlayed.empty()) << "a sample played during the replay: " << client->samplesPlayed[0];
    EXPECT_TRUE(client->IsOwnSeat(2));
    EXPECT_EQ(client->records[2].bets, (TZqtBets { 5, 25, 0 })) << "the bets are back on the table";

    // The round plays on and is paid as before.
    RunToSettled(2);
    EXPECT_EQ(client->records[2].winCondition, kZqtWinBanker);
    EXPECT_DOUBLE_EQ(client->records[2].paid.banker, 48.75);
    ASSERT_TRUE(RunUntil([&] { return client->CashText(2) == "$1018.75"; }, 4000));

    // The next round's bet time counts down, and its rebet lays the
    // restored round's bets again, though this client never laid them.
    ASSERT_TRUE(RunUntil([&] { return BetsOpen() && client->records[2].winCondition == 0; }, 20000));
    ASSERT_NO_FATAL_FAILURE(ExpectMeterCounts([&] { return client->meterValue; }));
    EXPECT_EQ(client->RebetOffered(), 1) << "the restored round's bets are not offered again";
    ASSERT_EQ(client->SetOldBet(), 1);
    EXPECT_EQ(client->records[2].bets, (TZqtBets { 5, 25, 0 }));
    ServerHolds(2, { 5, 25, 0 });
}

TEST_F(CZqtClientTest, AnotherSeatsBetsAreShownAsTheServerTellsThem)
{
    Start(kThirdCards);
    Sit(2);
    CutAt(156);
    Click(kMapPlayer, 5);
    ServerHolds(2, { 0, 0, 5 });
    // The table tells the bets of seat 4 (another player's).
    const auto tell = [&](const TZqtBets& bets) {
        CCommNode& node = *server.tableNode;
        ASSERT_TRUE(node.SendInit());
        ASSERT_TRUE(server.SendEnterPlayerData(&node, 4, 77, "zqt_tableinfo"));
        ASSERT_TRUE(node.NewItem("Bet1", KDOUBLE, bets.tie, KEND) && node.NewItem("Bet2", KDOUBLE, bets.banker, KEND)
            && node.NewItem("Bet3", KDOUBLE, bets.player, KEND));
        ASSERT_TRUE(server.SendExitPlayerData(&node));
        ASSERT_TRUE(node.SendVIVUPacket());
    };
    client->samplesPlayed.clear();
    tell({ 2, 40, 0 });
    ASSERT_TRUE(RunUntil([&] { return client->records[4].bets.banker == 40; }, 20));
    EXPECT_EQ(client->records[4].bets, (TZqtBets { 2, 40, 0 }));
    EXPECT_DOUBLE_EQ(client->spotShown[4][kZqtSpotBanker], 40);
    EXPECT_DOUBLE_EQ(client->spotShown[4][kZqtSpotTie], 2);
    EXPECT_EQ(client->samplesPlayed, TCall { kZqtSampleChips });
    EXPECT_EQ(client->records[2].bets, (TZqtBets { 0, 0, 5 })) << "the player's own seat is untouched";
    // The same bets again change nothing and sound nothing.
    tell({ 2, 40, 0 });
    ASSERT_TRUE(RunUntil([&] { return !client->tableNode->IsDataAvailable(); }, 20));
    ASSERT_TRUE(Pass());
    EXPECT_EQ(client->samplesPlayed, TCall { kZqtSampleChips });
    // The seat is freed: its chips go.
    ASSERT_EQ(client->HandleDeallocate(4, 77), 1);
    EXPECT_EQ(client->records[4].bets, TZqtBets {});
    EXPECT_DOUBLE_EQ(client->spotShown[4][kZqtSpotBanker], 0);
    EXPECT_EQ(client->seatLostShown, 0) << "another player's seat is not the player's loss";
}

} // namespace

TEST_F(CZqtClientTest, ThePointerOnTheInfoButtonShowsTheTableInfoUntilItLeaves)
{
    Start(kThirdCards);
    // The pointer on another control, or a click on the button, asks for nothing.
    client->OnGuiEvent(kGuiHighlighted, kZqtCtrlClose);
    client->OnGuiEvent(kGuiReleased, kZqtCtrlInfo);
    client->TimerHandler(kZqtViewTick);
    EXPECT_EQ(client->infoShown, 0);
    // The next tick makes the picture; another tick keeps it.
    client->OnGuiEvent(kGuiHighlighted, kZqtCtrlInfo);
    EXPECT_EQ(client->infoShown, 0) << "the window event only asks";
    client->TimerHandler(kZqtViewTick);
    EXPECT_EQ(client->infoShown, 1);
    client->TimerHandler(kZqtViewTick);
    EXPECT_EQ(client->infoShown, 1);
    client->OnGuiEvent(kGuiHighlightLost, kZqtCtrlInfo);
    client->TimerHandler(kZqtViewTick);
    EXPECT_EQ(client->infoShown, 0);
    EXPECT_EQ(client->infoRequest, 0);
}
