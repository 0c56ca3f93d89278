#include "GamePlugin.h"

#include <new>

#include "CBlackJackClientTable.h"
#include "CBlackJackServerTable.h"
#include "common/game/xTableGameEntry.h"
#include "xBlackJackLimits.h"

long xQjInheritCorekit(SGlobals* globals, SSysGlobals* sysGlobals, void*)
{
    return xInheritCorekit(globals, sysGlobals);
}

CBlackJackServerTable* xQjCreateLocalServer(unsigned long playerId, long tableId, const TGameFlags& flags)
{
    TQjLimits limits;
    if (!xQjReadLimits(kQjLimitsScript, &limits))
        return nullptr;
    auto* server = new (std::nothrow) CBlackJackServerTable;
    if (server)
        xQjApplyLimits(*server, limits);
    return xStartLocalServer(server, playerId, tableId, flags, kQjMaxTimeOuts) ? server : nullptr;
}

long xQjLocalServerPass(CBlackJackServerTable& server)
{
    return server.ServerHandler() ? 1 : 0;
}

TTableGameLoopRules xQjLoopRules()
{
    return {};
}

long xQjMain(long playerId, long tableId, CChatClient* chat, CCommRemoteClient* userProcess, char* userName,
    CMilesMusic* music, TServerMsg* serverMsg, long flags)
{
    TGameFlags decoded {};
    if (!xStartTableGame(kQjDebugOptions, flags, &decoded))
        return kGameResultFailed;

    const TTableGameHost host { static_cast<unsigned long>(playerId), tableId, chat, userProcess, userName, music,
        serverMsg };
    return xRunTableGameEntry(
        new (std::nothrow) CBlackJackClientTable, host, decoded,
        [&]() -> CServerTableBase* { return xQjCreateLocalServer(host.playerId, tableId, decoded); }, xQjLoopRules());
}
