#include <new>

#include "CPaigowServerTable.h"
#include "xPaigowLimits.h"
#include "xTableProcessGames.h"

TTableProcessGame xTableProcessGame()
{
    return { 3, kQvTableType, kQvMaxTimeOuts };
}

CServerTableBase* xMakeTableProcessServer()
{
    TQvLimits limits;
    if (!xQvReadLimits(kQvLimitsScript, &limits))
        return nullptr;
    auto* server = new (std::nothrow) CPaigowServerTable;
    if (server)
        xQvApplyLimits(*server, limits);
    return server;
}
