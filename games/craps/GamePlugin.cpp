/*
 * Describes craps to the plug-in framework: the client table type, a maker for the local server
 * table that reads and applies the limits script, the debug options file, and loop rules that are
 * the same for every client table.
 */
#include "GamePlugin.h"

#include "CCrapsClientTable.h"
#include "CCrapsServerTable.h"
#include "common/game/xGamePlugin.h"
#include "common/table/client/CClientTableBase.h"
#include "xCrapsLimitsScript.h"

CCrapsServerTable* xJzCreateLocalServer(unsigned long playerId, long tableId, const TGameFlags& flags)
{
    return xLocalServerFromLimits(
        kJzLimitsScript, xJzReadLimits, xJzApplyLimits, kJzMaxTimeOuts, playerId, tableId, flags);
}

TTableGameLoopRules xJzLoopRules()
{
    return xLayoutGameLoopRules();
}

TGamePlugin xJzPlugin()
{
    TGamePlugin game = xDescribeGamePlugin<CCrapsClientTable>(xJzCreateLocalServer);
    game.debugOptions = kJzDebugOptions;
    game.restoresHostDebug = true;
    game.loopRules = [](CClientTableBase&) { return xJzLoopRules(); };
    return game;
}
