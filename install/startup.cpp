/*
 * Brings the installer's framework up and down and supplies the functions the file-version checker
 * calls back. StartInstaller builds in a fixed order: screen mode first, then scripts, shade
 * tables, cursors and the persistent background; ExitInstaller takes them down. The checker's
 * callbacks receive no context pointer, so they share g_installScript for window texts and
 * g_exitAction for what follows the run. CB_Download drives a KDownLoad in its own loop, and the
 * abort button reaches that loop through a flag whose address the window passes to
 * CB_DownloadDialog.
 */
#include "startup.h"

#include <cstdio>
#include <memory>
#include <new>

#include "InstallerGlobals.h"
#include "InstallerSettings.h"
#include "KDownLoad.h"
#include "KException.h"
#include "common/versions/CFVModuleHandler.h"
#include "common/versions/FVersionCallbacks.h"
#include "common/versions/SFVersionFtpSite.h"
#include "corekit/CLList.h"
#include "corekit/SGlobals.h"
#include "corekit/TPoint.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/xSystem.h"
#include "corekit/ansi/xWorkFolder.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/base/CScreenBaseList.h"
#include "corekit/base/SVmode.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CProgress.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/win/CMouse.h"
#include "corekit/win/SSysGlobals.h"
#include "corekit/win/xPlatform.h"
#include "corekit/xHandler.h"
#include "corekit/xShade.h"
#include "corekitcomm/xComm.h"

namespace {

// The only event type CB_DownloadDialog reacts to.
constexpr long kButtonEvent = 2;

// Adapter: this callback is handed a CKCBL, which CB_Step has no parameter for.
long CheckDownloadStep(CKCBL*)
{
    return CB_Step();
}

// The download window's texts for one pass of the downloader.
void ShowProgress(CDialog& window, CProgress* progress, KDownLoad& download)
{
    // Whole part and two decimals are computed in integers: 1536 bytes give 1 and 512 * 100 / 1024
    // = 50, shown as 1.50. The %02ld keeps the leading zero, so 1100 bytes show as 1.07 and not
    // 1.7.
    const uint64_t speed = download.GetClientSpeed();
    char text[64];
    std::snprintf(text, sizeof(text), "%ld.%02ld Kb/s", static_cast<long>(speed / 1024),
        static_cast<long>(speed % 1024 * 100 / 1024));
    window.PutText(kDownloadSpeedText, text);
    // An entry without a file name is shown by its packed name; with no current entry the previous
    // text stays.
    if (const SFVersionDownloadItem* entry = download.GetCurrentEntry())
        window.PutText(kDownloadFileText, entry->fileName ? entry->fileName : entry->packedName);
    if (*download.GetSiteName())
        window.PutText(kDownloadSiteText, download.GetSiteName());
    if (progress) {
        // Clamped to the same limit as the range set in CB_Download, so a download above INT32_MAX
        // bytes cannot turn into a negative position.
        const uint64_t done = download.GetBytesDone();
        progress->SetValue(done > INT32_MAX ? INT32_MAX : static_cast<long>(done));
    }
}

} // namespace

long CB_FileExists(const char* name)
{
    return xFileExists(name);
}

long CB_AskNewModule(const char*, const char*, long& wanted)
{
    // The answer travels through wanted; the result is 1 whatever the module.
    wanted = 0;
    xHandler();
    return 1;
}

long CB_Step()
{
    xHandler();
    return 1;
}

long CB_UnpackStart(long)
{
    return CB_Step();
}

long CB_UnpackProgress(const char*)
{
    return CB_Step();
}

long CB_UnpackEnd()
{
    xHandler();
    xHandler();
    return 1;
}

// Zero also writes g_exitAction, so an action set earlier is replaced by kExitNothing.
void CB_Restart(long fullRestart)
{
    g_exitAction = fullRestart ? kExitRestartUpdate : kExitNothing;
}

void CB_DownloadComplete() { }

void CB_MessageBox(const char* title, const char* text)
{
    // The casts are there because xMessageBox takes non-const text.
    xMessageBox(const_cast<char*>(title), const_cast<char*>(text), 0);
}

// data is the address of the abort flag in CB_Download. The handler only sets the flag; the
// download loop sees it at its next test and does the stopping and the closing of the window
// itself.
void CB_DownloadDialog(long type, long, long controlId, long, void* data)
{
    if (type == kButtonEvent && controlId == kDownloadAbortButton && data)
        *static_cast<long*>(data) = 1;
}

// Copies the sites into a handler of its own, queues the items, then runs the downloader until it
// stops, finishes or is aborted. Returns 1 only when the downloader reports no error and nobody
// aborted. A refused file, a failed download and an abort all set aborted and
// kExitSelfUpdateFailed; missing lists or a bad site return 0 before either is touched.
long CB_Download(CLList* items, CLList* sites, long& aborted)
{
    if (!items || !sites)
        return 0;
    // Declared before the downloader, which keeps working with its address, and so destroyed after
    // it.
    CFVModuleHandler handler;
    for (sites->First(); sites->Exists(); sites->Next()) {
        const auto* site = static_cast<const SFVersionFtpSite*>(sites->Get());
        // One site that is missing or not accepted ends the whole call; the remaining sites are
        // not tried alone.
        if (!site
            || !handler.AddFtpSite(
                site->siteName.c_str(), site->loginName.c_str(), site->password.c_str(), site->subDir.c_str()))
            return 0;
    }
    KDownLoad download(&handler);
    // A file that cannot be queued (a name that leaves the folder) fails
    // the download: the checker must not take the rest as the whole.
    bool refused = false;
    for (items->First(); items->Exists(); items->Next()) {
        const auto* item = static_cast<const SFVersionDownloadItem*>(items->Get());
        // AddDownloadItem's outcome is checked by asking for the packed name afterwards. The loop
        // goes on after a refusal, and the test below it then drops the whole batch before any
        // window opens.
        if (item)
            download.AddDownloadItem(item);
        if (!item || !download.HasFile(item->packedName))
            refused = true;
    }
    if (refused) {
        g_exitAction = kExitSelfUpdateFailed;
        aborted = 1;
        return 0;
    }
    // Declared before the window that holds its address, so the flag outlives the window.
    long abort = 0;
    CDialog window;
    // Without a script, or when the window cannot be created, the download still runs, just
    // without a display or an abort button.
    const bool shown = g_installScript && window.Create(g_installScript, kDownloadWindow, CB_DownloadDialog, 0, &abort);
    // Null when the control is missing or of another class; ShowProgress accepts that.
    CProgress* progress = shown ? dynamic_cast<CProgress*>(window.GetCtrl(kDownloadProgress)) : nullptr;
    if (progress) {
        const uint64_t total = download.GetTotalBytes();
        progress->SetRange(0, total > INT32_MAX ? INT32_MAX : static_cast<long>(total));
        progress->SetValue(0);
    }
    if (shown) {
        const char* heading = g_installScript->GetResString(kDownloadHeadingString);
        if (heading && *heading)
            window.PutText(kDownloadHeading, heading);
    }
    xHandler();
    // Each pass advances the downloader, tests for its end, refreshes the texts and then runs the
    // main loop once. An abort set during that last step ends the loop before another Ticker.
    while (!abort) {
        download.Ticker();
        if (download.GetState() == KDownLoad::kStopped || download.GetState() == KDownLoad::kDone)
            break;
        if (shown)
            ShowProgress(window, progress, download);
        xHandler();
    }
    if (abort)
        download.Abort();
    // Leaving the loop does not mean success, since kStopped ends it too; the result code decides,
    // and an abort counts as failure even if no error was recorded.
    const long result = download.GetResult() != KDownLoad::kResultNone || abort ? 0 : 1;
    if (!result) {
        g_exitAction = kExitSelfUpdateFailed;
        aborted = 1;
    }
    if (shown)
        window.Destroy();
    return result;
}

// The functions are registered one by one with the checker, so this has to run before a check that
// should use them.
void RegisterVersionCallbacks()
{
    FVersion_SetCallBack_FileExists(CB_FileExists);
    FVersion_SetCallBack_FileCalcCRC(Callback_FileCalcCRC);
    FVersion_SetCallBack_FileFileSize(Callback_FileFileSize);
    FVersion_SetCallBack_UnpackFile(Callback_UnpackFile);
    FVersion_SetCallBack_PackFile(Callback_PackFile);
    FVersion_SetCallBack_EraseFile(Callback_EraseFile);
    FVersion_SetCallBack_Download(CB_Download);
    FVersion_SetCallBack_CopyFile(Callback_CopyFile);
    FVersion_SetCallBack_FileShouldBeEncrypted(Callback_FileShouldBeEncrypted);
    FVersion_SetCallBack_LoadStart(Callback_LoadStart);
    FVersion_SetCallBack_LoadEnd(Callback_LoadEnd);
    FVersion_SetCallBack_SaveStart(Callback_SaveStart);
    FVersion_SetCallBack_SaveEnd(Callback_SaveEnd);
    FVersion_SetCallBack_CheckStart(Callback_CheckStart);
    FVersion_SetCallBack_CheckEnd(Callback_CheckEnd);
    FVersion_SetCallBack_ModuleAvailable(CallBack_ModuleAvailable);
    FVersion_SetCallBack_MissingCriticalFiles(CallBack_MissingCriticalFiles);
    FVersion_SetCallBack_AskNewModule(CB_AskNewModule);
    FVersion_SetCallBack_CheckDownload(CheckDownloadStep);
    FVersion_SetCallBack_CheckProgress(CB_Step);
    FVersion_SetCallBack_UnpackStart(CB_UnpackStart);
    FVersion_SetCallBack_UnpackProgress(CB_UnpackProgress);
    FVersion_SetCallBack_UnpackEnd(CB_UnpackEnd);
    FVersion_SetCallBack_Restart(CB_Restart);
    FVersion_SetCallBack_DownloadComplete(CB_DownloadComplete);
    FVersion_SetCallback_MessageBox(CB_MessageBox);
}

// --- start-up and shutdown ---------------------------------------------------

namespace {

// The screen mode asked for; the window's client area is the smaller kClientWidth by
// kClientHeight.
constexpr long kScreenWidth = 640;
constexpr long kScreenHeight = 480;
constexpr long kClientWidth = 350;
constexpr long kClientHeight = 456;
// Script strings holding the cursor file names, in the order default, edit, button that
// LoadCursors relies on.
constexpr long kCursorStrings[3] = { 10055, 10056, 10057 };
constexpr unsigned long kFingerResource = 102;
constexpr long kFrameTime = 20;
constexpr long kTitleString = 10000;

// Owns the bitmaps whose raw pointers go to the mouse, so they must stay until ExitInstaller has
// called the mouse's Exit.
std::unique_ptr<CBitmap> s_cursors[3];
// The framework's defaults (fonts, schemes, the controls' look), loaded
// before the installer's script as every program does.
constexpr const char* kFrameworkDefaultsScript = "xrs/defaults.xrs";
std::unique_ptr<CResData> s_defaults;

// Every window kind other than full screen counts as 1.
long ModeWindowFlag(const SVmode& mode)
{
    return mode.windowKind != kModeFullScreen ? 1 : 0;
}

// Needs the script, an active screen and an initialised mouse, which is why StartInstaller calls
// it late.
void LoadCursors()
{
    static const TPoint kFrames[] = { { 0, 0 }, { -1, -1 } };
    CScreenBase* screen = glb->activeScreen;
    unsigned long ids[3] = {};
    for (int i = 0; i < 3; ++i) {
        const char* file = g_installScript->GetResString(kCursorStrings[i]);
        s_cursors[i] = std::make_unique<CBitmap>();
        // A cursor whose name is missing or whose file does not load is still registered, with its
        // bitmap left unconverted, so the three ids keep their places.
        if (file && s_cursors[i]->Load(file, 0))
            screen->MakeScreenFormat(s_cursors[i].get(), 1);
        ids[i] = glb->mouse->AllocCursor(s_cursors[i].get(), kFrames, -1, -1, 1, i == 0 ? 0 : 8);
    }
    glb->winCtrl->m_defaultCursor = ids[0];
    glb->winCtrl->m_editCursor = ids[1];
    glb->winCtrl->m_buttonCursor = ids[2];
    glb->mouse->SetCursor(ids[0], 0);
    if (CMouse* mouse = dynamic_cast<CMouse*>(glb->mouse))
        mouse->SetFingerResourceId(kFingerResource);
}

} // namespace

// Depth is compared within one screen before the next is looked at: a first screen with only
// 16-bit modes wins over a second one with 24. When nothing matches, the last screen visited stays
// in activeScreen.
long SelectScreen(long windowFlag)
{
    if (!glb || !glb->screens)
        return 0;
    CScreenBaseList* screens = glb->screens;
    for (screens->First(); screens->Exists(); screens->Next()) {
        xHandler();
        CScreenBase* screen = screens->Get();
        glb->activeScreen = screen;
        for (long depth : { 24L, 16L }) {
            for (screen->ModeFirst(); screen->ModeExists(); screen->ModeNext()) {
                const SVmode* mode = screen->ModeGet();
                if (mode && mode->depth == depth && ModeWindowFlag(*mode) == windowFlag)
                    return 1;
            }
        }
    }
    return 0;
}

long InitBitmaps()
{
    CScreenBase* screen = glb->activeScreen;
    long result = screen->SetPersistent(1);
    // The mode is set only once the layer itself was accepted; either failure ends in the same
    // error text.
    if (result == 1)
        result = screen->SetPersistentMode(1);
    if (result != 1) {
        xErrorTxt_Func("InitBitmaps: SetPersistent failed", __FILE__, __LINE__);
        return result;
    }
    screen->CachePersistentBitmap();
    return 1;
}

long StartInstaller()
{
    SetApplicationName(" ");
    xHandler();
    if (!xInit(0, nullptr))
        throw KException("Couldn't not xInit");
    if (!xCommStartup(glb, sglb))
        return 0;
    xHandler();
    // The result is not used; what counts is whether a screen was left active, tested below.
    SelectScreen(1);
    xHandler();
    CScreenBase* screen = glb->activeScreen;
    if (!screen)
        throw KException("Desktop display area is to small!");
    // An unknown depth of 0 becomes 16 and anything deeper than 24 becomes 24, so a 32-bit desktop
    // asks for 24 while 16 stays 16.
    long depth = screen->GetDepth();
    if (depth == 0)
        depth = 16;
    else if (depth > 24)
        depth = 24;
    screen->SetDefaultScreenWindowProperties(0);
    if (!screen->InitModeRez(kScreenWidth, kScreenHeight, depth, -1))
        throw KException("Desktop display area is to small!");
    s_defaults = std::make_unique<CResData>();
    if (!s_defaults->Load(kFrameworkDefaultsScript)) {
        xReportUnloadable(kFrameworkDefaultsScript);
        throw KException("Could not load resource file!");
    }
    // Owned through the global pointer and deleted in ExitInstaller.
    g_installScript = new (std::nothrow) CResData();
    if (!g_installScript)
        throw KException("No memory to create CResData!");
    if (!g_installScript->Load(kInstallScriptFile)) {
        xReportUnloadable(kInstallScriptFile);
        throw KException("Could not load resource file!");
    }
    screen->SetSystemPalette();
    screen->SetScreenWindowProperties(ReadWindowStyle(g_installScript), kClientWidth, kClientHeight);
    screen->SetSystemPalette();
    {
        // Needed for the window title alone; the title is handed over before the block ends and
        // the script goes.
        CResData common;
        if (!common.Load(kCommonScriptFile)) {
            xReportUnloadable(kCommonScriptFile);
            throw KException("Could not load common.xrs!");
        }
        const char* title = common.GetResString(kTitleString);
        if (!title)
            throw KException("Could not get name of application.");
        xPlatSetWindowTitle(sglb->mainWindow, title);
    }
    const SVmode* mode = screen->GetActiveMode();
    if (mode && mode->depth == 16) {
        // The second number of each pair is how many bits a colour loses from 8: with 5 red, 6
        // green and 5 blue bits that is 3, 2 and 3.
        Set16Bit(mode->redShift, 8 - mode->redBits, mode->greenShift, 8 - mode->greenBits, mode->blueShift,
            8 - mode->blueBits);
        if (!PreCalcShade())
            return 0;
    } else if (mode && mode->depth == 24) {
        PreCalcShade24();
    }
    glb->mouse->Init();
    xHandler();
    LoadCursors();
    glb->winCtrl->Create();
    if (!InitBitmaps())
        throw KException("Could not init bitmap!");
    SetMinimumFrameTime(kFrameTime);
    SetUpdateTime(kFrameTime);
    return 1;
}

// Works in roughly the reverse order of the start: the mouse lets go before its bitmaps are freed,
// the screen mode ends before the scripts are deleted, and xExit comes last because the steps
// before it still use the framework. Mouse and screen are tested since a start can end before they
// exist.
long ExitInstaller()
{
    if (!glb)
        return 1;
    if (glb->mouse)
        glb->mouse->Exit();
    xHandler();
    DeleteShade();
    for (auto& cursor : s_cursors)
        cursor.reset();
    xHandler();
    if (glb->activeScreen)
        glb->activeScreen->ExitMode();
    delete g_installScript;
    // Cleared so that later code sees no script instead of a deleted one; CB_Download tests for
    // this.
    g_installScript = nullptr;
    s_defaults.reset();
    xHandler();
    xCommClosedown();
    xExit();
    return 1;
}
