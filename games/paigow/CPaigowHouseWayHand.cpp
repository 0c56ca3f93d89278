// A hand under the house way: its classification and the picks that turn
// the rules' ranks into positions.
#include "CPaigowHouseWayHand.h"

#include <algorithm>

#include "xPaigowHand.h"

// A negative position or a third card spoils the choice for good, since nothing here clears the
// flag. One failed pick therefore makes Complete false, whatever the later picks add.
void TQvChoice::Add(long position)
{
    if (position < 0 || count == kQvLowCards) {
        spoilt = true;
        return;
    }
    positions[count++] = position;
}

// m_rank and m_suit stay in dealt order, so their index is the card's position. m_s and m_t are
// sorted and serve only for comparing ranks; a rank taken from them must go back through a pick to
// become a position.
CPaigowHouseWayHand::CPaigowHouseWayHand(const long* cards) : m_cards(cards)
{
    for (long i = 0; i < kQvHandCards; ++i) {
        m_rank[i] = xQvRank(cards[i]);
        m_suit[i] = xQvSuit(cards[i]);
        m_t[i] = xQvHighRank(cards[i]);
        ++m_count[m_t[i]];
        if (cards[i] == kQvJoker) {
            m_joker = true;
            m_jokerAt = i;
        }
    }
    std::copy(m_rank, m_rank + kQvHandCards, m_s);
    SortDescending(kQvHandCards, m_s);
    SortDescending(kQvHandCards, m_t);
    ClassifySevenPairs(m_rank, &m_groups);
    AnalyseSevenStraightFlush(m_rank, m_suit, &m_run);
    // The record keeps suit and count in different slots for each kind. Without a flush the suit
    // stays -1 and the count 0.
    if (m_run.kind == kQvRunFlush) {
        m_flushSuit = m_run.values[1];
        m_flushCount = m_run.values[0];
    } else if (m_run.kind == kQvRunStraightAndFlush) {
        m_flushSuit = m_run.values[0];
        m_flushCount = m_run.values[3];
    }
}

// The picks append to m_choice, which is not cleared here, so one object serves one call. On false
// the two outputs are left untouched.
bool CPaigowHouseWayHand::Choose(long* first, long* second)
{
    // Beside a straight or a flush, three pairs (one of them the joker's)
    // put the top card and the joker in front, and four aces (one the
    // joker) two natural aces off the flush suit.
    if (m_run.kind != kQvRunNone && m_groups.code == kQvGroupThreePairs) {
        Rank(m_s[0]);
        Joker();
    } else if (m_run.kind != kQvRunNone && m_groups.code == kQvGroupFour) {
        OffSuitOfRank(m_choice, kQvAce, 2);
    } else {
        ChooseByKind();
    }
    if (!m_choice.Complete())
        return false;
    *first = m_choice.positions[0];
    *second = m_choice.positions[1];
    return true;
}

void CPaigowHouseWayHand::ChooseByKind()
{
    switch (m_run.kind) {
    case kQvRunNone:
        ChooseGroups();
        break;
    case kQvRunStraight:
        ChooseStraight();
        break;
    case kQvRunFlush:
        ChooseFlush();
        break;
    default:
        ChooseStraightAndFlush();
        break;
    }
}

bool CPaigowHouseWayHand::Named(const TQvChoice& c, long position) const
{
    for (long i = 0; i < c.count; ++i)
        if (c.positions[i] == position)
            return true;
    return false;
}

// The first match in dealt order wins. When the joker may be an ace and lies at position 2 with a
// natural ace at 5, asking for an ace names 2. A rank of 0, which the rank helpers return for
// none, matches no card and spoils the choice.
void CPaigowHouseWayHand::Rank(TQvChoice& c, long rank) const
{
    for (long i = 0; i < kQvHandCards; ++i)
        if (!Named(c, i) && (m_rank[i] == rank || (m_jokerIsAce && rank == kQvAce && i == m_jokerAt))) {
            c.Add(i);
            return;
        }
    c.spoilt = true;
}

void CPaigowHouseWayHand::Natural(TQvChoice& c, long rank) const
{
    for (long i = 0; i < kQvHandCards; ++i)
        if (!Named(c, i) && m_rank[i] == rank) {
            c.Add(i);
            return;
        }
    c.spoilt = true;
}

// Takes whichever was dealt first, without looking at m_jokerIsAce. Without a joker m_jokerAt is
// -1 and matches no position.
void CPaigowHouseWayHand::AceOrJoker(TQvChoice& c) const
{
    for (long i = 0; i < kQvHandCards; ++i)
        if (!Named(c, i) && (m_rank[i] == kQvAce || i == m_jokerAt)) {
            c.Add(i);
            return;
        }
    c.spoilt = true;
}

void CPaigowHouseWayHand::Pair(TQvChoice& c, long rank) const
{
    // Aces: with a single natural ace the joker makes the pair.
    if (rank == kQvAce && m_joker && CountOfRank(kQvAce) == 1) {
        Natural(c, kQvAce);
        Joker(c);
        return;
    }
    NaturalPair(c, rank);
}

void CPaigowHouseWayHand::NaturalPair(TQvChoice& c, long rank) const
{
    // The second call passes over the card the first one named, so a rank held only once spoils
    // the choice.
    Natural(c, rank);
    Natural(c, rank);
}

void CPaigowHouseWayHand::Joker(TQvChoice& c) const
{
    if (m_joker && !Named(c, m_jokerAt))
        c.Add(m_jokerAt);
    else
        c.spoilt = true;
}

// Goes through the dealt order: if positions 1 and 5 are the only ones off the suit, a count of 2
// names those. Finding fewer than asked spoils the choice, even though the cards found stay in it.
void CPaigowHouseWayHand::OffSuit(TQvChoice& c, long count, bool jokerIncluded) const
{
    for (long i = 0; i < kQvHandCards && count > 0; ++i) {
        if (Named(c, i) || m_suit[i] == m_flushSuit || (i == m_jokerAt && !jokerIncluded))
            continue;
        c.Add(i);
        --count;
    }
    if (count > 0)
        c.spoilt = true;
}

void CPaigowHouseWayHand::OffSuitOfRank(TQvChoice& c, long rank, long count) const
{
    for (long i = 0; i < kQvHandCards && count > 0; ++i) {
        if (Named(c, i) || m_rank[i] != rank || m_suit[i] == m_flushSuit)
            continue;
        c.Add(i);
        --count;
    }
    if (count > 0)
        c.spoilt = true;
}

// Searches from the back, so among several cards of one rank it names the one dealt last.
void CPaigowHouseWayHand::LastOffSuitOfRank(TQvChoice& c, long rank) const
{
    for (long i = kQvHandCards - 1; i >= 0; --i)
        if (!Named(c, i) && m_rank[i] == rank && m_suit[i] != m_flushSuit) {
            c.Add(i);
            return;
        }
    c.spoilt = true;
}

bool CPaigowHouseWayHand::RestIsStraight(const TQvChoice& c) const
{
    // Two named cards leave exactly five, which is what rest can hold; an incomplete choice could
    // overrun it.
    if (!c.Complete())
        return false;
    long rest[kQvHighCards];
    long n = 0;
    for (long i = 0; i < kQvHandCards; ++i)
        if (!Named(c, i))
            rest[n++] = m_rank[i];
    SortDescending(n, rest);
    return IsFiveStraight(rest) != 0;
}

bool CPaigowHouseWayHand::RestIsSuited(const TQvChoice& c) const
{
    if (!c.Complete())
        return false;
    for (long i = 0; i < kQvHandCards; ++i)
        if (!Named(c, i) && i != m_jokerAt && m_suit[i] != m_flushSuit)
            return false;
    return true;
}

// Callers that index with the result must pass a rank the hand holds, as -1 is no valid position.
long CPaigowHouseWayHand::FirstOfRank(long rank) const
{
    for (long i = 0; i < kQvHandCards; ++i)
        if (m_rank[i] == rank)
            return i;
    return -1;
}

long CPaigowHouseWayHand::CountOfRank(long rank) const
{
    long count = 0;
    for (long i = 0; i < kQvHandCards; ++i)
        count += m_rank[i] == rank;
    return count;
}

bool CPaigowHouseWayHand::HasNaturalAceOfFlushSuit() const
{
    for (long i = 0; i < kQvHandCards; ++i)
        if (m_rank[i] == kQvAce && m_suit[i] == m_flushSuit)
            return true;
    return false;
}

// The ranks come from m_s, so FirstOfRank finds a card each time. Sorted ranks 14, 12, 11 pass if
// the queen and jack are of the flush suit; 14, 12, 9 fail.
bool CPaigowHouseWayHand::FlushSuitedHighCards() const
{
    const long* s = m_s;
    if (s[1] == kQvKing)
        return IsFlushSuit(FirstOfRank(kQvKing));
    return s[1] == kQvQueen && IsFlushSuit(FirstOfRank(kQvQueen)) && (s[2] == 10 || s[2] == kQvJack)
        && IsFlushSuit(FirstOfRank(s[2]));
}

void CPaigowHouseWayHand::FlushFront(TQvChoice& c) const
{
    const long* s = m_s;
    if (m_flushCount == 5) {
        OffSuit(c, 2, false);
    } else if (m_flushCount == 6 && m_joker) {
        // With six counted and a joker, the joker may be one of the two cards given up.
        OffSuit(c, 2, true);
    } else if (m_flushCount == 6) {
        // The one card off the suit, and the top card unless that is it.
        OffSuit(c, 1, false);
        // The guard matters because a failed pick leaves positions[0] at -1. If the card off the
        // suit is a king under an ace, the ace joins it; if it is the ace itself, the next rank
        // does.
        if (c.count == 1) {
            const long offRank = m_rank[c.positions[0]];
            Rank(c, offRank == s[0] ? s[1] : s[0]);
        }
    } else if (m_joker) {
        // With seven counted, any two cards can leave the flush, so the highest natural card goes
        // with the joker.
        Natural(c, s[0]);
        Joker(c);
    } else {
        Rank(c, s[0]);
        Rank(c, s[1]);
    }
}

long CPaigowHouseWayHand::FirstLooseRank(long notRank) const
{
    for (long i = 0; i < kQvHandCards; ++i)
        if (m_rank[i] != notRank && m_suit[i] != m_flushSuit && i != m_jokerAt)
            return m_rank[i];
    return 0;
}

long CPaigowHouseWayHand::LastLooseRank(long notRank) const
{
    for (long i = kQvHandCards - 1; i >= 0; --i)
        if (m_rank[i] != notRank && m_suit[i] != m_flushSuit && i != m_jokerAt)
            return m_rank[i];
    return 0;
}

// Repeated ranks count each time. For sorted ranks 14, 13, 13, 9, 9, 5, 1 with 13 and 9 excluded,
// n = 0 gives 14, n = 1 gives 5 and n = 2 gives 0.
long CPaigowHouseWayHand::RankOutside(long a, long b, long n) const
{
    for (long i = 0; i < kQvHandCards; ++i) {
        if (m_s[i] == a || m_s[i] == b || m_s[i] == kQvJokerRank)
            continue;
        if (n-- == 0)
            return m_s[i];
    }
    return 0;
}

// Because m_count holds the joker as an ace, a joker without a natural ace makes 14 the first
// single, while a joker beside one ace makes a pair and no single.
long CPaigowHouseWayHand::Single(long n) const
{
    for (long rank = kQvAce; rank >= 2; --rank)
        if (m_count[rank] == 1 && n-- == 0)
            return rank;
    return 0;
}

long CPaigowHouseWayHand::HighRankAt(long position) const
{
    return position == m_jokerAt ? kQvAce : m_rank[position];
}
