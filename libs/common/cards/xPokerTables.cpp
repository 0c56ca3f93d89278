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

} // namespace

const TTables& Tables()
{
    static const std::unique_ptr<TTables> s_tables = BuildTables();
    return *s_tables;
}

#if defined(__x86_64__)
namespace {

#define POKER_AVX512 __attribute__((target("avx512f")))

// GCC 12's own headers leave the unused merge source of these intrinsics
// undefined on purpose and then warn about it (a known fault of that
// compiler), once per use.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

// Where each 64-bit lane of the three vectors that hold eight results in
// their memory order (category, score, kicker score of hand 0, then hand 1,
// ...) comes from: the hand, plus 8 for a score (the second source of the
// first step); the kicker scores are put in by a second step.
// The cards of eight hands lie as 56 records in a row, loaded as seven
// vectors; card c of hand k is record 7k + c. Per card c: the lane of the
// record in a pair of vectors (two-source permutes) and which pair each hand's
// record lies in.
struct TCardLanes {
    int64_t index[7][8];
    uint8_t pair[7][4];
    constexpr TCardLanes() : index {}, pair {}
    {
        for (int c = 0; c < 7; ++c)
            for (int k = 0; k < 8; ++k) {
                index[c][k] = (7 * k + c) % 16;
                pair[c][(7 * k + c) / 16] = static_cast<uint8_t>(pair[c][(7 * k + c) / 16] | (1u << k));
            }
    }
};
constexpr TCardLanes kCardLanes;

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

// Eight hands at a time, one hand a 64-bit lane: the cards of eight hands
// are loaded as they lie and sorted into lanes by permutes, their bits and
// key computed instead of read from the card table; the results without a
// flush are read hand by hand (gathers are slower on this work), and the few
// flush hands go the single way. Returns the good hands.
POKER_AVX512 size_t EvaluateEights(const TTables& t, const cardarray* cards, size_t groups, TEval* results)
{
    static_assert(sizeof(TEval) == 24 && sizeof(cardarray) == 8);
    const __m512i zero = _mm512_setzero_si512();
    const __m512i one = _mm512_set1_epi64(1);
    const __m512i lowHalf = _mm512_set1_epi64(0xFFFFFFFF);
    const __m512i twelve = _mm512_set1_epi64(12);
    const __m512i suitCountShift = _mm512_set1_epi64(kSuitCountShift);
    const __m512i flushAdd = _mm512_set1_epi64(static_cast<long long>(kFlushAdd));
    const __m512i flushTest = _mm512_set1_epi64(static_cast<long long>(kFlushTest));
    const __m512i low16 = _mm512_set1_epi64(0xFFFF);
    const __m512i restMask = _mm512_set1_epi64(0x3FFE);
    const __m512i two = _mm512_set1_epi64(2);
    const __m512i valueCheckAdd = _mm512_set1_epi64(3ll << 32);
    const __m512i checkMask = _mm512_set1_epi64(static_cast<long long>(0xFFFFFFF0FFFFFFFCull));
    // The count of one card of each rank (the two first), as the key adds it.
    long long rankCounts[16] = {};
    for (int r = 0; r < 13; ++r)
        rankCounts[r] = 1ll << (3 * r);
    const __m512i rankCountsLow = _mm512_loadu_si512(rankCounts);
    const __m512i rankCountsHigh = _mm512_loadu_si512(rankCounts + 8);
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
    for (size_t g = 0; g < groups; ++g) {
        const cardarray* group = cards + 56 * g;
        __m512i bits = zero;
        __m512i sum = zero;
        __m512i key = zero;
        __mmask8 bad = 0;
        __m512i checked = zero;
        const auto* records = reinterpret_cast<const long long*>(group);
        __m512i row[7];
        for (int j = 0; j < 7; ++j)
            row[j] = _mm512_loadu_si512(records + 8 * j);
        for (int c = 0; c < 7; ++c) {
            // Suit in the low half, value in the high half.
            const __m512i index = _mm512_loadu_si512(kCardLanes.index[c]);
            __m512i card = _mm512_permutex2var_epi64(row[0], index, row[1]);
            card = _mm512_mask_mov_epi64(card, kCardLanes.pair[c][1], _mm512_permutex2var_epi64(row[2], index, row[3]));
            card = _mm512_mask_mov_epi64(card, kCardLanes.pair[c][2], _mm512_permutex2var_epi64(row[4], index, row[5]));
            card = _mm512_mask_mov_epi64(card, kCardLanes.pair[c][3], _mm512_permutexvar_epi64(index, row[6]));
            // A good card has a suit of 0 to 3 and a value of 0 to 12: neither
            // the card nor the card with 3 added to its value (13 and more
            // reach 16) has a bit outside the two low bits of the suit and the
            // four low bits of the value.
            checked = _mm512_ternarylogic_epi64(checked, card, _mm512_add_epi64(card, valueCheckAdd), 0xFE);
            const __m512i suit = _mm512_and_si512(card, lowHalf);
            const __m512i value = _mm512_srli_epi64(card, 32);
            // The rank below the card's bit: the ace on top (value 0 wraps
            // to the largest number), a bad card somewhere, flagged above.
            const __m512i below = _mm512_min_epu64(_mm512_sub_epi64(value, one), twelve);
            const __m512i cardBit = _mm512_sllv_epi64(two, _mm512_add_epi64(_mm512_slli_epi64(suit, 4), below));
            bits = _mm512_or_si512(bits, cardBit);
            sum = _mm512_add_epi64(sum, cardBit);
            const __m512i rankCount = _mm512_permutex2var_epi64(rankCountsLow, below, rankCountsHigh);
            const __m512i suitShift = _mm512_add_epi64(_mm512_slli_epi64(suit, 2), suitCountShift);
            key = _mm512_add_epi64(key, _mm512_add_epi64(rankCount, _mm512_sllv_epi64(one, suitShift)));
        }
        bad |= _mm512_test_epi64_mask(checked, checkMask);
        // Distinct bits add up to their union; a card twice does not.
        bad |= _mm512_cmpneq_epi64_mask(bits, sum);
        const __mmask8 flush = _mm512_test_epi64_mask(_mm512_add_epi64(key, flushAdd), flushTest);
        // The results without a flush, hand by hand: loads beat gathers.
        alignas(64) uint64_t keys[8];
        alignas(64) uint64_t found[8];
        _mm512_store_si512(keys, key);
        for (int k = 0; k < 8; ++k)
            found[k] = t.counts.ranks[t.counts.Slot(keys[k] & kRankCountMask)];
        const __m512i e = _mm512_load_si512(found);
        const __m512i code = _mm512_srli_epi64(e, 29);
        const __mmask8 keep = static_cast<__mmask8>(~bad);
        const __m512i category = _mm512_maskz_permutexvar_epi64(keep, code, categories);
        const __m512i score = _mm512_maskz_add_epi64(
            keep, _mm512_permutexvar_epi64(code, values), _mm512_and_si512(e, low16));
        const __m512i rest = _mm512_maskz_and_epi64(keep, _mm512_srli_epi64(e, 15), restMask);
        TEval* out = results + 8 * g;
        for (int v = 0; v < 3; ++v) {
            const __m512i two = _mm512_permutex2var_epi64(category, fromFirstTwo[v], score);
            _mm512_storeu_si512(reinterpret_cast<long long*>(out) + 8 * v,
                _mm512_mask_permutexvar_epi64(two, kInterleave.rests[v], hand[v], rest));
        }
        for (unsigned lanes = flush & keep; lanes; lanes &= lanes - 1) {
            const int lane = __builtin_ctz(lanes);
            EvaluateSeven(t, group + 7 * lane, out[lane]);
        }
        good += static_cast<size_t>(__builtin_popcount(keep));
    }
    return good;
}

#define POKER_AVX512_BITS __attribute__((target("avx512f,avx512dq,avx512bw,avx512vpopcntdq,avx512bitalg")))

// Eight hands at a time from their bits, one hand a 64-bit lane as loaded:
// the rank planes by logic steps, the slot of the perfect hash by a
// multiplication, and the results with and without a flush by gathers, so
// that no hand leaves the lanes.
POKER_AVX512_BITS size_t EvaluateBitsEights(const TTables& t, const uint64_t* hands, size_t groups, TEval* results)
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
    for (size_t g = 0; g < groups; ++g) {
        const __m512i a = _mm512_loadu_si512(hands + 8 * g);
        const __mmask8 keep = static_cast<__mmask8>(
            ~(_mm512_test_epi64_mask(a, notCards) | _mm512_cmpneq_epi64_mask(_mm512_popcnt_epi64(a), seven)));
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
        const __m512i planes = _mm512_ternarylogic_epi64(
            ones, _mm512_slli_epi64(twos, 14), _mm512_slli_epi64(fours, 28), 0xFE);
        // TPerfectHash::Slot, lane by lane; a displacement is read as the low
        // half of 32 bits, the slot mask dropping the high half.
        const __m512i product = _mm512_mullo_epi64(planes, multiplier);
        const __m512i displacement = _mm512_cvtepu32_epi64(
            _mm512_i64gather_epi32(_mm512_srli_epi64(product, 64 - kBucketBits), t.planes.displacement, 2));
        const __m512i slot
            = _mm512_ternarylogic_epi64(_mm512_srli_epi64(product, 32), displacement, slotMask, 0x28);
        const __m512i e = _mm512_cvtepu32_epi64(_mm512_i64gather_epi32(slot, t.planes.ranks, 4));
        const __m512i code = _mm512_srli_epi64(e, 29);
        __m512i category = _mm512_maskz_permutexvar_epi64(keep, code, categories);
        __m512i score
            = _mm512_maskz_add_epi64(keep, _mm512_permutexvar_epi64(code, values), _mm512_and_si512(e, low16));
        __m512i rest = _mm512_maskz_and_epi64(keep, _mm512_srli_epi64(e, 15), restMask);
        // A flush: the suit of five or more cards, its ranks kept alone.
        const __m512i inFlush
            = _mm512_maskz_mov_epi16(_mm512_cmpge_epu16_mask(_mm512_popcnt_epi16(a), five), a);
        const __mmask8 flush = _mm512_mask_test_epi64_mask(keep, inFlush, inFlush);
        if (flush) {
            const __m512i suitRanks = _mm512_ternarylogic_epi64(_mm512_or_si512(inFlush, _mm512_srli_epi64(inFlush, 16)),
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
    return good;
}

// The bits of eight hands at a time: each card's bit computed eight cards a
// vector as the records lie, then each hand's seven bits joined by plain
// loads, which keeps the permutes that would sort the cards into hand lanes
// out of it.
POKER_AVX512 void SevenCardBitsEights(const cardarray* cards, size_t groups, uint64_t* bits)
{
    const __m512i one = _mm512_set1_epi64(1);
    const __m512i two = _mm512_set1_epi64(2);
    const __m512i twelve = _mm512_set1_epi64(12);
    const __m512i lowHalf = _mm512_set1_epi64(0xFFFFFFFF);
    const __m512i valueCheckAdd = _mm512_set1_epi64(3ll << 32);
    const __m512i checkMask = _mm512_set1_epi64(static_cast<long long>(0xFFFFFFF0FFFFFFFCull));
    alignas(64) uint64_t cardBits[56];
    for (size_t g = 0; g < groups; ++g) {
        const auto* records = reinterpret_cast<const long long*>(cards + 56 * g);
        for (int j = 0; j < 7; ++j) {
            // Suit in the low half, value in the high half; a bad card (as in
            // EvaluateEights) gets bit 0, outside every card.
            const __m512i card = _mm512_loadu_si512(records + 8 * j);
            const __mmask8 bad = _mm512_test_epi64_mask(
                _mm512_or_si512(card, _mm512_add_epi64(card, valueCheckAdd)), checkMask);
            const __m512i below = _mm512_min_epu64(_mm512_sub_epi64(_mm512_srli_epi64(card, 32), one), twelve);
            const __m512i shift = _mm512_add_epi64(_mm512_slli_epi64(_mm512_and_si512(card, lowHalf), 4), below);
            _mm512_store_si512(cardBits + 8 * j, _mm512_mask_mov_epi64(_mm512_sllv_epi64(two, shift), bad, one));
        }
        uint64_t* out = bits + 8 * g;
        for (int k = 0; k < 8; ++k) {
            const uint64_t* hand = cardBits + 7 * k;
            out[k] = (hand[0] | hand[1]) | (hand[2] | hand[3]) | (hand[4] | hand[5]) | hand[6];
        }
    }
}

#pragma GCC diagnostic pop

bool HasWideLanes()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f");
}

bool HasBitsLanes()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq")
        && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vpopcntdq")
        && __builtin_cpu_supports("avx512bitalg");
}

} // namespace
#endif

size_t EvaluateSevens(const TTables& t, const cardarray* cards, size_t hands, TEval* results)
{
    size_t done = 0;
    size_t good = 0;
#if defined(__x86_64__)
    static const bool s_wide = HasWideLanes();
    if (s_wide) {
        good = EvaluateEights(t, cards, hands / 8, results);
        done = hands / 8 * 8;
    }
#endif
    for (size_t i = done; i < hands; ++i) {
        TEval result { 0, 0, 0 };
        good += EvaluateSeven(t, cards + 7 * i, result) ? 1 : 0;
        results[i] = result;
    }
    return good;
}

void SevenCardBits(const cardarray* cards, size_t hands, uint64_t* bits)
{
    size_t done = 0;
#if defined(__x86_64__)
    static const bool s_wide = HasWideLanes();
    if (s_wide) {
        SevenCardBitsEights(cards, hands / 8, bits);
        done = hands / 8 * 8;
    }
#endif
    for (size_t i = done; i < hands; ++i) {
        uint64_t hand = 0;
        const uint64_t bad = Gather(cards + 7 * i, 7, hand);
        bits[i] = hand | (bad != 0);
    }
}

size_t EvaluateSevenBitsBatch(const TTables& t, const uint64_t* bits, size_t hands, TEval* results)
{
    size_t done = 0;
    size_t good = 0;
#if defined(__x86_64__)
    static const bool s_wide = HasBitsLanes();
    if (s_wide) {
        good = EvaluateBitsEights(t, bits, hands / 8, results);
        done = hands / 8 * 8;
    }
#endif
    for (size_t i = done; i < hands; ++i) {
        TEval result { 0, 0, 0 };
        good += EvaluateSevenBits(t, bits[i], result) ? 1 : 0;
        results[i] = result;
    }
    return good;
}

} // namespace poker
