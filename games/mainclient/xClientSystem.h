#pragma once
// The client's display and resource start-up and its end: the screen mode
// (800 x 600, windowed or full screen as options.cfg says), the framework's
// defaults and the process resource script xrs/mc_main.xrs with its start-up
// values, the title, the three cursors and the frame time of 20 ms.

class CResData;
struct TPlatDisplayMode;

constexpr const char* kProcessScript = "xrs/mc_main.xrs";
constexpr const char* kOptionDefaultsScript = "xrs/optdef.xrs";
constexpr const char* kFrameworkDefaultsScript = "xrs/defaults.xrs";
constexpr const char* kWindowIconPicture = "pics/client/icon.bmp";
constexpr const char* kInstanceLockName = "KIVO_Casino";
constexpr long kScreenModeOption = 420000;
constexpr long kScreenModeWindowed = 420100;
constexpr long kClientFrameTime = 20;
constexpr int kClientScreenWidth = 800;
constexpr int kClientScreenHeight = 600;

// The start-up values of the process script's "Data" chunk.
struct SClientValues {
    unsigned long networkMaxTimeout = 2000;
    unsigned long maxCreateTicks = 6000;
    long offlineLog = 0;
};

// The process script, loaded by InitSystem; null before and after.
CResData* ClientScript();
// Loads the framework's defaults and the process script (InitSystem's
// step, and the tests'): 1, or 0 with the reason in the current error.
long LoadClientScripts();
void FreeClientScripts();
// Gives back the framework's default font, caret and check mark where none
// is set: a script that brought defaults of its own (the join table's, a
// game's) leaves none behind when it is freed. 1, or 0 without scripts.
long RestoreClientDefaults();
SClientValues& ClientValues();

long InitSystem(long count, char** words);
long ExitSystem();
// Makes the first screen that offers a 24-bit, else a 16-bit mode of that
// window kind (1 windowed, 0 full screen) the current screen: 1, else 0.
long FindScreenMode(long windowed);
// Whether the display can take the client's full-screen picture: full screen
// works on this machine and now, and the display offers 800 x 600 (the
// full-screen screen takes only a size the display lists). 1 or 0.
long FullScreenOffered();
// Whether one of those display sizes is exactly 800 x 600.
long HasClientScreenSize(const TPlatDisplayMode* sizes, int count);
// Reads the three start-up values from a loaded script (defaults kept for
// missing items); 0 when the "Data" chunk cannot be entered or left.
long ReadClientValues(CResData* script, SClientValues& values);
// Deletes every file (no folder) named "*.tab" in that folder; how many.
long DeleteLookupCaches(const char* folder);
// The single-instance lock: 1 when this client may run (the lock is now
// held, or the standard-debug switch lets a second client run), 0 after
// telling the player that a casino is already running.
long TakeInstanceLock();
