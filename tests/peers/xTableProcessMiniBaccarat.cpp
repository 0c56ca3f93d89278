/*
 * Builds a mini baccarat server table; the id and the limits script must both pass before one is
 * allocated.
 */
#include <new>
#include <vector>

#include "CMiniBaccaratServerTable.h"
#include "xMiniBaccaratLimits.h"
#include "common/testing/CCheatDeck.h"
#include "xTableProcessGames.h"

long xTableProcessMaxTimeOuts()
{
    return kZqtMaxTimeOuts;
}

CServerTableBase* xMakeTableProcessServer(long tableId, const std::vector<long>& cards)
{
    if (!xIsTableOfGame(tableId, kZqtTableType))
        return nullptr;
    TZqtLimits limits;
    if (!xZqtReadLimits(kZqtLimitsScript, &limits))
        return nullptr;
    auto* server = new (std::nothrow) CMiniBaccaratServerTable;
    // Limits and deck are set only on a table that was allocated; null falls through to the
    // return.
    if (server) {
        xZqtApplyLimits(*server, limits);
        if (!cards.empty())
            server->SetDeck(new CCheatDeck(cards));
    }
    return server;
}
