/*
 * Fills in the callbacks through which the shared plug-in entry runs roulette. Each callback that
 * needs the variant looks it up again from the table id, so acceptTable must have accepted the id
 * before makeClient or makeLocalServer uses it. The client has to exist before the local server,
 * which takes its limits script from it.
 */
#include "GamePlugin.h"

#include "CRouletteClientTable.h"
#include "CRouletteLayout.h"
#include "CRouletteServerTable.h"
#include "common/game/xGamePlugin.h"
#include "corekit/xErrorf.h"
#include "xRouletteLimits.h"

CRouletteServerTable* xWqCreateLocalServer(
    EWqVariant variant, const char* limitsScript, unsigned long playerId, long tableId, const TGameFlags& flags)
{
    return xLocalServerFromLimits<CRouletteServerTable, TWqLimits>(limitsScript, xWqReadLimits, xWqApplyLimits,
        kWqMaxTimeOuts, playerId, tableId, flags, [variant] { return xWqNewServerTable(variant); });
}

TTableGameLoopRules xWqLoopRules(CRouletteClientTable& client)
{
    TTableGameLoopRules rules = xLayoutGameLoopRules();
    // The rule keeps a reference to the client, so the client must outlive the returned rules.
    rules.beforeClient = [&client] { client.VariantHandler(); };
    return rules;
}

// A player who created his table can come back to it after a crash like
// any other: both flags together start the restore.
TGamePlugin xWqPlugin()
{
    TGamePlugin game;
    game.acceptTable = [](long tableId) -> long {
        if (!CRouletteLayout::VariantOfTable(tableId))
            return xErrorf("xMain: Illegal variant of game: table id %ld", tableId);
        return 1;
    };
    game.makeClient = [](long tableId) -> CClientTableBase* {
        CRouletteClientTable* client = xWqNewClientTable(CRouletteLayout::VariantOfTable(tableId)->variant);
        // A null client skips the pre-initialisation and goes back to the caller as null.
        if (client)
            client->PreInitTable();
        return client;
    };
    game.makeLocalServer = [](CClientTableBase& client, unsigned long playerId, long tableId,
                               const TGameFlags& flags) -> CServerTableBase* {
        // The downcast holds because makeClient above creates only CRouletteClientTable objects.
        return xWqCreateLocalServer(CRouletteLayout::VariantOfTable(tableId)->variant,
            static_cast<CRouletteClientTable&>(client).GetLimitsScript(), playerId, tableId, flags);
    };
    game.loopRules = [](CClientTableBase& client) { return xWqLoopRules(static_cast<CRouletteClientTable&>(client)); };
    return game;
}
