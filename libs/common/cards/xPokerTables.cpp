#include "common/cards/xPokerTables.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "common/cards/xPokerMasks.h"

namespace poker {

namespace {

constexpr int kRanks = 13;

struct THand {
    uint64_t key; // rank counts only
    uint32_t result; // as TTables::ranks holds it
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
            hands.push_back({ key, RankResult(Evaluate(bits, SuitCounts(bits), 7)) });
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

// Places the hands' keys: buckets by the top bits of the product, the
// largest first, each at the first displacement that finds all its slots
// free. False when two keys of a bucket share their slot bits (another
// multiplier then).
bool PlaceHands(TTables& t, const std::vector<THand>& hands)
{
    constexpr uint32_t kSlotMask = (1u << kSlotBits) - 1;
    std::vector<std::vector<const THand*>> buckets(1 << kBucketBits);
    for (const THand& h : hands)
        buckets[(h.key * t.multiplier) >> (64 - kBucketBits)].push_back(&h);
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
                const uint32_t slot = (static_cast<uint32_t>((h->key * t.multiplier) >> 32) ^ d) & kSlotMask;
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
    uint64_t multiplier = 0x9E3779B97F4A7C15ull;
    for (;;) {
        t->multiplier = multiplier;
        std::fill(std::begin(t->displacement), std::end(t->displacement), uint16_t { 0 });
        if (PlaceHands(*t, hands))
            break;
        multiplier += 0x5851F42D4C957F2Aull;
    }
    return t;
}

} // namespace

const TTables& Tables()
{
    static const std::unique_ptr<TTables> s_tables = BuildTables();
    return *s_tables;
}

} // namespace poker
