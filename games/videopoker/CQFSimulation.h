#pragma once
// Video poker played headless by the machine's rules, for the return to
// player: each hand shuffles a 52-card deck and deals five cards as the
// server machine does, a strategy chooses the holds, the cards not held are
// replaced from the same deck and the final hand is valued and paid by the
// game's rules at the simulation's bet.

#include <functional>

#include "GameTables.h"
#include "common/cards/CDeck.h"
#include "common/cards/CPokerCalc.h"
#include "common/game/TReturnSums.h"

// A strategy answers the hold flags (bit 4 the first card) for five dealt
// card ids.
using TQfStrategy = std::function<long(const long* cards)>;

class CQFSimulation {
public:
    CQFSimulation(long bet, TQfStrategy strategy);

    // One hand; its return goes into the sums.
    void PlayHand();

    long Hands() const { return m_sums.rounds; }
    // The mean of the coins won per coin bet, and its standard error.
    double Return() const { return m_sums.Mean(); }
    double StandardError() const { return m_sums.StandardError(); }
    long WinIdCount(long winId) const { return winId >= 0 && winId < kQfWinIds ? m_winIds[winId] : 0; }

private:
    long m_bet;
    TQfStrategy m_strategy;
    CDeck m_deck;
    CPokerCalc m_calc;
    TReturnSums m_sums;
    long m_winIds[kQfWinIds] = {};
};
