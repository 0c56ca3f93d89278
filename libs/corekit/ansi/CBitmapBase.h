#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The abstract bitmap: every data member of a bitmap and the fourteen
// operations that CBitmap implements.
//
// Pixel layout: rows top to bottom, `pitch` bytes apart. 8 bits: palette
// indices. 16 bits: little-endian words, channel c stored as
// (c >> (8 - bits)) << shift. 24 and 32 bits: whole bytes, the channel with
// shift s at byte (bytesPerPixel - 1 - s / 8) of the pixel.
// The colour key of a bitmap is the colour of its pixel (0, 0).

#include <cstdint>

#include "corekit/CRect.h"

class CPalette;
class CPicType;

enum : uint8_t {
    kBitmapIndexed = 0,
    kBitmapDirect = 1,
};

class CBitmapBase {
public:
    CBitmapBase() = default;
    virtual ~CBitmapBase() = default;

    virtual long CreateIndex(long width, long height, long depth, const CPalette* palette, long flags) = 0;
    virtual long CreateRGB(long width, long height, long depth, long redBits, long greenBits, long blueBits,
        long redShift, long greenShift, long blueShift, long flags)
        = 0;
    virtual long CreateRGBA(long width, long height, long depth, long redBits, long greenBits, long blueBits,
        long alphaBits, long redShift, long greenShift, long blueShift, long alphaShift, long flags)
        = 0;
    virtual long Load(const char* path, long flags) = 0;
    virtual long Save(const char* path, CPicType* type, void* parameter, CRect* part, long flags) = 0;
    virtual long ConvertIndex(long width, long height, long depth, const CPalette* palette, long flags) = 0;
    virtual long ConvertRGB(long width, long height, long depth, long redBits, long greenBits, long blueBits,
        long redShift, long greenShift, long blueShift, long flags)
        = 0;
    virtual long Blt(CBitmapBase* source, long sx, long sy, long dx, long dy, long width, long height, long transparent,
        long dither, long unused)
        = 0;
    virtual long BltScale(CBitmapBase* source, CRect* sourceRect, CRect* destRect, long flags) = 0;
    virtual long Free() = 0;
    virtual long LockBitmapData() = 0;
    virtual long ReleaseBitmapData() = 0;
    // For the screens: taking and handing back a bitmap's contents.
    virtual long ScreenLockBitmapData() = 0;
    virtual long ScreenReleaseBitmapData() = 0;

    uint32_t width = 0;
    uint32_t height = 0;
    int32_t depth = 0;
    int32_t pitch = 0;
    int32_t bytesPerPixel = 0;
    int32_t redBits = 0, greenBits = 0, blueBits = 0, alphaBits = 0;
    int32_t redShift = 0, greenShift = 0, blueShift = 0, alphaShift = 0;
    // Owned: pitch x height bytes (framework allocator), null when empty.
    uint8_t* data = nullptr;
    uint8_t kind = kBitmapDirect;
    // Set by every write of pixels; screens that keep a copy re-copy while set.
    int32_t changed = 1;
    // Owned; present for indexed bitmaps (and kept after converting one).
    CPalette* palette = nullptr;
    // What Blt may read (as source) or write (as destination).
    CRect clip { 0, 0, -1, -1 };
    // Attached by the full-screen screen; owned, freed with the bitmap.
    void* surface = nullptr;
    uint8_t screenFormat = 0;

protected:
    // Shallow: pixels and palette are shared with the original, not copied.
    CBitmapBase(const CBitmapBase&) = default;
    CBitmapBase& operator=(const CBitmapBase&) = default;
};

COREKIT_PUBLIC_END
