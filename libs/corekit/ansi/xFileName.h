#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// Name resolution of the file layer, in one place: every function that opens,
// tests, lists, renames or deletes a file by name passes the name through
// xResolveFileName first.
//
// Names may use '\' or '/' as separators. When the exact name does not exist,
// each part is looked up regardless of case, as on Windows,
// so "XRS\MC_Main.xrs" finds "xrs/mc_main.xrs".

#include <string>

// The name as it exists on disk; when no such file exists, the name with '/'
// separators and the parts that were found resolved (so that a file about to
// be created lands beside its existing folders).
std::string xResolveFileName(const char* name);

COREKIT_PUBLIC_END
