#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// Seven-card poker evaluation by tables, behind CPokerCalc::BestHand: the
// same category, score and kicker score as the bit masks of xPokerMasks.h,
// from which the tables are filled once, on first use.
//
// Each card adds an entry of a 64-entry table (index 4 * value + suit):
// its card bit as in xPokerMasks.h, and a key that counts the cards of each
// rank (three bits a rank, the two at bit 0 up to the ace at bit 36) and of
// each suit (four bits a suit from bit 40). Without a flush the result
// depends only on the counts of the ranks, found through a perfect hash of
// the rank counts; with a flush only on the ranks of the flush suit, a
// 13-bit index.
//
// Hands may also be given as bits, one word a hand (EvaluateSevenBits,
// EvaluateSevenBitsBatch): a batch of such words goes through the vector
// lanes as it lies, with a second perfect hash keyed by the hand's RankPlanes.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/cards/xPokerMasks.h"

struct cardarray;

namespace poker {

// The bit a card of value 13 to 15 leaves in `bits`: outside the cards'
// bits, so that such a card shows.
constexpr uint64_t kNoCardBits = 0x8000800080008000ull;
constexpr int kSuitCountShift = 40;
constexpr uint64_t kRankCountMask = (uint64_t { 1 } << 39) - 1;
// Adding 3 to a suit's count sets its top bit from five cards up.
constexpr uint64_t kFlushAdd = uint64_t { 0x3333 } << kSuitCountShift;
constexpr uint64_t kFlushTest = uint64_t { 0x8888 } << kSuitCountShift;

constexpr int kBucketBits = 13;
constexpr int kSlotBits = 16;

// A result without a flush in 32 bits: the score less its category value in
// bits 0 to 15, the kicker score (card bits 1 to 13) shifted down by one in
// bits 16 to 28, and the category as a code of three bits (no flush category
// occurs) from bit 29.
struct TRankCode {
    uint32_t category;
    uint32_t value;
};
inline constexpr TRankCode kRankCodes[8] = { { 0, 0 }, { 1, kHighCardValue }, { 2, kPairValue }, { 3, kTwoPairsValue },
    { 4, kThreeValue }, { 5, kStraightValue }, { 7, kFullHouseValue }, { 8, kFourValue } };

// A card record (suit in the low half, value in the high half) times this
// is suit * 2^58 + value * 2^60 plus less than 2^31 for a good card: its top
// ten bits are 16 * (4 * value + suit).
constexpr uint64_t kCardIndexMultiplier = 0x0400000010000000ull;

typedef uint64_t TLanes __attribute__((vector_size(16)));

// The card bits of xPokerMasks.h: bits 1 to 13 of each suit's 16.
constexpr uint64_t kCardMask = 0x3FFE3FFE3FFE3FFEull;

// A perfect hash of the 49,205 ways seven cards fall into ranks: the
// multiplier, then per bucket (top bits of the product) the displacement of
// its slots, and the result without a flush by slot (see TRankCode).
struct TPerfectHash {
    uint64_t multiplier;
    uint16_t displacement[1 << kBucketBits];
    // Four bytes a slot keep the table small enough to stay in the cache.
    uint32_t ranks[1 << kSlotBits];

    uint32_t Slot(uint64_t key) const
    {
        const uint64_t product = key * multiplier;
        return (static_cast<uint32_t>(product >> 32) ^ displacement[product >> (64 - kBucketBits)])
            & ((1u << kSlotBits) - 1);
    }
};

// The ranks of a hand given as bits, as three planes of 13 bits: ranks held
// an odd number of times (bits 1 to 13), two or three times (bits 15 to 27),
// four times (bits 29 to 41). The planes are the count of each rank in
// binary, added up across the four suits without a carry leaving its rank,
// so a few logic steps find them for any number of hands side by side.
inline uint64_t RankPlanes(uint64_t bits)
{
    const uint64_t a = bits, b = bits >> 16, c = bits >> 32, d = bits >> 48;
    const uint64_t ab = a ^ b, cd = c ^ d;
    const uint64_t ones = (ab ^ cd) & 0x3FFE;
    const uint64_t twos = ((a & b) ^ (c & d) ^ (ab & cd)) & 0x3FFE;
    const uint64_t fours = a & b & c & d & 0x3FFE;
    return ones | (twos << 14) | (fours << 28);
}

struct TTables {
    // kCardIndexMultiplier, read from here: one multiplication, where the
    // compiler would spend several shifts and adds on the constant.
    uint64_t cardIndexMultiplier;
    // Per card its bits and its key side by side, added and joined as one
    // pair of 64-bit lanes.
    TLanes cards[64];
    // Results of seven cards without a flush by the rank counts of the key
    // (the key's kRankCountMask bits).
    TPerfectHash counts;
    // The same results by the RankPlanes of the hand's bits, for hands given
    // as bits. The vector lanes read its entries 64 bits at a time, the last
    // ones reaching into the member that follows: it is never the last.
    TPerfectHash planes;
    // Scores of a flush (its kicker score is 0), by the 13-bit mask of its
    // suit's ranks (bit 0 the two); only masks of five to seven cards are
    // filled.
    uint32_t flush[1 << 13];
    // kRankCodes beside the tables: no lookup of its address on each call.
    TRankCode codes[8];

    // The result of a hand without a flush from its entry in `ranks`.
    TEval Ranks(uint32_t e) const
    {
        const TRankCode& code = codes[e >> 29];
        return { static_cast<long>(code.category), static_cast<long>(code.value + (e & 0xFFFF)),
            static_cast<long>((e >> 15) & 0x3FFE) };
    }

    // The result of a flush from the 13-bit mask of its suit's ranks.
    TEval Flush(uint64_t suitRanks) const
    {
        const long score = flush[suitRanks];
        return { 6 + 3 * (score >= kStraightFlushValue) + (score >= kRoyalFlushValue), score, 0 };
    }
};

// The tables, filled on first use (thread-safe); they live as long as the
// program.
const TTables& Tables();

// Evaluates seven cards (records of a 32-bit suit and a 32-bit value) into
// result; false, with result untouched, when a card is out of range or two
// are the same.
template <class TCard> inline bool EvaluateSeven(const TTables& t, const TCard* cards, TEval& result)
{
    static_assert(sizeof(TCard) == 8, "a card is a suit and a value of 32 bits each");
    uint64_t seen = 0;
    TLanes added = { 0, 0 };
    TLanes joined = { 0, 0 };
    for (int i = 0; i < 7; ++i) {
        uint64_t card;
        std::memcpy(&card, &cards[i], 8);
        seen |= card;
        // The top ten bits of the product are the entry's offset in bytes,
        // 16 * (4 * value + suit), for a good card; for a bad one at most
        // 1,023, inside the tables (more follows `cards`), and the check
        // below refuses what was read.
        TLanes entry;
        const size_t offset = offsetof(TTables, cards) + ((card * t.cardIndexMultiplier) >> 54);
        std::memcpy(&entry, reinterpret_cast<const char*>(&t) + offset, sizeof(entry));
        added += entry;
        joined |= entry;
    }
    const uint64_t bits = joined[0];
    const uint64_t sum = added[0];
    const uint64_t key = added[1];
    // The result is looked up before the cards are known good (every index
    // stays inside its table): the check then waits on nothing.
    TEval found;
    if (const uint64_t flush = (key + kFlushAdd) & kFlushTest) {
        const int suit = (__builtin_ctzll(flush) - (kSuitCountShift + 3)) >> 2;
        found = t.Flush((bits >> (16 * suit + 1)) & 0x1FFF);
    } else {
        found = t.Ranks(t.counts.ranks[t.counts.Slot(key & kRankCountMask)]);
    }
    // Distinct bits add up to their union; a card twice does not.
    if ((seen & 0xFFFFFFF0FFFFFFFCull) | (bits & kNoCardBits) | (bits ^ sum))
        return false;
    result = found;
    return true;
}

// Evaluates hands of seven cards each, hand i being cards[7 * i] to
// cards[7 * i + 6], into results[i]; a hand with a card out of range or a
// card twice gets category, score and kicker score 0. Returns how many hands
// were good. For many hands at once: no call, no copy and no check of the
// evaluator's kind per hand. Where the processor has the vector lanes the
// records are turned into bits (as SevenCardBits does) and evaluated from
// those (as EvaluateSevenBitsBatch does): with AVX-512 eight hands at a time
// on their way into the evaluating lanes, with AVX2 a slice of hands at a
// time.
size_t EvaluateSevens(const TTables& t, const cardarray* cards, size_t hands, TEval* results);

// The ways a batch can go: one hand at a time (any processor), four hands a
// vector where the processor has AVX2, or eight where it has AVX-512 with
// the bit counts and the byte permutes. Every way gives the same results
// and the same bits.
enum class TBatchWay { kSingly, kAvx2, kAvx512 };

// Whether this processor can take the way.
bool BatchWayAvailable(TBatchWay way);

// The way the batches take: the widest this processor has.
TBatchWay BestBatchWay();

// EvaluateSevens, SevenCardBits and EvaluateSevenBitsBatch by the given way,
// one hand at a time when the processor lacks it: for holding the ways
// against each other.
size_t EvaluateSevensBy(TBatchWay way, const TTables& t, const cardarray* cards, size_t hands, TEval* results);
void SevenCardBitsBy(TBatchWay way, const cardarray* cards, size_t hands, uint64_t* bits);
size_t EvaluateSevenBitsBatchBy(TBatchWay way, const TTables& t, const uint64_t* bits, size_t hands, TEval* results);

// Evaluates a hand of seven cards given as bits (xPokerMasks.h) into result;
// false, with result untouched, unless exactly seven card bits are set.
inline bool EvaluateSevenBits(const TTables& t, uint64_t bits, TEval& result)
{
    if ((bits & ~kCardMask) || __builtin_popcountll(bits) != 7)
        return false;
    const uint64_t suitCounts = SuitCounts(bits);
    if (const uint64_t flushSuits = FlushSuits(suitCounts)) {
        const int suit = __builtin_ctzll(flushSuits) / 16;
        result = t.Flush((bits >> (16 * suit + 1)) & 0x1FFF);
    } else {
        result = t.Ranks(t.planes.ranks[t.planes.Slot(RankPlanes(bits))]);
    }
    return true;
}

// The bits of each hand of seven cards, hand i being cards[7 * i] to
// cards[7 * i + 6], into bits[i]: what a dealer that deals bits would have
// kept. A card out of range leaves bit 0 set (outside every card) and a card
// twice one bit short, so that EvaluateSevenBits refuses the hand as
// EvaluateSeven refuses its cards.
void SevenCardBits(const cardarray* cards, size_t hands, uint64_t* bits);

// Evaluates hands of seven cards given as bits, one word a hand, into
// results, as EvaluateSevens does for card records: a hand without exactly
// seven card bits gets category, score and kicker score 0. Returns how many
// hands were good. A word a hand lies in the vector lanes as it is, where the
// records of seven cards must first be sorted into lanes.
size_t EvaluateSevenBitsBatch(const TTables& t, const uint64_t* bits, size_t hands, TEval* results);

} // namespace poker

COMMON_PUBLIC_END
