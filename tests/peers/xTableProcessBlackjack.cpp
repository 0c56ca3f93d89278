#include <new>

#include "CBlackJackServerTable.h"
#include "xBlackJackLimits.h"
#include "xTableProcessGames.h"

TTableProcessGame xTableProcessGame()
{
    return { 1, kQjTableType, kQjMaxTimeOuts };
}

CServerTableBase* xMakeTableProcessServer()
{
    TQjLimits limits;
    if (!xQjReadLimits(kQjLimitsScript, &limits))
        return nullptr;
    auto* server = new (std::nothrow) CBlackJackServerTable;
    if (server)
        xQjApplyLimits(*server, limits);
    return server;
}
