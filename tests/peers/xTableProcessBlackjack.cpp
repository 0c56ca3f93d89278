/*
 * Makes a blackjack server table in three steps that can each end in null: id check, limits
 * script, allocation.
 */
#include <new>
#include <vector>

#include "CBlackJackServerTable.h"
#include "xBlackJackLimits.h"
#include "common/testing/CCheatDeck.h"
#include "xTableProcessGames.h"

long xTableProcessMaxTimeOuts()
{
    return kQjMaxTimeOuts;
}

CServerTableBase* xMakeTableProcessServer(long tableId, const std::vector<long>& cards)
{
    if (!xIsTableOfGame(tableId, kQjTableType))
        return nullptr;
    TQjLimits limits;
    if (!xQjReadLimits(kQjLimitsScript, &limits))
        return nullptr;
    auto* server = new (std::nothrow) CBlackJackServerTable;
    if (server) {
        xQjApplyLimits(*server, limits);
        // Limits go on only after the allocation succeeded; an empty card list skips SetShoe.
        if (!cards.empty())
            server->SetShoe(new CCheatDeck(cards));
    }
    return server;
}
