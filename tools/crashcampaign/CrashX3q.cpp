// The four-reel slot's player of the crash campaign.
#include <memory>

#include "CX3QClientTable.h"
#include "CX3QServerTable.h"
#include "CrashMachine.h"

const TCrashGame& xCrashGame()
{
    // The table id stands both in the machine and in the bet code's lookup; the two must agree, or
    // the stakes are looked for under another table's code.
    static const TCrashGame game { [] {
                                      return std::make_unique<TCrashMachine<CX3QServerTable, CX3QClientTable>>(3004,
                                          TCrashMachineButtons { kCtlInsertMoney, kCtlBetMax, kCtlCashOut, 0, 2 });
                                  },
        [] { return xCrashMachineBetCode<CX3QServerTable>(3004); }, { 1 }, { 0 } };
    return game;
}
