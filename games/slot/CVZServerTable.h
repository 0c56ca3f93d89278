#pragma once
// The server table of the three-reel slot: four machines (CVZServerMachine),
// each spun on its own; the table id's variant gives the limits script and
// the booking codes.

#include "GameTables.h"
#include "common/game/machine/CReelServerMachine.h"
#include "common/game/machine/CReelServerTable.h"

class CVZServerMachine : public CReelServerMachine {
public:
    using CReelServerMachine::CReelServerMachine;
};

class CVZServerTable : public CReelServerTable {
public:
    CVZServerTable();

    // The variant of a table id; null when the id is none of the game's.
    static const TVzVariant* Variant(long tableId);
    // The variant's limits script (the file name, without folder); null with
    // "CVZServerTable::GetLimitsFileName(), unable to return limits
    // filename!" for a table id of no variant.
    static const char* GetLimitsFileName(long tableId);
    // The variant's booking codes; 0 with the error text for no variant.
    long GetBetLogID() override;
    long GetWinLogID() override;

    // A table id of no variant cannot book: it is refused.
    long ServerInit() override;

protected:
    CMachineServerBase* CreateMachine(long seat) override;
};
