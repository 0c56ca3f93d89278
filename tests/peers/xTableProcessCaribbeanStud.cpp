#include <new>

#include "CCaribbeanPokerServerTable.h"
#include "xCaribbeanPokerLimits.h"
#include "xTableProcessGames.h"

TTableProcessGame xTableProcessGame()
{
    return { 2, kVqTableType, kVqMaxTimeOuts };
}

CServerTableBase* xMakeTableProcessServer()
{
    TVqLimits limits;
    if (!xVqReadLimits(kVqLimitsScript, &limits))
        return nullptr;
    auto* server = new (std::nothrow) CCaribbeanPokerServerTable;
    if (server)
        xVqApplyLimits(*server, limits);
    return server;
}
