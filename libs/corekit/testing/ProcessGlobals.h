#pragma once
// Process globals for fuzz targets and benchmarks, which have no start-up
// code of their own: made on first use the way the start-up code makes them,
// and kept until the process ends.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "corekit/SGlobals.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/win/SSysGlobals.h"

// Makes glb and sglb the way the start-up code does (records from the
// framework allocator, then xCreateGlobals); false when xCreateGlobals failed
// (the records exist all the same and xDestroyGlobals frees them).
inline bool xMakeGlobals()
{
    void* g = xAllocMem(sizeof(SGlobals), __FILE__, __LINE__);
    void* s = xAllocMem(sizeof(SSysGlobals), __FILE__, __LINE__);
    if (!g || !s)
        std::abort();
    glb = new (g) SGlobals();
    sglb = new (s) SSysGlobals();
    return xCreateGlobals() != 0;
}

// Undoes xMakeGlobals: xFreeGlobals, then both records.
inline void xDestroyGlobals()
{
    xFreeGlobals();
    glb->~SGlobals();
    sglb->~SSysGlobals();
    xFreeMem(glb, __FILE__, __LINE__);
    xFreeMem(sglb, __FILE__, __LINE__);
    glb = nullptr;
    sglb = nullptr;
}

// Globals kept until the process ends, made on first use.
inline void xEnsureProcessGlobals()
{
    if (glb)
        return;
    if (!xMakeGlobals())
        std::abort();
}

// Moves into a fresh folder of this process under the system's temp folder,
// once, so that a target that writes files does not write into the tree.
inline void xEnterScratchFolder(const char* name)
{
    static bool entered = false;
    if (entered)
        return;
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    entered = true;
}

// A file name of this process under the system's temp folder: prefix, the
// process id, then suffix; parallel runs do not share files.
inline std::string xTempFileName(const char* prefix, const char* suffix)
{
    return (std::filesystem::temp_directory_path() / (std::string(prefix) + std::to_string(::getpid()) + suffix))
        .string();
}

// Writes size bytes to the file, replacing it; false when it cannot be opened.
inline bool xWriteWholeFile(const std::string& path, const uint8_t* data, size_t size)
{
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return false;
    if (size)
        std::fwrite(data, 1, size, out);
    std::fclose(out);
    return true;
}
