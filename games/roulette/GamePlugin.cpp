#include "GamePlugin.h"

#include "CRouletteClientTable.h"
#include "CRouletteLayout.h"
#include "CRouletteServerTable.h"
#include "common/game/xTableGameEntry.h"
#include "corekit/xErrorf.h"
#include "xRouletteLimits.h"

long xWqInheritCorekit(SGlobals* globals, SSysGlobals* sysGlobals, void*)
{
    return xInheritCorekit(globals, sysGlobals);
}

CRouletteServerTable* xWqCreateLocalServer(
    EWqVariant variant, const char* limitsScript, unsigned long playerId, long tableId, const TGameFlags& flags)
{
    TWqLimits limits;
    if (!xWqReadLimits(limitsScript, &limits))
        return nullptr;
    CRouletteServerTable* server = xWqNewServerTable(variant);
    if (server)
        xWqApplyLimits(*server, limits);
    return xStartLocalServer(server, playerId, tableId, flags, kWqMaxTimeOuts) ? server : nullptr;
}

TTableGameLoopRules xWqLoopRules(CRouletteClientTable& client)
{
    TTableGameLoopRules rules = xLayoutGameLoopRules();
    rules.beforeClient = [&client] { client.VariantHandler(); };
    return rules;
}

// A player who created his table can come back to it after a crash like
// any other: both flags together start the restore.
long xWqMain(long playerId, long tableId, CChatClient* chat, CCommRemoteClient* userProcess, char* userName,
    CMilesMusic* music, TServerMsg* serverMsg, long flags)
{
    TGameFlags decoded {};
    if (!xStartTableGame(nullptr, flags, &decoded))
        return kGameResultFailed;
    const TWqVariant* variant = CRouletteLayout::VariantOfTable(tableId);
    if (!variant)
        return xErrorf("xMain: Illegal variant of game: table id %ld", tableId);
    const TTableGameHost host { static_cast<unsigned long>(playerId), tableId, chat, userProcess, userName, music,
        serverMsg };
    CRouletteClientTable* client = xWqNewClientTable(variant->variant);
    if (client)
        client->PreInitTable();
    return xRunTableGameEntry(
        client, host, decoded,
        [&]() -> CServerTableBase* {
            return xWqCreateLocalServer(variant->variant, client->GetLimitsScript(), host.playerId, tableId, decoded);
        },
        client ? xWqLoopRules(*client) : TTableGameLoopRules {});
}
