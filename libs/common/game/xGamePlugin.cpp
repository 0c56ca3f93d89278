/*
 * Runs one game plug-in from start to result, using the callbacks in its TGamePlugin. Start-up and
 * the table check come first, then the client table is made, and xRunTableGameEntry plays the game
 * with a maker for the local server table. Every return passes through one closure, which can put
 * the host's debug settings back.
 */
#include "common/game/xGamePlugin.h"

#include <cstdint>

#include "common/table/client/CClientTableBase.h"
#include "common/table/server/CServerTableBase.h"
#include "corekit/SGlobals.h"

long xRunGamePlugin(const TGamePlugin& game, long playerId, long tableId, CChatClient* chat,
    CCommRemoteClient* userProcess, char* userName, CMilesMusic* music, TServerMsg* serverMsg, long flags)
{
    // The plug-in works on the host's globals: a game that puts back what it
    // switches off for its own run does so at every end.
    const int32_t stdDebug = glb ? glb->stdDebug : 0;
    // Both settings are saved before xStartTableGame runs, so the values put back are those the
    // host had on entry.
    const uint32_t debugLevel = glb ? glb->debugLevel : 0;
    const auto end = [&](long result) {
        if (game.restoresHostDebug && glb) {
            glb->stdDebug = stdDebug;
            glb->debugLevel = debugLevel;
        }
        return result;
    };
    TGameFlags decoded {};
    if (!xStartTableGame(game.debugOptions, flags, &decoded))
        return end(kGameResultFailed);
    if (game.acceptTable && !game.acceptTable(tableId))
        return end(kGameResultFailed);
    if (!game.playsVipLevel)
        decoded.vipLevel = 0;
    const TTableGameHost host { static_cast<unsigned long>(playerId), tableId, chat, userProcess, userName, music,
        serverMsg };
    CClientTableBase* client = game.makeClient ? game.makeClient(tableId) : nullptr;
    // The maker captures by reference, so it must not outlive this call.
    const TLocalServerMaker makeLocalServer = [&]() -> CServerTableBase* {
        return game.makeLocalServer ? game.makeLocalServer(*client, host.playerId, tableId, decoded) : nullptr;
    };
    const TTableGameLoopRules rules = client && game.loopRules ? game.loopRules(*client) : TTableGameLoopRules {};
    return end(xRunTableGameEntry(client, host, decoded, makeLocalServer, rules));
}
