#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The poker evaluation by bit masks, behind CPokerCalc::BestHand: the same
// category, score and kicker score as the step-by-step evaluation of
// CPokerCalc, found from the cards as bits instead of sorted lists.
//
// A hand is one 64-bit word, 16 bits per suit (suit s at bits 16 s ..
// 16 s + 15), and within a suit the card bit of CPokerCalc: 1 << value with
// the ace as 13, so bits 1 (the two) to 13 (the ace). Bit 0 stands for the
// ace as the low card of the five-high straight where a rank mask needs it.

#include <cstdint>
#include <cstring>

namespace poker {

struct TEval {
    long category;
    long score;
    long rest;
};

// Category values (0x80000 << (category - 1)).
constexpr long kHighCardValue = 0x80000;
constexpr long kPairValue = 0x100000;
constexpr long kTwoPairsValue = 0x200000;
constexpr long kThreeValue = 0x400000;
constexpr long kStraightValue = 0x800000;
constexpr long kFlushValue = 0x1000000;
constexpr long kFullHouseValue = 0x2000000;
constexpr long kFourValue = 0x4000000;
constexpr long kStraightFlushValue = 0x8000000;
constexpr long kRoyalFlushValue = 0x10000000;

constexpr uint32_t kJackBit = 1u << 10;
constexpr uint32_t kAceBit = 1u << 13;

// The bit of each card, at 4 * value + suit: within a suit the ace (0) at
// bit 13, the two to the king at their values, and none for 13 to 15.
struct TCardBits {
    uint64_t bit[64];
    constexpr TCardBits()
        : bit {}
    {
        for (int suit = 0; suit < 4; ++suit)
            for (int value = 0; value < 13; ++value)
                bit[4 * value + suit] = uint64_t { 1 } << (16 * suit + (value ? value : 13));
    }
};
inline constexpr TCardBits kCardBits {};

// The bits of n cards (records of a 32-bit suit and a 32-bit value) into
// bits. Non-zero when a suit lies outside 0..3 or a value outside 0..15 (the
// bits are then meaningless); values 13 to 15 add no bit, which the count of
// bits shows.
template <class TCard> inline uint64_t Gather(const TCard* cards, long n, uint64_t& bits)
{
    static_assert(sizeof(TCard) == 8, "a card is a suit and a value of 32 bits each");
    uint64_t seen = 0;
    for (long i = 0; i < n; ++i) {
        // Suit in the low half, value in the high half.
        uint64_t card;
        std::memcpy(&card, &cards[i], 8);
        seen |= card;
        // The top six bits of the product are 4 * value + suit for a good
        // card (suit * 2^58 + value * 2^60, the rest below); anything inside
        // the table otherwise.
        bits |= kCardBits.bit[(card * 0x0400000010000000ull) >> 58];
    }
    return seen & 0xFFFFFFF0FFFFFFFCull;
}

// The number of cards of each suit, in the same 16-bit lanes as the bits.
inline uint64_t SuitCounts(uint64_t cards)
{
    uint64_t c = cards - ((cards >> 1) & 0x5555555555555555ull);
    c = (c & 0x3333333333333333ull) + ((c >> 2) & 0x3333333333333333ull);
    c = (c + (c >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return (c + (c >> 8)) & 0x001F001F001F001Full;
}

inline long Total(uint64_t suitCounts)
{
    return static_cast<long>((suitCounts * 0x0001000100010001ull) >> 48);
}

// The highest set bit of x (0 for none).
inline uint32_t TopBit(uint32_t x)
{
    return (1u << (31 - __builtin_clz(x | 1))) & x;
}

inline long BitIndex(uint32_t bit)
{
    return __builtin_ctz(bit);
}

// x without its lowest `drop` set bits (drop 0, 1 or 2: seven cards never
// leave more than two beyond the five that count).
inline uint32_t DropLowest(uint32_t x, long drop)
{
    const uint32_t one = x & (x - 1);
    const uint32_t two = one & (one - 1);
    return drop <= 0 ? x : drop == 1 ? one : two;
}

// The five card bits of the highest straight in a rank mask (bits 1..13),
// the ace also taken low; 0 when there is none.
inline uint32_t StraightBits(uint32_t ranks)
{
    const uint32_t r = ranks | (ranks >> 13);
    const uint32_t runs = r & (r >> 1) & (r >> 2) & (r >> 3) & (r >> 4);
    return runs ? 0x1Fu << (31 - __builtin_clz(runs)) : 0;
}

// Suits of five or more cards (at most seven, so no lane overflows).
inline uint64_t FlushSuits(uint64_t suitCounts)
{
    return (suitCounts + 0x0003000300030003ull) & 0x0008000800080008ull;
}

// A flush in the suits flagged by FlushSuits: seven cards hold at most one,
// and then no four or full house.
inline TEval EvaluateFlush(uint64_t cards, uint64_t suitCounts, uint64_t flushSuits)
{
    const int suit = __builtin_ctzll(flushSuits) / 16;
    const uint32_t ranks = static_cast<uint32_t>(cards >> (16 * suit)) & 0x3FFE;
    if (const uint32_t straight = StraightBits(ranks)) {
        if (straight & kAceBit)
            return { 10, kRoyalFlushValue + static_cast<long>(straight), 0 };
        return { 9, kStraightFlushValue + static_cast<long>(straight), 0 };
    }
    const long inSuit = static_cast<long>((suitCounts >> (16 * suit)) & 0xFF);
    return { 6, kFlushValue + static_cast<long>(DropLowest(ranks, inSuit - 5)), 0 };
}

// The evaluation of `count` cards (0 to 7, no card twice) given as bits,
// with their SuitCounts.
inline TEval Evaluate(uint64_t cards, uint64_t suitCounts, long count)
{
    // Kickers fill the hand up to five cards.
    const long extra = count > 5 ? count - 5 : 0;
    if (const uint64_t flushSuits = FlushSuits(suitCounts))
        return EvaluateFlush(cards, suitCounts, flushSuits);
    const uint32_t a = static_cast<uint32_t>(cards) & 0x3FFE;
    const uint32_t b = static_cast<uint32_t>(cards >> 16) & 0x3FFE;
    const uint32_t c = static_cast<uint32_t>(cards >> 32) & 0x3FFE;
    const uint32_t d = static_cast<uint32_t>(cards >> 48) & 0x3FFE;
    // Ranks held at least once, twice, three and four times.
    const uint32_t any = a | b | c | d;
    const uint32_t ab = a & b, cd = c & d;
    const uint32_t twice = ab | cd | ((a | b) & (c | d));
    const uint32_t three = (ab & (c | d)) | (cd & (a | b));
    const uint32_t four = ab & cd;
    const uint32_t straight = StraightBits(any);
    if (four) {
        const long kicker = count >= 5 ? static_cast<long>(TopBit(any & ~four)) : 0;
        return { 8, kFourValue + 4 * static_cast<long>(four), kicker };
    }
    if (straight)
        return { 5, kStraightValue + static_cast<long>(straight), 0 };
    if (three) {
        const uint32_t top = TopBit(three);
        if (const uint32_t pair = TopBit(twice & ~top))
            return { 7, kFullHouseValue + (BitIndex(top) << 4) + BitIndex(pair), 0 };
        return { 4, kThreeValue + 3 * static_cast<long>(top), static_cast<long>(DropLowest(any & ~top, extra)) };
    }
    // Two pairs, one pair or none, chosen by masks rather than branches: most
    // hands end here, in no predictable order.
    const uint32_t high = TopBit(twice);
    const uint32_t low = TopBit(twice ^ high);
    const uint32_t top = TopBit(any);
    const long paired = -static_cast<long>(high != 0); // all ones with a pair
    const long twoPairs = -static_cast<long>(low != 0);
    // The card that leads without a pair, and the kickers after the pair or
    // after that card.
    const uint32_t lead = high | (top & ~static_cast<uint32_t>(paired));
    const long after = static_cast<long>(DropLowest(any & ~lead, extra));
    const long twoPairsKicker = count >= 5 ? static_cast<long>(TopBit(any & ~(high | low))) : 0;
    const long jackOrBetter = lead >= kJackBit ? 1 : 0;
    const long category = (paired & (2 - twoPairs)) | (~paired & jackOrBetter);
    const long score = (paired & ((kPairValue << (twoPairs & 1)) + 2 * static_cast<long>(high + low)))
        | (~paired & (jackOrBetter * kHighCardValue + static_cast<long>(lead)));
    return { category, score, (twoPairs & twoPairsKicker) | (~twoPairs & after) };
}

} // namespace poker

COMMON_PUBLIC_END
