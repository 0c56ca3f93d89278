#include "GamePlugin.h"

#include <cstdio>
#include <new>

#include "CBlackJackClientTable.h"
#include "CBlackJackServerTable.h"
#include "common/CChatClient.h"
#include "common/xTableGameLoop.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/win/xHandler.h"
#include "corekit/ansi/xDebug.h"
#include "corekit/win/SGlobals.h"
#include "corekit/xErrorf.h"
#include "corekitcomm/xComm.h"
#include "xBlackJackLimits.h"

namespace {

// The plug-in acts on none of the debug options beyond the framework's own:
// a fixed deal exists in the tests' support only.
void IgnoreOption(const char*, const char*) { }

} // namespace

long xQjInheritCorekit(SGlobals* globals, SSysGlobals* sysGlobals, void*)
{
    if (globals)
        glb = globals;
    if (sysGlobals)
        sglb = sysGlobals;
    return 1;
}

CBlackJackServerTable* xQjCreateLocalServer(unsigned long playerId, long tableId, const TGameFlags& flags)
{
    TQjLimits limits;
    if (!xQjReadLimits(kQjLimitsScript, &limits))
        return nullptr;
    auto* server = new (std::nothrow) CBlackJackServerTable;
    if (!server) {
        xErrorf("%s", "xMain: No memory for the server table");
        return nullptr;
    }
    xQjApplyLimits(*server, limits);
    server->SetRestoreMode(flags.restore);
    server->SetReserveId(playerId);
    server->SetLocalPlayer(playerId);
    if (!server->InitTable(tableId, 0, 0, 0, 0)) {
        server->ExitTable();
        delete server;
        return nullptr;
    }
    server->SetLogStatus(flags.log);
    server->SetMaxTimeOuts(kQjMaxTimeOuts);
    return server;
}

long xQjLocalServerPass(CBlackJackServerTable& server)
{
    return server.ServerHandler() ? 1 : 0;
}

long xQjMain(long playerId, long tableId, CChatClient* chat, CCommRemoteClient* userProcess, char* userName,
    CMilesMusic* music, TServerMsg* serverMsg, long flags)
{
    xStartStdDebug(0);
    xSetDebugLevel(0);
    xGetDebugOptions(kQjDebugOptions, IgnoreOption);

    const TGameFlags decoded = xDecodeGameFlags(flags);
    if (!xCommDllSetGlobals(glb, sglb))
        return kGameResultFailed;

    auto* client = new (std::nothrow) CBlackJackClientTable;
    if (!client)
        return xErrorf("%s", "xMain: No memory for the client table");
    xHideHostLoadingWindow();
    client->SetPlayerId(static_cast<unsigned long>(playerId));
    client->SetServerMsgPointer(serverMsg);
    client->SetMusicObj(music);
    client->SetVipLevel(decoded.vipLevel);
    if (decoded.restore)
        chat = nullptr;
    client->SetChatObj(chat);
    client->SetCommObj(userProcess);
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    if (!decoded.created && screen)
        screen->SetFlipScreen(0);
    const auto flipOn = [screen] {
        if (screen)
            screen->SetFlipScreen(1);
    };
    if (!client->InitTable(tableId, decoded.realMoney, 0, 0, 0)) {
        client->ExitTable();
        delete client;
        flipOn();
        return kGameResultFailed;
    }
    client->SetLogStatus(decoded.log);
    client->SetCreateMode(decoded.created);
    client->SetRestoreMode(decoded.restore);
    if (chat) {
        char channel[24];
        std::snprintf(channel, sizeof(channel), "%ld", tableId);
        chat->ChangeChannel(channel);
    }
    client->SetUserName(userName);

    CBlackJackServerTable* server = nullptr;
    if (decoded.realMoney) {
        if (!userProcess) {
            client->ExitTable();
            delete client;
            flipOn();
            return kGameResultFailed;
        }
    } else {
        server = xQjCreateLocalServer(static_cast<unsigned long>(playerId), tableId, decoded);
        if (!server) {
            client->ExitTable();
            delete client;
            flipOn();
            return kGameResultFailed;
        }
    }
    xHandler();
    if (decoded.created && screen) {
        screen->SetFlipScreen(1);
        screen->SetSystemPalette();
    }
    const long result = xRunTableGame(*client, server, userProcess, decoded.realMoney);
    client->ExitTable();
    if (server)
        server->ExitTable();
    delete client;
    delete server;
    flipOn();
    return result;
}
