/*
 * Describes the game to the table games' common frame: its client table, debug options, loop rules
 * and the maker of its local server. That maker builds the server through xVqCreateLocalServer and
 * then hands the server's jackpot bet to the client. Nothing is kept here between calls.
 */
#include "GamePlugin.h"

#include <new>

#include "CCaribbeanPokerClientTable.h"
#include "CCaribbeanPokerServerTable.h"
#include "common/game/xGamePlugin.h"
#include "xCaribbeanPokerLimits.h"

CCaribbeanPokerServerTable* xVqCreateLocalServer(unsigned long playerId, long tableId, const TGameFlags& flags)
{
    // Play for fun keeps its jackpot here; a real-money table's is the
    // casino servers'.
    return xLocalServerFromLimits<CCaribbeanPokerServerTable, TVqLimits>(kVqLimitsScript, xVqReadLimits,
        xVqApplyLimits, kVqMaxTimeOuts, playerId, tableId, flags, [] {
            auto* server = new (std::nothrow) CCaribbeanPokerServerTable;
            if (server)
                server->SetLocalJackpot(1);
            return server;
        });
}

TTableGameLoopRules xVqLoopRules()
{
    return {};
}

TGamePlugin xVqPlugin()
{
    TGamePlugin game = xDescribeGamePlugin<CCaribbeanPokerClientTable>(xVqCreateLocalServer);
    game.debugOptions = kVqDebugOptions;
    // Assigned after the description is made, so this maker is the one in effect; it also receives
    // the client. The cast relies on that client being the type named in the description above.
    game.makeLocalServer = [](CClientTableBase& client, unsigned long playerId, long tableId,
                               const TGameFlags& flags) -> CServerTableBase* {
        CCaribbeanPokerServerTable* server = xVqCreateLocalServer(playerId, tableId, flags);
        // Play for fun: the client's jackpot bet is the local table's.
        if (server)
            static_cast<CCaribbeanPokerClientTable&>(client).SetJackpotBet(server->jackpot.jackpotBet);
        return server;
    };
    game.loopRules = [](CClientTableBase&) { return xVqLoopRules(); };
    return game;
}
