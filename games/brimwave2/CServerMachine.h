#pragma once
// The server half of one pirate slot machine: a spin runs whole inside one
// call. Everything that can refuse it (the coin value, the credits in the
// machine, the player's cash) is checked before anything is drawn; the
// outcome is drawn into a copy of the reels' bonus flags, the stake and the
// whole win are booked in one settlement, and only then do the flags, the
// credits and the clients see the spin. A spin that cannot be booked did
// not happen: nothing of it is kept or shown.
//
// The bonus flags belong to the machine, not to its player: seating,
// leaving and cashing out keep them.

#include "GameTables.h"
#include "common/game/machine/CMachineServerBase.h"

class CVzMachineServerTable;

class CServerMachine : public CMachineServerBase {
public:
    CServerMachine(CVzMachineServerTable& table, long seat);

    // One spin of 1 to 4 coins (the table checked the request) with the
    // client's handle-pull flag, echoed.
    EMachineAct SpinClick(long coins, long handlePull);
    bool HasBonusItems() const { return bonusFlags[0] || bonusFlags[1] || bonusFlags[2]; }

    long bonusFlags[kZw2Reels] = {};

protected:
    long MaxBet() const override { return kZw2MaxBet; }
    long StoreGame() override;
    long ReadGame() override;
    void TakeGame() override;
    const char* Name() const override { return "CServerMachine"; }

private:
    CVzMachineServerTable& m_zw;
    long m_readFlags[kZw2Reels] = {};
};
