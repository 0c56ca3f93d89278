/*
 * Builds the game's local server table and describes the plug-in to the framework.
 */
#include "GamePlugin.h"

#include <new>

#include "CX3QClientTable.h"
#include "CX3QServerTable.h"
#include "common/game/machine/xMachineLimits.h"
#include "common/game/xGamePlugin.h"

CX3QServerTable* xX3qCreateLocalServer(unsigned long playerId, long tableId, const TGameFlags& flags)
{
    auto* server = new (std::nothrow) CX3QServerTable;
    return xStartMachineLocalServer(server, kX3qLimitsScript, false, playerId, tableId, flags) ? server : nullptr;
}

TGamePlugin xX3qPlugin()
{
    // The builder is passed as a function, not called, so describing the plug-in creates no table.
    return xDescribeMachinePlugin<CX3QClientTable>(xX3qCreateLocalServer, kX3qEntry);
}
