/*
 * Supplies the slot's plug-in description and the function that starts its local server table.
 */
#include "GamePlugin.h"

#include <new>

#include "CVZClientTable.h"
#include <string>

#include "CVZServerTable.h"
#include "common/game/machine/xMachineLimits.h"
#include "common/game/xGamePlugin.h"

CVZServerTable* xVzCreateLocalServer(unsigned long playerId, long tableId, const TGameFlags& flags)
{
    const char* name = CVZServerTable::GetLimitsFileName(tableId);
    if (!name)
        return nullptr;
    // Table 1080007, for example, reads "./xrs/vz_limits.xrs"; an id of no variant has already
    // returned above with its error set.
    const std::string path = std::string(kVzLimitsFolder) + name;
    auto* server = new (std::nothrow) CVZServerTable;
    return xStartMachineLocalServer(server, path.c_str(), true, playerId, tableId, flags) ? server : nullptr;
}

TGamePlugin xVzPlugin()
{
    return xDescribeMachinePlugin<CVZClientTable>(xVzCreateLocalServer, kVzEntry);
}
