// The rules of one hand and one table, without the table machinery.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CBlackJackHand.h"
#include "CBlackJackRules.h"
#include "TableFixture.h"

namespace {

// Turns card letters into a hand, adding the ids from xQjCards in the order of the text, so the
// second letter is the card a split takes away. Add's result is not looked at here, so a text must
// stay within kQjMaxCards cards: a full hand takes no more.
CBlackJackHand Hand(const std::string& text)
{
    CBlackJackHand hand;
    for (long id : xQjCards(text))
        hand.Add(id);
    return hand;
}

} // namespace

TEST(CalcHandTotalsTest, TotalsCountTheFirstAceElevenInTheHighTotalOnly)
{
    // The low total counts each ace as 1, and the high total is 10 more as soon as there is an
    // ace, however many follow. Neither is capped at 21: "AAA9" is 1+1+1+9 = 12 low and 22 high,
    // and choosing between the two is left to the rules.
    const struct {
        const char* cards;
        long high;
        long low;
    } kCases[] = {
        { "", 0, 0 },
        { "K", 10, 10 },
        { "TJQK", 40, 40 },
        { "A", 11, 1 },
        { "AK", 21, 11 },
        { "AA", 12, 2 },
        { "AAA9", 22, 12 },
        { "A6", 17, 7 },
        { "A6T", 27, 17 },
        { "55", 10, 10 },
        { "23456", 20, 20 },
    };
    for (const auto& c : kCases) {
        const std::vector<long> ids = xQjCards(c.cards);
        // No row expects -1, so a total the function fails to write shows up as a mismatch, also
        // for the empty hand, where both must be set to 0.
        long high = -1;
        long low = -1;
        CalcHandTotals(ids.data(), static_cast<long>(ids.size()), &high, &low);
        EXPECT_EQ(high, c.high) << c.cards;
        EXPECT_EQ(low, c.low) << c.cards;
    }
}

TEST(CBlackJackHandTest, HandShapes)
{
    // Both conditions count: "A5" has two cards but makes 16, and "7A3" makes 21 with three.
    EXPECT_TRUE(Hand("AK").IsTwoCard21());
    EXPECT_FALSE(Hand("A5").IsTwoCard21());
    EXPECT_FALSE(Hand("7A3").IsTwoCard21()) << "three cards";
    EXPECT_TRUE(Hand("777").IsTripleSeven());
    EXPECT_FALSE(Hand("77").IsTripleSeven());
    EXPECT_FALSE(Hand("7777").IsTripleSeven());
    EXPECT_FALSE(Hand("7A6").IsTripleSeven()) << "21 of other cards";
    EXPECT_TRUE(Hand("TK").IsPair()) << "unlike tens are a pair";
    EXPECT_TRUE(Hand("88").IsPair());
    EXPECT_FALSE(Hand("89").IsPair());
    EXPECT_FALSE(Hand("888").IsPair());
    EXPECT_TRUE(Hand("AA").IsAcePair());
    EXPECT_FALSE(Hand("AT").IsAcePair());
}

TEST(CBlackJackHandTest, AHandHoldsTwentyCardsAndASplitMovesTheSecondCard)
{
    CBlackJackHand hand;
    // The same id goes in again and again: the limit is on the number of cards, and duplicates are
    // accepted.
    for (long i = 0; i < kQjMaxCards; ++i)
        EXPECT_EQ(hand.Add(0), 1);
    EXPECT_TRUE(hand.IsFull());
    EXPECT_EQ(hand.Add(0), 0);
    EXPECT_EQ(hand.Count(), kQjMaxCards);
    EXPECT_EQ(hand.Card(kQjMaxCards), -1);

    CBlackJackHand pair = Hand("88");
    // Read before the split, because TakeSecond removes the card from the hand as it returns it.
    const long second = pair.Card(1);
    EXPECT_EQ(pair.TakeSecond(), second);
    EXPECT_EQ(pair.Count(), 1);
    EXPECT_EQ(Hand("8").TakeSecond(), -1);
}

TEST(CBlackJackRulesTest, FinalTotalTakesTheHighTotalUpTo21AndBlackjackOnlyUnsplit)
{
    // The high total stands unless it passes 21, then the low one does: 27/17 gives 17, while
    // 22/22 stays a bust. A blackjack needs 21 on exactly two cards of an unsplit seat.
    const struct {
        long high, low, cards;
        bool split;
        long total;
        bool blackjack;
    } kCases[] = {
        { 21, 11, 2, false, 21, true },
        { 21, 11, 2, true, 21, false }, // ace and king after a split
        { 21, 21, 3, false, 21, false },
        { 27, 17, 3, false, 17, false },
        { 22, 22, 3, false, 22, false },
        { 19, 9, 2, false, 19, false },
    };
    for (const auto& c : kCases) {
        const TQjFinal final = CBlackJackRules::FinalTotal(c.high, c.low, c.cards, c.split);
        EXPECT_EQ(final.total, c.total) << c.high << "/" << c.low;
        EXPECT_EQ(final.blackjack, c.blackjack) << c.high << "/" << c.low;
    }
}

TEST(CBlackJackRulesTest, SettlementRows)
{
    // Payouts are multiples of the bet with the stake included: 1.0 hands the bet back, and 2.5 on
    // a bet of 10 returns 25, a win of 15. The blackjack flag decides between equal totals of 21,
    // and a player's bust loses even when the dealer's total is also over 21.
    const TQjFinal bj { 21, true };
    const struct {
        const char* name;
        TQjFinal player;
        TQjFinal dealer;
        double payout;
        long condition;
    } kRows[] = {
        { "both blackjack", bj, bj, 1.0, kQjWinPush },
        { "player blackjack", bj, { 21, false }, 2.5, kQjWinBlackjack },
        { "player blackjack against a bust dealer", bj, { 22, false }, 2.5, kQjWinBlackjack },
        { "dealer blackjack", { 21, false }, bj, 0.0, kQjWinLost },
        { "player bust", { 22, false }, { 25, false }, 0.0, kQjWinLost },
        { "dealer bust", { 12, false }, { 22, false }, 2.0, kQjWinWon },
        { "player ahead", { 20, false }, { 19, false }, 2.0, kQjWinWon },
        { "equal", { 18, false }, { 18, false }, 1.0, kQjWinPush },
        { "dealer ahead", { 18, false }, { 20, false }, 0.0, kQjWinLost },
    };
    for (const auto& row : kRows) {
        const TQjPayRow& got = CBlackJackRules::Settle(row.player, row.dealer);
        EXPECT_EQ(got.payout, row.payout) << row.name;
        EXPECT_EQ(got.winCondition, row.condition) << row.name;
    }
}

TEST(CBlackJackRulesTest, TheDealerStandsOnSeventeenAndOnSoftSeventeenOnlyWithoutTheSwitch)
{
    // A 17 is soft only while the ace still counts 11. "A6" is 17/7 and depends on the switch;
    // "A6T" is 27/17, a hard 17, and stands either way.
    const struct {
        const char* cards;
        bool standsHard;
        bool standsSoftDraw;
    } kCases[] = {
        { "T6", false, false },
        { "T7", true, true },
        { "A6", true, false }, // soft 17
        { "A6T", true, true }, // 27 / 17
        { "A7", true, true },
        { "A5A", true, false }, // soft 17 of three cards
        { "TA", true, true },
        { "T5A", false, false }, // 26 / 16
        { "T6A", true, true }, // 27 / 17
        { "TT5", true, true }, // bust
    };
    CBlackJackRules hard;
    CBlackJackRules soft;
    soft.SetDrawOnSoft17(true);
    for (const auto& c : kCases) {
        const CBlackJackHand hand = Hand(c.cards);
        EXPECT_EQ(hard.DealerStands(hand.High(), hand.Low()), c.standsHard) << c.cards;
        EXPECT_EQ(soft.DealerStands(hand.High(), hand.Low()), c.standsSoftDraw) << c.cards;
    }
}

TEST(CBlackJackRulesTest, DoublesAreLimitedToTwoCardsAndTheValidSums)
{
    CBlackJackRules any;
    CBlackJackRules listed;
    // The list is matched against the low total as well, so "A9" (20/10) may double through its
    // 10. With no list set, two cards of any sum will do.
    listed.SetValidDoubleSums({ 10, 11 });
    const struct {
        const char* cards;
        bool any;
        bool listed;
    } kCases[] = {
        { "64", true, true },
        { "65", true, true },
        { "A9", true, true }, // 20 high, 10 low
        { "73", true, true },
        { "93", true, false },
        { "A5", true, false },
        { "532", false, false }, // three cards totalling 10
        { "9", false, false },
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(any.MayDouble(Hand(c.cards)), c.any) << c.cards;
        EXPECT_EQ(listed.MayDouble(Hand(c.cards)), c.listed) << c.cards;
    }
}

TEST(CBlackJackRulesTest, SplitsTakeAPairOfPointsOnce)
{
    // The flag says whether the seat has already split; it refuses even a pair that would
    // otherwise qualify.
    EXPECT_TRUE(CBlackJackRules::MaySplit(Hand("88"), false));
    EXPECT_TRUE(CBlackJackRules::MaySplit(Hand("QT"), false)) << "unlike tens";
    EXPECT_TRUE(CBlackJackRules::MaySplit(Hand("AA"), false));
    EXPECT_FALSE(CBlackJackRules::MaySplit(Hand("88"), true)) << "one split a seat";
    EXPECT_FALSE(CBlackJackRules::MaySplit(Hand("89"), false));
    EXPECT_FALSE(CBlackJackRules::MaySplit(Hand("888"), false));
}

TEST(CBlackJackRulesTest, TheTripleSevenBonusNeedsTheSwitch)
{
    // Left at its default, which pays no bonus, so the same three sevens differ only by the
    // switch.
    CBlackJackRules off;
    CBlackJackRules on;
    on.SetTripleSeven(true);
    EXPECT_FALSE(off.PaysTripleSeven(Hand("777")));
    EXPECT_TRUE(on.PaysTripleSeven(Hand("777")));
    EXPECT_FALSE(on.PaysTripleSeven(Hand("7777")));
}
