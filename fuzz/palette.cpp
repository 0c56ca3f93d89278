// Fuzz target: the RIFF palette reader on arbitrary file contents.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <new>
#include <string>

#include "corekit/ansi/CPalette.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/testing/ProcessGlobals.h"
#include "corekit/win/SGlobals.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    xEnsureProcessGlobals();
    static const std::string path
        = (std::filesystem::temp_directory_path() / ("palette-fuzz-" + std::to_string(::getpid()) + ".pal")).string();
    if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
        if (size)
            std::fwrite(data, 1, size, out);
        std::fclose(out);
    } else {
        return 0;
    }
    CPalette palette;
    if (palette.Load(path.c_str())) {
        // A palette that loads is one that matching can use.
        TRGBA colour(data[0], data[1], data[2]);
        palette.FindSecondBest(&colour);
    }
    std::remove(path.c_str());
    return 0;
}
