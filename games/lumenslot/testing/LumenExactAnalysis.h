#pragma once
// The poker reel machine worked out exactly, apart from the game's code (a
// classifier of its own, pays given per coin): five reels that share one
// strip, a first spin that stops each reel evenly anywhere, holds, and a
// second spin that moves each reel not held evenly to one of its other
// stops. For every first result (the five cards as a multiset: the order of
// the reels changes no class) the expectation of each hold is counted over
// every second result, the best hold kept (ties: fewer reels held, then the
// lower flags), and so the return of that play per coin bet.
//
// The counting: F(K), for a multiset K of up to five cards kept, is the sum
// of the pays of every way the other reels can show cards, each way weighed
// by the stops that show its cards (F(K) = sum over cards y of stops(y) *
// F(K + y), the pay of five cards at the end). A reel that must move from
// card u weighs its cards by stops less the one it leaves, and the product
// over the open reels of (stops - leaving u_j) opens by inclusion and
// exclusion into F of the held cards plus each subset of the left cards, so
// a hold's expectation is 2^open lookups.

#include <array>
#include <cstdint>
#include <vector>

constexpr long kQ7ExactClasses = 15;

class CQ7ExactAnalysis {
public:
    explicit CQ7ExactAnalysis(const std::vector<long>& strip);

    // The class (0 to 14) of five card ids that may repeat.
    static long Classify(const long* ids);

    struct TBest {
        // The best hold of each first result, by the rank of its multiset of
        // distinct-card numbers; bit i holds the i-th of them ascending.
        std::vector<uint8_t> holds;
        double exactReturn = 0;
    };
    // pays: coins per coin bet of each class.
    TBest Analyse(const double* pays) const;
    // The hold flags (bit r holds reel r, 0 to 4) of the best play for five
    // card ids in reel order; 0 for cards not on the strip.
    long HoldOf(const TBest& best, const long* cards) const;
    // The expected pay per coin of holding `flags` (bit r: reel r) on the
    // cards, counted over every second result.
    double HoldValue(const long* cards, long flags, const double* pays) const;
    // The chance of each class at the end of the best play.
    void ClassChances(const TBest& best, double* chances) const;

    long DistinctCards() const { return static_cast<long>(m_cards.size()); }

private:
    long NumberOf(long card) const;
    // The rank of five card numbers among the multisets of five.
    long IndexOf(const long* numbers) const;
    // The key of up to five card numbers (any order) in the table of F: the
    // multisets of each size ranked in the combinatorial number system,
    // after those of the smaller sizes.
    long KeyOf(const long* numbers, long count) const;
    // F of every multiset of up to five cards for the pays.
    std::vector<double> Counters(const double* pays) const;
    // The expectation of each of the 32 holds of five ascending card
    // numbers (bit i holds the i-th).
    void ExpectAll(const std::vector<double>& counters, const long* numbers, double* values) const;
    // Calls `visit` with every ascending first result and its chance.
    template <class TVisit> void EachFirst(TVisit&& visit) const;

    std::vector<long> m_cards; // the different card ids of the strip
    std::vector<long> m_counts; // their stops
    std::array<long, 52> m_numbers {}; // by card id: its number, -1 off the strip
    long m_stops = 0;
    long m_offsets[7] = {}; // the first key of each multiset size
    std::vector<std::vector<long>> m_choose; // binomials up to D + 4
};
