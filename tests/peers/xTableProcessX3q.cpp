/*
 * Builds a machine table through the shared set-up without asking for an options time-out, so only
 * the coin values are taken from the script.
 */
#include <new>
#include <vector>

#include "CX3QServerTable.h"
#include "common/game/machine/xMachineLimits.h"
#include "xTableProcessGames.h"
#include "xTableProcessMachine.h"

long xTableProcessMaxTimeOuts()
{
    return kMachineMaxTimeOuts;
}

CServerTableBase* xMakeTableProcessServer(long tableId, const std::vector<long>&)
{
    if (!xIsTableOfGame(tableId, kX3qTableType))
        return nullptr;
    return xSetUpMachineTable(new (std::nothrow) CX3QServerTable, kX3qLimitsScript, false);
}
