#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The install builder: turns a build folder and its hand-written short-form
// module list into an installation set. It writes
//  - a distribution folder with every file as it will be installed (plain
//    copies, scrambled copies where the FileShouldBeEncrypted callback asks,
//    and resource scripts (.xrs) converted to packed "PRES" scripts), two
//    full-form module lists and a module status file;
//  - an install folder with every file packed on its own (PackFile: .zpk or
//    .rpk), one archive per normal module and the full-form install list.
// An optional filemapinstall.lst (short form) in the build folder chooses the
// modules and files of the distribution.
//
// It runs with the registered callbacks (FVersionCallbacks.h); an authoring
// tool calls it, never a program of the casino.

class CFVModuleHandler;

// listName is the build list's name, also that of the install list and the
// first distribution list; secondListName names the second distribution
// list and statusName the distribution's module status file.
long FVersion_BuildInstall(const char* buildFolder, const char* installFolder, const char* distributionFolder,
                           const char* listName, const char* secondListName, const char* statusName);
// The archive of the handler's current module, from the distribution copies
// of its files and of the shared files it names (listName is not used).
long FVersion_BuildInstallArchiveModule(CFVModuleHandler* handler, const char* distributionFolder,
                                        const char* installFolder, const char* listName);
// The distribution copy and the packed file of each file of the current
// module; the entry learns their CRCs and sizes.
long FVersion_BuildInstallModuleFiles(CFVModuleHandler* handler, const char* buildFolder, const char* installFolder,
                                      const char* distributionFolder);

// A text resource script (beginning "; script") as a "PRES" file: "PRES",
// the packed length and the script's length (32 bits, little-endian), then
// the script packed with LZSS.
long LoadResFile(const char* target, const char* source);
// A scrambled copy: every byte combined with the scramble key, then the
// scrambled 13-byte trailer (corekit/xCrypt.h).
long FVersion_xCopyAndCryptFile(const char* target, const char* source);

COMMON_PUBLIC_END
