#include "GamePlugin.h"

#include <new>

#include "CCaribbeanPokerServerTable.h"
#include "corekit/ansi/xDebug.h"
#include "corekit/win/SGlobals.h"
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

long xVqMain(long, long, CChatClient*, CCommRemoteClient*, char*, CMilesMusic*, TServerMsg*, long flags)
{
    xStartStdDebug(0);
    xSetDebugLevel(0);
    xGetDebugOptions(kVqDebugOptions, IgnoreOption);

    const TGameFlags decoded = xDecodeGameFlags(flags);
    (void)decoded;
    if (!xCommDllSetGlobals(glb, sglb))
        return kGameResultFailed;

    // The client table (and with it the window part and the game loop) comes
    // with the table framework's client half.
    xErrorf("%s", "xMain: the caribbean stud client table is not part of this build");
    return kGameResultFailed;
}
