// The house way for hands with a flush and no straight.
#include "CPaigowHouseWayHand.h"

// A row must match both x1 and the pair, and then e may be at most its limit. No matching row
// means the flush is kept.
bool CPaigowHouseWayHand::AceOverFlush(long x1, long pair, long e)
{
    for (const TQvAceOverFlush& row : kQvAceOverFlush)
        if (row.x1 == x1 && row.pair == pair)
            return e <= row.highestE;
    return false;
}

void CPaigowHouseWayHand::ChooseFlush()
{
    const long flushCount = m_flushCount;
    const long* s = m_s;
    const long a = m_groups.first;
    const long b = m_groups.second;
    switch (m_groups.code) {
    case kQvGroupNone:
        FlushFront(m_choice);
        break;
    case kQvGroupPair:
        if (!m_joker) {
            bool pairOffSuit = true;
            for (long i = 0; i < kQvHandCards; ++i)
                if (m_rank[i] == a && IsFlushSuit(i))
                    pairOffSuit = false;
            // Six suited cards hold no rank twice, so the pair includes the one card off the suit.
            // Naming both still leaves five suited cards.
            if (flushCount == 6 || pairOffSuit) {
                Pair(a);
                break;
            }
            const long g = FirstLooseRank(a);
            const long x0 = RankOutside(a, g, 0);
            const long x1 = RankOutside(a, g, 1);
            // With a pair of nines, a loose four and A, K, 7, 2 of the suit, x0 is 14 and x1 is
            // 13. If the table allows it, ace and king go in front and the nines stay behind,
            // giving up the flush.
            if (x0 == kQvAce && AceOverFlush(x1, a, g)) {
                Natural(kQvAce);
                Rank(x1);
            } else {
                OffSuit(false);
            }
            break;
        }
        {
            // The pair is tried in a local choice, so a rejected try leaves m_choice empty for the
            // rules below.
            TQvChoice pair;
            Pair(pair, a);
            if (RestIsSuited(pair)) {
                m_choice = pair;
                break;
            }
        }
        if (flushCount == 6) {
            Joker();
            OffSuit(m_choice, 1, false);
        } else if (flushCount == 7) {
            Joker();
            Natural(s[0]);
        } else if (HasNaturalAceOfFlushSuit()) {
            if (FlushSuitedHighCards()) {
                Rank(s[1]);
                Rank(s[2]);
            } else {
                OffSuit(false);
            }
        } else if (a == kQvAce) {
            OffSuit(false);
        } else {
            const long e = FirstLooseRank(a);
            // The joker stands in for the ace here, so x1 is the highest outside rank, not the
            // second.
            const long x1 = RankOutside(a, e, 0);
            if (AceOverFlush(x1, a, e)) {
                Joker();
                Rank(x1);
            } else {
                OffSuit(false);
            }
        }
        break;
    case kQvGroupTwoPairs: {
        TQvChoice high;
        TQvChoice low;
        Pair(high, a);
        Pair(low, b);
        // The higher pair is tried first, so it goes in front when either pair would leave the
        // flush.
        if (RestIsSuited(high)) {
            m_choice = high;
        } else if (RestIsSuited(low)) {
            m_choice = low;
        } else if (a + b > 7 || m_joker || s[0] >= kQvKing || (s[0] == kQvQueen && s[1] >= kQvJack)) {
            if (!m_joker && a == kQvAce && (b == kQvKing || b == 2))
                OffSuit(false);
            else
                TwoPairsBySingles(a, b, false);
        } else {
            OffSuit(false);
        }
        break;
    }
    case kQvGroupThree:
        if (flushCount == 6) {
            for (long i = 0; i < kQvHandCards; ++i)
                if (i != m_jokerAt && IsFlushSuit(i)) {
                    m_choice.Add(i);
                    break;
                }
            Joker();
        } else {
            OffSuit(false);
        }
        break;
    case kQvGroupFullHouse:
        if (a == kQvAce)
            Pair(b);
        else if (a >= 10)
            NaturalPair(a);
        else
            Pair(b);
        break;
    default: // no other groups come with a straight or a flush
        m_choice.spoilt = true;
        break;
    }
}
