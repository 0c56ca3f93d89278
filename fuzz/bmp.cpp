// Fuzz target: the BMP picture type on arbitrary file contents; what loads is
// saved and must read back to the same pixels.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/CPalette.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/testing/ProcessGlobals.h"
#include "corekit/win/CBMPPic.h"

namespace {

// Compares only the bytes that hold pixels. The rest of a row up to the pitch is padding and may
// differ: at 3 pixels of 3 bytes and a pitch of 12, nine bytes count.
bool SameRows(const CBitmap& a, const CBitmap& b)
{
    if (a.width != b.width || a.height != b.height || a.depth != b.depth || a.pitch != b.pitch)
        return false;
    const size_t row = static_cast<size_t>(a.width) * static_cast<size_t>(a.bytesPerPixel);
    for (uint32_t y = 0; y < a.height; ++y)
        if (std::memcmp(a.data + static_cast<size_t>(y) * a.pitch, b.data + static_cast<size_t>(y) * b.pitch, row))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    xEnsureProcessGlobals();
    static CBMPPic* bmp = XNEW(CBMPPic());
    // Both names are made once per process and reused for each input.
    static const std::string path = xTempFileName("bmp-fuzz-", ".bmp");
    static const std::string copy = xTempFileName("bmp-fuzz-copy-", ".bmp");
    if (!xWriteWholeFile(path, data, size))
        return 0;
    CBitmap bitmap;
    if (bmp->Load(path.c_str(), &bitmap, nullptr)) {
        // A loaded picture must have pixel data, and a palette exactly when its depth is 8.
        if (!bitmap.data || (bitmap.depth == 8) != (bitmap.palette != nullptr))
            std::abort();
        CBitmap back;
        // The order matters: the copy must be written before it is read, and back is compared only
        // once it has loaded.
        if (!bmp->Save(copy.c_str(), &bitmap, nullptr, nullptr, 0) || !bmp->Load(copy.c_str(), &back, nullptr)
            || !SameRows(bitmap, back))
            std::abort();
        // Equal rows only prove equal indexes, so an 8-bit picture needs its colours compared too.
        // The alpha of the entries is left out.
        for (int i = 0; bitmap.depth == 8 && i < 256; ++i) {
            const TRGBA& a = bitmap.palette->entries[i];
            const TRGBA& b = back.palette->entries[i];
            if (a.r != b.r || a.g != b.g || a.b != b.b)
                std::abort();
        }
        std::remove(copy.c_str());
    } else if (!bmp->GetError()) {
        // A load that fails must leave an error behind to say why.
        std::abort();
    }
    std::remove(path.c_str());
    return 0;
}
