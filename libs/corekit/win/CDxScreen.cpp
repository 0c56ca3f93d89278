/*
 * Shows the program full screen on a chain of two pages: drawing goes into the back page and
 * FlipPage brings it to the front. The mode list crosses the display's sizes with three pixel
 * formats; InitMode enters the chosen mode, and Release ends it for ExitMode and the destructor
 * alike. A bitmap with a matching surface is copied by the platform, any other is drawn into the
 * locked back page. The display can take the pages away: m_frontLost and m_backLost stay set until
 * a page is restored and refilled from the persistent layer, and bitmap drawing is refused
 * meanwhile. Areas to put back are listed per page, with m_page choosing the list.
 */
#include "corekit/win/CDxScreen.h"

#include <cstdio>
#include <cstring>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/base/CMouseBase.h"
#include "corekit/base/CScreenBaseList.h"
#include "corekit/base/xScreenArea.h"
#include "corekit/base/xScreenGui.h"
#include "corekit/win/SSysGlobals.h"
#include "corekit/win/xPlatform.h"
#include "corekit/xBlit.h"
#include "corekit/xHandler.h"
#include "corekit/xLoopRest.h"

namespace {

// Passed both on registering for the draw broadcast and on leaving it, so that the two calls name
// the same entry.
constexpr long kDrawPriority = -102;
// Bounds the waits for a lost page or a refused flip: after 100 sleeps of 10 the loop gives up
// instead of hanging the program.
constexpr int kRetries = 100;
constexpr unsigned long kRetrySleep = 10;
// Size of the stack array in GetVideoModes; with three formats for each size the list gets at most
// 192 records.
constexpr int kMaxDisplayModes = 64;
// Fills the fourth field of a palette entry; SetSystemPalette hands on just the three colour
// bytes.
constexpr uint8_t kPcNoCollapse = 4;

// Stands in a record until its format is recognised, so a refused record still carries it.
const char kNameExamined[] = "Direct X fullscreen";
const char kName8[] = "Direct X fullscreen (8 bit colour, 256 colours)";
const char kName16[] = "Direct X fullscreen (16 bit colour, 32K or 64K colours)";
const char kName24[] = "Direct X fullscreen (24 bit colour, 16M colours)";

const char kLockBackBuffer[] = "DirectXScreen: Unable to lock backbuffer";
const char kLockBackBufferSave[] = "DirectXScreen:Unable to lock backbuffer";

// The pixel formats the screen offers in each of the display's sizes; the
// platform converts them to the display's own format when it shows a page.
const TSurfaceDesc kOffered[] = {
    { 0, 0, 0, 8, 1, 0, 0, 0, 0 },
    { 0, 0, 0, 16, 0, 1, 0xF800, 0x07E0, 0x001F },
    { 0, 0, 0, 24, 0, 1, 0xFF0000, 0x00FF00, 0x0000FF },
};

// Turns a mode record's channel back into a pixel mask. At 16 bits, 5 bits at shift 11 give 0x1F
// << 11 = 0xF800. At 24 bits the shift names a byte instead and runs the other way: shift 0 gives
// 0xFF0000, shift 16 gives 0x0000FF, and the bit count is not used.
uint32_t Mask(long bits, long shift, long depth)
{
    if (depth == 24)
        return 0xFFu << (8 * (2 - shift / 8));
    return ((1u << bits) - 1u) << shift;
}

// Rectangles here include their right and bottom edges, so a 1024 x 768 mode ends at 1023, 767.
// When the clip lies wholly outside, the result is 0, 0, -1, -1, which has no width and no height.
CRect ScreenBounds(const SVmode& mode, const CRect& clip)
{
    CRect screen(0, 0, mode.width - 1, mode.height - 1);
    CRect c = clip;
    CRect bounds;
    if (!bounds.Intersect(&c, &screen))
        bounds.Set(0, 0, -1, -1);
    return bounds;
}

} // namespace

// The screen lists itself just where the platform can show full screen; m_registered remembers
// whether that worked, so that the destructor takes back no more than was listed.
CDxScreen::CDxScreen()
{
    m_active = 1;
    m_supported = xPlatFullScreenSupported() ? 1 : 0;
    if (m_supported && glb && glb->screens)
        m_registered = glb->screens->Register(this) ? 1 : 0;
}

CDxScreen::~CDxScreen()
{
    // Going away keeps the current error: the program may not have shown it.
    Release();
    // Neither message system may keep a pointer to this object once it is gone, whatever was
    // registered besides the entries Release removes.
    UnRegisterWinMsgAll(this);
    UnRegisterMsgSysAll(this);
    if (m_registered && glb && glb->screens)
        glb->screens->Unregister(this);
    if (glb && glb->activeScreen == this)
        glb->activeScreen = nullptr;
}

// Reads m_mode, so the record must be filled before the flip chain or a bitmap surface is made.
// Without a mode, or in an indexed one, it answers 8 bits with no masks.
TPlatPixelFormat CDxScreen::Format() const
{
    if (!m_mode || m_mode->indexed)
        return { 8, 0, 0, 0 };
    return { static_cast<int>(m_mode->depth), Mask(m_mode->redBits, m_mode->redShift, m_mode->depth),
        Mask(m_mode->greenBits, m_mode->greenShift, m_mode->depth),
        Mask(m_mode->blueBits, m_mode->blueShift, m_mode->depth) };
}

// --- modes ------------------------------------------------------------------------

void CDxScreen::CalcBitsAndShift(uint32_t mask, long& bits, long& shift)
{
    // Finds the lowest run of set bits: 0x07E0 gives shift 5 and 6 bits. An empty mask ends with
    // shift 32 and 0 bits; testing against 32 first keeps both loops from shifting by the full
    // width, which the language leaves undefined.
    shift = 0;
    while (shift < 32 && !(mask & (1u << shift)))
        ++shift;
    bits = 0;
    while (shift + bits < 32 && (mask & (1u << (shift + bits))))
        ++bits;
}

// Returns 0 when the format is one the screen can use and 1 when it is not. The record is
// overwritten in both cases, so a caller may keep it only after a 0.
long CDxScreen::FillModeStruc(SVmode* mode, const TSurfaceDesc& desc)
{
    std::memset(mode, 0, sizeof(SVmode));
    mode->width = desc.width;
    mode->height = desc.height;
    mode->pitch = desc.pitch;
    mode->windowKind = kModeFullScreen;
    mode->id = -1;
    std::snprintf(mode->name, sizeof(mode->name), "%s", kNameExamined);
    if (desc.indexed && desc.bitCount == 8) {
        mode->indexed = 1;
        mode->bytesPerPixel = 1;
        mode->depth = 8;
        std::snprintf(mode->name, sizeof(mode->name), "%s", kName8);
        return 0;
    }
    if (!desc.rgb)
        return 1;
    long bits[3];
    long shifts[3];
    const uint32_t masks[3] = { desc.redMask, desc.greenMask, desc.blueMask };
    for (int i = 0; i < 3; ++i)
        CalcBitsAndShift(masks[i], bits[i], shifts[i]);
    // Takes the masks as they come, so 5-5-5 and 5-6-5 both pass and differ in greenBits and the
    // shifts.
    if (desc.bitCount == 16) {
        mode->depth = 16;
        mode->bytesPerPixel = 2;
        mode->redBits = static_cast<int32_t>(bits[0]);
        mode->greenBits = static_cast<int32_t>(bits[1]);
        mode->blueBits = static_cast<int32_t>(bits[2]);
        mode->redShift = static_cast<int32_t>(shifts[0]);
        mode->greenShift = static_cast<int32_t>(shifts[1]);
        mode->blueShift = static_cast<int32_t>(shifts[2]);
        std::snprintf(mode->name, sizeof(mode->name), "%s", kName16);
        return 0;
    }
    if (desc.bitCount == 24) {
        // At 24 bits each channel must fill one whole byte, because the record describes it by
        // byte position.
        for (int i = 0; i < 3; ++i)
            if (bits[i] != 8 || (shifts[i] != 0 && shifts[i] != 8 && shifts[i] != 16))
                return 1;
        mode->depth = 24;
        mode->bytesPerPixel = 3;
        mode->redBits = mode->greenBits = mode->blueBits = 8;
        // A channel's shift names its byte in the pixel (a red mask at bit 16
        // is the third byte: shift 0).
        mode->redShift = static_cast<int32_t>(16 - shifts[0]);
        mode->greenShift = static_cast<int32_t>(16 - shifts[1]);
        mode->blueShift = static_cast<int32_t>(16 - shifts[2]);
        std::snprintf(mode->name, sizeof(mode->name), "%s", kName24);
        return 0;
    }
    return 1;
}

// The list takes over the record once InsertLast succeeds; on a refused format or a failed
// insertion it is freed here. Without memory the mode is simply left out.
void CDxScreen::EnumModesClassCallback(const TSurfaceDesc& desc)
{
    auto* mode = static_cast<SVmode*>(xAllocMem(sizeof(SVmode), __FILE__, __LINE__));
    if (!mode)
        return;
    if (FillModeStruc(mode, desc) != 0 || !m_modes.InsertLast(mode))
        xFreeMem(mode, __FILE__, __LINE__);
}

long CDxScreen::GetVideoModes()
{
    if (!ScreenAvailable())
        return 0;
    TPlatDisplayMode sizes[kMaxDisplayModes];
    int count = 0;
    if (!xPlatGetDisplayModes(sizes, kMaxDisplayModes, &count))
        return 0;
    for (int i = 0; i < count; ++i) {
        // The loop works on a copy of the table entry, so filling in the size leaves the constant
        // table as it is.
        for (TSurfaceDesc desc : kOffered) {
            desc.width = sizes[i].width;
            desc.height = sizes[i].height;
            // A nominal pitch without padding, 800 * 3 = 2400 for 800 pixels at 24 bits; InitMode
            // replaces it with the pitch of the real front page.
            desc.pitch = sizes[i].width * (desc.bitCount / 8);
            EnumModesClassCallback(desc);
        }
    }
    return 1;
}

// Refuses, as this screen keeps no windowed modes.
long CDxScreen::AddWindowVideoMode(long /*width*/, long /*height*/, long /*depth*/, long /*id*/)
{
    return 0;
}

// Accepts and ignores the request, so that callers can treat both kinds of screen alike.
long CDxScreen::SetScreenWindowProperties(long /*properties*/, long /*width*/, long /*height*/)
{
    return 1;
}

long CDxScreen::SetDefaultScreenWindowProperties(long /*properties*/)
{
    return 1;
}

// Support is settled once in the constructor, while availability is asked again at each call
// because it may change.
long CDxScreen::ScreenAvailable()
{
    return m_supported && xPlatFullScreenAvailable() ? 1 : 0;
}

long CDxScreen::GetDepth()
{
    return 0;
}

// Needs a chosen mode and the main window, and returns 0 without them. The steps depend on each
// other: the record gives the format, the format makes the pages, and the pages then correct the
// record.
long CDxScreen::InitMode()
{
    const SVmode* listed = ModeGet();
    XHWND window = sglb ? sglb->mainWindow : nullptr;
    if (!m_supported || !listed || !window)
        return 0;
    xPlatShowWindowCmd(window, XSW_SHOWDEFAULT);
    xPlatUpdateWindow(window);

    // The mode's record first: the pages are made in its format.
    if (!m_mode) {
        // An own copy of the listed mode, kept if one is already allocated; correcting it further
        // down leaves the list's entry alone.
        m_mode = static_cast<SVmode*>(xAllocMem(sizeof(SVmode), __FILE__, __LINE__));
        if (!m_mode)
            return xError_Func(kErrOutOfMemory, nullptr, 0);
    }
    *m_mode = *listed;
    if (!xPlatFullScreenAvailable() || !xPlatEnterFullScreen(window, listed->width, listed->height)
        || !xPlatCreateFlipChain(window, listed->width, listed->height, Format(), &m_front, &m_back)) {
        ExitMode();
        return 0;
    }
    m_open = 1;
    m_frontLost = 0;
    m_backLost = 0;

    // The record follows the front page as the platform made it.
    int width = 0, height = 0, pitch = 0;
    xPlatSurfaceSize(m_front, &width, &height, &pitch);
    TPlatPixelFormat format = Format();
    // Format turns the record into masks and FillModeStruc turns them back. At 24 bits red shift 0
    // becomes 0xFF0000, whose lowest bit is 16, and 16 - 16 is shift 0 again.
    TSurfaceDesc desc { width, height, pitch, format.bitsPerPixel, m_mode->indexed, !m_mode->indexed, format.redMask,
        format.greenMask, format.blueMask };
    // Filled apart from m_mode, because FillModeStruc wipes its target even when it refuses the
    // format.
    SVmode fromSurface;
    if (FillModeStruc(&fromSurface, desc) == 0)
        *m_mode = fromSurface;

    m_clip.Set(0, 0, m_mode->width - 1, m_mode->height - 1);
    m_pageCount = 2;
    m_page = 0;
    xPlatSetCursor(nullptr);
    // Registered last, when the pages exist, since the handlers work on them; Release takes back
    // the same three entries.
    RegisterWinMsg(this, XWM_ACTIVATEAPP);
    RegisterWinMsg(this, XWM_ERASEBKGND);
    RegisterMsgSys(this, 2, kDrawPriority);
    if (glb->mouse)
        glb->mouse->ShowCursor(1);
    return 1;
}

// Differs from Release in clearing the error, so a caller that wants to report one must read it
// before this call.
long CDxScreen::ExitMode()
{
    Release();
    glb->error.Clear();
    return 1;
}

// Also runs when no mode is open, from the destructor or a failed InitMode, which is why each step
// tests its own state.
void CDxScreen::Release()
{
    // The display goes back to the desktop: the bitmaps' surfaces are
    // restored and copied again when a mode is set again.
    if (m_open)
        xPlatLoseDisplaySurfaces();
    // The handlers go before the pages they use are freed.
    UnRegisterWinMsg(this, XWM_ACTIVATEAPP);
    UnRegisterWinMsg(this, XWM_ERASEBKGND);
    UnRegisterMsgSys(this, 2, kDrawPriority);
    // The back page belongs to the front page's chain: freeing the front ends both, and both
    // pointers are dropped together.
    if (m_front) {
        xPlatFreeSurface(m_front);
        m_front = nullptr;
        m_back = nullptr;
    }
    // The next indexed mode needs a SetPalette call before SetSystemPalette has colours to send.
    m_hasPalette = 0;
    if (m_open && sglb && sglb->mainWindow)
        xPlatLeaveFullScreen(sglb->mainWindow);
    m_open = 0;
    m_frontLost = 0;
    m_backLost = 0;
    CleanUp();
}

// --- lost pages -------------------------------------------------------------------

long CDxScreen::OkToDrawToScreen()
{
    // One lost page is enough to stop drawing, even if the other is intact.
    return m_active == 1 && !m_backLost && !m_frontLost ? 1 : 0;
}

// Brings one page back and clears its flag. A page lost now is restored first; a page that is
// present but still flagged, because an earlier call could not lock it, goes straight to the
// refill; a page that is neither returns at once.
void CDxScreen::ValidateScreenSurfaceBuffer(XHSURFACE surface, int32_t& lost)
{
    if (!surface)
        return;
    if (xPlatSurfaceLost(surface)) {
        lost = 1;
        int retries = 0;
        while (!xPlatRestoreSurface(surface)) {
            xSleep(kRetrySleep);
            // Giving up leaves the flag set, so drawing stays refused and the next call tries
            // again.
            if (++retries >= kRetries)
                return;
        }
    } else if (!lost) {
        return;
    }
    int pitch = 0;
    // A restored page has lost its picture, so the layer is drawn over all of it. If the lock
    // fails the flag stays set, and the next call repeats the refill.
    uint8_t* pixels = xPlatLockSurface(surface, &pitch);
    if (!pixels)
        return;
    // An 8-bit page takes only an 8-bit layer.
    if (m_persistent && m_mode && (m_mode->depth != 8 || m_persistent->depth == 8))
        DrawBitmapToBuffer(pixels, pitch, m_persistent, 0, 0, 0, 0, -1, -1, 0);
    lost = 0;
    xPlatUnlockSurface(surface);
}

void CDxScreen::ValidateFrontBuffer()
{
    ValidateScreenSurfaceBuffer(m_front, m_frontLost);
}

void CDxScreen::ValidateBackBuffer()
{
    ValidateScreenSurfaceBuffer(m_back, m_backLost);
}

// --- frame ------------------------------------------------------------------------

long CDxScreen::FlipPage()
{
    // Stays 0 when the program is inactive, a page is still lost or flipping is off.
    long result = 0;
    if (m_active) {
        ValidateBackBuffer();
        // Both pages are lost together: a front page left lost would refuse
        // every flip, and show black once it came back.
        ValidateFrontBuffer();
        if (!OkToDrawToScreen())
            return 0;
        // This broadcast is what draws the frame; it reaches MsgHandler too and must be finished
        // before the flip shows the page.
        SendMsgSys(2, 0, 0);
        if (m_flip) {
            for (int retry = 0; !xPlatFlip(m_front) && retry < kRetries; ++retry)
                xSleep(kRetrySleep);
            // A page flip shows the whole page every frame.
            xNoteFrameShown();
            result = 1;
        }
    }
    // ClearBuffer works on the lists of m_page alone. An area drawn on page 0 therefore waits
    // until page 0 is the back page again, two flips later.
    if (m_flip)
        m_page = 1 - m_page;
    // After the flip the other page lies behind, and it must be valid before the next frame draws
    // into it.
    ValidateBackBuffer();
    return result;
}

// Puts the persistent layer back on the current page where it was drawn over or has changed.
// Without persistent mode there is nothing to put back, and the call succeeds.
long CDxScreen::ClearBuffer()
{
    if (!m_persistentMode)
        return 1;
    // Sent before the lists are read, so areas that its receivers add to this page are restored in
    // the same call.
    SendMsgSys(3, 0, 0);
    const int32_t p = m_page;
    // Source and target position are the same, as the layer lies at the page's origin. The edges
    // are inclusive: left 10 and right 19 make a width of 10.
    auto restore = [&](const CRect& area) {
        ASA(area.left, area.top, area.right, area.bottom);
        if (m_persistent)
            DrawBitmapToScreenInternal(m_persistent, area.left, area.top, area.left, area.top,
                static_cast<long>(area.right) - area.left + 1, static_cast<long>(area.bottom) - area.top + 1, 0);
    };
    for (int32_t i = 0; i < m_persistentCount[p]; ++i)
        restore(m_persistentAreas[p][i]);
    for (int32_t i = 0; i < m_clearCount[p]; ++i)
        restore(m_clearAreas[p][i]);
    // Empties this page's lists and leaves the other page's, which still have to be restored
    // there.
    m_persistentCount[p] = 0;
    m_clearCount[p] = 0;
    return 1;
}

long CDxScreen::Validate()
{
    ValidateAreas(nullptr, nullptr);
    return 1;
}

long CDxScreen::SetFlipScreen(long flag)
{
    if (flag == m_flip)
        return 1;
    m_flip = static_cast<int32_t>(flag);
    // FlipPage showed nothing while flipping was off, so switching it on asks for everything to be
    // validated.
    if (flag == 1)
        xScreenValidateAll();
    return 1;
}

uint8_t* CDxScreen::LockScreenBuffer()
{
    // The result can be null when the lock fails. A successful call must be paired with
    // ReleaseScreenBuffer, or the back page stays locked.
    ValidateBackBuffer();
    return xPlatLockSurface(m_back, nullptr);
}

long CDxScreen::ReleaseScreenBuffer()
{
    xPlatUnlockSurface(m_back);
    return 1;
}

// --- drawing ----------------------------------------------------------------------

void CDxScreen::ReleaseBitmapSurface(CBitmap* bitmap)
{
    // From here on the bitmap is drawn from its own data, until MakeScreenBitmap gives it a
    // surface again.
    if (bitmap->surface)
        xPlatFreeSurface(static_cast<XHSURFACE>(bitmap->surface));
    bitmap->surface = nullptr;
    bitmap->screenFormat = 0;
}

// Tries the platform's surface copy first and falls back to drawing into the locked page. Each
// failure on the fast path gives up the surface and continues below, so the picture still appears
// in the same call. While a page is lost nothing is drawn, as the refill from the layer replaces
// the page anyway.
void CDxScreen::DrawBitmapToScreenInternal(
    CBitmap* bitmap, long sx, long sy, long dx, long dy, long width, long height, long transparent)
{
    if (!bitmap || !m_mode || !OkToDrawToScreen())
        return;
    if (width == -1)
        width = bitmap->width;
    if (height == -1)
        height = bitmap->height;
    if (bitmap->screenFormat && bitmap->surface) {
        auto* surface = static_cast<XHSURFACE>(bitmap->surface);
        bool ready = true;
        // The pixels were altered since the last copy. The flag can be cleared beforehand, because
        // a failed copy gives up the surface and the data is then read directly.
        if (bitmap->changed) {
            bitmap->changed = 0;
            ready = CopyBitmapToSurface(bitmap) != 0;
        } else if (xPlatSurfaceLost(surface)) {
            // Restoring brings back the memory but not the picture, so the pixels are copied
            // again.
            ready = xPlatRestoreSurface(surface) && CopyBitmapToSurface(bitmap);
        }
        if (!ready)
            ReleaseBitmapSurface(bitmap);
        // The colour key is built for 8 and 16 bits only; a transparent 24-bit bitmap takes the
        // slower path and keeps its surface.
        const bool keyable = bitmap->depth == 8 || bitmap->depth == 16;
        if (bitmap->surface && (!transparent || keyable)) {
            // Clipping changes these values, and the fallback below needs the originals, so it
            // works on copies.
            long csx = sx, csy = sy, cdx = dx, cdy = dy, w = width, h = height;
            const CRect dst = ScreenBounds(*m_mode, m_clip);
            // Nothing is left inside the bitmap's clip and the screen's: done, with no need for
            // the fallback.
            if (!xBlitClip(&csx, &csy, &w, &h, &bitmap->clip, &cdx, &cdy, &dst))
                return;
            uint32_t key = 0;
            // The bitmap's first pixel is its transparent colour. At 16 bits the low byte comes
            // first: bytes 0x1F, 0xF8 make the key 0xF81F.
            if (transparent)
                key = bitmap->depth == 8 ? bitmap->data[0]
                                         : static_cast<uint32_t>(bitmap->data[0] | (bitmap->data[1] << 8));
            if (xPlatBltSurface(m_back, static_cast<int>(cdx), static_cast<int>(cdy), surface, static_cast<int>(csx),
                    static_cast<int>(csy), static_cast<int>(w), static_cast<int>(h), transparent ? &key : nullptr))
                return;
            ReleaseBitmapSurface(bitmap);
        }
    } else if (bitmap->screenFormat && !bitmap->surface) {
        // Marked as screen format but without a surface: the mark is dropped, and the bitmap
        // counts as an ordinary one.
        bitmap->screenFormat = 0;
    }
    int pitch = 0;
    uint8_t* pixels = xPlatLockSurface(m_back, &pitch);
    if (!pixels) {
        xErrorTxt_Func(kLockBackBuffer, nullptr, 0);
        return;
    }
    // 8-bit pages take only 8-bit pictures.
    if (m_mode->depth != 8 || bitmap->depth == 8)
        DrawBitmapToBuffer(pixels, pitch, bitmap, sx, sy, dx, dy, width, height, transparent);
    xPlatUnlockSurface(m_back);
}

// Reads the back page, not the one on show, so it must run before the flip to catch what the
// current frame has drawn.
void CDxScreen::DrawScreenToBitmapInternal(long x, long y, long width, long height, CBitmap* bitmap)
{
    if (!m_active || !bitmap || !m_mode)
        return;
    ValidateBackBuffer();
    int pitch = 0;
    uint8_t* pixels = xPlatLockSurface(m_back, &pitch);
    if (!pixels) {
        xErrorTxt_Func(kLockBackBufferSave, nullptr, 0);
        return;
    }
    // An 8-bit bitmap can take pixels from an 8-bit page only; in other modes it is left
    // unchanged.
    if (bitmap->depth != 8 || m_mode->depth == 8)
        DrawBufferToBitmap(pixels, pitch, bitmap, x, y, width, height);
    xPlatUnlockSurface(m_back);
}

long CDxScreen::DrawBitmapScreen(
    CBitmap* bitmap, long sx, long sy, long dx, long dy, long width, long height, long transparent, long /*extra*/)
{
    if (!bitmap)
        return 1;
    // The -1 sizes are resolved here as well, because the area recorded below needs real ones.
    if (width == -1)
        width = bitmap->width;
    if (height == -1)
        height = bitmap->height;
    DrawBitmapToScreenInternal(bitmap, sx, sy, dx, dy, width, height, transparent);
    CRect area;
    // Records the part on the screen as a clear area, so that ClearBuffer puts the layer back
    // there when this page is next prepared.
    if (xScreenArea(dx, dy, width, height, area))
        AddClearArea(area.left, area.top, area.right, area.bottom);
    return 1;
}

// Draws without recording a clear area, so ClearBuffer does not restore the layer here on its
// account.
long CDxScreen::DrawBitmapScreenGui(
    CBitmap* bitmap, long sx, long sy, long dx, long dy, long width, long height, long transparent, long /*extra*/)
{
    DrawBitmapToScreenInternal(bitmap, sx, sy, dx, dy, width, height, transparent);
    return 1;
}

// Records nothing either: a sprite's background is put back through RestoreSpriteScreen instead.
long CDxScreen::DrawSpriteScreen(
    CBitmap* bitmap, long sx, long sy, long dx, long dy, long width, long height, long transparent, long /*extra*/)
{
    DrawBitmapToScreenInternal(bitmap, sx, sy, dx, dy, width, height, transparent);
    return 1;
}

// Copies a saved background back, opaque and from the bitmap's origin. UpdateSpriteRestore fills
// such a bitmap and has to run before the sprite is drawn, or the sprite itself would be saved.
long CDxScreen::RestoreSpriteScreen(CBitmap* bitmap, long x, long y, long width, long height)
{
    DrawBitmapToScreenInternal(bitmap, 0, 0, x, y, width, height, 0);
    return 1;
}

long CDxScreen::UpdateSpriteRestore(
    long x, long y, long width, long height, long /*ignored*/, long /*extra*/, CBitmap* bitmap)
{
    DrawScreenToBitmapInternal(x, y, width, height, bitmap);
    return 1;
}

long CDxScreen::DrawPolygonScreen(CRect* bounds)
{
    int pitch = 0;
    // Without a mode there is no back page to lock; a null pointer then stands for that case and
    // for a failed lock.
    uint8_t* pixels = m_mode ? xPlatLockSurface(m_back, &pitch) : nullptr;
    if (!pixels)
        return xErrorTxt_Func(kLockBackBufferSave, nullptr, 0);
    // The result is held so that the page is unlocked before returning.
    const long result = DrawPolygonToBuffer(pixels, pitch, bounds, 0);
    xPlatUnlockSurface(m_back);
    return result;
}

// Locks and unlocks as DrawPolygonScreen does and differs in the drawing routine.
long CDxScreen::DrawShadowPolygonScreen(CRect* bounds)
{
    int pitch = 0;
    uint8_t* pixels = m_mode ? xPlatLockSurface(m_back, &pitch) : nullptr;
    if (!pixels)
        return xErrorTxt_Func(kLockBackBufferSave, nullptr, 0);
    const long result = DrawShadowPolygonToBuffer(pixels, pitch, bounds, 0);
    xPlatUnlockSurface(m_back);
    return result;
}

// --- bitmaps in the display's format ----------------------------------------------------

long CDxScreen::MakeScreenBitmap(CBitmap* bitmap, long flags)
{
    // The conversion comes first, because CopyBitmapToSurface accepts a bitmap of the mode's depth
    // only.
    if (!bitmap || !MakeScreenFormat(bitmap, flags))
        return 0;
    bitmap->screenFormat = 1;
    if (!MakeBitmapSurface(bitmap)) {
        // The mark is taken back, so the bitmap stays usable and is drawn from its own data.
        bitmap->screenFormat = 0;
        return 0;
    }
    return 1;
}

long CDxScreen::MakeBitmapSurface(CBitmap* bitmap)
{
    if (!bitmap || !m_mode)
        return 0;
    // An old surface is freed first, so making a bitmap again does not leak it.
    if (bitmap->surface) {
        xPlatFreeSurface(static_cast<XHSURFACE>(bitmap->surface));
        bitmap->surface = nullptr;
    }
    XHSURFACE surface = xPlatCreateSurface(
        static_cast<int>(bitmap->width), static_cast<int>(bitmap->height), Format(), ESurfaceKind::Display);
    if (!surface)
        return glb->error.SetError(kErrSystemSpecific, 0, 0, __FILE__, __LINE__);
    bitmap->surface = surface;
    if (!CopyBitmapToSurface(bitmap)) {
        // A surface that could not be filled must not stay attached, or its undefined contents
        // would be drawn.
        ReleaseBitmapSurface(bitmap);
        return 0;
    }
    return 1;
}

long CDxScreen::CopyBitmapToSurface(CBitmap* bitmap)
{
    if (!bitmap || !bitmap->surface)
        return 0;
    auto* surface = static_cast<XHSURFACE>(bitmap->surface);
    int pitch = 0;
    int width = 0, height = 0;
    uint8_t* pixels = xPlatLockSurface(surface, &pitch);
    xPlatSurfaceSize(surface, &width, &height, nullptr);
    if (!pixels)
        return xErrorTxt_Func("DirectXScreen::CopyBitmapToSurface:Unable to lock bitmap surface", nullptr, 0);
    // Bytes of real pixels in a row. The surface's pitch must equal it: 100 pixels at 16 bits need
    // a pitch of exactly 200, and a surface with padded rows is refused.
    const long row = static_cast<long>(bitmap->width) * bitmap->bytesPerPixel;
    // A bitmap made again in another size or format no longer fits its
    // surface: it is drawn by the blitters from now on.
    const bool fits = bitmap->data && width == static_cast<int>(bitmap->width)
        && height == static_cast<int>(bitmap->height) && row == pitch && m_mode && bitmap->depth == m_mode->depth;
    if (fits) {
        // Row by row, as the bitmap's own pitch may be wider than its pixels.
        for (uint32_t y = 0; y < bitmap->height; ++y)
            std::memcpy(pixels + static_cast<size_t>(y) * pitch, bitmap->data + static_cast<size_t>(y) * bitmap->pitch,
                static_cast<size_t>(row));
    }
    // Reached whether or not the bitmap fits, so the surface is never left locked.
    xPlatUnlockSurface(surface);
    return fits ? 1 : 0;
}

// --- palette ----------------------------------------------------------------------

long CDxScreen::SetPalette(CPalette* palette)
{
    const long result = CScreenBase::SetPalette(palette);
    if (!m_mode || !m_mode->indexed)
        return result;
    // The whole table is sent, whatever range the caller's palette covered.
    m_screenPalette.firstIndex = 0;
    m_screenPalette.lastIndex = 255;
    for (int i = 0; i < 256; ++i) {
        const TRGBA& c = m_screenPalette.entries[i];
        m_paletteEntries[i] = { c.r, c.g, c.b, kPcNoCollapse };
    }
    m_hasPalette = 1;
    // The pages show the new colours at once.
    SetSystemPalette();
    return result;
}

long CDxScreen::SetSystemPalette()
{
    if (!m_mode || !m_mode->indexed || !m_hasPalette)
        return 1;
    // Packs the entries as red, green, blue without gaps, so entry 2 lies at bytes 6 to 8. Both
    // pages get the same colours; otherwise they would change with each flip.
    uint8_t rgb[3 * 256];
    for (int i = 0; i < 256; ++i) {
        rgb[3 * i] = m_paletteEntries[i].red;
        rgb[3 * i + 1] = m_paletteEntries[i].green;
        rgb[3 * i + 2] = m_paletteEntries[i].blue;
    }
    xPlatSetSurfaceColors(m_front, 0, 256, rgb);
    xPlatSetSurfaceColors(m_back, 0, 256, rgb);
    return 1;
}

// --- messages ---------------------------------------------------------------------

long CDxScreen::WinMsgHandler(XHWND window, uint32_t message, uint32_t wParam, int32_t /*lParam*/)
{
    // The answer 1 tells the system that the background is taken care of, so it does not paint
    // over the page.
    if (message == XWM_ERASEBKGND) {
        if (xPlatHasUpdateRegion(window))
            ValidateFrontBuffer();
        return 1;
    }
    if (message == XWM_ACTIVATEAPP) {
        // Another program may have taken the display meanwhile, so both pages are checked before
        // drawing goes on.
        if (wParam == 1) {
            Activate();
            ValidateBackBuffer();
            ValidateFrontBuffer();
            if (glb->mouse)
                glb->mouse->ShowCursor(1);
        } else {
            DeActivate();
        }
    }
    return 0;
}

long CDxScreen::MsgHandler(unsigned long type, long /*a*/, long /*b*/)
{
    // FlipPage sends the draw broadcast this answers, so the work here lands in the back page
    // before the flip.
    ServeDrawBroadcast(type);
    return 1;
}

// The context must be the screen itself; a null one is ignored. A device without an identifier is
// stored as zeros. Each call overwrites the last and returns 1, so the final device reported is
// the one kept.
int CDxScreen::OutputDeviceEnumCallback(
    const uint8_t* guid, const char* /*description*/, const char* /*name*/, void* context, void* /*monitor*/)
{
    auto* screen = static_cast<CDxScreen*>(context);
    if (!screen)
        return 1;
    if (guid)
        std::memcpy(screen->m_deviceGuid, guid, sizeof(screen->m_deviceGuid));
    else
        std::memset(screen->m_deviceGuid, 0, sizeof(screen->m_deviceGuid));
    return 1;
}

// Lets code that holds a bitmap's surface as a plain pointer free it without knowing the
// platform's type.
void xFreeScreenSurface(void* surface)
{
    xPlatFreeSurface(static_cast<XHSURFACE>(surface));
}
