// The three-reel slot's player of the crash campaign.
#include <memory>

#include "CVZClientTable.h"
#include "CVZServerTable.h"
#include "CrashMachine.h"

const TCrashGame& xCrashGame()
{
    // Built once, on the first call. The single bet of 0 is no stake: a machine bets its own bet
    // max, so there is nothing to pick.
    static const TCrashGame game { [] {
                                      return std::make_unique<TCrashMachine<CVZServerTable, CVZClientTable>>(1080003,
                                          TCrashMachineButtons { kCtlInsertMoney, kCtlBetMax, kCtlCashOut, 0 });
                                  },
        [] { return xCrashMachineBetCode<CVZServerTable>(1080003); }, { 1 }, { 0 } };
    return game;
}
