#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The windowed screen: the program shows in a window of the desktop. It draws
// into a picture (CDib) of exactly the mode's size and copies the rectangles
// that changed in a frame to the main window. The window's messages (size,
// paint, activation, palette, system command) come through CWinMsg, the draw
// broadcast through CMsgSys.
//
// Window properties: bit 0 a title bar, bit 1 a sizing frame. The picture
// sits at the client offset inside the window; the mouse is told the same
// offset, so its positions are picture coordinates.

#include "corekit/base/CMsgSys.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/win/CDIBPal.h"
#include "corekit/win/CWinMsg.h"

class CDib;

constexpr long kWindowTitleBar = 1;
constexpr long kWindowSizingFrame = 2;

class CDibScreen : public CScreenBase, public CWinMsg, public CMsgSys {
public:
    // Registers itself in the screen registry.
    CDibScreen();
    ~CDibScreen() override;

    long InitMode() override;
    long ExitMode() override;
    // The 18 windowed modes: 640 x 480, 800 x 600 and 1024 x 768 at 8, 16
    // and 24 bits, each of window kind 1 followed by its kind-2 twin.
    long GetVideoModes() override;
    // id -1: the next ids from 1024 on.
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
    uint8_t* LockScreenBuffer() override;
    long ReleaseScreenBuffer() override;
    long FlipPage() override;
    long ClearBuffer() override;
    long Validate() override;
    long AddClearAreaGui(long left, long top, long right, long bottom) override;
    // Puts the layer back under the see-through controls' areas (see
    // m_guiAreas), each also a shadow area and a blit.
    void RestoreGuiAreas();
    // Puts the layer back where it changed since the last restore, each
    // area also a shadow area and a blit: the frame's windows then draw
    // over the layer's new pixels before any of them reaches the window,
    // and the window gets the frame only once it is wholly drawn.
    void RestoreLayerChanges();
    long SetPalette(CPalette* palette) override;
    long GetScreenPos(long* x, long* y, long* width, long* height) override;
    long SetScreenPos(long x, long y) override;
    long SetScreenSize(long width, long height) override;
    long SetSystemPalette() override;

    long WinMsgHandler(XHWND window, uint32_t message, uint32_t wParam, int32_t lParam) override;
    long MsgHandler(unsigned long type, long a, long b) override;

    // The rectangles to copy to the window at the next FlipPage (page 0).
    CRect m_blitAreas[kScreenPages][kScreenAreas];
    // Areas of see-through controls asked to redraw since the last restore:
    // the layer goes back under them right before the draw broadcast, so
    // that the window manager draws over it in the same frame (restored only
    // after the draw, the picture would hold the bare layer there until the
    // next frame).
    CRect m_guiAreas[kScreenAreas];
    int32_t m_guiCount = 0;
    int32_t m_blitCount[kScreenPages] = {};
    int32_t m_offsetX = 0;
    int32_t m_offsetY = 0;
    CDIBPal* m_dibPalette = nullptr;
    int32_t m_nextId = 1024;
    uint32_t m_properties = 0;
    uint32_t m_defaultProperties = 3;
    CDib* m_dib = nullptr;

    // Adds a rectangle to the current page's blit list (the dirty-list rule).
    void AddBlit(long left, long top, long right, long bottom);

private:
    // What a drawing into the picture records: nothing (the GUI's own
    // drawing), a clear area, or a rectangle of the blit list (sprites).
    enum class EDrawRecord { Nothing, ClearArea, Blit };
    // width or height -1: the bitmap's.
    long DrawToPicture(CBitmap* bitmap, long sx, long sy, long dx, long dy, long width, long height, long transparent,
        EDrawRecord record);
    // A record of the windowed layouts (8 indexed, 16 as 5-5-5, 24 as blue,
    // green, red bytes); null without memory.
    // Lists the record (freed when that fails); 0 for a null record.
    long AppendMode(SVmode* mode);
    // The picture's block (x, y, width, height) into the window at the
    // client offset; 0 when the copy failed.
    long CopyToWindow(long x, long y, long width, long height);
    // The client offset that centres the picture in a larger client area.
    void CentreInClientArea();
    long Pitch() const;
    // The layer back under one area, a shadow area and a blit.
    void RestoreArea(const CRect& area);

    int32_t m_registered = 0;
};

// Recreates the main window as a bare 1 x 1 pop-up, as xInit makes it.
void ShowScreenWindow();

COREKIT_PUBLIC_END
