/*
 * Builds a craps server table with its script's limits; a wrong id or a failed script read ends in
 * null before any allocation.
 */
#include <new>
#include <vector>

#include "CCrapsServerTable.h"
#include "xCrapsLimitsScript.h"
#include "xTableProcessGames.h"

long xTableProcessMaxTimeOuts()
{
    return kJzMaxTimeOuts;
}

// The cards are ignored here.
CServerTableBase* xMakeTableProcessServer(long tableId, const std::vector<long>&)
{
    if (!xIsTableOfGame(tableId, kJzTableType))
        return nullptr;
    TJzLimitsScript limits;
    if (!xJzReadLimits(kJzLimitsScript, &limits))
        return nullptr;
    auto* server = new (std::nothrow) CCrapsServerTable;
    if (server)
        xJzApplyLimits(*server, limits);
    return server;
}
