#pragma once
// The process globals for the codec fuzz targets, made once the way the
// start-up code makes them (the codecs report through the current error).

#include <new>

#include "corekit/ansi/xMemory.h"
#include "corekit/win/SGlobals.h"

inline void MakeCodecFuzzGlobals()
{
    if (glb)
        return;
    glb = new (xAllocMem(sizeof(SGlobals), __FILE__, __LINE__)) SGlobals();
    sglb = new (xAllocMem(sizeof(SSysGlobals), __FILE__, __LINE__)) SSysGlobals();
    xCreateGlobals();
}
