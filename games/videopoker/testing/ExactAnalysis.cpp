/*
 * Ranks card sets as numbers, so that a plain array can hold one total per set. The constructor
 * classes every five-card hand once and adds its pay to the total of each of its subsets.
 * HoldValues turns the 32 totals of a dealt hand into expectations, BestHold picks among them, and
 * Analyse repeats that for every hand. Hold flags follow the order of the cards passed in, while
 * ranks need ascending ids, so the methods sort and map back between the two.
 */
#include "ExactAnalysis.h"

#include <algorithm>

namespace {

constexpr long kCards = 52;

// Binomial coefficients C(n, k) for n up to 52.
struct TBinomials {
    uint32_t c[kCards + 1][6] = {};
    TBinomials()
    {
        for (long n = 0; n <= kCards; ++n) {
            c[n][0] = 1;
            // Row 0 has no row above it, so its entries past k = 0 are set to 0. Entries with n
            // below k come out 0 too, which Rank and HandOf rely on.
            for (long k = 1; k < 6; ++k)
                c[n][k] = n == 0 ? 0 : c[n - 1][k - 1] + c[n - 1][k];
        }
    }
};
const TBinomials s_binomials;

// The colex rank of an ascending subset.
uint32_t Rank(const long* subset, long size)
{
    // The ids must ascend and differ. {0, 1, 2, 3, 4} ranks 0 and {47, 48, 49, 50, 51} ranks
    // 2598959, the last index; the empty set ranks 0.
    uint32_t rank = 0;
    for (long i = 0; i < size; ++i)
        rank += s_binomials.c[subset[i]][i + 1];
    return rank;
}

const double kPayPerCoin[kQfClasses] = { 0, 0, 1, 2, 3, 4, 5, 7, 20, 50, 250 };
constexpr double kRoyalFiveCoins = 1000;

long PopCount(long bits)
{
    long count = 0;
    // Each pass clears the lowest set bit: 12 becomes 8, then 0, which counts 2.
    for (; bits; bits &= bits - 1)
        ++count;
    return count;
}

} // namespace

double CQfExactAnalysis::Pay(long handClass, EQfPays pays)
{
    if (handClass == 10 && pays == EQfPays::FiveCoins)
        return kRoyalFiveCoins;
    return kPayPerCoin[handClass];
}

long CQfExactAnalysis::Classify(const long* cards)
{
    // An id's quotient by 13 is its suit and the remainder its value: 0 the ace, 9 the ten, 12 the
    // king.
    int counts[13] = {};
    bool flush = true;
    for (long i = 0; i < 5; ++i) {
        ++counts[cards[i] % 13];
        flush = flush && cards[i] / 13 == cards[0] / 13;
    }
    int pairs = 0;
    int three = 0;
    int four = 0;
    bool highPair = false;
    int distinct = 0;
    for (int value = 0; value < 13; ++value) {
        distinct += counts[value] ? 1 : 0;
        if (counts[value] == 2) {
            ++pairs;
            // A pair of tens has value 9, so it is counted in pairs but ends as class 0.
            highPair = highPair || value == 0 || value >= 10;
        }
        three += counts[value] == 3 ? 1 : 0;
        four += counts[value] == 4 ? 1 : 0;
    }
    bool straight = false;
    bool royal = false;
    if (distinct == 5) {
        // Ace low up to ten-high (6-T) runs, or ten to ace.
        for (int low = 0; low <= 8 && !straight; ++low) {
            // All five values from low on must be present: low 0 is ace to five, low 8 is nine to
            // king.
            bool run = true;
            for (int v = low; v < low + 5; ++v)
                run = run && counts[v];
            straight = run;
        }
        // Ten to ace needs its own test because the ace has value 0 and the loop does not wrap
        // round.
        royal = counts[0] && counts[9] && counts[10] && counts[11] && counts[12];
        straight = straight || royal;
    }
    // The classes are tested from the highest down, so a full house returns 7 before its three of
    // a kind could return 4.
    if (straight && flush)
        return royal ? 10 : 9;
    if (four)
        return 8;
    if (three && pairs)
        return 7;
    if (flush)
        return 6;
    if (straight)
        return 5;
    if (three)
        return 4;
    if (pairs == 2)
        return 3;
    if (pairs == 1 && highPair)
        return 2;
    return 0;
}

uint32_t CQfExactAnalysis::HandIndex(const long* cards)
{
    long sorted[5];
    std::copy(cards, cards + 5, sorted);
    std::sort(sorted, sorted + 5);
    return Rank(sorted, 5);
}

void CQfExactAnalysis::HandOf(uint32_t index, long* cards)
{
    // Colex unranking from the highest card down.
    long n = kCards - 1;
    for (long i = 4; i >= 0; --i) {
        // Finds the largest id whose coefficient still fits in the index. It stops at 0 at the
        // latest, since C(0, k) is 0 here. Index 0 gives 4, 3, 2, 1, 0 from the top down.
        while (s_binomials.c[n][i + 1] > index)
            --n;
        cards[i] = n;
        index -= s_binomials.c[n][i + 1];
        --n;
    }
}

CQfExactAnalysis::CQfExactAnalysis()
{
    for (long size = 0; size <= 5; ++size)
        for (auto& counters : m_counters[size])
            counters.assign(s_binomials.c[kCards][size], 0.0);
    long hand[5];
    for (hand[0] = 0; hand[0] < kCards; ++hand[0])
        for (hand[1] = hand[0] + 1; hand[1] < kCards; ++hand[1])
            for (hand[2] = hand[1] + 1; hand[2] < kCards; ++hand[2])
                for (hand[3] = hand[2] + 1; hand[3] < kCards; ++hand[3])
                    for (hand[4] = hand[3] + 1; hand[4] < kCards; ++hand[4]) {
                        const long handClass = Classify(hand);
                        ++m_classCounts[handClass];
                        const double pays[2]
                            = { Pay(handClass, EQfPays::PerCoinBelowFive), Pay(handClass, EQfPays::FiveCoins) };
                        // The hand is already in the class counts. The two pay tables differ only
                        // in the royal flush, so a zero here means a zero in both and nothing is
                        // lost by skipping.
                        if (pays[1] == 0)
                            continue;
                        // The hand ascends, so each subset does too, as Rank needs. Mask 0 is the
                        // empty set, whose counter collects the pay of all hands.
                        for (long mask = 0; mask < 32; ++mask) {
                            long subset[5];
                            long size = 0;
                            for (long i = 0; i < 5; ++i)
                                if (mask & (1L << i))
                                    subset[size++] = hand[i];
                            const uint32_t rank = Rank(subset, size);
                            m_counters[size][0][rank] += pays[0];
                            m_counters[size][1][rank] += pays[1];
                        }
                    }
}

double CQfExactAnalysis::Counter(const long* subset, long size, EQfPays pays) const
{
    return m_counters[size][pays == EQfPays::FiveCoins ? 1 : 0][Rank(subset, size)];
}

void CQfExactAnalysis::HoldValues(const long* cards, EQfPays pays, double* values) const
{
    // Positions in ascending card order, so that subsets rank as sets.
    long order[5] = { 0, 1, 2, 3, 4 };
    std::sort(order, order + 5, [cards](long a, long b) { return cards[a] < cards[b]; });
    // g[set] starts as the counter of the set (a bit per ascending position)
    // and becomes, by inclusion and exclusion over the cards outside it, the
    // pay of the final hands that hold the set and no other dealt card.
    double g[32];
    for (long set = 0; set < 32; ++set) {
        long subset[5];
        long size = 0;
        for (long i = 0; i < 5; ++i)
            if (set & (1L << i))
                subset[size++] = cards[order[i]];
        g[set] = Counter(subset, size, pays);
    }
    // Each pass removes from the sets without one card the hands that contain it. With two cards a
    // and b, the empty set ends as N() - N(a) - N(b) + N(ab). The pays are whole numbers, so these
    // subtractions are exact.
    for (long bit = 0; bit < 5; ++bit)
        for (long set = 0; set < 32; ++set)
            if (!(set & (1L << bit)))
                g[set] -= g[set | (1L << bit)];
    for (long set = 0; set < 32; ++set) {
        // The hold flags of the same cards: bit 4 - position of each card.
        long flags = 0;
        for (long i = 0; i < 5; ++i)
            if (set & (1L << i))
                flags |= 1L << (4 - order[i]);
        const long drawn = 5 - PopCount(set);
        // Divides by the number of equally likely draws: holding two cards leaves C(47, 3) =
        // 16215, holding all five leaves 1.
        values[flags] = g[set] / static_cast<double>(s_binomials.c[kCards - 5][drawn]);
    }
}

long CQfExactAnalysis::BestHold(const long* cards, EQfPays pays, double* value) const
{
    double values[32];
    HoldValues(cards, pays, values);
    long best = 0;
    for (long flags = 1; flags < 32; ++flags) {
        const double margin = values[flags] - values[best];
        // Differences within 1e-12 count as ties, since the division rounds. In a dealt four of a
        // kind, holding the four or all five cards is worth 20 either way, and the four win.
        if (margin > 1e-12 || (margin > -1e-12 && PopCount(flags) < PopCount(best)))
            best = flags;
    }
    if (value)
        *value = values[best];
    return best;
}

CQfExactAnalysis::TBest CQfExactAnalysis::Analyse(EQfPays pays) const
{
    TBest best;
    best.holds.assign(kHands, 0);
    double sum = 0;
    long cards[5];
    for (uint32_t index = 0; index < kHands; ++index) {
        HandOf(index, cards);
        double value = 0;
        best.holds[index] = static_cast<uint8_t>(BestHold(cards, pays, &value));
        sum += value;
    }
    // Every dealt hand is equally likely, so the return is the plain mean of the best values.
    best.exactReturn = sum / kHands;
    return best;
}

long CQfExactAnalysis::HoldOf(const std::vector<uint8_t>& holds, const long* cards)
{
    long order[5] = { 0, 1, 2, 3, 4 };
    std::sort(order, order + 5, [cards](long a, long b) { return cards[a] < cards[b]; });
    long sorted[5];
    for (long i = 0; i < 5; ++i)
        sorted[i] = cards[order[i]];
    const long ascending = holds[Rank(sorted, 5)];
    long flags = 0;
    // Moves each flag from the ascending place to the dealt one. For cards 30, 5, 40, 10, 20 a
    // stored 16 holds the 5, dealt second, and becomes 8.
    for (long i = 0; i < 5; ++i)
        if (ascending & (1L << (4 - i)))
            flags |= 1L << (4 - order[i]);
    return flags;
}
