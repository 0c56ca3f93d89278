// The house way: the classifications it rests on, its choice and the check
// that the choice never fouls.
#include "xPaigowHouseWay.h"

#include <algorithm>

#include "CPaigowHouseWayHand.h"
#include "corekit/xErrorf.h"
#include "xPaigowHand.h"

namespace {

// Seven distinct card ids.
bool IsHand(const long* cards)
{
    for (long i = 0; i < kQvHandCards; ++i) {
        if (!xQvIsCard(cards[i]))
            return false;
        for (long j = 0; j < i; ++j)
            if (cards[j] == cards[i])
                return false;
    }
    return true;
}

// The split a careful dealer sets where the rules name no sound one: the
// five-card hand keeps at least the straight or flush the cards hold (any
// class for other hands), the two-card hand is the best that allows, then
// the five-card hand the best. Such a split never fouls: a straight or
// better behind outranks any two cards, and of the others the best two
// cards in front keep a valid one. Into split.
void CarefulSplit(const long* cards, long runKind, long* split)
{
    const long lowestClass = runKind == kQvRunFlush ? kQvFlush : runKind == kQvRunNone ? kQvHighCard : kQvStraight;
    long trial[kQvHandCards];
    bool found = false;
    for (long first = 0; first < kQvHandCards; ++first)
        for (long second = first + 1; second < kQvHandCards; ++second) {
            std::copy(cards, cards + kQvHandCards, trial);
            SetHandOrder(first, second, trial);
            TQvHighValue five;
            ClassifyHighCards(trial + kQvHighFirst, &five);
            if (five.code < lowestClass || !IsValidSplit(trial))
                continue;
            if (found) {
                if (CompareLowHands(trial, split))
                    continue;
                if (!CompareLowHands(split, trial) && !CompareHighHands(split + kQvHighFirst, trial + kQvHighFirst))
                    continue;
            }
            std::copy(trial, trial + kQvHandCards, split);
            found = true;
        }
    if (!found) {
        CarefulSplit(cards, kQvRunNone, split);
        return;
    }
    if (xQvHighRank(split[1]) > xQvHighRank(split[0]))
        std::swap(split[0], split[1]);
}

} // namespace

namespace {

bool RulePositions(CPaigowHouseWayHand& hand, const long* cards, long* first, long* second)
{
    if (!hand.Choose(first, second))
        return false;
    // The higher card in front (the joker as an ace); equal ranks in dealt
    // order.
    if (xQvHighRank(cards[*second]) > xQvHighRank(cards[*first])
        || (xQvHighRank(cards[*second]) == xQvHighRank(cards[*first]) && *second < *first))
        std::swap(*first, *second);
    return true;
}

} // namespace

long HouseWayRulePositions(const long* cards, long* first, long* second)
{
    CPaigowHouseWayHand hand(cards);
    return RulePositions(hand, cards, first, second) ? 1 : 0;
}

long SetHouseWay(long* cards, EQvHouseWaySplit* how)
{
    if (!IsHand(cards))
        return xErrorf("SetHouseWay: the hand is not seven different cards");
    CPaigowHouseWayHand hand(cards);
    long split[kQvHandCards];
    std::copy(cards, cards + kQvHandCards, split);
    long first = -1;
    long second = -1;
    // A player who leaves his hand to the house must never foul: where the
    // rules name no two cards or a split that fouls, the careful split
    // stands in.
    EQvHouseWaySplit source = EQvHouseWaySplit::Rules;
    if (!RulePositions(hand, cards, &first, &second) || !SetHandOrder(first, second, split))
        source = EQvHouseWaySplit::RulesNamedNone;
    else if (!IsValidSplit(split))
        source = EQvHouseWaySplit::RulesFouled;
    if (source != EQvHouseWaySplit::Rules)
        CarefulSplit(cards, hand.RunKind(), split);
    std::copy(split, split + kQvHandCards, cards);
    if (how)
        *how = source;
    return 1;
}

void ClassifySevenPairs(const long* ranks, TQvGroups* groups)
{
    *groups = TQvGroups();
    long count[kQvAce + 1] = {};
    for (long i = 0; i < kQvHandCards; ++i) {
        const long rank = ranks[i] == kQvJokerRank ? kQvAce : ranks[i];
        if (rank >= 2 && rank <= kQvAce)
            ++count[rank];
    }
    // The largest group first, ties to the higher rank; then the next groups.
    long four = 0, threeHigh = 0, threeLow = 0, pairs[3] = {}, pairCount = 0;
    for (long rank = kQvAce; rank >= 2; --rank) {
        if (count[rank] >= 5) {
            groups->code = kQvGroupFiveAces;
            groups->first = rank;
        } else if (count[rank] == 4 && !four) {
            four = rank;
        } else if (count[rank] == 3 && !threeHigh) {
            threeHigh = rank;
        } else if (count[rank] == 3 && !threeLow) {
            threeLow = rank;
        } else if (count[rank] == 2 && pairCount < 3) {
            pairs[pairCount++] = rank;
        }
    }
    if (groups->code == kQvGroupFiveAces) {
        if (pairCount) {
            groups->code = kQvGroupFiveAcesAndPair;
            groups->first = pairs[0];
        }
        return;
    }
    if (four) {
        groups->first = four;
        if (threeHigh) {
            groups->code = kQvGroupFourAndThree;
            groups->second = threeHigh;
        } else if (pairCount) {
            groups->code = kQvGroupFourAndPair;
            groups->second = pairs[0];
        } else {
            groups->code = kQvGroupFour;
        }
        return;
    }
    if (threeHigh) {
        groups->first = threeHigh;
        if (threeLow) {
            groups->code = kQvGroupTwoThrees;
            groups->second = threeLow;
        } else if (pairCount >= 2) {
            groups->code = kQvGroupThreeAndTwoPairs;
            groups->second = pairs[0];
        } else if (pairCount == 1) {
            groups->code = kQvGroupFullHouse;
            groups->second = pairs[0];
        } else {
            groups->code = kQvGroupThree;
        }
        return;
    }
    if (pairCount >= 3) {
        groups->code = kQvGroupThreePairs;
        groups->first = pairs[0];
        groups->second = pairs[1];
    } else if (pairCount == 2) {
        groups->code = kQvGroupTwoPairs;
        groups->first = pairs[0];
        groups->second = pairs[1];
    } else if (pairCount == 1) {
        groups->code = kQvGroupPair;
        groups->first = pairs[0];
    }
}

long IsFiveStraight(const long* ranks)
{
    for (long i = 1; i < kQvHighCards; ++i)
        if (ranks[i] == ranks[i - 1])
            return 0;
    if (ranks[4] != kQvJokerRank) {
        if (ranks[0] == kQvAce && ranks[1] == 5 && ranks[4] == 2)
            return 1;
        return ranks[0] - ranks[4] == 4 ? 1 : 0;
    }
    // The four naturals within five ranks, the ace high or low.
    if (ranks[0] - ranks[3] <= 4)
        return 1;
    return ranks[0] == kQvAce && ranks[1] <= 5 ? 1 : 0;
}

long FindStraightLeftover(const long* sorted)
{
    for (long i = 1; i < kQvHandCards; ++i) {
        long five[kQvHighCards];
        long n = 0;
        for (long k = 1; k < kQvHandCards; ++k)
            if (k != i)
                five[n++] = sorted[k];
        if (IsFiveStraight(five))
            return sorted[i];
    }
    return 0;
}

long SplitTwoPairs(long high, long low, long x, long y)
{
    for (const TQvKeepTwoPairs& row : kQvKeepTwoPairs) {
        if (row.high != high || row.low != low)
            continue;
        for (const auto& singles : row.singles)
            if (singles.x && x == singles.x && (y >= singles.lowestY || y == kQvAce))
                return 0;
        return 1;
    }
    return 1;
}
