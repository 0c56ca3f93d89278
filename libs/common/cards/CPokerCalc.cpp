#include "common/cards/CPokerCalc.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <typeinfo>

#include "common/cards/xPokerMasks.h"
#include "common/cards/xPokerTables.h"
#include "corekit/SGlobals.h"

namespace {

constexpr int32_t kAceLow = 0;
constexpr int32_t kAceHigh = 13;
constexpr int32_t kJack = 10;
constexpr long kHandCards = 5;

// Sort fields, compared descending; equal fields keep their order (stable,
// as a bubble sort is).
struct TypeField {
    uint32_t operator()(const cardarray* card) const { return static_cast<uint32_t>(card->suit * 16 + card->value); }
};
struct ValueField {
    uint32_t operator()(const cardarray* card) const { return static_cast<uint32_t>(card->value); }
};
// The order of a sort by type followed by a stable sort by value.
struct ValueThenSuitField {
    uint32_t operator()(const cardarray* card) const { return static_cast<uint32_t>(card->value * 4 + card->suit); }
};

// Sorts list[from, count) descending by field, stably, through one fixed
// network of 16 exchanges over seven slots: random hands cost no mispredicted
// branches. A key is the field, then the reverse of the position, plus 1 so
// that an empty slot (0) sorts last.
template <class TField> void NetworkSort(cardarray** list, long from, long count, TField field)
{
    constexpr int kSlots = 7;
    if (count - from < 2)
        return;
    uint32_t key[kSlots] = {};
    for (long i = from; i < count; ++i)
        key[i - from] = ((field(list[i]) + 1) << 3) | static_cast<uint32_t>(kSlots - 1 - (i - from));
    auto exchange = [&key](int a, int b) {
        const uint32_t x = key[a];
        const uint32_t y = key[b];
        key[a] = x > y ? x : y;
        key[b] = x > y ? y : x;
    };
    exchange(1, 2), exchange(3, 4), exchange(5, 6), exchange(0, 2);
    exchange(3, 5), exchange(4, 6), exchange(0, 1), exchange(4, 5);
    exchange(2, 6), exchange(0, 4), exchange(1, 5), exchange(0, 3);
    exchange(2, 5), exchange(1, 3), exchange(2, 4), exchange(2, 3);
    cardarray* old[kSlots];
    for (long i = from; i < count; ++i)
        old[i - from] = list[i];
    for (long i = from; i < count; ++i)
        list[i] = old[kSlots - 1 - (key[i - from] & 7)];
}

// The same order by insertion: cheaper on the nearly sorted lists the later
// steps leave.
template <class TField> void InsertionSort(cardarray** list, long from, long count, TField field)
{
    for (long i = from + 1; i < count; ++i) {
        cardarray* card = list[i];
        long j = i;
        while (j > from && field(card) > field(list[j - 1])) {
            list[j] = list[j - 1];
            --j;
        }
        list[j] = card;
    }
}

// The tables once BestHandOfAnyKind has asked for them: the seven-card path
// reads a pointer and makes no call of its own.
std::atomic<const poker::TTables*> s_sevenCardTables { nullptr };

long Bit(const cardarray* card)
{
    return 1L << card->value;
}

} // namespace

CPokerCalc::CPokerCalc() = default;

long CPokerCalc::BestHand(const cardarray* cards, long count, long* category, long flag)
{
    // Seven cards for an evaluator of this very class, the call that games
    // make most: kept short, the rest goes the general way.
    // The type's identity by address: CPokerCalc's type information lives
    // in this library alone (beside its virtual functions), so the address
    // tells it from every derived class without comparing names.
    const poker::TTables* tables = s_sevenCardTables.load(std::memory_order_acquire);
    if (count == kMaxCards && flag == 0 && cards && tables && &typeid(*this) == &typeid(CPokerCalc)) {
        poker::TEval result;
        if (poker::EvaluateSeven(*tables, cards, result)) {
            std::memcpy(m_cards, cards, sizeof(m_cards));
            m_cardCount = kMaxCards;
            m_listFirst = 0;
            m_listCount = kMaxCards;
            m_orderPending = true;
            m_score = result.score;
            m_restValue = result.rest;
            if (category)
                *category = result.category;
            return m_score;
        }
    }
    return BestHandOfAnyKind(cards, count, category, flag);
}

bool CPokerCalc::SevenCardTablesBuilt()
{
    return s_sevenCardTables.load(std::memory_order_acquire) != nullptr;
}

long CPokerCalc::BestHandOfAnyKind(const cardarray* cards, long count, long* category, long flag)
{
    // Only seven cards without the flag come back to the tables; a game of
    // five cards never pays for building them.
    if (count == kMaxCards && flag == 0 && !s_sevenCardTables.load(std::memory_order_relaxed))
        s_sevenCardTables.store(&poker::Tables(), std::memory_order_release);
    m_score = 0;
    m_restValue = 0;
    m_listCount = 0;
    m_cardCount = 0;
    m_orderPending = false;
    if (category)
        *category = kPokerNothing;
    if (count < 0 || count > kMaxCards || (count > 0 && !cards)) {
        for (cardarray*& entry : m_list)
            entry = nullptr;
        if (glb)
            glb->error.SetErrorf("CPokerCalc::BestHand: card count %ld out of range (0-7)", count);
        return 0;
    }

    // With the flag some cards lie outside the evaluation; all are checked.
    if (flag && !CardsValid(cards, count))
        return 0;
    // An evaluator of this very class takes the bit masks; a derived one may
    // replace HandCompare and work on the list, so it gets the list.
    if (typeid(*this) == typeid(CPokerCalc)) {
        const long first = flag ? 2 : 0;
        const long last = flag ? (count < 6 ? count : 6) : count;
        uint64_t bits = 0;
        const uint64_t bad = poker::Gather(cards + first, last - first, bits);
        // A card twice, or a value the table has no bit for, leaves fewer
        // bits than cards: the list evaluation deals with those (and
        // refuses what is not a card).
        const long listCount = last > first ? last - first : 0;
        const uint64_t suitCounts = poker::SuitCounts(bits);
        if (!bad && poker::Total(suitCounts) == listCount) {
            std::copy(cards, cards + count, m_cards);
            m_cardCount = count;
            m_listFirst = first;
            m_listCount = listCount;
            m_orderPending = true;
            const poker::TEval e = poker::Evaluate(bits, suitCounts, listCount);
            m_score = e.score;
            m_restValue = e.rest;
            if (category)
                *category = e.category;
            return m_score;
        }
    }
    if (!CardsValid(cards, count))
        return 0;
    const long result = EvaluateList(cards, count, flag);
    if (category)
        *category = result;
    return m_score;
}

bool CPokerCalc::CardsValid(const cardarray* cards, long count)
{
    for (long i = 0; i < count; ++i) {
        if (cards[i].suit < 0 || cards[i].suit > 3 || cards[i].value < 0 || cards[i].value > 12) {
            for (cardarray*& entry : m_list)
                entry = nullptr;
            if (glb)
                glb->error.SetErrorf("CPokerCalc::BestHand: card %ld has suit %d and value %d", i,
                    static_cast<int>(cards[i].suit), static_cast<int>(cards[i].value));
            return false;
        }
    }
    return true;
}

long CPokerCalc::EvaluateList(const cardarray* cards, long count, long flag)
{
    for (cardarray*& entry : m_list)
        entry = nullptr;
    m_listCount = 0;
    m_cardCount = count;
    for (long i = 0; i < count; ++i) {
        m_cards[i] = cards[i];
        if (m_cards[i].value == kAceLow)
            m_cards[i].value = kAceHigh;
    }
    // With the flag only the cards at positions 2 to 5 are evaluated.
    const long first = flag ? 2 : 0;
    const long last = flag ? (count < 6 ? count : 6) : count;
    for (long i = first; i < last; ++i)
        m_list[m_listCount++] = &m_cards[i];

    const long result = HandCompare();

    for (long i = 0; i < count; ++i) {
        if (m_cards[i].value == kAceHigh)
            m_cards[i].value = kAceLow;
    }
    return result;
}

long CPokerCalc::GetSortedCards(cardarray* out) const
{
    if (!out)
        return 0;
    if (m_orderPending) {
        // The ranking order comes from the step-by-step evaluation of the
        // same cards, done on a scratch evaluator when it is asked for.
        CPokerCalc order;
        order.EvaluateList(m_cards, m_cardCount, m_listFirst != 0);
        return order.GetSortedCards(out);
    }
    for (long i = 0; i < m_listCount; ++i)
        out[i] = *m_list[i];
    return m_listCount;
}

long CPokerCalc::GetCardValue(long value, long /*suit*/)
{
    if (value < 0 || value > kAceHigh)
        return 0;
    return 1L << value;
}

const char* CPokerCalc::HandName(long /*category*/) const
{
    return nullptr;
}

long CPokerCalc::HandCompare()
{
    m_score = 0;
    m_restValue = 0;
    long category = kPokerNothing;

    int32_t suitCount[4] = {};
    for (long i = 0; i < m_listCount; ++i)
        ++suitCount[m_list[i]->suit & 3];
    const bool flush = suitCount[0] >= kHandCards || suitCount[1] >= kHandCards || suitCount[2] >= kHandCards
        || suitCount[3] >= kHandCards;
    if (flush) {
        SortByType();
        category = FlushCategory(IsFlush());
    } else {
        // Without a flush the sort by type and the sort by value that
        // follows it come to one sort.
        NetworkSort(m_list, 0, m_listCount, ValueThenSuitField());
        // The most cards of one value tells which tests can succeed.
        long most = m_listCount > 0 ? 1 : 0;
        for (long i = 1, run = 1; i < m_listCount; ++i) {
            run = m_list[i]->value == m_list[i - 1]->value ? run + 1 : 1;
            most = run > most ? run : most;
        }
        long house = 0;
        long pairs = 0;
        if (most >= 4 && IsFourOfAKind())
            category = kPokerFourOfAKind;
        else if (IsStraightOfValues())
            category = kPokerStraight;
        else if (most >= 3 && IsThreeOfAKindOrHouse(house))
            category = house ? kPokerFullHouse : kPokerThreeOfAKind;
        else if (most >= 2 && (pairs = IsPairs()) != 0)
            category = pairs == 1 ? kPokerPair : kPokerTwoPairs;
        else if (IsHighCard())
            category = kPokerHighCard;
        else
            m_score = GetSortedCardValue(0);
    }
    SetRestValue(category);
    return category;
}

// The flush cards lead the list. A straight among them makes a straight flush
// (royal with the ace on top); the ace is then tried as the low card.
long CPokerCalc::FlushCategory(long flushCount)
{
    const long straightToFlush = GetHandValue(kPokerStraightFlush) - GetHandValue(kPokerStraight);
    if (IsStraight(m_list, flushCount)) {
        m_score += straightToFlush;
        return IsRoyal() ? kPokerRoyalFlush : kPokerStraightFlush;
    }
    SetAces(kAceHigh, kAceLow);
    SortByType();
    const long found = IsStraight(m_list, IsFlush());
    if (found)
        m_score += straightToFlush;
    SetAces(kAceLow, kAceHigh);
    if (found)
        return kPokerStraightFlush;
    SortByType();
    IsFlush();
    return kPokerFlush;
}

void CPokerCalc::SetAces(int32_t from, int32_t to)
{
    for (long i = 0; i < m_listCount; ++i) {
        if (m_list[i]->value == from)
            m_list[i]->value = to;
    }
}

void CPokerCalc::SortByType()
{
    NetworkSort(m_list, 0, m_listCount, TypeField());
}

void CPokerCalc::SortByValue(long from)
{
    if (from < 0)
        from = 0;
    InsertionSort(m_list, from, m_listCount, ValueField());
}

long CPokerCalc::CardSameValue(long i, long j) const
{
    // The list may be shorter than the cards given (the flag), so both bounds hold.
    if (i < 0 || j < 0 || i >= m_cardCount || j >= m_cardCount || i >= m_listCount || j >= m_listCount)
        return 0;
    return m_list[i]->value == m_list[j]->value ? 1 : 0;
}

long CPokerCalc::GetHandValue(long category)
{
    if (category < kPokerHighCard || category > kPokerRoyalFlush)
        return 0;
    return 0x80000L << (category - 1);
}

long CPokerCalc::GetSortedCardValue(long position) const
{
    if (position < 0 || position >= m_listCount || !m_list[position])
        return 0;
    return Bit(m_list[position]);
}

void CPokerCalc::PlaceFirst(cardarray** list, long n)
{
    if (n >= 1 && n <= 5) {
        cardarray* turned[kMaxCards];
        for (long i = 0; i < kMaxCards; ++i)
            turned[i] = list[(i + n) % kMaxCards];
        for (long i = 0; i < kMaxCards; ++i)
            list[i] = turned[i];
    }
    RemoveNull(list);
}

void CPokerCalc::RemoveNull(cardarray** list)
{
    long to = 0;
    for (long from = 0; from < kMaxCards; ++from) {
        if (list[from])
            list[to++] = list[from];
    }
    while (to < kMaxCards)
        list[to++] = nullptr;
}

void CPokerCalc::BringFirst(const long* positions, long n)
{
    cardarray* ordered[kMaxCards] = {};
    bool taken[kMaxCards] = {};
    long count = 0;
    for (long i = 0; i < n; ++i) {
        ordered[count++] = m_list[positions[i]];
        taken[positions[i]] = true;
    }
    for (long i = 0; i < m_listCount; ++i) {
        if (!taken[i])
            ordered[count++] = m_list[i];
    }
    for (long i = 0; i < m_listCount; ++i)
        m_list[i] = ordered[i];
}

long CPokerCalc::IsFlush()
{
    long start = 0;
    while (start < m_listCount) {
        long end = start + 1;
        while (end < m_listCount && m_list[end]->suit == m_list[start]->suit)
            ++end;
        const long length = end - start;
        if (length >= kHandCards) {
            PlaceFirst(m_list, start);
            m_score = GetHandValue(kPokerFlush);
            for (long i = 0; i < kHandCards; ++i)
                m_score += GetSortedCardValue(i);
            return length;
        }
        start = end;
    }
    return 0;
}

long CPokerCalc::IsStraight(cardarray** list, long count)
{
    if (count < 2)
        return 0;
    long runStart = 0;
    long runLength = 1;
    for (long i = 0; i + 1 < count; ++i) {
        if (list[i]->value == list[i + 1]->value + 1) {
            if (++runLength >= kHandCards)
                break;
        } else {
            runStart = i + 1;
            runLength = 1;
        }
    }
    if (runLength < kHandCards)
        return 0;
    PlaceFirst(list, runStart);
    m_score = GetHandValue(kPokerStraight);
    for (long i = 0; i < kHandCards; ++i)
        m_score += Bit(list[i]);
    return 1;
}

long CPokerCalc::IsRoyal()
{
    if (m_listCount < 1 || m_list[0]->value != kAceHigh)
        return 0;
    m_score += GetHandValue(kPokerRoyalFlush) - GetHandValue(kPokerStraightFlush);
    return 1;
}

long CPokerCalc::IsFourOfAKind()
{
    for (long i = 0; i + 3 < m_listCount; ++i) {
        if (CardSameValue(i, i + 1) && CardSameValue(i + 1, i + 2) && CardSameValue(i + 2, i + 3)) {
            m_score = GetHandValue(kPokerFourOfAKind) + 4 * GetSortedCardValue(i);
            PlaceFirst(m_list, i);
            return 1;
        }
    }
    return 0;
}

long CPokerCalc::IsStraightOfValues()
{
    // Most hands hold no five values in a row, the ace counting high or low.
    uint32_t values = 0;
    for (long i = 0; i < m_listCount; ++i)
        values |= 1u << m_list[i]->value;
    values |= (values >> kAceHigh) & 1;
    if ((values & (values >> 1) & (values >> 2) & (values >> 3) & (values >> 4)) == 0)
        return 0;

    cardarray* distinct[kMaxCards] = {};
    cardarray* others[kMaxCards] = {};
    long distinctCount = 0;
    long otherCount = 0;
    for (long i = 0; i < m_listCount; ++i) {
        if (distinctCount == 0 || distinct[distinctCount - 1]->value != m_list[i]->value)
            distinct[distinctCount++] = m_list[i];
        else
            others[otherCount++] = m_list[i];
    }
    if (distinctCount < kHandCards)
        return 0;

    long found = IsStraight(distinct, distinctCount);
    if (!found && distinct[0]->value == kAceHigh) {
        // The five-high straight: the ace goes to the end as the low card.
        distinct[0]->value = kAceLow;
        InsertionSort(distinct, 0, distinctCount, ValueField());
        found = IsStraight(distinct, distinctCount);
        for (long i = 0; i < distinctCount; ++i) {
            if (distinct[i]->value == kAceLow)
                distinct[i]->value = kAceHigh;
        }
    }
    if (!found)
        return 0;
    long count = 0;
    for (long i = 0; i < distinctCount; ++i)
        m_list[count++] = distinct[i];
    for (long i = 0; i < otherCount; ++i)
        m_list[count++] = others[i];
    return 1;
}

long CPokerCalc::IsThreeOfAKindOrHouse(long& house)
{
    long three = -1;
    for (long i = 0; i + 2 < m_listCount; ++i) {
        if (CardSameValue(i, i + 1) && CardSameValue(i + 1, i + 2)) {
            three = i;
            break;
        }
    }
    if (three < 0)
        return 0;

    // A second three counts with two of its cards, like a pair.
    long pairBits = 0;
    long pair = -1;
    if (GetHighestPair(pairBits, pair, three)) {
        house = 1;
        m_score = GetHandValue(kPokerFullHouse) + (static_cast<long>(m_list[three]->value) << 4) + m_list[pair]->value;
        const long order[] = { three, three + 1, three + 2, pair, pair + 1 };
        BringFirst(order, 5);
    } else {
        m_score = GetHandValue(kPokerThreeOfAKind) + 3 * GetSortedCardValue(three);
        const long order[] = { three, three + 1, three + 2 };
        BringFirst(order, 3);
    }
    return 1;
}

long CPokerCalc::GetHighestPair(long& bits, long& position, long three) const
{
    for (long i = 0; i + 1 < m_listCount; ++i) {
        const bool outside = i + 1 < three || i > three + 2;
        if (outside && CardSameValue(i, i + 1)) {
            bits = 2 * GetSortedCardValue(i);
            position = i;
            return 1;
        }
    }
    return 0;
}

long CPokerCalc::IsPairs()
{
    long pairs[kMaxCards / 2];
    long count = 0;
    for (long i = 0; i + 1 < m_listCount && count < kMaxCards / 2;) {
        if (CardSameValue(i, i + 1)) {
            pairs[count++] = i;
            i += 2;
        } else {
            ++i;
        }
    }
    if (count == 0)
        return 0;
    if (count == 1) {
        m_score = GetHandValue(kPokerPair) + 2 * GetSortedCardValue(pairs[0]);
        const long order[] = { pairs[0], pairs[0] + 1 };
        BringFirst(order, 2);
        return 1;
    }
    m_score = GetHandValue(kPokerTwoPairs) + 2 * GetSortedCardValue(pairs[0]) + 2 * GetSortedCardValue(pairs[1]);
    const long order[] = { pairs[0], pairs[0] + 1, pairs[1], pairs[1] + 1 };
    BringFirst(order, 4);
    return 2;
}

long CPokerCalc::IsHighCard()
{
    if (m_listCount < 1 || m_list[0]->value < kJack)
        return 0;
    m_score = GetHandValue(kPokerHighCard) + GetSortedCardValue(0);
    return 1;
}

void CPokerCalc::SetRestValue(long category)
{
    RemoveNull(m_list);
    m_restValue = 0;
    long from;
    switch (category) {
    case kPokerNothing:
    case kPokerHighCard:
        from = 1;
        break;
    case kPokerPair:
        from = 2;
        break;
    case kPokerThreeOfAKind:
        from = 3;
        break;
    case kPokerTwoPairs:
    case kPokerFourOfAKind:
        from = 4;
        break;
    default:
        SortByValue(kHandCards);
        return;
    }
    SortByValue(from);
    const long upTo = m_listCount < kHandCards ? m_listCount : kHandCards;
    for (long i = from; i < upTo; ++i)
        m_restValue += GetSortedCardValue(i);
}
