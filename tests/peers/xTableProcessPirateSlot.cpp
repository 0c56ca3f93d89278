/*
 * Builds a machine table for its own table type, leaving limits and clean-up to the shared set-up.
 */
#include <new>
#include <vector>

#include "CVzMachineServerTable.h"
#include "common/game/machine/xMachineLimits.h"
#include "xTableProcessGames.h"
#include "xTableProcessMachine.h"

long xTableProcessMaxTimeOuts()
{
    return kMachineMaxTimeOuts;
}

CServerTableBase* xMakeTableProcessServer(long tableId, const std::vector<long>&)
{
    if (!xIsTableOfGame(tableId, kZw2TableType))
        return nullptr;
    // A null from new is reported there.
    return xSetUpMachineTable(new (std::nothrow) CVzMachineServerTable, kZw2LimitsScript, true);
}
