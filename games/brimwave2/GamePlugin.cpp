/*
 * Creates and starts the local server table, and describes the plug-in by that creator and the
 * client table's type.
 */
#include "GamePlugin.h"

#include <new>

#include "CVzMachineClientTable.h"
#include "CVzMachineServerTable.h"
#include "common/game/machine/xMachineLimits.h"
#include "common/game/xGamePlugin.h"

CVzMachineServerTable* xZw2CreateLocalServer(unsigned long playerId, long tableId, const TGameFlags& flags)
{
    // With nothrow a failed allocation gives null here instead of an exception.
    auto* server = new (std::nothrow) CVzMachineServerTable;
    return xStartMachineLocalServer(server, kZw2LimitsScript, true, playerId, tableId, flags) ? server : nullptr;
}

TGamePlugin xZw2Plugin()
{
    return xDescribeMachinePlugin<CVzMachineClientTable>(xZw2CreateLocalServer, kZw2Entry);
}
