// The window: placement, controls, focus, and the routing of keys, mouse,
// drag, activation, enabling, paste and addressed events.
#include "corekit/gui/CWindowBase.h"

#include <cstring>

#include "corekit/SGlobals.h"
#include "corekit/ansi/xDebug.h"
#include "corekit/base/CKeyboardBase.h"
#include "corekit/base/CMouseBase.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CControlWalk.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/xGuiFlags.h"

namespace {

// Null before the globals or an active screen exist, so callers test the result.
CScreenBase* Screen()
{
    return glb ? glb->activeScreen : nullptr;
}

void ClearScreenArea(long left, long top, long right, long bottom)
{
    if (CScreenBase* screen = Screen())
        screen->AddClearAreaGui(left, top, right, bottom);
}

// A paste takes printable ASCII only.
bool Pastable(const char* text)
{
    // Read as unsigned, since a byte of 0x80 or more could be negative as plain char. One unfit
    // character, a tab or line break included, refuses the whole text.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        if (*p < 0x20 || *p >= 0x80)
            return false;
    return true;
}

} // namespace

CWindowBase::CWindowBase() = default;

CWindowBase::~CWindowBase()
{
    // A window deleted while registered leaves the window manager.
    if (glb && glb->winCtrl)
        glb->winCtrl->RemoveWindowObject(this);
    Destroy();
}

long CWindowBase::Create(long id, long x, long y, long w, long h, long flags)
{
    xGuiNoteChange();
    m_id = static_cast<int32_t>(id);
    m_width = static_cast<int32_t>(w);
    m_height = static_cast<int32_t>(h);
    m_flags = static_cast<int32_t>(flags);
    // A width of 200 in a mode 640 wide gives x = 220; a window as large as the mode or larger
    // starts at 0. Without a screen or mode the caller's x and y stand.
    if (flags & XWIN_CENTER) {
        if (const SVmode* mode = Screen() ? Screen()->GetActiveMode() : nullptr) {
            x = w < mode->width ? (mode->width - w) / 2 : 0;
            y = h < mode->height ? (mode->height - h) / 2 : 0;
        }
    }
    m_x = static_cast<int32_t>(x);
    m_y = static_cast<int32_t>(y);
    UpdateScreenRect();
    m_focus = nullptr;
    m_active = 1;
    m_frozen = 0;
    return 1;
}

void CWindowBase::UpdateScreenRect()
{
    // Derived from position and size, so it must be called after either changes. A window at (10,
    // 20) of 100 by 50 gives 9, 19, 110, 70: its last column is 109 and its last row 69, with one
    // pixel added on each side.
    m_screenRect.Set(static_cast<long>(m_x) - 1, static_cast<long>(m_y) - 1, static_cast<long>(m_x) + m_width,
        static_cast<long>(m_y) + m_height);
}

long CWindowBase::SetPos(long x, long y)
{
    xGuiNoteChange();
    // The old place is computed from m_x and m_y, so it must be cleared before they change.
    ClearScreenArea(static_cast<long>(m_x) - 1, static_cast<long>(m_y) - 1, static_cast<long>(m_x) + m_width + 2,
        static_cast<long>(m_y) + m_height + 2);
    m_x = static_cast<int32_t>(x);
    m_y = static_cast<int32_t>(y);
    Validate();
    UpdateScreenRect();
    return 1;
}

long CWindowBase::GetPos(long& x, long& y)
{
    x = m_x;
    y = m_y;
    return 1;
}

long CWindowBase::GetSize(long& w, long& h)
{
    w = m_width;
    h = m_height;
    return 1;
}

long CWindowBase::SetSize(long w, long h)
{
    xGuiNoteChange();
    // Cleared with the old size, before the new one is stored, so that a shrinking window leaves
    // nothing behind.
    ClearScreenArea(m_x, m_y, static_cast<long>(m_x) + m_width, static_cast<long>(m_y) + m_height);
    Validate();
    m_width = static_cast<int32_t>(w);
    m_height = static_cast<int32_t>(h);
    UpdateScreenRect();
    return 1;
}

long CWindowBase::SetFlag(long bits)
{
    xGuiNoteChange();
    // Only the bits change: setting XWIN_TITLEBAR here makes no title bar, which is the work of
    // CWindow::Create.
    m_flags |= static_cast<int32_t>(bits);
    return 1;
}

long CWindowBase::RemoveFlag(long bits)
{
    xGuiNoteChange();
    m_flags &= ~static_cast<int32_t>(bits);
    return 1;
}

long CWindowBase::SetID(long id)
{
    xGuiNoteChange();
    m_id = static_cast<int32_t>(id);
    // AddCntrl gave each control the window's id as its parent, so a new id has to be handed to
    // them again.
    m_controls.Push();
    for (m_controls.First(); m_controls.Exists(); m_controls.Next())
        static_cast<CControlBase*>(m_controls.Get())->SetParent(id, this);
    m_controls.Pop();
    return 1;
}

// --- controls -------------------------------------------------------------------------

long CWindowBase::AddCntrl(CControlBase* control)
{
    if (!control)
        return 0;
    // Callers place a control relative to the space below the title bar and inside the bevel; the
    // stored position is relative to the window's corner. With a bar 16 high and a bevel of 2, a
    // control at (5, 5) moves to (7, 23). Flags and parts are read now, so Create must come before
    // AddCntrl.
    if (m_flags & XWIN_TITLEBAR) {
        long x = 0, y = 0;
        control->GetPos(x, y);
        CControlBase* titlebar = GetTitlebar();
        long tw = 0, th = kTitlebarHeight;
        if (titlebar)
            titlebar->GetSize(tw, th);
        y += th;
        CControlBase* frame = GetFrame();
        if ((m_flags & XWIN_BORDER) && (m_flags & XWIN_FRAME) && frame) {
            x += frame->GetLook().bevelSize;
            y += frame->GetLook().bevelSize;
        }
        control->SetPos(x, y);
    }
    if (!m_controls.InsertLast(control))
        return 0;
    // Tells a walk in progress that its copy of the list is out of date.
    ++m_controlsVersion;
    xGuiNoteChange();
    control->SetParent(m_id, this);
    return 1;
}

long CWindowBase::RemoveCntrl(CControlBase* control)
{
    if (!control || !m_controls.Push())
        return 0;
    const short removed = m_controls.DeleteItem(control);
    m_controls.Pop();
    ++m_controlsVersion;
    xGuiNoteChange();
    // The owner may delete the control once it is out of the list, so no pointer to it may stay
    // here.
    if (m_focus == control)
        m_focus = nullptr;
    if (m_hovered == control)
        m_hovered = nullptr;
    return removed;
}

long CWindowBase::RemoveAllCntrl()
{
    xGuiNoteChange();
    m_controls.KillAll();
    ++m_controlsVersion;
    m_focus = nullptr;
    m_hovered = nullptr;
    return 1;
}

long CWindowBase::SetFocus(CControlBase* control)
{
    xGuiNoteChange();
    // Stored before the walk, so a handler that calls GetFocus already sees the new control. Null
    // is valid: each control reached is then told 0 and none holds the focus.
    m_focus = control;
    CControlWalk walk(*this, CControlWalk::EOrder::Forward);
    while (CControlBase* c = walk.Next())
        c->GuiMsgHandler(kGuiFocus, 0, 0, c == control ? 1 : 0, nullptr);
    return 1;
}

long CWindowBase::StaticWindowCntrls(int frozen)
{
    xGuiNoteChange();
    // While this is non-zero, keys reach only the title bar, the mouse only the title bar and
    // frame, and events addressed by id are refused. The focus is dropped on freezing and on
    // releasing alike.
    m_frozen = frozen;
    SetFocus(nullptr);
    return 1;
}

long CWindowBase::ToFront()
{
    if (glb && glb->winCtrl)
        glb->winCtrl->SendMessageA(kGuiToFront, m_id, 0, 0, nullptr);
    return 1;
}

long CWindowBase::Enable(long enable)
{
    // Sent with the window's own id, because the kGuiEnable case ignores a message meant for
    // another window.
    GuiMsgHandler(kGuiEnable, m_id, 0, enable, nullptr);
    return 1;
}

long CWindowBase::ShowWindow()
{
    // A window already shown stays as it is drawn: programs show their
    // windows again on every step of their flow, and each time every window
    // would be drawn anew.
    if (!(m_flags & kWinHidden))
        return 1;
    xGuiNoteChange();
    m_flags &= ~static_cast<int32_t>(kWinHidden);
    if (glb && glb->winCtrl)
        glb->winCtrl->Validate();
    return 1;
}

long CWindowBase::HideWindow()
{
    xGuiNoteChange();
    m_flags |= static_cast<int32_t>(kWinHidden);
    ClearScreenArea(m_screenRect.left, m_screenRect.top, m_screenRect.right, m_screenRect.bottom);
    CControlWalk walk(*this, CControlWalk::EOrder::Forward);
    while (CControlBase* c = walk.Next())
        c->LoseHotKey();
    return 1;
}

long CWindowBase::IsHidden() const
{
    return (m_flags & kWinHidden) != 0;
}

long CWindowBase::Destroy()
{
    return RemoveAllCntrl();
}

// --- events ---------------------------------------------------------------------------

long CWindowBase::GuiMsgHandler(long type, long a, long b, long value, void* data)
{
    switch (type) {
    case kGuiKey:
        // For a key event value carries the address of a TQueueChar, and the same number is passed
        // on to the controls.
        return HandleKey(reinterpret_cast<void*>(value));
    case kGuiMouse:
        return HandleMouse(a, b, value);
    case kGuiDragStart:
        if (!(m_flags & XWIN_DRAG))
            return 0;
        // Only the first start of a drag sets the grab point. A repeated start would otherwise
        // shift it under the moving pointer.
        if (!(m_flags & kWinDragging)) {
            m_dragX = static_cast<int32_t>(a);
            m_dragY = static_cast<int32_t>(b);
            m_flags |= static_cast<int32_t>(kWinDragging);
        }
        return 1;
    case kGuiDragEnd:
        if (!(m_flags & XWIN_DRAG))
            return 0;
        m_flags &= ~static_cast<int32_t>(kWinDragging);
        return 1;
    case kGuiActivate:
        return HandleActivate(a, value);
    case kGuiEnable:
        if (a == m_id) {
            xGuiNoteChange();
            CControlWalk walk(*this, CControlWalk::EOrder::Forward);
            while (CControlBase* c = walk.Next()) {
                // Exactly 1 enables; every other value disables.
                if (value == 1)
                    c->EnableWithWindow();
                else
                    c->DisableWithWindow();
            }
        }
        return 0;
    case kGuiPaste:
        return HandlePaste(static_cast<const char*>(data));
    default:
        break;
    }
    // What is left is addressed to a control by the id in value. The first control with that id
    // gets it and the search ends, so a later one with the same id is not reached.
    if (m_frozen)
        return 0;
    CControlWalk walk(*this, CControlWalk::EOrder::Forward);
    while (CControlBase* c = walk.Next()) {
        if (c->GetID() == value) {
            c->GuiMsgHandler(type, a, b, value, nullptr);
            return 1;
        }
    }
    return 0;
}

// Offers a key to the title bar, lets Tab move the focus, then gives the key to the focused
// control or to the whole list. It returns 1 for every key it was given, used or not, and 0 only
// for a null event.
long CWindowBase::HandleKey(void* keyEvent)
{
    auto* key = static_cast<TQueueChar*>(keyEvent);
    if (!key)
        return 0;
    const long value = reinterpret_cast<long>(key);
    // A handler may delete this window. After each call out, self is asked before a member is
    // touched again.
    const TGuiRef self(m_life);
    if (CControlBase* titlebar = GetTitlebar()) {
        titlebar->GuiMsgHandler(kGuiKey, 0, 0, value, nullptr);
        if (!self.Alive())
            return 1;
    }
    if (m_frozen)
        return 1;
    // Moves the focus to the next tab stop in list order, wrapping at the end. With stops A, B and
    // C and the focus on C, nothing follows C, so A, remembered in first, gets it.
    if (key->key == XKEY_TAB && (key->flags & kKeyFlagDown) && m_focus) {
        CControlBase* focus = m_focus;
        CControlBase* first = nullptr;
        bool afterFocus = false;
        bool moved = false;
        CControlWalk walk(*this, CControlWalk::EOrder::Forward);
        while (CControlBase* c = walk.Next()) {
            const bool stop = (c->GetFlags() & CNTRL_TABSTOP) != 0;
            if (stop && !first)
                first = c;
            if (afterFocus && stop) {
                c->GuiMsgHandler(kGuiKey, 0, 0, value, nullptr);
                if (!self.Alive())
                    return 1;
                SetFocus(c);
                moved = true;
                break;
            }
            // Tested after the stop check, so the focused control is not taken as its own
            // successor.
            if (c == focus)
                afterFocus = true;
        }
        if (!self.Alive())
            return 1;
        // Wraps only if the old focus was found in the list and still holds the focus, since a
        // handler may have moved it meanwhile.
        if (!moved && afterFocus && m_focus == focus) {
            focus->GuiMsgHandler(kGuiFocus, 0, 0, 0, nullptr);
            if (!self.Alive())
                return 1;
            if (first)
                SetFocus(first);
        }
    }
    // Read again, as Tab may have changed it above.
    CControlBase* focus = m_focus;
    // A focused tab stop takes the key alone. Enter in a control that is not multiline is the
    // exception and goes to the whole list, so that other controls can answer it.
    if (focus && (focus->GetFlags() & CNTRL_TABSTOP)
        && !(key->key == XKEY_ENTER && !(focus->GetFlags() & CNTRL_MULTILINE))) {
        focus->GuiMsgHandler(kGuiKey, 0, 0, value, nullptr);
        return 1;
    }
    CControlWalk walk(*this, CControlWalk::EOrder::Forward);
    while (CControlBase* c = walk.Next())
        c->GuiMsgHandler(kGuiKey, 0, 0, value, nullptr);
    return 1;
}

// Offers the mouse to the title bar, a running drag, the frame and then the controls, in window
// coordinates. A drag takes the event for itself, so frame and controls see nothing until it ends.
long CWindowBase::HandleMouse(long a, long b, long buttons)
{
    const long wx = a - m_x;
    const long wy = b - m_y;
    long result = 0;
    const TGuiRef self(m_life);
    if (CControlBase* titlebar = GetTitlebar()) {
        if (titlebar->GuiMsgHandler(kGuiMouse, wx, wy, buttons, nullptr) == 1)
            result = 1;
        if (!self.Alive())
            return result;
    }
    // Tested after the title bar's handler, so a drag started or ended during that call counts for
    // this same event.
    if (m_flags & kWinDragging) {
        if (m_flags & XWIN_SYSTEMWINDOW) {
            // The program's window follows the pointer: it moves by as much
            // as the pointer has left the grab point.
            CScreenBase* screen = Screen();
            if (screen && glb->mouse) {
                long mx = 0, my = 0, sx = 0, sy = 0;
                glb->mouse->GetState(&mx, &my, nullptr);
                screen->GetScreenPos(&sx, &sy, nullptr, nullptr);
                // With the screen at 300, the pointer at 50 in it, m_x 0 and a grab point of 40,
                // nx is 310: the pointer is 10 past the grab point, so the screen moves by 10.
                const long nx = sx + mx - (static_cast<long>(m_x) + m_dragX);
                const long ny = sy + my - (static_cast<long>(m_y) + m_dragY);
                if (nx != sx || ny != sy) {
                    screen->SetScreenPos(nx, ny);
                    xDebugTrace("x: %ld y: %ld\n", nx, ny);
                }
            }
        } else {
            // The grab point is relative to the window's corner: grabbed at (12, 5) with the
            // pointer now at (112, 85), the window goes to (100, 80).
            SetPos(a - m_dragX, b - m_dragY);
        }
        return 1;
    }
    if (CControlBase* frame = GetFrame()) {
        if (frame->GuiMsgHandler(kGuiMouse, wx, wy, buttons, nullptr) == 1)
            result = 1;
        if (!self.Alive())
            return result;
    }
    // Found anew for each event that gets this far; a frozen window therefore has no hovered
    // control.
    m_hovered = nullptr;
    if (m_frozen)
        return result;
    // Draw paints the list from first to last, so the last control lies on top and must be asked
    // first.
    CControlWalk walk(*this, CControlWalk::EOrder::Backward);
    while (CControlBase* c = walk.Next()) {
        CRect area;
        // Taken before the handler runs, because the handler may move the control or delete it.
        c->GetMouseArea(&area);
        const long answer = c->GuiMsgHandler(kGuiMouse, wx, wy, buttons, nullptr);
        // Once the window is gone only locals may be used, so the result is made from answer and
        // result alone.
        if (!walk.WindowAlive())
            return answer ? 1 : result;
        if (!answer)
            continue;
        result = 1;
        // The first control to answer with the pointer inside its area, the topmost such one,
        // becomes the hovered one.
        if (!m_hovered && area.IsPntInRect(wx, wy))
            m_hovered = c;
        // An answer of 2 ends the walk; after 1 the controls beneath still see the event.
        if (answer == 2)
            break;
    }
    return result;
}

long CWindowBase::HandleActivate(long windowId, long active)
{
    const TGuiRef self(m_life);
    CControlBase* titlebar = GetTitlebar();
    // The message names one window. That window takes the state in active; any other goes inactive
    // whatever active says.
    if (windowId == m_id) {
        if (m_active != active) {
            xGuiNoteChange();
            if (titlebar) {
                titlebar->GuiMsgHandler(kGuiActivate, windowId, 0, active, nullptr);
                if (!self.Alive())
                    return 1;
                titlebar->Validate();
            }
            // Going inactive drops the focus. Becoming active keeps it: a
            // click reaches the window before it is activated, and the edit
            // that click (or the program) just gave the focus must keep it,
            // or the player's first typing is lost.
            if (!active)
                SetFocus(nullptr);
            if (!self.Alive())
                return 1;
        }
        // Set last, so while the title bar and controls are being told, IsActive still gives the
        // old state.
        m_active = static_cast<int32_t>(active);
        return 1;
    }
    if (m_active)
        xGuiNoteChange();
    m_active = 0;
    if (titlebar) {
        titlebar->GuiMsgHandler(kGuiActivate, windowId, 0, 0, nullptr);
        if (!self.Alive())
            return 1;
        titlebar->Validate();
    }
    SetFocus(nullptr);
    return 1;
}

long CWindowBase::HandlePaste(const char* text)
{
    CControlBase* focus = m_focus;
    if (!text || !focus || !(focus->GetFlags() & CNTRL_TABSTOP) || (focus->GetFlags() & CNTRL_READONLY))
        return 0;
    // Unfit text counts as handled, and the control keeps what it had.
    if (!Pastable(text))
        return 1;
    // Only a buffer of the control's own takes text: never the script's or
    // the caller's strings.
    const long size = focus->GetTextBufferSize();
    if (size <= 0)
        return 0;
    char* buffer = focus->GetTextBuffer(1);
    if (!buffer)
        return 0;
    // Zeroing the whole buffer replaces the old text and supplies the terminator, as at most size
    // - 1 bytes are copied. With size 8 and ten characters, seven are kept and the last byte stays
    // 0. An empty text just clears the buffer.
    std::memset(buffer, 0, static_cast<size_t>(size));
    const size_t length = std::strlen(text);
    std::memcpy(buffer, text, length < static_cast<size_t>(size - 1) ? length : static_cast<size_t>(size - 1));
    return 1;
}
