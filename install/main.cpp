/*
 * Runs the installer from its single-instance lock through start-up, the main-window loop and
 * shutdown to the chosen exit action. InstallerMain drives everything; the window only reports
 * through Ticker whether to go on, and the run's choice travels to RunExitAction in g_exitAction.
 * That action comes last, after the window is destroyed and the installer has been shut down.
 */
#include "main.h"

#include <string>

#include "InstallerGlobals.h"
#include "KException.h"
#include "common/core/xCommonVersion.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/xDebug.h"
#include "corekit/ansi/xShell.h"
#include "corekit/ansi/xSystem.h"
#include "corekit/ansi/xWorkFolder.h"
#include "corekit/gui/CResData.h"
#include "corekit/win/xPlatform.h"
#include "corekit/win/xSystemStore.h"
#include "corekit/xClock.h"
#include "corekit/xHandler.h"
#include "corekit/xRandom.h"
#include "corekitcomm/xComm.h"
#include "functions.h"
#include "startup.h"

namespace {

constexpr long kCasinoTitleString = 10001;

// A test build may name the authority that the links and downloads trust
// (the loopback servers' own); a player's build trusts the system's.
std::string s_trustFile;

// The value is only stored here, because the options are read before the start-up; InstallerMain
// passes it on once StartInstaller has succeeded.
void DebugOption(const char* name, const char* value)
{
#if INSTALL_DEBUG_SKIPS
    if (name && value && std::string(name) == "trustfile")
        s_trustFile = value;
#else
    (void)name;
    (void)value;
#endif
}
constexpr unsigned long kCasinoWindowWaitMs = 10000;
constexpr unsigned long kCasinoWindowPollMs = 200;

// A program of the installer's own folder, by absolute path; installed, the
// casino lives in another folder of the prefix, and the player's working
// folder holds a link to it.
std::string OwnProgram(const char* name)
{
    const std::string folder = xGetProgramFolder();
    if (folder.empty())
        return name;
    const std::string own = folder + "/" + name;
    // A program may lie here without its extension, so "casino.exe" is also looked for as
    // "casino". The returned path keeps the extension either way.
    const std::string bare = own.size() > 4 && own.ends_with(".exe") ? own.substr(0, own.size() - 4) : own;
    const std::string work = xGetWorkFolder();
    if (xFileExists(own.c_str()) || xFileExists(bare.c_str()) || work.empty())
        return own;
    return work + "/" + name;
}

// Waits up to ten seconds for the casino's window and brings it forward.
void BringCasinoForward()
{
    CResData common;
    if (!common.Load(kCommonScriptFile))
        return;
    const char* title = common.GetResString(kCasinoTitleString);
    if (!title)
        return;
    const unsigned long start = xGetTime();
    xSleep(kCasinoWindowPollMs);
    while (!xFindWindow(title)) {
        // The 32-bit unsigned difference stays right when the clock wraps: from 4294967290 to 10
        // is 16 ms, not a huge or negative time.
        if (static_cast<uint32_t>(xGetTime() - start) > kCasinoWindowWaitMs)
            return;
        xSleep(kCasinoWindowPollMs);
    }
    xSetForegroundWindow(title);
}

} // namespace

void RunExitAction()
{
    switch (g_exitAction) {
    case kExitRestartUpdate:
        xExecuteFile(OwnProgram("update.exe").c_str(), "updateconf=restart=1,restart_app=install.exe");
        break;
    case kExitStartCasino:
        if (IsCasinoRunning())
            break;
        // The lock is given up before the wait for the casino's window, so that it is not held for
        // those ten seconds.
        xReleaseNamedLock(kInstallerLockName);
        if (xExecuteFile(OwnProgram("casino.exe").c_str(), ""))
            BringCasinoForward();
        break;
    default:
        break;
    }
}

long InstallerMain(long, char**, TInstallerMainWindowFactory makeMainWindow)
{
    xStartStdDebug(0);
    xSetDebugLevel(0);
    SetLoadDataCallback(DefaultLoadDataCallback);
    xGetDebugOptions(kInstallerDebugOptions, DebugOption);
    xSeedRandomizer(static_cast<long>(xGetTime()));
    xShowVersionInfo("Version Info: Installer v2.4", __DATE__ " " __TIME__);
    xShowVersionInfoCorekit();
    xShowVersionInfoCommonlib();

    g_installScript = nullptr;
    g_exitAction = kExitNothing;
    // Only the result 2 means another installer holds the lock; other results let the run go on.
    if (xCreateNamedLock(kInstallerLockName) == 2) {
        xPlatMessageBox("A installer process is already running on this computer!", "Error");
        return 1;
    }
    long started = 1;
    {
        // Declared outside the try but inside its own block, the window still exists while the
        // exception message is shown and is gone before the script is freed and ExitInstaller
        // runs.
        std::unique_ptr<IInstallerMainWindow> mainWindow;
        try {
            if (!xCommDllSetGlobals(glb, sglb))
                return 0;
            started = StartInstaller();
            if (started && !s_trustFile.empty())
                xCommSetTrustFile(s_trustFile.c_str());
            if (started) {
                RegisterVersionCallbacks();
                // Without a factory, or when it gives null, the loop is skipped and the run goes
                // straight to the shutdown.
                mainWindow = makeMainWindow ? makeMainWindow() : nullptr;
                if (mainWindow) {
                    // xHandler runs before each Ticker call, so it has run once even if the first
                    // Ticker ends the loop.
                    do {
                        xHandler();
                    } while (mainWindow->Ticker());
                }
            }
        } catch (const KException& e) {
            // The exception ends the loop but not the function: the shutdown and the exit action
            // below still run.
            xPlatMessageBox(e.GetMessage(), "Application is shutdown");
            xErrorTxt_Func(e.GetMessage(), __FILE__, __LINE__);
        }
    }
    xHandler();
    if (g_installScript)
        g_installScript->Free();
    glb->error.Clear();
    ExitInstaller();
    RunExitAction();
    return started ? 1 : 0;
}
