// The video poker player of the crash campaign: a $5 chip in, the deal by the
// bet max and the draw without a card held.
#include <memory>

#include "CQFClientTable.h"
#include "CQFServerTable.h"
#include "CrashMachine.h"

const TCrashGame& xCrashGame()
{
    static const TCrashGame game { [] {
                                      return std::make_unique<TCrashMachine<CQFServerTable, CQFClientTable>>(7002,
                                          TCrashMachineButtons {
                                              kCtlInsertMoney, kCtlBetMax, kCtlCashOut, kCtlSpin, 2 });
                                  },
        [] { return xCrashMachineBetCode<CQFServerTable>(7002); }, { 1 }, { 0 }, true };
    return game;
}
