#pragma once
// Process globals for fuzz targets and benchmarks, which have no start-up
// code of their own: made on first use the way the start-up code makes them,
// and kept until the process ends.

#include <cstdlib>
#include <new>

#include "corekit/ansi/xMemory.h"
#include "corekit/win/SGlobals.h"

inline void xEnsureProcessGlobals()
{
    if (glb)
        return;
    void* g = xAllocMem(sizeof(SGlobals), __FILE__, __LINE__);
    void* s = xAllocMem(sizeof(SSysGlobals), __FILE__, __LINE__);
    if (!g || !s)
        std::abort();
    glb = new (g) SGlobals();
    sglb = new (s) SSysGlobals();
    if (!xCreateGlobals())
        std::abort();
}
