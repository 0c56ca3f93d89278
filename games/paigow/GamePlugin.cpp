/*
 * Binds the pai gow client table, local server and loop rules into the descriptor the common
 * table-game frame works with.
 */
#include "GamePlugin.h"

#include "CPaigowClientTable.h"
#include "CPaigowServerTable.h"
#include "common/game/xGamePlugin.h"
#include "common/table/client/CClientTableBase.h"
#include "xPaigowLimits.h"

CPaigowServerTable* xQvCreateLocalServer(unsigned long playerId, long tableId, const TGameFlags& flags)
{
    return xLocalServerFromLimits(
        kQvLimitsScript, xQvReadLimits, xQvApplyLimits, kQvMaxTimeOuts, playerId, tableId, flags);
}

TTableGameLoopRules xQvLoopRules()
{
    // Empty braces keep the defaults of TTableGameLoopRules.
    return {};
}

TGamePlugin xQvPlugin()
{
    TGamePlugin game = xDescribeGamePlugin<CPaigowClientTable>(xQvCreateLocalServer);
    // The rules do not depend on the table passed in.
    game.loopRules = [](CClientTableBase&) { return xQvLoopRules(); };
    return game;
}
