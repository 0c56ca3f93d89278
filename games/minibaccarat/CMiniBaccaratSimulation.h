#pragma once
// Mini baccarat played headless by the table's rules, for the house edge of
// each bet: coups dealt from the table's six-deck shoe, cut anew whenever
// the cut card came out, a bet of 1 on each spot (tie, banker, player)
// settled as the server table settles it.

#include "CMiniBaccaratRules.h"
#include "CMiniBaccaratShoe.h"

class CMiniBaccaratSimulation {
public:
    CMiniBaccaratSimulation() = default;

    // One coup; the results go into the sums. 0 when the shoe fails.
    long PlayCoup();
    long Play(long coups);

    long Coups() const { return m_coups; }
    // The coups each hand won (kZqtWinPlayer, kZqtWinBanker, kZqtWinTie).
    long Wins(long outcome) const;
    // The house edge of a bet of 1 on the spot (kZqtSpotTie, ...): minus its
    // mean net result, pushes counted; and its standard error.
    double Edge(long spot) const;
    double StandardError(long spot) const;

private:
    struct TSums {
        double sum = 0;
        double squares = 0;
    };

    CMiniBaccaratShoe m_shoe;
    long m_coups = 0;
    long m_wins[4] = {};
    TSums m_sums[kZqtSpots];
};
