// Fuzz target: the JPEG picture type on arbitrary file contents.
#include <unistd.h>

#include <algorithm>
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

// Width x height that the input declares (first baseline frame header, or a
// line count segment for the height). Pictures of millions of pixels decode
// the same way as small ones, only slower, so the fuzzer skips them.
uint64_t DeclaredPixels(const uint8_t* data, size_t size)
{
    uint64_t width = 0, height = 0;
    bool frame = false;
    for (size_t i = 0; i + 9 < size; ++i) {
        if (data[i] != 0xFF)
            continue;
        if (data[i + 1] == 0xC0 && !frame) {
            frame = true;
            height = std::max<uint64_t>(height, (data[i + 5] << 8) | data[i + 6]);
            width = (data[i + 7] << 8) | data[i + 8];
        } else if (data[i + 1] == 0xDC) {
            height = std::max<uint64_t>(height, (data[i + 4] << 8) | data[i + 5]);
        }
    }
    return width * height;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (DeclaredPixels(data, size) > (1u << 20))
        return 0;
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
