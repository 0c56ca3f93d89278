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
    { "5h 5h 5h 5h 5h", kQ7FiveIdentical }, // card id 17 five times
    { "As As As As As", kQ7FiveIdentical },
    { "Ah Kh Qh Jh Th", kQ7RoyalFlush },
    { "Th Ah Jh Kh Qh", kQ7RoyalFlush },
    { "7h 7h 7s 7s 7h", kQ7FiveOfAKind },
    { "7h 7d 7s 7c 7h", kQ7FiveOfAKind },
    { "5d 4d 3d 2d Ad", kQ7StraightFlush }, // the ace low
    { "9c Kc Qc Jc Tc", kQ7StraightFlush },
    { "Qs Qs Qs Qs 3h", kQ7FourIdentical },
    { "Qs Qs Qs Qs Qs", kQ7FiveIdentical },
    { "Kh Kh Kh 5d 5d", kQ7IdenticalFullHouse },
    { "Kh Kh Kh 5h 5h", kQ7IdenticalFullHouse }, // five hearts: not the flush
    { "7s 7h 7d 7c 2h", kQ7FourOfAKind },
    { "7s 7s 7s 7c 2h", kQ7FourOfAKind }, // three identical of four
    { "Kh Kh Kh 5d 5c", kQ7FullHouse }, // the full house tests come first
    { "Kh Kd Kh 5d 5d", kQ7FullHouse },
    { "7h 7h 7h 2h 9h", kQ7ThreeIdentical }, // before the flush
    { "7c 7c 7c 2h 9s", kQ7ThreeIdentical },
    { "2h 5h 9h Jh Kh", kQ7Flush },
    { "Qh Qh 3h 3h 9h", kQ7Flush }, // before the two identical pairs
    { "Qh Qh Qh Qd 9h", kQ7FourOfAKind },
    { "As Kh Qd Jc Ts", kQ7Straight },
    { "5s 4h 3d 2c Ah", kQ7Straight }, // the ace low
    { "6s 5h 4d 3c 2h", kQ7Straight },
    { "Qs Qs 3d 3d 9c", kQ7TwoIdenticalPairs },
    { "Qs Qh 3d 3d 9c", kQ7TwoPairs }, // one pair of one card only
    { "Qs Qh 3d 3c 9c", kQ7TwoPairs },
    { "8s 8h 8d Kc 2c", kQ7ThreeOfAKind },
    { "8s 8s 8d Kc 2c", kQ7ThreeOfAKind },
    { "As Ah 3d 7c Jc", kQ7Nothing }, // one pair
    { "As As 3d 7c Jc", kQ7Nothing },
    { "Ks As 2d 3c 4c", kQ7Nothing }, // no straight round the corner
    { "2s 3h 4d 5c 7c", kQ7Nothing },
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
    const std::vector<long> cards = xCardIds("As 2s 3s 4s 5s Ts Js Qs Ks Ah 2h 3h 4h 5h Th Qh");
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
