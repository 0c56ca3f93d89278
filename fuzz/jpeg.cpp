// Fuzz target: the JPEG picture type on arbitrary file contents.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/CJPGPic.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/testing/ProcessGlobals.h"

namespace {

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
    xEnsureProcessGlobals();
    static CJPGPic* jpeg = XNEW(CJPGPic());
    static const std::string path = xTempFileName("jpeg-fuzz-", ".jpg");
    if (!xWriteWholeFile(path, data, size))
        return 0;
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
