/*
 * Works out the return of calling strategies by counting instead of dealing at random. The
 * CVqExactReturn constructor ranks every five-card hand, counts for each one the dealer hands it
 * beats, ties or loses to, and stores the mean result of a call. Evaluate then sums these stored
 * results for a given set of calling hands. CallNetByHand goes through the dealer hands of one
 * seat directly, without the stored counts. Hands are addressed by their colex index, which
 * depends on the binomial table the constructor fills first.
 */
#include "ExactReturn.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace {

// The pay rules, restated: what the call pays to 1 by category, the jackpot
// side bet's wins by category (the local jackpot of 5000: a tenth for a
// straight flush), and the net results of a called hand per ante.
constexpr double kCallPays[11] = { 0, 1, 1, 2, 3, 4, 5, 7, 20, 50, 100 };
constexpr double kJackpotWins[11] = { 0, 0, 0, 0, 0, 0, 50, 100, 500, 500, 5000 };
constexpr double kNotQualified = 1;
// The ante of 1 and the call of 2 are both gone.
constexpr double kLost = -3;
constexpr double kTie = 3;

// Binomial coefficients, s_choose[n][k] being the number of ways to pick k of n cards. Colex,
// HandCards and the sizes of the subset counters all read it, so FillChoose has to run before
// them.
uint32_t s_choose[53][6];

void FillChoose()
{
    for (int n = 0; n <= 52; ++n) {
        s_choose[n][0] = 1;
        for (int k = 1; k <= 5; ++k)
            s_choose[n][k] = n == 0 ? 0 : s_choose[n - 1][k - 1] + s_choose[n - 1][k];
    }
}

// The subset's index among the subsets of its size (cards ascending).
uint32_t Colex(const int* cards, int count)
{
    // The card at position i adds C(card, i + 1), which numbers the subsets from 0 without gaps:
    // cards 0 1 2 3 4 give 0 and cards 0 1 2 3 5 give 1. Cards out of order would give another
    // subset's index.
    uint32_t index = 0;
    for (int i = 0; i < count; ++i)
        index += s_choose[cards[i]][i + 1];
    return index;
}

// A hand's strength as one number: the category (0 high card to 8 straight
// flush) above the ranks that decide within it, most significant first;
// ranks 2 to 14 (the ace 14, or 1 in the five-high straight). Also the
// game's category (0 nothing, 1 high card with a jack or better, 2 pair ...
// 10 royal flush).
uint32_t HandStrength(const int* cards, uint8_t* category)
{
    int ranks[5];
    bool flush = true;
    for (int i = 0; i < 5; ++i) {
        // Ids run in blocks of 13 per suit with the ace first: 0 is an ace (14), 1 a two, 12 a
        // king, 13 the next ace.
        ranks[i] = cards[i] % 13 == 0 ? 14 : cards[i] % 13 + 1;
        flush = flush && cards[i] / 13 == cards[0] / 13;
    }
    int count[15] = {};
    for (int rank : ranks)
        ++count[rank];
    // Ranks ordered by how often they come, then by rank.
    std::array<int, 5> order {};
    int n = 0;
    for (int times = 4; times >= 1; --times)
        for (int rank = 14; rank >= 2; --rank)
            if (count[rank] == times)
                for (int i = 0; i < times; ++i)
                    order[static_cast<size_t>(n++)] = rank;
    bool straight = false;
    int high = order[0];
    // The most frequent rank stands first, so a count of 1 here means five different ranks, and a
    // span of 4 then proves a straight. Ace followed by five can only be A 5 4 3 2; the ace is
    // rewritten as 1 so that this straight ranks below the six-high one.
    if (count[order[0]] == 1) {
        if (order[0] - order[4] == 4) {
            straight = true;
        } else if (order[0] == 14 && order[1] == 5) {
            straight = true;
            high = 5;
            order = { 5, 4, 3, 2, 1 };
        }
    }
    int kind = 0;
    uint8_t game = 0;
    const int top = count[order[0]];
    // The first rank after the leading group: 9 9 9 4 4 has top 3, so order[3] is a four with
    // count 2, a full house.
    const int second = count[order[top]];
    if (straight && flush) {
        kind = 8;
        game = high == 14 ? 10 : 9;
    } else if (top == 4) {
        kind = 7;
        game = 8;
    } else if (top == 3 && second == 2) {
        kind = 6;
        game = 7;
    } else if (flush) {
        kind = 5;
        game = 6;
    } else if (straight) {
        kind = 4;
        game = 5;
    } else if (top == 3) {
        kind = 3;
        game = 4;
    } else if (top == 2 && second == 2) {
        kind = 2;
        game = 3;
    } else if (top == 2) {
        kind = 1;
        game = 2;
    } else {
        game = order[0] >= 11 ? 1 : 0;
    }
    *category = game;
    // Four bits per rank let the first differing rank decide, and the category above them
    // outweighs all ranks. Ace, king, four, three, two becomes hex ED432, while any pair is at
    // least hex 100000.
    uint32_t value = static_cast<uint32_t>(kind);
    for (int rank : order)
        value = value * 16 + static_cast<uint32_t>(rank);
    return value;
}

// The weakest hand that qualifies the dealer: ace, king, four, three, two.
uint32_t QualifyingFloor()
{
    const int cards[5] = { 0, 14, 16, 28, 12 }; // A, 2, 3, 4 of mixed suits, K
    uint8_t category = 0;
    return HandStrength(cards, &category);
}

// Counters of every card subset of one to five cards: how many hands added
// so far hold it; the empty subset is the number added.
class CSubsetCounts {
public:
    CSubsetCounts()
    {
        for (int k = 1; k <= 5; ++k)
            m_counts[k].assign(s_choose[52][k], 0);
    }
    void Add(const int* cards)
    {
        ++m_total;
        ForEachSubset(cards, [this](int size, uint32_t index) { ++m_counts[size][index]; });
    }
    // Hands added that share no card with these.
    uint32_t Disjoint(const int* cards) const
    {
        // Inclusion and exclusion: subsets of odd size are subtracted, those of even size added.
        // One counted hand sharing two cards with these gives 1 - 2 + 1 = 0, one sharing none
        // stays 1. The sum is signed because it can dip below zero on the way.
        int64_t sum = m_total;
        ForEachSubset(cards, [this, &sum](int size, uint32_t index) {
            const int64_t value = m_counts[size][index];
            sum += size % 2 ? -value : value;
        });
        return static_cast<uint32_t>(sum);
    }

private:
    template <typename F> static void ForEachSubset(const int* cards, F each)
    {
        // The masks 1 to 31 are the non-empty subsets of five cards. Picking bits from low to high
        // keeps each subset ascending, as Colex needs, provided the cards come in ascending.
        for (int mask = 1; mask < 32; ++mask) {
            int subset[5];
            int size = 0;
            for (int i = 0; i < 5; ++i)
                if (mask & (1 << i))
                    subset[size++] = cards[i];
            each(size, Colex(subset, size));
        }
    }
    uint32_t m_total = 0;
    std::vector<uint32_t> m_counts[6];
};

void HandCards(uint32_t index, int* cards)
{
    // Decodes a colex index of five cards, highest card first.
    int k = 5;
    // Takes the largest card whose coefficient still fits, then goes on with the remainder and one
    // card fewer. Index 1 yields card 5, then 3, 2, 1, 0. Filling from the back leaves the array
    // ascending, ready for Colex and the subset counters.
    for (int c = 51; k > 0; --c) {
        if (s_choose[c][k] <= index) {
            index -= s_choose[c][k];
            cards[--k] = c;
        }
    }
}

// Not owned: the tables set here must outlive their use by the strategy. A strategy is a plain
// function pointer without data of its own, so it reaches them through this variable.
const CVqExactReturn* s_tables = nullptr;

} // namespace

uint32_t CVqExactReturn::Strength(const long* given, uint8_t* category)
{
    int cards[5];
    for (int i = 0; i < 5; ++i)
        cards[i] = static_cast<int>(given[i]);
    return HandStrength(cards, category);
}

// Tries all 1,533,939 dealer hands that the 47 other cards can form and averages the result per
// ante. The five seat ids must be distinct and within 0 to 51, since left has room for exactly 47
// cards.
double CVqExactReturn::CallNetByHand(const long* seat)
{
    uint8_t category = 0;
    const uint32_t strength = Strength(seat, &category);
    const uint32_t floor = QualifyingFloor();
    bool used[52] = {};
    for (int i = 0; i < 5; ++i)
        used[seat[i]] = true;
    int left[47];
    int n = 0;
    for (int card = 0; card < 52; ++card)
        if (!used[card])
            left[n++] = card;
    double sum = 0;
    double hands = 0;
    int d[5];
    for (int a = 0; a < 47; ++a)
        for (int b = a + 1; b < 47; ++b)
            for (int c = b + 1; c < 47; ++c)
                for (int e = c + 1; e < 47; ++e)
                    for (int f = e + 1; f < 47; ++f) {
                        d[0] = left[a];
                        d[1] = left[b];
                        d[2] = left[c];
                        d[3] = left[e];
                        d[4] = left[f];
                        uint8_t dealerCategory = 0;
                        const uint32_t dealer = HandStrength(d, &dealerCategory);
                        hands += 1;
                        if (dealer < floor)
                            sum += kNotQualified;
                        else if (strength > dealer)
                            sum += 1 + 2 * kCallPays[category];
                        else if (strength == dealer)
                            sum += kTie;
                        else
                            sum += kLost;
                    }
    return sum / hands;
}

uint32_t CVqExactReturn::HandIndex(const long* given)
{
    int cards[5];
    for (int i = 0; i < 5; ++i)
        cards[i] = static_cast<int>(given[i]);
    // Callers may pass the cards in any order; the copy is sorted because Colex needs them
    // ascending.
    std::sort(cards, cards + 5);
    return Colex(cards, 5);
}

CVqExactReturn::CVqExactReturn()
{
    FillChoose();
    m_category.resize(kHands);
    std::vector<uint32_t> strength(kHands);
    for (uint32_t i = 0; i < kHands; ++i) {
        int cards[5];
        HandCards(i, cards);
        strength[i] = HandStrength(cards, &m_category[i]);
    }
    std::vector<uint32_t> order(kHands);
    std::iota(order.begin(), order.end(), 0u);
    // From weakest to strongest, so that during the sweep below the counters hold just the hands
    // weaker than the current group.
    std::sort(order.begin(), order.end(), [&strength](uint32_t a, uint32_t b) { return strength[a] < strength[b]; });

    const uint32_t floor = QualifyingFloor();
    const double dealerHands = s_choose[47][5];
    std::vector<uint32_t> notQualified(kHands);
    std::vector<uint32_t> below(kHands);
    m_callNet.assign(kHands, 0);
    m_bestCalls.assign(kHands, false);
    CSubsetCounts counts;
    bool floorPassed = false;
    for (size_t start = 0; start < order.size();) {
        size_t end = start;
        const uint32_t value = strength[order[start]];
        while (end < order.size() && strength[order[end]] == value)
            ++end;
        // Taken once, at the first group that reaches the floor and before that group is added:
        // the counters then hold exactly the hands that do not qualify.
        if (!floorPassed && value >= floor) {
            floorPassed = true;
            for (uint32_t i = 0; i < kHands; ++i) {
                int cards[5];
                HandCards(i, cards);
                notQualified[i] = counts.Disjoint(cards);
            }
        }
        // Each group of equal strength takes three passes: count the weaker hands, add the whole
        // group, count again. The difference between the two counts is the ties, so no hand of the
        // group may be added before the first pass is done.
        for (size_t at = start; at < end; ++at) {
            int cards[5];
            HandCards(order[at], cards);
            below[order[at]] = counts.Disjoint(cards);
        }
        for (size_t at = start; at < end; ++at) {
            int cards[5];
            HandCards(order[at], cards);
            counts.Add(cards);
        }
        for (size_t at = start; at < end; ++at) {
            int cards[5];
            const uint32_t hand = order[at];
            HandCards(hand, cards);
            const uint32_t belowOrEqual = counts.Disjoint(cards);
            // Before the floor is passed, every dealer hand that does not
            // qualify is still to be counted; those hands cannot beat a
            // qualified dealer.
            if (!floorPassed) {
                m_callNet[hand] = -1; // filled in below
                continue;
            }
            // The four counts cover each possible dealer hand once and add up to dealerHands.
            // Neither subtraction can go below zero, since a hand at or above the floor has all
            // the unqualified hands beneath it.
            const TVqCalledClass outcomes { 1, static_cast<double>(notQualified[hand]),
                static_cast<double>(below[hand] - notQualified[hand]), static_cast<double>(belowOrEqual - below[hand]),
                dealerHands - belowOrEqual };
            Settle(hand, outcomes);
        }
        start = end;
    }
    // Hands below the floor win only against a dealer who does not qualify.
    for (size_t at = 0; at < order.size() && strength[order[at]] < floor; ++at) {
        const uint32_t hand = order[at];
        const double q0 = notQualified[hand];
        Settle(hand, TVqCalledClass { 1, q0, 0, 0, dealerHands - q0 });
    }
}

// Called once for each hand, either in the sweep or in the loop for hands below the floor; a
// second call would count the hand twice in the class sums.
void CVqExactReturn::Settle(uint32_t hand, const TVqCalledClass& outcomes)
{
    const uint8_t category = m_category[hand];
    const double dealerHands = s_choose[47][5];
    m_callNet[hand] = (outcomes.notQualified * kNotQualified + outcomes.seatAhead * (1 + 2 * kCallPays[category])
                          + outcomes.ties * kTie + outcomes.dealerAhead * kLost)
        / dealerHands;
    // Folding costs exactly the ante, so a call is better as soon as its mean result is above -1;
    // at exactly -1 the hand folds.
    const bool best = m_callNet[hand] > -1.0;
    m_bestCalls[hand] = best;
    const auto add = [&outcomes](TVqCalledClass& sum) {
        sum.hands += outcomes.hands;
        sum.notQualified += outcomes.notQualified;
        sum.seatAhead += outcomes.seatAhead;
        sum.ties += outcomes.ties;
        sum.dealerAhead += outcomes.dealerAhead;
    };
    if (category >= 2)
        add(m_pairCalls[category]);
    if (best)
        add(m_bestClassCalls[category]);
}

double CVqExactReturn::JackpotWin(long category)
{
    return category >= 0 && category < 11 ? kJackpotWins[category] : 0;
}

// The calls are indexed by colex index and need an entry for every hand. All hands weigh the same,
// and a fold loses the ante and the jackpot bet. Adding 1 turns the mean net result into a return:
// a mean of -0.05 gives 0.95.
TVqExactReturn CVqExactReturn::Evaluate(const std::vector<bool>& calls) const
{
    double main = 0;
    double side = 0;
    double called = 0;
    for (uint32_t i = 0; i < kHands; ++i) {
        if (calls[i]) {
            main += m_callNet[i];
            side += kJackpotWins[m_category[i]] - 1;
            called += 1;
        } else {
            main -= 1;
            side -= 1;
        }
    }
    return { 1 + main / kHands, 1 + side / kHands, called / kHands };
}

TVqExactReturn CVqExactReturn::PairOrBetter() const
{
    std::vector<bool> calls(kHands);
    for (uint32_t i = 0; i < kHands; ++i)
        calls[i] = m_category[i] >= 2;
    return Evaluate(calls);
}

TVqExactReturn CVqExactReturn::BestWithoutUpCard() const
{
    return Evaluate(m_bestCalls);
}

bool CVqExactReturn::BestCalls(const long* cards) const
{
    return m_bestCalls[HandIndex(cards)];
}

void xVqUseExactTables(const CVqExactReturn* tables)
{
    s_tables = tables;
}

long xVqBestWithoutUpCardStrategy(CPokerCalc&, const long* seat, long)
{
    // 1 calls and 2 folds, the values of kVqActionCall and kVqActionFold. With no tables set,
    // every hand folds.
    return s_tables && s_tables->BestCalls(seat) ? 1 : 2;
}
