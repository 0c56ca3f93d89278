#include "GamePlugin.h"

#include <new>

#include "CCaribbeanPokerClientTable.h"
#include "CCaribbeanPokerServerTable.h"
#include "common/xTableGameLoop.h"
#include "corekit/ansi/xDebug.h"
#include "corekit/win/SGlobals.h"
#include "corekit/win/xHandler.h"
#include "corekit/xErrorf.h"
#include "corekitcomm/xComm.h"
#include "xCaribbeanPokerLimits.h"

namespace {

// The plug-in acts on none of the debug options beyond the framework's own.
void IgnoreOption(const char*, const char*) { }

} // namespace

long xVqInheritCorekit(SGlobals* globals, SSysGlobals* sysGlobals, void*)
{
    if (globals)
        glb = globals;
    if (sysGlobals)
        sglb = sysGlobals;
    return 1;
}

CCaribbeanPokerServerTable* xVqCreateLocalServer(unsigned long playerId, long tableId, const TGameFlags& flags)
{
    TVqLimits limits;
    if (!xVqReadLimits(kVqLimitsScript, &limits))
        return nullptr;
    auto* server = new (std::nothrow) CCaribbeanPokerServerTable;
    if (!server) {
        xErrorf("%s", "xMain: No memory for the server table");
        return nullptr;
    }
    xVqApplyLimits(*server, limits);
    server->SetRestoreMode(flags.restore);
    server->SetReserveId(playerId);
    server->SetLocalPlayer(playerId);
    if (!server->InitTable(tableId, 0, 0, 0, 0)) {
        server->ExitTable();
        delete server;
        return nullptr;
    }
    server->SetLogStatus(flags.log);
    server->SetMaxTimeOuts(kVqMaxTimeOuts);
    return server;
}

long xVqLocalServerPass(CCaribbeanPokerServerTable& server)
{
    return server.ServerHandler() ? kGameResultLeft : kGameResultFailed;
}

long xVqMain(long playerId, long tableId, CChatClient* chat, CCommRemoteClient* userProcess, char* userName,
    CMilesMusic* music, TServerMsg* serverMsg, long flags)
{
    xStartStdDebug(0);
    xSetDebugLevel(0);
    xGetDebugOptions(kVqDebugOptions, IgnoreOption);

    const TGameFlags decoded = xDecodeGameFlags(flags);
    if (!xCommDllSetGlobals(glb, sglb))
        return kGameResultFailed;
    const unsigned long player = static_cast<unsigned long>(playerId);

    // Play for fun: the server table runs in this process, before the
    // client joins it.
    CCaribbeanPokerServerTable* server = nullptr;
    if (!decoded.realMoney) {
        server = xVqCreateLocalServer(player, tableId, decoded);
        if (!server)
            return kGameResultFailed;
    }
    auto* client = new (std::nothrow) CCaribbeanPokerClientTable;
    if (!client) {
        if (server) {
            server->ExitTable();
            delete server;
        }
        xErrorf("%s", "xMain: No memory for the client table");
        return kGameResultFailed;
    }
    xHideHostLoadingWindow();
    client->SetPlayerId(player);
    client->SetServerMsgPointer(serverMsg);
    client->SetMusicObj(music);
    client->SetVipLevel(decoded.vipLevel);
    if (!decoded.restore)
        client->SetChatObj(chat);
    if (decoded.realMoney)
        client->SetCommObj(userProcess);
    long result = kGameResultFailed;
    if (client->InitTable(tableId, decoded.realMoney, 0, 0, 0)) {
        client->SetLogStatus(decoded.log);
        client->SetCreateMode(decoded.created);
        client->SetRestoreMode(decoded.restore);
        client->SetUserName(userName);
        if (server)
            client->SetJackpotBet(server->jackpot.jackpotBet);
        for (;;) {
            xHandler();
            if (server && xVqLocalServerPass(*server) != kGameResultLeft)
                break;
            client->WatchJackpotScroll();
            if (!client->ClientHandler())
                break;
            client->ViewPass();
            if (client->WantExit()) {
                result = kGameResultLeft;
                break;
            }
            if (client->WantRestart()) {
                result = kGameResultRestart;
                break;
            }
            if (client->WantCashier()) {
                result = kGameResultCashier;
                break;
            }
        }
    }
    client->ExitTable();
    delete client;
    if (server) {
        server->ExitTable();
        delete server;
    }
    return result;
}
