#include <new>
#include <vector>

#include "CMiniBaccaratServerTable.h"
#include "xMiniBaccaratLimits.h"
#include "common/testing/CCheatDeck.h"
#include "xTableProcessGames.h"

TTableProcessGame xTableProcessGame()
{
    return { 4, kZqtTableType, kZqtMaxTimeOuts };
}

CServerTableBase* xMakeTableProcessServer(const std::vector<long>& cards)
{
    TZqtLimits limits;
    if (!xZqtReadLimits(kZqtLimitsScript, &limits))
        return nullptr;
    auto* server = new (std::nothrow) CMiniBaccaratServerTable;
    if (server) {
        xZqtApplyLimits(*server, limits);
        if (!cards.empty())
            server->SetDeck(new CCheatDeck(cards));
    }
    return server;
}
