// The house way for hands that hold both a straight and a flush.
#include "CPaigowHouseWayHand.h"

#include <algorithm>

#include "xPaigowHand.h"

namespace {

// The record's values of a straight and a flush.
struct TBoth {
    long suit;
    long top;
    long mark;
    long flushCount;
    long length;
    long outside1;
    long outside2;
};

TBoth Both(const TQvRunRecord& run)
{
    const long* v = run.values;
    return { v[0], v[1], v[2], v[3], v[4], v[5], v[6] };
}

} // namespace

void CPaigowHouseWayHand::ChooseStraightAndFlush()
{
    const TBoth run = Both(m_run);
    const long* s = m_s;
    const long a = m_groups.first;
    const long b = m_groups.second;
    switch (m_groups.code) {
    case kQvGroupNone:
        StraightOrFlush(false);
        break;
    case kQvGroupPair:
        OnePairStraightFlush(a);
        break;
    case kQvGroupTwoPairs: {
        TQvChoice high;
        TQvChoice low;
        Pair(high, a);
        Pair(low, b);
        if (RestIsSuited(high) || RestIsStraight(high)) {
            m_choice = high;
        } else if (RestIsSuited(low) || RestIsStraight(low)) {
            m_choice = low;
        } else if (a == 6 && (b == 4 || b == 5) && run.top == 6) {
            OffSuit(true);
        } else if (a == kQvAce && b == kQvKing
            && (run.mark == 2 || run.flushCount == 6 || s[5] == 10 || !IsFlushSuit(FirstOfRank(s[5])))) {
            // Aces and kings with a straight flush that no pair can go in
            // front of: without the joker that is a royal flush, which
            // stays behind with the other ace and king in front (it never
            // loses, and wins a little more often than the kings in front).
            // With the joker the kings go in front, as with every other
            // pair beside the aces: the aces behind, straight or flush given
            // up.
            if (run.mark == 2) {
                OffSuitOfRank(m_choice, kQvAce, 1);
                OffSuitOfRank(m_choice, kQvKing, 1);
            } else {
                NaturalPair(kQvKing);
            }
        } else if (a + b < 10) {
            OffSuit(false);
        } else {
            TwoPairsBySingles(a, b, true);
        }
        break;
    }
    case kQvGroupThree:
        if (!m_joker)
            OffSuitOfRank(m_choice, a, 2);
        else if (a == kQvAce && run.top == kQvAce && run.flushCount == 5 && run.length == 5)
            OffSuit(false);
        else
            NaturalPair(a);
        break;
    case kQvGroupFullHouse:
        if (a == kQvAce)
            NaturalPair(b);
        else if (run.top == kQvAce)
            OffSuitOfRank(m_choice, a, 2);
        else
            Pair(b);
        break;
    default: // no other groups come with a straight or a flush
        m_choice.spoilt = true;
        break;
    }
}

// The two-card hand that keeps the straight against the one that keeps the
// flush. onePair: the variant of hands with one pair.
void CPaigowHouseWayHand::StraightOrFlush(bool onePair)
{
    const TBoth run = Both(m_run);
    const long* s = m_s;
    const bool jokerOnTop = m_joker && run.outside2 == 0;
    // The straight option as ranks a >= b, a possibly the joker.
    bool aJoker = false;
    long sa = 0;
    long sb = 0;
    if (run.length == 5) {
        sa = std::max(run.outside1, run.outside2);
        sb = std::min(run.outside1, run.outside2);
    } else if (run.length == 4 && onePair) {
        sa = run.outside1;
        sb = run.outside2;
    } else if (run.length == 6) {
        if (!jokerOnTop) {
            sa = s[0];
            sb = run.outside1 == s[0] ? s[1] : run.outside1;
        } else {
            aJoker = true;
            sb = run.outside1;
        }
    } else if (!jokerOnTop) {
        sa = s[0];
        sb = s[1];
    } else {
        aJoker = true;
        sb = onePair && run.length == 7 && run.top == 7 ? s[1] : s[0];
    }
    TQvChoice flush;
    FlushFront(flush);
    if (!flush.Complete()) {
        m_choice.spoilt = true;
        return;
    }
    const long f0 = HighRankAt(flush.positions[0]);
    const long f1 = HighRankAt(flush.positions[1]);
    const long fHigh = std::max(f0, f1);
    const long fLow = std::min(f0, f1);
    const long a = aJoker ? kQvAce : sa;
    const bool straight = (a > fHigh && a >= kQvJack) || (a == fHigh && fLow < sb && sb > (fHigh == kQvAce ? 10 : 8));
    if (!straight) {
        m_choice = flush;
        return;
    }
    if (aJoker)
        Joker();
    else
        Rank(sa);
    Rank(sb);
}

void CPaigowHouseWayHand::OnePairStraightFlush(long pair)
{
    const TBoth run = Both(m_run);
    const long* s = m_s;
    TQvChoice named;
    Pair(named, pair);
    if (RestIsStraight(named) || RestIsSuited(named)) {
        m_choice = named;
        return;
    }
    if (run.mark != 3) {
        if (!m_joker || run.flushCount != 5) {
            StraightOrFlush(true);
            return;
        }
        bool aceRule;
        if (HasNaturalAceOfFlushSuit()) {
            aceRule = FlushSuitedHighCards();
        } else {
            // The joker reads as an ace here.
            const long e = FirstLooseRank(pair);
            long x[kQvHandCards] = {};
            long n = 0;
            for (long i = 0; i < kQvHandCards; ++i) {
                const long rank = HighRankAt(i);
                if (rank != pair && rank != e)
                    x[n++] = rank;
            }
            SortDescending(n, x);
            aceRule = n >= 2 && x[0] == kQvAce && AceOverFlush(x[1], pair, e);
        }
        if (aceRule)
            StraightAndPair(pair, true);
        else
            StraightOrFlush(true);
        return;
    }
    if (pair == kQvAce) {
        AcesOverStraightFlush();
        return;
    }
    if (run.flushCount == 6 && run.length == 6) {
        LastOffSuitOfRank(m_choice, run.outside1);
        LastOffSuitOfRank(m_choice, run.outside2);
        return;
    }
    long h = 0;
    if (run.flushCount == 6) {
        if (s[4] >= s[5] + 3)
            h = pair == s[0] ? s[2] : s[0];
        else if (pair == s[5])
            h = s[2] == s[1] ? s[3] : s[2];
        else
            h = s[5];
    } else if (run.flushCount == 5) {
        h = LastLooseRank(pair);
    }
    long c;
    long m;
    if (h == s[0]) {
        c = s[1];
        m = s[2] == s[1] ? s[3] : s[2];
    } else {
        c = s[0];
        m = s[1] == s[0] ? s[2] : s[1];
    }
    const bool jokerInFront = (c == kQvKing && (m == kQvQueen || m == kQvJack) && pair != kQvKing)
        || (c == kQvQueen && h < kQvKing) || (c == kQvJack && pair >= 9 && h < kQvQueen);
    if (jokerInFront) {
        Joker();
        Rank(pair == s[0] ? s[2] : s[0]);
    } else {
        Rank(h);
        OffSuitOfRank(m_choice, pair, 1);
    }
}

// A pair of aces (the ace and the joker) beside a straight flush: the ace
// goes in front with the card whose absence leaves the best five behind.
void CPaigowHouseWayHand::AcesOverStraightFlush()
{
    TQvChoice ace;
    Natural(ace, kQvAce);
    if (!ace.count) {
        m_choice.spoilt = true;
        return;
    }
    long straight = -1;
    long flush = -1;
    for (long i = 0; i < kQvHandCards; ++i) {
        if (Named(ace, i))
            continue;
        TQvChoice named = ace;
        named.Add(i);
        const long rank = HighRankAt(i);
        if (RestIsStraight(named) && (straight < 0 || rank > HighRankAt(straight)))
            straight = i;
        if (RestIsSuited(named) && (flush < 0 || rank > HighRankAt(flush)))
            flush = i;
    }
    if (straight >= 0 && flush >= 0) {
        const long straightRank = HighRankAt(straight);
        const bool takeFlush = HighRankAt(flush) >= straightRank || straightRank <= 10;
        m_choice = ace;
        m_choice.Add(takeFlush ? flush : straight);
    } else if (straight >= 0 || flush >= 0) {
        m_choice = ace;
        m_choice.Add(straight >= 0 ? straight : flush);
    } else {
        Rank(m_s[1]);
        Rank(m_s[2]);
    }
}
