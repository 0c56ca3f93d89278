#pragma once
// The server table of the four-reel slot: four machines (CX3QServerMachine),
// each spun on its own, and the bet a player sets on his machine relayed to
// the others.

#include "GameTables.h"
#include "common/game/machine/CReelServerMachine.h"
#include "common/game/machine/CReelServerTable.h"

class CX3QServerMachine : public CReelServerMachine {
public:
    using CReelServerMachine::CReelServerMachine;
};

class CX3QServerTable : public CReelServerTable {
public:
    CX3QServerTable();

    long BrCastBet(long seat, long bet);

protected:
    CMachineServerBase* CreateMachine(long seat) override;
    EMachineAct ActOwn(long message, long seat, const long* values) override;
};
