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
        { "As Kh 9d 8c 5s 4h 2d", kQvGroupNone, 0, 0 },
        { "9s 9h Kd Qc 7s 5h 2d", kQvGroupPair, 9, 0 },
        { "Jk Ah Kd Qc 7s 5h 2d", kQvGroupPair, kQvAce, 0 },
        { "Js Jh 8d 8c Ks Qh 2d", kQvGroupTwoPairs, kQvJack, 8 },
        { "Js Jh 8d 8c 2s Qh 2d", kQvGroupThreePairs, kQvJack, 8 },
        { "Ks Kh Kd Jc Ts 4h 2d", kQvGroupThree, kQvKing, 0 },
        { "Ks Kh Kd Jc Js Jh 2d", kQvGroupTwoThrees, kQvKing, kQvJack },
        { "5s 5h 5d 2c 2s Ah Qd", kQvGroupFullHouse, 5, 2 },
        { "5s 5h 5d 2c 2s Ah Jk", kQvGroupThreeAndTwoPairs, 5, kQvAce },
        { "9s 9h 9d 9c Ah 7s 3d", kQvGroupFour, 9, 0 },
        { "9s 9h 9d 9c Ah 7s 7d", kQvGroupFourAndPair, 9, 7 },
        { "9s 9h 9d 9c 7h 7s 7d", kQvGroupFourAndThree, 9, 7 },
        { "3s 3h 3d Kc Ks 2h 2d", kQvGroupThreeAndTwoPairs, 3, kQvKing },
        { "As Ah Ad Ac Jk Kh 7s", kQvGroupFiveAces, kQvAce, 0 },
        { "As Ah Ad Ac Jk 7h 7s", kQvGroupFiveAcesAndPair, 7, 0 },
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
        { "As Kh 9d 8c 5s 4h 2d", { kQvRunNone } },
        // Straight: L, T, J, O1, O2.
        { "8s 7h 6d 5c 4s Kh 2d", { kQvRunStraight, 5, 8, 0, kQvKing, 2 } },
        { "9s 8h 7d 6c 5s 4h Kd", { kQvRunStraight, 6, 9, 0, kQvKing } },
        { "As Ah 5d 4c 3s 2h 9d", { kQvRunStraight, 5, 5, 0, kQvAce, 9 } },
        { "As 7h 6d 5c 4s 3h 2d", { kQvRunStraight, 7, 7, 0 } },
        // The run counts four; the joker makes it a straight above them.
        { "Js Th 9d 8c 3s 2h Jk", { kQvRunStraight, 4, 12, 1, 3, 2 } },
        { "Js Th 9d 7c 3s 2h Jk", { kQvRunStraight, 5, 11, 2, 3, 2 } },
        // Flush: C, F, joker.
        { "Ah Kh Qh 9h 4h 3s 2d", { kQvRunFlush, 5, 1, 0 } },
        { "Ah Kh Qh 9h Jk 3s 2d", { kQvRunFlush, 5, 1, 1 } },
        { "Ac Kc Qc 9c 4c 3c 2d", { kQvRunFlush, 6, 3, 0 } },
        // Both: F, T, M, C, L, O1, O2.
        { "Ah Kh Qh Jh Th 9h 2c", { kQvRunStraightAndFlush, 1, kQvAce, 2, 6, 6, 2, 0 } },
        { "Ah 5h 4h 3h 2h Kd Kc", { kQvRunStraightAndFlush, 1, 5, 2, 5, 5, kQvKing, kQvKing } },
        { "Qh Jh Th 9h Jk 9c 3d", { kQvRunStraightAndFlush, 1, kQvKing, 3, 5, 5, 9, 3 } },
        { "Qh Jh Th 4h Jk 9c 3d", { kQvRunStraightAndFlush, 1, kQvKing, 1, 5, 4, 4, 3 } },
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
        { "As Kh 9d 8c 5s 4h 2d", "Kh 8c" },
        { "As Jh Td 7c 5s 4h 2d", "Jh Td" },
        { "9s 9h Kd Qc 7s 5h 2d", "Kd Qc" },
        { "Ks Kh Kd Jc Ts 4h 2d", "Jc Ts" },
        { "Ks Kh Kd Jc 9s 4h 2d", "Ks Jc" },
        { "6s 6h 3d 3c As Th 2d", "As Th" }, // both pairs stay behind
        { "Js Jh 8d 8c Ks Qh 2d", "8d 8c" },
        { "As Ah Kd Kc 7s 5h 2d", "Kd Kc" },
        { "5s 5h 5d 2c 2s Ah Qd", "Ah Qd" }, // the full house stays
        { "5s 5h 5d 2c 2s Ah Td", "2c 2s" },
        { "9s 9h 9d 9c Ah 7s 3d", "Ah 7s" },
        { "As Ah Ad Ac Jk Kh 7s", "As Ah" },
        { "8s 7h 6d 5c 4s Kh 2d", "Kh 2d" },
        { "9s 8h 7d 6c 5s 4h Kd", "Kd 9s" },
        { "As Ah 5d 4c 3s 2h 9d", "As 9d" }, // the wheel stays
        { "Js Th 9d 8c 3s 2h Jk", "3s 2h" }, // the run counts four, the joker makes the straight
        { "Ks Qh Jd Tc 4s 4h Jk", "4s 4h" },
        { "9s 9h 7d 6c 5s 4h Jk", "9s 9h" },
        { "Ah Kh Qh 9h 4h 3s 2d", "3s 2d" },
        { "Kh 8h 5h 3h 2h Kd 9c", "Kd 9c" },
        { "Ah Kh Qh Jh Th 9h 2c", "Ah 2c" }, // the king-high straight flush behind
        { "Ah 5h 4h 3h 2h Kd Kc", "Kd Kc" },
        // The joker goes in front with a card of rank s0, or s2 when the
        // pair is s0 (a straight flush among the cards and one pair).
        { "Qh Jh Th 9h Jk 9c 3d", "Jk Qh" },
        { "Qh Jh Th 9h Jk Qc 3d", "Jk Jh" },
        // A flush of five with a pair of aces made by the joker, the queen of
        // the flush suit and a third-highest card below 10.
        { "Ah Qh 7h 4h Jk 9c 3d", "9c 3d" },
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
        { "As Qh 8d 7c 5s 4h 2d", "Qh 7c" },
        { "Jk Kh 9d 8c 5s 4h 2d", "Kh 8c" }, // the joker as the ace on top
        { "9s 9h Jk Qc 7s 5h 2d", "Jk Qc" },
        { "Js Jh 8d 8c Jk Qh 2d", "Jk Qh" }, // the joker as the ace keeps the pairs together
        { "Js Jh 8d 8c 4s 4h 2d", "Js Jh" },
        { "As Jk 8d 8c 4s 4h 2d", "As Jk" },
        { "As Ah Ad Jc 9s 4h 2d", "As Jc" },
        { "9s 9h 9d Jc 5s 4h 2d", "Jc 5s" },
        { "Ks Kh Kd Jc Js Jh 2d", "Ks Kh" },
        { "As Ah Ad 5c 5s Kh Qd", "5c 5s" },
        { "9s 9h 9d 8c 8s Ah Kd", "8c 8s" },
        { "7s 7h 7d 7c Qs 5h 2d", "Qs 5h" },
        { "7s 7h 7d 7c Js 5h 2d", "7s 7h" },
        { "Ks Kh Kd Kc As Qh 2d", "As Qh" },
        { "Ks Kh Kd Kc As Jh 2d", "Ks Kh" },
        { "As Ah Ad Jk Kc Qh 2d", "As Ah" },
        { "Js Jh Jd Jc 3s 3h 2d", "Js Jh" },
        { "Js Jh Jd Jc 4s 4h 2d", "4s 4h" },
        { "9s 9h 9d 9c 7s 7h 7d", "9s 9h" },
        { "9s 9h 9d 9c 8s 8h 8d", "8s 8h" },
        { "3s 3h 3d Kc Ks 2h 2d", "Kc Ks" },
        { "As Ah Ad 3c 3s 2h 2d", "As Ah" },
        { "As Ah Jk 3c 3s 2h 2d", "As Ah" },
        { "As Ah Ad Ac Jk 7h 7s", "7h 7s" },
        // A straight and no flush.
        { "8s 7h 6d 5c 4s Kh Jk", "Jk Kh" },
        { "As 7h 6d 5c 4s 3h 2d", "As 7h" },
        { "9s 8h 7d 6c 5s 4h Jk", "Jk 9s" },
        { "As 7h 6d 4c 3s 2h Jk", "As 7h" },
        { "As Kh Qd Jc Ts Th 3d", "As Kh" },
        { "9s 8h 7d 6c 5s 5h Kd", "Kd 5s" },
        { "9s 8h 7d 6c 5s 4h 4d", "9s 4h" },
        { "Ks Qh Jd 9c 9s 4h Jk", "Jk Ks" },
        { "Ts 9h 8d 6c 6s 2h Jk", "6c 2h" },
        { "As Kh Qd Jc 9s 4h Jk", "As 4h" },
        { "As Jk Kh Qd Jc Tc Ts", "Tc Ts" },
        { "9s 9h 8d 7c 6s 5h 5d", "5h 5d" },
        { "4s 4h 3d 2c 2s 5h 6d", "4s 2c" },
        { "As Jk 5h 5d 4c 4s 3h", "As Jk" },
        { "9s 9h 9d 8c 7s 6h 5d", "9s 9h" },
        { "As Ah Jk Kc Qd Js 9h", "As Ah" },
        { "As Ah Jk Kc Kd Qs Jh", "Kc Kd" },
        { "As Ah Ad Jk Kc Qd Js", "As Ah" },
        // A flush and no straight.
        { "Kh Jh 9h 7h 4h Jk 2c", "Jk 2c" },
        { "Kh Jh 9h 7h 4h 2h Qc", "Kh Qc" },
        { "Kh Jh 9h 7h 4h 2h Jk", "Jk Kh" },
        { "Kh Jh 9h 7h 4h 3h 2h", "Kh Jh" },
        { "Kh Jh 9h 7h 4h 2h Kc", "Kh Kc" },
        { "Kh Jh 9h 7h 4h Qc Qs", "Qc Qs" },
        { "Ah Kh 9h 7h 4h 9c 6s", "Ah Kh" },
        { "Ah 8h 9h 7h 4h 9c 6s", "9c 6s" },
        { "Ah Kh 9h 7h 4h Jk 2c", "Jk 2c" },
        { "Ah Kh 9h 7h Jk 2c 3d", "Kh 9h" },
        { "Kh Qh 9h 7h Jk 9c 3s", "Jk Kh" },
        { "Kh Qh 9h 7h 4h Kc 4c", "4h 4c" },
        { "Ah 2h 9h 7h 4h Ac 2c", "Ac 2c" },
        { "Th 3h 9h 7h 2h 3c 2c", "3c 2c" },
        { "Ah Kh 9h 7h Jk Kc 9c", "Ah Jk" },
        { "Kh Qh 9h 7h 4h Kc Ks", "Kc Ks" },
        { "Ah Kh 9h 7h Jk Ac 9c", "9h 9c" },
        { "Kh Ah 9h 7h Jk Kc Ks", "Kh Kc" },
        { "Ah Kh 9h 7h Jk Ac Ad", "Ac Ad" },
        // Both.
        { "Ah Kh Qh Jh 9h Tc 2d", "Ah 2d" },
        { "9h 8h 7c 6h 5h 2h Kd", "Kd 7c" },
        { "9h 8h 7h 6h 5h 9c 9d", "9c 9d" },
        { "Ah Kh Qh Jh Ac Ad Jk", "Ac Ad" },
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
        { "As Ah Kd Kh Qh Jh Th", 2, "As Kd" },
        { "Ah Ad Kh Kc Qh Jh Th", 2, "Ad Kc" },
        { "Ah Jk Kd Kh Qh Jh 5c", 3, "Kd Kh" },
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
        { "Jk Tc Js Qc 7d 8s 6c", true, "Qc Js" },
        { "8h As Jk Th Qh Js Kd", true, "As Kd" },
        { "Th 7d 5d 6d Jk Jd 9s", true, "Jd Th" },
        // Three aces beside six of a flush: the ace of the flush suit and the
        // joker would go in front.
        { "As Ad Js Jk 5s 4s 7s", true, "As Ad" },
        // A pair of aces made by the joker: the rule asks for a second
        // natural ace.
        { "8s Jc Ac 7c Qc Jk 9s", false, "Ac Qc" },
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
