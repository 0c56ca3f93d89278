#include "GamePlugin.h"

#include <new>

#include "CCrapsServerTable.h"
#include "common/game/xTableGameEntry.h"
#include "common/table/client/CClientTableBase.h"
#include "corekit/SGlobals.h"
#include "xCrapsLimitsScript.h"

long xJzInheritCorekit(SGlobals* globals, SSysGlobals* sysGlobals, void*)
{
    return xInheritCorekit(globals, sysGlobals);
}

CCrapsServerTable* xJzCreateLocalServer(unsigned long playerId, long tableId, const TGameFlags& flags)
{
    TJzLimitsScript limits;
    if (!xJzReadLimits(kJzLimitsScript, &limits))
        return nullptr;
    auto* server = new (std::nothrow) CCrapsServerTable;
    if (server)
        xJzApplyLimits(*server, limits);
    return xStartLocalServer(server, playerId, tableId, flags, kJzMaxTimeOuts) ? server : nullptr;
}

TTableGameLoopRules xJzLoopRules()
{
    return xLayoutGameLoopRules();
}

long xJzMain(const TJzClientMaker& makeClient, long playerId, long tableId, CChatClient* chat,
    CCommRemoteClient* userProcess, char* userName, CMilesMusic* music, TServerMsg* serverMsg, long flags)
{
    // The plug-in works on the host's globals: what it switches off for its
    // own run goes back to the host's settings at the end.
    const int32_t stdDebug = glb ? glb->stdDebug : 0;
    const uint32_t debugLevel = glb ? glb->debugLevel : 0;
    const auto restore = [&](long result) {
        if (glb) {
            glb->stdDebug = stdDebug;
            glb->debugLevel = debugLevel;
        }
        return result;
    };
    TGameFlags decoded {};
    if (!xStartTableGame(kJzDebugOptions, flags, &decoded))
        return restore(kGameResultFailed);
    const TTableGameHost host { static_cast<unsigned long>(playerId), tableId, chat, userProcess, userName, music,
        serverMsg };
    return restore(xRunTableGameEntry(
        makeClient ? makeClient() : nullptr, host, decoded,
        [&]() -> CServerTableBase* { return xJzCreateLocalServer(host.playerId, tableId, decoded); }, xJzLoopRules()));
}
