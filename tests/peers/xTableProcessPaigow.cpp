#include <new>
#include <vector>

#include "CPaigowServerTable.h"
#include "xPaigowLimits.h"
#include "common/testing/CCheatDeck.h"
#include "xTableProcessGames.h"

TTableProcessGame xTableProcessGame()
{
    return { 3, kQvTableType, kQvMaxTimeOuts };
}

CServerTableBase* xMakeTableProcessServer(const std::vector<long>& cards)
{
    TQvLimits limits;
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
