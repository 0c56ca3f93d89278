/*
 * Builds a Caribbean stud server table: the id is checked, then the limits are read, and only then
 * is a table allocated.
 */
#include <new>
#include <vector>

#include "CCaribbeanPokerServerTable.h"
#include "xCaribbeanPokerLimits.h"
#include "common/testing/CCheatDeck.h"
#include "xTableProcessGames.h"

long xTableProcessMaxTimeOuts()
{
    return kVqMaxTimeOuts;
}

CServerTableBase* xMakeTableProcessServer(long tableId, const std::vector<long>& cards)
{
    if (!xIsTableOfGame(tableId, kVqTableType))
        return nullptr;
    TVqLimits limits;
    if (!xVqReadLimits(kVqLimitsScript, &limits))
        return nullptr;
    auto* server = new (std::nothrow) CCaribbeanPokerServerTable;
    if (server) {
        xVqApplyLimits(*server, limits);
        // An empty list means no cheat deck, so SetDeck is not called at all.
        if (!cards.empty())
            server->SetDeck(new CCheatDeck(cards));
    }
    return server;
}
