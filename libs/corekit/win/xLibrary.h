#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// Shared libraries loaded at run time: the platform side of the programs'
// plug-in loading. Only absolute paths are loaded, so that no search order
// (library path, run path, working folder) can put another file in place of
// the one meant. Nothing here touches the current error: the callers report
// failures in their own words.

// Loads the library at an absolute path and binds all of its symbols at
// once, so that a library that lacks one fails here rather than at its first
// call. Null when the path is not absolute or the library cannot be loaded.
void* xPlatLoadLibrary(const char* path);
// The address of the library's export of that name; null when it has none.
void* xPlatGetLibrarySymbol(void* library, const char* name);
// Releases the library; 1 when the system took it back.
long xPlatFreeLibrary(void* library);
// The system's reason for the last failure of the three calls above ("" when
// it gave none), for debug output.
const char* xPlatLibraryError();

COREKIT_PUBLIC_END
