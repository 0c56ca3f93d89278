/*
 * Builds a video poker machine table, its options time-out taken from the limits script; the
 * shared set-up deletes the table if reading that script fails.
 */
#include <new>
#include <vector>

#include "CQFServerTable.h"
#include "common/game/machine/xMachineLimits.h"
#include "xTableProcessGames.h"
#include "xTableProcessMachine.h"

long xTableProcessMaxTimeOuts()
{
    return kMachineMaxTimeOuts;
}

CServerTableBase* xMakeTableProcessServer(long tableId, const std::vector<long>&)
{
    if (!xIsTableOfGame(tableId, kQfTableType))
        return nullptr;
    return xSetUpMachineTable(new (std::nothrow) CQFServerTable, kQfLimitsScript, true);
}
