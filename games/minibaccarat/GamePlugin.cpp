/*
 * Describes the game to its host: the client table type, a maker that builds the local server from
 * the limits script, and the loop rules, which are the default values of their type.
 */
#include "GamePlugin.h"

#include "CMiniBaccaratClientTable.h"
#include "CMiniBaccaratServerTable.h"
#include "common/game/xGamePlugin.h"
#include "common/table/client/CClientTableBase.h"
#include "xMiniBaccaratLimits.h"

CMiniBaccaratServerTable* xZqtCreateLocalServer(unsigned long playerId, long tableId, const TGameFlags& flags)
{
    return xLocalServerFromLimits(
        kZqtLimitsScript, xZqtReadLimits, xZqtApplyLimits, kZqtMaxTimeOuts, playerId, tableId, flags);
}

TTableGameLoopRules xZqtLoopRules()
{
    return {};
}

TGamePlugin xZqtPlugin()
{
    TGamePlugin game = xDescribeGamePlugin<CMiniBaccaratClientTable>(xZqtCreateLocalServer);
    // The rules do not depend on the table passed in.
    game.loopRules = [](CClientTableBase&) { return xZqtLoopRules(); };
    return game;
}
