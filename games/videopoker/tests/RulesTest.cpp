// Video poker's hand values: a table of final hands, the pays, and all
// 2 598 960 five-card hands counted by win id against the exact analyser's
// own classification and the known counts.
#include <gtest/gtest.h>

#include <array>

#include "ExactAnalysis.h"
#include "GameTables.h"
#include "common/cards/CPokerCalc.h"
#include "common/testing/CCheatDeck.h"
#include "common/testing/ServerTableHarness.h"
#include "xVideoPokerRules.h"

namespace {

// Exercises the two rule functions without a table: xQfEvaluateHand turns five card ids into a win
// id, and xQfWonCoins turns a win id and a bet into coins. Hand-written hands pin the categories.
// The full enumeration then compares the evaluator with CQfExactAnalysis, and an error shared by
// both would still show against the fixed counts.
struct THandCase {
    const char* cards;
    long winId;
};

// The tens and jacks rows sit on either side of the lowest paying pair. An ace may end a straight
// low or high, both with id 5.
const THandCase kHands[] = {
    { "Td Tc 2h 5s 8c", kQfWinNone }, // a pair of tens pays nothing
    { "Jd Jc 2h 5s 8c", 2 },
    { "Ad Ac 2h 5s 8c", 2 },
    { "Kd 3c 2h 5s 8c", kQfWinNone }, // a high card
    { "Kd Kc 2h 2s 8c", 3 },
    { "7d 7c 7h 2s 8c", 4 },
    { "Ad 2c 3h 4s 5c", 5 }, // the wheel
    { "Td Jc Qh Ks Ac", 5 },
    { "2d 7d 9d Jd Kd", 6 },
    { "9d 9c 9h 4s 4c", 7 },
    { "Qd Qc Qh Qs 3c", 8 },
    { "5h 6h 7h 8h 9h", 9 },
    { "Tc Jc Qc Kc Ac", kQfWinRoyalFlush },
};

} // namespace

TEST(QfRulesTest, HandsAreValuedByTheirCategoryWithJacksOrBetter)
{
    CPokerCalc calc;
    for (const THandCase& hand : kHands) {
        const std::vector<long> cards = xCardIds(hand.cards);
        ASSERT_EQ(cards.size(), 5u) << hand.cards;
        EXPECT_EQ(xQfEvaluateHand(calc, cards.data()), hand.winId) << hand.cards;
    }
    // Card ids run from 0 to 51, so the 52 makes the whole hand worth nothing.
    const long outside[5] = { 0, 1, 2, 3, 52 };
    EXPECT_EQ(xQfEvaluateHand(calc, outside), kQfWinNone);
}

using CQfPaysTest = CGlobalsTest;

TEST_F(CQfPaysTest, WinsPayByTheTable)
{
    // The royal flush pays 1000 per coin at five coins but 250 at four, so its pay is no plain
    // multiple of the bet.
    EXPECT_EQ(xQfWonCoins(kQfWinRoyalFlush, 5), 5000);
    EXPECT_EQ(xQfWonCoins(kQfWinRoyalFlush, 4), 1000);
    EXPECT_EQ(xQfWonCoins(2, 1), 1);
    EXPECT_EQ(xQfWonCoins(7, 3), 21);
    EXPECT_EQ(xQfWonCoins(11, 1), 0);
    EXPECT_EQ(xCurrentErrorText(), "CQFServerMachine::GetWonCoins(), illegal winID!");
    EXPECT_EQ(xQfWonCoins(-1, 1), 0);
    EXPECT_EQ(xQfWonCoins(2, 6), 0);
    EXPECT_EQ(xQfWonCoins(2, 0), 0);
    EXPECT_EQ(xCurrentErrorText(), "CQFServerMachine::GetWonCoins(), illegal bet!");
}

TEST(QfRulesTest, EveryFiveCardHandCountsAsTheAnalyserAndTheKnownCountsSay)
{
    CPokerCalc calc;
    std::array<long, kQfWinIds> counted {};
    long disagree = 0;
    long cards[5];
    for (uint32_t index = 0; index < CQfExactAnalysis::kHands; ++index) {
        CQfExactAnalysis::HandOf(index, cards);
        const long id = xQfEvaluateHand(calc, cards);
        // The id indexes the array unchecked, so the evaluator must stay within 0 to kQfWinIds -
        // 1.
        ++counted[static_cast<size_t>(id)];
        disagree += id != CQfExactAnalysis::Classify(cards) ? 1 : 0;
    }
    EXPECT_EQ(disagree, 0);
    // Indexed by win id: no hand gets id 1, and id 0 joins 1302540 high-card hands with 760320
    // pairs below jacks.
    const std::array<long, kQfWinIds> known = { 2062860, 0, 337920, 123552, 54912, 10200, 5108, 3744, 624, 36, 4 };
    EXPECT_EQ(counted, known);
}
