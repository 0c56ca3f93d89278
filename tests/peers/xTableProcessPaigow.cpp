/*
 * Builds a pai gow server table with the limits of its script and, when cards are given, a deck in
 * their order.
 */
#include <new>
#include <vector>

#include "CPaigowServerTable.h"
#include "xPaigowLimits.h"
#include "common/testing/CCheatDeck.h"
#include "xTableProcessGames.h"

long xTableProcessMaxTimeOuts()
{
    return kQvMaxTimeOuts;
}

CServerTableBase* xMakeTableProcessServer(long tableId, const std::vector<long>& cards)
{
    if (!xIsTableOfGame(tableId, kQvTableType))
        return nullptr;
    TQvLimits limits;
    // Read before the allocation, so a failure here has no table to free.
    if (!xQvReadLimits(kQvLimitsScript, &limits))
        return nullptr;
    auto* server = new (std::nothrow) CPaigowServerTable;
    if (server) {
        xQvApplyLimits(*server, limits);
        if (!cards.empty())
            server->SetDeck(new CCheatDeck(cards));
    }
    return server;
}
