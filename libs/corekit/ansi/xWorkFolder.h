#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// Where a program's files live, and the player's own working folder.
//
// The program's files are read-only and found from the running program's own
// location, never from the current folder:
//  - staged (a build's stage/): data, plug-ins and kits beside the program;
//  - installed under a prefix: the program in <prefix>/bin, plug-ins and kits
//    in <prefix>/lib/casino, data in <prefix>/share/casino.
// The working folder is what the casino and the installer share and write
// (module lists, games.txt, c2user.db, options, the modules the installer
// adds): $CASINO_WORKDIR when set (a ready folder, used as it stands: tests
// and developers), else $XDG_DATA_HOME/casino (~/.local/share/casino), made
// from the program's files on the first start and brought up to date when
// the program's files change. Logs go to $XDG_STATE_HOME/casino
// (~/.local/state/casino). Nothing is ever written into the program's folders.

#include <string>

// The name of the variable that names a ready working folder.
inline constexpr const char* kWorkFolderVariable = "CASINO_WORKDIR";
// The file in a made working folder that records which program files it was
// made from (their folder and the module list's size and time).
inline constexpr const char* kWorkFolderStamp = ".program";

struct TProgramFolders {
    std::string programs; // the client (on the PATH when installed)
    std::string data; // the program's data (scripts, pictures, module lists)
    std::string modules; // the plug-ins, the kits (*.so) and the installer
};

// The program's folders as seen from the folder that holds the program: 1,
// or 0 with the folders looked in named in the current error.
long xFindProgramFolders(const std::string& programFolder, TProgramFolders& folders);

// The player's working folder as the environment names it; "" when neither
// the variable, XDG_DATA_HOME nor HOME names one. `given` tells whether the
// variable chose it.
std::string xWorkFolderFromEnvironment(bool* given);
// The folder of the player's logs; "" when it cannot be named.
std::string xStateFolderFromEnvironment();

// Makes the working folder from the program's files: every data file the
// folder lacks is copied (writable by the player), and every plug-in, kit
// and program is linked in (the file check sees the modules it lists, and
// each program finds the other there). When the stamp
// says the program's files changed since, the program's files are copied
// again over the older copies; the player's own files (the database, the
// options, logs) are never touched. 1, or 0 with the reason in the current
// error.
long xMakeWorkFolder(const TProgramFolders& program, const std::string& work);

// A program's start: finds the program's folders, chooses the working folder
// (made or brought up to date unless the variable named it), makes it the
// current folder and the log folder. 1, or 0 with the reason in the current
// error (said on the terminal and in the log by the caller's error box).
long xEnterWorkFolder();

// The folders the running program found (empty before xEnterWorkFolder; in
// tests, the program's folder for both).
std::string xGetProgramModuleFolder();
std::string xGetProgramDataFolder();
// The working folder chosen at the start; "" before.
std::string xGetWorkFolder();

// --- tests only: takes that folder for the chosen working folder; null
// forgets it (and the program's folders found with it).
void xSetWorkFolder(const char* folder);

// The log folder (made when needed); null or "" writes logs by their bare
// name into the current folder, as tests do.
void xSetLogFolder(const char* folder);
std::string xGetLogFolder();
// Where a log of that name is written: a bare name goes to the log folder
// when one is set; a name with a folder part stays as it is.
std::string xLogFilePath(const char* name);
// Appends one line (local date and time, then the text) to the running
// program's own log, "<program>.log" in the log folder; nothing without a
// log folder.
void xWriteProgramLog(const char* text);
// Says on the terminal and in the program's log which file could not be
// loaded (its full name, as the current folder gives it) and why (the text of
// the current error, which stays as it is).
void xReportUnloadable(const char* file);

COREKIT_PUBLIC_END
