#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// A formatted failure for the framework's own units: the message goes to the
// process error through SetErrorf when there are globals, and 0 comes back
// either way, so a failing path can `return xErrorf(...)`.

#include <cstdarg>
#include <cstdio>

#include "corekit/SGlobals.h"

inline long xErrorf(const char* format, ...) __attribute__((format(printf, 1, 2)));

inline long xErrorf(const char* format, ...)
{
    if (!glb)
        return 0;
    char text[kErrorTextSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    return glb->error.SetErrorf("%s", text);
}

COREKIT_PUBLIC_END
