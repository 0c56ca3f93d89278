/*
 * Builds the local server table for play for fun, and describes the plug-in by handing over that
 * builder as a function, so no table exists until it is called.
 */
#include "GamePlugin.h"

#include <new>

#include "CQFClientTable.h"
#include "CQFServerTable.h"
#include "common/game/machine/xMachineLimits.h"
#include "common/game/xGamePlugin.h"

CQFServerTable* xQfCreateLocalServer(unsigned long playerId, long tableId, const TGameFlags& flags)
{
    auto* server = new (std::nothrow) CQFServerTable;
    return xStartMachineLocalServer(server, kQfLimitsScript, true, playerId, tableId, flags) ? server : nullptr;
}

TGamePlugin xQfPlugin()
{
    return xDescribeMachinePlugin<CQFClientTable>(xQfCreateLocalServer, kQfEntry);
}
