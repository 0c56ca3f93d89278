/*
 * Binds blackjack's client table, local server, limits script and loop rules to the shared table
 * game code, mostly by passing its own constants and functions to common templates.
 */
#include "GamePlugin.h"

#include "CBlackJackClientTable.h"
#include "CBlackJackServerTable.h"
#include "common/game/xGamePlugin.h"
#include "xBlackJackLimits.h"

CBlackJackServerTable* xQjCreateLocalServer(unsigned long playerId, long tableId, const TGameFlags& flags)
{
    return xLocalServerFromLimits(
        kQjLimitsScript, xQjReadLimits, xQjApplyLimits, kQjMaxTimeOuts, playerId, tableId, flags);
}

long xQjLocalServerPass(CBlackJackServerTable& server)
{
    return server.ServerHandler() ? 1 : 0;
}

TTableGameLoopRules xQjLoopRules()
{
    return {};
}

TGamePlugin xQjPlugin()
{
    TGamePlugin game = xDescribeGamePlugin<CBlackJackClientTable>(xQjCreateLocalServer);
    game.debugOptions = kQjDebugOptions;
    // The loop rules are the defaults of TTableGameLoopRules and do not depend on the client table
    // passed in.
    game.loopRules = [](CClientTableBase&) { return xQjLoopRules(); };
    return game;
}
