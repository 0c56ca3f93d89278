/*
 * Hands one limits script to the slot table itself first, then to the shared machine set-up.
 */
#include <new>
#include <vector>

#include "CMLSlotServer.h"
#include "common/game/machine/xMachineLimits.h"
#include "xTableProcessGames.h"
#include "xTableProcessMachine.h"

long xTableProcessMaxTimeOuts()
{
    return kMachineMaxTimeOuts;
}

// Its reels and pay table come from the limits script too.
CServerTableBase* xMakeTableProcessServer(long tableId, const std::vector<long>&)
{
    if (!xIsTableOfGame(tableId, kQ7TableType))
        return nullptr;
    auto* server = new (std::nothrow) CMLSlotServer;
    // Deleted here because the shared set-up, which otherwise frees the table on failure, is not
    // reached; a null server goes on to it.
    if (server && !server->SetResFileName(kQ7LimitsScript)) {
        delete server;
        return nullptr;
    }
    return xSetUpMachineTable(server, kQ7LimitsScript, true);
}
