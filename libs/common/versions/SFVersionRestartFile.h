#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// A file of a module list whose replacement needs a restart of the running
// program: a new copy is unpacked under the unpack name while the program may
// still use the old file, and the updater puts it in place at the restart.
// Owned by the module handler whose list names it.

#include <string>

struct SFVersionRestartFile {
    std::string fileName; // the normal name of a module file
    std::string unpackName; // where a new copy of it is unpacked
    long fullRestart = 0; // 1: the restart must be a full one
};

COMMON_PUBLIC_END
