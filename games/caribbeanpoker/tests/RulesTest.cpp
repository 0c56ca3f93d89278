// The rules of caribbean stud without a table: the dealer's qualification,
// the comparison with the dealer, every row of the call's pay table, the
// payout limit, the tie rule, the jackpot's wins; and the bet-limit texts.
#include <gtest/gtest.h>

#include <limits>

#include "CBetLimitTexts.h"
#include "CCaribbeanPokerRules.h"
#include "TableFixture.h"
#include "common/cards/CPokerCalc.h"

namespace {

// Turns a text such as "Kc 7d Ah 4s 2c" into card ids and evaluates them with the caller's
// calculator. The two optional pointers go straight to Evaluate, so a test asks only for the
// outputs it checks. A failed expectation here names the hand's text but doesn't end the test.
TVqHand Hand(CPokerCalc& calc, const std::string& text, long* qualifies = nullptr, long* sorted = nullptr)
{
    const std::vector<long> cards = xCardIds(text);
    EXPECT_EQ(cards.size(), 5u) << text;
    TVqHand hand;
    EXPECT_EQ(CCaribbeanPokerRules::Evaluate(calc, cards.data(), &hand, sorted, qualifies), 1) << text;
    return hand;
}

} // namespace

// The category alone does not settle qualification: ace-king, ace-queen and king-queen hands all
// come out as WIN_HIGHCARD, yet only the first qualifies. A pair of twos is enough, and the ace
// also counts low, in the straight flush up to the five.
TEST(CVqRulesTest, TheDealerQualifiesWithAPairOrAnAceAndAKing)
{
    const struct {
        const char* hand;
        long category;
        long qualifies;
    } kCases[] = {
        { "Kc 7d Ah 4s 2c", WIN_HIGHCARD, 1 },
        { "Tc 8d 6h 4s 2c", WIN_NONE, 0 },
        { "Ac Qd Jh 9s 8c", WIN_HIGHCARD, 0 },
        { "Kc Qd Jh 9s 8c", WIN_HIGHCARD, 0 },
        { "2c 2d 6h 4s 3c", WIN_PAIR, 1 },
        { "Ac Kd Qh Js Tc", WIN_STRAIGHT, 1 },
        { "5c 4c 3c 2c Ac", WIN_STRAIGHTFLUSH, 1 },
        { "Ac Kc Qc Jc Tc", WIN_ROYALSTRAIGHTFLUSH, 1 },
    };
    CPokerCalc calc;
    for (const auto& row : kCases) {
        // Starts at -1, which no row expects, so an answer that was never written fails instead of
        // passing as "not qualified".
        long qualifies = -1;
        const TVqHand hand = Hand(calc, row.hand, &qualifies);
        EXPECT_EQ(hand.category, row.category) << row.hand;
        EXPECT_EQ(qualifies, row.qualifies) << row.hand;
    }
}

// Significance comes from the card's part in the hand before its rank: the paired fours go behind
// the king, although a king outranks a four.
TEST(CVqRulesTest, SortedCardsEndWithTheMostSignificant)
{
    CPokerCalc calc;
    long sorted[5] = {};
    Hand(calc, "4s Kc 4d 9h 2c", nullptr, sorted);
    const std::vector<long> expected = xCardIds("2c 9h Kc 4d 4s");
    // The pair last, then the king; the two cards of the pair in either order.
    EXPECT_EQ(sorted[0], expected[0]);
    EXPECT_EQ(sorted[1], expected[1]);
    EXPECT_EQ(sorted[2], expected[2]);
    // The remainder by 13 drops the suit: the four of diamonds and the four of spades both leave
    // 3, so either order passes.
    EXPECT_EQ(sorted[3] % 13, 3);
    EXPECT_EQ(sorted[4] % 13, 3);
}

// The dealer holds queens with 9, 5, 3. The first three seats hold queens too and share the 9 and
// the 5, so the last card decides: 4 wins, 2 loses, 3 ties. Kings with low side cards win and
// jacks with ace and king lose, so the pair's rank comes before the side cards.
TEST(CVqRulesTest, HandsCompareByScoreThenKicker)
{
    CPokerCalc calc;
    const TVqHand dealer = Hand(calc, "Qc Qd 9h 5s 3c");
    const struct {
        const char* seat;
        EVqOutcome outcome;
    } kCases[] = {
        { "Qh Qs 9c 5d 4c", EVqOutcome::SeatAhead },
        { "Qh Qs 9c 5d 2c", EVqOutcome::DealerAhead },
        { "Qh Qs 9c 5d 3d", EVqOutcome::Tie },
        { "Kh Ks 2c 3d 4h", EVqOutcome::SeatAhead },
        { "Jh Js Ac Kd 4h", EVqOutcome::DealerAhead },
    };
    for (const auto& row : kCases)
        EXPECT_EQ(CCaribbeanPokerRules::Compare(Hand(calc, row.seat), dealer, true), row.outcome) << row.seat;
    // The dealer's queens would beat this nine-high seat, so the result comes from the false flag
    // and not from comparing the hands.
    EXPECT_EQ(CCaribbeanPokerRules::Compare(Hand(calc, "2h 3s 5c 7d 9h"), dealer, false),
        EVqOutcome::DealerNotQualified);
}

TEST(CVqRulesTest, EveryRowOfThePayTablePaysTheCall)
{
    // Ante 10 against a qualified dealer: the ante comes back doubled, the
    // call comes back with its win.
    const double kPays[kVqCategories] = { 0, 1, 1, 2, 3, 4, 5, 7, 20, 50, 100 };
    // The table is indexed by category, so its order must follow the WIN_ values. The call is
    // twice the ante, 20 here; a royal flush returns 20 + 20 * 100 = 2020, a net 2010 with the
    // ante, far below the 25000 limit.
    for (long category = 0; category < kVqCategories; ++category) {
        const TVqCallWin win = CCaribbeanPokerRules::CallWin(EVqOutcome::SeatAhead, category, 10, 25000);
        EXPECT_EQ(win.anteWin, 20) << category;
        EXPECT_EQ(win.betWin, 20 + 20 * kPays[category]) << category;
        EXPECT_EQ(win.winCondition, kVqWinWon) << category;
    }
}

TEST(CVqRulesTest, OutcomesOtherThanAWinPayByTheirRule)
{
    const struct {
        EVqOutcome outcome;
        double anteWin;
        double betWin;
        long condition;
    } kCases[] = {
        { EVqOutcome::DealerNotQualified, 20, 20, kVqWinWon }, // ante 1 to 1, the call back
        { EVqOutcome::DealerAhead, 0, 0, kVqWinLost },
        // A tie pays as a win, ante and call 1 to 1: the rule of this game.
        { EVqOutcome::Tie, 20, 40, kVqWinTie },
    };
    // The seat holds a flush in every row, which as a win would return 20 + 20 * 5 = 120 on the
    // call. The tie's 40 shows that the pay table applies only when the seat is ahead.
    for (const auto& row : kCases) {
        const TVqCallWin win = CCaribbeanPokerRules::CallWin(row.outcome, WIN_FLUSH, 10, 25000);
        EXPECT_EQ(win.anteWin, row.anteWin);
        EXPECT_EQ(win.betWin, row.betWin);
        EXPECT_EQ(win.winCondition, row.condition);
    }
}

// The limit applies to the net win of ante and call together, and only the call's part gives way.
// With an ante of 250 the uncut net is 500 + 26000 - 750 = 25750 less the 500 call stake counted
// once, so betWin becomes 25000 - 250 + 500 = 25250 while anteWin stays 500.
TEST(CVqRulesTest, ThePayoutLimitCutsTheCallsWinOnly)
{
    const struct {
        double ante;
        double limit;
        double anteWin; // gross
        double betWin;
    } kCases[] = {
        { 245, 25000, 490, 490 + 50 * 490 }, // net 24745: paid in full
        { 250, 25000, 500, 25000 - 250 + 500 }, // net 25250 cut to 25000
        { 250, 0, 500, 500 + 50 * 500 }, // no limit
        { 250, -1, 500, 500 + 50 * 500 },
    };
    for (const auto& row : kCases) {
        const TVqCallWin win = CCaribbeanPokerRules::CallWin(EVqOutcome::SeatAhead, WIN_STRAIGHTFLUSH, row.ante, row.limit);
        EXPECT_EQ(win.anteWin, row.anteWin) << row.ante;
        EXPECT_EQ(win.betWin, row.betWin) << row.ante;
        // A limit of zero or below means no limit, so those rows have no bound to check.
        if (row.limit > 0) {
            EXPECT_LE(win.anteWin + win.betWin - 3 * row.ante, row.limit);
        }
    }
}

// Flush, full house and four of a kind pay the set amounts whatever the jackpot's size; a straight
// flush takes a tenth of it and a royal flush all of it. A tenth of 1234.56 is 123.456, paid as
// 123.45. Categories below the first or past the last pay nothing.
TEST(CVqRulesTest, TheJackpotPaysFixedWinsAndShares)
{
    TVqJackpotValues values;
    values.winFlush = 50;
    values.winFullHouse = 100;
    values.winFourOfAKind = 500;
    const struct {
        long category;
        double size;
        double win;
    } kCases[] = {
        { WIN_PAIR, 5000, 0 },
        { WIN_STRAIGHT, 5000, 0 },
        { WIN_FLUSH, 5000, 50 },
        { WIN_FULLHOUSE, 5000, 100 },
        { WIN_FOUROFAKIND, 5000, 500 },
        { WIN_STRAIGHTFLUSH, 5000, 500 },
        { WIN_STRAIGHTFLUSH, 1234.56, 123.45 }, // cut to the cent, never above the share
        { WIN_ROYALSTRAIGHTFLUSH, 5000, 5000 },
        { WIN_ROYALSTRAIGHTFLUSH, 1234.56, 1234.56 },
        { -1, 5000, 0 },
        { kVqCategories, 5000, 0 },
    };
    for (const auto& row : kCases)
        EXPECT_DOUBLE_EQ(CCaribbeanPokerRules::JackpotWin(row.category, row.size, values), row.win) << row.category;
}

// With threeAntes set, the money must cover the ante and a call of twice the ante: 40 needs 120,
// so 100 is too little, while without the flag the same bet passes. Whole amounts print without
// decimals, others with two.
TEST(CVqBetLimitTextsTest, ChecksAndMessages)
{
    CBetLimitTexts texts;
    const struct {
        double amount;
        double available;
        double minimum;
        double maximum;
        long checkMinimum;
        long threeAntes;
        const char* message; // null: passes
    } kCases[] = {
        { 600, 10000, 5, 500, 0, 0, "The table maximum is $500" },
        { 1, 10000, 2.5, 500, 1, 0, "The table minimum is $2.50" },
        { 1, 10000, 2.5, 500, 0, 0, nullptr }, // the minimum not checked
        { 40, 100, 5, 500, 0, 1, "Not enough money $100" },
        { 40, 100, 5, 500, 0, 0, nullptr },
        { 40, 99.5, 5, 500, 0, 1, "Not enough money $99.50" },
        { 5, 100, 5, 500, 1, 0, nullptr }, // equal to the minimum
        { 500, 10000, 5, 500, 1, 1, nullptr }, // equal to the maximum
        { 501, 10000, 5, 500, 1, 1, "The table maximum is $500" },
    };
    for (const auto& row : kCases) {
        // Set to a text beforehand, so that a passing check has to write null itself.
        const char* message = "unset";
        const long passed = texts.CheckBet(
            row.amount, row.available, row.minimum, row.maximum, row.checkMinimum, &message, row.threeAntes);
        EXPECT_EQ(passed, row.message ? 0 : 1) << row.amount;
        if (row.message) {
            ASSERT_NE(message, nullptr);
            EXPECT_STREQ(message, row.message);
        } else {
            EXPECT_EQ(message, nullptr);
        }
    }
}

// Each limit has a text before and a text after the amount, and a null keeps the one in place: the
// maximum keeps its opening words and gains only " at most".
TEST(CVqBetLimitTextsTest, GivenTextsReplaceTheirsAndLongOnesAreCut)
{
    CBetLimitTexts texts;
    EXPECT_EQ(texts.SetTexts("Min $", " please", nullptr, " at most", nullptr, nullptr), 1);
    const char* message = nullptr;
    texts.CheckBet(1, 100, 5, 50, 1, &message, 0);
    EXPECT_STREQ(message, "Min $5 please");
    texts.CheckBet(60, 100, 5, 50, 1, &message, 0);
    EXPECT_STREQ(message, "The table maximum is $50 at most");
    const std::string longText(1000, 'x');
    // The string's length leaves out the terminator, so kMessageSize counts the characters of the
    // text alone.
    EXPECT_EQ(std::string(texts.FormatLimitAmount(longText.c_str(), 1, "")).size(), CBetLimitTexts::kMessageSize);
}
