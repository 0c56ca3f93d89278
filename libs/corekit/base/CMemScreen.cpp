/*
 * Runs a screen whose display is two blocks of ordinary memory. InitMode allocates both for the
 * selected mode, the draw calls write into the one Back() returns, and FlipPage makes the result
 * visible through GetFrontBuffer. With one page, changed rectangles gather in m_blitAreas and
 * FlipPage copies them to the second buffer; with two pages the buffers trade roles and AddBlit
 * does nothing. A mode has to be listed and selected before InitMode, and until InitMode succeeds
 * there is no buffer to draw into.
 */
#include "corekit/base/CMemScreen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/base/CScreenBaseList.h"
#include "corekit/base/xScreenArea.h"
#include "corekit/base/xScreenGui.h"
#include "corekit/base/xWindowModes.h"
#include "corekit/xLoopRest.h"

namespace {

// Bounds the size arithmetic in InitMode: the largest pitch, 8192 * 4 = 32768, times 8192 rows is
// 268435456 bytes, which fits even a 32-bit unsigned long.
constexpr long kMaxSide = 8192;

} // namespace

CMemScreen::CMemScreen(long pages)
    : m_pages(pages == 2 ? 2 : 1)
{
    // With two pages FlipPage returns 0 without exchanging the buffers while this is 0, so the
    // screen starts out active.
    m_active = 1;
    if (glb && glb->screens)
        m_registered = glb->screens->Register(this) ? 1 : 0;
}

CMemScreen::~CMemScreen()
{
    // A virtual call in a destructor reaches this class's own ExitMode, never an override in a
    // derived class, so a derived screen has to release its own resources in its own destructor.
    if (m_mode)
        ExitMode();
    FreeBuffers();
    if (m_registered && glb && glb->screens)
        glb->screens->Unregister(this);
    // The main loop must not present through a screen that is gone.
    if (glb && glb->activeScreen == this)
        glb->activeScreen = nullptr;
}

void CMemScreen::FreeBuffers()
{
    // The loop variable is a reference to the array slot, so setting it to null clears the member
    // itself and a second call finds nothing to release.
    for (uint8_t*& buffer : m_buffers) {
        if (buffer)
            xFreeMem(buffer, __FILE__, __LINE__);
        buffer = nullptr;
    }
    m_back = 0;
}

// --- modes ------------------------------------------------------------------------

long CMemScreen::AppendMode(long width, long height, long depth, long kind, long id, const char* name)
{
    SVmode* mode = xNewWindowMode(width, height, depth, kind, id, name);
    if (!mode)
        return 0;
    // The mode belongs to the list only once the insertion succeeds; until then it has to be
    // released here.
    if (!m_modes.InsertLast(mode)) {
        xFreeMem(mode, __FILE__, __LINE__);
        return 0;
    }
    return 1;
}

long CMemScreen::GetVideoModes()
{
    char name[kModeNameSize];
    for (const TWindowModeRow& row : kWindowModes) {
        // Each row is listed twice under one name, as a window mode with row.id and as a desktop
        // window mode with row.twinId. A failure stops the loop, and the modes already added stay
        // in the list.
        std::snprintf(name, sizeof(name), "Memory %ld*%ld %ldbit", row.width, row.height, row.depth);
        if (!AppendMode(row.width, row.height, row.depth, kModeWindow, row.id, name)
            || !AppendMode(row.width, row.height, row.depth, kModeDesktopWindow, row.twinId, name))
            return xError_Func(kErrOutOfMemory, nullptr, 0);
    }
    return 1;
}

long CMemScreen::AddWindowVideoMode(long width, long height, long depth, long id)
{
    if (depth != 8 && depth != 16 && depth != 24)
        return 0;
    char name[kModeNameSize];
    std::snprintf(name, sizeof(name), "Memory %ldbit", depth);
    // An id of -1 draws two numbers from m_nextId, so the first such call gives 1024 to the window
    // mode and 1025 to its desktop twin. An explicit id of 50 gives 50 and 51, so the caller has
    // to keep both free.
    const long first = id == -1 ? m_nextId++ : id;
    if (!AppendMode(width, height, depth, kModeWindow, first, name))
        return 0;
    const long twin = id == -1 ? m_nextId++ : id + 1;
    AppendMode(width, height, depth, kModeDesktopWindow, twin, name);
    return 1;
}

long CMemScreen::AddVideoMode(const SVmode& mode)
{
    // The list gets its own copy, so the caller's SVmode may be a temporary. The layout is not
    // checked here; InitMode refuses an unusable one when it is selected.
    auto* copy = static_cast<SVmode*>(xAllocMem(sizeof(SVmode), __FILE__, __LINE__));
    if (!copy)
        return 0;
    *copy = mode;
    // Ends the copied name within its array even if the caller filled every byte.
    copy->name[kModeNameSize - 1] = 0;
    if (!m_modes.InsertLast(copy)) {
        xFreeMem(copy, __FILE__, __LINE__);
        return 0;
    }
    return 1;
}

long CMemScreen::InitMode()
{
    const SVmode* mode = ModeGet();
    if (!mode)
        return xErrorTxt_Func("CMemScreen::InitMode: No mode selected", nullptr, 0);
    // Whole bytes per pixel, which the mode's own bytesPerPixel must match. A 640 pixel row at 24
    // bits needs a pitch of at least 640 * 3 = 1920; a larger pitch is accepted and leaves padding
    // at the row ends.
    const long bpp = mode->depth / 8;
    const bool depthOk = (mode->depth == 8 && mode->indexed) || (mode->depth == 16 && !mode->indexed)
        || (mode->depth == 24 && !mode->indexed);
    if (!depthOk || mode->bytesPerPixel != bpp || mode->width < 1 || mode->height < 1 || mode->width > kMaxSide
        || mode->height > kMaxSide || mode->pitch < mode->width * bpp || mode->pitch > kMaxSide * 4) {
        glb->error.SetErrorf("CMemScreen::InitMode: Bad mode %ldx%ld, %ld bits, pitch %ld", long { mode->width },
            long { mode->height }, long { mode->depth }, long { mode->pitch });
        return 0;
    }
    // Both buffers are allocated before anything of the current mode is touched, so a failed
    // change of mode leaves the old picture and mode in place. A pitch of 1920 with 480 rows takes
    // 921600 bytes for each buffer.
    const auto bytes = static_cast<unsigned long>(mode->pitch) * static_cast<unsigned long>(mode->height);
    uint8_t* buffers[2] = {};
    for (uint8_t*& buffer : buffers) {
        buffer = static_cast<uint8_t*>(xAllocMem(bytes, __FILE__, __LINE__));
        if (buffer)
            std::memset(buffer, 0, bytes);
    }
    if (!buffers[0] || !buffers[1]) {
        for (uint8_t* buffer : buffers)
            if (buffer)
                xFreeMem(buffer, __FILE__, __LINE__);
        return xError_Func(kErrOutOfMemory, nullptr, 0);
    }
    // The mode record is reused when one mode replaces another. It is obtained before FreeBuffers
    // because this is the last step that can fail.
    if (!m_mode) {
        m_mode = static_cast<SVmode*>(xAllocMem(sizeof(SVmode), __FILE__, __LINE__));
        if (!m_mode) {
            for (uint8_t* buffer : buffers)
                xFreeMem(buffer, __FILE__, __LINE__);
            return xError_Func(kErrOutOfMemory, nullptr, 0);
        }
    }
    FreeBuffers();
    m_buffers[0] = buffers[0];
    m_buffers[1] = buffers[1];
    *m_mode = *mode;
    // ExitMode unregisters with the same two numbers; change them together.
    RegisterMsgSys(this, 2, -102);
    // Set here and again by SetScreenWindowProperties, so that a test needs
    // no window properties.
    m_clip.Set(0, 0, m_mode->width - 1, m_mode->height - 1);
    m_pageCount = 2;
    m_page = 0;
    return 1;
}

long CMemScreen::ExitMode()
{
    UnRegisterMsgSys(this, 2, -102);
    FreeBuffers();
    for (int32_t& count : m_blitCount)
        count = 0;
    CleanUp();
    return 1;
}

long CMemScreen::SetScreenWindowProperties(long properties, long /*width*/, long /*height*/)
{
    m_properties = static_cast<int32_t>(properties);
    // The size comes from the mode, not from the arguments. Without a mode the clip becomes 0, 0,
    // -1, -1, which holds no pixel.
    const long w = m_mode ? m_mode->width : 0;
    const long h = m_mode ? m_mode->height : 0;
    m_clip.Set(0, 0, w - 1, h - 1);
    m_pageCount = 2;
    m_page = 0;
    return 1;
}

long CMemScreen::SetDefaultScreenWindowProperties(long properties)
{
    m_defaultProperties = static_cast<int32_t>(properties);
    return 1;
}

long CMemScreen::ScreenAvailable()
{
    return 1;
}

long CMemScreen::GetDepth()
{
    return 24;
}

long CMemScreen::MakeScreenBitmap(CBitmap* bitmap, long flags)
{
    if (!MakeScreenFormat(bitmap, flags))
        return 0;
    // Set only after the conversion succeeded, so a bitmap that failed it is not marked by this
    // call.
    bitmap->screenFormat = 1;
    return 1;
}

// --- drawing ----------------------------------------------------------------------

void CMemScreen::AddBlit(long left, long top, long right, long bottom)
{
    // Two pages exchange whole buffers, so there is no copy to restrict and nothing is recorded.
    if (m_pages == 1)
        AddToAreaList(m_blitAreas[m_page], &m_blitCount[m_page], left, top, right, bottom, 1);
}

void CMemScreen::DrawToBack(
    CBitmap* bitmap, long sx, long sy, long dx, long dy, long& width, long& height, long transparent)
{
    // Width and height are references so that the caller gets the real size back: DrawBitmapScreen
    // and DrawSpriteScreen compute the changed rectangle from them afterwards, and -1 would be
    // useless there.
    if (width == -1)
        width = bitmap->width;
    if (height == -1)
        height = bitmap->height;
    DrawBitmapToBuffer(Back(), m_mode ? m_mode->pitch : 0, bitmap, sx, sy, dx, dy, width, height, transparent);
}

long CMemScreen::DrawBitmapScreen(
    CBitmap* bitmap, long sx, long sy, long dx, long dy, long width, long height, long transparent, long /*extra*/)
{
    if (!bitmap)
        return 1;
    DrawToBack(bitmap, sx, sy, dx, dy, width, height, transparent);
    CRect area;
    // Recorded through AddClearArea, where DrawSpriteScreen uses AddBlit: a sprite is taken away
    // again by RestoreSpriteScreen and needs only to be presented.
    if (xScreenArea(dx, dy, width, height, area))
        AddClearArea(area.left, area.top, area.right, area.bottom);
    return 1;
}

long CMemScreen::DrawBitmapScreenGui(
    CBitmap* bitmap, long sx, long sy, long dx, long dy, long width, long height, long transparent, long /*extra*/)
{
    // Records no rectangle itself. With one page the pixels reach the front buffer only where a
    // recorded rectangle covers them, for instance one given to AddClearAreaGui.
    return DrawBitmapToBuffer(Back(), m_mode ? m_mode->pitch : 0, bitmap, sx, sy, dx, dy, width, height, transparent);
}

long CMemScreen::DrawSpriteScreen(
    CBitmap* bitmap, long sx, long sy, long dx, long dy, long width, long height, long transparent, long /*extra*/)
{
    if (!bitmap)
        return 1;
    DrawToBack(bitmap, sx, sy, dx, dy, width, height, transparent);
    CRect area;
    if (xScreenArea(dx, dy, width, height, area))
        AddBlit(area.left, area.top, area.right, area.bottom);
    return 1;
}

long CMemScreen::RestoreSpriteScreen(CBitmap* bitmap, long x, long y, long width, long height)
{
    if (!bitmap)
        return 1;
    if (width == -1)
        width = bitmap->width;
    if (height == -1)
        height = bitmap->height;
    // Puts back the background from the bitmap's top left corner without transparency. The
    // rectangle is then recorded too, or the front buffer would go on showing the removed sprite.
    DrawBitmapToBuffer(Back(), m_mode ? m_mode->pitch : 0, bitmap, 0, 0, x, y, width, height, 0);
    CRect area;
    if (xScreenArea(x, y, width, height, area))
        AddBlit(area.left, area.top, area.right, area.bottom);
    return 1;
}

long CMemScreen::UpdateSpriteRestore(
    long x, long y, long width, long height, long /*ignored*/, long /*extra*/, CBitmap* bitmap)
{
    // The opposite direction of RestoreSpriteScreen: pixels go from the back buffer into the
    // bitmap. The screen does not change, so no rectangle is recorded.
    return DrawBufferToBitmap(Back(), m_mode ? m_mode->pitch : 0, bitmap, x, y, width, height);
}

long CMemScreen::DrawPolygonScreen(CRect* bounds)
{
    if (!m_mode || !Back())
        return xErrorTxt_Func("CMemScreen::DrawPolygonScreen: No video mode", nullptr, 0);
    // The covered box leaves out the last column and row of the quad.
    return DrawPolygonToBuffer(Back(), m_mode->pitch, bounds, m_pages == 1 ? 1 : 0);
}

long CMemScreen::DrawShadowPolygonScreen(CRect* bounds)
{
    if (!m_mode || !Back())
        return xErrorTxt_Func("CMemScreen::DrawShadowPolygonScreen: No video mode", nullptr, 0);
    return DrawShadowPolygonToBuffer(Back(), m_mode->pitch, bounds, m_pages == 1 ? 2 : 0);
}

uint8_t* CMemScreen::LockScreenBuffer()
{
    // Null without a mode. Rows are the mode's pitch apart. The pointer must be fetched again
    // after a two-page flip, InitMode or ExitMode, and writing through it records no rectangle.
    return Back();
}

long CMemScreen::ReleaseScreenBuffer()
{
    return 1;
}

const uint8_t* CMemScreen::GetFrontBuffer() const
{
    // With one page m_back stays 0, so this is buffer 1, the target of FlipPage's copy. With two
    // pages it is whichever buffer is not being drawn into.
    return m_buffers[1 - m_back];
}

// --- frame ------------------------------------------------------------------------

long CMemScreen::FlipPage()
{
    if (m_pages == 2) {
        if (!m_active) {
            // An inactive screen still alternates the page number, but its buffers stay where they
            // are and no draw broadcast goes out.
            if (m_flip)
                m_page = 1 - m_page;
            return 0;
        }
        // Sent before the exchange so that whatever the receivers draw lands in the frame about to
        // be shown.
        SendMsgSys(2, 0, 0);
        if (m_flip && m_mode) {
            xNoteFrameShown();
            m_back = 1 - m_back;
            m_page = 1 - m_page;
        }
        return 1;
    }
    SendMsgSys(2, 0, 0);
    const int32_t p = m_page;
    if (m_flip && m_mode) {
        if (m_persistentCount[p] + m_clearCount[p] + m_blitCount[p] > 0)
            xNoteFrameShown();
        // The persistent and clear rectangles are merged into the blit list first, so a single
        // loop does all the copying.
        for (int32_t i = 0; i < m_persistentCount[p]; ++i) {
            const CRect& a = m_persistentAreas[p][i];
            AddBlit(a.left, a.top, a.right, a.bottom);
        }
        for (int32_t i = 0; i < m_clearCount[p]; ++i) {
            const CRect& a = m_clearAreas[p][i];
            AddBlit(a.left, a.top, a.right, a.bottom);
        }
        const long bpp = m_mode->bytesPerPixel;
        for (int32_t i = 0; i < m_blitCount[p]; ++i) {
            CRect area = m_blitAreas[p][i];
            CRect clip = m_clip;
            CRect copy;
            // Cuts the rectangle to the visible area and skips it when nothing is left; the byte
            // offsets below rely on this.
            if (!copy.Intersect(&area, &clip))
                continue;
            for (long y = copy.top; y <= copy.bottom; ++y) {
                // Edges are inclusive, hence the + 1. At 24 bits with a pitch of 1920, columns 10
                // to 19 of row 2 start at 2 * 1920 + 10 * 3 = 3870 and take 30 bytes.
                const long offset = y * m_mode->pitch + copy.left * bpp;
                std::memcpy(m_buffers[1] + offset, m_buffers[0] + offset,
                    static_cast<size_t>((copy.right - copy.left + 1) * bpp));
            }
        }
    }
    // The list is emptied even while flipping is off, so those rectangles are never copied later;
    // SetFlipScreen makes up for it with a rectangle over the whole screen.
    m_blitCount[p] = 0;
    return 1;
}

long CMemScreen::ClearBuffer()
{
    if (m_pages == 2) {
        // With two pages and no persistent mode, neither the broadcast nor the restoring takes
        // place.
        if (!m_persistentMode)
            return 1;
        SendMsgSys(3, 0, 0);
        RestoreClearAreas(Back(), m_mode ? m_mode->pitch : 0, nullptr, nullptr);
        return 1;
    }
    SendMsgSys(3, 0, 0);
    RestoreClearAreas(Back(), m_mode ? m_mode->pitch : 0, m_blitAreas[m_page], &m_blitCount[m_page]);
    return 1;
}

long CMemScreen::Validate()
{
    if (m_pages == 2)
        ValidateAreas(nullptr, nullptr);
    else
        ValidateAreas(m_blitAreas[m_page], &m_blitCount[m_page]);
    return 1;
}

long CMemScreen::SetFlipScreen(long flag)
{
    if (flag == m_flip)
        return 1;
    m_flip = static_cast<int32_t>(flag);
    if (flag == 1) {
        xScreenValidateAll();
        // Width and height lie one past the last column and row; FlipPage's cut to m_clip brings
        // them back, 640 to 639.
        if (m_mode)
            AddBlit(0, 0, m_mode->width, m_mode->height);
    }
    return 1;
}

long CMemScreen::AddClearAreaGui(long left, long top, long right, long bottom)
{
    if (m_pages == 2)
        return CScreenBase::AddClearAreaGui(left, top, right, bottom);
    return AddClearArea(left, top, right, bottom);
}

long CMemScreen::SetPalette(CPalette* palette)
{
    const long result = CScreenBase::SetPalette(palette);
    // An indexed mode marks all 256 entries, whatever range the base class left behind.
    if (m_mode && m_mode->indexed) {
        m_screenPalette.firstIndex = 0;
        m_screenPalette.lastIndex = 255;
    }
    return result;
}

long CMemScreen::MsgHandler(unsigned long type, long /*a*/, long /*b*/)
{
    ServeDrawBroadcast(type);
    return 1;
}
