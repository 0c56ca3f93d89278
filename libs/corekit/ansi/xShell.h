#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// Starting programs, documents and web addresses, finding and raising the
// windows of our own programs, and start-menu shortcuts.
//
// Programs start with an argument vector, never through a shell. Documents
// and addresses go to the desktop's opener (xdg-open); only http, https and
// mailto addresses and files inside the program's folders (its own, its
// data, and the player's working folder once the program chose it) are
// opened.

#include <string>

// Starts a program with the parameters split at blanks (as a program's own
// command line is split), or opens an address or a document. A program name
// ending in ".exe" also finds the program of that name without it. Returns 1
// once started; else 0 with "Unable to execute file (<file> <parameters>) "
// and the reason in the current error.
long xExecuteFile(const char* file, const char* parameters);
long xPipeExec(const char* file, const char* parameters);
// Opens a web address (http, https, mailto) or a document inside the
// program's folder in the user's browser. A text beginning ".\" (or "./") is
// taken relative to the working folder; "file:" addresses name documents.
// Anything else is refused with an error. 1 once the opener started.
long xShowURL(const char* text);

// The windows of our own programs: 1 when one of them has a main window of
// that title, or else of that class (letter case does not matter).
int xFindWindow(const char* name);
// Asks that window to come to the foreground; 0 when there is none.
int xSetForegroundWindow(const char* name);

// Shortcuts are desktop entries (.desktop files); a link name ending in
// ".lnk" stands for the same name ending in ".desktop".
enum eShortCutFlags {
    eShortCutCheck = 0,  // only look: 2 when the link starts the file, else 1
    eShortCutUpdate = 1, // rewrite an existing link that starts another file
    eShortCutCreate = 2, // as update, and create the link when it is missing
};
enum eShortReturnFlags {
    eShortReturnFailed = 0,
    eShortReturnOk = 1,
    eShortReturnFound = 2,
};
// Works on the link whose target should be folder + "/" + file, started in
// folder.
eShortReturnFlags xCreteOrUpdate_ShortCut(const char* link, const char* folder, const char* file,
                                          eShortCutFlags mode);
// The folders of the desktop's application menu: the user's
// ($XDG_DATA_HOME/applications) and the one shared by all users (the first
// folder of $XDG_DATA_DIRS, then "applications"), into a buffer of at least
// 260 bytes. 1, or 0 when the folder cannot be named.
int xGetStartMenuForUser(char* buffer);
int xGetStartMenuForAllUsers(char* buffer);

// The folder that holds the running program (in tests, the one
// xSetProgramFolder set), without a trailing separator; "" when it cannot be
// named. Plug-ins and documents are looked for only there.
std::string xGetProgramFolder();

// --- tests only -----------------------------------------------------------------
// Takes another folder for the program's folder; null restores the folder
// of the running program.
void xSetProgramFolder(const char* folder);
// Waits until every program started by this process has ended; returns how
// many were waited for.
long xWaitForStartedPrograms();

COREKIT_PUBLIC_END
