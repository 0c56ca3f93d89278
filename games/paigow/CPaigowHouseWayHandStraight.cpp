// The house way for hands with a straight and no flush, and the steps the
// straight-and-flush rules share with them.
#include "CPaigowHouseWayHand.h"

namespace {

// The record's values of a straight.
struct TStraight {
    long length;
    long top;
    long jokerRole;
    long outside1;
    long outside2;
};

bool FiveConsecutive(const long* s)
{
    for (long i = 1; i < kQvHighCards; ++i)
        if (s[i] != s[i - 1] - 1)
            return false;
    return true;
}

} // namespace

void CPaigowHouseWayHand::ChooseStraight()
{
    const TStraight run = { m_run.values[0], m_run.values[1], m_run.values[2], m_run.values[3], m_run.values[4] };
    const long* s = m_s;
    const long a = m_groups.first;
    const long b = m_groups.second;
    switch (m_groups.code) {
    case kQvGroupNone:
        if (run.length == 4 || run.length == 5) {
            Rank(run.outside1);
            Rank(run.outside2);
        } else if (run.length == 6) {
            Rank(run.outside1);
            if (run.jokerRole == 1)
                Joker();
            else
                Rank(run.outside1 == s[0] ? s[1] : s[0]);
        } else if (run.jokerRole == 0) {
            Rank(s[0]);
            Rank(s[1]);
        } else if (run.jokerRole == 1) {
            Rank(s[0]);
            Joker();
        } else if (FiveConsecutive(s)) {
            Joker();
            Rank(s[5]);
        } else {
            Rank(s[0]);
            Rank(s[1]);
        }
        break;
    case kQvGroupPair:
        if (!m_joker) {
            if (run.top == kQvAce && a >= 10 && a <= kQvKing && run.length == 5) {
                Rank(s[0] == a ? s[2] : s[0]);
                Rank(s[1] == a ? s[3] : s[1]);
            } else if (run.length == 5 && !(run.top == kQvAce && a >= 10 && a <= kQvKing)) {
                Rank(run.outside1);
                Rank(run.outside2);
            } else {
                Rank(run.outside1);
                Rank(run.outside1 == s[0] ? s[1] : s[0]);
            }
            break;
        }
        {
            TQvChoice pair;
            Pair(pair, a);
            if (RestIsStraight(pair))
                m_choice = pair;
            else
                StraightAndPair(a, false);
        }
        break;
    case kQvGroupTwoPairs: {
        TQvChoice high;
        TQvChoice low;
        Pair(high, a);
        Pair(low, b);
        if (RestIsStraight(high))
            m_choice = high;
        else if (RestIsStraight(low))
            m_choice = low;
        else if (a > 4 || b != 2 || s[0] == kQvAce || m_joker)
            TwoPairsBySingles(a, b, false);
        else {
            // Fours or threes with twos and no ace.
            Rank(a);
            Rank(2);
        }
        break;
    }
    case kQvGroupThree:
        if (run.length == 6) {
            Rank(a);
            Rank(a);
        } else {
            Rank(run.outside1);
            Rank(run.outside2);
        }
        break;
    case kQvGroupFullHouse:
        if (a == kQvAce)
            Pair(b);
        else
            NaturalPair(a);
        break;
    default: // no other groups come with a straight or a flush
        m_choice.spoilt = true;
        break;
    }
}

// A straight with one pair and the joker, where the pair cannot go to the
// two-card hand without breaking the straight. flushKind: the variant of
// hands that also hold a flush.
void CPaigowHouseWayHand::StraightAndPair(long pair, bool flushKind)
{
    const long* s = m_s;
    long length;
    long top;
    long jokerRole;
    long outside1;
    long outside2;
    if (flushKind) {
        top = m_run.values[1];
        length = m_run.values[4];
        outside1 = m_run.values[5];
        outside2 = m_run.values[6];
        jokerRole = 0;
    } else {
        length = m_run.values[0];
        top = m_run.values[1];
        jokerRole = m_run.values[2];
        outside1 = m_run.values[3];
        outside2 = m_run.values[4];
    }
    if (pair == kQvAce) {
        if (top == 5 || (top == kQvAce && length == 5)) {
            Rank(s[1]);
            Rank(s[2]);
        } else if (length == 6) {
            Rank(outside1);
            if (flushKind)
                Natural(kQvAce);
            else if (jokerRole == 1)
                Joker();
            else
                Rank(outside1 == s[0] ? s[1] : s[0]);
        } else if (length == 7) {
            const long second = top == 7 ? s[1] : s[0];
            if (flushKind) {
                TQvChoice named;
                Joker(named);
                Rank(named, second);
                if (RestIsStraight(named)) {
                    m_choice = named;
                } else {
                    Rank(s[0]);
                    Rank(s[1]);
                }
            } else if (jokerRole == 1) {
                Joker();
                Rank(second);
            } else {
                Rank(s[0]);
                Rank(s[1]);
            }
        } else {
            Rank(outside1);
            Rank(outside2);
        }
        return;
    }
    const long d = outside1 == pair ? outside2 : outside1;
    long h;
    long c;
    long m;
    if (length == 6 || d == s[0]) {
        h = s[0];
        c = s[1];
        m = s[2] == s[1] ? s[3] : s[2];
    } else {
        h = d;
        c = s[0];
        m = s[1] == s[0] ? s[2] : s[1];
    }
    const bool jokerInFront = (c == kQvKing && (m == kQvQueen || (m == kQvJack && pair != kQvKing)))
        || (c == kQvQueen && h < kQvKing) || (c == kQvJack && h < kQvQueen)
        || (c == 10 && pair >= 9 && h < kQvJack);
    if (jokerInFront) {
        Joker();
        Rank(pair == s[0] ? s[2] : s[0]);
    } else {
        Rank(h);
        Rank(pair);
    }
}

// Two pairs that no straight or flush keeps apart: the singles decide
// (without the joker the two highest ranks outside both pairs, with it the
// joker or an ace and the highest rank outside both pairs).
void CPaigowHouseWayHand::TwoPairsBySingles(long high, long low, bool naturalLowPair)
{
    const long x = m_joker ? kQvAce : RankOutside(high, low, 0);
    const long y = m_joker ? RankOutside(high, low, 0) : RankOutside(high, low, 1);
    if (SplitTwoPairs(high, low, x, y)) {
        if (naturalLowPair)
            NaturalPair(low);
        else
            Pair(low);
        return;
    }
    if (m_joker)
        AceOrJoker(m_choice);
    else
        Rank(x);
    Rank(y);
}
