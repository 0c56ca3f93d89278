/*
 * Describes keno to the common table-game frame, with its client table, a local server built from
 * limits and its loop rules.
 */
#include "GamePlugin.h"

#include "CKenoClient.h"
#include "CKenoServer.h"
#include "common/game/xGamePlugin.h"
#include "common/table/client/CClientTableBase.h"
#include "xKenoLimits.h"

CKenoServer* xQkCreateLocalServer(unsigned long playerId, long tableId, const TGameFlags& flags)
{
    return xLocalServerFromLimits(
        kQkLimitsScript, xQkReadLimits, xQkApplyLimits, kQkMaxTimeOuts, playerId, tableId, flags);
}

TTableGameLoopRules xQkLoopRules()
{
    return {};
}

TGamePlugin xQkPlugin()
{
    TGamePlugin game = xDescribeGamePlugin<CKenoClient>(xQkCreateLocalServer);
    // The rules are the same for each table, so the client table is ignored.
    game.loopRules = [](CClientTableBase&) { return xQkLoopRules(); };
    return game;
}
