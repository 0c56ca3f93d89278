// Pai gow poker's hand rules.
#include "xPaigowHand.h"

#include <algorithm>

#include "corekit/CKCBL.h"
#include "corekit/xErrorf.h"
#include "corekit/xKcblText.h"
#include "corekitcomm/CCommNode.h"

namespace {

// The seven items of a hand share this one keyword, so item order alone tells which position a
// card has.
constexpr const char* kItemCard = "qvCard";

// The tie-break ranks: the joker as an ace, highest first.
void SetTieBreak(const long* ranks, TQvHighValue* value)
{
    for (long i = 0; i < kQvHighCards; ++i)
        value->ranks[i] = ranks[i] == kQvJokerRank ? kQvAce : ranks[i];
    // The sort must follow the replacement, because the joker moves from the bottom to the top:
    // joker, K, 9, 5, 3 becomes 14, 13, 9, 5, 3.
    SortDescending(kQvHighCards, value->ranks);
}

// Reads ranks and suits at the same index, so both arrays must still be in card order; a sorted
// copy of the ranks would no longer match the suits.
bool IsFlush(const long* ranks, const long* suits)
{
    // The joker takes the suit of the others.
    if (ranks[0] == kQvJokerRank) {
        for (long i = 2; i < kQvHighCards; ++i)
            if (suits[i] != suits[1])
                return false;
        return true;
    }
    // Card 0 is a natural here, so its suit is the reference. A joker further on is recognised by
    // its rank, whatever its suit value.
    for (long i = 1; i < kQvHighCards; ++i)
        if (suits[i] != suits[0] && ranks[i] != kQvJokerRank)
            return false;
    return true;
}

// Straight of five sorted ranks, the joker (1) last; *jokerUsed tells
// whether the joker had to fill a gap.
bool IsSortedStraight(const long* s, bool* jokerUsed)
{
    *jokerUsed = false;
    if (s[4] != kQvJokerRank) {
        // A-5-4-3-2 fails at its second card, 5 not being 13, and is left to IsWheel.
        for (long i = 1; i < kQvHighCards; ++i)
            if (s[i] != s[i - 1] - 1)
                return false;
        return true;
    }
    // Four different naturals and one joker, at most one gap on the way down.
    if (s[3] == kQvJokerRank || s[0] == s[1] || s[1] == s[2] || s[2] == s[3])
        return false;
    long expected = s[0];
    // 9-8-6-5 passes: 8 matches, 7 is missing so the joker takes it and 6 is expected next, then 5
    // matches. 9-8-5-4 fails because two ranks are missing in a row, 9-7-5-4 because a second gap
    // finds the joker spent.
    for (long i = 1; i < 4; ++i) {
        --expected;
        if (s[i] == expected)
            continue;
        if (*jokerUsed)
            return false;
        *jokerUsed = true;
        --expected;
        if (s[i] != expected)
            return false;
    }
    const long lowGap = s[2] - s[3];
    return lowGap == 1 || lowGap == 2;
}

// The wheel that the walk down from the top does not see: A-5-4-3-2 exactly,
// or with the joker when at least four of its places are held.
bool IsWheel(const long* s)
{
    if (s[4] != kQvJokerRank)
        return s[0] == kQvAce && s[1] == 5 && s[2] == 4 && s[3] == 3 && s[4] == 2;
    // Each place is looked for at two indexes because an ace at the front shifts the lower cards
    // by one. A-5-3-2 with the joker holds the 5, 3, 2 and ace, which makes 4; A-5-5-4 counts its
    // 5 once and falls short.
    const int held = (s[0] == 5 || s[1] == 5) + (s[1] == 4 || s[2] == 4) + (s[2] == 3 || s[3] == 3) + (s[3] == 2)
        + (s[0] == kQvAce);
    return held >= 4;
}

// Maps the top card to a rank that compares directly: an ace gives 15, a 5 gives 14, a king stays
// 13. No other top yields 14, so OrderStraight can recognise the wheel by that value.
long StraightRank(long top)
{
    if (top == kQvAce)
        return kQvAceHighRank;
    if (top == 5)
        return kQvWheelRank;
    return top;
}

void ClassifyIds(const long* cards, TQvHighValue* value)
{
    long ranks[kQvHighCards];
    long suits[kQvHighCards];
    for (long i = 0; i < kQvHighCards; ++i) {
        ranks[i] = xQvRank(cards[i]);
        suits[i] = xQvSuit(cards[i]);
    }
    ClassifyHighHand(ranks, suits, value);
}

} // namespace

long WriteHandCards(CKCBL* packet, const long* cards)
{
    for (long i = 0; i < kQvHandCards; ++i)
        if (!packet->NewItem(kItemCard, KLONG, cards[i], KEND))
            return xErrorf("WriteHandCards: NewItem %s %ld failed", kItemCard, i);
    return 1;
}

// Leaves the position just behind the last card read, so hands that follow each other in one
// packet can be read by successive calls. Repeated ids are not looked for here; IsSameCards finds
// them once the dealt hand is known.
long ReadHandCards(CKCBL* packet, long* cards)
{
    // From the chunk's start when no item is current yet; once under way a
    // search never wraps round, so that a short hand is never completed by
    // cards met before.
    if (!packet->ItemExists())
        packet->FirstItem();
    for (long i = 0; i < kQvHandCards; ++i) {
        while (packet->ItemExists() && !xKcblEqualNoCase(packet->GetKeyword(), kItemCard))
            packet->NextItem(0);
        if (!packet->ItemExists())
            return xErrorf("ReadHandCards: card %ld missing", i);
        // The start value lies outside 0 to 52, so it could not pass the range check below as a
        // card.
        long card = -1;
        if (!packet->GetItem(nullptr, KLONG, &card, KEND))
            return xErrorf("ReadHandCards: card %ld holds no number", i);
        if (!xQvIsCard(card))
            return xErrorf("ReadHandCards: card %ld is %ld, no card id", i, card);
        cards[i] = card;
        // Without this step the next turn would find the same item again and store its card twice.
        packet->NextItem(0);
    }
    return 1;
}

long ReadHandCards(CCommNode* node, long* cards)
{
    return ReadHandCards(node->GetRecvKCBL(), cards);
}

long IsSameCards(const long* returned, const long* dealt)
{
    // Marks dealt cards already used up. If 4 is returned twice but was dealt once, the second 4
    // finds its place taken and the hand is refused. Both hands have seven cards, so seven matches
    // leave no dealt card over.
    bool matched[kQvHandCards] = {};
    for (long i = 0; i < kQvHandCards; ++i) {
        long j = 0;
        while (j < kQvHandCards && (matched[j] || dealt[j] != returned[i]))
            ++j;
        if (j == kQvHandCards)
            return 0;
        matched[j] = true;
    }
    return 1;
}

long SetHandOrder(long first, long second, long* cards)
{
    if (first < 0 || first >= kQvHandCards || second < 0 || second >= kQvHandCards || first == second)
        return 0;
    // Built in a separate array because writing in place would overwrite cards still to be moved.
    // Positions 3 and 5 give the old positions 3, 5, 0, 1, 2, 4, 6.
    long ordered[kQvHandCards] = { cards[first], cards[second] };
    long next = kQvLowCards;
    for (long i = 0; i < kQvHandCards; ++i)
        if (i != first && i != second)
            ordered[next++] = cards[i];
    std::copy(ordered, ordered + kQvHandCards, cards);
    return 1;
}

void SortDescending(long count, long* values)
{
    for (long i = 1; i < count; ++i) {
        const long value = values[i];
        long j = i;
        // The strict comparison stops at an equal value, which is what keeps equal values in their
        // order.
        for (; j > 0 && values[j - 1] < value; --j)
            values[j] = values[j - 1];
        values[j] = value;
    }
}

long CompareLowHands(const long* first, const long* second)
{
    const long a0 = xQvHighRank(first[0]);
    const long a1 = xQvHighRank(first[1]);
    const long b0 = xQvHighRank(second[0]);
    const long b1 = xQvHighRank(second[1]);
    // Zero means no pair. Ranks start at 2, so even a pair of twos beats it, and the joker with an
    // ace counts as a pair of aces.
    const long pairA = a0 == a1 ? a0 : 0;
    const long pairB = b0 == b1 ? b0 : 0;
    if (pairA || pairB)
        return pairA < pairB ? 1 : 0;
    const long highA = std::max(a0, a1);
    const long highB = std::max(b0, b1);
    if (highA != highB)
        return highB > highA ? 1 : 0;
    // Reached with equal high cards; an exact copy gives 0, so the first hand keeps the tie.
    return std::min(b0, b1) > std::min(a0, a1) ? 1 : 0;
}

long ClassifyStraightFlush(const long* ranks, const long* suits, TQvHighValue* value)
{
    *value = TQvHighValue();
    SetTieBreak(ranks, value);
    // The flush test takes the unsorted ranks, which still line up with suits; the straight tests
    // below need the sorted copy.
    const bool flush = IsFlush(ranks, suits);
    long s[kQvHighCards];
    std::copy(ranks, ranks + kQvHighCards, s);
    SortDescending(kQvHighCards, s);
    bool jokerUsed = false;
    const bool straight = IsSortedStraight(s, &jokerUsed);
    // The joker's 1 is below every natural rank, so after sorting it can only be last.
    const bool joker = s[4] == kQvJokerRank;
    if (flush && straight) {
        // The joker never raises a straight flush.
        value->code = kQvStraightFlush;
        // K-Q-J-10 in one suit with the joker gets 13 here, while the same ranks in mixed suits
        // get 15 below.
        value->first = StraightRank(s[0]);
    } else if (flush) {
        // The ranks first and second stay 0, so two flushes are separated by their five tie-break
        // ranks. This branch comes before IsWheel, which is why a suited A-5-4-3-2 ends as a
        // flush.
        value->code = kQvFlush;
    } else if (straight) {
        value->code = kQvStraight;
        // K-Q-J-10 with the joker goes from 13 to 14 and so ranks 15; 9-8-6-5 stays 9 because the
        // joker fills the 7. 5-4-3-2 is not raised, since as the wheel it ranks 14, far above a
        // six-high straight.
        long top = s[0];
        // A joker that fills no gap stands above the top card.
        if (joker && !jokerUsed && top != kQvAce && top != 5)
            ++top;
        value->first = StraightRank(top);
    } else if (IsWheel(s)) {
        value->code = kQvStraight;
        value->first = kQvWheelRank;
    } else {
        return 0;
    }
    return 1;
}

long ClassifyPairs(const long* ranks, TQvHighValue* value)
{
    *value = TQvHighValue();
    SetTieBreak(ranks, value);
    const long* r = value->ranks;
    // The groups of equal ranks, highest first.
    long groupRank[kQvHighCards] = {};
    long groupSize[kQvHighCards] = {};
    long groups = 0;
    // Relies on the tie-break ranks being sorted, so equal ranks are neighbours. K-K-7-7-4 gives
    // the groups 13, 7, 4 with sizes 2, 2, 1.
    for (long i = 0; i < kQvHighCards; ++i) {
        if (i > 0 && r[i] == r[i - 1]) {
            ++groupSize[groups - 1];
        } else {
            groupRank[groups] = r[i];
            groupSize[groups++] = 1;
        }
    }
    long four = 0, three = 0, pairHigh = 0, pairLow = 0;
    // Groups come highest first, so the first pair met is the higher one and pairLow is set only
    // after pairHigh.
    for (long g = 0; g < groups; ++g) {
        if (groupSize[g] == 5) {
            value->code = kQvFiveAces;
            return 1;
        }
        if (groupSize[g] == 4)
            four = groupRank[g];
        else if (groupSize[g] == 3)
            three = groupRank[g];
        else if (groupSize[g] == 2 && !pairHigh)
            pairHigh = groupRank[g];
        else if (groupSize[g] == 2)
            pairLow = groupRank[g];
    }
    if (four) {
        value->code = kQvFourOfAKind;
        value->first = four;
    } else if (three && pairHigh) {
        value->code = kQvFullHouse;
        value->first = three;
        value->second = pairHigh;
    } else if (three) {
        value->code = kQvThreeOfAKind;
        value->first = three;
    } else if (pairLow) {
        value->code = kQvTwoPairs;
        value->first = pairHigh;
        value->second = pairLow;
    } else if (pairHigh) {
        value->code = kQvOnePair;
        value->first = pairHigh;
    }
    return 1;
}

long ClassifyHighHand(const long* ranks, const long* suits, TQvHighValue* value)
{
    // Looking for straights and flushes first hides no better group: with one deck both need
    // different natural ranks, so the joker could add at most a pair of aces.
    if (!ClassifyStraightFlush(ranks, suits, value))
        ClassifyPairs(ranks, value);
    return value->code > kQvHighCard ? 1 : 0;
}

long ClassifyHighCards(const long* cards, TQvHighValue* value)
{
    ClassifyIds(cards, value);
    return value->code > kQvHighCard ? 1 : 0;
}

long CompareHighHands(const long* first, const long* second)
{
    TQvHighValue a;
    TQvHighValue b;
    ClassifyIds(first, &a);
    ClassifyIds(second, &b);
    if (a.code != b.code)
        return b.code > a.code ? 1 : 0;
    if (a.first != b.first)
        return b.first > a.first ? 1 : 0;
    if (a.second != b.second)
        return b.second > a.second ? 1 : 0;
    // Equal straights must stop here. In the tie-break ranks the joker is an ace, so 9-8-joker-6-5
    // would read 14, 9, 8, 6, 5 and wrongly beat 9-8-7-6-5.
    if (a.code == kQvStraight || a.code == kQvStraightFlush)
        return 0;
    for (long i = 0; i < kQvHighCards; ++i)
        if (a.ranks[i] != b.ranks[i])
            return b.ranks[i] > a.ranks[i] ? 1 : 0;
    return 0;
}

long CompareHands(const long* banker, const long* other, long* highResult, long* lowResult)
{
    // The banker goes first in both comparisons, and a tie returns 0, so a copy never counts for
    // the other hand. A better five-card hand with a copied two-card hand therefore gives 0
    // overall.
    const long high = CompareHighHands(banker + kQvHighFirst, other + kQvHighFirst);
    const long low = CompareLowHands(banker, other);
    if (highResult)
        *highResult = high;
    if (lowResult)
        *lowResult = low;
    if (high && low)
        return 2;
    if (!high && !low)
        return 1;
    return 0;
}

long IsValidSplit(const long* hand)
{
    const long r0 = xQvHighRank(hand[0]);
    const long r1 = xQvHighRank(hand[1]);
    TQvHighValue five;
    ClassifyIds(hand + kQvHighFirst, &five);
    // A pair in front needs two pairs or better behind, or a single pair of at least the same
    // rank: 8-8 in front of 9-9 is valid, in front of 7-7 it is not.
    if (r0 == r1)
        return five.code >= kQvTwoPairs || (five.code == kQvOnePair && five.first >= r0) ? 1 : 0;
    if (five.code >= kQvOnePair)
        return 1;
    const long high = std::max(r0, r1);
    if (five.ranks[0] != high)
        return five.ranks[0] > high ? 1 : 0;
    // With equal top cards the second ones decide, and equality is enough: A-9 in front is valid
    // before A-9-7-5-3 but not before A-8-7-5-3.
    return five.ranks[1] >= std::min(r0, r1) ? 1 : 0;
}

namespace {

// The five cards in display order, built up one card at a time.
class CDisplayOrder {
public:
    explicit CDisplayOrder(const long* five) : m_five(five) { }

    // Does not check that card i is still free; the callers test m_placed first, which keeps
    // m_count within five.
    void Take(long i)
    {
        m_out[m_count++] = m_five[i];
        m_placed[i] = true;
    }
    // Every card not placed yet whose rank (the joker as an ace) is rank.
    void TakeRank(long rank)
    {
        for (long i = 0; i < kQvHighCards; ++i)
            if (!m_placed[i] && xQvHighRank(m_five[i]) == rank)
                Take(i);
    }
    // The first natural card of the rank not placed yet; false when none.
    bool TakeNatural(long rank)
    {
        for (long i = 0; i < kQvHighCards; ++i)
            if (!m_placed[i] && m_five[i] != kQvJoker && xQvRank(m_five[i]) == rank) {
                Take(i);
                return true;
            }
        return false;
    }
    // Does nothing when there is no joker or it is already placed, so callers may call it
    // unconditionally.
    void TakeJoker()
    {
        for (long i = 0; i < kQvHighCards; ++i)
            if (!m_placed[i] && m_five[i] == kQvJoker)
                Take(i);
    }
    // The rest from high to low, equal ranks in their order.
    void TakeRest()
    {
        while (m_count < kQvHighCards) {
            // While fewer than five cards are out, one is still free, so best is set before Take
            // uses it. The strict comparison picks the earlier of two equal ranks.
            long best = -1;
            for (long i = 0; i < kQvHighCards; ++i)
                if (!m_placed[i] && (best < 0 || xQvHighRank(m_five[i]) > xQvHighRank(m_five[best])))
                    best = i;
            Take(best);
        }
    }
    bool Has(long rank) const
    {
        for (long i = 0; i < kQvHighCards; ++i)
            if (m_five[i] != kQvJoker && xQvRank(m_five[i]) == rank)
                return true;
        return false;
    }
    const long* Out() const { return m_out; }

private:
    const long* m_five;
    long m_out[kQvHighCards] = {};
    bool m_placed[kQvHighCards] = {};
    long m_count = 0;
};

void OrderStraight(CDisplayOrder& order, const TQvHighValue& value, const long* five)
{
    long naturals[kQvHighCards];
    long count = 0;
    bool joker = false;
    for (long i = 0; i < kQvHighCards; ++i) {
        if (five[i] == kQvJoker)
            joker = true;
        else
            naturals[count++] = xQvRank(five[i]);
    }
    SortDescending(count, naturals);
    const bool wheel = value.first == kQvWheelRank;
    if (!joker) {
        // The wheel's ace is its lowest card.
        if (wheel) {
            // TakeRest would put the ace in front, as it counts 14 there.
            for (long rank : { 5L, 4L, 3L, 2L, kQvAce })
                order.TakeNatural(rank);
        } else {
            order.TakeRest();
        }
        return;
    }
    if (wheel) {
        if (!order.Has(kQvAce)) {
            // 5-4-3-2 and the joker as the ace below them.
            for (long i = 0; i < count; ++i)
                order.TakeNatural(naturals[i]);
            order.TakeJoker();
            return;
        }
        // The joker stands for the missing card of 5-4-3-2; the ace last.
        for (long rank : { 5L, 4L, 3L, 2L })
            if (!order.TakeNatural(rank))
                order.TakeJoker();
        // A-5-3-2 with the joker comes out as 5, joker, 3, 2, ace.
        order.TakeNatural(kQvAce);
        return;
    }
    // The four naturals of a straight differ, so a span of 3 means there is no gap between them.
    const bool consecutive = naturals[0] - naturals[3] == 3;
    if (consecutive && naturals[0] != kQvAce) {
        // The joker tops the run.
        order.TakeJoker();
        order.TakeRest();
        return;
    }
    // The joker fills its gap, or closes A-K-Q-J from below.
    for (long i = 0; i < 4; ++i) {
        // For 9-8-6-5 the difference of 2 after the 8 puts the joker between 8 and 6.
        order.TakeNatural(naturals[i]);
        if (i < 3 && naturals[i] - naturals[i + 1] == 2)
            order.TakeJoker();
    }
    // Takes effect for A-K-Q-J, where no gap was found and the joker stands as the ten; otherwise
    // it is already placed.
    order.TakeJoker();
}

} // namespace

void SetDisplayOrder(long* hand)
{
    long* five = hand + kQvHighFirst;
    TQvHighValue value;
    ClassifyIds(five, &value);
    CDisplayOrder order(five);
    if (value.code == kQvStraight || value.code == kQvStraightFlush) {
        OrderStraight(order, value, five);
    } else {
        // Zero means the class names no group, as with a flush or a high card; those go straight
        // to the joker and the rest.
        if (value.first)
            order.TakeRank(value.first);
        if (value.second)
            order.TakeRank(value.second);
        // A joker that belongs to a group of aces was already taken by TakeRank. K-K-7-4 with the
        // joker shows as K, K, joker, 7, 4.
        order.TakeJoker();
        order.TakeRest();
    }
    // Written back only now, because the order object reads its cards from this same part of the
    // hand.
    std::copy(order.Out(), order.Out() + kQvHighCards, five);
}
