#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// A slot that values one line played headless by its machine's rules, for
// the return to player: each spin draws every reel's stop with the
// framework's random numbers, as the server machine does, and values the
// line with the game's pay table; the returns per coin bet are summed.

#include "common/game/TReturnSums.h"
#include "common/game/machine/xReelPays.h"

class CReelSimulation {
public:
    CReelSimulation(const TReelGame& game, long bet);

    // One spin; its return goes into the sums.
    void Spin();

    long Spins() const { return m_sums.rounds; }
    // The mean of the coins won per coin bet, and its standard error.
    double Return() const { return m_sums.Mean(); }
    double StandardError() const { return m_sums.StandardError(); }
    // The spins of each win id (ids 0 to 63; higher ids are not counted).
    long WinIdCount(long winId) const;

private:
    const TReelGame& m_game;
    long m_bet;
    TReturnSums m_sums;
    long m_winIds[64] = {};
};

COMMON_PUBLIC_END
