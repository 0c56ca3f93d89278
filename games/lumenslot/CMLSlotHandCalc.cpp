#include "CMLSlotHandCalc.h"

#include "GameTables.h"

namespace {

// The counts of one hand: by value (the ace counted as 0) and by card.
struct TCounts {
    long byValue[13] = {};
    long byCard[4][13] = {};
    long valueGroups[6] = {}; // how many values occur 0..5 times
    bool flush = true;
    bool straight = false;
    bool royal = false;
};

TCounts Count(const cardarray* cards)
{
    TCounts c;
    for (long i = 0; i < kQ7Reels; ++i) {
        const long value = cards[i].value % 13;
        ++c.byValue[value];
        ++c.byCard[cards[i].suit][value];
        if (cards[i].suit != cards[0].suit)
            c.flush = false;
    }
    long low = -1;
    long high = -1;
    for (long value = 0; value < 13; ++value) {
        ++c.valueGroups[c.byValue[value]];
        if (c.byValue[value]) {
            if (low < 0)
                low = value;
            high = value;
        }
    }
    if (c.valueGroups[1] == kQ7Reels) {
        // Five values: the ace low (ace to five), the ace high (ten to ace),
        // or five values in a row without the ace.
        const bool aceHigh = c.byValue[0] && c.byValue[9] && c.byValue[10] && c.byValue[11] && c.byValue[12];
        c.royal = aceHigh;
        c.straight = aceHigh || high - low == 4;
    }
    return c;
}

// Whether every card of each value that occurs `times` times is one card
// (all of them of one suit).
bool GroupsIdentical(const TCounts& c, long times)
{
    for (long value = 0; value < 13; ++value) {
        if (c.byValue[value] != times)
            continue;
        bool one = false;
        for (long suit = 0; suit < 4; ++suit)
            one = one || c.byCard[suit][value] == times;
        if (!one)
            return false;
    }
    return true;
}

} // namespace

long CMLSlotHandCalc::ClassifyCards(const cardarray* cards)
{
    for (long i = 0; i < kQ7Reels; ++i)
        if (cards[i].suit < 0 || cards[i].suit > 3 || cards[i].value < 0 || cards[i].value > 13)
            return kQ7Nothing;
    const TCounts c = Count(cards);
    const bool fiveEqual = c.valueGroups[5] == 1;
    const bool four = c.valueGroups[4] == 1;
    const bool house = c.valueGroups[3] == 1 && c.valueGroups[2] == 1;
    const bool three = c.valueGroups[3] == 1;
    const bool twoPairs = c.valueGroups[2] == 2;
    if (c.flush && fiveEqual)
        return kQ7FiveIdentical;
    if (c.flush && c.royal)
        return kQ7RoyalFlush;
    if (fiveEqual)
        return kQ7FiveOfAKind;
    if (c.flush && c.straight)
        return kQ7StraightFlush;
    if (four && GroupsIdentical(c, 4))
        return kQ7FourIdentical;
    if (house && GroupsIdentical(c, 3) && GroupsIdentical(c, 2))
        return kQ7IdenticalFullHouse;
    if (four)
        return kQ7FourOfAKind;
    if (house)
        return kQ7FullHouse;
    if (three && GroupsIdentical(c, 3))
        return kQ7ThreeIdentical;
    if (c.flush)
        return kQ7Flush;
    if (c.straight)
        return kQ7Straight;
    if (twoPairs && GroupsIdentical(c, 2))
        return kQ7TwoIdenticalPairs;
    if (three)
        return kQ7ThreeOfAKind;
    if (twoPairs)
        return kQ7TwoPairs;
    return kQ7Nothing;
}

long CMLSlotHandCalc::Classify(const long* ids)
{
    cardarray cards[kQ7Reels];
    for (long i = 0; i < kQ7Reels; ++i) {
        if (ids[i] < 0 || ids[i] >= kQ7Cards)
            return kQ7Nothing;
        cards[i].suit = static_cast<int32_t>(ids[i] / 13);
        cards[i].value = static_cast<int32_t>(ids[i] % 13);
    }
    return ClassifyCards(cards);
}

long CMLSlotHandCalc::HandCompare()
{
    m_restValue = 0;
    m_score = 0;
    if (m_listCount != kQ7Reels)
        return kQ7Nothing;
    cardarray cards[kQ7Reels];
    for (long i = 0; i < kQ7Reels; ++i)
        cards[i] = *m_list[i];
    m_score = ClassifyCards(cards);
    return m_score;
}
