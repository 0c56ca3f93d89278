/*
 * Builds, places and paints the frame control of a window and answers the pointer over it. Create
 * sets the look and fits the title bar inside; SetPos and SetSize later keep m_mouseArea in step
 * with the stored position and size, and GuiMsgHandler tests the pointer against that area. The
 * handler notes a pending state and the arming, while Draw picks the colours and the bitmap by
 * m_state.
 */
#include "corekit/gui/CFrame.h"

#include "corekit/SGlobals.h"
#include "corekit/base/CKeyboardBase.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/CWindowBase.h"
#include "corekit/gui/xGuiDraw.h"

long CFrame::Create(char* text, long w, long h, CWindowBase* window)
{
    m_id = kFrameId;
    m_flags = static_cast<int32_t>(kCntrlWindowFrame);
    m_look.bevelSize = 2;
    m_look.bitmapX = 0;
    m_look.bitmapY = 0;
    m_x = 0;
    m_y = 0;
    m_width = static_cast<int32_t>(w);
    m_height = static_cast<int32_t>(h);
    m_hotkey = 0;
    SetText(text);
    // A null window counts as one without flags or title bar, so the frame can also be made on its
    // own.
    const long windowFlags = window ? window->GetFlags() : 0;
    CControlBase* titlebar = window ? window->GetTitlebar() : nullptr;
    long tw = 0, th = 0;
    if (titlebar) {
        titlebar->GetSize(tw, th);
        titlebar->SetPos(1, 1);
        titlebar->SetSize(w - 2, th);
    }
    if (windowFlags & XWIN_BORDER) {
        m_flags |= CNTRL_EXTRUDED;
        if (titlebar) {
            // The title bar moves in by the bevel plus one pixel on each side: with w = 200 and a
            // bevel of 2 it sits at (3, 3) and is 194 wide, against (1, 1) and 198 without the
            // border.
            const long bevel = m_look.bevelSize;
            titlebar->SetPos(bevel + 1, bevel + 1);
            titlebar->SetSize(w - 2 * bevel - 2, th);
        }
    }
    if (windowFlags & XWIN_ALPHA)
        m_flags |= CNTRL_ALPHA | CNTRL_TRANSPARENT;
    m_mouseArea.SetXYWH(-1, -1, w + 2, h + 2);
    m_arming = kArmIdle;
    TakeLook(ELook::Frame);
    if (window)
        SetParent(window->GetID(), window);
    return 1;
}

long CFrame::SetDefault()
{
    return BecomeTemplate(ELook::Frame);
}

long CFrame::SetPos(long x, long y)
{
    m_x = static_cast<int32_t>(x + 1);
    m_y = static_cast<int32_t>(y + 1);
    m_mouseArea.SetXYWH(x + 1, y + 1, m_width, m_height);
    return 1;
}

long CFrame::SetSize(long w, long h)
{
    m_width = static_cast<int32_t>(w + 2);
    m_height = static_cast<int32_t>(h + 2);
    m_mouseArea.SetXYWH(m_x, m_y, w + 2, h + 2);
    return 1;
}

long CFrame::GuiMsgHandler(long type, long x, long y, long value, void* /*data*/)
{
    if (m_state == XGUI_DISABLED)
        return 0;
    if (type == kGuiKey)
        return HandleHotKey(value, XGUI_RELEASED, XGUI_RELEASED, false);
    if (type != kGuiMouse)
        return 0;
    // A see-through frame lets clicks fall through to what lies behind.
    if ((m_flags & CNTRL_TRANSPARENT) && !(m_flags & CNTRL_HASBITMAP))
        return 0;
    const bool leftDown = (value & 0xFF) == 1;
    long result = 0;
    if (m_mouseArea.IsPntInRect(x, y)) {
        // A press takes effect only once a pass with the button up has armed the frame.
        if (!leftDown)
            m_arming = kArmArmed;
        else if (m_arming == kArmArmed)
            m_pendingState = XGUI_PRESSED;
        result = 1;
    } else if (leftDown) {
        // A pressed frame goes on claiming the mouse while the button is held outside it; the
        // first pass out there with the button up releases and disarms it.
        result = m_state == XGUI_PRESSED ? 1 : 0;
    } else if (m_state == XGUI_PRESSED) {
        m_pendingState = XGUI_RELEASED;
        m_arming = kArmIdle;
    }
    Invalidate();
    return result;
}

long CFrame::Draw(long x, long y, long page)
{
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    if (!screen || m_state == XGUI_HIDDEN)
        return CControlBase::Draw(x, y, page);
    TCntrlColor* scheme = StateColors(m_state);
    const long cx = x + m_x;
    const long cy = y + m_y;
    FillFace(cx, cy, m_width, m_height, scheme);
    if (scheme && (m_flags & CNTRL_EXTRUDED))
        DrawExtruded(x, y, scheme);
    if (m_flags & CNTRL_HASBITMAP) {
        CRect area;
        area.SetXYWH(cx, cy, m_width, m_height);
        // With a bevel of 2 the picture shrinks by 3 on each side, one for the outline and two for
        // the bevel.
        const long inset = (m_flags & CNTRL_EXTRUDED) ? m_look.bevelSize + 1 : 0;
        area.Inflate(-inset, -inset);
        DrawBitmapIn(StateBitmap(m_state), area);
    }
    return CControlBase::Draw(x, y, page);
}

long CFrame::DrawExtruded(long x, long y, TCntrlColor* scheme)
{
    if (!scheme)
        return 1;
    const long cx = x + m_x;
    const long cy = y + m_y;
    xDrawOutline(cx, cy, m_width, m_height, scheme->color[0]);
    // The bevel starts one pixel inside the outline, hence the width and height less 2.
    xDrawBevel(cx + 1, cy + 1, m_width - 2, m_height - 2, m_look.bevelSize, *scheme, kRaisedInks);
    return 1;
}
