// Fuzz target: the JPEG picture type on arbitrary file contents.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/CJPGPic.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/win/SGlobals.h"

namespace {

// The process globals, made once the way the start-up code makes them.
void MakeGlobals()
{
    if (glb)
        return;
    glb = new (xAllocMem(sizeof(SGlobals), __FILE__, __LINE__)) SGlobals();
    sglb = new (xAllocMem(sizeof(SSysGlobals), __FILE__, __LINE__)) SSysGlobals();
    xCreateGlobals();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MakeGlobals();
    static CJPGPic* jpeg = XNEW(CJPGPic());
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("jpeg-fuzz-" + std::to_string(::getpid()) + ".jpg")).string();
    if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, out);
        std::fclose(out);
    } else {
        return 0;
    }
    CBitmap bitmap;
    if (jpeg->Load(path.c_str(), &bitmap, nullptr)) {
        // A decoded picture is whole: every byte of it can be read.
        if (!bitmap.data || bitmap.depth != 24 || bitmap.width == 0 || bitmap.height == 0)
            std::abort();
        unsigned sum = 0;
        for (size_t i = 0; i < static_cast<size_t>(bitmap.pitch) * bitmap.height; ++i)
            sum += bitmap.data[i];
        volatile unsigned keep = sum;
        (void)keep;
    } else if (!jpeg->GetError()) {
        std::abort();
    }
    if (glb->jpegUsers != 0 || glb->jpegRangeTable)
        std::abort();
    std::remove(path.c_str());
    return 0;
}
