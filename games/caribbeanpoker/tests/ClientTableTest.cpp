// The caribbean stud client table without a window against the real server
// table in this process (play for fun): bets placed as the mouse would, the
// deal, the decision and its time-out, the settlement, the rebet, the seat
// and packet checks, and the jackpot counter and scroll text on the fake
// clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "CCaribbeanPokerClientTable.h"
#include "TableFixture.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/xTableItems.h"
#include "common/testing/CCheatDeck.h"
#include "common/testing/CScriptedDB.h"
#include "common/testing/ClientTableHarness.h"
#include "corekit/ansi/CTimer.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/xHandler.h"
#include "corekitcomm/CCommNode.h"
#include "feltview/CCardTable.h"
#include "feltview/CPocket.h"

namespace {

constexpr long kTableId = 1011;
constexpr double kCash = 1000;

// The seat: a pair of kings; the dealer: ace-king high, which qualifies.
const char* const kSeatKings = "Kc Kd 7h 4s 2c";
const char* const kDealerAceKing = "Ad Kh 7s 4c 2h";

// Runs one player's client against a server table in the same process. The helpers build on each
// other: Start sets up the server and opens both tables, Sit takes a seat and waits for the bets,
// and CallKings goes on to the call; Settle, Outcome and ReturnToPlayer each start with CallKings.
// An ASSERT that fails in a helper leaves just that helper, which is why its callers look at
// HasFatalFailure before they go on.
class CVqClientTest : public CClientTableHarness<CCaribbeanPokerServerTable, CCaribbeanPokerClientTable> {
protected:
    CVqClientTest()
        : CClientTableHarness({ "Cleo", kCash, kTableId, 4000, 20 })
    {
    }

    // The server dealing `cards` in order (seats from 4 down, then the
    // dealer), with a decision time of 20 s; the client of the player.
    void Start(const std::string& cards)
    {
        // Limits, jackpot and deck are set before OpenTables, so the client meets a table that is
        // already configured. The tests name ten cards, five for one seat and five for the dealer,
        // which is enough for a single seated player.
        server.SetBetLimits(kVqTestBetLimits);
        server.SetTimeLimits(kVqTestTimeLimits);
        server.SetLocalJackpot(1);
        server.SetDeck(new CCheatDeck(xCardIds(cards)));
        OpenTables();
    }

    // The jackpot's scroll text follows each pass, as in the plug-in's loop.
    ::testing::AssertionResult Pass() override
    {
        ::testing::AssertionResult passed = CClientTableHarness::Pass();
        // The scroll text is left alone after a failed pass, so the harness's own failure is
        // returned with nothing run behind it.
        if (passed)
            client->WatchJackpotScroll();
        return passed;
    }

    // Joins and takes the seat; runs to the bets.
    void Sit(long seat)
    {
        // The request for a seat waits until the player ids have arrived and the clock difference
        // to the server is settled.
        ASSERT_TRUE(RunUntil([&] { return client->playerIdsReceived && client->timeDiffDone == 1; }));
        // Slots are counted from 1 here and seats from 0, so seat 2 asks for slot 3.
        ASSERT_EQ(client->SetWantToAllocSlot(seat + 1), 1) << xCurrentErrorText();
        ASSERT_TRUE(RunUntil([&] { return client->IsOwnSeat(seat) && BetsOpen(); }));
    }

    // betFinished is part of the condition so that it turns false with FinishBet. After a round
    // has been played, waiting for BetsOpen therefore means waiting for the next round's bets, not
    // for the tail of the old ones.
    bool BetsOpen() { return client->clientState == kClientStateCheckBets && client->IsAllowedToBet() && !client->betFinished; }

    // A click (press and release) of the left or right button on an area.
    void Click(long code, long button)
    {
        // Areas 1 to 5 are the antes of seats 0 to 4 and 6 to 10 their jackpot bets, so seat 2 has
        // areas 3 and 8. The second call, with area 0 and button 0, is the release; without it the
        // button counts as held and the next press changes nothing.
        ASSERT_EQ(client->PressBetArea(code, button), 1);
        ASSERT_EQ(client->PressBetArea(0, 0), 1);
    }

    // The state alone is not enough: while a phase is still animating, the cards on the client may
    // not be complete, so the tests wait for animating to be 0 as well.
    bool InGame(long state) { return client->clientState == kClientStateGame && client->gameState == state && !client->animating; }

    // Seat 2's kings with an ante of 25 call against the dealer's cards.
    void CallKings(const char* dealer)
    {
        Start(std::string(kSeatKings) + " " + dealer);
        Sit(2);
        client->SetCurrentChip(25);
        Click(3, 1);
        EXPECT_EQ(client->FinishBet(), 1);
        // The seat's five cards must be there before the call is pressed; the state can be reached
        // by the server ahead of what the client has dealt.
        ASSERT_TRUE(RunUntil([&] { return InGame(VQDECIDE) && client->vqPlayers[2].GetNumCards() == 5; }));
        client->OnGuiEvent(2, kVqCtrlCall);
    }

    // Plays a round up to the settlement and then steps through its two stamping passes by hand.
    // `stamped` gives the spots expected in each pass: 0 is the ante, 1 the call, 2 the ante's win
    // and 3 the call's win. `ante` is what the record must still hold after the second pass, 0 for
    // a lost seat.
    void Settle(const char* dealer, double ante, const std::vector<std::vector<long>>& stamped)
    {
        CallKings(dealer);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(RunUntil([&] { return client->animating == kVqPhaseSettle; }, 20000));
        const CCaribbeanPokerClientPlayer& record = client->vqPlayers[2];
        // Copied before the passes run, because the settlement may change the record. For an ante
        // of 25 the call stake is 2 * 25 = 50. The index is the spot number, so each stamp is
        // compared with its own amount.
        const double amounts[4] = { record.ante, 2 * record.ante, record.anteWin, record.callWin };
        client->settleStamps.clear();
        for (long pass = 0; pass < 2; ++pass) {
            ASSERT_TRUE(Pass());
            EXPECT_EQ(client->settlePass, pass + 1);
            // The first pass stays in the settle phase and the second moves on to the wait, so the
            // stamping takes exactly two passes.
            EXPECT_EQ(client->animating, pass == 0 ? kVqPhaseSettle : kVqPhaseSettleWait) << "pass " << pass;
            std::vector<long> spots;
            long lastY = -1000000;
            for (const auto& [spot, amount] : client->settleStamps) {
                spots.push_back(spot);
                EXPECT_EQ(amount, amounts[spot]) << "spot " << spot;
                long x = 0;
                long y = 0;
                // Piles with a smaller y lie further back and must be stamped first, or a back
                // pile would be painted over one in front of it. lastY starts far below any screen
                // position so that the first pile passes.
                client->ChipSpot(2, spot, &x, &y);
                EXPECT_GE(y, lastY) << "the piles further back go first";
                lastY = y;
            }
            // The order was checked by y above; what is left to compare is which spots were
            // stamped, so they are sorted to match the expected list.
            std::sort(spots.begin(), spots.end());
            EXPECT_EQ(spots, stamped[static_cast<size_t>(pass)]) << "pass " << pass;
            client->settleStamps.clear();
        }
        EXPECT_EQ(client->stamping, 1);
        EXPECT_EQ(record.ante, ante);
        ASSERT_TRUE(RunUntil([&] { return BetsOpen(); }, 20000));
        EXPECT_EQ(client->stamping, 0);
    }

    // Seat 2's kings with an ante of 25 and the call against the dealer's
    // cards: no outcome line while the round is settled, the line once the
    // dealer's cards are gone.
    void Outcome(const char* dealer, const std::string& line)
    {
        CallKings(dealer);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(RunUntil([&] { return client->animating == kVqPhaseSettle; }, 20000));
        // The line must stay empty during the settlement, though the client already knows the
        // result by then.
        EXPECT_EQ(client->OutcomeText(), "") << "not before the round is over";
        ASSERT_TRUE(RunUntil([&] { return BetsOpen(); }, 20000));
        EXPECT_EQ(client->OutcomeText(), line);
    }

    // Seat 2's kings with an ante of 25 and the call against the dealer's
    // cards: what the chips to the player bring and the spots amid which
    // their pile starts.
    void ReturnToPlayer(const char* dealer, double returned, const std::vector<long>& spots)
    {
        CallKings(dealer);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(RunUntil([&] { return client->animating == kVqPhaseToPlayer; }, 20000));
        // The cash is noted before the single pass that moves the chips, so the difference
        // afterwards is what this pass brought. The start position is set to -1 for the same
        // reason: a value left from earlier cannot pass for this one.
        const double cash = client->displayedCash[2];
        client->returnedFrom[0] = client->returnedFrom[1] = -1;
        ASSERT_TRUE(Pass());
        EXPECT_EQ(client->displayedCash[2] - cash, returned);
        // The stake and the wins leave the record in the same pass that adds them to the cash
        // shown, so the money is not counted twice.
        EXPECT_EQ(client->vqPlayers[2].ante, 0);
        EXPECT_EQ(client->vqPlayers[2].SeatWinTotal(), 0);
        long x = 0;
        long y = 0;
        for (long spot : spots) {
            long sx = 0;
            long sy = 0;
            client->ChipSpot(2, spot, &sx, &sy);
            x += sx;
            y += sy;
        }
        // The pile is expected at the mean of the given spots. The count is turned into a signed
        // long first, since dividing by an unsigned size would also make the sum of coordinates
        // unsigned.
        const long n = static_cast<long>(spots.size());
        EXPECT_EQ(client->returnedFrom[0], x / n);
        EXPECT_EQ(client->returnedFrom[1], y / n);
        ASSERT_TRUE(RunUntil([&] { return BetsOpen(); }, 20000));
        // The 75 is the ante of 25 and the call of 50 that left the seat's money. A won round
        // returns 150 and ends at 1000 + 150 - 75 = 1075, a lost one returns 0 and ends at 925.
        EXPECT_EQ(client->SeatMoney(2), kCash + returned - 75);
    }
};

TEST_F(CVqClientTest, ARoundWithAnteJackpotBetAndCallIsDealtDecidedAndSettled)
{
    Start(std::string(kSeatKings) + " " + kDealerAceKing);
    Sit(2);
    client->SetCurrentChip(25);
    Click(3, 1);
    Click(8, 1); // the jackpot bet of seat 2's area
    EXPECT_EQ(client->vqPlayers[2].ante, 25);
    EXPECT_EQ(client->vqPlayers[2].jackpotState, kVqJackpotPlaced);
    // The click shows on the client at once, but the server hears of it through a packet, so its
    // side has to be waited for.
    EXPECT_TRUE(RunUntil([&] { return server.players[2]->ante == 25; }));
    EXPECT_EQ(client->FinishBet(), 1);
    EXPECT_EQ(client->vqPlayers[2].confirmedAnte, 25);

    ASSERT_TRUE(RunUntil([&] { return InGame(VQDECIDE) && client->vqPlayers[2].GetNumCards() == 5; }));
    EXPECT_EQ(client->decidingSeat, 2);
    EXPECT_EQ(client->vqPlayers[2].jackpotState, kVqJackpotDropped);
    const std::vector<long> kings = xCardIds(kSeatKings);
    // The comparison ignores the order, as the client may sort the hand. It reads five cards from
    // the record, which the wait above has made sure of.
    EXPECT_TRUE(std::is_permutation(kings.begin(), kings.end(), client->vqPlayers[2].cards));
    EXPECT_EQ(client->vqPlayers[kVqDealer].GetNumCards(), 1);
    // The card table's pockets hold what the records hold.
    for (long pocket : { 2L, kVqDealer }) {
        CPocket* cards = client->cardTable->GetPocket(pocket);
        ASSERT_EQ(cards->GetNumCards(), client->vqPlayers[pocket].GetNumCards()) << "pocket " << pocket;
        for (long n = 1; n <= cards->GetNumCards(); ++n)
            EXPECT_EQ(cards->GetCard(n), client->vqPlayers[pocket].GetCard(n)) << "pocket " << pocket;
    }
    EXPECT_EQ(client->cardTable->IsAnyPolyAnim(), 0);
    // The pair of kings is announced.
    EXPECT_NE(std::find(client->samplesPlayed.begin(), client->samplesPlayed.end(), 38), client->samplesPlayed.end());

    client->OnGuiEvent(2, kVqCtrlCall);
    // Pressing the button, sending the decision and seeing the call on the seat are three separate
    // steps, each reached some passes after the one before, so each is waited for in turn.
    ASSERT_TRUE(RunUntil([&] { return client->decisionSent == 1; }));
    EXPECT_EQ(client->lastAction, kVqActionCall);
    ASSERT_TRUE(RunUntil([&] { return client->vqPlayers[2].called == 1; }));
    // Ante, the call of two antes and the jackpot bet are off the shown cash.
    EXPECT_EQ(client->displayedCash[2], kCash - 75 - 1);

    // The dealer's five cards, the settlement: the kings beat ace-king and
    // the call pays 1 to 1; the cash shown is the money the seat holds.
    ASSERT_TRUE(RunUntil([&] { return BetsOpen(); }, 20000));
    EXPECT_EQ(client->vqPlayers[kVqDealer].GetNumCards(), 0);
    // Every card went to the discard place.
    for (long pocket = 0; pocket <= kVqDealer; ++pocket)
        EXPECT_EQ(client->cardTable->GetPocket(pocket)->GetNumCards(), 0) << "pocket " << pocket;
    // Both stakes come back with a win of their own size, 25 on the ante and 50 on the call, and
    // the jackpot bet of 1 is lost: 1000 + 25 + 50 - 1 = 1074.
    EXPECT_EQ(client->SeatMoney(2), kCash + 25 + 50 - 1);
    EXPECT_EQ(client->CashText(2), "$1074.00");
    // The dealer's ace-king high is announced.
    EXPECT_NE(std::find(client->samplesPlayed.begin(), client->samplesPlayed.end(), 26), client->samplesPlayed.end());
    EXPECT_NE(std::find(client->samplesPlayed.begin(), client->samplesPlayed.end(), kVqSampleCallWon),
        client->samplesPlayed.end());

    // The rebet, offered, puts the last round's ante and jackpot bet back,
    // once.
    EXPECT_EQ(client->RebetOffered(), 1);
    ASSERT_EQ(client->SetOldBet(), 1) << xCurrentErrorText();
    EXPECT_EQ(client->vqPlayers[2].ante, 25);
    EXPECT_EQ(client->vqPlayers[2].jackpotState, kVqJackpotPlaced);
    EXPECT_EQ(client->RebetOffered(), 0);
    // The added chip brings the ante to 50. A second SetOldBet still returns 1 but must neither
    // add the old 25 again nor set the ante back to it.
    Click(3, 1);
    EXPECT_EQ(client->vqPlayers[2].ante, 50);
    ASSERT_EQ(client->SetOldBet(), 1);
    EXPECT_EQ(client->vqPlayers[2].ante, 50);
    EXPECT_TRUE(RunUntil([&] { return server.players[2]->ante == 50; }));
}

TEST_F(CVqClientTest, WithoutAButtonTheDecisionTimeRunsOutIntoAFold)
{
    Start(std::string(kSeatKings) + " " + kDealerAceKing);
    Sit(4);
    client->SetCurrentChip(5);
    Click(5, 1);
    EXPECT_EQ(client->FinishBet(), 1);
    ASSERT_TRUE(RunUntil([&] { return InGame(VQDECIDE) && client->timerStarted; }));
    // The time-out has two stages: a warning with less than 5000 ms left, while nothing has been
    // sent yet, and then the fold that the client sends by itself.
    ASSERT_TRUE(RunUntil([&] { return client->warningGiven == 1; }, 2000, 50));
    EXPECT_LT(client->TimeLeft(), 5000);
    EXPECT_EQ(client->decisionSent, 0);
    EXPECT_NE(std::find(client->samplesPlayed.begin(), client->samplesPlayed.end(), kVqSampleWarning),
        client->samplesPlayed.end());
    ASSERT_TRUE(RunUntil([&] { return client->decisionSent == 1; }, 2000, 50));
    EXPECT_EQ(client->lastAction, kVqActionFold);
    // The fold may be seen on the seat, or the round may already have moved on and cleared it;
    // either ends the wait. The cost is the ante alone, so 995 is left.
    ASSERT_TRUE(RunUntil([&] { return client->vqPlayers[4].folded == 1 || BetsOpen(); }, 4000));
    ASSERT_TRUE(RunUntil([&] { return BetsOpen(); }, 20000));
    EXPECT_EQ(client->SeatMoney(4), kCash - 5);
}

TEST_F(CVqClientTest, TheRightButtonTakesTheLargestFittingChipAndThenTheJackpotBet)
{
    Start(std::string(kSeatKings) + " " + kDealerAceKing);
    Sit(0);
    struct TCase {
        double ante;
        double after;
    };
    // The chips taken are 5, 25, 100, 500 and 1. Each is the largest of these values that divides
    // the ante evenly, not the largest one below it: 130 loses 5, since neither 100 nor 25 goes
    // into it without a rest.
    for (const TCase& c : { TCase { 130, 125 }, TCase { 125, 100 }, TCase { 600, 500 }, TCase { 1000, 500 },
             TCase { 7, 6 } }) {
        // The maximum and the seat's money are raised on the client itself, so that neither gets
        // in the way of antes up to 1000.
        client->maxTable = 2000;
        client->vqPlayers[0].ante = c.ante;
        client->seatMoney[0] = 100000;
        Click(1, 2);
        EXPECT_EQ(client->vqPlayers[0].ante, c.after) << c.ante;
    }
    // A held button changes the bet once.
    client->vqPlayers[0].ante = 0;
    client->SetCurrentChip(1);
    ASSERT_EQ(client->PressBetArea(3, 1), 1);
    // No release lies between the two presses, so this one counts as the same click held down, and
    // the ante ends at 1 instead of 2.
    ASSERT_EQ(client->PressBetArea(3, 1), 1);
    EXPECT_EQ(client->vqPlayers[0].ante, 1) << "a click on another seat's area bets on the player's seat";
    ASSERT_EQ(client->PressBetArea(0, 0), 1);
    // The right button on an empty ante removes the jackpot bet; a left
    // click on a placed jackpot bet does nothing.
    client->vqPlayers[0].ante = 0;
    Click(6, 1);
    EXPECT_EQ(client->vqPlayers[0].jackpotState, kVqJackpotPlaced);
    Click(6, 1);
    EXPECT_EQ(client->vqPlayers[0].jackpotState, kVqJackpotPlaced);
    Click(1, 2);
    EXPECT_EQ(client->vqPlayers[0].jackpotState, kVqJackpotNone);
    // Above the table's maximum: refused with the dealer's line.
    client->maxTable = 100;
    client->vqPlayers[0].ante = 100;
    // An ante of 100 plus this chip would make 600, above the maximum of 100, so the click must
    // leave the ante as it was.
    client->SetCurrentChip(500);
    Click(1, 1);
    EXPECT_EQ(client->vqPlayers[0].ante, 100);
    ASSERT_FALSE(client->chatLines.empty());
    // Searching backwards from position 0 can match at the very start alone, which makes this a
    // test of the prefix.
    EXPECT_EQ(client->chatLines.back().rfind("<Dealer> ", 0), 0u);
    // Areas and buttons out of range are nothing.
    EXPECT_EQ(client->PressBetArea(11, 1), 1);
    EXPECT_EQ(client->PressBetArea(-3, 1), 1);
    EXPECT_EQ(client->PressBetArea(0, 0), 1);
    EXPECT_EQ(client->vqPlayers[0].ante, 100);
}

TEST_F(CVqClientTest, AnAnteBelowTheMinimumIsRefusedAtTheEndOfTheBetsAndGoesBack)
{
    Start(std::string(kSeatKings) + " " + kDealerAceKing);
    Sit(1);
    client->SetCurrentChip(1);
    Click(2, 1);
    EXPECT_EQ(client->vqPlayers[1].ante, 1);
    // The click accepted the low ante; the minimum is applied here, when the bets end. The call
    // returns 1 all the same, and the refusal shows in the confirmed ante of 0, the refused phase
    // and the dealer's line. The chips leave the record when that phase is over.
    EXPECT_EQ(client->FinishBet(), 1);
    EXPECT_EQ(client->vqPlayers[1].confirmedAnte, 0);
    EXPECT_EQ(client->animating, kVqPhaseRefused);
    ASSERT_FALSE(client->chatLines.empty());
    EXPECT_NE(client->chatLines.back().find("minimum"), std::string::npos);
    ASSERT_TRUE(RunUntil([&] { return client->animating == 0; }));
    EXPECT_EQ(client->vqPlayers[1].ante, 0);
    EXPECT_NE(std::find(client->samplesPlayed.begin(), client->samplesPlayed.end(), kVqSampleRefused),
        client->samplesPlayed.end());
}

TEST_F(CVqClientTest, ASeatWithoutAnAnteSitsTheRoundOutWithoutTheDealersRefusal)
{
    Start(std::string(kSeatKings) + " " + kDealerAceKing);
    Sit(1);
    // The number of lines is noted first, since the chat may already hold some from joining; the
    // test is that FinishBet adds none.
    const size_t lines = client->chatLines.size();
    EXPECT_EQ(client->FinishBet(), 1);
    EXPECT_EQ(client->vqPlayers[1].confirmedAnte, 0);
    EXPECT_NE(client->animating, kVqPhaseRefused);
    EXPECT_EQ(client->chatLines.size(), lines) << client->chatLines.back();
}

// Steps pass by pass through the end of the dealer's deal: three passes of rest with the cards as
// dealt, a fourth that sorts them, and a fifth that names the hand.
TEST_F(CVqClientTest, TheDealersFiveCardsRestThreePassesBeforeTheyAreSortedAndNamed)
{
    CallKings(kDealerAceKing);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(RunUntil([&] { return client->animating == kVqPhaseDealerSort; }, 20000));
    const auto named = [&] {
        // Sample 26 names the ace-king high. It is counted, not looked up, so that the test can
        // tell one further playing from an earlier one.
        return std::count(client->samplesPlayed.begin(), client->samplesPlayed.end(), 26);
    };
    const long before = named();
    // A copy is sorted to get the expected order; the client's own record stays as dealt until its
    // fourth pass.
    CCaribbeanPokerClientPlayer sorted = client->vqPlayers[kVqDealer];
    sorted.SortHandCards();
    for (long pass = 1; pass <= 3; ++pass) {
        ASSERT_TRUE(Pass());
        EXPECT_EQ(client->animating, kVqPhaseDealerSort) << "pass " << pass;
        EXPECT_EQ(client->sortPasses, pass);
    }
    ASSERT_TRUE(Pass());
    EXPECT_EQ(client->animating, kVqPhaseVoice);
    EXPECT_EQ(client->sortPasses, 0);
    const CCaribbeanPokerClientPlayer& dealer = client->vqPlayers[kVqDealer];
    EXPECT_TRUE(std::equal(sorted.cards, sorted.cards + 5, dealer.cards));
    // The card table shows the sorted hand.
    CPocket* pocket = client->cardTable->GetPocket(kVqDealer);
    ASSERT_EQ(pocket->GetNumCards(), dealer.GetNumCards());
    for (long n = 1; n <= pocket->GetNumCards(); ++n)
        EXPECT_EQ(pocket->GetCard(n), dealer.GetCard(n)) << "card " << n;
    EXPECT_EQ(named(), before);
    ASSERT_TRUE(Pass());
    EXPECT_EQ(named(), before + 1);
}

TEST_F(CVqClientTest, AWonSettlementStampsTheAnteWinThenTheCallWinInTwoPasses)
{
    // The first pass stamps both stakes and the ante's win. The second stamps these three again
    // and adds the call's win.
    Settle(kDealerAceKing, 25, { { 0, 1, 2 }, { 0, 1, 2, 3 } });
}

TEST_F(CVqClientTest, ALostSettlementTakesTheAnteThenTheCallToTheDealerAndStampsNothing)
{
    // The dealer's pair of aces beats the kings. Both stakes go to the dealer, so neither pass
    // stamps a pile and the ante is 0 afterwards.
    Settle("Ac Ah 7s 4c 3h", 0, { {}, {} });
}

TEST_F(CVqClientTest, AWonSeatsWinningsAndStakeGoToThePlayerFromAmidItsFourSpots)
{
    // The ante's win of 25, the call's win of 50 and the stakes of 3 * 25 come to 150.
    ReturnToPlayer(kDealerAceKing, 25 + 50 + 3 * 25, { 0, 1, 2, 3 });
}

TEST_F(CVqClientTest, ATiedSeatIsPaidAsAWonOneAndItsPileStartsAmidItsFourSpots)
{
    // The dealer holds the same ranks as the seat, K K 7 4 2, so no card breaks the tie. The sum
    // expected is the 150 of a won seat.
    ReturnToPlayer("Kh Ks 7d 4c 2s", 25 + 50 + 3 * 25, { 0, 1, 2, 3 });
}

TEST_F(CVqClientTest, ALostSeatSendsNothingToThePlayer)
{
    ReturnToPlayer("Ac Ah 7s 4c 3h", 0, { 1 });
}

// Once the dealer's cards are gathered, the round's outcome for the player
// stands in one line: what his money did over the round.
TEST_F(CVqClientTest, AWonRoundReadsAsTheWinAtAGlance)
{
    // Ante 1 to 1 and the call of a pair 1 to 1.
    Outcome(kDealerAceKing, "You win $75.00");
}

TEST_F(CVqClientTest, ALostRoundReadsAsTheLossAtAGlance)
{
    Outcome("Ac Ah 7s 4c 3h", "You lose $75.00");
}

TEST_F(CVqClientTest, ARoundTheDealerDoesNotQualifyForReadsAsTheAntesWin)
{
    // Queen high: the ante pays 1 to 1, the call comes back.
    Outcome("Qd Jh 7s 4c 2h", "You win $25.00");
}

TEST_F(CVqClientTest, AFoldedAnteReadsAsALoss)
{
    Start(std::string(kSeatKings) + " " + kDealerAceKing);
    Sit(4);
    client->SetCurrentChip(5);
    Click(5, 1);
    EXPECT_EQ(client->FinishBet(), 1);
    ASSERT_TRUE(RunUntil([&] { return InGame(VQDECIDE) && client->vqPlayers[4].GetNumCards() == 5; }));
    client->OnGuiEvent(2, kVqCtrlFold);
    ASSERT_TRUE(RunUntil([&] { return client->vqPlayers[4].folded == 1; }, 4000));
    // The player's own part ended with the fold, but the line still waits until the round is over.
    EXPECT_EQ(client->OutcomeText(), "");
    ASSERT_TRUE(RunUntil([&] { return BetsOpen(); }, 20000));
    EXPECT_EQ(client->OutcomeText(), "You lose $5.00");
    EXPECT_EQ(client->SeatMoney(4), kCash - 5);
}

TEST_F(CVqClientTest, LeavingWithABetOnTheTableIsRefusedWithTheDealersLine)
{
    Start(std::string(kSeatKings) + " " + kDealerAceKing);
    Sit(3);
    Click(4, 1);
    // A refused exit returns 1 as well; leaveSent tells whether the request went out. Once the
    // right click has taken the ante back, the same call sends it.
    ASSERT_EQ(client->ExitGame(), 1);
    EXPECT_EQ(client->leaveSent, 0);
    ASSERT_FALSE(client->chatLines.empty());
    EXPECT_EQ(client->chatLines.back(), "<Dealer> " + client->texts.mayNotLeave);
    Click(4, 2);
    EXPECT_EQ(client->vqPlayers[3].ante, 0);
    ASSERT_EQ(client->ExitGame(), 1);
    EXPECT_EQ(client->leaveSent, 1);
}

// --- the jackpot counter and scroll text --------------------------------------------

class CVqJackpotTest : public CGlobalsTest {
protected:
    void SetUp() override
    {
        CGlobalsTest::SetUp();
        // The table is built after the base class is set up and destroyed before it is torn down,
        // so it lives wholly within the globals and the fake clock that its timers use.
        table = std::make_unique<CCaribbeanPokerClientTable>();
    }
    void TearDown() override
    {
        table.reset();
        CGlobalsTest::TearDown();
    }
    // Runs the framework's timers for ms milliseconds in steps of 10.
    void Run(unsigned long ms)
    {
        // The clock moves first, then the timers fire, then the scroll text is looked at, so each
        // step sees the time just reached. The time is rounded up to a multiple of 10: 3555 ms run
        // as 3560.
        for (unsigned long t = 0; t < ms; t += 10) {
            FakeClock::Advance(10);
            xUpdateObjTimers();
            table->WatchJackpotScroll();
        }
    }
    std::unique_ptr<CCaribbeanPokerClientTable> table;
};

TEST_F(CVqJackpotTest, TheCounterShowsTheFirstSizeAtOnceWithOneThousandsSeparator)
{
    ASSERT_EQ(table->InitJackpotCounter(7000, 100, 30000, "Jackpot!"), 1);
    struct TCase {
        float size;
        const char* text;
    };
    for (const TCase& c : { TCase { 5000.0f, "$  5,000.00" }, TCase { 999.99f, "$    999.99" },
             TCase { 12345.5f, "$ 12,345.50" }, TCase { 0.0f, "$      0.00" } }) {
        // Marking the next size as the first report lets each case be shown at once instead of
        // being counted up from the one before.
        table->firstReport = 1;
        table->displayedJackpot = 0;
        ASSERT_EQ(table->SetJackpotTarget(c.size), 1);
        // The amount fills ten places behind the sign, padded with blanks on the left, so the
        // digits keep their place as the number grows.
        EXPECT_STREQ(table->counterText, c.text) << c.size;
    }
}

TEST_F(CVqJackpotTest, ALaterSizeIsCountedUpInEvenStepsOverTheServersInterval)
{
    ASSERT_EQ(table->InitJackpotCounter(7000, 100, 70, "Jackpot!"), 1);
    ASSERT_EQ(table->SetJackpotTarget(5000.0f), 1);
    // The first size was shown at once; this one is 100 higher and spread over 100 steps, so each
    // step adds 1. After 50 steps of 71 ms, which are 3550 ms, the counter stands at 5050.
    ASSERT_EQ(table->SetJackpotTarget(5100.0f), 1);
    // 7000 ms / 100 steps is the scroll interval: the steps come every 71 ms.
    EXPECT_EQ(table->counterInterval, 71u);
    Run(71 * 50 + 5);
    EXPECT_EQ(table->stepsDone, 50);
    EXPECT_NEAR(table->displayedJackpot, 5050.0f, 0.05f);
    EXPECT_STREQ(table->counterText, "$  5,050.00");
    // These 4260 ms are more than the 3550 that the other 50 steps need. The count must stop at
    // 100 and clear its interval instead of running past the target.
    Run(71 * 60);
    EXPECT_EQ(table->stepsDone, 100);
    EXPECT_NEAR(table->displayedJackpot, 5100.0f, 0.05f);
    EXPECT_EQ(table->counterInterval, 0u);
    // A smaller size (the jackpot was won) is taken at once.
    ASSERT_EQ(table->SetJackpotTarget(5000.0f), 1);
    EXPECT_STREQ(table->counterText, "$  5,000.00");
}

TEST_F(CVqJackpotTest, ScriptFormatsWithOtherConversionsAreNotUsed)
{
    ASSERT_EQ(table->InitJackpotCounter(7000, 100, 30000, "Jackpot!"), 1);
    // A format with %n or %s would make printf take the number it is given for a pointer. Such a
    // text is passed over, and the counter and the winner's line appear in their default wording.
    table->texts.counterLong = "%n%s%s";
    table->texts.winMessage = "%s %s %s";
    ASSERT_EQ(table->SetJackpotTarget(5000.0f), 1);
    EXPECT_STREQ(table->counterText, "$  5,000.00");
    ASSERT_EQ(table->InitScrollText(), 1);
    const std::string longName(300, 'x');
    ASSERT_EQ(table->QueueJackpotWinner(longName.c_str(), 1234.5), 1);
    EXPECT_EQ(table->counterShown, 0);
    const std::string shown = table->scrollLine.GetText();
    // The name of 300 letters is cut to kVqWinnerNameSize, so the rest of the line still follows
    // it.
    EXPECT_EQ(shown, std::string(kVqWinnerNameSize, 'x') + " won $1234.50 from the jackpot!");
}

TEST_F(CVqJackpotTest, TheScrollTextRunsAfterOneToThreeIntervalsOnlyWithAJackpotAndTheCounterComesBack)
{
    const std::string longText(300, 'J');
    ASSERT_EQ(table->InitJackpotCounter(7000, 100, 10000, longText.c_str()), 1);
    EXPECT_EQ(std::strlen(table->scrollText), kVqScrollTextSize);
    ASSERT_EQ(table->InitScrollText(), 1);
    // The first delay is drawn from one to under three intervals of 10000 ms. The 45000 ms run
    // below are longer than the longest, so without a jackpot a scroll would have had time to
    // start.
    EXPECT_GE(table->firstScrollDelay, 10000u);
    EXPECT_LT(table->firstScrollDelay, 30000u);
    // Without a jackpot nothing scrolls.
    Run(45000);
    EXPECT_EQ(table->scrollLine.IsScrolling(), 0);
    EXPECT_EQ(table->counterShown, 1);
    ASSERT_EQ(table->SetJackpotTarget(5000.0f), 1);
    table->jackpotSize = 5000;
    unsigned long waited = 0;
    // With a jackpot set, the scroll has to start within about one more interval. The bound on the
    // waiting keeps a scroll that does not start from looping forever; the assertion below then
    // reports it.
    while (!table->scrollLine.IsScrolling() && waited <= 10000) {
        Run(10);
        waited += 10;
    }
    ASSERT_EQ(table->scrollLine.IsScrolling(), 1);
    EXPECT_EQ(table->counterShown, 0);
    // The queued text holds 98 characters of the script's text.
    EXPECT_EQ(table->scrollLine.GetText(), std::string(kVqScrollBufferSize - 2, 'J'));
    unsigned long ran = 0;
    while (table->scrollLine.IsScrolling() && ran <= 20000) {
        Run(10);
        ran += 10;
    }
    // The run lasts a fixed time for the line plus a share for each of its 98 characters. The
    // tolerance of 20 ms allows for the clock moving in steps of 10.
    EXPECT_NEAR(static_cast<double>(ran), CVqScrollLine::kLineMs + CVqScrollLine::kMsPerChar * 98.0, 20.0);
    EXPECT_EQ(table->counterShown, 1);
}

} // namespace

namespace {

// --- packets from outside -----------------------------------------------------------

class CVqClientPacketTest : public CVqClientTest {
protected:
    // A table-node packet from the server table to the client.
    void SendTable(const std::function<bool(CCommNode&)>& fill)
    {
        CCommNode& node = *server.tableNode;
        // The conditions stop at the first failure, so a packet whose items could not be added is
        // not sent.
        ASSERT_TRUE(node.SendInit() && fill(node) && node.SendVIVUPacket());
    }

    bool TableInfoChunk(CCommNode& node, long seat, unsigned long id, double ante, long bonus)
    {
        return server.SendEnterPlayerData(&node, seat, id, "VqPlayerTableInfo")
            && node.NewItem("SuccessFlag", KLONG, 1L, KEND) && node.NewItem("Ante", KDOUBLE, ante, KEND)
            && node.NewItem("Bonus", KLONG, bonus, KEND) && server.SendExitPlayerData(&node);
    }

    // Server passes until the packet waits on the client's table node; then
    // the client's own reader of the table information.
    std::string TableInfoError()
    {
        // Only the server runs here. A pass of the client would read the packet itself, and the
        // test calls RecvTableInfo directly to get its error.
        for (int i = 0; i < 50 && !client->tableNode->IsDataAvailable(); ++i)
            if (server.ServerHandler() != 1)
                return "server failed";
        if (client->RecvTableInfo() == 1)
            return "read";
        return xCurrentErrorText();
    }

    // Passes until the client fails; its error.
    std::string FailureText()
    {
        // Both sides run in turn, with the clock moving 20 ms a round. An empty text means that
        // the client got through 200 rounds without failing.
        for (int i = 0; i < 200; ++i) {
            if (server.ServerHandler() != 1)
                return "server failed";
            if (client->ClientHandler() != 1)
                return xCurrentErrorText();
            FakeClock::Advance(20);
        }
        return "";
    }
};

TEST_F(CVqClientPacketTest, TheTableInformationSkipsThePlayersOwnSeatsAndReadsTheOthersBehindThem)
{
    Start(std::string(kSeatKings) + " " + kDealerAceKing);
    Sit(1);
    client->SetCurrentChip(5);
    Click(2, 1);
    SendTable([&](CCommNode& node) {
        // The player's own chunk comes first with an ante of 99 that must not replace his 5. The
        // reader still has to step over it completely, or it would not find seat 4 behind it.
        return TableInfoChunk(node, 1, player, 99, kVqJackpotPlaced) && TableInfoChunk(node, 4, 77, 10, kVqJackpotPlaced);
    });
    ASSERT_TRUE(RunUntil([&] { return client->vqPlayers[4].ante == 10; }, 100));
    EXPECT_EQ(client->vqPlayers[1].ante, 5);
    EXPECT_EQ(client->vqPlayers[1].jackpotState, kVqJackpotNone);
    EXPECT_EQ(client->vqPlayers[4].jackpotState, kVqJackpotPlaced);
}

TEST_F(CVqClientPacketTest, ASeatBeyondTheTableInAPacketIsAnErrorNotAnIndex)
{
    Start(std::string(kSeatKings) + " " + kDealerAceKing);
    Sit(1);
    SendTable([&](CCommNode& node) { return TableInfoChunk(node, 9, 77, 10, 2); });
    const std::string failure = TableInfoError();
    EXPECT_EQ(failure, "CCaribbeanPokerClientTable::RecvTableInfo: Can't enter data chunk");
    // No seat's record may have been touched, the dealer's included, so the refusal comes before
    // anything is stored.
    for (const CCaribbeanPokerClientPlayer& record : client->vqPlayers)
        EXPECT_EQ(record.ante, 0);
}

TEST_F(CVqClientPacketTest, AJackpotSizeOfMinusOneIsFatal)
{
    Start(std::string(kSeatKings) + " " + kDealerAceKing);
    Sit(1);
    SendTable([&](CCommNode& node) { return node.NewItem("JackPotSize", KDOUBLE, -1.0, KEND) != 0; });
    const std::string failure = TableInfoError();
    EXPECT_NE(failure.find("error in receiving new Jackpot size from server! ( =-1 )"), std::string::npos) << failure;
}

TEST_F(CVqClientPacketTest, ACardCountBeyondTheHandIsAnError)
{
    Start(std::string(kSeatKings) + " " + kDealerAceKing);
    Sit(1);
    // The client is put by hand into the state in which it reads cards, so its next passes take up
    // this packet without a round being played.
    client->clientState = kClientStateGame;
    client->gameState = VQGETCARD;
    SendTable([&](CCommNode& node) {
        // The count says nine while five cards follow. It must be refused before it is used, which
        // the dealer's empty hand confirms.
        return node.NewItem("Numcards", KLONG, 9L, KEND)
            && node.NewItem("DealerCards", KLONG, 1L, KLONG, 2L, KLONG, 3L, KLONG, 4L, KLONG, 5L, KEND);
    });
    EXPECT_NE(FailureText().find("RecvCard failed"), std::string::npos);
    EXPECT_EQ(client->vqPlayers[kVqDealer].GetNumCards(), 0);
}

TEST_F(CVqClientPacketTest, ADecisionThatCannotBeSentStaysPendingAndIsNotCountedAsSent)
{
    Start(std::string(kSeatKings) + " " + kDealerAceKing);
    Sit(1);
    // There is no seat 7 to send for, so the sending fails. The call returns 1 nevertheless: the
    // decision stays pending, and once the seat is valid the second call sends it without its
    // being set again.
    client->decidingSeat = 7;
    client->pendingDecision = kVqActionCall;
    ASSERT_EQ(client->SendPendingAction(), 1);
    EXPECT_EQ(client->decisionSent, 0);
    EXPECT_EQ(client->pendingDecision, kVqActionCall);
    EXPECT_EQ(client->actionFailed, 1);
    ASSERT_FALSE(client->chatLines.empty());
    client->decidingSeat = 1;
    ASSERT_EQ(client->SendPendingAction(), 1);
    EXPECT_EQ(client->decisionSent, 1);
    EXPECT_EQ(client->actionFailed, 0);
}

// A settlement of several seats names the jackpot winner from his own chunk,
// whichever place his chunk takes in the packet.
TEST_F(CVqClientPacketTest, TheJackpotWinnerOfASettlementIsNamedFromHisOwnChunk)
{
    Start(std::string(kSeatKings) + " " + kDealerAceKing);
    Sit(1);
    // Builds two chunks for a seat, its cards and its win. The ante's win is ten times the seat
    // number, so a value booked on the wrong seat shows; the jackpot items are added for the
    // winner alone.
    const auto seatChunks = [&](CCommNode& node, long seat, unsigned long id, const char* winner) {
        bool ok = server.SendEnterPlayerData(&node, seat, id, "Cards") && node.NewItem("Numcards", KLONG, 5L, KEND)
            && node.NewItem("Cards", KLONG, 1L, KLONG, 2L, KLONG, 3L, KLONG, 4L, KLONG, 5L, KEND)
            && server.SendExitPlayerData(&node) && server.SendEnterPlayerData(&node, seat, id, "VqPlayerWin")
            && node.NewItem("AnteWin", KDOUBLE, 10.0 * seat, KEND) && node.NewItem("BetWin", KDOUBLE, 0.0, KEND)
            && node.NewItem("WinCondition", KLONG, 1L, KEND) && node.NewItem("Ante", KDOUBLE, 5.0, KEND);
        if (ok && winner)
            ok = node.NewItem("JpWinAmount", KDOUBLE, 1234.5, KEND) && node.NewItem("JpWinName", KSTRING, winner, KEND)
                && node.NewItem("JpWinLocation", KSTRING, "MT", KEND);
        return ok && server.SendExitPlayerData(&node);
    };
    SendTable([&](CCommNode& node) {
        // The winner's chunks stand in the middle, so the reader has to keep his name past the
        // seat that follows and go on settling after it has found him.
        return seatChunks(node, 4, 77, nullptr) && seatChunks(node, 3, 78, "Otto") && seatChunks(node, 1, player, nullptr);
    });
    for (int i = 0; i < 50 && !client->tableNode->IsDataAvailable(); ++i)
        ASSERT_EQ(server.ServerHandler(), 1) << xCurrentErrorText();
    long found = 0;
    // RecvWins is called directly on the waiting packet; through `found` it reports that a
    // settlement was read.
    ASSERT_EQ(client->RecvWins(&found), 1) << xCurrentErrorText();
    ASSERT_EQ(found, 1);
    EXPECT_EQ(client->scrollLine.GetText(), "Otto won $1234.50 from the jackpot!");
    // Every seat behind the winner's is still settled, each once.
    EXPECT_EQ(client->vqPlayers[4].anteWin, 40);
    EXPECT_EQ(client->vqPlayers[3].anteWin, 30);
    EXPECT_EQ(client->vqPlayers[1].anteWin, 10);
    EXPECT_EQ(client->vqPlayers[1].GetNumCards(), 5);
}

} // namespace
