#include "CMLSlotHandCalc.h"

#include "GameTables.h"

namespace {

// The value bits of ten to ace.
constexpr long kBroadway = (1L << 0) | (1L << 9) | (1L << 10) | (1L << 11) | (1L << 12);

} // namespace

long CMLSlotHandCalc::ClassifyCards(const cardarray* cards)
{
    long value[kQ7Reels];
    long card[kQ7Reels];
    for (long i = 0; i < kQ7Reels; ++i) {
        if (cards[i].suit < 0 || cards[i].suit > 3 || cards[i].value < 0 || cards[i].value > 13)
            return kQ7Nothing;
        value[i] = cards[i].value % 13; // the ace 0 again
        card[i] = cards[i].suit * 13 + value[i];
    }
    // For each card: how many cards share its value, and how many are the
    // same card. The sum of the first tells the pattern of the values (5 all
    // different, 7 a pair, 9 two pairs, 11 three, 13 a full house, 17 four,
    // 25 five).
    long sameValue[kQ7Reels];
    long sameCard[kQ7Reels];
    long pattern = 0;
    long bits = 0;
    bool flush = true;
    for (long i = 0; i < kQ7Reels; ++i) {
        sameValue[i] = 0;
        sameCard[i] = 0;
        for (long j = 0; j < kQ7Reels; ++j) {
            sameValue[i] += value[j] == value[i] ? 1 : 0;
            sameCard[i] += card[j] == card[i] ? 1 : 0;
        }
        pattern += sameValue[i];
        bits |= 1L << value[i];
        flush = flush && cards[i].suit == cards[0].suit;
    }
    // Whether every group of `size` cards of one value is one card repeated.
    auto identical = [&](long size) {
        for (long i = 0; i < kQ7Reels; ++i)
            if (sameValue[i] == size && sameCard[i] != size)
                return false;
        return true;
    };
    const bool royal = bits == kBroadway;
    // Five values in a row: the lowest bit and the four above it, or the ace
    // on top.
    const long low = bits & -bits;
    const bool straight = pattern == 5 && (royal || bits == low * 31);
    if (flush && pattern == 25)
        return kQ7FiveIdentical;
    if (flush && royal)
        return kQ7RoyalFlush;
    if (pattern == 25)
        return kQ7FiveOfAKind;
    if (flush && straight)
        return kQ7StraightFlush;
    if (pattern == 17 && identical(4))
        return kQ7FourIdentical;
    if (pattern == 13 && identical(3) && identical(2))
        return kQ7IdenticalFullHouse;
    if (pattern == 17)
        return kQ7FourOfAKind;
    if (pattern == 13)
        return kQ7FullHouse;
    if (pattern == 11 && identical(3))
        return kQ7ThreeIdentical;
    if (flush)
        return kQ7Flush;
    if (straight)
        return kQ7Straight;
    if (pattern == 9 && identical(2))
        return kQ7TwoIdenticalPairs;
    if (pattern == 11)
        return kQ7ThreeOfAKind;
    if (pattern == 9)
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
