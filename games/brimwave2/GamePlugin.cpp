#include "GamePlugin.h"

#include <new>

#include "CVzMachineServerTable.h"
#include "common/game/machine/xMachineLimits.h"

CVzMachineServerTable* xZw2CreateLocalServer(unsigned long playerId, long tableId, const TGameFlags& flags)
{
    auto* server = new (std::nothrow) CVzMachineServerTable;
    return xStartMachineLocalServer(server, kZw2LimitsScript, true, playerId, tableId, flags) ? server : nullptr;
}
