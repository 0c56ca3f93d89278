#pragma once
// The poker reel machine played headless by its machine's rules, for the
// return to player: each hand makes a first spin that may stop every reel
// anywhere, a strategy chooses the holds from the five cards shown, the
// second spin moves every reel not held, and the hand is valued and paid by
// the pay table at the simulation's bet (the server machine's reels, draws
// and evaluator).

#include <functional>

#include "CMLSlotHandCalc.h"
#include "CMLSlotReelHandler.h"
#include "GameTables.h"
#include "common/game/TReturnSums.h"

// A strategy answers the hold flags (bit r holds reel r) for the five card
// ids of the first spin, reel 1 first.
using TQ7Strategy = std::function<long(const long* cards)>;

class CMLSlotSimulation {
public:
    // The data outlives the simulation.
    CMLSlotSimulation(const TQ7ReelData& data, long bet, TQ7Strategy strategy);

    // One hand; its return goes into the sums.
    void PlayHand();

    long Hands() const { return m_sums.rounds; }
    // The mean of the coins won per coin bet, and its standard error.
    double Return() const { return m_sums.Mean(); }
    double StandardError() const { return m_sums.StandardError(); }
    long ClassCount(long handClass) const
    {
        return handClass >= 0 && handClass < kQ7Classes ? m_classes[handClass] : 0;
    }

private:
    long m_bet;
    TQ7Strategy m_strategy;
    CMLSlotHandCalc m_calc;
    CMLSlotReelHandler m_reels;
    TStopDraw m_draw; // empty: the framework's random numbers
    TReturnSums m_sums;
    long m_classes[kQ7Classes] = {};
};
