#pragma once
// Keno played headless by the table's own rules: every simulated draw is a
// production draw, and a ticket of each pick count (2 to 10) is settled
// against it at one stake value with the production pay lookup. It keeps
// the return (won per staked) of each pick count.

#include "CKenoNumbers.h"
#include "GameTables.h"
#include "common/game/TReturnSums.h"

class CKenoSimulation {
public:
    // The pay table and stake values the draws are settled with (copied).
    CKenoSimulation(const double* payTable, const double* values, long valueIndex);

    // Plays `draws` draws; 0 with the current error when a draw fails.
    long Play(long draws);

    // The return of the tickets of that many picks (2 to 10).
    const TReturnSums& Return(unsigned long picks) const { return m_returns[picks]; }
    long Draws() const { return m_draws; }

private:
    double m_payTable[kQkPayTableSize];
    double m_stake;
    long m_valueIndex;
    long m_draws = 0;
    TReturnSums m_returns[kQkMaxPicks + 1];
    // Kept from one Play to the next, so that a draw at a time costs no
    // allocation.
    CKenoNumbers m_draw;
    CKenoNumbers m_tickets[kQkMaxPicks + 1];
    bool m_ready = false;
};
