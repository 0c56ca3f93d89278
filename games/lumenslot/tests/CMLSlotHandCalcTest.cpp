// The poker reel machine's hand classes: every class with repeated cards,
// the order of the tests where hands fit several, ace-high and ace-low
// straights, the framework's BestHand path, and every hand of a strip of
// sixteen cards against the independent classifier of the analysis.
#include <gtest/gtest.h>

#include <vector>

#include "CMLSlotHandCalc.h"
#include "GameTables.h"
#include "LumenExactAnalysis.h"
#include "common/testing/CCheatDeck.h"

namespace {

struct TCase {
    const char* cards;
    long handClass;
};

const TCase kCases[] = {
    { "5d 5d 5d 5d 5d", kQ7FiveIdentical }, // card id 17 five times
    { "Ac Ac Ac Ac Ac", kQ7FiveIdentical },
    { "Ad Kd Qd Jd Td", kQ7RoyalFlush },
    { "Td Ad Jd Kd Qd", kQ7RoyalFlush },
    { "7d 7d 7c 7c 7d", kQ7FiveOfAKind },
    { "7d 7h 7c 7s 7d", kQ7FiveOfAKind },
    { "5h 4h 3h 2h Ah", kQ7StraightFlush }, // the ace low
    { "9s Ks Qs Js Ts", kQ7StraightFlush },
    { "Qc Qc Qc Qc 3d", kQ7FourIdentical },
    { "Qc Qc Qc Qc Qc", kQ7FiveIdentical },
    { "Kd Kd Kd 5h 5h", kQ7IdenticalFullHouse },
    { "Kd Kd Kd 5d 5d", kQ7IdenticalFullHouse }, // five diamonds: not the flush
    { "7c 7d 7h 7s 2d", kQ7FourOfAKind },
    { "7c 7c 7c 7s 2d", kQ7FourOfAKind }, // three identical of four
    { "Kd Kd Kd 5h 5s", kQ7FullHouse }, // the full house tests come first
    { "Kd Kh Kd 5h 5h", kQ7FullHouse },
    { "7d 7d 7d 2d 9d", kQ7ThreeIdentical }, // before the flush
    { "7s 7s 7s 2d 9c", kQ7ThreeIdentical },
    { "2d 5d 9d Jd Kd", kQ7Flush },
    { "Qd Qd 3d 3d 9d", kQ7Flush }, // before the two identical pairs
    { "Qd Qd Qd Qh 9d", kQ7FourOfAKind },
    { "Ac Kd Qh Js Tc", kQ7Straight },
    { "5c 4d 3h 2s Ad", kQ7Straight }, // the ace low
    { "6c 5d 4h 3s 2d", kQ7Straight },
    { "Qc Qc 3h 3h 9s", kQ7TwoIdenticalPairs },
    { "Qc Qd 3h 3h 9s", kQ7TwoPairs }, // one pair of one card only
    { "Qc Qd 3h 3s 9s", kQ7TwoPairs },
    { "8c 8d 8h Ks 2s", kQ7ThreeOfAKind },
    { "8c 8c 8h Ks 2s", kQ7ThreeOfAKind },
    { "Ac Ad 3h 7s Js", kQ7Nothing }, // one pair
    { "Ac Ac 3h 7s Js", kQ7Nothing },
    { "Kc Ac 2h 3s 4s", kQ7Nothing }, // no straight round the corner
    { "2c 3d 4h 5s 7s", kQ7Nothing },
};

} // namespace

TEST(CMLSlotHandCalcTest, EveryClassWithRepeatedCards)
{
    CMLSlotHandCalc calc;
    for (const TCase& c : kCases) {
        const std::vector<long> ids = xCardIds(c.cards);
        ASSERT_EQ(ids.size(), 5u) << c.cards;
        EXPECT_EQ(CMLSlotHandCalc::Classify(ids.data()), c.handClass) << c.cards;
        // Through the framework's evaluator, the ace counted 13 on the way.
        cardarray cards[5];
        for (size_t i = 0; i < 5; ++i)
            cards[i] = { static_cast<int32_t>(ids[i] / 13), static_cast<int32_t>(ids[i] % 13) };
        long handClass = -1;
        calc.BestHand(cards, 5, &handClass, 0);
        EXPECT_EQ(handClass, c.handClass) << c.cards;
        EXPECT_EQ(CQ7ExactAnalysis::Classify(ids.data()), c.handClass) << c.cards;
    }
}

TEST(CMLSlotHandCalcTest, CardsOutsideTheDeckAreNothing)
{
    const long ids[] = { 0, 0, 0, 0, 52 };
    EXPECT_EQ(CMLSlotHandCalc::Classify(ids), kQ7Nothing);
    const long negative[] = { -1, 0, 0, 0, 0 };
    EXPECT_EQ(CMLSlotHandCalc::Classify(negative), kQ7Nothing);
}

TEST(CMLSlotHandCalcTest, EveryHandOfASixteenCardStripAgreesWithTheIndependentClassifier)
{
    // Both ends of the straights, two suits and every pattern of repeats.
    const std::vector<long> cards = xCardIds("Ac 2c 3c 4c 5c Tc Jc Qc Kc Ad 2d 3d 4d 5d Td Qd");
    const size_t n = cards.size();
    long counts[kQ7Classes] = {};
    size_t i[5];
    for (i[0] = 0; i[0] < n; ++i[0])
        for (i[1] = i[0]; i[1] < n; ++i[1])
            for (i[2] = i[1]; i[2] < n; ++i[2])
                for (i[3] = i[2]; i[3] < n; ++i[3])
                    for (i[4] = i[3]; i[4] < n; ++i[4]) {
                        const long ids[] = { cards[i[0]], cards[i[1]], cards[i[2]], cards[i[3]], cards[i[4]] };
                        const long handClass = CMLSlotHandCalc::Classify(ids);
                        ASSERT_EQ(handClass, CQ7ExactAnalysis::Classify(ids))
                            << ids[0] << " " << ids[1] << " " << ids[2] << " " << ids[3] << " " << ids[4];
                        ++counts[handClass];
                    }
    // Every class occurs among them.
    for (long handClass = 0; handClass < kQ7Classes; ++handClass)
        EXPECT_GT(counts[handClass], 0) << handClass;
}
