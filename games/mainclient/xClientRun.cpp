// The client program's run: its start-up, the client object's run with the
// given steps and the end.
#include "xClientRun.h"

#include "CClientSteps.h"
#include "CMainClient.h"
#include "common/core/xCommonVersion.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/xDebug.h"
#include "corekit/ansi/xShell.h"
#include "corekit/gui/CResData.h"
#include "corekit/xHandler.h"
#include "corekit/xLoopRest.h"
#include "corekit/xRandom.h"
#include "xClientStartup.h"
#include "xClientSystem.h"

long xRunClientProgram(long count, char** words, CClientSteps& steps)
{
    xStartStdDebug(0);
    xSetDebugLevel(0);
    SetLoadDataCallback(DefaultLoadDataCallback);
    xGetDebugOptions(kClientDebugOptionsFile, ClientDebugOption);
    xSeedRandomizer(xGetTime());
    // A refused second client has not run: the shell that started it sees a
    // failure, as the box it was shown says.
    if (!TakeInstanceLock())
        return 0;
    if (!InitSystem(count, words)) {
        ExitSystem();
        return 0;
    }
    xShowVersionInfo("Version Info: Main Client v2.4", "Sep 30 2001, 18:46:58");
    xShowVersionInfoCorekit();
    xShowVersionInfoCommonlib();

    TClientCommandLine line;
    ParseClientCommandLine(count, words, ClientScript(), line);
    long restart = 0;
    std::string updaterText = "IDB_REAL";
    {
        CMainClient client;
        if (client.StartUp(&steps, line.casinoHost, line.casinoPort, line.chatHost, line.chatPort, line.cashierHost,
                           line.cashierPort, line.proxyText, line.autoClick, 0)) {
            if (glb->stdDebug)
                client.SetLogFlag(1);
            // The launcher, the lobby and the join table wait for the player
            // here; the steps that work run loops of their own.
            do {
                xSetXHandlerMayRest();
                xHandler();
            } while (client.Ticker());
            restart = client.GetRestartFlag();
            if (!client.GetUpdaterText().empty())
                updaterText = client.GetUpdaterText();
        }
    }
    xHandler();
    if (ClientScript())
        ClientScript()->Free();
    glb->error.Clear();
    ExitSystem();
    if (restart)
        xExecuteFile("update.exe", updaterText.c_str());
    return 1;
}
