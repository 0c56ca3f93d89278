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

struct THandCase {
    const char* cards;
    long winId;
};

const THandCase kHands[] = {
    { "Th Ts 2d 5c 8s", kQfWinNone }, // a pair of tens pays nothing
    { "Jh Js 2d 5c 8s", 2 },
    { "Ah As 2d 5c 8s", 2 },
    { "Kh 3s 2d 5c 8s", kQfWinNone }, // a high card
    { "Kh Ks 2d 2c 8s", 3 },
    { "7h 7s 7d 2c 8s", 4 },
    { "Ah 2s 3d 4c 5s", 5 }, // the wheel
    { "Th Js Qd Kc As", 5 },
    { "2h 7h 9h Jh Kh", 6 },
    { "9h 9s 9d 4c 4s", 7 },
    { "Qh Qs Qd Qc 3s", 8 },
    { "5d 6d 7d 8d 9d", 9 },
    { "Ts Js Qs Ks As", kQfWinRoyalFlush },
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
    const long outside[5] = { 0, 1, 2, 3, 52 };
    EXPECT_EQ(xQfEvaluateHand(calc, outside), kQfWinNone);
}

using CQfPaysTest = CGlobalsTest;

TEST_F(CQfPaysTest, WinsPayByTheTable)
{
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
        ++counted[static_cast<size_t>(id)];
        disagree += id != CQfExactAnalysis::Classify(cards) ? 1 : 0;
    }
    EXPECT_EQ(disagree, 0);
    const std::array<long, kQfWinIds> known = { 2062860, 0, 337920, 123552, 54912, 10200, 5108, 3744, 624, 36, 4 };
    EXPECT_EQ(counted, known);
}
