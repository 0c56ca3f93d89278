/*
 * Sets up and takes down a table game around its loop. The start call prepares debugging, flags
 * and globals; the entry then equips the client table, joins it to its table and runs the loop.
 * Real-money play needs the user-process link, while play for fun needs a local server table from
 * the game's maker. Once the client table exists, every way out goes through one teardown that
 * deletes both tables.
 */
#include "common/game/xTableGameEntry.h"

#include <cstdio>
#include <string>

#include "common/chat/CChatClient.h"
#include "common/game/xTableGameLoop.h"
#include "common/table/client/CClientTableBase.h"
#include "common/table/server/CServerTableBase.h"
#include "common/table/xHeldTicket.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/xDebug.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"
#include "corekitcomm/xComm.h"

namespace {

void IgnoreOption(const char*, const char*) { }

} // namespace

long xStartTableGame(const char* debugOptions, long flags, TGameFlags* decoded)
{
    xStartStdDebug(0);
    xSetDebugLevel(0);
    xGetDebugOptions(debugOptions, IgnoreOption);
    *decoded = xDecodeGameFlags(flags);
    return xCommDllSetGlobals(glb, sglb) ? 1 : 0;
}

long xRunTableGameEntry(CClientTableBase* client, const TTableGameHost& host, const TGameFlags& flags,
    const TLocalServerMaker& makeLocalServer, const TTableGameLoopRules& rules)
{
    if (!client) {
        // Nothing has been set up yet, so this exit needs no teardown.
        xErrorf("%s", "xMain: No memory for the client table");
        return kGameResultFailed;
    }
    client->SetPlayerId(host.playerId);
    client->SetServerMsgPointer(host.serverMsg);
    client->SetMusicObj(host.music);
    client->SetVipLevel(flags.vipLevel);
    // A restored game keeps the chat too: the player sits at that table from
    // now on like any other, and the table's user list (its chat channel)
    // must count him.
    CChatClient* chat = host.chat;
    client->SetChatObj(chat);
    client->SetCommObj(host.userProcess);
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    // A joined table stays hidden until its first state arrives; the client
    // table turns flipping on again then.
    if (!flags.created && screen)
        screen->SetFlipScreen(0);
    xHideHostLoadingWindow();
    CServerTableBase* server = nullptr;
    // Captures by reference, so it sees a server made later; before that, or in real-money play,
    // server is null and only the client is taken down. Both tables leave before either is
    // deleted, and flipping comes back on even if a joined table never showed itself.
    const auto finish = [&](long result) {
        client->ExitTable();
        if (server)
            server->ExitTable();
        delete client;
        delete server;
        if (screen)
            screen->SetFlipScreen(1);
        return result;
    };
    if (!client->InitTable(host.tableId, flags.realMoney, 0, 0, 0))
        return finish(kGameResultFailed);
    client->SetLogStatus(flags.log);
    client->SetCreateMode(flags.created);
    client->SetRestoreMode(flags.restore);
    if (chat) {
        // A 64-bit long takes at most 20 characters with its sign, 21 with the zero, so 24 hold
        // any table id.
        char channel[24];
        std::snprintf(channel, sizeof(channel), "%ld", host.tableId);
        chat->ChangeChannel(channel);
    }
    client->SetUserName(host.userName);
    // The ticket of the seat the user process granted goes with the
    // client's start-up request to the server table in another process.
    const std::string ticket = xTakeTableTicket(host.tableId);
    if (flags.realMoney) {
        if (!host.userProcess) {
            if (rules.missingLinkText)
                xErrorf("%s", rules.missingLinkText);
            return finish(kGameResultFailed);
        }
        client->SetTicket(ticket.c_str());
    } else {
        server = makeLocalServer ? makeLocalServer() : nullptr;
        if (!server)
            return finish(kGameResultFailed);
    }
    xHandler();
    if (flags.created && screen) {
        screen->SetFlipScreen(1);
        screen->SetSystemPalette();
    }
    // The loop runs to its end before finish is called, so its result is kept while the tables are
    // deleted.
    return finish(xRunTableGame(*client, server, host.userProcess, flags.realMoney, rules));
}

long xInheritCorekit(SGlobals* globals, SSysGlobals* sysGlobals)
{
    if (globals)
        glb = globals;
    if (sysGlobals)
        sglb = sysGlobals;
    return 1;
}

// Takes over the table only on failure: after a 0 the pointer is dead and must not be used, after
// a 1 the caller still owns it.
long xStartLocalServer(
    CServerTableBase* server, unsigned long playerId, long tableId, const TGameFlags& flags, long maxTimeOuts)
{
    if (!server)
        return xErrorf("%s", "xMain: No memory for the server table");
    // These are set ahead of InitTable, the log flag and time-outs only once it has succeeded.
    server->SetRestoreMode(flags.restore);
    server->SetReserveId(playerId);
    server->SetLocalPlayer(playerId);
    if (!server->InitTable(tableId, 0, 0, 0, 0)) {
        server->ExitTable();
        delete server;
        return 0;
    }
    server->SetLogStatus(flags.log);
    server->SetMaxTimeOuts(maxTimeOuts);
    return 1;
}
