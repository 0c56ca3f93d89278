#pragma once
// The pirate slot played headless by its machine's rules, for the return to
// player: each spin draws its outcome with the framework's random numbers
// as the server machine does, the bonus flags carry from spin to spin, and
// the pay, the bonus coins and the mega jackpot (in coins of the coin value)
// are summed per coin bet.

#include "GameTables.h"
#include "common/game/TReturnSums.h"

class CZw2Simulation {
public:
    // coins 1 to 4; the coin value prices the mega jackpot in coins.
    CZw2Simulation(long coins, double coinValue);

    // One spin; its return goes into the sums.
    void Spin();

    long Spins() const { return m_sums.rounds; }
    // The mean of the coins won per coin bet, and its standard error.
    double Return() const { return m_sums.Mean(); }
    double StandardError() const { return m_sums.StandardError(); }
    long Bonuses() const { return m_bonuses; }

private:
    long m_coins;
    double m_megaCoins;
    long m_flags[kZw2Reels] = {};
    TReturnSums m_sums;
    long m_bonuses = 0;
};
