#include <new>
#include <vector>

#include "CCaribbeanPokerServerTable.h"
#include "xCaribbeanPokerLimits.h"
#include "common/testing/CCheatDeck.h"
#include "xTableProcessGames.h"

TTableProcessGame xTableProcessGame()
{
    return { 2, kVqTableType, kVqMaxTimeOuts };
}

CServerTableBase* xMakeTableProcessServer(const std::vector<long>& cards)
{
    TVqLimits limits;
    if (!xVqReadLimits(kVqLimitsScript, &limits))
        return nullptr;
    auto* server = new (std::nothrow) CCaribbeanPokerServerTable;
    if (server) {
        xVqApplyLimits(*server, limits);
        if (!cards.empty())
            server->SetDeck(new CCheatDeck(cards));
    }
    return server;
}
