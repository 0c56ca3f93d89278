#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/cards/CPokerCalc.h"
#include "common/cards/xPokerMasks.h"
#include "common/cards/xPokerTables.h"
#include "corekit/SGlobals.h"
#include "corekit/testing/TestGlobals.h"

namespace {

// ---------------------------------------------------------------------------
// An independent evaluator, written the plain way: count ranks, look for a
// flush and a straight, order the groups. Ranks 2..14 (ace 14). The key
// orders hands exactly as poker ranks them: category, then the ranks that
// break ties, most significant first.
enum RefCategory {
    kRefHigh,
    kRefPair,
    kRefTwoPairs,
    kRefThree,
    kRefStraight,
    kRefFlush,
    kRefHouse,
    kRefFour,
    kRefStraightFlush
};

struct RefHand {
    int category;
    uint32_t key;
};

int RankOf(int id)
{
    const int value = id % 13;
    return value == 0 ? 14 : value + 1;
}

RefHand RefEval5(const int* ids)
{
    int count[15] = {};
    bool flush = true;
    for (int i = 0; i < 5; ++i) {
        ++count[RankOf(ids[i])];
        if (ids[i] / 13 != ids[0] / 13)
            flush = false;
    }
    // Groups ordered by size, then rank, both descending.
    int groupRank[5] = {};
    int groupSize[5] = {};
    int groups = 0;
    for (int size = 4; size >= 1; --size) {
        for (int r = 14; r >= 2; --r) {
            if (count[r] == size) {
                groupRank[groups] = r;
                groupSize[groups++] = size;
            }
        }
    }

    int straightHigh = 0;
    if (groups == 5) {
        if (groupRank[0] - groupRank[4] == 4)
            straightHigh = groupRank[0];
        else if (groupRank[0] == 14 && groupRank[1] == 5)
            straightHigh = 5;
    }
    int category;
    if (straightHigh && flush)
        category = kRefStraightFlush;
    else if (groupSize[0] == 4)
        category = kRefFour;
    else if (groupSize[0] == 3 && groupSize[1] == 2)
        category = kRefHouse;
    else if (flush)
        category = kRefFlush;
    else if (straightHigh)
        category = kRefStraight;
    else if (groupSize[0] == 3)
        category = kRefThree;
    else if (groupSize[0] == 2 && groupSize[1] == 2)
        category = kRefTwoPairs;
    else if (groupSize[0] == 2)
        category = kRefPair;
    else
        category = kRefHigh;

    uint32_t key = static_cast<uint32_t>(category);
    for (int i = 0; i < 5; ++i) {
        int rank = groupRank[i];
        if (straightHigh && category != kRefFlush)
            rank = i == 0 ? straightHigh : 0;
        key = key * 16 + static_cast<uint32_t>(rank);
    }
    return { category, key };
}

RefHand RefEval7(const int* ids, int n)
{
    RefHand best { -1, 0 };
    int pick[5];
    // Every five of the n cards.
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b)
            for (int c = b + 1; c < n; ++c)
                for (int d = c + 1; d < n; ++d)
                    for (int e = d + 1; e < n; ++e) {
                        pick[0] = ids[a];
                        pick[1] = ids[b];
                        pick[2] = ids[c];
                        pick[3] = ids[d];
                        pick[4] = ids[e];
                        const RefHand h = RefEval5(pick);
                        if (best.category < 0 || h.key > best.key)
                            best = h;
                    }
    return best;
}

// The evaluator's categories in the plain ranking ("nothing" and "high card"
// are both a high card; a royal flush is the ace-high straight flush).
int ToRef(long category)
{
    static const int map[] = { kRefHigh, kRefHigh, kRefPair, kRefTwoPairs, kRefThree, kRefStraight, kRefFlush,
        kRefHouse, kRefFour, kRefStraightFlush, kRefStraightFlush };
    return map[category];
}

// ---------------------------------------------------------------------------
struct Eval {
    long category;
    long score;
    long rest;
    std::vector<int> sortedIds;
};

cardarray Card(int id)
{
    return { id / 13, id % 13 };
}

Eval Evaluate(CPokerCalc& calc, const int* ids, int n, long flag = 0)
{
    cardarray cards[7];
    for (int i = 0; i < n; ++i)
        cards[i] = Card(ids[i]);
    Eval e {};
    e.score = calc.BestHand(cards, n, &e.category, flag);
    e.rest = calc.GetRestValue();
    cardarray sorted[7];
    const long count = calc.GetSortedCards(sorted);
    for (long i = 0; i < count; ++i)
        e.sortedIds.push_back(sorted[i].suit * 13 + sorted[i].value);
    return e;
}

int Compare(const Eval& a, const Eval& b)
{
    if (a.score != b.score)
        return a.score < b.score ? -1 : 1;
    if (a.rest != b.rest)
        return a.rest < b.rest ? -1 : 1;
    return 0;
}

int Compare(const RefHand& a, const RefHand& b)
{
    return a.key < b.key ? -1 : a.key > b.key ? 1 : 0;
}

// Card ids from a short text: "Ah Kd 2c" (ranks A23456789TJQK, suits cdhs).
std::vector<int> Ids(const std::string& text)
{
    static const std::string ranks = "A23456789TJQK";
    static const std::string suits = "cdhs";
    std::vector<int> ids;
    for (size_t i = 0; i + 1 < text.size(); i += 3)
        ids.push_back(static_cast<int>(suits.find(text[i + 1]) * 13 + ranks.find(text[i])));
    return ids;
}

Eval Evaluate(CPokerCalc& calc, const std::string& text, long flag = 0)
{
    const std::vector<int> ids = Ids(text);
    return Evaluate(calc, ids.data(), static_cast<int>(ids.size()), flag);
}

// Any derived evaluator takes the step-by-step evaluation over the sorted
// list, the way every evaluation went before the bit masks: the reference
// the masks must match.
class CStepsCalc : public CPokerCalc { };

struct TResult {
    long category;
    long score;
    long rest;
    bool operator==(const TResult&) const = default;
};

TResult Result(CPokerCalc& calc, const cardarray* cards, long n, long flag = 0)
{
    TResult r {};
    r.score = calc.BestHand(cards, n, &r.category, flag);
    r.rest = calc.GetRestValue();
    return r;
}

std::string Text(const cardarray* cards, long n)
{
    static const std::string ranks = "A23456789TJQK";
    static const std::string suits = "cdhs";
    std::string text;
    for (long i = 0; i < n; ++i) {
        // A card out of range as its numbers, for the failure message of a
        // test that deals bad cards on purpose.
        if (cards[i].value < 0 || cards[i].value >= 13 || cards[i].suit < 0 || cards[i].suit >= 4)
            text += "(" + std::to_string(cards[i].suit) + "," + std::to_string(cards[i].value) + ") ";
        else
            text += std::string(1, ranks[cards[i].value]) + suits[cards[i].suit] + " ";
    }
    return text;
}

// The ways of the batches this processor can take, the single way first.
std::vector<poker::TBatchWay> BatchWays()
{
    std::vector<poker::TBatchWay> ways;
    for (poker::TBatchWay way : { poker::TBatchWay::kSingly, poker::TBatchWay::kAvx2, poker::TBatchWay::kAvx512 })
        if (poker::BatchWayAvailable(way))
            ways.push_back(way);
    return ways;
}

const char* WayName(poker::TBatchWay way)
{
    switch (way) {
    case poker::TBatchWay::kSingly:
        return "singly";
    case poker::TBatchWay::kAvx2:
        return "AVX2";
    case poker::TBatchWay::kAvx512:
        return "AVX-512";
    }
    return "?";
}

void DrawDistinct(std::mt19937& rng, int* deck, int n)
{
    for (int i = 0; i < n; ++i) {
        std::uniform_int_distribution<int> pick(i, 51);
        std::swap(deck[i], deck[pick(rng)]);
    }
}

} // namespace

class CPokerCalcTest : public CGlobalsTest { };

TEST_F(CPokerCalcTest, ScoresOfNamedHands)
{
    struct Case {
        const char* hand;
        long category;
        long score;
        long rest;
    };
    const Case cases[] = {
        { "Ah Kh Qh Jh Th", kPokerRoyalFlush, 0x10003E00, 0 },
        { "9s 8s 7s 6s 5s", kPokerStraightFlush, 0x8000000 + 0x100 + 0x80 + 0x40 + 0x20 + 0x10, 0 },
        { "5d 4d 3d 2d Ad", kPokerStraightFlush, 0x8000000 + 0x1F, 0 },
        { "5c 4d 3h 2s Ah", kPokerStraight, 0x80001F, 0 },
        { "Ac Kd Qh Js Th", kPokerStraight, 0x800000 + 0x3E00, 0 },
        { "Kc Kd Ah Ts 9h", kPokerPair, 0x100000 + 2 * 0x1000, 0x2000 + 0x200 + 0x100 },
        { "2c 4d 6h 8s Th", kPokerNothing, 0x200, 0x80 + 0x20 + 0x8 + 0x2 },
        { "2c 4d 6h 8s Jh", kPokerHighCard, 0x80000 + 0x400, 0x80 + 0x20 + 0x8 + 0x2 },
        { "9c 9d 5h 5s Kh", kPokerTwoPairs, 0x200000 + 2 * 0x100 + 2 * 0x10, 0x1000 },
        { "7c 7d 7h As 2h", kPokerThreeOfAKind, 0x400000 + 3 * 0x40, 0x2000 + 0x2 },
        { "Qc Qd Qh Qs 3h", kPokerFourOfAKind, 0x4000000 + 4 * 0x800, 0x4 },
        { "Kh 9h 7h 4h 2h", kPokerFlush, 0x1000000 + 0x1000 + 0x100 + 0x40 + 0x8 + 0x2, 0 },
        { "4c 4d 4h 2s 2h", kPokerFullHouse, 0x2000000 + (3 << 4) + 1, 0 },
        { "Ac Ad Ah Ks Kh", kPokerFullHouse, 0x2000000 + (13 << 4) + 12, 0 },
        // Seven cards: a six-card flush counts its five highest.
        { "Ah 9h 7h 5h 3h 2h Kc", kPokerFlush, 0x1000000 + 0x2000 + 0x100 + 0x40 + 0x10 + 0x4, 0 },
        // Two threes: the higher three with two cards of the lower.
        { "8c 8d 8h 6s 6h 6c Ad", kPokerFullHouse, 0x2000000 + (7 << 4) + 5, 0 },
        // A straight flush beats the higher plain straight beside it.
        { "9h 8h 7h 6h 5h Tc Jd", kPokerStraightFlush, 0x8000000 + 0x1F0, 0 },
        // Three pairs: the two highest count, the best remaining card kicks.
        { "Tc Td 4h 4s 3h 3c 2d", kPokerTwoPairs, 0x200000 + 2 * 0x200 + 2 * 0x8, 0x4 },
        { "", kPokerNothing, 0, 0 },
    };
    CPokerCalc calc;
    for (const Case& c : cases) {
        const Eval e = Evaluate(calc, c.hand);
        EXPECT_EQ(e.category, c.category) << c.hand;
        EXPECT_EQ(e.score, c.score) << c.hand;
        EXPECT_EQ(e.rest, c.rest) << c.hand;
    }
}

TEST_F(CPokerCalcTest, FullHousesOrderByTheThreeThenThePair)
{
    CPokerCalc calc;
    // Each hand beats the one before.
    const char* ascending[] = {
        "2c 2d 2h 3s 3h",
        "2c 2d 2h Ks Kh",
        "2c 2d 2h As Ah",
        "3c 3d 3h 2s 2h",
        "4c 4d 4h 2s 2h",
        "4c 4d 4h Ks Kh",
        "Kc Kd Kh Qs Qh",
        "Ac Ad Ah 2s 2h",
    };
    for (size_t i = 1; i < std::size(ascending); ++i) {
        const Eval low = Evaluate(calc, ascending[i - 1]);
        const Eval high = Evaluate(calc, ascending[i]);
        EXPECT_EQ(Compare(low, high), -1) << ascending[i - 1] << " < " << ascending[i];
    }
    // Equal full houses from different suits tie.
    EXPECT_EQ(Compare(Evaluate(calc, "4c 4d 4h 2s 2h"), Evaluate(calc, "4s 4d 4c 2d 2c")), 0);
    // Within a category the bit sums cannot tie two different full houses.
    EXPECT_NE(Evaluate(calc, "4c 4d 4h 2s 2h").score, Evaluate(calc, "3c 3d 3h 4s 4h").score);
}

TEST_F(CPokerCalcTest, SortedCardsPutTheHandFirst)
{
    struct Case {
        const char* hand;
        const char* sorted;
    };
    const Case cases[] = {
        { "2s Ah 3h 5c 4d", "5c 4d 3h 2s Ah" },
        { "3c Kd 9h Ks 2h Ah 9d", "Ks Kd 9h 9d Ah 3c 2h" },
        { "2c 4h 8s 4d 8c 8h Qd", "8s 8h 8c 4h 4d Qd 2c" },
        { "Qc 2h Jc Ac 9s Kc Tc", "Ac Kc Qc Jc Tc 9s 2h" },
        { "Qs Qd 5h Qh 5s", "Qs Qh Qd 5s 5h" },
        { "6d 4c Ah 5s 2d 3d Kd", "6d 5s 4c 3d 2d Ah Kd" },
        { "6d 4c Ad 5d 2d 3d Kd", "Ad Kd 6d 5d 3d 4c 2d" },
    };
    CPokerCalc calc;
    for (const Case& c : cases) {
        const Eval e = Evaluate(calc, c.hand);
        EXPECT_EQ(e.sortedIds, Ids(c.sorted)) << c.hand;
    }
}

TEST_F(CPokerCalcTest, FlagEvaluatesTheMiddleCards)
{
    CPokerCalc calc;
    // Cards 2 to 5 hold the pair of nines; the kings outside do not count.
    Eval e = Evaluate(calc, "Kc Kd 9h 9d 3s 4c Ks", 1);
    EXPECT_EQ(e.category, kPokerPair);
    EXPECT_EQ(e.score, 0x100000 + 2 * 0x100);
    EXPECT_EQ(e.sortedIds, Ids("9h 9d 4c 3s"));
    // With only two cards the list is empty.
    e = Evaluate(calc, "Ac Ad", 1);
    EXPECT_EQ(e.category, kPokerNothing);
    EXPECT_EQ(e.score, 0);
    EXPECT_TRUE(e.sortedIds.empty());
    // Three cards: only the third counts.
    e = Evaluate(calc, "Ac Ad Qs", 1);
    EXPECT_EQ(e.category, kPokerHighCard);
    EXPECT_EQ(e.score, 0x80000 + 0x800);
}

TEST_F(CPokerCalcTest, BadCardsAreRefused)
{
    CPokerCalc calc;
    long category = 99;
    cardarray cards[8] = { { 0, 1 }, { 1, 1 }, { 2, 1 }, { 3, 1 }, { 0, 2 }, { 0, 3 }, { 0, 4 }, { 0, 5 } };
    struct Case {
        long count;
        cardarray bad;
        const char* text;
    };
    const Case cases[] = {
        { 8, { 0, 5 }, "CPokerCalc::BestHand: card count 8 out of range (0-7)" },
        { -1, { 0, 5 }, "CPokerCalc::BestHand: card count -1 out of range (0-7)" },
        { 5, { 0, 13 }, "CPokerCalc::BestHand: card 4 has suit 0 and value 13" },
        { 5, { 4, 0 }, "CPokerCalc::BestHand: card 4 has suit 4 and value 0" },
        { 5, { 0, -1 }, "CPokerCalc::BestHand: card 4 has suit 0 and value -1" },
    };
    for (const Case& c : cases) {
        cards[4] = c.bad;
        glb->error.Clear();
        EXPECT_EQ(calc.BestHand(cards, c.count, &category, 0), 0) << c.text;
        EXPECT_EQ(category, kPokerNothing);
        EXPECT_EQ(calc.GetRestValue(), 0);
        cardarray out[7];
        EXPECT_EQ(calc.GetSortedCards(out), 0);
        EXPECT_STREQ(glb->error.GetError(nullptr), c.text);
    }
    EXPECT_EQ(calc.BestHand(nullptr, 3, &category, 0), 0);
}

// Seven cards take their own way; a card out of range anywhere among them is
// refused as with fewer cards, whatever its suit and value would index, and
// the same card twice is evaluated as the steps evaluate it.
TEST_F(CPokerCalcTest, SevenCardsWithABadOrRepeatedCard)
{
    struct Case {
        long position;
        cardarray bad;
    };
    const Case cases[] = {
        { 0, { 4, 0 } },
        { 6, { -1, 5 } },
        { 3, { 0, 13 } },
        { 2, { 3, 15 } },
        { 5, { 1, 16 } },
        { 1, { 2, -1 } },
        { 4, { INT32_MAX, INT32_MAX } },
        { 6, { INT32_MIN, INT32_MIN } },
        { 0, { 3, 0x7FFF0000 } },
    };
    CPokerCalc calc;
    for (const Case& c : cases) {
        cardarray cards[7] = { { 0, 0 }, { 1, 12 }, { 2, 11 }, { 3, 10 }, { 0, 9 }, { 1, 1 }, { 2, 2 } };
        cards[c.position] = c.bad;
        glb->error.Clear();
        long category = 99;
        EXPECT_EQ(calc.BestHand(cards, 7, &category, 0), 0) << c.position;
        EXPECT_EQ(category, kPokerNothing);
        EXPECT_EQ(calc.GetRestValue(), 0);
        char text[96];
        std::snprintf(text, sizeof(text), "CPokerCalc::BestHand: card %ld has suit %d and value %d", c.position,
            static_cast<int>(c.bad.suit), static_cast<int>(c.bad.value));
        EXPECT_STREQ(glb->error.GetError(nullptr), text);
    }
    CStepsCalc steps;
    for (long copy = 1; copy < 7; ++copy) {
        // The ace of clubs again: four aces on the hand as cards, three as
        // distinct cards.
        cardarray cards[7] = { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 4 }, { 0, 9 }, { 1, 1 }, { 2, 2 } };
        cards[copy] = cards[0];
        EXPECT_EQ(Result(calc, cards, 7), Result(steps, cards, 7)) << Text(cards, 7);
    }
}

// A batch of hands gives each hand what the step-by-step evaluator finds,
// and zeros to a hand with a bad or repeated card, which the count of good
// hands leaves out; hands on either side of a bad one are not disturbed.
TEST_F(CPokerCalcTest, BatchOfSevenCardHandsAgreesWithTheSteps)
{
    // Not a multiple of eight: hands left over after the groups of eight go
    // the single way.
    constexpr size_t kHands = 3003;
    std::mt19937 rng(99);
    std::vector<cardarray> cards;
    int deck[52];
    for (size_t h = 0; h < kHands; ++h) {
        std::iota(deck, deck + 52, 0);
        DrawDistinct(rng, deck, 7);
        for (int i = 0; i < 7; ++i)
            cards.push_back(Card(deck[i]));
        cardarray& spoilt = cards[cards.size() - 1 - rng() % 7];
        switch (rng() % 16) {
        case 0:
            spoilt = cards[cards.size() - 7 + rng() % 7]; // a card twice (or over itself)
            break;
        case 1:
            spoilt = { static_cast<int32_t>(rng() % 8), 13 + static_cast<int32_t>(rng() % 4) };
            break;
        case 2:
            spoilt = { -1, static_cast<int32_t>(rng() % 13) };
            break;
        case 3:
            spoilt = { static_cast<int32_t>(rng() % 4), -1 - static_cast<int32_t>(rng() % 3) };
            break;
        default:
            break;
        }
    }
    // Good: every card in range and no card twice.
    CStepsCalc steps;
    size_t wantGood = 0;
    std::vector<TResult> want;
    for (size_t h = 0; h < kHands; ++h) {
        const cardarray* hand = &cards[7 * h];
        bool fine = true;
        for (int i = 0; i < 7; ++i) {
            fine = fine && hand[i].suit >= 0 && hand[i].suit < 4 && hand[i].value >= 0 && hand[i].value < 13;
            for (int j = 0; j < i; ++j)
                fine = fine && (hand[i].suit != hand[j].suit || hand[i].value != hand[j].value);
        }
        want.push_back(fine ? Result(steps, hand, 7) : TResult {});
        wantGood += fine ? 1 : 0;
    }
    EXPECT_LT(wantGood, kHands - kHands / 20) << "the batch held bad hands";
    for (poker::TBatchWay way : BatchWays()) {
        SCOPED_TRACE(WayName(way));
        std::vector<poker::TEval> results(kHands, poker::TEval { 7, 7, 7 });
        EXPECT_EQ(poker::EvaluateSevensBy(way, poker::Tables(), cards.data(), kHands, results.data()), wantGood);
        for (size_t h = 0; h < kHands; ++h)
            EXPECT_EQ((TResult { results[h].category, results[h].score, results[h].rest }), want[h])
                << h << ": " << Text(&cards[7 * h], 7);
        // Nothing is written past the last hand.
        std::vector<poker::TEval> one(2, poker::TEval { 7, 7, 7 });
        poker::EvaluateSevensBy(way, poker::Tables(), cards.data(), 1, one.data());
        EXPECT_EQ(one[1].score, 7);
        EXPECT_EQ(poker::EvaluateSevensBy(way, poker::Tables(), cards.data(), 0, nullptr), 0u);

        // The same hands turned into bits and evaluated from those: the same
        // results, bad hands refused alike.
        std::vector<uint64_t> bits(kHands + 1, 0x7777);
        poker::SevenCardBitsBy(way, cards.data(), kHands, bits.data());
        EXPECT_EQ(bits[kHands], 0x7777u) << "written past the last hand";
        std::vector<poker::TEval> fromBits(kHands, poker::TEval { 7, 7, 7 });
        EXPECT_EQ(
            poker::EvaluateSevenBitsBatchBy(way, poker::Tables(), bits.data(), kHands, fromBits.data()), wantGood);
        for (size_t h = 0; h < kHands; ++h)
            EXPECT_EQ((TResult { fromBits[h].category, fromBits[h].score, fromBits[h].rest }), want[h])
                << h << ": " << Text(&cards[7 * h], 7) << std::hex << bits[h];
    }
    // The calls without a way take the best this processor has.
    std::vector<poker::TEval> results(kHands);
    EXPECT_EQ(poker::EvaluateSevens(poker::Tables(), cards.data(), kHands, results.data()), wantGood);
    for (size_t h = 0; h < kHands; ++h)
        EXPECT_EQ((TResult { results[h].category, results[h].score, results[h].rest }), want[h]) << h;
}

// Each vector way gives every hand what the single way gives it, lane by
// lane: a spoilt card (out of range, a value of 13 to 15, a value of 13 beside
// the ace of its suit, a card twice) at each place of each hand of a batch
// (every lane of each group of eight and the hands past the groups), its
// group's other hands good. The spoilt hand is refused by every way, its
// neighbours evaluated, its bits refused alike.
TEST_F(CPokerCalcTest, VectorWaysAgreeWithTheSingleWayInEveryLane)
{
    const std::vector<poker::TBatchWay> ways = BatchWays();
    ASSERT_EQ(ways.front(), poker::TBatchWay::kSingly);
#if defined(__x86_64__)
    __builtin_cpu_init();
    EXPECT_EQ(poker::BatchWayAvailable(poker::TBatchWay::kAvx2), __builtin_cpu_supports("avx2") != 0);
#endif
    constexpr size_t kHands = 8 * 3 + 3;
    std::mt19937 rng(21);
    std::vector<cardarray> good;
    for (size_t h = 0; h < kHands; ++h) {
        int deck[52];
        std::iota(deck, deck + 52, 0);
        DrawDistinct(rng, deck, 7);
        for (int i = 0; i < 7; ++i)
            good.push_back(Card(deck[i]));
    }
    // The card put at a place (the hand's next card then made the ace of
    // clubs where `ace` is set); `twice` repeats the hand's card after it.
    struct Spoil {
        cardarray card;
        bool ace;
        bool twice;
    };
    const Spoil spoils[] = {
        { { 4, 0 }, false, false },
        { { -1, 5 }, false, false },
        { { 0x100, 2 }, false, false },
        { { 1, 16 }, false, false },
        { { 2, -1 }, false, false },
        { { INT32_MAX, INT32_MAX }, false, false },
        { { INT32_MIN, INT32_MIN }, false, false },
        { { 3, 0x7FFF0000 }, false, false },
        { { 0, 13 }, false, false },
        { { 2, 14 }, false, false },
        { { 3, 15 }, false, false },
        { { 0, 13 }, true, false },
        { { 0, 0 }, false, true },
    };
    for (poker::TBatchWay way : ways) {
        if (way == poker::TBatchWay::kSingly)
            continue;
        SCOPED_TRACE(WayName(way));
        size_t compared = 0;
        for (const Spoil& spoil : spoils) {
            for (size_t hand = 0; hand < kHands; ++hand) {
                for (int place = 0; place < 7; ++place) {
                    std::vector<cardarray> cards = good;
                    cardarray* at = &cards[7 * hand];
                    at[place] = spoil.twice ? at[(place + 1) % 7] : spoil.card;
                    if (spoil.ace)
                        at[(place + 1) % 7] = { 0, 0 };
                    const std::string where = std::to_string(hand) + "/" + std::to_string(place) + ": "
                        + Text(at, 7);
                    std::vector<poker::TEval> single(kHands + 1, poker::TEval { 7, 7, 7 });
                    std::vector<poker::TEval> wide(kHands + 1, poker::TEval { 7, 7, 7 });
                    const poker::TTables& t = poker::Tables();
                    const size_t singleGood
                        = poker::EvaluateSevensBy(poker::TBatchWay::kSingly, t, cards.data(), kHands, single.data());
                    EXPECT_EQ(singleGood, kHands - 1) << where;
                    EXPECT_EQ((TResult { single[hand].category, single[hand].score, single[hand].rest }), TResult {})
                        << where;
                    EXPECT_EQ(poker::EvaluateSevensBy(way, t, cards.data(), kHands, wide.data()), singleGood) << where;
                    std::vector<uint64_t> singleBits(kHands + 1, 0x7777);
                    std::vector<uint64_t> wideBits(kHands + 1, 0x7777);
                    poker::SevenCardBitsBy(poker::TBatchWay::kSingly, cards.data(), kHands, singleBits.data());
                    poker::SevenCardBitsBy(way, cards.data(), kHands, wideBits.data());
                    std::vector<poker::TEval> fromBits(kHands + 1, poker::TEval { 7, 7, 7 });
                    EXPECT_EQ(poker::EvaluateSevenBitsBatchBy(way, t, wideBits.data(), kHands, fromBits.data()),
                        singleGood)
                        << where;
                    for (size_t h = 0; h <= kHands; ++h) {
                        const TResult want { single[h].category, single[h].score, single[h].rest };
                        EXPECT_EQ((TResult { wide[h].category, wide[h].score, wide[h].rest }), want)
                            << "hand " << h << ", spoilt " << where;
                        EXPECT_EQ((TResult { fromBits[h].category, fromBits[h].score, fromBits[h].rest }), want)
                            << "hand " << h << " from bits, spoilt " << where;
                        EXPECT_EQ(wideBits[h], singleBits[h]) << "hand " << h << ", spoilt " << where;
                        ++compared;
                    }
                }
            }
        }
        EXPECT_EQ(compared, std::size(spoils) * kHands * 7 * (kHands + 1));
    }
}

// The bits of a hand of card ids, made here card by card: suit s at bits
// 16 s + 1 to 16 s + 13, the two low and the ace high.
uint64_t HandBits(const int* ids, int n)
{
    uint64_t bits = 0;
    for (int i = 0; i < n; ++i) {
        const int value = ids[i] % 13;
        bits |= uint64_t { 1 } << (16 * (ids[i] / 13) + (value == 0 ? 13 : value));
    }
    return bits;
}

// Hands given as bits, one word a hand: each good word gets what BestHand
// finds for its cards, wherever it lies in a batch (the first, middle and
// last of a group of eight, and past the groups), and a word of other than
// seven card bits, or with a bit beside the cards, gets zeros.
TEST_F(CPokerCalcTest, BatchOfSevenCardBitsAgreesWithBestHand)
{
    // Seven card bits and a word that spoils them.
    struct Spoilt {
        const char* what;
        int drop; // card bits taken away
        int add; // card bits added (other cards)
        uint64_t beside; // a bit outside every card
    };
    const Spoilt spoilt[] = {
        { "six cards", 1, 0, 0 },
        { "eight cards", 0, 1, 0 },
        { "no cards", 7, 0, 0 },
        { "six cards and the low ace bit", 1, 0, uint64_t { 1 } },
        { "six cards and bit 14", 1, 0, uint64_t { 1 } << 14 },
        { "six cards and bit 15 of the last suit", 1, 0, uint64_t { 1 } << 63 },
        { "seven cards and bit 16", 0, 0, uint64_t { 1 } << 16 },
    };
    std::mt19937 rng(5);
    CPokerCalc calc;
    constexpr size_t kHands = 8 * 40 + 5;
    for (const Spoilt& bad : spoilt) {
        for (size_t place : { size_t { 0 }, size_t { 13 }, size_t { 23 }, kHands - 1 }) {
            std::vector<uint64_t> bits;
            std::vector<TResult> want;
            std::vector<std::string> texts;
            for (size_t h = 0; h < kHands; ++h) {
                int deck[52];
                std::iota(deck, deck + 52, 0);
                DrawDistinct(rng, deck, 8);
                cardarray cards[7];
                for (int i = 0; i < 7; ++i)
                    cards[i] = Card(deck[i]);
                texts.push_back(Text(cards, 7));
                if (h == place) {
                    bits.push_back(HandBits(deck, 7 - bad.drop + bad.add) | bad.beside);
                    want.push_back({});
                } else {
                    bits.push_back(HandBits(deck, 7));
                    want.push_back(Result(calc, cards, 7));
                }
            }
            for (poker::TBatchWay way : BatchWays()) {
                std::vector<poker::TEval> results(kHands + 1, poker::TEval { 7, 7, 7 });
                EXPECT_EQ(poker::EvaluateSevenBitsBatchBy(way, poker::Tables(), bits.data(), kHands, results.data()),
                    kHands - 1)
                    << WayName(way) << ": " << bad.what << " at " << place;
                EXPECT_EQ(results[kHands].score, 7) << "written past the last hand";
                for (size_t h = 0; h < kHands; ++h)
                    EXPECT_EQ((TResult { results[h].category, results[h].score, results[h].rest }), want[h])
                        << WayName(way) << ": " << bad.what << " at " << place << ", hand " << h << ": " << texts[h];
            }
        }
    }
}

// Every flush, straight flush and royal flush a suit can hold with two cards
// of other suits beside it, from bits: the flush is found in any suit and
// lanes without one are not disturbed by it.
TEST_F(CPokerCalcTest, FlushesFromBitsAgreeWithTheSteps)
{
    std::mt19937 rng(11);
    CStepsCalc steps;
    std::vector<uint64_t> bits;
    std::vector<TResult> want;
    std::vector<std::string> texts;
    for (int suit = 0; suit < 4; ++suit) {
        // Five to seven ranks of the suit, the rest of the hand from the
        // next suit: every five (among them every straight flush) and a
        // sample of six and seven.
        for (uint32_t ranks = 0; ranks < (1u << 13); ++ranks) {
            const int count = __builtin_popcount(ranks);
            if (count < 5 || count > 7 || (count > 5 && rng() % 23 != 0))
                continue;
            int ids[7];
            int n = 0;
            for (int r = 0; r < 13; ++r)
                if (ranks & (1u << r))
                    ids[n++] = 13 * suit + r;
            for (int r = 0; n < 7; ++r)
                ids[n++] = 13 * ((suit + 1) % 4) + (r * 5) % 13;
            cardarray cards[7];
            for (int i = 0; i < 7; ++i)
                cards[i] = Card(ids[i]);
            bits.push_back(HandBits(ids, 7));
            want.push_back(Result(steps, cards, 7));
            texts.push_back(Text(cards, 7));
            // A dealt hand beside each, most often without a flush, so that
            // flush lanes lie next to lanes that have none.
            int deck[52];
            std::iota(deck, deck + 52, 0);
            DrawDistinct(rng, deck, 7);
            for (int i = 0; i < 7; ++i)
                cards[i] = Card(deck[i]);
            bits.push_back(HandBits(deck, 7));
            want.push_back(Result(steps, cards, 7));
            texts.push_back(Text(cards, 7));
        }
    }
    for (poker::TBatchWay way : BatchWays()) {
        std::vector<poker::TEval> results(bits.size());
        EXPECT_EQ(poker::EvaluateSevenBitsBatchBy(way, poker::Tables(), bits.data(), bits.size(), results.data()),
            bits.size());
        for (size_t h = 0; h < bits.size(); ++h)
            EXPECT_EQ((TResult { results[h].category, results[h].score, results[h].rest }), want[h])
                << WayName(way) << ": " << texts[h];
    }
    long straightFlushes = 0;
    for (const TResult& w : want)
        straightFlushes += w.category >= kPokerStraightFlush ? 1 : 0;
    EXPECT_GE(straightFlushes, 4 * 10);
}

TEST_F(CPokerCalcTest, CardBitsAndHandValues)
{
    EXPECT_EQ(CPokerCalc::GetCardValue(13, 2), 0x2000);
    EXPECT_EQ(CPokerCalc::GetCardValue(0, 0), 1);
    EXPECT_EQ(CPokerCalc::GetCardValue(9, 3), 0x200);
    EXPECT_EQ(CPokerCalc::GetCardValue(14, 0), 0);
    EXPECT_EQ(CPokerCalc::GetCardValue(-1, 0), 0);
    CPokerCalc calc;
    EXPECT_EQ(calc.HandName(kPokerFlush), nullptr);
}

// A derived evaluator that replaces HandCompare with its own choice of the
// steps, as a machine that pays only on pairs might.
class CPairsOnlyCalc : public CPokerCalc {
public:
    using CPokerCalc::PlaceFirst;
    using CPokerCalc::RemoveNull;

protected:
    long HandCompare() override
    {
        m_score = 0;
        SortByType();
        SortByValue(0);
        long category = kPokerNothing;
        if (const long pairs = IsPairs())
            category = pairs == 1 ? kPokerPair : kPokerTwoPairs;
        SetRestValue(category);
        return category;
    }
};

TEST_F(CPokerCalcTest, StepsServeADerivedEvaluator)
{
    CPairsOnlyCalc calc;
    std::vector<int> ids = Ids("2c 5d 5h 9s 2h Kc Kd");
    cardarray cards[7];
    for (size_t i = 0; i < ids.size(); ++i)
        cards[i] = Card(ids[i]);
    long category = -1;
    // Three pairs: the two highest count, and the nine beats the third pair as kicker.
    EXPECT_EQ(calc.BestHand(cards, 7, &category, 0), 0x200000 + 2 * 0x1000 + 2 * 0x10);
    EXPECT_EQ(category, kPokerTwoPairs);
    EXPECT_EQ(calc.GetRestValue(), 0x100);
    cardarray sorted[7];
    ASSERT_EQ(calc.GetSortedCards(sorted), 7);
    EXPECT_EQ(sorted[0].value, 12);
    EXPECT_EQ(sorted[2].value, 4);
    EXPECT_EQ(sorted[4].value, 8);
    // A straight flush is nothing to it.
    ids = Ids("9h 8h 7h 6h 5h");
    for (size_t i = 0; i < ids.size(); ++i)
        cards[i] = Card(ids[i]);
    EXPECT_EQ(calc.BestHand(cards, 5, &category, 0), 0);
    EXPECT_EQ(category, kPokerNothing);
    EXPECT_EQ(calc.GetRestValue(), 0x80 + 0x40 + 0x20 + 0x10);

    // Rotations of a seven-entry list with empty places, then closing up.
    cardarray c[5] = {};
    struct Case {
        long n;
        std::vector<int> order;
    };
    const Case cases[] = {
        { 0, { 0, 1, 2, 3, 4 } },
        { 1, { 1, 2, 3, 4, 0 } },
        { 2, { 2, 3, 4, 0, 1 } },
        { 5, { 0, 1, 2, 3, 4 } },
        { 6, { 0, 1, 2, 3, 4 } },
        { -1, { 0, 1, 2, 3, 4 } },
    };
    for (const Case& k : cases) {
        cardarray* list[7] = { &c[0], &c[1], &c[2], &c[3], &c[4], nullptr, nullptr };
        CPairsOnlyCalc::PlaceFirst(list, k.n);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(list[i], &c[k.order[i]]) << "n " << k.n << " position " << i;
        EXPECT_EQ(list[5], nullptr);
        EXPECT_EQ(list[6], nullptr);
    }
    cardarray* gaps[7] = { nullptr, &c[0], nullptr, nullptr, &c[1], nullptr, &c[2] };
    CPairsOnlyCalc::RemoveNull(gaps);
    const cardarray* closed[7] = { &c[0], &c[1], &c[2], nullptr, nullptr, nullptr, nullptr };
    EXPECT_TRUE(std::equal(gaps, gaps + 7, closed));
}

// All 2,598,960 five-card hands: the same category, score and kicker score as
// the step-by-step evaluation, the published count of each category, and the
// evaluator's (score, kicker score) orders the 7,462 distinct hands exactly as
// the plain evaluator does.
TEST_F(CPokerCalcTest, EveryFiveCardHand)
{
    CPokerCalc calc;
    CStepsCalc steps;
    long counts[11] = {};
    std::map<uint32_t, std::pair<long, long>> byKey;
    int ids[5];
    for (ids[0] = 0; ids[0] < 52; ++ids[0])
        for (ids[1] = ids[0] + 1; ids[1] < 52; ++ids[1])
            for (ids[2] = ids[1] + 1; ids[2] < 52; ++ids[2])
                for (ids[3] = ids[2] + 1; ids[3] < 52; ++ids[3])
                    for (ids[4] = ids[3] + 1; ids[4] < 52; ++ids[4]) {
                        cardarray cards[5];
                        for (int i = 0; i < 5; ++i)
                            cards[i] = Card(ids[i]);
                        long category = -1;
                        const long score = calc.BestHand(cards, 5, &category, 0);
                        const TResult mine { category, score, calc.GetRestValue() };
                        ASSERT_EQ(mine, Result(steps, cards, 5)) << Text(cards, 5);
                        ASSERT_GE(category, 0);
                        ASSERT_LE(category, 10);
                        ++counts[category];
                        const RefHand ref = RefEval5(ids);
                        ASSERT_EQ(ToRef(category), ref.category);
                        const auto value = std::make_pair(score, calc.GetRestValue());
                        const auto [it, added] = byKey.emplace(ref.key, value);
                        if (!added) {
                            ASSERT_EQ(it->second, value) << "hands of one rank scored differently";
                        }
                    }
    EXPECT_EQ(counts[kPokerNothing] + counts[kPokerHighCard], 1302540);
    EXPECT_EQ(counts[kPokerPair], 1098240);
    EXPECT_EQ(counts[kPokerTwoPairs], 123552);
    EXPECT_EQ(counts[kPokerThreeOfAKind], 54912);
    EXPECT_EQ(counts[kPokerStraight], 10200);
    EXPECT_EQ(counts[kPokerFlush], 5108);
    EXPECT_EQ(counts[kPokerFullHouse], 3744);
    EXPECT_EQ(counts[kPokerFourOfAKind], 624);
    EXPECT_EQ(counts[kPokerStraightFlush], 36);
    EXPECT_EQ(counts[kPokerRoyalFlush], 4);
    // 1,277 rank patterns without a pair, straight or flush, times 1,020 suit patterns.
    EXPECT_EQ(byKey.size(), 7462u);
    std::pair<long, long> previous { -1, -1 };
    for (const auto& [key, value] : byKey) {
        ASSERT_LT(previous, value) << "hand rank " << key;
        previous = value;
    }
}

// All 133,784,560 seven-card hands: the same category, score and kicker
// score as the evaluation by bit masks alone (xPokerMasks.h, which the tables
// are filled from and which the other tests hold to the step-by-step
// evaluation), the same as the step-by-step evaluation on every 61st hand,
// and the published count of each best five-card category. The steps on
// every hand would cost minutes under the sanitizers; the bench program
// poker_every_hand compares them on all hands. Four workers share the hands
// by their lowest card.
TEST_F(CPokerCalcTest, EverySevenCardHand)
{
    constexpr int kWorkers = 4;
    constexpr long kStepsEvery = 61;
    std::array<std::array<long long, 11>, kWorkers> counts {};
    std::array<long long, kWorkers> mismatches {};
    std::array<long long, kWorkers> stepsCompared {};
    std::array<std::string, kWorkers> firstMismatch;
    auto work = [&](int worker) {
        CPokerCalc calc;
        CStepsCalc steps;
        std::array<long long, 11>& mine = counts[worker];
        long next = 0;
        cardarray cards[7];
        auto check = [&] {
            const TResult r = Result(calc, cards, 7);
            ++mine[r.category];
            uint64_t bits = 0;
            const uint64_t bad = poker::Gather(cards, 7, bits);
            const poker::TEval e = poker::Evaluate(bits, poker::SuitCounts(bits), 7);
            bool same = bad == 0 && r == TResult { e.category, e.score, e.rest };
            if (++next == kStepsEvery) {
                next = 0;
                ++stepsCompared[worker];
                same = same && r == Result(steps, cards, 7);
            }
            if (!same && mismatches[worker]++ == 0)
                firstMismatch[worker] = Text(cards, 7);
        };
        for (int a = worker; a < 52; a += kWorkers) {
            cards[0] = Card(a);
            for (int b = a + 1; b < 52; ++b) {
                cards[1] = Card(b);
                for (int c = b + 1; c < 52; ++c) {
                    cards[2] = Card(c);
                    for (int d = c + 1; d < 52; ++d) {
                        cards[3] = Card(d);
                        for (int e = d + 1; e < 52; ++e) {
                            cards[4] = Card(e);
                            for (int f = e + 1; f < 52; ++f) {
                                cards[5] = Card(f);
                                for (int g = f + 1; g < 52; ++g) {
                                    cards[6] = Card(g);
                                    check();
                                }
                            }
                        }
                    }
                }
            }
        }
    };
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w)
        workers.emplace_back(work, w);
    for (std::thread& t : workers)
        t.join();
    long long total[11] = {};
    for (const auto& part : counts)
        for (int i = 0; i < 11; ++i)
            total[i] += part[i];
    long long compared = 0;
    for (int w = 0; w < kWorkers; ++w) {
        EXPECT_EQ(mismatches[w], 0) << "first: " << firstMismatch[w];
        compared += stepsCompared[w];
    }
    EXPECT_GT(compared, 133784560 / kStepsEvery - kWorkers);
    EXPECT_EQ(total[kPokerNothing] + total[kPokerHighCard], 23294460);
    EXPECT_EQ(total[kPokerPair], 58627800);
    EXPECT_EQ(total[kPokerTwoPairs], 31433400);
    EXPECT_EQ(total[kPokerThreeOfAKind], 6461620);
    EXPECT_EQ(total[kPokerStraight], 6180020);
    EXPECT_EQ(total[kPokerFlush], 4047644);
    EXPECT_EQ(total[kPokerFullHouse], 3473184);
    EXPECT_EQ(total[kPokerFourOfAKind], 224848);
    EXPECT_EQ(total[kPokerStraightFlush], 37260);
    EXPECT_EQ(total[kPokerRoyalFlush], 4324);
}

// The tables of the seven-card path take longer than a frame to build: five
// cards (a game of caribbean stud) and seven with the flag leave them
// unbuilt, the first seven cards without the flag build them. Exits with 0
// when so.
namespace {
[[noreturn]] void EvaluateWhileWatchingTheTables()
{
    CPokerCalc calc;
    // Kings and sevens with an ace, then two threes.
    const int ids[7] = { 12, 25, 6, 19, 0, 2, 41 };
    cardarray cards[7];
    for (int i = 0; i < 7; ++i)
        cards[i] = Card(ids[i]);
    long five = 0;
    long flagged = 0;
    long seven = 0;
    calc.BestHand(cards, 5, &five, 0);
    calc.BestHand(cards, 7, &flagged, 1);
    const bool early = CPokerCalc::SevenCardTablesBuilt();
    calc.BestHand(cards, 7, &seven, 0);
    const bool built = CPokerCalc::SevenCardTablesBuilt();
    std::fprintf(stderr, "built early %d, then %d; five %ld, flagged %ld, seven %ld\n", early ? 1 : 0, built ? 1 : 0,
        five, flagged, seven);
    const bool ok = !early && built && five == kPokerTwoPairs && flagged == kPokerPair && seven == kPokerTwoPairs;
    std::exit(ok ? 0 : 1);
}
} // namespace

// In a process of its own, where no other test has evaluated seven cards yet.
TEST(CPokerCalcTablesTest, OnlySevenCardsBuildTheTables)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(EvaluateWhileWatchingTheTables(), ::testing::ExitedWithCode(0), "");
}

// Fewer cards, the flag, the same card twice and the sorted cards: random
// hands give what the step-by-step evaluation gives.
TEST_F(CPokerCalcTest, MasksMatchTheStepsOnEveryKindOfCall)
{
    std::mt19937 rng(4123);
    CPokerCalc calc;
    CStepsCalc steps;
    int deck[52];
    for (int i = 0; i < 52; ++i)
        deck[i] = i;
    for (long round = 0; round < 200000; ++round) {
        const long n = round % 8;
        DrawDistinct(rng, deck, 7);
        cardarray cards[7];
        for (long i = 0; i < n; ++i)
            cards[i] = Card(deck[i]);
        if (round % 5 == 0 && n >= 2)
            cards[n - 1] = cards[0]; // the same card twice
        const long flag = round % 3 == 0 ? 1 : 0;
        ASSERT_EQ(Result(calc, cards, n, flag), Result(steps, cards, n, flag)) << Text(cards, n) << " flag " << flag;
        cardarray mine[7];
        cardarray theirs[7];
        const long count = calc.GetSortedCards(mine);
        ASSERT_EQ(count, steps.GetSortedCards(theirs)) << Text(cards, n);
        for (long i = 0; i < count; ++i) {
            ASSERT_EQ(mine[i].suit, theirs[i].suit) << Text(cards, n) << " position " << i;
            ASSERT_EQ(mine[i].value, theirs[i].value) << Text(cards, n) << " position " << i;
        }
    }
}

// Random pairs of hands compared by the evaluator and by the plain evaluator.
// Half of the pairs share cards (a common board, or the same ranks in other
// suits) so that ties and near ties come up often. The first five sorted cards
// must also be the best hand.
TEST_F(CPokerCalcTest, RandomPairsAgreeWithPlainComparison)
{
    std::mt19937 rng(20240519);
    CPokerCalc calc;
    int deck[52];
    for (int i = 0; i < 52; ++i)
        deck[i] = i;
    long ties = 0;
    for (int n : { 5, 7 }) {
        const long pairs = 300000;
        for (long round = 0; round < pairs; ++round) {
            int first[7];
            int second[7];
            DrawDistinct(rng, deck, 2 * n);
            std::copy(deck, deck + n, first);
            switch (round % 4) {
            case 0:
            case 1:
                std::copy(deck + n, deck + 2 * n, second);
                break;
            case 2: {
                // Same ranks, suits renamed: always a tie.
                int rename[4] = { 0, 1, 2, 3 };
                std::shuffle(rename, rename + 4, rng);
                for (int i = 0; i < n; ++i)
                    second[i] = rename[first[i] / 13] * 13 + first[i] % 13;
                break;
            }
            default:
                // A shared board: the first n - 2 cards in common.
                std::copy(deck, deck + n - 2, second);
                second[n - 2] = deck[n];
                second[n - 1] = deck[n + 1];
                break;
            }
            const Eval mine[2] = { Evaluate(calc, first, n), Evaluate(calc, second, n) };
            const RefHand ref[2] = { RefEval7(first, n), RefEval7(second, n) };
            for (int i = 0; i < 2; ++i) {
                ASSERT_EQ(ToRef(mine[i].category), ref[i].category);
                ASSERT_EQ(RefEval5(mine[i].sortedIds.data()).key, ref[i].key) << "sorted cards are not the best hand";
            }
            const int expected = Compare(ref[0], ref[1]);
            ASSERT_EQ(Compare(mine[0], mine[1]), expected) << "pair " << round << " of " << n << " cards";
            if (expected == 0)
                ++ties;
        }
    }
    EXPECT_GT(ties, 150000);
}
