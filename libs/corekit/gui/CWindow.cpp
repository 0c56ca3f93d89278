/*
 * Gives a window its two optional built-in parts and paints it. Create lets the base store the
 * geometry and flags first, then makes the parts those flags ask for. Validate passes a redraw
 * request to the parts and controls, and Draw later paints what they have recorded and empties the
 * records. The parts are owned here and freed by Destroy, by a second Create or with the window;
 * controls are only pointed to.
 */
#include "corekit/gui/CWindow.h"

#include <new>

#include "corekit/SGlobals.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CButton.h"
#include "corekit/gui/CFrame.h"
#include "corekit/gui/CTitlebar.h"
#include "corekit/gui/xGuiFlags.h"

namespace {

// Draws the parts of one control recorded in this pass, each with the
// screen's clip set to it, and empties its list.
void DrawPart(CControlBase* part, long x, long y, long page, CScreenBase* screen)
{
    const long count = part->GetClipCount();
    if (count == 0)
        return;
    // SetClip replaces the screen's clip, so the caller's is saved here and restored after the
    // last area.
    screen->PushClip();
    for (long i = 0; i < count; ++i) {
        const CRect& clip = part->GetClip(i);
        screen->SetClip(clip.left, clip.top, clip.right, clip.bottom);
        // The whole control is drawn once for each area: three recorded areas mean three Draw
        // calls, each cut to its own clip.
        part->Draw(x, y, page);
    }
    screen->PopClip();
    part->ClearClipListIndex();
}

} // namespace

CWindow::~CWindow()
{
    // The base destructor runs only its own Destroy, which knows nothing of the two parts.
    Destroy();
}

long CWindow::Create(long id, char* title, long x, long y, long w, long h, long flags)
{
    // A second Create on the same window first drops the old parts, which the new flags may no
    // longer ask for.
    delete m_titlebar;
    m_titlebar = nullptr;
    delete m_frame;
    m_frame = nullptr;
    CWindowBase::Create(id, x, y, w, h, flags);
    if (flags & XWIN_TITLEBAR) {
        m_titlebar = XNEW((std::nothrow) CTitlebar());
        if (!m_titlebar)
            return xError_Func(kErrOutOfMemory, nullptr, 0);
        m_titlebar->Create(title, w, kTitlebarHeight, this, (flags & XWIN_CLOSE) ? (kCntrlCloseButton | CNTRL_EXTRUDED) : CNTRL_EXTRUDED);
    }
    if (flags & XWIN_FRAME) {
        m_frame = XNEW((std::nothrow) CFrame());
        if (!m_frame)
            return xError_Func(kErrOutOfMemory, nullptr, 0);
        m_frame->Create(nullptr, w, h, this);
    }
    return 1;
}

CControlBase* CWindow::GetTitlebar()
{
    return m_titlebar;
}

CControlBase* CWindow::GetFrame()
{
    return m_frame;
}

long CWindow::Draw(long page)
{
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    if (!screen)
        return 1;
    // The flag is tested besides the pointer because RemoveFlag can clear it while the part still
    // exists.
    if (m_frame && (m_flags & XWIN_FRAME))
        DrawPart(m_frame, m_x, m_y, page, screen);
    if (m_titlebar && (m_flags & XWIN_TITLEBAR))
        DrawPart(m_titlebar, m_x, m_y, page, screen);
    m_controls.Push();
    for (m_controls.First(); m_controls.Exists(); m_controls.Next())
        DrawPart(static_cast<CControlBase*>(m_controls.Get()), m_x, m_y, page, screen);
    m_controls.Pop();
    return 1;
}

long CWindow::Validate(CRect* area, long index)
{
    if (!area)
        return 0;
    CRect wanted = *area;
    CRect window = m_screenRect;
    CRect meet;
    // Only the overlap with the window is passed on; an area wholly outside it returns 0 and
    // reaches no part.
    if (!meet.Intersect(&wanted, &window))
        return 0;
    if (m_frame)
        m_frame->Validate(&meet, index);
    if (m_titlebar)
        m_titlebar->Validate(&meet, index);
    m_controls.Push();
    for (m_controls.First(); m_controls.Exists(); m_controls.Next())
        static_cast<CControlBase*>(m_controls.Get())->Validate(&meet, index);
    m_controls.Pop();
    return 1;
}

long CWindow::Validate()
{
    if (m_frame)
        m_frame->Validate();
    if (m_titlebar) {
        m_titlebar->Validate();
        if ((m_flags & XWIN_CLOSE) && m_titlebar->GetCloseButton())
            m_titlebar->GetCloseButton()->Validate();
    }
    m_controls.Push();
    for (m_controls.First(); m_controls.Exists(); m_controls.Next())
        static_cast<CControlBase*>(m_controls.Get())->Validate();
    m_controls.Pop();
    return 1;
}

long CWindow::Destroy()
{
    delete m_frame;
    m_frame = nullptr;
    delete m_titlebar;
    m_titlebar = nullptr;
    return CWindowBase::Destroy();
}
