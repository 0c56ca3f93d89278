#include "GamePlugin.h"

#include <new>

#include "CBlackJackServerTable.h"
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

long xQjMain(long, long, CChatClient*, CCommRemoteClient*, char*, CMilesMusic*, TServerMsg*, long flags)
{
    xStartStdDebug(0);
    xSetDebugLevel(0);
    xGetDebugOptions(kQjDebugOptions, IgnoreOption);

    const TGameFlags decoded = xDecodeGameFlags(flags);
    (void)decoded;
    if (!xCommDllSetGlobals(glb, sglb))
        return kGameResultFailed;

    // The client table (and with it the window part and the game loop) comes
    // with the table framework's client half.
    xErrorf("%s", "xMain: the blackjack client table is not part of this build");
    return kGameResultFailed;
}
