#include "common/game/machine/CReelSimulation.h"

#include <cmath>

#include "corekit/xRandom.h"

CReelSimulation::CReelSimulation(const TReelGame& game, long bet)
    : m_game(game)
    , m_bet(bet)
{
}

void CReelSimulation::Spin()
{
    long symbols[kReelMaxReels];
    for (long reel = 0; reel < m_game.reels; ++reel)
        symbols[reel] = xReelSymbol(m_game, reel, static_cast<long>(xRand(static_cast<uint32_t>(m_game.stops))));
    long won = 0;
    const long winId = xEvaluateReels(m_game, symbols, m_bet, &won);
    const double value = static_cast<double>(won) / static_cast<double>(m_bet);
    m_sum += value;
    m_squares += value * value;
    if (winId >= 0 && winId < 64)
        ++m_winIds[winId];
    ++m_spins;
}

double CReelSimulation::Return() const
{
    return m_spins ? m_sum / static_cast<double>(m_spins) : 0.0;
}

double CReelSimulation::StandardError() const
{
    if (m_spins < 2)
        return 0;
    const double n = static_cast<double>(m_spins);
    const double mean = m_sum / n;
    const double variance = (m_squares - n * mean * mean) / (n - 1);
    return std::sqrt(variance > 0 ? variance / n : 0.0);
}

long CReelSimulation::WinIdCount(long winId) const
{
    return winId >= 0 && winId < 64 ? m_winIds[winId] : 0;
}
