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
// lanes and the bit counts of 64-bit and 16-bit lanes.
#define POKER_AVX512 __attribute__((target("avx512f,avx512dq,avx512bw,avx512vpopcntdq,avx512bitalg")))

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

// Eight hands at a time from their bits, one hand a 64-bit lane as loaded:
// the rank planes by logic steps, the slot of the perfect hash by a
// multiplication, and the results with and without a flush by gathers, so
// that no hand leaves the lanes.
POKER_AVX512 size_t EvaluateBitsEights(const TTables& t, const uint64_t* hands, size_t groups, TEval* results)
{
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
    // Two passes over a slice of groups: the slots first, then the results.
    // In one pass each group's long chain of steps (a multiplication and two
    // lookups, one after the other) held the core's queue and few groups
    // went at once.
    constexpr size_t kSlice = 32;
    alignas(64) uint64_t slots[kSlice * 8];
    for (size_t first = 0; first < groups; first += kSlice) {
        const size_t last = std::min(groups, first + kSlice);
        for (size_t g = first; g < last; ++g) {
            const __m512i a = _mm512_loadu_si512(hands + 8 * g);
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
            // TPerfectHash::Slot, lane by lane; a displacement is read as the low
            // half of 32 bits, the slot mask dropping the high half.
            const __m512i product = _mm512_mullo_epi64(planes, multiplier);
            const __m512i displacement = _mm512_cvtepu32_epi64(
                _mm512_i64gather_epi32(_mm512_srli_epi64(product, 64 - kBucketBits), t.planes.displacement, 2));
            _mm512_store_si512(slots + 8 * (g - first),
                _mm512_ternarylogic_epi64(_mm512_srli_epi64(product, 32), displacement, slotMask, 0x28));
        }
        for (size_t g = first; g < last; ++g) {
            const __m512i a = _mm512_loadu_si512(hands + 8 * g);
            const __mmask8 keep = static_cast<__mmask8>(
                ~(_mm512_test_epi64_mask(a, notCards) | _mm512_cmpneq_epi64_mask(_mm512_popcnt_epi64(a), seven)));
            const __m512i slot = _mm512_load_si512(slots + 8 * (g - first));
            const __m512i e = _mm512_cvtepu32_epi64(_mm512_i64gather_epi32(slot, t.planes.ranks, 4));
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

// The bits of eight hands at a time: each card's bit computed eight cards a
// vector as the records lie, in four steps, then each hand's seven bits
// joined by plain loads, which keeps the permutes that would sort the cards
// into hand lanes out of it. A group with a card out of range goes the
// single way.
POKER_AVX512 void SevenCardBitsEights(const cardarray* cards, size_t groups, uint64_t* bits)
{
    constexpr int kPrefetchGroups = 4;
    // The bit of each value within its suit, the ace on top; none for 13 to
    // 15, so that the hand comes out a card short.
    long long valueBits[16] = {};
    for (int value = 0; value < 13; ++value)
        valueBits[value] = 1ll << (value ? value : 13);
    const __m512i valueBitsLow = _mm512_loadu_si512(valueBits);
    const __m512i valueBitsHigh = _mm512_loadu_si512(valueBits + 8);
    const __m512i checkMask = _mm512_set1_epi64(static_cast<long long>(0xFFFFFFF0FFFFFFFCull));
    // Two groups' card bits: one group's bits are joined while the next
    // group's are computed, so that the loads find the stores done.
    alignas(64) uint64_t cardBits[2][56];
    bool bad[2] = {};
    for (size_t g = 0; g <= groups; ++g) {
        if (g < groups) {
            const auto* records = reinterpret_cast<const long long*>(cards + 56 * g);
            // The records of a later group asked for now: the hands are read
            // once, most often from beyond this core's own cache.
            if (g + kPrefetchGroups < groups)
                for (int line = 0; line < 7; ++line)
                    _mm_prefetch(
                        reinterpret_cast<const char*>(records + 8 * (kPrefetchGroups * 7 + line)), _MM_HINT_T0);
            __m512i seen = _mm512_setzero_si512();
            for (int j = 0; j < 7; ++j) {
                // Suit in the low half, value in the high half: the value's
                // bit read from the table by the low four bits of the value,
                // then turned to its suit by a rotation, whose count is taken
                // modulo 64, so that the value above the suit does not matter.
                __m512i card = _mm512_loadu_si512(records + 8 * j);
                // Loaded once: the compiler would read it again for each
                // step that takes it, and this loop waits on its loads.
                asm("" : "+v"(card));
                seen = _mm512_or_si512(seen, card);
                const __m512i valueBit
                    = _mm512_permutex2var_epi64(valueBitsLow, _mm512_ror_epi64(card, 32), valueBitsHigh);
                _mm512_store_si512(cardBits[g & 1] + 8 * j, _mm512_rolv_epi64(valueBit, _mm512_slli_epi64(card, 4)));
            }
            bad[g & 1] = _mm512_test_epi64_mask(seen, checkMask) != 0;
        }
        if (g == 0)
            continue;
        // The bits are read back from memory: kept in registers, the
        // compiler would take them out lane by lane on the permute port.
        asm volatile("" : : "r"(cardBits) : "memory");
        const size_t last = g - 1;
        uint64_t* out = bits + 8 * last;
        if (bad[last & 1]) {
            SevenCardBitsSingly(cards + 56 * last, 8, out);
            continue;
        }
        for (int k = 0; k < 8; ++k) {
            const uint64_t* hand = cardBits[last & 1] + 7 * k;
            out[k] = (hand[0] | hand[1]) | (hand[2] | hand[3]) | (hand[4] | hand[5]) | hand[6];
        }
    }
}

#pragma GCC diagnostic pop

// Whether this processor has what the lanes above need, asked once.
bool WideLanes()
{
    static const bool s_wide = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq")
            && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vpopcntdq")
            && __builtin_cpu_supports("avx512bitalg");
    }();
    return s_wide;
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

size_t EvaluateSevens(const TTables& t, const cardarray* cards, size_t hands, TEval* results)
{
    size_t done = 0;
    size_t good = 0;
#if defined(__x86_64__)
    if (WideLanes()) {
        // Turned into bits a slice at a time, the slice read back while it
        // is still in the cache.
        constexpr size_t kSlice = 256;
        alignas(64) uint64_t bits[kSlice];
        for (; done + 8 <= hands; done += kSlice) {
            const size_t groups = std::min(kSlice, hands - done) / 8;
            SevenCardBitsEights(cards + 7 * done, groups, bits);
            good += EvaluateBitsEights(t, bits, groups, results + done);
            if (groups < kSlice / 8) {
                done += groups * 8;
                break;
            }
        }
    }
#endif
    return good + EvaluateSingly(done, hands, results, [&](size_t i, TEval& result) {
        return EvaluateSeven(t, cards + 7 * i, result);
    });
}

void SevenCardBits(const cardarray* cards, size_t hands, uint64_t* bits)
{
    size_t done = 0;
#if defined(__x86_64__)
    if (WideLanes()) {
        SevenCardBitsEights(cards, hands / 8, bits);
        done = hands / 8 * 8;
    }
#endif
    SevenCardBitsSingly(cards + 7 * done, hands - done, bits + done);
}

size_t EvaluateSevenBitsBatch(const TTables& t, const uint64_t* bits, size_t hands, TEval* results)
{
    size_t done = 0;
    size_t good = 0;
#if defined(__x86_64__)
    if (WideLanes()) {
        good = EvaluateBitsEights(t, bits, hands / 8, results);
        done = hands / 8 * 8;
    }
#endif
    return good + EvaluateSingly(done, hands, results, [&](size_t i, TEval& result) {
        return EvaluateSevenBits(t, bits[i], result);
    });
}

} // namespace poker
