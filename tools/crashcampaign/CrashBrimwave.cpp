// The pirate slot's player of the crash campaign.
#include <memory>

#include "CVzMachineClientTable.h"
#include "CVzMachineServerTable.h"
#include "CrashMachine.h"

const TCrashGame& xCrashGame()
{
    // 1090003 goes both to the machine and to the bet code lookup, so the two must change
    // together. The multiple 1 means each booked stake equals its bet.
    static const TCrashGame game {
        [] {
            return std::make_unique<TCrashMachine<CVzMachineServerTable, CVzMachineClientTable>>(
                1090003, TCrashMachineButtons { kZw2CtlInsert, kZw2CtlBetMax, kZw2CtlCashOut, 0 });
        },
        [] { return xCrashMachineBetCode<CVzMachineServerTable>(1090003); }, { 1 }, { 0 }
    };
    return game;
}
