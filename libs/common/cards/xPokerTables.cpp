#include "common/cards/xPokerTables.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <memory>
#include <vector>

#include "common/cards/CPokerCalc.h"
#include "common/cards/xPokerMasks.h"

namespace poker {

namespace {

constexpr int kRanks = 13;

struct THand {
    uint64_t key; // rank counts only
    uint64_t planes; // RankPlanes of the hand's bits
    uint32_t result; // as TPerfectHash::ranks holds it
};

uint32_t RankResult(const TEval& e)
{
    uint32_t code = 0;
    while (code < 7 && kRankCodes[code].category != static_cast<uint32_t>(e.category))
        ++code;
    return (code << 29) | (static_cast<uint32_t>(e.rest >> 1) << 16)
        | static_cast<uint32_t>(e.score - static_cast<long>(kRankCodes[code].value));
}

// Every way of holding seven cards by rank (at most four of one), each
// evaluated through the bit masks on cards spread over the suits so that no
// suit holds five.
void AddRankHands(std::vector<THand>& hands, int rank, int left, uint64_t key, uint64_t bits, int dealt)
{
    if (rank == kRanks) {
        if (left == 0)
            hands.push_back({ key, RankPlanes(bits), RankResult(Evaluate(bits, SuitCounts(bits), 7)) });
        return;
    }
    for (int n = 0; n <= 4 && n <= left; ++n) {
        uint64_t more = 0;
        // Consecutive cards take consecutive suits: two cards of a rank never
        // share a suit and seven cards put at most two in one.
        for (int i = 0; i < n; ++i)
            more |= uint64_t { 1 } << (16 * ((dealt + i) % 4) + rank + 1);
        AddRankHands(hands, rank + 1, left - n, key + (static_cast<uint64_t>(n) << (3 * rank)), bits | more, dealt + n);
    }
}

// Places the hands' keys (the member `key` of each): buckets by the top bits
// of the product, the largest first, each at the first displacement that
// finds all its slots free. False when two keys of a bucket share their slot
// bits (another multiplier then).
bool PlaceHands(TPerfectHash& t, const std::vector<THand>& hands, uint64_t THand::*key)
{
    constexpr uint32_t kSlotMask = (1u << kSlotBits) - 1;
    std::vector<std::vector<const THand*>> buckets(1 << kBucketBits);
    for (const THand& h : hands)
        buckets[(h.*key * t.multiplier) >> (64 - kBucketBits)].push_back(&h);
    std::vector<uint32_t> order(buckets.size());
    for (uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
        [&buckets](uint32_t a, uint32_t b) { return buckets[a].size() > buckets[b].size(); });
    std::vector<bool> used(1u << kSlotBits, false);
    std::vector<uint32_t> slots;
    for (uint32_t b : order) {
        const std::vector<const THand*>& bucket = buckets[b];
        if (bucket.empty())
            break;
        bool placed = false;
        for (uint32_t d = 0; d <= kSlotMask && !placed; ++d) {
            slots.clear();
            placed = true;
            for (const THand* h : bucket) {
                const uint32_t slot = (static_cast<uint32_t>((h->*key * t.multiplier) >> 32) ^ d) & kSlotMask;
                if (used[slot] || std::find(slots.begin(), slots.end(), slot) != slots.end()) {
                    placed = false;
                    break;
                }
                slots.push_back(slot);
            }
            if (placed) {
                t.displacement[b] = static_cast<uint16_t>(d);
                for (size_t i = 0; i < bucket.size(); ++i) {
                    used[slots[i]] = true;
                    t.ranks[slots[i]] = bucket[i]->result;
                }
            }
        }
        if (!placed)
            return false;
    }
    return true;
}

std::unique_ptr<TTables> BuildTables()
{
    auto t = std::make_unique<TTables>();
    std::copy(std::begin(kRankCodes), std::end(kRankCodes), t->codes);
    t->cardIndexMultiplier = kCardIndexMultiplier;
    for (int suit = 0; suit < 4; ++suit) {
        for (int value = 0; value < 16; ++value) {
            const int index = 4 * value + suit;
            if (value > 12) {
                t->cards[index] = TLanes { uint64_t { 1 } << (16 * suit + 15), 0 };
                continue;
            }
            const int bit = value ? value : 13; // the ace on top
            t->cards[index] = TLanes { uint64_t { 1 } << (16 * suit + bit),
                (uint64_t { 1 } << (3 * (bit - 1))) + (uint64_t { 1 } << (kSuitCountShift + 4 * suit)) };
        }
    }

    for (uint32_t mask = 0; mask < (1u << 13); ++mask) {
        const uint64_t bits = static_cast<uint64_t>(mask) << 1;
        const uint64_t suitCounts = SuitCounts(bits);
        if (Total(suitCounts) >= 5 && Total(suitCounts) <= 7) {
            t->flush[mask] = static_cast<uint32_t>(EvaluateFlush(bits, suitCounts, FlushSuits(suitCounts)).score);
        }
    }

    std::vector<THand> hands;
    AddRankHands(hands, 0, 7, 0, 0, 0);
    // Odd multipliers tried in a fixed order, so every run builds the same
    // tables.
    for (auto [hash, key] : { std::pair { &t->counts, &THand::key }, std::pair { &t->planes, &THand::planes } }) {
        uint64_t multiplier = 0x9E3779B97F4A7C15ull;
        for (;;) {
            hash->multiplier = multiplier;
            std::fill(std::begin(hash->displacement), std::end(hash->displacement), uint16_t { 0 });
            if (PlaceHands(*hash, hands, key))
                break;
            multiplier += 0x5851F42D4C957F2Aull;
        }
    }
    return t;
}

void SevenCardBitsSingly(const cardarray* cards, size_t hands, uint64_t* bits)
{
    for (size_t i = 0; i < hands; ++i) {
        uint64_t hand = 0;
        const uint64_t bad = Gather(cards + 7 * i, 7, hand);
        bits[i] = hand | (bad != 0);
    }
}

} // namespace

const TTables& Tables()
{
    static const std::unique_ptr<TTables> s_tables = BuildTables();
    return *s_tables;
}

#if defined(__x86_64__)
namespace {

// What the lanes below need: AVX-512 with the 64-bit multiply, the 16-bit
// lanes, the bit counts of 64-bit and 16-bit lanes and the byte permutes.
#define POKER_AVX512 \
    __attribute__((target("avx512f,avx512dq,avx512bw,avx512vl,avx512vpopcntdq,avx512bitalg,avx512vbmi")))

// GCC 12's own headers leave the unused merge source of these intrinsics
// undefined on purpose and then warn about it (a known fault of that
// compiler), once per use.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

// Where each 64-bit lane of the three vectors that hold eight results in
// their memory order (category, score, kicker score of hand 0, then hand 1,
// ...) comes from: the hand, plus 8 for a score (the second source of the
// first step); the kicker scores are put in by a second step.
struct TInterleave {
    int64_t fromFirstTwo[3][8];
    int64_t hand[3][8];
    uint8_t rests[3];
    constexpr TInterleave() : fromFirstTwo {}, hand {}, rests {}
    {
        for (int q = 0; q < 24; ++q) {
            const int vector = q / 8;
            const int lane = q % 8;
            fromFirstTwo[vector][lane] = q / 3 + (q % 3 == 1 ? 8 : 0);
            hand[vector][lane] = q / 3;
            if (q % 3 == 2)
                rests[vector] = static_cast<uint8_t>(rests[vector] | (1u << lane));
        }
    }
};
constexpr TInterleave kInterleave;

// The byte tables of the conversion of eight hands' records into bits. The
// 56 records of a group are read as seven vectors of eight; record r lies in
// vector r / 8, lane r % 8, and the conversion puts its card code
// (4 * value + suit) into byte r / 8 of lane r % 8 of one vector.
struct TCardBytes {
    // The position of each card's bit (16 * suit + the bit of its value, the
    // ace on top) by card code; for a value of 13 to 15 a shift beyond the
    // word, which makes no bit, so that the hand comes out a card short as
    // SevenCardBits leaves it one at a time.
    uint8_t position[64];
    // For card j of each hand: in byte 8 k, the byte that holds card j of
    // hand k (the group's record 7 k + j).
    uint8_t pick[7][64];
    constexpr TCardBytes() : position {}, pick {}
    {
        for (int code = 0; code < 64; ++code) {
            const int value = code / 4;
            position[code] = value < 13 ? static_cast<uint8_t>(16 * (code % 4) + (value ? value : 13)) : 0xFF;
        }
        for (int j = 0; j < 7; ++j) {
            for (int k = 0; k < 8; ++k) {
                const int record = 7 * k + j;
                pick[j][8 * k] = static_cast<uint8_t>(8 * (record % 8) + record / 8);
            }
        }
    }
};
constexpr TCardBytes kCardBytes;

// The vectors the conversion keeps at hand.
struct TCardLanes {
    __m512i zero;
    // Shift counts of the record's halves: the suit stays, the value goes up
    // two bits.
    __m512i codeShifts;
    __m512i positions;
    __m512i pick[7];
    __m512i one;
    __m512i checkMask;
};

POKER_AVX512 TCardLanes CardLanes()
{
    TCardLanes lanes;
    lanes.zero = _mm512_setzero_si512();
    lanes.codeShifts = _mm512_set1_epi64(2ll << 32);
    lanes.positions = _mm512_loadu_si512(kCardBytes.position);
    for (int j = 0; j < 7; ++j)
        lanes.pick[j] = _mm512_loadu_si512(kCardBytes.pick[j]);
    lanes.one = _mm512_set1_epi64(1);
    lanes.checkMask = _mm512_set1_epi64(static_cast<long long>(0xFFFFFFF0FFFFFFFCull));
    return lanes;
}

// The bits of eight hands (56 records) in the lanes, one hand a lane; false
// when a suit lies outside 0 to 3 or a value outside 0 to 15 (the lanes are
// then meaningless). A value of 13 to 15 adds no bit. Each record's code is the sum of its bytes once the value is
// shifted up two bits (suit + 4 * value, below 64 for a good card); the
// codes of the seven vectors go into one vector's bytes, all 56 are turned
// into bit positions by one byte permute, and each hand's seven positions
// become bits one card a step.
POKER_AVX512 inline __attribute__((always_inline)) bool HandBitsOfEight(
    const TCardLanes& lanes, const cardarray* records, __m512i& bits)
{
    const auto* from = reinterpret_cast<const long long*>(records);
    __m512i card[7];
    for (int z = 0; z < 7; ++z)
        card[z] = _mm512_loadu_si512(from + 8 * z);
    // 0xFE: x | y | z.
    const __m512i seen = _mm512_ternarylogic_epi64(_mm512_ternarylogic_epi64(card[0], card[1], card[2], 0xFE),
        _mm512_ternarylogic_epi64(card[3], card[4], card[5], 0xFE), card[6], 0xFE);
    __m512i code[7];
    for (int z = 0; z < 7; ++z)
        code[z] = _mm512_sad_epu8(_mm512_sllv_epi32(card[z], lanes.codeShifts), lanes.zero);
    __m512i codes = code[0];
    for (int z = 1; z < 7; z += 2)
        codes = _mm512_ternarylogic_epi64(
            codes, _mm512_slli_epi64(code[z], 8 * z), _mm512_slli_epi64(code[z + 1], 8 * z + 8), 0xFE);
    const __m512i positions = _mm512_permutexvar_epi8(codes, lanes.positions);
    constexpr __mmask64 kLowBytes = 0x0101010101010101ull;
    __m512i cardBit[7];
    for (int j = 0; j < 7; ++j)
        cardBit[j] = _mm512_sllv_epi64(lanes.one, _mm512_maskz_permutexvar_epi8(kLowBytes, lanes.pick[j], positions));
    bits = _mm512_ternarylogic_epi64(_mm512_ternarylogic_epi64(cardBit[0], cardBit[1], cardBit[2], 0xFE),
        _mm512_ternarylogic_epi64(cardBit[3], cardBit[4], cardBit[5], 0xFE), cardBit[6], 0xFE);
    return _mm512_test_epi64_mask(seen, lanes.checkMask) == 0;
}

// Eight hands at a time from their bits, one hand a 64-bit lane: the rank
// planes by logic steps, the slot of the perfect hash by a multiplication,
// and the results with and without a flush by gathers, so that no hand
// leaves the lanes. The bits are given as words (hands) or made from card
// records on the way (cards, when hands is null), so that records are read
// once and their bits never leave the core's nearest cache.
POKER_AVX512 size_t EvaluateEights(
    const TTables& t, const uint64_t* hands, const cardarray* cards, size_t groups, TEval* results)
{
    const TCardLanes lanes = CardLanes();
    const __m512i zero = _mm512_setzero_si512();
    const __m512i notCards = _mm512_set1_epi64(static_cast<long long>(~kCardMask));
    const __m512i seven = _mm512_set1_epi64(7);
    const __m512i rankMask = _mm512_set1_epi64(0x3FFE);
    const __m512i multiplier = _mm512_set1_epi64(static_cast<long long>(t.planes.multiplier));
    const __m512i slotMask = _mm512_set1_epi64((1 << kSlotBits) - 1);
    const __m512i five = _mm512_set1_epi16(5);
    const __m512i flushIndex = _mm512_set1_epi64(0x1FFF);
    const __m512i straightFlush = _mm512_set1_epi64(kStraightFlushValue);
    const __m512i royalFlush = _mm512_set1_epi64(kRoyalFlushValue);
    const __m512i six = _mm512_set1_epi64(6);
    const __m512i nine = _mm512_set1_epi64(9);
    const __m512i ten = _mm512_set1_epi64(10);
    const __m512i low16 = _mm512_set1_epi64(0xFFFF);
    const __m512i low32 = _mm512_set1_epi64(0xFFFFFFFF);
    const __m512i restMask = _mm512_set1_epi64(0x3FFE);
    long long categoryOf[8];
    long long valueOf[8];
    for (int code = 0; code < 8; ++code) {
        categoryOf[code] = t.codes[code].category;
        valueOf[code] = t.codes[code].value;
    }
    const __m512i categories = _mm512_loadu_si512(categoryOf);
    const __m512i values = _mm512_loadu_si512(valueOf);
    __m512i fromFirstTwo[3];
    __m512i hand[3];
    for (int v = 0; v < 3; ++v) {
        fromFirstTwo[v] = _mm512_loadu_si512(kInterleave.fromFirstTwo[v]);
        hand[v] = _mm512_loadu_si512(kInterleave.hand[v]);
    }
    size_t good = 0;
    // Two passes over a slice of groups: the bits and slots first, then the
    // results. In one pass each group's long chain of steps (a
    // multiplication and two lookups, one after the other) held the core's
    // queue and few groups went at once.
    constexpr size_t kSlice = 32;
    constexpr size_t kPrefetchGroups = 8;
    alignas(64) uint64_t held[kSlice * 8];
    alignas(64) uint64_t slots[kSlice * 8];
    for (size_t first = 0; first < groups; first += kSlice) {
        const size_t last = std::min(groups, first + kSlice);
        for (size_t g = first; g < last; ++g) {
            uint64_t* keep = held + 8 * (g - first);
            __m512i a;
            if (!hands) {
                // The records of a later group asked for now: they are read
                // once, most often from beyond this core's own caches.
                if (g + kPrefetchGroups < groups)
                    for (int line = 0; line < 7; ++line)
                        _mm_prefetch(reinterpret_cast<const char*>(cards + 56 * (g + kPrefetchGroups)) + 64 * line,
                            _MM_HINT_T0);
                if (!HandBitsOfEight(lanes, cards + 56 * g, a)) {
                    SevenCardBitsSingly(cards + 56 * g, 8, keep);
                    a = _mm512_load_si512(keep);
                }
            } else {
                a = _mm512_loadu_si512(hands + 8 * g);
            }
            _mm512_store_si512(keep, a);
            // RankPlanes, lane by lane. Ternary logic codes: 0x28 is (x ^ y) & z,
            // 0x78 x ^ (y & z), 0x80 x & y & z, 0xFE x | y | z.
            const __m512i b = _mm512_srli_epi64(a, 16);
            const __m512i c = _mm512_srli_epi64(a, 32);
            const __m512i d = _mm512_srli_epi64(a, 48);
            const __m512i ab = _mm512_xor_si512(a, b);
            const __m512i cd = _mm512_xor_si512(c, d);
            const __m512i bothAB = _mm512_and_si512(a, b);
            const __m512i bothCD = _mm512_and_si512(c, d);
            const __m512i ones = _mm512_ternarylogic_epi64(ab, cd, rankMask, 0x28);
            const __m512i twos
                = _mm512_ternarylogic_epi64(_mm512_ternarylogic_epi64(bothAB, ab, cd, 0x78), bothCD, rankMask, 0x28);
            const __m512i fours = _mm512_ternarylogic_epi64(bothAB, bothCD, rankMask, 0x80);
            const __m512i planes
                = _mm512_ternarylogic_epi64(ones, _mm512_slli_epi64(twos, 14), _mm512_slli_epi64(fours, 28), 0xFE);
            // TPerfectHash::Slot, lane by lane. A displacement and a result
            // are each read as the low part of 64 bits (what follows them
            // inside TTables fills the rest, which the masks drop): the
            // lanes need no widening step.
            const __m512i product = _mm512_mullo_epi64(planes, multiplier);
            const __m512i displacement
                = _mm512_i64gather_epi64(_mm512_srli_epi64(product, 64 - kBucketBits), t.planes.displacement, 2);
            _mm512_store_si512(slots + 8 * (g - first),
                _mm512_ternarylogic_epi64(_mm512_srli_epi64(product, 32), displacement, slotMask, 0x28));
        }
        for (size_t g = first; g < last; ++g) {
            const __m512i a = _mm512_load_si512(held + 8 * (g - first));
            const __mmask8 keep = static_cast<__mmask8>(
                ~(_mm512_test_epi64_mask(a, notCards) | _mm512_cmpneq_epi64_mask(_mm512_popcnt_epi64(a), seven)));
            const __m512i slot = _mm512_load_si512(slots + 8 * (g - first));
            const __m512i e = _mm512_and_si512(_mm512_i64gather_epi64(slot, t.planes.ranks, 4), low32);
            const __m512i code = _mm512_srli_epi64(e, 29);
            __m512i category = _mm512_maskz_permutexvar_epi64(keep, code, categories);
            __m512i score
                = _mm512_maskz_add_epi64(keep, _mm512_permutexvar_epi64(code, values), _mm512_and_si512(e, low16));
            __m512i rest = _mm512_maskz_and_epi64(keep, _mm512_srli_epi64(e, 15), restMask);
            // A flush: the suit of five or more cards, its ranks kept alone.
            const __m512i inFlush = _mm512_maskz_mov_epi16(_mm512_cmpge_epu16_mask(_mm512_popcnt_epi16(a), five), a);
            const __mmask8 flush = _mm512_mask_test_epi64_mask(keep, inFlush, inFlush);
            if (flush) {
                const __m512i suitRanks
                    = _mm512_ternarylogic_epi64(_mm512_or_si512(inFlush, _mm512_srli_epi64(inFlush, 16)),
                        _mm512_srli_epi64(inFlush, 32), _mm512_srli_epi64(inFlush, 48), 0xFE);
                const __m512i index = _mm512_and_si512(_mm512_srli_epi64(suitRanks, 1), flushIndex);
                const __m512i flushScore = _mm512_cvtepu32_epi64(
                    _mm512_mask_i64gather_epi32(_mm256_setzero_si256(), flush, index, t.flush, 4));
                category = _mm512_mask_mov_epi64(category, flush, six);
                category = _mm512_mask_mov_epi64(
                    category, _mm512_mask_cmpge_epi64_mask(flush, flushScore, straightFlush), nine);
                category
                    = _mm512_mask_mov_epi64(category, _mm512_mask_cmpge_epi64_mask(flush, flushScore, royalFlush), ten);
                score = _mm512_mask_mov_epi64(score, flush, flushScore);
                rest = _mm512_mask_mov_epi64(rest, flush, zero);
            }
            TEval* out = results + 8 * g;
            for (int v = 0; v < 3; ++v) {
                const __m512i two = _mm512_permutex2var_epi64(category, fromFirstTwo[v], score);
                _mm512_storeu_si512(reinterpret_cast<long long*>(out) + 8 * v,
                    _mm512_mask_permutexvar_epi64(two, kInterleave.rests[v], hand[v], rest));
            }
            good += static_cast<size_t>(__builtin_popcount(keep));
        }
    }
    return good;
}

// The bits of eight hands at a time, as EvaluateEights makes them on the
// way; a group with a card out of range goes the single way.
POKER_AVX512 void SevenCardBitsEights(const cardarray* cards, size_t groups, uint64_t* bits)
{
    const TCardLanes lanes = CardLanes();
    for (size_t g = 0; g < groups; ++g) {
        __m512i a;
        if (HandBitsOfEight(lanes, cards + 56 * g, a))
            _mm512_storeu_si512(bits + 8 * g, a);
        else
            SevenCardBitsSingly(cards + 56 * g, 8, bits + 8 * g);
    }
}

#pragma GCC diagnostic pop

// What the four-hand lanes below need.
#define POKER_AVX2 __attribute__((target("avx2")))

// The bits of four hands (28 records, seven vectors of four as they lie) in
// the lanes, one hand a lane; false when a suit lies outside 0 to 3 or a
// value outside 0 to 15. Each record's bit position is 16 * suit plus the
// bit of its value, looked up by a byte shuffle (the value is the low four
// bits of the sum of the record's bytes once the suit is shifted up four);
// a value of 13 to 15 gets a position beyond the word, which makes no bit.
// The seven vectors of card bits are then folded: each hand's cards, taken
// from the vectors they lie in, and the four lanes of each hand joined by
// two steps of unpacking and a swap of halves.
POKER_AVX2 inline __attribute__((always_inline)) bool HandBitsOfFour(const cardarray* records, __m256i& bits)
{
    const auto* from = reinterpret_cast<const __m256i*>(records);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i suitShifts = _mm256_set1_epi64x(4);
    // 0x80 in bytes 1 to 7 of each lane: the shuffle clears them.
    const __m256i clearHigh = _mm256_set1_epi64x(static_cast<long long>(0x8080808080808000ull));
    const __m256i valueBits = _mm256_setr_epi8(13, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 64, 64, 64, 13, 1, 2, 3, 4,
        5, 6, 7, 8, 9, 10, 11, 12, 64, 64, 64);
    const __m256i suitPart = _mm256_set1_epi64x(0x30);
    const __m256i one = _mm256_set1_epi64x(1);
    __m256i seen = zero;
    __m256i cardBit[7];
    for (int z = 0; z < 7; ++z) {
        const __m256i card = _mm256_loadu_si256(from + z);
        seen = _mm256_or_si256(seen, card);
        const __m256i sum = _mm256_sad_epu8(_mm256_sllv_epi32(card, suitShifts), zero);
        const __m256i position = _mm256_add_epi64(
            _mm256_shuffle_epi8(valueBits, _mm256_or_si256(sum, clearHigh)), _mm256_and_si256(sum, suitPart));
        cardBit[z] = _mm256_sllv_epi64(one, position);
    }
    // Hand k is records 7 k to 7 k + 6: vector z holds records 4 z to 4 z + 3.
    // Blend masks by 32-bit halves: 0x3F the first three lanes, 0xC0 the last.
    const __m256i h0 = _mm256_or_si256(cardBit[0], _mm256_blend_epi32(zero, cardBit[1], 0x3F));
    const __m256i h1 = _mm256_or_si256(_mm256_or_si256(_mm256_blend_epi32(zero, cardBit[1], 0xC0), cardBit[2]),
        _mm256_blend_epi32(zero, cardBit[3], 0x0F));
    const __m256i h2 = _mm256_or_si256(_mm256_or_si256(_mm256_blend_epi32(zero, cardBit[3], 0xF0), cardBit[4]),
        _mm256_blend_epi32(zero, cardBit[5], 0x03));
    const __m256i h3 = _mm256_or_si256(_mm256_blend_epi32(zero, cardBit[5], 0xFC), cardBit[6]);
    const __m256i a = _mm256_or_si256(_mm256_unpacklo_epi64(h0, h1), _mm256_unpackhi_epi64(h0, h1));
    const __m256i b = _mm256_or_si256(_mm256_unpacklo_epi64(h2, h3), _mm256_unpackhi_epi64(h2, h3));
    // a: hand 0, hand 1 in each half; b: hands 2 and 3.
    bits = _mm256_or_si256(_mm256_permute2x128_si256(a, b, 0x20), _mm256_permute2x128_si256(a, b, 0x31));
    return _mm256_testz_si256(seen, _mm256_set1_epi64x(static_cast<long long>(0xFFFFFFF0FFFFFFFCull))) != 0;
}

// Four hands at a time from their bits, one hand a 64-bit lane: the count
// of cards and of each suit's cards by nibble lookups, the rank planes by
// logic steps and the product of the perfect hash by 32-bit
// multiplications; the displacement and the result are then read hand by
// hand (the four-lane gathers of AVX2 cost more than the plain reads), a
// flush by EvaluateSevenBits.
POKER_AVX2 size_t EvaluateFours(const TTables& t, const uint64_t* hands, size_t groups, TEval* results)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i nibbleCounts = _mm256_setr_epi8(
        0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4, 0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4);
    const __m256i lowNibbles = _mm256_set1_epi8(0x0F);
    const __m256i byteOnes = _mm256_set1_epi8(1);
    const __m256i four = _mm256_set1_epi16(4);
    const __m256i seven = _mm256_set1_epi64x(7);
    const __m256i notCards = _mm256_set1_epi64x(static_cast<long long>(~kCardMask));
    const __m256i rankMask = _mm256_set1_epi64x(0x3FFE);
    const __m256i multiplier = _mm256_set1_epi64x(static_cast<long long>(t.planes.multiplier));
    const __m256i multiplierHigh = _mm256_srli_epi64(multiplier, 32);
    size_t good = 0;
    for (size_t g = 0; g < groups; ++g) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(hands + 4 * g));
        // Bits set in each byte, then in each suit's 16 bits and in all.
        const __m256i byteCounts = _mm256_add_epi8(_mm256_shuffle_epi8(nibbleCounts, _mm256_and_si256(a, lowNibbles)),
            _mm256_shuffle_epi8(nibbleCounts, _mm256_and_si256(_mm256_srli_epi16(a, 4), lowNibbles)));
        const __m256i suitCounts = _mm256_maddubs_epi16(byteCounts, byteOnes);
        const __m256i keep = _mm256_and_si256(_mm256_cmpeq_epi64(_mm256_and_si256(a, notCards), zero),
            _mm256_cmpeq_epi64(_mm256_sad_epu8(byteCounts, zero), seven));
        // All ones in a lane without a flush.
        const __m256i noFlush = _mm256_cmpeq_epi64(_mm256_cmpgt_epi16(suitCounts, four), zero);
        // RankPlanes, lane by lane.
        const __m256i b = _mm256_srli_epi64(a, 16);
        const __m256i c = _mm256_srli_epi64(a, 32);
        const __m256i d = _mm256_srli_epi64(a, 48);
        const __m256i ab = _mm256_xor_si256(a, b);
        const __m256i cd = _mm256_xor_si256(c, d);
        const __m256i bothAB = _mm256_and_si256(a, b);
        const __m256i bothCD = _mm256_and_si256(c, d);
        const __m256i ones = _mm256_and_si256(_mm256_xor_si256(ab, cd), rankMask);
        const __m256i twos = _mm256_and_si256(
            _mm256_xor_si256(_mm256_xor_si256(bothAB, bothCD), _mm256_and_si256(ab, cd)), rankMask);
        const __m256i fours = _mm256_and_si256(_mm256_and_si256(bothAB, bothCD), rankMask);
        const __m256i planes = _mm256_or_si256(
            ones, _mm256_or_si256(_mm256_slli_epi64(twos, 14), _mm256_slli_epi64(fours, 28)));
        // The low 64 bits of planes * multiplier from 32-bit halves.
        const __m256i cross = _mm256_add_epi64(
            _mm256_mul_epu32(planes, multiplierHigh), _mm256_mul_epu32(_mm256_srli_epi64(planes, 32), multiplier));
        const __m256i product = _mm256_add_epi64(_mm256_mul_epu32(planes, multiplier), _mm256_slli_epi64(cross, 32));
        alignas(32) uint64_t products[4];
        _mm256_store_si256(reinterpret_cast<__m256i*>(products), product);
        const int kept = _mm256_movemask_pd(_mm256_castsi256_pd(keep));
        const int flushes = ~_mm256_movemask_pd(_mm256_castsi256_pd(noFlush)) & kept;
        TEval* out = results + 4 * g;
        for (int k = 0; k < 4; ++k) {
            const uint64_t p = products[k];
            const uint32_t slot
                = (static_cast<uint32_t>(p >> 32) ^ t.planes.displacement[p >> (64 - kBucketBits)]) & ((1u << kSlotBits) - 1);
            if (flushes & (1 << k))
                EvaluateSevenBits(t, hands[4 * g + k], out[k]);
            else
                out[k] = kept & (1 << k) ? t.Ranks(t.planes.ranks[slot]) : TEval { 0, 0, 0 };
        }
        good += static_cast<size_t>(__builtin_popcount(static_cast<unsigned>(kept)));
    }
    return good;
}

// The bits of four hands at a time; a group with a card out of range goes
// the single way.
POKER_AVX2 void SevenCardBitsFours(const cardarray* cards, size_t groups, uint64_t* bits)
{
    for (size_t g = 0; g < groups; ++g) {
        __m256i a;
        if (HandBitsOfFour(cards + 28 * g, a))
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(bits + 4 * g), a);
        else
            SevenCardBitsSingly(cards + 28 * g, 4, bits + 4 * g);
    }
}

} // namespace
#endif

namespace {

// Hands from `from` on, one at a time: the hands left after the groups of
// eight, or all of them without the vector lanes. one(i, result) evaluates
// hand i.
template <class TOne> size_t EvaluateSingly(size_t from, size_t hands, TEval* results, TOne one)
{
    size_t good = 0;
    for (size_t i = from; i < hands; ++i) {
        TEval result { 0, 0, 0 };
        good += one(i, result) ? 1 : 0;
        results[i] = result;
    }
    return good;
}

} // namespace

bool BatchWayAvailable(TBatchWay way)
{
#if defined(__x86_64__)
    // Asked once.
    static const bool s_avx512 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq")
            && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl")
            && __builtin_cpu_supports("avx512vpopcntdq") && __builtin_cpu_supports("avx512bitalg")
            && __builtin_cpu_supports("avx512vbmi");
    }();
    if (way == TBatchWay::kAvx512)
        return s_avx512;
    if (way == TBatchWay::kAvx2)
        return __builtin_cpu_supports("avx2");
#endif
    return way == TBatchWay::kSingly;
}

TBatchWay BestBatchWay()
{
    static const TBatchWay s_best = BatchWayAvailable(TBatchWay::kAvx512) ? TBatchWay::kAvx512
        : BatchWayAvailable(TBatchWay::kAvx2)                             ? TBatchWay::kAvx2
                                                                          : TBatchWay::kSingly;
    return s_best;
}

size_t EvaluateSevensBy(TBatchWay way, const TTables& t, const cardarray* cards, size_t hands, TEval* results)
{
    size_t done = 0;
    size_t good = 0;
#if defined(__x86_64__)
    if (way == TBatchWay::kAvx512 && BatchWayAvailable(way)) {
        good = EvaluateEights(t, nullptr, cards, hands / 8, results);
        done = hands / 8 * 8;
    } else if (way == TBatchWay::kAvx2 && BatchWayAvailable(way)) {
        // Turned into bits a slice at a time, the slice evaluated while it
        // is in the nearest cache: with four lanes, the bits made on the
        // way into the evaluation left the core's queue fuller and ran
        // slower.
        constexpr size_t kSlice = 64;
        alignas(32) uint64_t held[kSlice];
        for (; done + kSlice <= hands; done += kSlice) {
            SevenCardBitsFours(cards + 7 * done, kSlice / 4, held);
            good += EvaluateFours(t, held, kSlice / 4, results + done);
        }
        const size_t groups = (hands - done) / 4;
        SevenCardBitsFours(cards + 7 * done, groups, held);
        good += EvaluateFours(t, held, groups, results + done);
        done += groups * 4;
    }
#endif
    return good + EvaluateSingly(done, hands, results, [&](size_t i, TEval& result) {
        return EvaluateSeven(t, cards + 7 * i, result);
    });
}

size_t EvaluateSevens(const TTables& t, const cardarray* cards, size_t hands, TEval* results)
{
    return EvaluateSevensBy(BestBatchWay(), t, cards, hands, results);
}

void SevenCardBitsBy(TBatchWay way, const cardarray* cards, size_t hands, uint64_t* bits)
{
    size_t done = 0;
#if defined(__x86_64__)
    if (way == TBatchWay::kAvx512 && BatchWayAvailable(way)) {
        SevenCardBitsEights(cards, hands / 8, bits);
        done = hands / 8 * 8;
    } else if (way == TBatchWay::kAvx2 && BatchWayAvailable(way)) {
        SevenCardBitsFours(cards, hands / 4, bits);
        done = hands / 4 * 4;
    }
#endif
    SevenCardBitsSingly(cards + 7 * done, hands - done, bits + done);
}

void SevenCardBits(const cardarray* cards, size_t hands, uint64_t* bits)
{
    SevenCardBitsBy(BestBatchWay(), cards, hands, bits);
}

size_t EvaluateSevenBitsBatchBy(TBatchWay way, const TTables& t, const uint64_t* bits, size_t hands, TEval* results)
{
    size_t done = 0;
    size_t good = 0;
#if defined(__x86_64__)
    if (way == TBatchWay::kAvx512 && BatchWayAvailable(way)) {
        good = EvaluateEights(t, bits, nullptr, hands / 8, results);
        done = hands / 8 * 8;
    } else if (way == TBatchWay::kAvx2 && BatchWayAvailable(way)) {
        good = EvaluateFours(t, bits, hands / 4, results);
        done = hands / 4 * 4;
    }
#endif
    return good + EvaluateSingly(done, hands, results, [&](size_t i, TEval& result) {
        return EvaluateSevenBits(t, bits[i], result);
    });
}

size_t EvaluateSevenBitsBatch(const TTables& t, const uint64_t* bits, size_t hands, TEval* results)
{
    return EvaluateSevenBitsBatchBy(BestBatchWay(), t, bits, hands, results);
}

} // namespace poker
