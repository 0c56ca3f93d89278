// The house way for hands without a straight or a flush: the groups of
// equal rank decide alone.
#include "CPaigowHouseWayHand.h"

namespace {

// The lowest second single that keeps a full house together with an ace
// in front; 0 when the full house always plays its pair.
long FullHouseLowestY(long three, long pair)
{
    for (const TQvFullHouseThreshold& row : kQvFullHouseThresholds)
        if (row.three == three && row.pair == pair)
            return row.lowestY;
    return 0;
}

bool PlayFourSingles(long four, long x, long y)
{
    for (const TQvPlayFourSingles& row : kQvPlayFourSingles)
        if (row.four == four)
            return (row.lowestX && x >= row.lowestX) || (row.pairedX && x == row.pairedX && y >= row.lowestY);
    return false;
}

bool SplitFourOverPair(long four, long pair)
{
    for (const TQvSplitFourOverPair& row : kQvSplitFourOverPair)
        if (row.four == four)
            return pair <= row.highestPair;
    return false;
}

} // namespace

void CPaigowHouseWayHand::ChooseGroups()
{
    m_jokerIsAce = true;
    const long* t = m_t;
    const long a = m_groups.first;
    const long b = m_groups.second;
    const long x = Single(0);
    const long y = Single(1);
    switch (m_groups.code) {
    case kQvGroupNone:
        // Ace with a king or queen: the ace-high five keeps its second card
        // when the third is middling and the fourth low.
        if (t[0] == kQvAce && (t[1] == kQvQueen || t[1] == kQvKing)
            && (((t[2] == 9 || t[2] == 10) && t[3] < 9) || (t[2] == 8 && t[3] < 8))) {
            Rank(t[1]);
            Rank(t[3]);
        } else {
            Rank(t[1]);
            Rank(t[2]);
        }
        break;
    case kQvGroupPair:
        Rank(x);
        Rank(y);
        break;
    case kQvGroupTwoPairs:
        if (SplitTwoPairs(a, b, x, y)) {
            NaturalPair(b);
        } else {
            Rank(x);
            Rank(y);
        }
        break;
    case kQvGroupThreePairs:
        Pair(a);
        break;
    case kQvGroupThree:
        if (a == kQvAce) {
            Natural(kQvAce);
            Rank(x);
        } else if (a == kQvKing && (x < kQvJack || (x == kQvJack && y < 10))) {
            Natural(kQvKing);
            Rank(x);
        } else {
            Rank(x);
            Rank(y);
        }
        break;
    case kQvGroupTwoThrees:
        NaturalPair(a);
        break;
    case kQvGroupFullHouse: {
        const long lowestY = FullHouseLowestY(a, b);
        if (a != kQvAce && x == kQvAce && lowestY && y >= lowestY) {
            Rank(x);
            Rank(y);
        } else {
            Pair(b);
        }
        break;
    }
    case kQvGroupFour:
        if (a != kQvAce && PlayFourSingles(a, x, y)) {
            Rank(x);
            Rank(y);
        } else {
            NaturalPair(a);
        }
        break;
    case kQvGroupFourAndPair:
        if (SplitFourOverPair(a, b))
            NaturalPair(a);
        else
            Pair(b);
        break;
    case kQvGroupFourAndThree:
        NaturalPair(b + 1 < a ? a : b);
        break;
    case kQvGroupThreeAndTwoPairs: {
        // The lower pair is the rank held twice below the higher one.
        long lowPair = 0;
        for (long rank = b - 1; rank >= 2 && !lowPair; --rank)
            if (m_count[rank] == 2)
                lowPair = rank;
        if (a == kQvAce && b == 3 && lowPair == 2)
            NaturalPair(kQvAce);
        else
            Pair(b);
        break;
    }
    case kQvGroupFiveAces:
        NaturalPair(kQvAce);
        break;
    default: // five aces and a pair
        NaturalPair(a);
        break;
    }
}
