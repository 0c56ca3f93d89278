#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The off-screen screen: a CScreenBase whose buffers are plain memory, for
// tests and headless runs. With one page it behaves as the windowed screen
// (one draw buffer, the frame's changed rectangles copied through a blit
// list to a second buffer that stands for the window); with two pages as
// the full-screen screen (two buffers that change places at every flip, the
// page alternating 0 and 1). It is the model of a concrete screen: a screen
// over a platform replaces the buffers and the copy by its own.

#include <cstdint>

#include "corekit/base/CMsgSys.h"
#include "corekit/base/CScreenBase.h"

class CMemScreen : public CScreenBase, public CMsgSys {
public:
    // pages: 1 a window's screen, 2 a full screen's. Registers itself in
    // glb->screens when the registry exists.
    explicit CMemScreen(long pages = 1);
    ~CMemScreen() override;

    long InitMode() override;
    long ExitMode() override;
    // The windowed screen's table of modes (window kinds 1 and 2), named
    // "Memory ...".
    long GetVideoModes() override;
    long AddWindowVideoMode(long width, long height, long depth, long id) override;
    long SetScreenWindowProperties(long properties, long width, long height) override;
    long SetDefaultScreenWindowProperties(long properties) override;
    long ScreenAvailable() override;
    // The depth a desktop would have: 24.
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
    uint8_t* LockScreenBuffer() override;
    long ReleaseScreenBuffer() override;
    long FlipPage() override;
    long ClearBuffer() override;
    long Validate() override;
    long AddClearAreaGui(long left, long top, long right, long bottom) override;
    long SetPalette(CPalette* palette) override;

    // Serves the grey request of the draw broadcast; 1.
    long MsgHandler(unsigned long type, long a, long b) override;

    // Any mode, for layouts the table does not hold (5-6-5, other pitches).
    long AddVideoMode(const SVmode& mode);
    // What the monitor shows: the last presented picture, rows of the mode's
    // pitch; null without a mode.
    const uint8_t* GetFrontBuffer() const;
    long GetPages() const { return m_pages; }

    // The rectangles to present at the next FlipPage (one page only).
    CRect m_blitAreas[kScreenPages][kScreenAreas];
    int32_t m_blitCount[kScreenPages] = {};

private:
    long AppendMode(long width, long height, long depth, long kind, long id, const char* name);
    void FreeBuffers();
    // The buffer drawn into now.
    uint8_t* Back() const { return m_buffers[m_back]; }
    void AddBlit(long left, long top, long right, long bottom);
    // Draws a bitmap into the back buffer; a width or height of -1 is
    // replaced by the bitmap's own.
    void DrawToBack(CBitmap* bitmap, long sx, long sy, long dx, long dy, long& width, long& height, long transparent);

    long m_pages;
    uint8_t* m_buffers[2] = {};
    int32_t m_back = 0;
    int32_t m_nextId = 1024;
    int32_t m_properties = 0;
    int32_t m_defaultProperties = 3;
    int32_t m_registered = 0;
};

COREKIT_PUBLIC_END
