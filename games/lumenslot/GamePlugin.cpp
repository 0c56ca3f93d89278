#include "GamePlugin.h"

#include <new>

#include "CMLSlotServer.h"
#include "common/game/machine/xMachineLimits.h"

CMLSlotServer* xQ7CreateLocalServer(unsigned long playerId, long tableId, const TGameFlags& flags)
{
    auto* server = new (std::nothrow) CMLSlotServer;
    if (server && !server->SetResFileName(kQ7LimitsScript)) {
        delete server;
        return nullptr;
    }
    return xStartMachineLocalServer(server, kQ7LimitsScript, true, playerId, tableId, flags) ? server : nullptr;
}
