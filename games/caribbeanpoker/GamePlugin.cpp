#include "GamePlugin.h"

#include <new>

#include "CCaribbeanPokerClientTable.h"
#include "CCaribbeanPokerServerTable.h"
#include "common/game/xTableGameEntry.h"
#include "xCaribbeanPokerLimits.h"

long xVqInheritCorekit(SGlobals* globals, SSysGlobals* sysGlobals, void*)
{
    return xInheritCorekit(globals, sysGlobals);
}

CCaribbeanPokerServerTable* xVqCreateLocalServer(unsigned long playerId, long tableId, const TGameFlags& flags)
{
    TVqLimits limits;
    if (!xVqReadLimits(kVqLimitsScript, &limits))
        return nullptr;
    auto* server = new (std::nothrow) CCaribbeanPokerServerTable;
    if (server) {
        xVqApplyLimits(*server, limits);
        server->SetLocalJackpot(1);
    }
    return xStartLocalServer(server, playerId, tableId, flags, kVqMaxTimeOuts) ? server : nullptr;
}

TTableGameLoopRules xVqLoopRules()
{
    return {};
}

long xVqMain(long playerId, long tableId, CChatClient* chat, CCommRemoteClient* userProcess, char* userName,
    CMilesMusic* music, TServerMsg* serverMsg, long flags)
{
    TGameFlags decoded {};
    if (!xStartTableGame(kVqDebugOptions, flags, &decoded))
        return kGameResultFailed;
    const TTableGameHost host { static_cast<unsigned long>(playerId), tableId, chat, userProcess, userName, music,
        serverMsg };
    auto* client = new (std::nothrow) CCaribbeanPokerClientTable;
    return xRunTableGameEntry(
        client, host, decoded,
        [&]() -> CServerTableBase* {
            CCaribbeanPokerServerTable* server = xVqCreateLocalServer(host.playerId, tableId, decoded);
            // Play for fun: the client's jackpot bet is the local table's.
            if (server)
                client->SetJackpotBet(server->jackpot.jackpotBet);
            return server;
        },
        xVqLoopRules());
}
