#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The abstract display of the framework. Every program draws on one screen,
// glb->activeScreen; the base keeps what does not depend on how pixels reach
// the monitor: the video modes, three off-screen layers (persistent,
// background, alpha), the clip rectangle and its stack, the per-page dirty
// rectangle lists, the software polygon rasteriser and the palettes.
//
// A frame: FlipPage sends the draw broadcast (type 2) and presents;
// ClearBuffer sends the input broadcast (type 3) and puts the persistent
// layer back under every area drawn over during the frame. Programs draw
// between ClearBuffer and the next FlipPage.
//
// Dirty lists: per page 128 rectangles (inclusive). A rectangle that merges
// into a newer one is retired in place (moved off screen, slot kept) and
// dropped only when the page's list is emptied; the 129th entry collapses the
// list to the whole screen.
//
// Layers, mode records and the active-mode copy are the screen's own;
// bitmaps handed to drawing operations (the texture included) stay the
// caller's.

#include <cstdint>

#include "corekit/CLList.h"
#include "corekit/CRect.h"
#include "corekit/ansi/CPalette.h"
#include "corekit/ansi/TRGBA.h"
#include "corekit/base/SVmode.h"

class CBitmap;

constexpr int kScreenPages = 3;
constexpr int kScreenAreas = 128;
constexpr int kClipStackSize = 32;
constexpr int kScanlines = 2048;

// Outcodes of CompOutCode.
constexpr long kOutBelow = 1;
constexpr long kOutAbove = 2;
constexpr long kOutRight = 4;
constexpr long kOutLeft = 8;

// A polygon corner in half pixels; z is carried, not used by the software
// rasteriser.
struct TPolyCorner {
    int32_t x;
    int32_t y;
    float z;
};

// A corner as the edge walk uses it: position in table units and texture
// position in 16.16 texels.
struct TDrawCorner {
    int32_t x;
    int32_t y;
    int32_t u;
    int32_t v;
};

class CScreenBase {
public:
    CScreenBase();
    CScreenBase(const CScreenBase&) = delete;
    CScreenBase& operator=(const CScreenBase&) = delete;

    // The virtual operations, in slot order (0 .. 83).

    // Sets the mode at the mode list's current position.
    virtual long InitMode() = 0;
    // kind -1: any window kind. On success the alpha palette becomes the
    // screen palette.
    virtual long InitModeRez(long width, long height, long depth, long kind);
    // First listed mode of the same size and depth, window kind not compared.
    virtual long InitModeMode(SVmode* mode);
    virtual SVmode* GetActiveMode();
    virtual long ExitMode() = 0;
    virtual long GetVideoModes() = 0;
    virtual long AddWindowVideoMode(long width, long height, long depth, long id) = 0;
    virtual long SetScreenWindowProperties(long properties, long width, long height) = 0;
    virtual long SetDefaultScreenWindowProperties(long properties) = 0;
    virtual long ModeFirst();
    virtual long ModeExists();
    virtual long ModeNext();
    virtual SVmode* ModeGet();
    // 1: every screen can set the modes it lists.
    virtual long ModeAvailable();
    virtual long ScreenAvailable() = 0;
    virtual long GetDepth() = 0;
    // Foreground again: the whole screen is drawn anew at the next frame.
    virtual long Activate();
    virtual long DeActivate();
    virtual long GetActive();
    virtual long SetFlipScreen(long flag) = 0;
    virtual long IsFullScreen();
    // Converts the bitmap in place to the active mode's pixel format.
    virtual long MakeScreenFormat(CBitmap* bitmap, long flags);
    virtual long MakeScreenBitmap(CBitmap* bitmap, long flags) = 0;
    // No screen keeps textures of its own: 0.
    virtual long MakeScreenTexture(CBitmap* bitmap, long flags);
    // The bitmap drawing operations: width or height -1 means the bitmap's;
    // transparent 1 leaves the bitmap's key colour undrawn; extra goes to
    // the blitter unused.
    virtual long DrawBitmapScreen(
        CBitmap* bitmap, long sx, long sy, long dx, long dy, long width, long height, long transparent, long extra)
        = 0;
    virtual long DrawBitmapPersistent(
        CBitmap* bitmap, long sx, long sy, long dx, long dy, long width, long height, long transparent, long extra);
    virtual long DrawBitmapPersistentScale(CBitmap* bitmap, CRect* sourceRect, CRect* destRect, long flags);
    virtual long DrawBitmapScreenGui(
        CBitmap* bitmap, long sx, long sy, long dx, long dy, long width, long height, long transparent, long extra)
        = 0;
    virtual long DrawSpriteScreen(
        CBitmap* bitmap, long sx, long sy, long dx, long dy, long width, long height, long transparent, long extra)
        = 0;
    virtual long RestoreSpriteScreen(CBitmap* bitmap, long x, long y, long width, long height) = 0;
    // Copies the screen area into the bitmap at (0, 0).
    virtual long UpdateSpriteRestore(long x, long y, long width, long height, long ignored, long extra, CBitmap* bitmap)
        = 0;
    // Stores the caller's bitmap as the texture.
    virtual long SetTexture(CBitmap* texture);
    // u and v of corner 0, then of corners 1, 2 and 3 (16.16 texels).
    virtual long SetTextureCoords(long u0, long v0, long u1, long v1, long u2, long v2, long u3, long v3);
    // Corners in half pixels, clockwise on the screen.
    virtual long SetPolygon(
        long x0, long y0, float z0, long x1, long y1, float z1, long x2, long y2, float z2, long x3, long y3, float z3);
    // filter non-zero: 2x2 supersampling on 16- and 24-bit targets.
    virtual long SetPolygonMode(long mode, long filter);
    // bounds, when not null, receives the quad's box at screen resolution.
    virtual long DrawPolygonScreen(CRect* bounds) = 0;
    virtual long DrawPolygonPersistent(CRect* bounds);
    virtual long DrawPolygonBitmap(CBitmap* target, CRect* bounds);
    virtual long DrawShadowPolygonScreen(CRect* bounds) = 0;
    virtual long DrawShadowPolygonPersistent(CRect* bounds);
    virtual long DrawShadowPolygonBitmap(CBitmap* target, CRect* bounds);
    // The stages of the rasteriser.
    virtual long MakeDrawList(long& minX, long& minY, long& maxX, long& maxY);
    virtual long MakeFilterDrawList(long& originX, long& originY, long& minX, long& minY, long& maxX, long& maxY);
    virtual long CalcDrawList(long& minX, long& minY, long& maxX, long& maxY);
    // Target pixel (x + i, y + k) of the w x h box becomes the average of the
    // work buffer's 2x2 block at (2i, 2k).
    virtual long CopyFiltered(uint8_t* target, long targetPitch, long x, long y, long width, long height,
        const uint8_t* work, long workPitch, long bytesPerPixel);
    virtual long SetPersistent(long on);
    virtual long SetPersistentMode(long mode);
    virtual long SetBackground(long on);
    virtual long SetBackgroundMode(long mode);
    virtual long SetPersistentToBackground();
    // The whole background layer into the persistent layer, recorded as a
    // persistent clear area (both modes on; else 0); the longs are ignored.
    virtual long UpdateFromBackgroundToPersistent(long a, long b, long c, long d);
    // The layers are plain memory: locking hands them out as they are (the
    // longs are ignored) and unlocking does nothing.
    virtual CBitmap* LockPersistentBitmap(long a, long b, long c, long d);
    virtual long UnlockPersistentBitmap();
    virtual CBitmap* LockBackgroundBitmap(long a, long b, long c, long d);
    virtual long UnlockBackgroundBitmap();
    // The first byte of the screen buffer (rows of the mode's pitch), null
    // when it cannot be had.
    virtual uint8_t* LockScreenBuffer() = 0;
    virtual long ReleaseScreenBuffer() = 0;
    virtual long CachePersistentBitmap();
    virtual long SetAlphaBuffer(long on);
    virtual long SetAlphaBufferMode(long mode);
    // Converts the caller's bitmap in place to 8 bits with the alpha palette
    // before it is copied into the alpha buffer.
    virtual long DrawBitmapAlpha(
        CBitmap* bitmap, long sx, long sy, long dx, long dy, long width, long height, long transparent, long extra);
    virtual long ClearAlpha(signed char value, long a, long b, long c, long d);
    virtual long FlipPage() = 0;
    virtual long ClearBuffer() = 0;
    virtual long Validate() = 0;
    // The rasteriser over any target; clip must lie inside the target.
    virtual long DrawPolygonSoftware(
        uint8_t* target, CRect* clip, long pitch, long height, long bytesPerPixel, CRect* covered, CRect* bounds);
    virtual long DrawShadowPolygonSoftware(
        uint8_t* target, long pitch, long width, long height, long bytesPerPixel, CRect* covered);
    virtual long AddClearArea(long left, long top, long right, long bottom);
    virtual long AddClearAreaGui(long left, long top, long right, long bottom);
    virtual long AddClearAreaPersistent(long left, long top, long right, long bottom);
    virtual long AddShadowArea(long left, long top, long right, long bottom);
    virtual long ASA(long left, long top, long right, long bottom);
    virtual long ClipLine(long& x1, long& y1, long& x2, long& y2);
    virtual long SetClip(long left, long top, long right, long bottom);
    virtual long SetSubClip(long left, long top, long right, long bottom);
    virtual long PushClip();
    virtual long PopClip();
    virtual long SetPalette(CPalette* palette);
    virtual CPalette* GetPalette();
    virtual long GetScreenPos(long* x, long* y, long* width, long* height);
    virtual long SetScreenPos(long x, long y);
    virtual long SetScreenSize(long width, long height);
    virtual long SetSystemPalette();
    virtual ~CScreenBase();

    // Fills and lines on the screen buffer; they record no dirty area.
    long FillRect(long x, long y, long width, long height, TRGBA colour);
    // Darkens by percent (0..100).
    long FillRectAlpha(long x, long y, long width, long height, long percent);
    long DrawLine(long x1, long y1, long x2, long y2, TRGBA colour);
    long CompOutCode(long x, long y);
    // Asks for a darkened grey copy of the screen in the persistent layer at
    // the next draw broadcast (behind a modal dialog).
    long SetScreenToPersistentGrey();

    // Data, in this order. Pages, areas and counts are read by the window
    // manager and the concrete screens.
    CBitmap* m_persistent = nullptr;
    int32_t m_page = 0;
    CRect m_clip { 0, 0, 0, 0 };
    // Areas the windows draw again at the next draw pass.
    CRect m_shadowAreas[kScreenPages][kScreenAreas];
    int32_t m_active = 0;
    int32_t m_greyRequest = 0;
    // While 0 nothing is presented.
    int32_t m_flip = 1;
    CPalette m_screenPalette;
    CPalette m_alphaPalette;
    SVmode* m_mode = nullptr;
    int32_t m_pageCount = 0;
    // Owned SVmode records; the current position selects InitMode's mode.
    CLList m_modes;
    int32_t m_persistentMode = 0;
    CBitmap* m_background = nullptr;
    int32_t m_backgroundMode = 0;
    int32_t m_polyFilter = 0;
    int32_t m_polyMode = 0;
    CBitmap* m_texture = nullptr;
    int32_t m_texCoords[8] = {};
    // 8 bits a pixel, the brightness the rasteriser's alpha path reads.
    CBitmap* m_alpha = nullptr;
    int32_t m_alphaMode = 0;
    CRect m_clearAreas[kScreenPages][kScreenAreas];
    int32_t m_clearCount[kScreenPages] = {};
    CRect m_persistentAreas[kScreenPages][kScreenAreas];
    int32_t m_persistentCount[kScreenPages] = {};
    int32_t m_shadowCount[kScreenPages] = {};
    CRect m_clipStack[kClipStackSize];
    int32_t m_clipDepth = 0;
    TPolyCorner m_corners[4] = {};
    int32_t m_firstLine = 0;
    int32_t m_lastLine = 0;
    int32_t m_leftX[kScanlines] = {};
    int32_t m_rightX[kScanlines] = {};
    int32_t m_leftU[kScanlines] = {};
    int32_t m_rightU[kScanlines] = {};
    int32_t m_leftV[kScanlines] = {};
    int32_t m_rightV[kScanlines] = {};
    TDrawCorner m_drawCorners[4] = {};

protected:
    // Clears the active mode, frees the layers and the mode records, empties
    // the clear areas and the clip stack, page 0.
    void CleanUp();
    // The draw broadcast's grey request, for the concrete screens' MsgHandler.
    void ServeDrawBroadcast(unsigned long type);
    long ScreenToPersistentGray();

    // The dirty-list add rule on one list: equalStop 1 stops at an equal
    // entry (nothing added). Concrete screens use it for their blit lists.
    void AddToAreaList(CRect* list, int32_t* count, long left, long top, long right, long bottom, long equalStop);

    // How the screens put a bitmap onto a buffer in the mode's format: the
    // source clipped to the bitmap's clip rectangle, the destination to the
    // clip rectangle; 1, also when nothing was left to draw.
    long DrawBitmapToBuffer(uint8_t* buffer, long pitch, CBitmap* bitmap, long sx, long sy, long dx, long dy,
        long width, long height, long transparent);
    // Copies the buffer's area (x, y, width, height), clipped to the screen,
    // into the bitmap at (0, 0).
    long DrawBufferToBitmap(
        const uint8_t* buffer, long pitch, CBitmap* bitmap, long x, long y, long width, long height);
    // Puts the persistent layer back under every persistent clear area and
    // clear area of the current page, each also added as a shadow area (and
    // to blitList when given); both lists emptied.
    void RestoreClearAreas(uint8_t* buffer, long pitch, CRect* blitList, int32_t* blitCount);
    // Clear areas become shadow areas; each shadow area goes to the window
    // manager (and to blitList when given); the shadow list emptied.
    void ValidateAreas(CRect* blitList, int32_t* blitCount);
    // The screens' polygon drawing into their buffer: the quad clipped to the
    // clip rectangle, its covered box, grown by grow to the right and
    // bottom, recorded as a clear area.
    long DrawPolygonToBuffer(uint8_t* buffer, long pitch, CRect* bounds, long grow);
    // The same for the shadow; bounds receives the covered box.
    long DrawShadowPolygonToBuffer(uint8_t* buffer, long pitch, CRect* bounds, long grow);
    // The screen palette's index nearest to black, or the colour packed in
    // the mode's layout (bytes for 24 bits at the mode's shifts).
    uint32_t PackColour(TRGBA colour);

private:
    long SetLayer(CBitmap*& layer, long on, long indexed8, const char* who);
    void WriteTexel(uint8_t* dst, const uint8_t* texel, long bytesPerPixel, long alphaX, long alphaY);
    long DrawQuadRows(
        uint8_t* target, const CRect& clip, long pitch, long bytesPerPixel, long originX, long originY, long filtered);
};

COREKIT_PUBLIC_END
