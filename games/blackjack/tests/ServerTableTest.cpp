// The table's rules through the server table: settlement and insurance
// bookings of a seat record, the dealer's soft 17, doubles, splits, the
// card cap, the triple-seven bonus, the intake of bets and who may ask.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "TableFixture.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/xTableItems.h"

namespace {

using TLines = std::vector<std::string>;

// The rules are reached in two ways: by whole rounds through the client, or by working on a seat
// record directly, where cards are swapped and a single settlement or insurance result is sent.
// The second way needs no fitting shoe for a combination of hands, but the caller must set bets,
// split and current hand himself. An ASSERT that fails in a helper ends the helper, not the test
// that called it.
class CQjServerTableTest : public CQjTableTest {
protected:
    // The local player on seat 2 with a bet of 10, the table in its round.
    void SeatTwo()
    {
        Start("T9 7 8");
        SeatBetAndDeal({ 2 }, 10);
        Table();
    }
    // A refused split ends the seat's turn: the hand stays as dealt, nothing of
    // a split is sent, and the round settles the hand as it stood.
    void ExpectARefusedSplitEndsTheTurn(const char* shoe, double cash)
    {
        Start(shoe);
        SeatBetAndDeal({ 2 }, 10);
        RunToDecision();
        long ok = 0;
        // The cash changes after the bet has been taken, so it can affect the split but not the
        // bet itself.
        ASSERT_EQ(db->SetUserCash(static_cast<long>(local), cash, &ok), 1);
        Table();
        ASSERT_TRUE(Action(2, kQjActionSplit));
        // One pass handles the action, and the record is looked at before the round moves on to
        // the settlement.
        ASSERT_TRUE(xRunPasses(server, 1));
        const TLines sent = Table();
        EXPECT_EQ(server.players[2]->split, 0);
        EXPECT_EQ(server.players[2]->hand[0].Count(), 2);
        EXPECT_EQ(server.players[2]->betHand2, 0);
        EXPECT_NE(server.gameState, kQjStateAction) << "the turn is over";
        for (const std::string& line : sent)
            EXPECT_EQ(line.find("Split 1"), std::string::npos) << line;
        RunToNextRound();
        // A split seat would leave two entries, one for each hand.
        EXPECT_EQ(CashLog().size(), 1u) << "the hand is settled as it stood";
    }
    // Gives the seat's current hand these cards instead of its own.
    void Deal(CBlackJackServerPlayer& record, const std::string& cards)
    {
        // Current() follows currentHand, so a test that wants a certain hand filled sets that
        // field first.
        record.Current().Clear();
        for (long id : xQjCards(cards))
            record.Current().Add(id);
    }
    // The seat's settlement against the dealer, in a packet of its own; the
    // chunk's line.
    std::string Settle(CBlackJackServerPlayer& record, const std::string& dealer)
    {
        CBlackJackHand hand;
        for (long id : xQjCards(dealer))
            hand.Add(id);
        EXPECT_TRUE(server.tableNode->SendInit());
        // The card count goes along with the two totals because 21 of two cards is a blackjack and
        // 21 of three is not.
        EXPECT_EQ(record.SendWin(hand.High(), hand.Low(), hand.Count()), 1) << xCurrentErrorText();
        EXPECT_TRUE(server.tableNode->SendVIVUPacket());
        const TLines lines = Table();
        // With nothing sent, the empty string makes the caller's comparison fail, where back() on
        // an empty vector would be undefined.
        return lines.empty() ? "" : lines.back();
    }
    // The result is the seat's own part of the message; in a full round the table adds Pays and
    // the hole card behind it. Pays is 1 for a dealer blackjack and 0 otherwise.
    std::string InsuranceWin(CBlackJackServerPlayer& record, long pays)
    {
        EXPECT_TRUE(server.tableNode->SendInit());
        EXPECT_EQ(record.SendInsurance(pays), 1);
        EXPECT_TRUE(server.tableNode->SendVIVUPacket());
        const TLines lines = Table();
        return lines.empty() ? "" : lines.back();
    }
};

} // namespace

TEST_F(CQjServerTableTest, SettlementRowsBookTheStakeAndThePayoutAsOneBooking)
{
    SeatTwo();
    CBlackJackServerPlayer& record = *server.players[2];
    // Win is the gain, while booked holds the stake and the payout with their codes. The blackjack
    // row gains 15 on 10 and books 25.00 back; the same two cards after a split gain 10 and book
    // 20.00.
    const struct {
        const char* name;
        const char* player;
        bool split;
        const char* dealer;
        const char* win; // "WinAmount; WinCondition"
        const char* booked;
    } kRows[] = {
        { "blackjack against 21 of three cards", "AK", false, "T56", "15.000000; WinCondition 3", "10.00 50 25.00 54" },
        { "blackjack against blackjack", "AK", false, "AQ", "0.000000; WinCondition 2", "10.00 50 10.00 54" },
        { "ace and king after a split", "AK", true, "T9", "10.000000; WinCondition 1", "10.00 50 20.00 54" },
        { "dealer blackjack", "T9", false, "KA", "0.000000; WinCondition 0", "10.00 50 0.00 54" },
        { "player over 21", "T9K", false, "TQ5", "0.000000; WinCondition 0", "10.00 50 0.00 54" },
        { "dealer over 21", "T2", false, "TQ5", "10.000000; WinCondition 1", "10.00 50 20.00 54" },
        { "soft total beats the dealer", "A7", false, "T7", "10.000000; WinCondition 1", "10.00 50 20.00 54" },
        { "equal", "T8", false, "99", "0.000000; WinCondition 2", "10.00 50 10.00 54" },
        { "dealer ahead", "T7", false, "T8", "0.000000; WinCondition 0", "10.00 50 0.00 54" },
    };
    // The cash log is not emptied between rows, so its size must grow by exactly one with each
    // settlement.
    size_t booked = 0;
    for (const auto& row : kRows) {
        // The record is used again for the next row, so what the last settlement left in it has to
        // go before bets and cards are set.
        record.ResetSeat();
        record.betHand1 = 10;
        record.split = row.split ? 1 : 0;
        // Hand 1 is the one to settle in split rows too. That is why such a row shows BetHand2 10
        // but books a single stake of 10.
        record.currentHand = 1;
        if (row.split)
            record.betHand2 = 10;
        Deal(record, row.player);
        const std::string bet2 = row.split ? "10" : "0";
        EXPECT_EQ(Settle(record, row.dealer),
            "{PlayerData QjPlayerWin {L} 2: WinAmount " + std::string(row.win) + "; Bet 10.000000; BetHand2 " + bet2
                + ".000000; Split " + (row.split ? "1" : "0") + "}")
            << row.name;
        const TLines log = CashLog();
        ASSERT_EQ(log.size(), ++booked) << row.name;
        EXPECT_EQ(log.back(), "settle {L} " + std::string(row.booked)) << row.name;
    }
}

TEST_F(CQjServerTableTest, InsuranceAgainstADealerBlackjackPaysTheHandOneBet)
{
    SeatTwo();
    CBlackJackServerPlayer& record = *server.players[2];
    ASSERT_EQ(record.SetInsurance(1), 1);
    EXPECT_EQ(record.insured, 1);
    // The bet of 10 plus an insurance of half of it.
    EXPECT_EQ(record.OutstandingBet(), 15);
    EXPECT_EQ(InsuranceWin(record, 1), "{PlayerData QjInsuranceWin {L} 2: WinAmount 10.000000}");
    // The insurance of 5 wins twice its amount, 10. The result is kept in the record until the
    // hand is settled.
    EXPECT_EQ(record.insuranceResult, 10);
    EXPECT_EQ(record.OutstandingBet(), 10) << "a won insurance is owed, not at stake";
    Deal(record, "T9");
    Settle(record, "AK");
    // The hand's 19 loses to the blackjack and pays nothing; the payout of 10.00 is the insurance
    // result. Both go in one booking, and the player ends even.
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 10.00 50 10.00 54" }));
    // Cleared by the settlement, so that a later one cannot pay the insurance again.
    EXPECT_EQ(record.insuranceResult, 0);
}

TEST_F(CQjServerTableTest, ALostInsuranceGoesWithTheSettlement)
{
    SeatTwo();
    CBlackJackServerPlayer& record = *server.players[2];
    ASSERT_EQ(record.SetInsurance(1), 1);
    EXPECT_EQ(InsuranceWin(record, 0), "{PlayerData QjInsuranceWin {L} 2: WinAmount 0.000000}");
    // A lost insurance is kept as a negative result. It is not booked by itself.
    EXPECT_EQ(record.insuranceResult, -5);
    Deal(record, "TQ");
    Settle(record, "T8");
    // The lost 5 is added to the stake, 10 + 5 = 15, while the payout stays that of the won hand:
    // 20 against 18 gives 20.00.
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 15.00 50 20.00 54" }));
}

TEST_F(CQjServerTableTest, ASplitSeatCarriesItsInsuranceOnHandTwoWhichIsSettledFirst)
{
    Start("886T3T9");
    SeatBetAndDeal({ 2 }, 10);
    CBlackJackServerPlayer& record = *server.players[2];
    // Insurance is set on the record itself, since the table does not ask for it when the dealer
    // shows a six.
    ASSERT_EQ(record.SetInsurance(1), 1);
    InsuranceWin(record, 0);
    RunToDecision();
    Play(2, kQjActionSplit);
    Play(2, kQjActionStand);
    Play(2, kQjActionStand);
    RunToNextRound();
    // Dealer 6, ten, nine: both eights win.
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 15.00 50 20.00 54", "settle {L} 10.00 50 20.00 54" }));
}

TEST_F(CQjServerTableTest, InsuranceNeedsTheMoneyForHalfTheBet)
{
    SeatTwo();
    CBlackJackServerPlayer& record = *server.players[2];
    long ok = 0;
    ASSERT_EQ(db->SetUserCash(static_cast<long>(local), 14, &ok), 1);
    // The return value of 1 says that the answer was handled, not that the seat is insured. Lack
    // of money counts as a refusal, and the seat has answered all the same.
    EXPECT_EQ(record.SetInsurance(1), 1);
    EXPECT_EQ(record.insured, 0) << "14 less the bet of 10 does not cover 5";
    EXPECT_EQ(record.answered, 1);
    // 15 is the exact limit: 10 for the bet and 5 for the insurance.
    ASSERT_EQ(db->SetUserCash(static_cast<long>(local), 15, &ok), 1);
    EXPECT_EQ(record.SetInsurance(1), 1);
    EXPECT_EQ(record.insured, 1);
    EXPECT_EQ(record.SetInsurance(0), 1);
    EXPECT_EQ(record.insured, 0);
}

TEST_F(CQjServerTableTest, WithoutTheSwitchTheDealerStandsOnSoft17)
{
    // Six and ace make a soft 17 against the seat's 19. The two is next in the shoe and would show
    // up if the dealer drew.
    Start("T9 6A 2");
    SeatBetAndDeal({ 2 }, 10);
    RunToDecision();
    Table();
    Play(2, kQjActionStand);
    const TLines lines = Table();
    // State 2 comes before a dealer card, so counting it counts the cards turned or drawn.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "ChangeGameState 2"), 1) << "only the ace turns up";
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 10.00 50 20.00 54" }));
}

TEST_F(CQjServerTableTest, WithTheSwitchTheDealerDrawsOnSoft17)
{
    // The callback sets the rule while the table is being started, before a card is dealt. The
    // shoe is that of the test before, so the switch alone makes the difference.
    Start("T9 6A 2", [](CBlackJackServerTable& table) { table.Rules().SetDrawOnSoft17(true); });
    SeatBetAndDeal({ 2 }, 10);
    RunToDecision();
    Table();
    Play(2, kQjActionStand);
    const TLines lines = Table();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "ChangeGameState 2"), 2) << "six, ace, two: a soft 19";
    // The soft 19 equals the seat's 19, and the won hand of the other rule becomes a push with the
    // stake returned.
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 10.00 50 10.00 54" }));
}

TEST_F(CQjServerTableTest, AnyTwoCardsDoubleWithoutValidSums)
{
    // Nine and three make 12, a sum outside the 10 and 11 of the next test, and it may be doubled
    // because no valid sums are set.
    Start("93 7 8 5 T");
    SeatBetAndDeal({ 2 }, 10);
    RunToDecision();
    Table();
    ASSERT_TRUE(Action(2, kQjActionDouble));
    ASSERT_TRUE(xRunPasses(server, 1));
    // The double puts a second 10 on the same hand, so the settlement has a stake of 20 and a
    // payout of 40.
    EXPECT_EQ(server.players[2]->betHand1, 20);
    const TLines lines = Table();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(TLines(lines.begin(), lines.begin() + 4),
        TLines({ "ChangeGameState 9", "{PlayerData Double {L} 2: }", "ChangeGameState 2",
            "{PlayerData Card {L} 2: Card 4; Split 0}" }));
    RunToNextRound();
    // 17 against the dealer's seven, eight and ten: 25.
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 20.00 50 40.00 54" }));
}

TEST_F(CQjServerTableTest, ADoubleOutsideTheValidSumsEndsTheHandWithoutACard)
{
    // The same 12 is now outside the permitted sums.
    Start("93 7 8 5 T", [](CBlackJackServerTable& table) { table.Rules().SetValidDoubleSums({ 10, 11 }); });
    SeatBetAndDeal({ 2 }, 10);
    RunToDecision();
    Table();
    ASSERT_TRUE(Action(2, kQjActionDouble));
    ASSERT_TRUE(xRunPasses(server, 1));
    EXPECT_EQ(server.players[2]->hand[0].Count(), 2);
    EXPECT_EQ(server.players[2]->betHand1, 10);
    // A refused double is not ignored: it costs the seat its turn, and the hand goes on to
    // settlement with its two cards and the old bet.
    EXPECT_EQ(server.gameState, kQjStateNextTurn);
    RunToNextRound();
    for (const std::string& line : Table())
        EXPECT_EQ(line.find("Double"), std::string::npos) << line;
}

TEST_F(CQjServerTableTest, ADoubleOnThreeCardsEndsTheHand)
{
    Start("23 7 8 2 T");
    SeatBetAndDeal({ 2 }, 10);
    RunToDecision();
    // The hit adds a two to two and three. A total of 7 with a third card rules out doubling
    // because of the count, as no valid sums are set here.
    Play(2, kQjActionHit);
    ASSERT_EQ(server.players[2]->hand[0].Count(), 3);
    ASSERT_TRUE(Action(2, kQjActionDouble));
    ASSERT_TRUE(xRunPasses(server, 1));
    EXPECT_EQ(server.players[2]->hand[0].Count(), 3);
    EXPECT_EQ(server.players[2]->betHand1, 10);
    EXPECT_EQ(server.gameState, kQjStateNextTurn);
}

TEST_F(CQjServerTableTest, SplitAcesTakeOneCardEachAndTheTurnEnds)
{
    Start("AA 6 T K 9");
    SeatBetAndDeal({ 2 }, 10);
    RunToDecision();
    Table();
    ASSERT_TRUE(Action(2, kQjActionSplit));
    ASSERT_TRUE(xRunPasses(server, 1));
    // Both cards follow one state change, hand 2's king before hand 1's nine, and no turn lines
    // appear between them, since split aces leave nothing to decide.
    EXPECT_EQ(Table(),
        TLines({ "ChangeGameState 8", "{PlayerData Split {L} 2: }", "ChangeGameState 2",
            "{PlayerData Card {L} 2: Card 12; Split 2}", "{PlayerData Card {L} 2: Card 8; Split 1}" }));
    EXPECT_EQ(server.gameState, kQjStateNextTurn);
    RunToNextRound();
    // Ace-king (21, no blackjack after a split) and ace-nine (20) against
    // six, ten and the next cycle's ace: 17.
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 10.00 50 20.00 54", "settle {L} 10.00 50 20.00 54" }));
}

TEST_F(CQjServerTableTest, UnlikeTensSplit)
{
    // Ten and king differ in rank but both count 10, which is enough for a split.
    Start("TK 7 8 2 3");
    SeatBetAndDeal({ 2 }, 10);
    RunToDecision();
    Play(2, kQjActionSplit);
    EXPECT_EQ(server.players[2]->split, 1);
    EXPECT_EQ(server.players[2]->betHand2, 10);
    // Play starts with hand 2, and the second bet equals the first.
    EXPECT_EQ(server.players[2]->currentHand, 2);
}

TEST_F(CQjServerTableTest, ASplitOfNoPairEndsTheTurn)
{
    // Ten-nine is no pair.
    ExpectARefusedSplitEndsTheTurn("T9 7 8", 1000.0);
}

// The eights are a proper pair, so money alone stands in the way: 19.99 is one cent short of two
// bets of 10. The test before does the opposite, with ample cash and two cards that do not match.
TEST_F(CQjServerTableTest, ASplitThePlayerCannotAffordEndsTheTurn)
{
    ExpectARefusedSplitEndsTheTurn("88 7 9", 19.99);
}

TEST_F(CQjServerTableTest, AnUnknownActionIsIgnored)
{
    SeatTwo();
    RunToDecision();
    Table();
    // Action 9 is none the table knows. In contrast to a refused double or split, it leaves the
    // turn open, and three passes bring no message at all.
    ASSERT_TRUE(Action(2, 9));
    ASSERT_TRUE(xRunPasses(server, 3));
    EXPECT_TRUE(Table().empty());
    EXPECT_EQ(server.gameState, kQjStateAction);
}

TEST_F(CQjServerTableTest, AHandHoldsTwentyCardsAndAFurtherHitStands)
{
    // Only aces: the dealer's ace asks for insurance, which the player
    // declines; his two aces are hit to twenty cards.
    Start("AAAA");
    SeatBetAndDeal({ 2 }, 10);
    RunUntil([this] { return server.gameState == kQjStateInsuranceAnswers; });
    ASSERT_TRUE(Insure(2, 0));
    RunToDecision();
    // Eighteen hits take the hand from two cards to kQjMaxCards. The four aces of the shoe come
    // round again and again, and twenty of them counted as one make 20, so the hand cannot bust on
    // the way.
    for (long cards = 2; cards < kQjMaxCards; ++cards)
        Play(2, kQjActionHit);
    ASSERT_EQ(server.players[2]->hand[0].Count(), kQjMaxCards);
    ASSERT_EQ(server.gameState, kQjStateAction);
    Table();
    ASSERT_TRUE(Action(2, kQjActionHit));
    ASSERT_TRUE(xRunPasses(server, 1));
    // The further hit is treated like a stand: no card is dealt or announced, and the turn ends.
    EXPECT_EQ(server.players[2]->hand[0].Count(), kQjMaxCards);
    EXPECT_EQ(server.gameState, kQjStateNextTurn);
    for (const std::string& line : Table())
        EXPECT_EQ(line.find("Card"), std::string::npos) << line;
    RunToNextRound();
    // Twenty against the dealer's seven aces (17).
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 10.00 50 20.00 54" }));
}

TEST_F(CQjServerTableTest, ThreeSevensPayTheBonusAtOnce)
{
    // Two sevens for the seat, nine and ten for the dealer, then the third seven.
    Start("77 9T 7 5", [](CBlackJackServerTable& table) { table.Rules().SetTripleSeven(true); });
    SeatBetAndDeal({ 2 }, 10);
    RunToDecision();
    Table();
    Play(2, kQjActionHit);
    const TLines lines = Table();
    ASSERT_GE(lines.size(), 4u);
    // Card 32 is the third seven of the shoe, 6 + 2 * 13. The bonus line carries a win amount and
    // a split number, without the condition and the bets of a settlement.
    EXPECT_EQ(TLines(lines.begin(), lines.begin() + 4),
        TLines({ "ChangeGameState 2", "{PlayerData Card {L} 2: Card 32; Split 0}", "ChangeGameState 17",
            "{PlayerData QjPlayerWin {L} 2: WinAmount 10.000000; Split 0}" }));
    // The bonus is a credit with no stake in it, booked while the hand is still in play.
    EXPECT_EQ(CashLog(), TLines({ "inc {L} 10.00 54" }));
    // The bonus does not end the turn. The seat still has to stand, and its 21 then beats 19 in an
    // ordinary settlement.
    Play(2, kQjActionStand);
    RunToNextRound();
    EXPECT_EQ(CashLog(), TLines({ "inc {L} 10.00 54", "settle {L} 10.00 50 20.00 54" }));
}

TEST_F(CQjServerTableTest, WithoutTheSwitchThreeSevensPayNoBonus)
{
    // The deal of the bonus test with the rule left off; the settlement is the sole entry.
    Start("77 9T 7 5");
    SeatBetAndDeal({ 2 }, 10);
    RunToDecision();
    Play(2, kQjActionHit);
    Play(2, kQjActionStand);
    RunToNextRound();
    EXPECT_EQ(CashLog(), TLines({ "settle {L} 10.00 50 20.00 54" }));
}

TEST_F(CQjServerTableTest, SplitSevensPayEachHandsOwnBonusHandTwoWithItsCode)
{
    // Seven, seven; dealer nine, ten; hand 2 gets a seven and hits a seven;
    // hand 1 gets the next cycle's sevens.
    Start("77 9T 77", [](CBlackJackServerTable& table) { table.Rules().SetTripleSeven(true); });
    SeatBetAndDeal({ 2 }, 10);
    RunToDecision();
    Play(2, kQjActionSplit);
    Play(2, kQjActionHit);
    // Hand 2 has its third seven and is credited with code 55. Hand 1, which gets its own sevens
    // after the stand, is credited with 54, as an unsplit hand is.
    EXPECT_EQ(CashLog(), TLines({ "inc {L} 10.00 55" }));
    Play(2, kQjActionStand);
    Play(2, kQjActionHit);
    EXPECT_EQ(CashLog(), TLines({ "inc {L} 10.00 55", "inc {L} 10.00 54" }));
}

TEST_F(CQjServerTableTest, BetIntakeRefusesWhatIsNoFairBet)
{
    Start("T9 7 8");
    Seat({ 2, 3, 4 });
    long ok = 0;
    // 600 is above the 501 tried against MaxTable, so that case is refused for the table's limit
    // and not for lack of cash.
    ASSERT_EQ(server.db->SetUserCash(static_cast<long>(local), 600, &ok), 1);
    Table();
    // Comparisons with NaN are false, so a range test that asks for too small or too large would
    // let it pass; hence a case of its own.
    const double kNaN = std::numeric_limits<double>::quiet_NaN();
    const double kInf = std::numeric_limits<double>::infinity();
    // The order of the rows matters, as bets stay on the seats. Two bets of 300 use up the 600, so
    // one unit on seat 4 is too much. The negative bet there must not make room, so 301 on seat 3
    // (with 300 on seat 2 making 601) is refused.
    const struct {
        const char* name;
        long seat;
        double bet;
        long final;
        long success;
        double stored;
    } kCases[] = {
        { "negative", 2, -5, 1, 0, 0 },
        { "negative, not final", 2, -500, 0, 0, 0 },
        { "zero but final", 2, 0, 1, 0, 0 },
        { "zero, not final", 2, 0, 0, 1, 0 },
        { "not a number", 2, kNaN, 1, 0, 0 },
        { "infinite", 2, kInf, 1, 0, 0 },
        { "off the chip grid", 2, 10.5, 1, 0, 0 },
        { "above MaxTable", 2, 501, 0, 0, 0 },
        { "a bet", 2, 300, 1, 1, 300 },
        { "the rest of the cash", 3, 300, 1, 1, 300 },
        { "more than the cash over all seats", 4, 1, 1, 0, 0 },
        { "a negative bet, not final, on the empty seat", 4, -100, 0, 0, 0 },
        { "which raises nothing for the other seats", 3, 301, 0, 0, 0 },
    };
    for (const auto& c : kCases) {
        ASSERT_TRUE(Bet(c.seat, c.bet, c.final));
        ASSERT_TRUE(xRunPasses(server, 1));
        const std::string stored = std::to_string(static_cast<long>(c.stored)) + ".000000";
        EXPECT_EQ(Table(),
            TLines({ "{PlayerData QjPlayerTableInfo {L} " + std::to_string(c.seat) + ": SuccessFlag "
                + std::to_string(c.success) + "; Bet " + stored + "; BetHand2 0.000000}" }))
            << c.name;
        // A refused bet leaves 0 on the seat, not the previous amount: in the last row, the 300 on
        // seat 3 is gone.
        EXPECT_EQ(server.players[c.seat]->betHand1, c.stored) << c.name;
    }
}

TEST_F(CQjServerTableTest, ABetOfExactlyTheCashIsTakenAndOneUnitMoreIsNot)
{
    long ok = 0;
    Start("T9 7 8");
    Seat({ 2 });
    ASSERT_EQ(server.db->SetUserCash(static_cast<long>(local), 37, &ok), 1);
    Table();
    // One unit too many goes first, so the 37 taken afterwards also shows that a refusal does not
    // keep the seat from betting again.
    ASSERT_TRUE(Bet(2, 38, 0));
    ASSERT_TRUE(xRunPasses(server, 1));
    EXPECT_EQ(server.players[2]->betHand1, 0);
    ASSERT_TRUE(Bet(2, 37, 0));
    ASSERT_TRUE(xRunPasses(server, 1));
    EXPECT_EQ(server.players[2]->betHand1, 37);
}

TEST_F(CQjServerTableTest, BetsBelowTheMinimumLoseTheirFlagWhenBettingEnds)
{
    Start("T9 7 8");
    Seat({ 2, 3 });
    // The minimum is 5, so the two bets lie on either side of it. When betting ends, the lower one
    // loses its amount and its final flag together with the bet flag, so that seat enters the
    // round without a stake.
    ASSERT_TRUE(Bet(2, 4, 1));
    ASSERT_TRUE(Bet(3, 5, 1));
    RunUntil([this] { return server.roundState == kRoundGame; });
    EXPECT_EQ(server.playerConnection[2]->betFlag, 0);
    EXPECT_EQ(server.players[2]->betHand1, 0);
    EXPECT_EQ(server.players[2]->finalFlag, 0);
    EXPECT_EQ(server.playerConnection[3]->betFlag, 1) << "a bet of MinTable stays";
}

TEST_F(CQjServerTableTest, RequestsCountOnlyFromTheSeatsOwnPlayer)
{
    const unsigned long other = xCreateTestUser("other", 500);
    Start("T9 7 8");
    Seat({ 2 });
    ASSERT_EQ(server.SendAllocateSlot(3, other), 1);
    Table();
    // The local link speaks for the local player only: a bet for the other
    // player's seat, or in his name, counts for nothing.
    ASSERT_TRUE(client.SendChunk(client.table, kChunkPrivatePlayerData, "QjPlayerBet", other, 3, [](CCommNode& node) {
        return node.NewItem("Bet", KDOUBLE, 10.0, KEND) && node.NewItem("finalFlag", KLONG, 1, KEND);
    }));
    ASSERT_TRUE(Bet(3, 10, 1));
    ASSERT_TRUE(xRunPasses(server, 2));
    EXPECT_TRUE(Table().empty());
    EXPECT_EQ(server.players[3]->betHand1, 0);
    EXPECT_EQ(server.playerConnection[3]->betFlag, 0);
}

TEST_F(CQjServerTableTest, AnActionForAnotherSeatIsIgnored)
{
    // The cards alternate between the seats, so seat 4 holds two tens and seat 2 two nines. Both
    // belong to the local player, and the request is refused on account of the turn, not the
    // sender.
    Start("T9 T9 7 8");
    SeatBetAndDeal({ 4, 2 }, 10);
    RunToDecision();
    ASSERT_EQ(server.currentSeat, 4);
    Table();
    ASSERT_TRUE(Action(2, kQjActionHit));
    ASSERT_TRUE(xRunPasses(server, 2));
    EXPECT_TRUE(Table().empty());
    EXPECT_EQ(server.players[2]->hand[0].Count(), 2);
    EXPECT_EQ(server.currentSeat, 4);
}

TEST_F(CQjServerTableTest, IsPlayerPlayingCountsEverySeatWithAStakeInTheRound)
{
    Start("T98679K");
    SeatBetAndDeal({ 4, 2 }, 10);
    RunToDecision();
    EXPECT_EQ(server.GetPlayerTotalBet(local), 20);
    Play(4, kQjActionHit); // seat 4 busts and is booked
    // Of the 20 on two seats, the bust hand's 10 no longer counts once it is booked. The other
    // seat keeps the player in the round.
    EXPECT_EQ(server.GetPlayerTotalBet(local), 10);
    EXPECT_EQ(server.IsPlayerPlaying(local), 1);
    Play(2, kQjActionStand);
    EXPECT_EQ(server.IsPlayerPlaying(local), 0) << "settled, next round";
}
