#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The full-screen screen: the program takes the whole display in one of the
// display's sizes, draws into the back page of a two-page flipping chain and
// flips every frame, so the page alternates 0, 1, 0, ... When the display is
// taken away (the player switches away) the pages are lost; drawing and
// flipping stop until they are restored and repainted from the persistent
// layer. Bitmaps prepared for the screen may keep a display surface of their
// own (CBitmap::surface), copied by the platform instead of the blitters.

#include <cstdint>

#include "corekit/base/CMsgSys.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/win/CWinMsg.h"

// What the display says about one of its surfaces or modes.
struct TSurfaceDesc {
    int32_t width;
    int32_t height;
    int32_t pitch;
    int32_t bitCount;
    // Palette-indexed (8 bits) or RGB by the masks.
    int32_t indexed;
    int32_t rgb;
    uint32_t redMask;
    uint32_t greenMask;
    uint32_t blueMask;
};

struct TDxPaletteEntry {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    uint8_t flags;
};

class CDxScreen : public CScreenBase, public CWinMsg, public CMsgSys {
public:
    // Registers itself in the screen registry when full screen is possible
    // on this platform at all.
    CDxScreen();
    ~CDxScreen() override;

    long InitMode() override;
    long ExitMode() override;
    long GetVideoModes() override;
    long AddWindowVideoMode(long width, long height, long depth, long id) override;
    long SetScreenWindowProperties(long properties, long width, long height) override;
    long SetDefaultScreenWindowProperties(long properties) override;
    long ScreenAvailable() override;
    long GetDepth() override;
    long SetFlipScreen(long flag) override;
    long MakeScreenBitmap(CBitmap* bitmap, long flags) override;
    long DrawBitmapScreen(CBitmap* bitmap, long sx, long sy, long dx, long dy, long width, long height,
        long transparent, long extra) override;
    long DrawBitmapScreenGui(CBitmap* bitmap, long sx, long sy, long dx, long dy, long width, long height,
        long transparent, long extra) override;
    long DrawSpriteScreen(CBitmap* bitmap, long sx, long sy, long dx, long dy, long width, long height,
        long transparent, long extra) override;
    long RestoreSpriteScreen(CBitmap* bitmap, long x, long y, long width, long height) override;
    long UpdateSpriteRestore(
        long x, long y, long width, long height, long ignored, long extra, CBitmap* bitmap) override;
    long DrawPolygonScreen(CRect* bounds) override;
    long DrawShadowPolygonScreen(CRect* bounds) override;
    // The back page; null when it cannot be had.
    uint8_t* LockScreenBuffer() override;
    long ReleaseScreenBuffer() override;
    long FlipPage() override;
    long ClearBuffer() override;
    long Validate() override;
    long SetPalette(CPalette* palette) override;
    long SetSystemPalette() override;

    long WinMsgHandler(XHWND window, uint32_t message, uint32_t wParam, int32_t lParam) override;
    long MsgHandler(unsigned long type, long a, long b) override;

    long MakeBitmapSurface(CBitmap* bitmap);
    long CopyBitmapToSurface(CBitmap* bitmap);
    // 1 while active and neither page is lost.
    long OkToDrawToScreen();
    // Restores a lost page (up to 100 retries, 10 ms apart) and repaints it
    // from the persistent layer; lost stays 1 until that worked.
    void ValidateScreenSurfaceBuffer(XHSURFACE surface, int32_t& lost);
    void ValidateFrontBuffer();
    void ValidateBackBuffer();
    void EnumModesClassCallback(const TSurfaceDesc& desc);
    // 0 accepted, 1 skipped (formats the screen cannot draw).
    static long FillModeStruc(SVmode* mode, const TSurfaceDesc& desc);
    static void CalcBitsAndShift(uint32_t mask, long& bits, long& shift);
    void DrawBitmapToScreenInternal(
        CBitmap* bitmap, long sx, long sy, long dx, long dy, long width, long height, long transparent);
    void DrawScreenToBitmapInternal(long x, long y, long width, long height, CBitmap* bitmap);
    static int OutputDeviceEnumCallback(
        const uint8_t* guid, const char* description, const char* name, void* context, void* monitor);

    // 1 while a mode is set (the display is the program's).
    int32_t m_open = 0;
    TDxPaletteEntry m_paletteEntries[256] = {};
    int32_t m_hasPalette = 0;
    XHSURFACE m_front = nullptr;
    XHSURFACE m_back = nullptr;
    int32_t m_backLost = 0;
    int32_t m_frontLost = 0;
    // Full screen is possible on this platform at all.
    int32_t m_supported = 0;
    uint8_t m_deviceGuid[16] = {};

private:
    // The mode's pixel layout for the platform's surfaces.
    TPlatPixelFormat Format() const;
    // ExitMode without clearing the current error.
    void Release();
    // Drops the display surface a bitmap keeps; it is drawn by the blitters.
    static void ReleaseBitmapSurface(CBitmap* bitmap);

    int32_t m_registered = 0;
};

COREKIT_PUBLIC_END
