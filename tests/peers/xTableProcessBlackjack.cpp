#include <new>
#include <vector>

#include "CBlackJackServerTable.h"
#include "xBlackJackLimits.h"
#include "common/testing/CCheatDeck.h"
#include "xTableProcessGames.h"

TTableProcessGame xTableProcessGame()
{
    return { 1, kQjTableType, kQjMaxTimeOuts };
}

CServerTableBase* xMakeTableProcessServer(const std::vector<long>& cards)
{
    TQjLimits limits;
    if (!xQjReadLimits(kQjLimitsScript, &limits))
        return nullptr;
    auto* server = new (std::nothrow) CBlackJackServerTable;
    if (server) {
        xQjApplyLimits(*server, limits);
        if (!cards.empty())
            server->SetShoe(new CCheatDeck(cards));
    }
    return server;
}
