#include "GamePlugin.h"

#include <new>

#include "CCaribbeanPokerClientTable.h"
#include "CCaribbeanPokerServerTable.h"
#include "common/xTableGameEntry.h"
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

long xVqMain(long playerId, long tableId, CChatClient* chat, CCommRemoteClient* userProcess, char* userName,
    CMilesMusic* music, TServerMsg* serverMsg, long flags)
{
    xStartStdDebug(0);
    xSetDebugLevel(0);
    xGetDebugOptions(kVqDebugOptions, IgnoreOption);

    const TGameFlags decoded = xDecodeGameFlags(flags);
    if (!xCommDllSetGlobals(glb, sglb))
        return kGameResultFailed;
    const TTableGameHost host { static_cast<unsigned long>(playerId), tableId, chat, userProcess, userName, music,
        serverMsg };
    auto* client = new (std::nothrow) CCaribbeanPokerClientTable;
    return xRunTableGameEntry(client, host, decoded, [&]() -> CServerTableBase* {
        CCaribbeanPokerServerTable* server = xVqCreateLocalServer(host.playerId, tableId, decoded);
        // Play for fun: the client's jackpot bet is the local table's.
        if (server)
            client->SetJackpotBet(server->jackpot.jackpotBet);
        return server;
    });
}
