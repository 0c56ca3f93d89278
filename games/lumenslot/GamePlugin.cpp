/*
 * Builds the local table for play for fun and describes the game to the plug-in framework.
 */
#include "GamePlugin.h"

#include <new>

#include "CMLSlotClient.h"
#include "CMLSlotServer.h"
#include "common/game/machine/xMachineLimits.h"
#include "common/game/xGamePlugin.h"

CMLSlotServer* xQ7CreateLocalServer(unsigned long playerId, long tableId, const TGameFlags& flags)
{
    auto* server = new (std::nothrow) CMLSlotServer;
    // The reels must be read before the start, since a machine's Clear refuses a missing strip.
    if (server && !server->SetResFileName(kQ7LimitsScript)) {
        delete server;
        return nullptr;
    }
    return xStartMachineLocalServer(server, kQ7LimitsScript, true, playerId, tableId, flags) ? server : nullptr;
}

TGamePlugin xQ7Plugin()
{
    return xDescribeMachinePlugin<CMLSlotClient>(xQ7CreateLocalServer, kQ7Entry);
}
