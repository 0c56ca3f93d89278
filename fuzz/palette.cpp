// Fuzz target: the RIFF palette reader on arbitrary file contents.

#include <cstdint>
#include <cstdio>
#include <string>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CPalette.h"
#include "corekit/testing/ProcessGlobals.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    xEnsureProcessGlobals();
    static const std::string path = xTempFileName("palette-fuzz-", ".pal");
    if (!xWriteWholeFile(path, data, size))
        return 0;
    CPalette palette;
    if (palette.Load(path.c_str())) {
        // A palette that loads is one that matching can use.
        TRGBA colour(data[0], data[1], data[2]);
        palette.FindSecondBest(&colour);
    }
    std::remove(path.c_str());
    return 0;
}
