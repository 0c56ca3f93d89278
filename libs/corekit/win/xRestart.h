#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// A program's new start in its own process.

// Replaces the running program by a new start of its own program file with
// the words (count of them; the program's name is not one), in the same
// environment and folder. Returns only when that cannot happen: 0 with the
// reason in the current error.
long xRestartSelf(long count, const char* const* words);

COREKIT_PUBLIC_END
