/*
 * Runs windowed video modes whose picture lies in a CDib and is copied to the main window. Drawing
 * calls write straight into the pixels and note the touched rectangles in lists kept per page.
 * FlipPage puts back areas from the persistent layer, sends message 2, copies the noted rectangles
 * to the window and empties the list. InitMode makes the picture and registers for messages;
 * ExitMode undoes both. SetScreenWindowProperties and CentreInClientArea set the picture's offset
 * in the window, which CopyToWindow and the mouse share.
 */
#include "corekit/win/CDibScreen.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/base/CMouseBase.h"
#include "corekit/base/CScreenBaseList.h"
#include "corekit/base/xScreenArea.h"
#include "corekit/base/xScreenGui.h"
#include "corekit/base/xWindowModes.h"
#include "corekit/win/CDib.h"
#include "corekit/win/SSysGlobals.h"
#include "corekit/win/xPlatform.h"
#include "corekit/xBlit.h"
#include "corekit/xLoopRest.h"

namespace {

constexpr uint32_t kScKeyMenu = 0xF100;
constexpr long kDrawPriority = -102;

// The window messages the screen handles while a mode is set.
constexpr uint32_t kMessages[]
    = { XWM_ACTIVATEAPP, XWM_PAINT, XWM_QUERYNEWPALETTE, XWM_PALETTECHANGED, XWM_SIZE, XWM_SYSCOMMAND };

long Metric(EPlatMetric metric)
{
    return xPlatGetSystemMetric(metric);
}

} // namespace

CDibScreen::CDibScreen()
{
    m_active = 1;
    // The outcome is remembered so that the destructor unregisters only a screen that the list has
    // accepted.
    if (glb && glb->screens)
        m_registered = glb->screens->Register(this) ? 1 : 0;
}

CDibScreen::~CDibScreen()
{
    // ExitMode withdraws the messages InitMode asked for; the two calls after it remove any other
    // registration, so that no message is sent to a destroyed screen.
    ExitMode();
    UnRegisterWinMsgAll(this);
    UnRegisterMsgSysAll(this);
    if (m_registered && glb && glb->screens)
        glb->screens->Unregister(this);
    if (glb && glb->activeScreen == this)
        glb->activeScreen = nullptr;
}

// --- modes ------------------------------------------------------------------------

long CDibScreen::AppendMode(SVmode* mode)
{
    // Takes over the mode: it ends up in the list or is freed here, so callers need not clean up.
    // Null is answered with 0, which lets the result of xNewWindowMode be passed in unchecked.
    if (!mode)
        return 0;
    if (!m_modes.InsertLast(mode)) {
        xFreeMem(mode, __FILE__, __LINE__);
        return 0;
    }
    return 1;
}

long CDibScreen::GetVideoModes()
{
    char name[kModeNameSize];
    // Each table row becomes two modes of the same size, depth and name, one in a window and one
    // on a desktop-sized window, told apart by kind and id. A failure stops at once and leaves the
    // modes added so far.
    for (const TWindowModeRow& row : kWindowModes) {
        std::snprintf(name, sizeof(name), "Windows %ld*%ld %ldbit", row.width, row.height, row.depth);
        if (!AppendMode(xNewWindowMode(row.width, row.height, row.depth, kModeWindow, row.id, name))
            || !AppendMode(xNewWindowMode(row.width, row.height, row.depth, kModeDesktopWindow, row.twinId, name)))
            return xError_Func(kErrOutOfMemory, nullptr, 0);
    }
    return 1;
}

long CDibScreen::AddWindowVideoMode(long width, long height, long depth, long id)
{
    if (depth != 8 && depth != 16 && depth != 24)
        return 0;
    char name[kModeNameSize];
    std::snprintf(name, sizeof(name), "Windows %ldbit", depth);
    // With an id of -1 two fresh numbers are drawn from m_nextId; otherwise the twin gets the next
    // number, so id 40 also takes 41. Callers who choose their own ids have to leave that gap.
    const long first = id == -1 ? m_nextId++ : id;
    const long twin = id == -1 ? m_nextId++ : id + 1;
    if (!AppendMode(xNewWindowMode(width, height, depth, kModeWindow, first, name)))
        return 0;
    SVmode* second = xNewWindowMode(width, height, depth, kModeDesktopWindow, twin, name);
    // Without memory for the twin the mode stays, in a window of its size.
    if (!second)
        return 1;
    if (!m_modes.InsertLast(second)) {
        xFreeMem(second, __FILE__, __LINE__);
        // The window mode was appended just before and the twin was not, so the last entry is the
        // one to take out again. Its data is deleted before the entry, while the list can still
        // reach it.
        m_modes.Last();
        m_modes.DeleteData();
        m_modes.Delete();
        return 0;
    }
    return 1;
}

long CDibScreen::InitMode()
{
    const SVmode* mode = ModeGet();
    if (mode) {
        // A mode exactly as large as the desktop is accepted; only a smaller desktop is refused.
        // The test comes before the window is shown or the picture remade.
        if (Metric(EPlatMetric::ScreenWidth) < mode->width || Metric(EPlatMetric::ScreenHeight) < mode->height)
            return xErrorTxt_Func("CDibScreen::InitMode: Desktop is too small.", nullptr, 0);
        if (sglb && sglb->mainWindow) {
            xPlatShowWindowCmd(sglb->mainWindow, XSW_SHOWDEFAULT);
            xPlatUpdateWindow(sglb->mainWindow);
        }
        if (!m_dib) {
            m_dib = XNEW((std::nothrow)CDib());
            if (!m_dib)
                return xError_Func(kErrOutOfMemory, nullptr, 0);
        }
        // Create lets any earlier picture go first, so pointers from LockScreenBuffer are void
        // after a change of mode.
        if (!m_dib->Create(mode->width, mode->height, mode->depth))
            return 0;
        // The screen keeps its own copy of the mode. Its memory is reused when a further mode is
        // set.
        if (!m_mode) {
            m_mode = static_cast<SVmode*>(xAllocMem(sizeof(SVmode), __FILE__, __LINE__));
            if (!m_mode)
                return xError_Func(kErrOutOfMemory, nullptr, 0);
        }
        *m_mode = *mode;
        for (int32_t& count : m_blitCount)
            count = 0;
    }
    // Registered last, after the early returns, so a failed start adds no registrations. Without a
    // chosen mode the messages are still registered, and the handlers therefore test m_mode.
    for (uint32_t message : kMessages)
        RegisterWinMsg(this, message);
    RegisterMsgSys(this, 2, kDrawPriority);
    return 1;
}

long CDibScreen::ExitMode()
{
    // The registrations go before the picture, so that paint and palette messages stop before what
    // they use is taken away. The list of messages is the one InitMode walks through, which keeps
    // the two in step.
    for (uint32_t message : kMessages)
        UnRegisterWinMsg(this, message);
    UnRegisterMsgSys(this, 2, kDrawPriority);
    if (m_dib) {
        m_dib->Exit();
        delete m_dib;
        m_dib = nullptr;
    }
    delete m_dibPalette;
    m_dibPalette = nullptr;
    for (int32_t& count : m_blitCount)
        count = 0;
    CleanUp();
    return 1;
}

long CDibScreen::SetScreenWindowProperties(long properties, long width, long height)
{
    if (!m_mode)
        return xErrorTxt_Func("CDibScreen::SetScreenWindowProperties: No video mode", nullptr, 0);
    XHWND window = sglb ? sglb->mainWindow : nullptr;
    const long desktopW = Metric(EPlatMetric::ScreenWidth);
    const long desktopH = Metric(EPlatMetric::ScreenHeight);
    // A size of -1 stands for the mode's own. From here on width and height grow from the
    // picture's size to that of the whole window, frame included.
    if (width == -1)
        width = m_mode->width;
    if (height == -1)
        height = m_mode->height;
    long offsetX = 0;
    long offsetY = 0;
    uint32_t style = 0;
    // The low two bits of properties choose the frame; 0 leaves the window bare. With frames of 4
    // and a caption of 20, choice 3 turns 640 by 480 into 648 by 508 and puts the picture at 4,
    // 24. A height that fills the desktop gets no frame, and it is refused only if the mode itself
    // is larger than the desktop.
    if (height < desktopH) {
        switch (properties & 3) {
        case 3:
            style = XWS_OVERLAPPEDWINDOW;
            width += 2 * Metric(EPlatMetric::FrameX);
            height += Metric(EPlatMetric::Caption) + 2 * Metric(EPlatMetric::FrameY);
            offsetX = Metric(EPlatMetric::FrameX);
            offsetY = Metric(EPlatMetric::FrameY) + Metric(EPlatMetric::Caption);
            break;
        case 2:
            style = XWS_SYSMENU | XWS_THICKFRAME | XWS_MINIMIZEBOX | XWS_MAXIMIZEBOX;
            width += 2 * Metric(EPlatMetric::FrameX);
            height += 2 * Metric(EPlatMetric::FrameY);
            offsetX = Metric(EPlatMetric::FrameX);
            offsetY = Metric(EPlatMetric::FrameY);
            break;
        case 1:
            style = XWS_CAPTION | XWS_SYSMENU | XWS_MINIMIZEBOX;
            width += 2 * Metric(EPlatMetric::FixedFrameX);
            height += Metric(EPlatMetric::Caption) + 2 * Metric(EPlatMetric::FixedFrameY);
            offsetX = Metric(EPlatMetric::FixedFrameX);
            offsetY = Metric(EPlatMetric::FixedFrameY) + Metric(EPlatMetric::Caption);
            break;
        default:
            break;
        }
    } else if (desktopW < m_mode->width || desktopH < m_mode->height) {
        return xErrorTxt_Func("Desktop area is to small!", nullptr, 0);
    }
    // Members change only from here on, after the last refusal, so a failed call keeps the earlier
    // properties and offsets.
    m_properties = static_cast<uint32_t>(properties);
    m_offsetX = static_cast<int32_t>(offsetX);
    m_offsetY = static_cast<int32_t>(offsetY);
    xPlatSetWindowStyle(window, style);
    if (m_mode->windowKind == kModeWindow) {
        xPlatSetWindowPos(window, static_cast<int>((desktopW - width) / 2), static_cast<int>((desktopH - height) / 2),
            static_cast<int>(width), static_cast<int>(height), XSWP_NOZORDER);
    } else {
        // The desktop kind covers the whole desktop and centres the picture, replacing the frame
        // offsets: 640 by 480 on 1920 by 1080 starts at 640, 300.
        xPlatSetWindowPos(window, 0, 0, static_cast<int>(desktopW), static_cast<int>(desktopH), XSWP_NOZORDER);
        m_offsetX = static_cast<int32_t>((desktopW - m_mode->width) / 2);
        m_offsetY = static_cast<int32_t>((desktopH - m_mode->height) / 2);
    }
    // The mouse gets the offset the picture ends up at, also when the
    // picture is centred on the desktop.
    if (glb->mouse)
        glb->mouse->SetMouseAdd(m_offsetX, m_offsetY);
    // Inclusive edges; FlipPage cuts the areas it copies to this rectangle.
    m_clip.Set(0, 0, m_mode->width - 1, m_mode->height - 1);
    m_pageCount = 2;
    m_page = 0;
    xPlatSetCursor(xPlatLoadCursor(EPlatCursor::Arrow));
    xPlatShowWindowCmd(window, XSW_SHOWDEFAULT);
    xPlatUpdateWindow(window);
    return 1;
}

long CDibScreen::SetDefaultScreenWindowProperties(long properties)
{
    m_defaultProperties = static_cast<uint32_t>(properties);
    return 1;
}

long CDibScreen::ScreenAvailable()
{
    return 1;
}

long CDibScreen::GetDepth()
{
    return xPlatGetDesktopDepth();
}

long CDibScreen::MakeScreenBitmap(CBitmap* bitmap, long flags)
{
    if (!MakeScreenFormat(bitmap, flags))
        return 0;
    bitmap->screenFormat = 1;
    return 1;
}

// --- drawing ----------------------------------------------------------------------

long CDibScreen::Pitch() const
{
    return m_mode ? m_mode->pitch : 0;
}

void CDibScreen::AddBlit(long left, long top, long right, long bottom)
{
    // Adds to the current page's list of rectangles that FlipPage will copy to the window. The
    // edges are inclusive, as in xScreenArea's results passed by DrawToPicture.
    AddToAreaList(m_blitAreas[m_page], &m_blitCount[m_page], left, top, right, bottom, 1);
}

long CDibScreen::DrawToPicture(
    CBitmap* bitmap, long sx, long sy, long dx, long dy, long width, long height, long transparent, EDrawRecord record)
{
    if (!bitmap)
        return 1;
    // A size of -1 takes the bitmap's full extent, also when sx or sy is not 0.
    if (width == -1)
        width = bitmap->width;
    if (height == -1)
        height = bitmap->height;
    DrawBitmapToBuffer(LockScreenBuffer(), Pitch(), bitmap, sx, sy, dx, dy, width, height, transparent);
    CRect area;
    // The pixels are already drawn at this point; only the bookkeeping depends on record. A clear
    // area is shown by FlipPage and later covered by the layer again, a blit area is only shown,
    // and Nothing leaves it to the caller to get the pixels to the window. An area that
    // xScreenArea rejects is not noted.
    if (record == EDrawRecord::Nothing || !xScreenArea(dx, dy, width, height, area))
        return 1;
    if (record == EDrawRecord::ClearArea)
        AddClearArea(area.left, area.top, area.right, area.bottom);
    else
        AddBlit(area.left, area.top, area.right, area.bottom);
    return 1;
}

long CDibScreen::DrawBitmapScreen(
    CBitmap* bitmap, long sx, long sy, long dx, long dy, long width, long height, long transparent, long /*extra*/)
{
    return DrawToPicture(bitmap, sx, sy, dx, dy, width, height, transparent, EDrawRecord::ClearArea);
}

long CDibScreen::DrawBitmapScreenGui(
    CBitmap* bitmap, long sx, long sy, long dx, long dy, long width, long height, long transparent, long /*extra*/)
{
    return DrawToPicture(bitmap, sx, sy, dx, dy, width, height, transparent, EDrawRecord::Nothing);
}

long CDibScreen::DrawSpriteScreen(
    CBitmap* bitmap, long sx, long sy, long dx, long dy, long width, long height, long transparent, long /*extra*/)
{
    return DrawToPicture(bitmap, sx, sy, dx, dy, width, height, transparent, EDrawRecord::Blit);
}

long CDibScreen::RestoreSpriteScreen(CBitmap* bitmap, long x, long y, long width, long height)
{
    return DrawToPicture(bitmap, 0, 0, x, y, width, height, 0, EDrawRecord::Blit);
}

long CDibScreen::UpdateSpriteRestore(
    long x, long y, long width, long height, long /*ignored*/, long /*extra*/, CBitmap* bitmap)
{
    // Saves the picture's pixels into the bitmap, from where RestoreSpriteScreen can draw them
    // back. Nothing is noted for the window, since the picture itself does not change.
    return DrawBufferToBitmap(LockScreenBuffer(), Pitch(), bitmap, x, y, width, height);
}

long CDibScreen::DrawPolygonScreen(CRect* bounds)
{
    uint8_t* buffer = LockScreenBuffer();
    if (!m_mode || !buffer)
        return xErrorTxt_Func("CDibScreen::DrawPolygonScreen: No video mode", nullptr, 0);
    // The covered box leaves out the quad's last column and row.
    return DrawPolygonToBuffer(buffer, m_mode->pitch, bounds, 1);
}

long CDibScreen::DrawShadowPolygonScreen(CRect* bounds)
{
    uint8_t* buffer = LockScreenBuffer();
    if (!m_mode || !buffer)
        return xErrorTxt_Func("CDibScreen::DrawShadowPolygonScreen: No video mode", nullptr, 0);
    return DrawShadowPolygonToBuffer(buffer, m_mode->pitch, bounds, 2);
}

uint8_t* CDibScreen::LockScreenBuffer()
{
    // Hands out the picture's pixels directly, or null without a picture or mode. No lock is
    // taken, which is why ReleaseScreenBuffer has nothing to undo.
    return m_dib && m_mode ? m_dib->m_bits : nullptr;
}

long CDibScreen::ReleaseScreenBuffer()
{
    return 1;
}

// --- frame ------------------------------------------------------------------------

long CDibScreen::CopyToWindow(long x, long y, long width, long height)
{
    XHWND window = sglb ? sglb->mainWindow : nullptr;
    if (!m_dib || !m_dib->m_section || !window)
        return 0;
    // Source coordinates are those of the picture and the target adds the offset: with an offset
    // of 80, 60 the pixel at 10, 20 appears at 90, 80.
    return xPlatBlitToWindow(window, m_dib->m_section, static_cast<int>(x), static_cast<int>(y),
        static_cast<int>(width), static_cast<int>(height), static_cast<int>(x + m_offsetX),
        static_cast<int>(y + m_offsetY));
}

void CDibScreen::RestoreArea(const CRect& area)
{
    ASA(area.left, area.top, area.right, area.bottom);
    uint8_t* buffer = LockScreenBuffer();
    // The layer has the same coordinates as the picture, so source and target are equal; the + 1
    // turns inclusive edges into sizes. The area is noted for the window below even if there is no
    // layer to copy from.
    if (m_persistent && buffer)
        DrawBitmapToBuffer(buffer, Pitch(), m_persistent, area.left, area.top, area.left, area.top,
            static_cast<long>(area.right) - area.left + 1, static_cast<long>(area.bottom) - area.top + 1, 0);
    AddToAreaList(m_blitAreas[m_page], &m_blitCount[m_page], area.left, area.top, area.right, area.bottom, 1);
}

void CDibScreen::RestoreGuiAreas()
{
    // The list is emptied only after the loop, as every entry is still needed for its restore.
    // This list is shared by the pages, unlike the layer changes.
    for (int32_t i = 0; i < m_guiCount; ++i)
        RestoreArea(m_guiAreas[i]);
    m_guiCount = 0;
}

void CDibScreen::RestoreLayerChanges()
{
    const int32_t p = m_page;
    for (int32_t i = 0; i < m_persistentCount[p]; ++i)
        RestoreArea(m_persistentAreas[p][i]);
    m_persistentCount[p] = 0;
}

long CDibScreen::FlipPage()
{
    // Both restores come before message 2: what its receivers draw has to lie on top of the layer,
    // and a later restore would wipe it out.
    RestoreLayerChanges();
    RestoreGuiAreas();
    SendMsgSys(2, 0, 0);
    const int32_t p = m_page;
    if (m_flip && m_mode) {
        // A frame counts as shown only if there is something to copy; an idle pass is not
        // reported.
        if (m_clearCount[p] + m_blitCount[p] > 0)
            xNoteFrameShown();
        // What the pass drew straight into the picture shows now; the layer
        // goes back under it at the next ClearBuffer.
        for (int32_t i = 0; i < m_clearCount[p]; ++i) {
            const CRect& a = m_clearAreas[p][i];
            AddBlit(a.left, a.top, a.right, a.bottom);
        }
        for (int32_t i = 0; i < m_blitCount[p]; ++i) {
            CRect area = m_blitAreas[p][i];
            area.Normalize();
            // A fresh copy for each area, because xBlitClip takes pointers to its rectangles and
            // positions and may write to them. An area with nothing left inside m_clip is skipped.
            CRect bounds = m_clip;
            long sx = area.left;
            long sy = area.top;
            long dx = area.left;
            long dy = area.top;
            long w = static_cast<long>(area.right) - area.left + 1;
            long h = static_cast<long>(area.bottom) - area.top + 1;
            if (!xBlitClip(&sx, &sy, &w, &h, &bounds, &dx, &dy, &bounds))
                continue;
            if (!CopyToWindow(dx, dy, w, h)) {
                // The list stays for the next frame.
                xPlatPresentWindow(sglb->mainWindow);
                return xErrorTxt_Func("Bit Blit failed", nullptr, 0);
            }
        }
        xPlatPresentWindow(sglb->mainWindow);
    }
    // Emptied also while flipping is off or no mode is set, so changes made in that time are not
    // remembered one by one.
    m_blitCount[p] = 0;
    return 1;
}

long CDibScreen::ClearBuffer()
{
    SendMsgSys(3, 0, 0);
    RestoreClearAreas(LockScreenBuffer(), Pitch(), m_blitAreas[m_page], &m_blitCount[m_page]);
    // What the input pass asked for is drawn at the next frame, as before.
    RestoreGuiAreas();
    return 1;
}

long CDibScreen::Validate()
{
    ValidateAreas(m_blitAreas[m_page], &m_blitCount[m_page]);
    return 1;
}

long CDibScreen::SetFlipScreen(long flag)
{
    // Setting the present value again does nothing, so repeated calls do not cause a full redraw.
    if (flag == m_flip)
        return 1;
    m_flip = static_cast<int32_t>(flag);
    if (flag == 1) {
        // FlipPage has dropped its areas while flipping was off, so the window may be out of date
        // anywhere: everything is marked, and the whole picture is added.
        xScreenValidateAll();
        if (m_mode)
            AddBlit(0, 0, m_mode->width, m_mode->height);
    }
    return 1;
}

long CDibScreen::AddClearAreaGui(long left, long top, long right, long bottom)
{
    // Without the persistent layer there is nothing to restore an area from.
    if (m_persistentMode)
        AddToAreaList(m_guiAreas, &m_guiCount, left, top, right, bottom, 1);
    return 1;
}

long CDibScreen::SetPalette(CPalette* palette)
{
    const long result = CScreenBase::SetPalette(palette);
    // Only indexed modes have a colour table to follow. The index range is widened to 0 to 255
    // because SetSystemPalette passes on all 256 entries.
    if (m_mode && m_mode->indexed) {
        m_screenPalette.firstIndex = 0;
        m_screenPalette.lastIndex = 255;
        // The picture's colour table follows at once, or its indices would
        // show the colours of the old palette.
        SetSystemPalette();
    }
    return result;
}

long CDibScreen::SetSystemPalette()
{
    if (!m_mode || !m_mode->indexed || !m_dib)
        return 1;
    // The new palette is finished before the old one is deleted, so a failure leaves m_dibPalette
    // usable. The window message handler takes a non-null m_dibPalette as the sign that colours
    // have been set.
    auto* palette = XNEW((std::nothrow)CDIBPal());
    if (!palette || !palette->Create(&m_screenPalette)) {
        delete palette;
        return xError_Func(kErrOutOfMemory, nullptr, 0);
    }
    delete m_dibPalette;
    m_dibPalette = palette;
    m_dibPalette->SetSysPalColors();
    uint8_t rgb[3 * 256];
    // The same colours go to two places in different orders: red 10, green 20, blue 30 becomes 10,
    // 20, 30 for the surface and blue 30, green 20, red 10 in the picture's table.
    TRGBQuad* table = m_dib->GetColTabAddress();
    for (int i = 0; i < 256; ++i) {
        const TRGBA& c = m_screenPalette.entries[i];
        rgb[3 * i] = c.r;
        rgb[3 * i + 1] = c.g;
        rgb[3 * i + 2] = c.b;
        if (table)
            table[i] = { c.b, c.g, c.r, 0 };
    }
    xPlatSetSurfaceColors(m_dib->m_section, 0, 256, rgb);
    // The window shows the picture's indices in the new colours.
    if (sglb && sglb->mainWindow)
        xPlatInvalidateWindow(sglb->mainWindow);
    return 1;
}

long CDibScreen::GetScreenPos(long* x, long* y, long* width, long* height)
{
    int wx = 0, wy = 0, ww = 0, wh = 0;
    // The results go through locals of type int, so any of the four pointers may be null and the
    // others are still filled.
    xPlatGetWindowRect(sglb ? sglb->mainWindow : nullptr, &wx, &wy, &ww, &wh);
    if (x)
        *x = wx;
    if (y)
        *y = wy;
    if (width)
        *width = ww;
    if (height)
        *height = wh;
    return 1;
}

long CDibScreen::SetScreenPos(long x, long y)
{
    // The zeros for the size are ignored because of XSWP_NOSIZE; SetScreenSize does the reverse
    // with XSWP_NOMOVE.
    xPlatSetWindowPos(
        sglb ? sglb->mainWindow : nullptr, static_cast<int>(x), static_cast<int>(y), 0, 0, XSWP_NOZORDER | XSWP_NOSIZE);
    return 1;
}

long CDibScreen::SetScreenSize(long width, long height)
{
    xPlatSetWindowPos(sglb ? sglb->mainWindow : nullptr, 0, 0, static_cast<int>(width), static_cast<int>(height),
        XSWP_NOZORDER | XSWP_NOMOVE);
    return 1;
}

// --- messages ---------------------------------------------------------------------

void CDibScreen::CentreInClientArea()
{
    int cw = 0, ch = 0;
    xPlatGetClientSize(sglb ? sglb->mainWindow : nullptr, &cw, &ch);
    const long mw = m_mode ? m_mode->width : 0;
    const long mh = m_mode ? m_mode->height : 0;
    // Half of the spare room on each side: a client area of 800 by 600 places a 640 by 480 picture
    // at 80, 60. A smaller area gives 0, so the picture's top left corner stays visible and not
    // its middle.
    m_offsetX = static_cast<int32_t>(cw > mw ? (cw - mw) / 2 : 0);
    m_offsetY = static_cast<int32_t>(ch > mh ? (ch - mh) / 2 : 0);
    // The frame metrics are 0 here: the mouse offset is the client offset.
    if (glb->mouse)
        glb->mouse->SetMouseAdd(m_offsetX, m_offsetY);
}

long CDibScreen::WinMsgHandler(XHWND window, uint32_t message, uint32_t wParam, int32_t /*lParam*/)
{
    // Read before anything is handled, so the tests below see the style the window had when the
    // message arrived. A style of 0 is the bare window without frame or caption.
    const uint32_t style = xPlatGetWindowStyle(window);
    switch (message) {
    case XWM_SIZE:
        if (wParam == XSIZE_RESTORED || wParam == XSIZE_MAXIMIZED) {
            Activate();
            if (style == 0)
                xPlatShowWindowCmd(window, XSW_RESTORE);
        } else if (wParam == XSIZE_MINIMIZED) {
            // Minimising returns before the centring below, so the picture's offset and the mouse
            // offset survive until the window comes back.
            DeActivate();
            if (!(style & (XWS_CAPTION | XWS_THICKFRAME)))
                xPlatShowWindowCmd(window, XSW_MINIMIZE);
            return 0;
        }
        CentreInClientArea();
        return 0;
    case XWM_PAINT:
        xPlatBeginPaint(window);
        // The whole picture is copied whatever part needs painting, and the blit list is left
        // alone, so areas noted for FlipPage are still copied there.
        if (m_flip && m_mode && !CopyToWindow(0, 0, m_mode->width, m_mode->height))
            xErrorTxt_Func("Bit Blit failed", nullptr, 0);
        xPlatEndPaint(window);
        return 0;
    case XWM_ACTIVATEAPP:
        if (wParam == 1) {
            Activate();
            if (style == 0)
                xPlatShowWindowCmd(window, XSW_RESTORE);
        } else {
            DeActivate();
        }
        return 0;
    // The low four bits are masked off before the comparison, so 0xF102 is recognised as 0xF100
    // too. Other system commands get the platform's default handling.
    case XWM_SYSCOMMAND:
        // The Alt key's window menu is swallowed.
        if ((wParam & 0xFFF0) == kScKeyMenu)
            return 0;
        return xPlatDefWindowProc(window, message, wParam, 0);
    case XWM_QUERYNEWPALETTE:
        if (!m_dibPalette || !window)
            return 0;
        // This call marks the window as needing paint, and the update after it follows at once, so
        // the new colours show without waiting. The answer 1 says that colours were set.
        SetSystemPalette();
        xPlatUpdateWindow(window);
        return 1;
    case XWM_PALETTECHANGED:
        // Another window changed the colours: ours are set again.
        if (m_dibPalette && wParam != 0)
            SetSystemPalette();
        return 0;
    default:
        return 0;
    }
}

long CDibScreen::MsgHandler(unsigned long type, long /*a*/, long /*b*/)
{
    ServeDrawBroadcast(type);
    return 1;
}

// --- the main window ----------------------------------------------------------------

void ShowScreenWindow()
{
    // Replaces the main window, so window and context handles taken earlier are void afterwards.
    // Nothing happens without sglb, and a window that cannot be made leaves mainWindow null.
    if (!sglb)
        return;
    if (sglb->mainWindow) {
        // The device context belongs to the old window and has to be given back while that window
        // still exists.
        if (sglb->mainDC) {
            xPlatReleaseDC(sglb->mainWindow, sglb->mainDC);
            sglb->mainDC = nullptr;
        }
        xPlatDestroyWindow(sglb->mainWindow);
        sglb->mainWindow = nullptr;
    }
    // A size of 1 by 1 is only a start; SetScreenWindowProperties gives the window its real size
    // and place once a mode is set.
    sglb->mainWindow = xPlatCreateWindow(glb->appName, 0, 0, 1, 1);
    if (!sglb->mainWindow)
        return;
    xPlatShowWindowCmd(sglb->mainWindow, XSW_SHOWDEFAULT);
    xPlatUpdateWindow(sglb->mainWindow);
    sglb->mainDC = xPlatGetDC(sglb->mainWindow);
    xPlatSetCursor(xPlatLoadCursor(EPlatCursor::Arrow));
}
