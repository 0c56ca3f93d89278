#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The validation pass of the file-version checker: brings an installation up
// to date against the server's module list. It compares srvmap.lst (the
// server's list) with filemap.lst (what is installed), modstatus.lst (which
// modules the player wants) and the files on disk; online it has the host
// fetch the packed files that are missing or changed, unpacks and verifies
// them, and asks for a restart when a file of the running program was
// replaced; offline it tells the host, module by module, whether a module is
// available. Every file, network and screen step goes through the callbacks
// of FVersionCallbacks.h, which must all be registered first.
//
// Nothing unpacked replaces an installed file before it is whole and its
// CRC-32 is the server's: a new file is unpacked under a temporary name
// beside its place, checked, and only then renamed over the old one.

class CKCBL;

// online 1: a pass with downloading, followed by a pass without when the
// first one found anything missing or changed; else one pass without.
// installer 1: the installer's pass (only modules with status 1 are
// examined, files of indirect modules never). 1 on success; 0 with the
// current error saying why, also when a download failed or was aborted.
long FVersion_ValidateFiles(const char* serverList, const char* localList, const char* statusFile, long online,
                            long installer);

// One pass. fullRestart and again are shared with the caller: again is set
// when a file was missing or out of date or the local list was corrected.
long FVersion_ValidatePass(const char* serverList, const char* localList, const char* statusFile, long download,
                           long& fullRestart, long& again, long installer);

// The first "modstatus" item of the module (letter case ignored): found 1 or
// 0; 0 when an item has no name or the found item's status is no number.
long FVersion_Validate_CheckExistsModulesWantedFlag(CKCBL* status, const char* moduleName, long& found);
// Asks the host (AskNewModule) whether the player wants the new module and
// appends its "modstatus" item with the answer.
long FVersion_Validate_SetWantedFlag(CKCBL* status, const char* moduleName, const char* description);

// 1 when the file holds the marker of one of the known viruses; virusName
// then receives the virus's name, a new text that the caller frees with
// String_Free. 0 otherwise, also when the file cannot be read.
long IsSpecificVirus(const char* fileName, char*& virusName);
// Markers and names are kept with every character code raised by one; these
// turn such a text into the plain one and back, in place.
void IsSpecificVirus_DecodeString(char* text);
void IsSpecificVirus_EncodeString(char* text);

// Forgets what the passes remember for the process's life: the restart files
// already unpacked and whether the update-problem notice was shown (a host
// that starts over, and tests).
void FVersion_ResetPassState();

COMMON_PUBLIC_END
