#include "GamePlugin.h"

#include <new>

#include "CKenoServer.h"
#include "common/game/xTableGameEntry.h"
#include "common/table/client/CClientTableBase.h"
#include "xKenoLimits.h"

long xQkInheritCorekit(SGlobals* globals, SSysGlobals* sysGlobals, void*)
{
    return xInheritCorekit(globals, sysGlobals);
}

CKenoServer* xQkCreateLocalServer(unsigned long playerId, long tableId, const TGameFlags& flags)
{
    TQkLimits limits;
    if (!xQkReadLimits(kQkLimitsScript, &limits))
        return nullptr;
    auto* server = new (std::nothrow) CKenoServer;
    if (server)
        xQkApplyLimits(*server, limits);
    return xStartLocalServer(server, playerId, tableId, flags, kQkMaxTimeOuts) ? server : nullptr;
}

TTableGameLoopRules xQkLoopRules()
{
    return {};
}

long xQkMain(const TQkClientMaker& makeClient, long playerId, long tableId, CChatClient* chat,
    CCommRemoteClient* userProcess, char* userName, CMilesMusic* music, TServerMsg* serverMsg, long flags)
{
    TGameFlags decoded {};
    if (!xStartTableGame(nullptr, flags, &decoded))
        return kGameResultFailed;
    const TTableGameHost host { static_cast<unsigned long>(playerId), tableId, chat, userProcess, userName, music,
        serverMsg };
    return xRunTableGameEntry(
        makeClient ? makeClient() : nullptr, host, decoded,
        [&]() -> CServerTableBase* { return xQkCreateLocalServer(host.playerId, tableId, decoded); }, xQkLoopRules());
}
