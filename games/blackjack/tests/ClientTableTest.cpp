// The blackjack client table (without a window) against the real server
// table in this process, play for fun: seats taken by chip clicks, bets,
// decisions through the table's buttons, insurance, and every round's
// bookings in the cash log and on the client's seat records.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CBlackJackClientTable.h"
#include "TableFixture.h"
#include "common/table/CPlayerConnection.h"
#include "common/testing/CCheatDeck.h"
#include "common/testing/CScriptedDB.h"
#include "common/testing/ClientTableHarness.h"
#include "corekit/gui/CResData.h"
#include "corekit/testing/TestGlobals.h"
#include "feltview/CPocket.h"

namespace {

constexpr long kTableId = 1009;
constexpr double kStartCash = 1000;

class CQjClientTableTest : public CClientTableHarness<CBlackJackServerTable, CBlackJackClientTable> {
protected:
    CQjClientTableTest()
        : CClientTableHarness({ "Ann", kStartCash, kTableId, 6000, 50 })
    {
    }

    void Start(const std::string& cards, bool tripleSeven = false)
    {
        static const long kBetLimits[kQjBetLimits] = { 5, 500, 10, 1000, 25, 2500 };
        static const long kTimeLimits[kQjTimeLimits] = { 20, 40 };
        server.SetBetLimits(kBetLimits);
        server.SetTimeLimits(kTimeLimits);
        server.SetShoe(new CCheatDeck(xQjCards(cards)));
        server.Rules().SetTripleSeven(tripleSeven);
        OpenTables();
    }

    // Seat by a chip click with the chip of that value, then bet done.
    void SitAndBet(long seat, long chip)
    {
        ASSERT_TRUE(RunUntil([&] {
            return client->allocState == kAllocOfferSeats && client->slotStatus[static_cast<size_t>(seat)] == 0;
        }));
        client->currentChip = chip;
        ASSERT_EQ(client->ChipClick(seat, 1), 1);
        EXPECT_EQ(client->pendingChip[seat], chip);
        ASSERT_TRUE(RunUntil([&] { return client->IsOwnSeat(seat) && client->players[seat].bet1 > 0; }));
        EXPECT_EQ(client->players[seat].bet1, chip);
        EXPECT_EQ(client->pendingChip[seat], 0);
    }

    // Presses the decisions in order whenever the client may decide.
    void Decide(std::vector<long> buttons)
    {
        auto queue = std::make_shared<std::vector<long>>(std::move(buttons));
        play = [this, queue] {
            if (queue->empty() || client->gameState != QJDECIDE || client->animating || client->actionSent
                || !client->IsOwnSeat(client->turnSeat) || !client->hitStandShown || client->pendingAction)
                return;
            const long button = queue->front();
            if ((button == kQjButtonDouble && !client->doubleShown) || (button == kQjButtonSplit && !client->splitShown))
                return;
            queue->erase(queue->begin());
            client->OnControl(kQjWindowActions, button);
        };
    }

    bool RoundOver(long rounds) { return xCashLogTexts().size() >= static_cast<size_t>(rounds) && !client->animating && client->clientState == 2; }

    std::string Settle(const char* bet, const char* win) const
    {
        return "settle " + std::to_string(player) + " " + bet + " 50 " + win + " 54";
    }
};

// The idle window's text comes from the staged script's strings: a seat
// lost after one round says so in the singular.
class CQjIdleTextTest : public CGlobalsTest { };

} // namespace

TEST_F(CQjIdleTextTest, TheCountOfIdleRoundsTakesTheScriptsSingularForOne)
{
    std::ifstream in(CASINO_TEST_DATA "/../../../../data/xrs/qj_main.xrs");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The "Strings" chunk alone: the fonts and pictures need a screen.
    const size_t begin = text.find("{ = Strings");
    const size_t end = text.find("\n}\n", begin);
    ASSERT_TRUE(begin != std::string::npos && end != std::string::npos);
    std::ofstream("qj_idle_strings.xrs") << "; script\n" << text.substr(begin, end + 3 - begin);
    CBlackJackClientTable table;
    table.script = new CResData;
    ASSERT_EQ(table.script->Load("qj_idle_strings.xrs"), 1) << xCurrentErrorText();
    const struct {
        long maxIdle;
        const char* shown;
    } cases[] = {
        { 1, "You sat out 1 round and left your seat. Take a seat to play again." },
        { 2, "You sat out 2 rounds and left your seat. Take a seat to play again." },
        { 5, "You sat out 5 rounds and left your seat. Take a seat to play again." },
    };
    for (const auto& c : cases) {
        table.maxIdle = c.maxIdle;
        ASSERT_EQ(table.ShowIdleMessage(1), 1);
        EXPECT_EQ(table.idleText, c.shown);
        EXPECT_EQ(table.idleMessage, 1);
        ASSERT_EQ(table.ShowIdleMessage(0), 1);
    }
}

TEST_F(CQjClientTableTest, AHitToTwentyOneStandsByItselfAndWins)
{
    // Ten and six against a nine (an eight under it); the hit brings a five.
    Start("T698 5");
    SitAndBet(2, 25);
    client->FinishBet();
    EXPECT_EQ(client->players[2].confirmedBet1, 25);
    Decide({ kQjButtonHit });
    ASSERT_TRUE(RunUntil([&] { return client->gameState == QJGETWIN || xCashLogTexts().size() == 1; }));
    ASSERT_TRUE(RunUntil([&] { return RoundOver(1); }));
    EXPECT_EQ(xCashLogTexts(), std::vector<std::string>({ Settle("25.00", "50.00") }));
    EXPECT_DOUBLE_EQ(xTestUserCash(player), kStartCash + 25);
    EXPECT_EQ(client->lastWinLine.find("Player Wins:"), 0u);
    EXPECT_EQ(client->OutcomeText(), "You win $25.00");
    // The round is cleared away: no cards, no bets, the rebet kept.
    EXPECT_EQ(client->players[2].CardCount(), 0);
    EXPECT_EQ(client->players[kQjDealer].CardCount(), 0);
    EXPECT_EQ(client->players[2].bet1, 0);
    EXPECT_EQ(client->players[2].rebet, 25);
}

TEST_F(CQjClientTableTest, TheTripleSevenBonusPaidAtOnceCountsInTheRoundsOutcome)
{
    // Seven and seven against a nine (a ten under it); the hit brings the
    // third seven: the bonus of 10 at once, then 21 beats 19 for 10 more.
    Start("77 9T 7 5", true);
    SitAndBet(2, 10);
    client->FinishBet();
    Decide({ kQjButtonHit, kQjButtonStand });
    ASSERT_TRUE(RunUntil([&] { return RoundOver(2); }));
    EXPECT_EQ(xCashLogTexts(),
        std::vector<std::string>({ "inc " + std::to_string(player) + " 10.00 54", Settle("10.00", "20.00") }));
    EXPECT_DOUBLE_EQ(xTestUserCash(player), kStartCash + 20);
    EXPECT_EQ(client->OutcomeText(), "You win $20.00");
}

TEST_F(CQjClientTableTest, ADoubleDoublesTheStakeAndTheWin)
{
    // Six and five, eleven, against a nine (an eight under it); the double
    // draws a ten.
    Start("6598 T");
    SitAndBet(1, 25);
    client->FinishBet();
    Decide({ kQjButtonDouble });
    ASSERT_TRUE(RunUntil([&] { return client->players[1].IsDoubled1() != 0; }));
    EXPECT_EQ(client->players[1].bet1, 50);
    EXPECT_EQ(client->CommittedBets(1), 50);
    ASSERT_TRUE(RunUntil([&] { return RoundOver(1); }));
    EXPECT_EQ(xCashLogTexts(), std::vector<std::string>({ Settle("50.00", "100.00") }));
    EXPECT_DOUBLE_EQ(xTestUserCash(player), kStartCash + 50);
    EXPECT_EQ(client->OutcomeText(), "You win $50.00");
}

TEST_F(CQjClientTableTest, ASplitPlaysBothHandsAndBooksEach)
{
    // Two eights against a nine (a seven under it): split; each hand gets a
    // ten and stands; the dealer draws a ten and busts.
    Start("8897 TTT");
    SitAndBet(3, 10);
    client->FinishBet();
    Decide({ kQjButtonSplit, kQjButtonStand, kQjButtonStand });
    ASSERT_TRUE(RunUntil([&] { return client->players[3].IsSplit() != 0; }));
    EXPECT_EQ(client->players[3].bet2, 10);
    EXPECT_EQ(client->CommittedBets(3), 20);
    ASSERT_TRUE(RunUntil([&] { return RoundOver(2); }));
    EXPECT_EQ(xCashLogTexts(), std::vector<std::string>({ Settle("10.00", "20.00"), Settle("10.00", "20.00") }));
    EXPECT_DOUBLE_EQ(xTestUserCash(player), kStartCash + 20);
    EXPECT_EQ(client->OutcomeText(), "You win $20.00") << "both split hands";
}

TEST_F(CQjClientTableTest, ABustClosesTheButtonsWithoutSendingAndLoses)
{
    // Ten and six against a ten (a seven under it); the hit brings a king.
    Start("T6T7 K");
    SitAndBet(0, 5);
    client->FinishBet();
    Decide({ kQjButtonHit });
    ASSERT_TRUE(RunUntil([&] { return RoundOver(1); }));
    EXPECT_EQ(xCashLogTexts(), std::vector<std::string>({ Settle("5.00", "0.00") }));
    EXPECT_DOUBLE_EQ(xTestUserCash(player), kStartCash - 5);
    EXPECT_EQ(client->OutcomeText(), "You lose $5.00");
}

TEST_F(CQjClientTableTest, InsuranceAnsweredYesIsPaidWhenTheDealerHasBlackjack)
{
    // Ten and nine against an ace with a king under it: insurance, the
    // dealer's blackjack.
    Start("T9AK");
    SitAndBet(2, 10);
    client->FinishBet();
    ASSERT_TRUE(RunUntil([&] { return client->gameState == QJCLIENTINSURANCE; }));
    ASSERT_EQ(client->OnControl(kQjWindowInsurance + 2, kQjButtonInsuranceYes), 1);
    EXPECT_EQ(client->players[2].IsInsured(), 1);
    EXPECT_EQ(client->CommittedBets(2), 15);
    ASSERT_TRUE(RunUntil([&] { return RoundOver(1); }));
    EXPECT_EQ(client->pays, 1);
    // The hand is lost, the insurance pays two to one: even.
    EXPECT_DOUBLE_EQ(xTestUserCash(player), kStartCash);
    EXPECT_EQ(client->OutcomeText(), "Push: your bets are back");
}

TEST_F(CQjClientTableTest, ABlackjackIsPaidThreeToTwoAndReadsSoOnceTheRoundIsSettled)
{
    // Ace and king against a nine (an eight under it): paid at once.
    Start("AK98");
    SitAndBet(2, 25);
    client->FinishBet();
    ASSERT_TRUE(RunUntil([&] { return client->players[2].IsBlackjackPaid() != 0; }));
    EXPECT_EQ(client->OutcomeText(), "") << "not before the round is settled";
    ASSERT_TRUE(RunUntil([&] { return RoundOver(1); }));
    EXPECT_DOUBLE_EQ(xTestUserCash(player), kStartCash + 37.5);
    EXPECT_EQ(client->OutcomeText(), "You win $37.50");
}

TEST_F(CQjClientTableTest, ABetBelowTheMinimumIsRefusedAtBetDoneAndReturned)
{
    Start("T698 5");
    SitAndBet(2, 1);
    client->FinishBet();
    EXPECT_EQ(client->players[2].confirmedBet1, 0);
    EXPECT_EQ(client->lastDealerLine.find("<Dealer> "), 0u);
    ASSERT_TRUE(RunUntil([&] { return !client->animating; }));
    EXPECT_EQ(client->players[2].bet1, 0);
}

TEST_F(CQjClientTableTest, RightClicksTakeChipsOffAndRebetRestoresTheLastBet)
{
    Start("T698 5");
    SitAndBet(2, 25);
    // Nothing was bet before: no rebet to offer.
    EXPECT_EQ(client->RebetOffered(), 0);
    client->currentChip = 100;
    client->clickLatch = 0;
    ASSERT_EQ(client->ChipClick(2, 1), 1);
    EXPECT_EQ(client->players[2].bet1, 125);
    ASSERT_EQ(client->ChipClick(2, 2), 1);
    EXPECT_EQ(client->players[2].bet1, 100);
    ASSERT_EQ(client->ChipClick(2, 2), 1);
    EXPECT_EQ(client->players[2].bet1, 0);
    client->currentChip = 25;
    ASSERT_EQ(client->ChipClick(2, 1), 1);
    client->FinishBet();
    Decide({ kQjButtonHit });
    ASSERT_TRUE(RunUntil([&] { return RoundOver(1); }));
    ASSERT_TRUE(RunUntil([&] { return client->clientState == 2 && client->betFinished == 0; }));
    EXPECT_EQ(client->RebetOffered(), 1) << "the last bet is not offered again";
    ASSERT_EQ(client->OnControl(kQjWindowMain, kQjButtonRebet), 1);
    EXPECT_EQ(client->players[2].bet1, 25);
    // Offered once a round.
    EXPECT_EQ(client->RebetOffered(), 0);
    client->players[2].bet1 = 0;
    ASSERT_EQ(client->OnControl(kQjWindowMain, kQjButtonRebet), 1);
    EXPECT_EQ(client->players[2].bet1, 0);
    // The next round offers it again, and a chip laid first takes the
    // offer away.
    client->clickLatch = 0;
    ASSERT_EQ(client->ChipClick(2, 1), 1);
    EXPECT_EQ(client->players[2].bet1, 25);
    client->FinishBet();
    Decide({ kQjButtonStand });
    ASSERT_TRUE(RunUntil([&] { return RoundOver(2); }));
    ASSERT_TRUE(RunUntil([&] { return client->clientState == 2 && client->betFinished == 0; }));
    EXPECT_EQ(client->RebetOffered(), 1) << "the rebet once used is never offered again";
    client->clickLatch = 0;
    ASSERT_EQ(client->ChipClick(2, 1), 1);
    EXPECT_EQ(client->RebetOffered(), 0) << "a rebet offered over a chip already laid";
}

TEST_F(CQjClientTableTest, LeavingWithBetsOnTheTableIsRefused)
{
    Start("T698 5");
    SitAndBet(2, 25);
    ASSERT_EQ(client->OnControl(kQjWindowMain, kQjButtonClose), 1);
    EXPECT_EQ(client->leaveSent, 0);
    EXPECT_EQ(client->lastDealerLine.rfind("<Dealer> ", 0), 0u);
}

// The client goes down at his decision and a new one restores the round:
// the bet he laid before the crash is the last bet of this client too, and
// the next round offers it again.
TEST_F(CQjClientTableTest, ARestoredRoundsBetIsOfferedAgainInTheNextRound)
{
    Start("T698 5");
    SitAndBet(2, 25);
    client->FinishBet();
    ASSERT_TRUE(RunUntil([&] {
        return client->gameState == QJDECIDE && client->IsOwnSeat(client->turnSeat) && client->hitStandShown;
    }));
    ASSERT_NO_FATAL_FAILURE(RejoinRestoring());
    ASSERT_TRUE(RunUntil([&] { return client->reconnectEnded != 0; }));
    EXPECT_EQ(client->players[2].bet1, 25) << "the bet is back on the table";
    ASSERT_TRUE(RunUntil([&] {
        return client->gameState == QJDECIDE && client->IsOwnSeat(client->turnSeat) && client->hitStandShown;
    }));
    ASSERT_NO_FATAL_FAILURE(ExpectMeterCounts([&] { return client->meterValue; }));
    Decide({ kQjButtonStand });
    ASSERT_TRUE(RunUntil([&] { return RoundOver(1); }));
    ASSERT_TRUE(RunUntil([&] { return client->clientState == 2 && client->betFinished == 0; }));
    ASSERT_NO_FATAL_FAILURE(ExpectMeterCounts([&] { return client->meterValue; }));
    EXPECT_EQ(client->players[2].rebet, 25);
    EXPECT_EQ(client->RebetOffered(), 1) << "the restored round's bet is not offered again";
    ASSERT_EQ(client->OnControl(kQjWindowMain, kQjButtonRebet), 1);
    EXPECT_EQ(client->players[2].bet1, 25);
}
