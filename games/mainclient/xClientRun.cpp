// The client program's run: its start-up, the client object's run with the
// given steps and the end.
#include "xClientRun.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "CClientSteps.h"
#include "CMainClient.h"
#include "common/core/xCommonVersion.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/xDebug.h"
#include "corekit/gui/CResData.h"
#include "corekit/xHandler.h"
#include "corekit/xLoopRest.h"
#include "corekit/xErrorf.h"
#include "corekit/xRandom.h"
#include "corekit/win/xPlatform.h"
#include "corekit/win/xRestart.h"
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
    // Nothing on this platform installs new files between two runs: the
    // program starts itself again, with the words the restart asks for.
    if (restart) {
        xRestartProgram(RestartWords(updaterText));
        ReportFailedRestart();
    }
    return 1;
}

std::vector<std::string> RestartWords(const std::string& restartText)
{
    const std::string words = restartText.substr(0, restartText.find(" updateconf="));
    std::vector<std::string> list;
    for (size_t at = 0; at < words.size();) {
        if (words[at] == ' ') {
            ++at;
            continue;
        }
        const size_t end = std::min(words.find(' ', at), words.size());
        list.push_back(words.substr(at, end - at));
        at = end;
    }
    return list;
}

long xRestartProgram(const std::vector<std::string>& words)
{
    std::vector<const char*> list;
    for (const std::string& word : words)
        list.push_back(word.c_str());
    return xRestartSelf(static_cast<long>(list.size()), list.data());
}

void ReportFailedRestart()
{
    char reason[kErrorTextSize] = {};
    if (!glb || !glb->error.CreateErrorString(reason, sizeof(reason)))
        std::snprintf(reason, sizeof(reason), "The casino cannot start again");
    const std::string text = std::string(reason) + "\n\nPlease start the casino again yourself.";
    xPlatMessageBox(text.c_str(), "Error");
    if (glb)
        glb->error.Clear();
}
