/*
 * Prices the mega jackpot in coins once, then plays spins that share the bonus flags and one set
 * of sums.
 */
#include "CZw2Simulation.h"

#include "corekit/xRandom.h"
#include "xZw2Outcome.h"

// At a coin value of 0.25 the jackpot is 5000 / 0.25 = 20000 coins.
CZw2Simulation::CZw2Simulation(long coins, double coinValue)
    : m_coins(coins)
    , m_megaCoins(coinValue > 0 ? xZw2MegaJackpot(coinValue) / coinValue : 0.0)
{
}

void CZw2Simulation::Spin()
{
    TZw2Spin spin;
    xZw2PlaySpin(xRand, m_coins, m_flags, &spin);
    double won = static_cast<double>(spin.pay + spin.bonusCoins);
    if (spin.megaJackpot)
        won += m_megaCoins;
    m_bonuses += spin.bonusId ? 1 : 0;
    m_sums.Add(won / static_cast<double>(m_coins));
}
