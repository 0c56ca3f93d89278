/*
 * Holds a value clamped into a range and paints it as a bar over the control's face. Start gives
 * the control its place, the range 0 to 100 and the window manager's bar look. SetValue then asks
 * for a redraw when the value changes, and Draw turns the value into pixels through BarWidth. Keys
 * and mouse go through Input, which GuiMsgHandler calls in its held-only form.
 */
#include "corekit/gui/CProgress.h"

#include "corekit/SGlobals.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/xGuiDraw.h"

void CProgress::Start(long id, long x, long y, long w, long h, long flags)
{
    Place(id, nullptr, x, y, w, h, 0, flags);
    m_value = 0;
    m_min = 0;
    m_max = 100;
    // Without a window manager no default colours or font are set here, and the control still gets
    // its place and range.
    CWinCtrl* manager = glb ? glb->winCtrl : nullptr;
    if (manager) {
        TCntrlColor* const* bar = manager->m_defaultBar;
        SetColors(bar[0], bar[1], bar[2], bar[3]);
        m_look.font = manager->m_defaultFont;
    }
    UseDefaultCursor();
}

long CProgress::Create(long id, long x, long y, long w, long h, long flags)
{
    Start(id, x, y, w, h, flags);
    return 1;
}

long CProgress::SetRange(long min, long max)
{
    m_min = static_cast<int32_t>(min);
    m_max = static_cast<int32_t>(max);
    return 1;
}

long CProgress::GetRange(long& min, long& max)
{
    min = m_min;
    max = m_max;
    return 1;
}

long CProgress::SetValue(long value)
{
    // The lower bound is tested last, so it wins if min lies above max.
    if (value > m_max)
        value = m_max;
    if (value < m_min)
        value = m_min;
    // Tables set their meters on every pass: a value that stays asks for
    // no drawing.
    if (value == m_value)
        return 1;
    m_value = static_cast<int32_t>(value);
    Validate();
    return 1;
}

long CProgress::Input(long type, long x, long y, long value, bool heldOnly)
{
    if (m_state == XGUI_DISABLED)
        return 0;
    if (type == kGuiMouse)
        return m_mouseArea.IsPntInRect(x, y) ? 1 : 0;
    // Only the hotkey path below changes m_arming; the mouse is just swallowed inside the mouse
    // area.
    if (type != kGuiKey)
        return 0;
    // The release frees the control; the progress bar only while held.
    const long held = m_arming;
    // With heldOnly false the control counts as held by its hotkey before the key is looked at, so
    // a release is handled even without an earlier press.
    if (!heldOnly && held != kArmHotKey)
        m_arming = kArmHotKey;
    const long taken = HandleHotKey(value, XGUI_RELEASED, XGUI_RELEASED, false);
    // A key that was not taken must not leave the control armed, so the earlier arming comes back.
    if (!taken && m_arming == kArmHotKey && held != kArmHotKey)
        m_arming = static_cast<int32_t>(held);
    return taken;
}

long CProgress::GuiMsgHandler(long type, long x, long y, long value, void* /*data*/)
{
    return Input(type, x, y, value, true);
}

long CProgress::BarWidth(long inner) const
{
    if (m_max == m_min || inner <= 0)
        return 0;
    // The division runs in double, as whole numbers would give 0 for every value short of the
    // maximum. Value 33 of 0 to 100 with inner width 50 gives 16.5, cut to 16.
    return static_cast<long>(static_cast<double>(m_value - m_min) / (static_cast<double>(m_max) - m_min) * inner);
}

long CProgress::Draw(long x, long y, long page)
{
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    if (!screen || m_state == XGUI_HIDDEN)
        return CControlBase::Draw(x, y, page);
    const long cx = x + m_x;
    const long cy = y + m_y;
    const TCntrlColor* scheme = m_look.colors[0];
    FillFace(cx, cy, m_width, m_height, scheme);
    const TCntrlColor* stateScheme = StateColors(m_state);
    if (stateScheme && (m_flags & CNTRL_EXTRUDED))
        xDrawBevel(cx, cy, m_width, m_height, m_look.bevelSize, *stateScheme, kSunkenInks);
    if (m_flags & CNTRL_HASBITMAP)
        DrawBitmap(m_look.bitmaps[0], cx, cy);
    if (m_max != m_min && scheme) {
        // The bar keeps one pixel clear inside the bevel on each side: width 200 with bevel 2
        // leaves 194, so value 50 of 0 to 100 fills 97 pixels from cx + 3.
        const long bevel = (m_flags & CNTRL_EXTRUDED) ? m_look.bevelSize : 0;
        const long bar = BarWidth(m_width - 2 * bevel - 2);
        const long height = m_height - 2 * bevel - 2;
        if (bar > 0 && height > 0)
            screen->FillRect(cx + bevel + 1, cy + bevel + 1, bar, height, scheme->color[0]);
    }
    return CControlBase::Draw(x, y, page);
}
