/*
 * Draws and values one line per spin without credits or booking, and collects the returns and win
 * ids.
 */
#include "common/game/machine/CReelSimulation.h"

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
    // A win of 6 on a bet of 3 adds 2.0; the bet must not be 0.
    m_sums.Add(static_cast<double>(won) / static_cast<double>(m_bet));
    if (winId >= 0 && winId < 64)
        ++m_winIds[winId];
}

long CReelSimulation::WinIdCount(long winId) const
{
    return winId >= 0 && winId < 64 ? m_winIds[winId] : 0;
}
