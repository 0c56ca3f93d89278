#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The one pixel buffer of the system: pictures, window backgrounds, sprite
// frames, glyph sheets and work surfaces. Whoever creates a bitmap deletes
// it; the bitmap owns its pixels and its palette.

#include "corekit/ansi/CBitmapBase.h"
#include "corekit/ansi/TRGBA.h"

// Conversion flags (ConvertIndex, ConvertRGB): the whole value is the dither
// argument of the conversion's copy; this bit skips the key-colour pass.
constexpr long kConvertNoKeyPass = 2;
// Save flag: a dated file name beside the path ("name2004-03-02_01.bmp").
constexpr long kSaveDatedName = 1;

class CBitmap : public CBitmapBase {
public:
    CBitmap() = default;
    ~CBitmap() override;
    // A copy would share and then free the same pixels twice.
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    // flags are ignored by the creates.
    long CreateIndex(long width, long height, long depth, const CPalette* palette, long flags) override;
    long CreateRGB(long width, long height, long depth, long redBits, long greenBits, long blueBits, long redShift,
        long greenShift, long blueShift, long flags) override;
    long CreateRGBA(long width, long height, long depth, long redBits, long greenBits, long blueBits, long alphaBits,
        long redShift, long greenShift, long blueShift, long alphaShift, long flags) override;
    long Load(const char* path, long flags) override;
    // flags bit 0: a dated file name beside path. part is ignored.
    long Save(const char* path, CPicType* type, void* parameter, CRect* part, long flags) override;
    // width and height are ignored (callers pass -1).
    long ConvertIndex(long width, long height, long depth, const CPalette* palette, long flags) override;
    long ConvertRGB(long width, long height, long depth, long redBits, long greenBits, long blueBits, long redShift,
        long greenShift, long blueShift, long flags) override;
    // width or height -1: the source's. Always 1.
    long Blt(CBitmapBase* source, long sx, long sy, long dx, long dy, long width, long height, long transparent,
        long dither, long unused) override;
    // Draws nothing (no scaling); marks the bitmap changed.
    long BltScale(CBitmapBase* source, CRect* sourceRect, CRect* destRect, long flags) override;
    // Frees pixels and palette; the sizes stay.
    long Free() override;
    long LockBitmapData() override;
    long ReleaseBitmapData() override;
    long ScreenLockBitmapData() override;
    long ScreenReleaseBitmapData() override;

    long Fill(const TRGBA* colour);
    // Coordinates and offsets are not checked: callers stay inside.
    long PutPixel(long x, long y, const TRGBA* colour);
    long PutPixel(long offset, const TRGBA* colour);
    long GetPixel(long x, long y, TRGBA* colour);
    long GetPixel(long offset, TRGBA* colour);

private:
    long Allocate(long width, long height, long depth, const char* who);
    void ResetClip();
};

// Releases a screen surface that the full-screen screen attached to a bitmap
// (CBitmapBase::surface); the platform layer keeps it (win/CDxScreen.cpp).
void xFreeScreenSurface(void* surface);

COREKIT_PUBLIC_END
