#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The server half of one machine of a slot that values one line: it spins
// the reels of its seat, values the line, books the spin and tells the
// table's clients. A spin runs whole inside one call: the stake leaves the
// machine's credits before the stops are drawn, the stake and the win are
// booked in one settlement, and only a booked spin is broadcast (a refused
// booking gives the stake back to the machine and tells the player).

#include "common/game/machine/CMachineServerBase.h"
#include "common/game/machine/CMachineServerTable.h"
#include "common/game/machine/xReelPays.h"

class CReelServerTable;

class CReelServerMachine : public CMachineServerBase {
public:
    CReelServerMachine(CReelServerTable& table, long seat);

    long Clear() override;
    // One spin of `bet` coins (1 to the game's most, checked by the table)
    // with the client's handle-pull value, echoed.
    EMachineAct Spin(long bet, long handlePull);

    long stops[kReelMaxReels];

protected:
    long MaxBet() const override;
    long StoreGame() override;
    long ReadGame() override;
    void TakeGame() override;
    const char* Name() const override;

private:
    CReelServerTable& m_reels;
    long m_readStops[kReelMaxReels] = {};
};

COMMON_PUBLIC_END
