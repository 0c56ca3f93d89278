// The house way without a table: the classifications it rests on, the
// two-pair table, the hands its rules are known by, the choice left open to
// us, and a sample of hands that must all come out valid.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "PaigowCards.h"
#include "common/testing/CurrentError.h"
#include "corekit/testing/TestGlobals.h"
#include "xPaigowHand.h"
#include "xPaigowHouseWay.h"

namespace {

std::vector<long> Hand(const char* text)
{
    std::vector<long> cards = xQvCards(text);
    EXPECT_EQ(cards.size(), 7u) << text;
    cards.resize(7, 0);
    return cards;
}

void Ranks(const std::vector<long>& cards, long* ranks, long* suits)
{
    for (size_t i = 0; i < cards.size(); ++i) {
        ranks[i] = xQvRank(cards[i]);
        suits[i] = xQvSuit(cards[i]);
    }
}

// The two-card hand the house way sets, as text in its order; the split
// comes from where `from` says (the rules' own: no safety net).
std::string FrontOf(const char* text, EQvHouseWaySplit from = EQvHouseWaySplit::Rules)
{
    std::vector<long> cards = Hand(text);
    const std::vector<long> dealt = cards;
    EQvHouseWaySplit how = EQvHouseWaySplit::Rules;
    EXPECT_EQ(SetHouseWay(cards.data(), &how), 1) << text << ": " << CurrentError();
    EXPECT_EQ(how, from) << text;
    const bool byRules = from == EQvHouseWaySplit::Rules;
    EXPECT_EQ(IsValidSplit(cards.data()), 1) << text;
    EXPECT_EQ(IsSameCards(cards.data(), dealt.data()), 1) << text;
    if (byRules) {
        long first = -1;
        long second = -1;
        EXPECT_EQ(HouseWayRulePositions(dealt.data(), &first, &second), 1) << text;
        if (first >= 0 && second >= 0) {
            EXPECT_EQ(dealt[first], cards[0]) << text;
            EXPECT_EQ(dealt[second], cards[1]) << text;
        }
    }
    return xQvCardText(cards.data(), 2);
}

class CQvHouseWayTest : public CGlobalsTest { };

} // namespace

TEST(CQvHouseWayRulesTest, GroupsOfSevenCardsWithTheJokerAsAnAce)
{
    const struct {
        const char* hand;
        long code;
        long first;
        long second;
    } kCases[] = {
        { "Ac Kd 9h 8s 5c 4d 2h", kQvGroupNone, 0, 0 },
        { "9c 9d Kh Qs 7c 5d 2h", kQvGroupPair, 9, 0 },
        { "Jk Ad Kh Qs 7c 5d 2h", kQvGroupPair, kQvAce, 0 },
        { "Jc Jd 8h 8s Kc Qd 2h", kQvGroupTwoPairs, kQvJack, 8 },
        { "Jc Jd 8h 8s 2c Qd 2h", kQvGroupThreePairs, kQvJack, 8 },
        { "Kc Kd Kh Js Tc 4d 2h", kQvGroupThree, kQvKing, 0 },
        { "Kc Kd Kh Js Jc Jd 2h", kQvGroupTwoThrees, kQvKing, kQvJack },
        { "5c 5d 5h 2s 2c Ad Qh", kQvGroupFullHouse, 5, 2 },
        { "5c 5d 5h 2s 2c Ad Jk", kQvGroupThreeAndTwoPairs, 5, kQvAce },
        { "9c 9d 9h 9s Ad 7c 3h", kQvGroupFour, 9, 0 },
        { "9c 9d 9h 9s Ad 7c 7h", kQvGroupFourAndPair, 9, 7 },
        { "9c 9d 9h 9s 7d 7c 7h", kQvGroupFourAndThree, 9, 7 },
        { "3c 3d 3h Ks Kc 2d 2h", kQvGroupThreeAndTwoPairs, 3, kQvKing },
        { "Ac Ad Ah As Jk Kd 7c", kQvGroupFiveAces, kQvAce, 0 },
        { "Ac Ad Ah As Jk 7d 7c", kQvGroupFiveAcesAndPair, 7, 0 },
    };
    for (const auto& row : kCases) {
        long ranks[7];
        long suits[7];
        Ranks(Hand(row.hand), ranks, suits);
        TQvGroups groups;
        ClassifySevenPairs(ranks, &groups);
        EXPECT_EQ(groups.code, row.code) << row.hand;
        EXPECT_EQ(groups.first, row.first) << row.hand;
        EXPECT_EQ(groups.second, row.second) << row.hand;
    }
}

TEST(CQvHouseWayRulesTest, StraightAndFlushRecords)
{
    const struct {
        const char* hand;
        long record[8];
    } kCases[] = {
        { "Ac Kd 9h 8s 5c 4d 2h", { kQvRunNone } },
        // Straight: L, T, J, O1, O2.
        { "8c 7d 6h 5s 4c Kd 2h", { kQvRunStraight, 5, 8, 0, kQvKing, 2 } },
        { "9c 8d 7h 6s 5c 4d Kh", { kQvRunStraight, 6, 9, 0, kQvKing } },
        { "Ac Ad 5h 4s 3c 2d 9h", { kQvRunStraight, 5, 5, 0, kQvAce, 9 } },
        { "Ac 7d 6h 5s 4c 3d 2h", { kQvRunStraight, 7, 7, 0 } },
        // The run counts four; the joker makes it a straight above them.
        { "Jc Td 9h 8s 3c 2d Jk", { kQvRunStraight, 4, 12, 1, 3, 2 } },
        { "Jc Td 9h 7s 3c 2d Jk", { kQvRunStraight, 5, 11, 2, 3, 2 } },
        // Flush: C, F, joker.
        { "Ad Kd Qd 9d 4d 3c 2h", { kQvRunFlush, 5, 1, 0 } },
        { "Ad Kd Qd 9d Jk 3c 2h", { kQvRunFlush, 5, 1, 1 } },
        { "As Ks Qs 9s 4s 3s 2h", { kQvRunFlush, 6, 3, 0 } },
        // Both: F, T, M, C, L, O1, O2.
        { "Ad Kd Qd Jd Td 9d 2s", { kQvRunStraightAndFlush, 1, kQvAce, 2, 6, 6, 2, 0 } },
        { "Ad 5d 4d 3d 2d Kh Ks", { kQvRunStraightAndFlush, 1, 5, 2, 5, 5, kQvKing, kQvKing } },
        { "Qd Jd Td 9d Jk 9s 3h", { kQvRunStraightAndFlush, 1, kQvKing, 3, 5, 5, 9, 3 } },
        { "Qd Jd Td 4d Jk 9s 3h", { kQvRunStraightAndFlush, 1, kQvKing, 1, 5, 4, 4, 3 } },
    };
    for (const auto& row : kCases) {
        long ranks[7];
        long suits[7];
        Ranks(Hand(row.hand), ranks, suits);
        TQvRunRecord record;
        record.kind = 99;
        AnalyseSevenStraightFlush(ranks, suits, &record);
        EXPECT_EQ(record.kind, row.record[0]) << row.hand;
        for (long i = 1; i < 8; ++i)
            EXPECT_EQ(record.values[i - 1], row.record[i]) << row.hand << ", value " << i;
    }
}

TEST(CQvHouseWayRulesTest, FiveStraightsAndTheLeftoverOfSeven)
{
    const struct {
        long ranks[5];
        long straight;
    } kFives[] = {
        { { 9, 8, 7, 6, 5 }, 1 },
        { { 14, 5, 4, 3, 2 }, 1 },
        { { 14, 13, 12, 11, 10 }, 1 },
        { { 14, 13, 12, 11, 9 }, 0 },
        { { 9, 8, 8, 6, 5 }, 0 },
        { { 9, 8, 6, 5, 1 }, 1 },
        { { 9, 8, 6, 4, 1 }, 0 },
        { { 14, 13, 12, 10, 1 }, 1 },
        { { 14, 5, 3, 2, 1 }, 1 },
        { { 14, 6, 4, 3, 1 }, 0 },
        { { 6, 6, 4, 3, 1 }, 0 },
    };
    for (const auto& row : kFives)
        EXPECT_EQ(IsFiveStraight(row.ranks), row.straight) << row.ranks[0] << " " << row.ranks[4];
    const long withGap[7] = { 14, 13, 9, 8, 7, 6, 5 };
    EXPECT_EQ(FindStraightLeftover(withGap), kQvKing);
    const long joker[7] = { 14, 12, 9, 8, 7, 5, 1 };
    EXPECT_EQ(FindStraightLeftover(joker), kQvQueen);
    const long none[7] = { 14, 13, 11, 9, 7, 5, 3 };
    EXPECT_EQ(FindStraightLeftover(none), 0);
}

TEST(CQvHouseWayRulesTest, TwoPairsStayTogetherOnlyWithTheListedSingles)
{
    const struct {
        long high;
        long low;
        long x;
        long y;
        long split;
    } kCases[] = {
        { 3, 2, kQvJack, 10, 0 },
        { 3, 2, kQvJack, 9, 1 },
        { 3, 2, kQvQueen, 4, 0 },
        { 4, 2, kQvQueen, 5, 0 },
        { 4, 2, kQvQueen, 4, 1 },
        { 6, 3, kQvQueen, kQvJack, 1 },
        { 6, 3, kQvKing, 4, 0 },
        { 6, 3, kQvKing, 2, 1 },
        { 8, 7, kQvKing, kQvQueen, 0 },
        { 8, 7, kQvKing, kQvJack, 1 },
        { 9, 8, kQvAce, 3, 0 },
        { 9, 8, kQvAce, 2, 1 },
        { 9, 8, kQvKing, kQvQueen, 1 },
        { 10, 7, kQvAce, 6, 0 },
        { 10, 7, kQvAce, 5, 1 },
        { kQvJack, 10, kQvAce, kQvKing, 0 },
        { kQvJack, 10, kQvAce, kQvQueen, 1 },
        { kQvJack, 10, kQvAce, kQvAce, 0 }, // an ace as second single reaches every threshold
        { kQvQueen, 2, kQvAce, 8, 0 },
        { kQvQueen, 10, kQvAce, kQvKing, 1 },
        { kQvKing, 5, kQvAce, kQvQueen, 0 },
        { kQvKing, 6, kQvAce, kQvQueen, 1 },
        { kQvAce, 2, kQvKing, kQvQueen, 1 },
    };
    for (const auto& row : kCases)
        EXPECT_EQ(SplitTwoPairs(row.high, row.low, row.x, row.y), row.split)
            << row.high << "-" << row.low << " with " << row.x << ", " << row.y;
}

TEST_F(CQvHouseWayTest, TheHandsTheRulesAreKnownBy)
{
    const struct {
        const char* hand;
        const char* front;
    } kCases[] = {
        { "Ac Kd 9h 8s 5c 4d 2h", "Kd 8s" },
        { "Ac Jd Th 7s 5c 4d 2h", "Jd Th" },
        { "9c 9d Kh Qs 7c 5d 2h", "Kh Qs" },
        { "Kc Kd Kh Js Tc 4d 2h", "Js Tc" },
        { "Kc Kd Kh Js 9c 4d 2h", "Kc Js" },
        { "6c 6d 3h 3s Ac Td 2h", "Ac Td" }, // both pairs stay behind
        { "Jc Jd 8h 8s Kc Qd 2h", "8h 8s" },
        { "Ac Ad Kh Ks 7c 5d 2h", "Kh Ks" },
        { "5c 5d 5h 2s 2c Ad Qh", "Ad Qh" }, // the full house stays
        { "5c 5d 5h 2s 2c Ad Th", "2s 2c" },
        { "9c 9d 9h 9s Ad 7c 3h", "Ad 7c" },
        { "Ac Ad Ah As Jk Kd 7c", "Ac Ad" },
        { "8c 7d 6h 5s 4c Kd 2h", "Kd 2h" },
        { "9c 8d 7h 6s 5c 4d Kh", "Kh 9c" },
        { "Ac Ad 5h 4s 3c 2d 9h", "Ac 9h" }, // the wheel stays
        { "Jc Td 9h 8s 3c 2d Jk", "3c 2d" }, // the run counts four, the joker makes the straight
        { "Kc Qd Jh Ts 4c 4d Jk", "4c 4d" },
        { "9c 9d 7h 6s 5c 4d Jk", "9c 9d" },
        { "Ad Kd Qd 9d 4d 3c 2h", "3c 2h" },
        { "Kd 8d 5d 3d 2d Kh 9s", "Kh 9s" },
        { "Ad Kd Qd Jd Td 9d 2s", "Ad 2s" }, // the king-high straight flush behind
        { "Ad 5d 4d 3d 2d Kh Ks", "Kh Ks" },
        // The joker goes in front with a card of rank s0, or s2 when the
        // pair is s0 (a straight flush among the cards and one pair).
        { "Qd Jd Td 9d Jk 9s 3h", "Jk Qd" },
        { "Qd Jd Td 9d Jk Qs 3h", "Jk Jd" },
        // A flush of five with a pair of aces made by the joker, the queen of
        // the flush suit and a third-highest card below 10.
        { "Ad Qd 7d 4d Jk 9s 3h", "9s 3h" },
    };
    for (const auto& row : kCases)
        EXPECT_EQ(FrontOf(row.hand), row.front) << row.hand;
}

TEST_F(CQvHouseWayTest, EveryRuleByKindAndGroup)
{
    const struct {
        const char* hand;
        const char* front;
    } kCases[] = {
        // No straight, no flush.
        { "Ac Qd 8h 7s 5c 4d 2h", "Qd 7s" },
        { "Jk Kd 9h 8s 5c 4d 2h", "Kd 8s" }, // the joker as the ace on top
        { "9c 9d Jk Qs 7c 5d 2h", "Jk Qs" },
        { "Jc Jd 8h 8s Jk Qd 2h", "Jk Qd" }, // the joker as the ace keeps the pairs together
        { "Jc Jd 8h 8s 4c 4d 2h", "Jc Jd" },
        { "Ac Jk 8h 8s 4c 4d 2h", "Ac Jk" },
        { "Ac Ad Ah Js 9c 4d 2h", "Ac Js" },
        { "9c 9d 9h Js 5c 4d 2h", "Js 5c" },
        { "Kc Kd Kh Js Jc Jd 2h", "Kc Kd" },
        { "Ac Ad Ah 5s 5c Kd Qh", "5s 5c" },
        { "9c 9d 9h 8s 8c Ad Kh", "8s 8c" },
        { "7c 7d 7h 7s Qc 5d 2h", "Qc 5d" },
        { "7c 7d 7h 7s Jc 5d 2h", "7c 7d" },
        { "Kc Kd Kh Ks Ac Qd 2h", "Ac Qd" },
        { "Kc Kd Kh Ks Ac Jd 2h", "Kc Kd" },
        { "Ac Ad Ah Jk Ks Qd 2h", "Ac Ad" },
        { "Jc Jd Jh Js 3c 3d 2h", "Jc Jd" },
        { "Jc Jd Jh Js 4c 4d 2h", "4c 4d" },
        { "9c 9d 9h 9s 7c 7d 7h", "9c 9d" },
        { "9c 9d 9h 9s 8c 8d 8h", "8c 8d" },
        { "3c 3d 3h Ks Kc 2d 2h", "Ks Kc" },
        { "Ac Ad Ah 3s 3c 2d 2h", "Ac Ad" },
        { "Ac Ad Jk 3s 3c 2d 2h", "Ac Ad" },
        { "Ac Ad Ah As Jk 7d 7c", "7d 7c" },
        // A straight and no flush.
        { "8c 7d 6h 5s 4c Kd Jk", "Jk Kd" },
        { "Ac 7d 6h 5s 4c 3d 2h", "Ac 7d" },
        { "9c 8d 7h 6s 5c 4d Jk", "Jk 9c" },
        { "Ac 7d 6h 4s 3c 2d Jk", "Ac 7d" },
        { "Ac Kd Qh Js Tc Td 3h", "Ac Kd" },
        { "9c 8d 7h 6s 5c 5d Kh", "Kh 5c" },
        { "9c 8d 7h 6s 5c 4d 4h", "9c 4d" },
        { "Kc Qd Jh 9s 9c 4d Jk", "Jk Kc" },
        { "Tc 9d 8h 6s 6c 2d Jk", "6s 2d" },
        { "Ac Kd Qh Js 9c 4d Jk", "Ac 4d" },
        { "Ac Jk Kd Qh Js Ts Tc", "Ts Tc" },
        { "9c 9d 8h 7s 6c 5d 5h", "5d 5h" },
        { "4c 4d 3h 2s 2c 5d 6h", "4c 2s" },
        { "Ac Jk 5d 5h 4s 4c 3d", "Ac Jk" },
        { "9c 9d 9h 8s 7c 6d 5h", "9c 9d" },
        { "Ac Ad Jk Ks Qh Jc 9d", "Ac Ad" },
        { "Ac Ad Jk Ks Kh Qc Jd", "Ks Kh" },
        { "Ac Ad Ah Jk Ks Qh Jc", "Ac Ad" },
        // A flush and no straight.
        { "Kd Jd 9d 7d 4d Jk 2s", "Jk 2s" },
        { "Kd Jd 9d 7d 4d 2d Qs", "Kd Qs" },
        { "Kd Jd 9d 7d 4d 2d Jk", "Jk Kd" },
        { "Kd Jd 9d 7d 4d 3d 2d", "Kd Jd" },
        { "Kd Jd 9d 7d 4d 2d Ks", "Kd Ks" },
        { "Kd Jd 9d 7d 4d Qs Qc", "Qs Qc" },
        { "Ad Kd 9d 7d 4d 9s 6c", "Ad Kd" },
        { "Ad 8d 9d 7d 4d 9s 6c", "9s 6c" },
        { "Ad Kd 9d 7d 4d Jk 2s", "Jk 2s" },
        { "Ad Kd 9d 7d Jk 2s 3h", "Kd 9d" },
        { "Kd Qd 9d 7d Jk 9s 3c", "Jk Kd" },
        { "Kd Qd 9d 7d 4d Ks 4s", "4d 4s" },
        { "Ad 2d 9d 7d 4d As 2s", "As 2s" },
        { "Td 3d 9d 7d 2d 3s 2s", "3s 2s" },
        { "Ad Kd 9d 7d Jk Ks 9s", "Ad Jk" },
        { "Kd Qd 9d 7d 4d Ks Kc", "Ks Kc" },
        { "Ad Kd 9d 7d Jk As 9s", "9d 9s" },
        { "Kd Ad 9d 7d Jk Ks Kc", "Kd Ks" },
        { "Ad Kd 9d 7d Jk As Ah", "As Ah" },
        // Both.
        { "Ad Kd Qd Jd 9d Ts 2h", "Ad 2h" },
        { "9d 8d 7s 6d 5d 2d Kh", "Kh 7s" },
        { "9d 8d 7d 6d 5d 9s 9h", "9s 9h" },
        { "Ad Kd Qd Jd As Ah Jk", "As Ah" },
    };
    for (const auto& row : kCases)
        EXPECT_EQ(FrontOf(row.hand), row.front) << row.hand;
}

TEST_F(CQvHouseWayTest, AcesAndKingsBesideAStraightAndAFlushThatNoPairCanKeep)
{
    // Without the joker the straight and flush are a royal flush: it stays
    // behind, the other ace and king go in front. With the joker (an ace
    // with the joker, two kings) the kings go in front.
    const struct {
        const char* hand;
        long mark;
        const char* front;
    } kCases[] = {
        { "Ac Ad Kh Kd Qd Jd Td", 2, "Ac Kh" },
        { "Ad Ah Kd Ks Qd Jd Td", 2, "Ah Ks" },
        { "Ad Jk Kh Kd Qd Jd 5s", 3, "Kh Kd" },
    };
    for (const auto& row : kCases) {
        long ranks[7];
        long suits[7];
        Ranks(Hand(row.hand), ranks, suits);
        TQvRunRecord record;
        AnalyseSevenStraightFlush(ranks, suits, &record);
        ASSERT_EQ(record.kind, kQvRunStraightAndFlush) << row.hand;
        EXPECT_EQ(record.values[2], row.mark) << row.hand;
        EXPECT_EQ(FrontOf(row.hand), row.front) << row.hand;
    }
}

TEST_F(CQvHouseWayTest, WhereTheRulesFoulTheStraightOrFlushStaysBehindTheBestTwoCards)
{
    // The rules' own split fouls here (or they name no two cards): the house
    // keeps the straight or flush behind and the best two cards it allows in
    // front, never a split that fouls.
    const struct {
        const char* hand;
        bool named;
        const char* front;
    } kCases[] = {
        // A run of seven whose joker fills a gap counts as one it tops: the
        // queen and the joker would go in front.
        { "Jk Ts Jc Qs 7h 8c 6s", true, "Qs Jc" },
        { "8d Ac Jk Td Qd Jc Kh", true, "Ac Kh" },
        { "Td 7h 5h 6h Jk Jh 9c", true, "Jh Td" },
        // Three aces beside six of a flush: the ace of the flush suit and the
        // joker would go in front.
        { "Ac Ah Jc Jk 5c 4c 7c", true, "Ac Ah" },
        // A pair of aces made by the joker: the rule asks for a second
        // natural ace.
        { "8c Js As 7s Qs Jk 9c", false, "As Qs" },
    };
    for (const auto& row : kCases) {
        const std::vector<long> dealt = Hand(row.hand);
        long first = -1;
        long second = -1;
        const long named = HouseWayRulePositions(dealt.data(), &first, &second);
        EXPECT_EQ(named != 0, row.named) << row.hand;
        if (named) {
            std::vector<long> ruled = dealt;
            ASSERT_EQ(SetHandOrder(first, second, ruled.data()), 1);
            EXPECT_EQ(IsValidSplit(ruled.data()), 0) << row.hand << ": the rules' split fouls";
        }
        const EQvHouseWaySplit from = row.named ? EQvHouseWaySplit::RulesFouled : EQvHouseWaySplit::RulesNamedNone;
        EXPECT_EQ(FrontOf(row.hand, from), row.front) << row.hand;
    }
}

TEST_F(CQvHouseWayTest, AHandThatIsNotSevenDifferentCardsIsLeftAsItIs)
{
    const std::vector<std::vector<long>> kBad = {
        { 0, 1, 2, 3, 4, 5, 5 },
        { 0, 1, 2, 3, 4, 5, 53 },
        { -1, 1, 2, 3, 4, 5, 6 },
        { 52, 1, 2, 3, 4, 52, 6 },
    };
    for (std::vector<long> hand : kBad) {
        const std::vector<long> before = hand;
        EXPECT_EQ(SetHouseWay(hand.data()), 0);
        EXPECT_EQ(hand, before);
        EXPECT_NE(CurrentError().find("SetHouseWay"), std::string::npos) << CurrentError();
    }
}

TEST_F(CQvHouseWayTest, ASampleOfHandsAllComeOutValidWithTheDealtCards)
{
    // Every split valid and holding the dealt cards, and the rules' own
    // split kept wherever it is valid.
    std::mt19937 shuffle(106);
    std::vector<long> deck(kQvDeckCards);
    for (long i = 0; i < kQvDeckCards; ++i)
        deck[i] = i;
    TQvHouseWayTally tally;
    for (int hand = 0; hand < 300000; ++hand) {
        std::shuffle(deck.begin(), deck.end(), shuffle);
        xQvCheckHouseWay(deck.data(), &tally, true);
    }
    EXPECT_EQ(tally.hands, 300000u);
    EXPECT_EQ(tally.failures, 0u) << xQvCardText(tally.firstFailure, 7);
}
