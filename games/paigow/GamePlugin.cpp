#include "GamePlugin.h"

#include <new>

#include "CPaigowServerTable.h"
#include "common/game/xTableGameEntry.h"
#include "common/table/client/CClientTableBase.h"
#include "xPaigowLimits.h"

long xQvInheritCorekit(SGlobals* globals, SSysGlobals* sysGlobals, void*)
{
    return xInheritCorekit(globals, sysGlobals);
}

CPaigowServerTable* xQvCreateLocalServer(unsigned long playerId, long tableId, const TGameFlags& flags)
{
    TQvLimits limits;
    if (!xQvReadLimits(kQvLimitsScript, &limits))
        return nullptr;
    auto* server = new (std::nothrow) CPaigowServerTable;
    if (server)
        xQvApplyLimits(*server, limits);
    return xStartLocalServer(server, playerId, tableId, flags, kQvMaxTimeOuts) ? server : nullptr;
}

TTableGameLoopRules xQvLoopRules()
{
    return {};
}

long xQvMain(const TQvClientMaker& makeClient, long playerId, long tableId, CChatClient* chat, CCommRemoteClient* userProcess,
    char* userName, CMilesMusic* music, TServerMsg* serverMsg, long flags)
{
    TGameFlags decoded {};
    // Pai gow reads no debug options file of its own.
    if (!xStartTableGame(nullptr, flags, &decoded))
        return kGameResultFailed;
    const TTableGameHost host { static_cast<unsigned long>(playerId), tableId, chat, userProcess, userName, music,
        serverMsg };
    return xRunTableGameEntry(
        makeClient ? makeClient() : nullptr, host, decoded,
        [&]() -> CServerTableBase* { return xQvCreateLocalServer(host.playerId, tableId, decoded); }, xQvLoopRules());
}
