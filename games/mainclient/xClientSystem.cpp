/*
 * Brings up the client's screen, scripts, shading and cursors and takes them down again.
 * InitSystem is the main path: libraries first, then the screen mode, the scripts, the window, the
 * shading and the cursors. It returns at the first failure without undoing earlier steps, so the
 * caller has to run ExitSystem after a failure as well as at the normal end. The scripts, their
 * values and the cursor pictures are statics shared by these functions, and glb carries the chosen
 * screen from one step to the next.
 */
#include "xClientSystem.h"

#include <strings.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <system_error>
#include <vector>

#include "common/options/CScriptNames.h"
#include "common/options/COptions.h"
#include "corekit/CKCBL.h"
#include "corekit/SGlobals.h"
#include "corekit/TPoint.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/xShell.h"
#include "corekit/ansi/xWorkFolder.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/base/CScreenBaseList.h"
#include "corekit/base/SVmode.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/win/CMouse.h"
#include "corekit/win/SSysGlobals.h"
#include "corekit/win/xPlatform.h"
#include "corekit/win/xSystemStore.h"
#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"
#include "corekit/xShade.h"
#include "corekitcomm/xComm.h"

namespace {

// The order is fixed by LoadCursors: the default cursor, then the edit cursor, then the button
// cursor.
constexpr long kCursorStrings[3] = { 10055, 10056, 10057 };
constexpr long kTitleString = 10054;
constexpr long kFingerResource = 102;

std::unique_ptr<CResData> s_script;
std::unique_ptr<CResData> s_defaults;
// The framework's default font, caret and check mark, as its defaults
// script set them (that script lives as long as the process script).
struct TFrameworkDefaults {
    CFont* font = nullptr;
    CBitmap* caret = nullptr;
    CBitmap* check = nullptr;
} s_frameworkDefaults;
// These keep the cursor pictures alive after LoadCursors returns; ExitSystem frees them only after
// the mouse's own exit.
std::unique_ptr<CBitmap> s_cursors[3];
SClientValues s_values;

void Box(const char* text, const char* title)
{
    xPlatMessageBox(text, title);
}

// The screen mode option of options.cfg: windowed unless it says full screen.
long ReadWindowed(long* windowed)
{
    CResData defaults;
    if (!defaults.Load(kOptionDefaultsScript)) {
        xReportUnloadable(kOptionDefaultsScript);
        return 0;
    }
    CScriptNames names(&defaults);
    COptions options;
    long value = 0;
    // On failure the caller's value stays untouched, and InitSystem stops on the 0 instead of
    // starting windowed by default.
    if (!options.Load(&names, nullptr, nullptr) || !options.GetLong(kScreenModeOption, &value))
        return 0;
    *windowed = value == kScreenModeWindowed ? 1 : 0;
    return 1;
}

// The desktop shows the program's chip for the window (task bar, switcher).
// The picture keys its clear parts with its corner's colour, as every picture
// of ours does. Without the picture the window keeps the desktop's own icon,
// which is no reason to stop the program.
void SetWindowIcon()
{
    CBitmap picture;
    if (!picture.Load(kWindowIconPicture, 0) || picture.width < 1 || picture.height < 1) {
        // The picture is optional, so its error must not linger and be shown later as the reason
        // for something else.
        glb->error.Clear();
        return;
    }
    TRGBA key(0, 0, 0, 0);
    picture.GetPixel(0, 0, &key);
    // Alpha is set to 0 here and in each pixel below, so only red, green and blue decide whether a
    // pixel matches the corner.
    key.a = 0;
    std::vector<uint8_t> rgba;
    const long width = picture.width, height = picture.height;
    rgba.reserve(static_cast<size_t>(width * height * 4));
    for (long y = 0; y < height; ++y)
        for (long x = 0; x < width; ++x) {
            TRGBA c(0, 0, 0, 0);
            picture.GetPixel(x, y, &c);
            c.a = 0;
            const bool clear = c == key;
            // With a corner of 255, 0, 255, a pixel of that colour is written as 255, 0, 255, 0
            // and so is clear, while 10, 20, 30 becomes 10, 20, 30, 255.
            rgba.insert(rgba.end(), { c.r, c.g, c.b, static_cast<uint8_t>(clear ? 0 : 255) });
        }
    xPlatSetWindowIcon(sglb->mainWindow, rgba.data(), static_cast<int>(width), static_cast<int>(height));
}

long LoadCursors()
{
    static const TPoint kFrames[] = { { 0, 0 }, { -1, -1 } };
    CScreenBase* screen = glb->activeScreen;
    unsigned long ids[3] = {};
    for (int i = 0; i < 3; ++i) {
        const char* file = s_script->GetResString(kCursorStrings[i]);
        s_cursors[i].reset(new (std::nothrow) CBitmap());
        // One missing name, failed allocation, failed load or failed conversion ends the whole
        // start-up; the text carries the string's number, so the second cursor is reported as
        // 10056.
        if (!file || !s_cursors[i] || !s_cursors[i]->Load(file, 0) || !screen->MakeScreenFormat(s_cursors[i].get(), 1))
            return xErrorf("InitSystem: Unable to load cursor %ld", kCursorStrings[i]);
        ids[i] = glb->mouse->AllocCursor(s_cursors[i].get(), kFrames, -1, -1, 1, i == 0 ? 0 : 8);
        if (!ids[i])
            return 0;
    }
    // The ids are handed over only once all three cursors exist, so a failed load never leaves the
    // window control with part of a set.
    glb->winCtrl->m_defaultCursor = ids[0];
    glb->winCtrl->m_editCursor = ids[1];
    glb->winCtrl->m_buttonCursor = ids[2];
    glb->mouse->SetCursor(ids[0], 0);
    // The finger setting belongs to CMouse, so a mouse of another class goes without it.
    if (CMouse* mouse = dynamic_cast<CMouse*>(glb->mouse))
        mouse->SetFingerResourceId(kFingerResource);
    return 1;
}

}

// Null before LoadClientScripts and after FreeClientScripts. The pointer is borrowed, and a new
// load replaces the object behind it.
CResData* ClientScript()
{
    return s_script.get();
}

SClientValues& ClientValues()
{
    return s_values;
}

long LoadClientScripts()
{
    // Both scripts are replaced before anything is loaded, so a failed load leaves no earlier
    // script to fall back on.
    s_defaults.reset(new (std::nothrow) CResData());
    s_script.reset(new (std::nothrow) CResData());
    if (!s_defaults || !s_script)
        return 0;
    // The error keeps the loader's text; the terminal and the log name the file.
    if (!s_defaults->Load(kFrameworkDefaultsScript)) {
        xReportUnloadable(kFrameworkDefaultsScript);
        return 0;
    }
    // Taken between the two loads, so these are the defaults script's own font, caret and check
    // mark, before the process script is read.
    if (CWinCtrl* manager = glb ? glb->winCtrl : nullptr)
        s_frameworkDefaults = { manager->GetDefaultFont(), manager->m_defaultCaret, manager->m_defaultCheck };
    if (!s_script->Load(kProcessScript)) {
        xReportUnloadable(kProcessScript);
        return 0;
    }
    // ReadClientValues overwrites only what the script names, so the values must go back to their
    // defaults first or a second load would keep old ones.
    s_values = SClientValues{};
    if (!ReadClientValues(s_script.get(), s_values))
        return 0;
    // The file database takes the cash log's switch from the process
    // globals: without this the client's OFFLINE_LOG would switch nothing.
    if (glb)
        glb->offlineLog = s_values.offlineLog ? 1 : 0;
    return 1;
}

// Fills in only those defaults that are null now; one that has been set to something else stays.
// It needs the defaults script still loaded, as the remembered pointers are good only that long.
long RestoreClientDefaults()
{
    CWinCtrl* manager = glb ? glb->winCtrl : nullptr;
    if (!s_defaults || !manager)
        return 0;
    if (!manager->GetDefaultFont())
        manager->SetDefaultFont(s_frameworkDefaults.font);
    if (!manager->m_defaultCaret)
        manager->m_defaultCaret = s_frameworkDefaults.caret;
    if (!manager->m_defaultCheck)
        manager->m_defaultCheck = s_frameworkDefaults.check;
    return 1;
}

void FreeClientScripts()
{
    s_script.reset();
    s_defaults.reset();
    // The pointers must go together with the defaults script, or they would outlast what they
    // point to.
    s_frameworkDefaults = {};
}

// The match is left behind as state: glb->activeScreen is its screen, and that screen's mode walk
// stands on it. On each screen 24-bit modes are tried before 16-bit ones, but the screens come
// first, so a 16-bit match on the first screen wins over a 24-bit one on the second. The argument
// must be exactly 0 or 1, as it is compared with such a value.
long FindScreenMode(long windowed)
{
    if (!glb || !glb->screens)
        return 0;
    CScreenBaseList* screens = glb->screens;
    for (screens->First(); screens->Exists(); screens->Next()) {
        CScreenBase* screen = screens->Get();
        glb->activeScreen = screen;
        for (long depth : { 24L, 16L }) {
            for (screen->ModeFirst(); screen->ModeExists(); screen->ModeNext()) {
                SVmode* mode = screen->ModeGet();
                // Each kind other than full screen counts as windowed.
                const long modeWindowed = mode && mode->windowKind != kModeFullScreen ? 1 : 0;
                if (mode && mode->depth == depth && modeWindowed == windowed)
                    return 1;
            }
        }
    }
    return 0;
}

long HasClientScreenSize(const TPlatDisplayMode* sizes, int count)
{
    // A null list is treated as an empty one and gives 0.
    for (int i = 0; sizes && i < count; ++i)
        if (sizes[i].width == kClientScreenWidth && sizes[i].height == kClientScreenHeight)
            return 1;
    return 0;
}

long FullScreenOffered()
{
    if (!xPlatFullScreenSupported() || !xPlatFullScreenAvailable())
        return 0;
    TPlatDisplayMode sizes[64];
    int count = 0;
    if (!xPlatGetDisplayModes(sizes, 64, &count))
        return 0;
    return HasClientScreenSize(sizes, count);
}

long ReadClientValues(CResData* script, SClientValues& values)
{
    if (!script->EnterDataChunk())
        return xErrorf("InitSystem: No \"Data\" chunk in %s", kProcessScript);
    unsigned long number = 0;
    // The items are optional: a value is taken only when GetItem finds it, so a missing one keeps
    // what the caller put in the struct.
    if (script->GetItem("NETWORKMAXTIMEOUT", KULONG, &number, KEND))
        values.networkMaxTimeout = number;
    if (script->GetItem("MAXCREATETICKS", KULONG, &number, KEND))
        values.maxCreateTicks = number;
    int on = 0;
    if (script->GetItem("OFFLINE_LOG", KBOOL, &on, KEND))
        values.offlineLog = on ? 1 : 0;
    return script->ExitDataChunk();
}

long DeleteLookupCaches(const char* folder)
{
    std::error_code error;
    long deleted = 0;
    // Only the folder itself is walked, not its subfolders. A folder that cannot be opened sets
    // the error code and gives no entries, so the result is 0.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // The ending is compared without regard to case: "A.TAB" goes on to the next check,
        // "a.tab.bak" is skipped.
        if (name.size() < 4 || strcasecmp(name.c_str() + name.size() - 4, ".tab") != 0)
            continue;
        // is_regular_file follows links, so a link to a plain file would pass it; the second test
        // keeps such links in place.
        if (!entry.is_regular_file(error) || entry.is_symlink(error))
            continue;
        if (std::filesystem::remove(entry.path(), error))
            ++deleted;
    }
    return deleted;
}

long TakeInstanceLock()
{
    const long lock = xCreateNamedLock(kInstanceLockName);
    // Only an answer of 1 counts as having the lock. In debug mode the client runs without it, so
    // several can run side by side.
    if (lock == 1 || glb->stdDebug)
        return 1;
    Box("A casino process is already running on this computer!", "Error");
    return 0;
}

long InitSystem(long count, char** words)
{
    SetApplicationName(" ");
    if (!xInit(static_cast<int>(count), words) || !xCommStartup(glb, sglb))
        return 0;
    long windowed = 1;
    if (!ReadWindowed(&windowed))
        return 0;
    if (!FindScreenMode(windowed)) {
        Box("Couldn't set screenmode!", "Error: Display");
        return 0;
    }
    // FindScreenMode has just set this to the screen with the matching mode.
    CScreenBase* screen = glb->activeScreen;
    long depth = screen->GetDepth();
    // A depth of 0 becomes 16 and one above 24 is cut to 24, so 32 gives 24 while 16 stays as it
    // is.
    if (depth == 0)
        depth = 16;
    else if (depth > 24)
        depth = 24;
    screen->SetDefaultScreenWindowProperties(0);
    if (!screen->InitModeRez(kClientScreenWidth, kClientScreenHeight, depth, -1)) {
        Box("Desktop display area is to small!", "Error: Minimum resolution");
        return 0;
    }
    // Stale 15-bit lookup caches are written into the working folder, the
    // only folder of ours the program writes; the program's own folder may be
    // a shared one such as /usr/bin and is never swept.
    const std::string workFolder = xGetWorkFolder();
    DeleteLookupCaches(workFolder.empty() ? "." : workFolder.c_str());

    if (!LoadClientScripts())
        return 0;
    screen->SetSystemPalette();
    if (windowed) {
        long flags = 0;
        s_script->EnterDataChunk();
        // Only the presence of the two items counts, not a value: both give flags 3, neither gives
        // 0.
        if (s_script->FindItem("WINDOW_TITLEBAR"))
            flags |= 1;
        if (s_script->FindItem("WINDOW_FRAME"))
            flags |= 2;
        s_script->ExitDataChunk();
        screen->SetScreenWindowProperties(flags, -1, -1);
    }
    if (!glb->debugScreen && sglb->mainWindow)
        xPlatDispatch(TWinMessage{ sglb->mainWindow, XWM_SYSCOMMAND, XSC_MAXIMIZE, 0 });
    if (const char* title = s_script->GetResString(kTitleString))
        xPlatSetWindowTitle(sglb->mainWindow, title);
    SetWindowIcon();

    const SVmode* mode = screen->GetActiveMode();
    if (mode && mode->depth == 16) {
        // Each second number is how many of a channel's eight bits the mode lacks: a mode with 5,
        // 6 and 5 bits gives 3, 2 and 3.
        Set16Bit(mode->redShift, 8 - mode->redBits, mode->greenShift, 8 - mode->greenBits, mode->blueShift,
                 8 - mode->blueBits);
        if (!PreCalcShade())
            return 0;
    } else {
        // Taken for each depth other than 16, and also when no mode is active.
        PreCalcShade24();
    }
    glb->mouse->Init();
    if (!LoadCursors())
        return 0;
    // LoadCursors has already put the cursor ids into the window control by the time it is
    // created.
    if (!glb->winCtrl->Create() || !screen->SetPersistent(1) || !screen->SetPersistentMode(1))
        return 0;
    screen->CachePersistentBitmap();
    SetMinimumFrameTime(kClientFrameTime);
    SetUpdateTime(kClientFrameTime);
    return 1;
}

long ExitSystem()
{
    // Has to cope with a start that broke off early, so the globals, the mouse and the screen are
    // each checked before use.
    if (!glb)
        return 1;
    if (glb->mouse)
        glb->mouse->Exit();
    DeleteShade();
    for (auto& cursor : s_cursors)
        cursor.reset();
    if (glb->activeScreen)
        glb->activeScreen->ExitMode();
    // The scripts go while the libraries are still up; xExit comes last because the steps above
    // still work through glb.
    FreeClientScripts();
    xCommClosedown();
    xExit();
    return 1;
}
