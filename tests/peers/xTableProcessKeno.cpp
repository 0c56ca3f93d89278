/*
 * Builds a keno server table with its script's limits, ignoring any cards it is given.
 */
#include <new>
#include <vector>

#include "CKenoServer.h"
#include "xKenoLimits.h"
#include "xTableProcessGames.h"

long xTableProcessMaxTimeOuts()
{
    return kQkMaxTimeOuts;
}

CServerTableBase* xMakeTableProcessServer(long tableId, const std::vector<long>&)
{
    if (!xIsTableOfGame(tableId, kQkTableType))
        return nullptr;
    TQkLimits limits;
    if (!xQkReadLimits(kQkLimitsScript, &limits))
        return nullptr;
    auto* server = new (std::nothrow) CKenoServer;
    // A failed nothrow allocation skips the limits and is returned as null.
    if (server)
        xQkApplyLimits(*server, limits);
    return server;
}
