/*
 * Builds a machine table whose limits file name depends on the table id.
 */
#include <new>
#include <string>
#include <vector>

#include "CVZServerTable.h"
#include "common/game/machine/xMachineLimits.h"
#include "xTableProcessGames.h"
#include "xTableProcessMachine.h"

long xTableProcessMaxTimeOuts()
{
    return kMachineMaxTimeOuts;
}

// The table id chooses the variant's limits (its coin values).
CServerTableBase* xMakeTableProcessServer(long tableId, const std::vector<long>&)
{
    if (!xIsTableOfGame(tableId, kVzTableType))
        return nullptr;
    const char* name = CVZServerTable::GetLimitsFileName(tableId);
    if (!name)
        return nullptr;
    // The joined path is a temporary that lives until the full expression ends, so its c_str stays
    // valid through the call.
    return xSetUpMachineTable(new (std::nothrow) CVZServerTable, (std::string(kVzLimitsFolder) + name).c_str(), true);
}
