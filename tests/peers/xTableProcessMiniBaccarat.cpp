#include <new>

#include "CMiniBaccaratServerTable.h"
#include "xMiniBaccaratLimits.h"
#include "xTableProcessGames.h"

TTableProcessGame xTableProcessGame()
{
    return { 4, kZqtTableType, kZqtMaxTimeOuts };
}

CServerTableBase* xMakeTableProcessServer()
{
    TZqtLimits limits;
    if (!xZqtReadLimits(kZqtLimitsScript, &limits))
        return nullptr;
    auto* server = new (std::nothrow) CMiniBaccaratServerTable;
    if (server)
        xZqtApplyLimits(*server, limits);
    return server;
}
