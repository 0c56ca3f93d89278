#pragma once
// Video poker worked out exactly, apart from the game's code (an evaluator
// and pay tables of its own): for every one of the 2 598 960 dealt hands
// the expectation of each of its 32 holds over every draw of the 47 cards
// left, the best hold, and so the return of the best play, for the tests
// and for the benchmark's simulation, which plays the best holds it found.
//
// The counting: every final hand adds its pay to a counter of each of its
// 32 card subsets; a dealt hand's hold H then draws to the final hands that
// hold H and none of the cards thrown away, which inclusion and exclusion
// over the dealt cards reads from the 32 counters of the dealt hand's
// subsets.

#include <cstdint>
#include <vector>

// Pay tables per coin bet: one coin to four pay the royal flush 250 a coin,
// five coins 1000 a coin; everything else alike.
enum class EQfPays { PerCoinBelowFive, FiveCoins };

// Hand classes of the analyser (the game's win ids).
constexpr long kQfClasses = 11;

class CQfExactAnalysis {
public:
    static constexpr uint32_t kHands = 2598960;

    // Counts every final hand (the counters of both pay tables).
    CQfExactAnalysis();

    // The class of five card ids (0 no pay, 2 jacks or better ... 10 royal).
    static long Classify(const long* cards);
    // The index of five distinct card ids (any order) among all C(52,5).
    static uint32_t HandIndex(const long* cards);
    // The five card ids of an index, ascending.
    static void HandOf(uint32_t index, long* cards);
    // Pay per coin of a class under a pay table.
    static double Pay(long handClass, EQfPays pays);

    // The expectation of each hold (bit 4 the first card ... bit 0 the fifth,
    // as the machine's hold flags) of the dealt hand, per coin.
    void HoldValues(const long* cards, EQfPays pays, double* values) const;
    // The best hold and its expectation (ties: the hold that keeps fewer
    // cards, then the lower flags).
    long BestHold(const long* cards, EQfPays pays, double* value) const;

    // Every dealt hand's best hold, by HandIndex of its ascending cards (the
    // flags refer to the ascending order); the return of the best play.
    struct TBest {
        std::vector<uint8_t> holds;
        double exactReturn = 0;
    };
    TBest Analyse(EQfPays pays) const;
    // The hold flags (in the dealt order of `cards`) that the table of
    // Analyse holds for the hand.
    static long HoldOf(const std::vector<uint8_t>& holds, const long* cards);

    // Final hands of each class among all C(52,5).
    const long* ClassCounts() const { return m_classCounts; }

private:
    // The counter of a card subset (0 to 5 ascending ids) under a table.
    double Counter(const long* subset, long size, EQfPays pays) const;

    std::vector<double> m_counters[6][2]; // by subset size and pay table
    long m_classCounts[kQfClasses] = {};
};
