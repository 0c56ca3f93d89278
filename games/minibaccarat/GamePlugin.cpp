#include "GamePlugin.h"

#include <new>

#include "CMiniBaccaratServerTable.h"
#include "common/game/xTableGameEntry.h"
#include "common/table/client/CClientTableBase.h"
#include "xMiniBaccaratLimits.h"

long xZqtInheritCorekit(SGlobals* globals, SSysGlobals* sysGlobals, void*)
{
    return xInheritCorekit(globals, sysGlobals);
}

CMiniBaccaratServerTable* xZqtCreateLocalServer(unsigned long playerId, long tableId, const TGameFlags& flags)
{
    TZqtLimits limits;
    if (!xZqtReadLimits(kZqtLimitsScript, &limits))
        return nullptr;
    auto* server = new (std::nothrow) CMiniBaccaratServerTable;
    if (server)
        xZqtApplyLimits(*server, limits);
    return xStartLocalServer(server, playerId, tableId, flags, kZqtMaxTimeOuts) ? server : nullptr;
}

TTableGameLoopRules xZqtLoopRules()
{
    return {};
}

long xZqtMain(const TZqtClientMaker& makeClient, long playerId, long tableId, CChatClient* chat,
    CCommRemoteClient* userProcess, char* userName, CMilesMusic* music, TServerMsg* serverMsg, long flags)
{
    TGameFlags decoded {};
    if (!xStartTableGame(nullptr, flags, &decoded))
        return kGameResultFailed;
    const TTableGameHost host { static_cast<unsigned long>(playerId), tableId, chat, userProcess, userName, music,
        serverMsg };
    return xRunTableGameEntry(
        makeClient ? makeClient() : nullptr, host, decoded,
        [&]() -> CServerTableBase* { return xZqtCreateLocalServer(host.playerId, tableId, decoded); }, xZqtLoopRules());
}
