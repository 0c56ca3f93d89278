/*
 * Works out the best hold and the exact return of a five-reel draw game for one strip and one pay
 * table. The constructor numbers the distinct cards and prepares the binomials that rank multisets
 * of them; Counters fills a table by those ranks, and ExpectAll turns it into the values of all 32
 * holds of a hand. Analyse does this for each first result and stores the winning hold, which
 * ClassChances and HoldOf look up again, so a TBest belongs to the strip it was made with. Inside,
 * hands are ascending card numbers and hold bits follow that order; HoldOf and HoldValue translate
 * from and to reel order.
 */
#include "LumenExactAnalysis.h"

#include <algorithm>
#include <array>
#include <set>

namespace {

constexpr long kReels = 5;

} // namespace

// Splits each id into a suit (id / 13) and a value (id % 13), then decides by the sizes of the
// groups of equal values. The order of the tests matters, because a hand can meet several: ids 4,
// 4, 4, 7, 9 are of one suit, yet return 6 for the repeated card before the one-suit test could
// return 5.
long CQ7ExactAnalysis::Classify(const long* ids)
{
    std::array<long, kReels> cards {};
    for (long i = 0; i < kReels; ++i)
        cards[i] = ids[i];
    std::sort(cards.begin(), cards.end());
    std::array<long, kReels> values {};
    bool oneSuit = true;
    for (long i = 0; i < kReels; ++i) {
        values[i] = cards[i] % 13;
        oneSuit = oneSuit && cards[i] / 13 == cards[0] / 13;
    }
    std::sort(values.begin(), values.end());
    // Sizes of the groups of equal values, largest first.
    std::vector<long> groups;
    // Walks runs in the sorted values: 3, 3, 7, 7, 7 gives the sizes 2 and 3, which the reverse
    // sort turns into 3 and 2.
    for (long i = 0; i < kReels;) {
        long j = i;
        while (j < kReels && values[j] == values[i])
            ++j;
        groups.push_back(j - i);
        i = j;
    }
    std::sort(groups.rbegin(), groups.rend());
    // Whether each group of `size` equal values is one card repeated.
    auto identical = [&](long size) {
        // Checks every group of the given size, so two pairs must both be repeats. Ids 5, 5, 20,
        // 33, 1 have the values 5, 5, 7, 7, 1; the sevens are different cards, so the answer is
        // false and the class is 1, not 3.
        for (long value = 0; value < 13; ++value) {
            std::set<long> ids;
            long n = 0;
            for (long card : cards)
                if (card % 13 == value) {
                    ids.insert(card);
                    ++n;
                }
            if (n == size && ids.size() != 1)
                return false;
        }
        return true;
    };
    const bool distinct = groups.size() == 5;
    // Value 0 can also end a run above 12. That hand spans 12, not 4, so the difference test below
    // would miss it.
    const bool broadway = distinct && values == std::array<long, kReels> { 0, 9, 10, 11, 12 };
    const bool inRow = distinct && (broadway || values[4] - values[0] == 4);
    // Five equal values in one suit can only be the same card five times.
    if (groups[0] == 5)
        return oneSuit ? 14 : 12;
    if (oneSuit && broadway)
        return 13;
    if (oneSuit && inRow)
        return 11;
    if (groups[0] == 4)
        return identical(4) ? 10 : 8;
    // Reading groups[1] is valid here, because the only hand with a single group has already
    // returned.
    if (groups[0] == 3 && groups[1] == 2)
        return identical(3) && identical(2) ? 9 : 7;
    if (groups[0] == 3 && identical(3))
        return 6;
    if (oneSuit)
        return 5;
    if (inRow)
        return 4;
    if (groups[0] == 3)
        return 2;
    if (groups[0] == 2 && groups[1] == 2)
        return identical(2) ? 3 : 1;
    return 0;
}

CQ7ExactAnalysis::CQ7ExactAnalysis(const std::vector<long>& strip)
{
    // Cards are numbered in order of first appearance, not by id: the strip 4, 9, 4 gives the
    // cards 4 and 9 with the counts 2 and 1, and 3 stops.
    for (long card : strip) {
        const auto at = std::find(m_cards.begin(), m_cards.end(), card);
        if (at == m_cards.end()) {
            m_cards.push_back(card);
            m_counts.push_back(1);
        } else {
            ++m_counts[static_cast<size_t>(at - m_cards.begin())];
        }
    }
    m_stops = static_cast<long>(strip.size());
    m_numbers.fill(-1);
    for (size_t i = 0; i < m_cards.size(); ++i)
        if (m_cards[i] >= 0 && m_cards[i] < 52)
            m_numbers[static_cast<size_t>(m_cards[i])] = static_cast<long>(i);
    const long d = DistinctCards();
    // Pascal's triangle, with rows high enough for C(d + 4, 5), the largest binomial the offsets
    // need. For d = 3 the sizes 0 to 5 have 1, 3, 6, 10, 15 and 21 multisets, so the offsets are
    // 0, 1, 4, 10, 20, 35 and 56, the last being the table's length.
    m_choose.assign(static_cast<size_t>(d + kReels + 1), std::vector<long>(kReels + 2, 0));
    for (size_t n = 0; n < m_choose.size(); ++n) {
        m_choose[n][0] = 1;
        for (size_t k = 1; k <= kReels + 1 && k <= n; ++k)
            m_choose[n][k] = m_choose[n - 1][k - 1] + (k < n ? m_choose[n - 1][k] : 0);
    }
    // Multisets of k of d cards: C(d + k - 1, k).
    for (long k = 0; k <= kReels; ++k)
        m_offsets[k + 1] = m_offsets[k] + (d > 0 ? m_choose[static_cast<size_t>(d + k - 1)][static_cast<size_t>(k)] : 0);
}

long CQ7ExactAnalysis::NumberOf(long card) const
{
    return card >= 0 && card < 52 ? m_numbers[static_cast<size_t>(card)] : -1;
}

long CQ7ExactAnalysis::IndexOf(const long* numbers) const
{
    // Dropping the offset of size five makes the rank start at 0, as TBest::holds is indexed.
    return KeyOf(numbers, kReels) - m_offsets[kReels];
}

long CQ7ExactAnalysis::KeyOf(const long* numbers, long count) const
{
    long sorted[kReels] = {};
    count = std::clamp(count, 0L, kReels);
    for (long i = 0; i < count; ++i) {
        // Insertion: at most five cards.
        long j = i;
        for (; j > 0 && sorted[j - 1] > numbers[i]; --j)
            sorted[j] = sorted[j - 1];
        sorted[j] = numbers[i];
    }
    // Adding i to the i-th sorted number makes repeated cards strictly ascending, which the
    // ranking needs. For d = 3 the cards 2 and 0 sort to 0, 2 and give 4 + C(0, 1) + C(3, 2) = 7.
    long key = m_offsets[count];
    for (long i = 0; i < count; ++i)
        key += m_choose[static_cast<size_t>(sorted[i] + i)][static_cast<size_t>(i + 1)];
    return key;
}

std::vector<double> CQ7ExactAnalysis::Counters(const double* pays) const
{
    const long d = DistinctCards();
    std::vector<double> counters(static_cast<size_t>(m_offsets[kReels + 1]), 0.0);
    long kept[kReels];
    // Multisets of `count` ascending cards from `from` on, the largest first
    // so that F(K + y) is there before F(K).
    for (long count = kReels; count >= 0; --count) {
        // The lambda receives itself as a parameter because it cannot name itself while it is
        // being defined. Starting each depth at the previous card visits every multiset once.
        auto walk = [&](auto& self, long depth, long from) -> void {
            if (depth == count) {
                double f = 0;
                if (count == kReels) {
                    long ids[kReels];
                    for (long i = 0; i < kReels; ++i)
                        ids[i] = m_cards[static_cast<size_t>(kept[i])];
                    f = pays[Classify(ids)];
                } else {
                    for (long y = 0; y < d; ++y) {
                        // The added card may be lower than those kept; KeyOf sorts, so the key is
                        // right all the same.
                        kept[count] = y;
                        f += static_cast<double>(m_counts[static_cast<size_t>(y)])
                            * counters[static_cast<size_t>(KeyOf(kept, count + 1))];
                    }
                }
                // As a check, if every class paid 1, F would be stops to the power of the free
                // reels: 400 for three cards kept on a strip of 20.
                counters[static_cast<size_t>(KeyOf(kept, count))] = f;
                return;
            }
            for (long card = from; card < d; ++card) {
                kept[depth] = card;
                self(self, depth + 1, card);
            }
        };
        walk(walk, 0, 0);
    }
    return counters;
}

// The numbers must come in ascending order, since the keys below are summed as in KeyOf but
// without its sort.
void CQ7ExactAnalysis::ExpectAll(const std::vector<double>& counters, const long* numbers, double* values) const
{
    // The key of the cards at each subset of the reels (ascending cards stay
    // ascending in any subset).
    double at[32];
    for (long mask = 0; mask < 32; ++mask) {
        long kept[kReels];
        long count = 0;
        for (long r = 0; r < kReels; ++r)
            if (mask & (1L << r))
                kept[count++] = numbers[r];
        long key = m_offsets[count];
        for (long i = 0; i < count; ++i)
            key += m_choose[static_cast<size_t>(kept[i] + i)][static_cast<size_t>(i + 1)];
        at[mask] = counters[static_cast<size_t>(key)];
    }
    // A reel that moves has stops - 1 places to go, so the strip needs at least two stops. Two
    // open reels on 20 stops give 19 * 19 = 361 ways.
    double ways[kReels + 1] = { 1 };
    for (long j = 1; j <= kReels; ++j)
        ways[j] = ways[j - 1] * static_cast<double>(m_stops - 1);
    for (long flags = 0; flags < 32; ++flags) {
        const long open = 31 & ~flags;
        // For open = 5 the subsets are 5, 4, 1 and 0. The loop breaks after 0 because (0 - 1) &
        // open would start again at open.
        double sum = 0;
        // Every subset of the open reels, from all of them down to none.
        for (long subset = open;; subset = (subset - 1) & open) {
            const long sign = __builtin_popcountl(static_cast<unsigned long>(subset)) % 2 ? -1 : 1;
            // With one open reel this is F(held) - F(held plus the card it left): all its stops,
            // less those showing the old card, plus the one stop added back by neither.
            sum += static_cast<double>(sign) * at[flags | subset];
            if (subset == 0)
                break;
        }
        values[flags] = sum / ways[__builtin_popcountl(static_cast<unsigned long>(open))];
    }
}

template <class TVisit> void CQ7ExactAnalysis::EachFirst(TVisit&& visit) const
{
    const long d = DistinctCards();
    const double stops = static_cast<double>(m_stops);
    long n[kReels];
    for (n[0] = 0; n[0] < d; ++n[0])
        for (n[1] = n[0]; n[1] < d; ++n[1])
            for (n[2] = n[1]; n[2] < d; ++n[2])
                for (n[3] = n[2]; n[3] < d; ++n[3])
                    for (n[4] = n[3]; n[4] < d; ++n[4]) {
                        // The first result's chance: its orders times each
                        // card's stops.
                        double chance = 120;
                        // Divides the 120 orders by the factorial of each group of equal cards:
                        // two of one and three of another leave 120 / (2 * 6) = 10.
                        for (long i = 0; i < kReels;) {
                            long j = i;
                            while (j < kReels && n[j] == n[i])
                                ++j;
                            for (long m = 2; m <= j - i; ++m)
                                chance /= static_cast<double>(m);
                            i = j;
                        }
                        for (long i = 0; i < kReels; ++i)
                            chance *= static_cast<double>(m_counts[static_cast<size_t>(n[i])]) / stops;
                        visit(n, chance);
                    }
}

double CQ7ExactAnalysis::HoldValue(const long* cards, long flags, const double* pays) const
{
    std::array<long, kReels> reels { 0, 1, 2, 3, 4 };
    long numbers[kReels];
    for (long r = 0; r < kReels; ++r) {
        numbers[r] = NumberOf(cards[r]);
        if (numbers[r] < 0)
            return 0;
    }
    std::stable_sort(reels.begin(), reels.end(), [&](long a, long b) { return numbers[a] < numbers[b]; });
    long sorted[kReels];
    long sortedFlags = 0;
    for (long i = 0; i < kReels; ++i) {
        sorted[i] = numbers[reels[static_cast<size_t>(i)]];
        // Moves each hold bit from its reel to its sorted place. With the card numbers 7, 2, 5, 5,
        // 0, reel 0 sorts last, so flag 1 becomes 16.
        if (flags & (1L << reels[static_cast<size_t>(i)]))
            sortedFlags |= 1L << i;
    }
    double values[32];
    ExpectAll(Counters(pays), sorted, values);
    return values[sortedFlags];
}

CQ7ExactAnalysis::TBest CQ7ExactAnalysis::Analyse(const double* pays) const
{
    TBest best;
    best.holds.assign(static_cast<size_t>(m_offsets[kReels + 1] - m_offsets[kReels]), 0);
    const std::vector<double> counters = Counters(pays);
    EachFirst([&](const long* n, double chance) {
        double values[32];
        ExpectAll(counters, n, values);
        double bestValue = -1;
        long bestFlags = 0;
        long bestHeld = kReels + 1;
        for (long flags = 0; flags < 32; ++flags) {
            const long held = __builtin_popcountl(static_cast<unsigned long>(flags));
            const double value = values[flags];
            // Equal holds can differ in their last bits after the sums and divisions, so values
            // within 1e-12 count as a tie. Flags run upwards and the held count must be strictly
            // smaller, which leaves the lower flags in place when both tie.
            if (value > bestValue + 1e-12 || (value > bestValue - 1e-12 && held < bestHeld)) {
                bestValue = value;
                bestFlags = flags;
                bestHeld = held;
            }
        }
        best.holds[static_cast<size_t>(IndexOf(n))] = static_cast<uint8_t>(bestFlags);
        best.exactReturn += chance * bestValue;
    });
    return best;
}

void CQ7ExactAnalysis::ClassChances(const TBest& best, double* chances) const
{
    for (long handClass = 0; handClass < kQ7ExactClasses; ++handClass) {
        // Paying 1 for one class and 0 for the rest turns the expectation into that class's
        // probability. The holds come from best and are not chosen again for these pays.
        double pays[kQ7ExactClasses] = {};
        pays[handClass] = 1;
        const std::vector<double> counters = Counters(pays);
        double sum = 0;
        EachFirst([&](const long* n, double chance) {
            double values[32];
            ExpectAll(counters, n, values);
            sum += chance * values[best.holds[static_cast<size_t>(IndexOf(n))]];
        });
        chances[handClass] = sum;
    }
}

long CQ7ExactAnalysis::HoldOf(const TBest& best, const long* cards) const
{
    // The reels ordered by their cards' numbers (insertion: five reels, the
    // first of equal cards first).
    long reels[kReels];
    long sorted[kReels];
    for (long r = 0; r < kReels; ++r) {
        const long number = NumberOf(cards[r]);
        if (number < 0)
            return 0;
        long j = r;
        // The strict comparison keeps equal cards in reel order, the same order HoldValue gets
        // from its stable sort.
        for (; j > 0 && sorted[j - 1] > number; --j) {
            sorted[j] = sorted[j - 1];
            reels[j] = reels[j - 1];
        }
        sorted[j] = number;
        reels[j] = r;
    }
    const long flags = best.holds[static_cast<size_t>(IndexOf(sorted))];
    long out = 0;
    // Turns sorted places back into reels: with the numbers 7, 2, 5, 5, 0, a stored hold of 16
    // becomes bit 0, the reel showing 7.
    for (long i = 0; i < kReels; ++i)
        if (flags & (1L << i))
            out |= 1L << reels[i];
    return out;
}
