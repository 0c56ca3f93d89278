// Fuzz target: the BMP picture type on arbitrary file contents; what loads is
// saved and must read back to the same pixels.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>

#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/CPalette.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/win/CBMPPic.h"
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

std::string TempName(const char* leaf)
{
    return (std::filesystem::temp_directory_path() / (leaf + std::to_string(::getpid()) + ".bmp")).string();
}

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
    MakeGlobals();
    static CBMPPic* bmp = XNEW(CBMPPic());
    static const std::string path = TempName("bmp-fuzz-");
    static const std::string copy = TempName("bmp-fuzz-copy-");
    if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, out);
        std::fclose(out);
    } else {
        return 0;
    }
    CBitmap bitmap;
    if (bmp->Load(path.c_str(), &bitmap, nullptr)) {
        if (!bitmap.data || (bitmap.depth == 8) != (bitmap.palette != nullptr))
            std::abort();
        CBitmap back;
        if (!bmp->Save(copy.c_str(), &bitmap, nullptr, nullptr, 0) || !bmp->Load(copy.c_str(), &back, nullptr)
            || !SameRows(bitmap, back))
            std::abort();
        for (int i = 0; bitmap.depth == 8 && i < 256; ++i) {
            const TRGBA& a = bitmap.palette->entries[i];
            const TRGBA& b = back.palette->entries[i];
            if (a.r != b.r || a.g != b.g || a.b != b.b)
                std::abort();
        }
        std::remove(copy.c_str());
    } else if (!bmp->GetError()) {
        std::abort();
    }
    std::remove(path.c_str());
    return 0;
}
