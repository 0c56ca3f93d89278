#include "corekit/gui/CDragbutton.h"

#include "corekit/CFont.h"
#include "corekit/base/CKeyboardBase.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/xGuiDraw.h"
#include "corekit/win/SGlobals.h"

long CDragbutton::Create(long id, char* text, long x, long y, long w, long h, short hotkey, long flags)
{
    m_id = static_cast<int32_t>(id);
    m_x = static_cast<int32_t>(x);
    m_y = static_cast<int32_t>(y);
    m_width = static_cast<int32_t>(w);
    m_height = static_cast<int32_t>(h);
    m_hotkey = static_cast<uint16_t>(hotkey);
    m_flags = static_cast<int32_t>(flags);
    m_look.bevelSize = 1;
    m_look.bitmapX = 0;
    m_look.bitmapY = 0;
    SetText(text);
    m_mouseArea.SetXYWH(x, y, w, h);
    m_arming = kArmIdle;
    if (CWinCtrl* manager = glb ? glb->winCtrl : nullptr) {
        TCntrlColor* const* group = manager->m_defaultButton;
        TCntrlColor* const released[4] = { group[0], group[0], group[0], group[3] };
        TakeDefaults(released);
    }
    UseDefaultCursor();
    return 1;
}

long CDragbutton::GuiMsgHandler(long type, long x, long y, long value, void* /*data*/)
{
    if (m_state == XGUI_DISABLED)
        return 0;
    if (type == kGuiKey) {
        const auto* key = reinterpret_cast<const TQueueChar*>(value);
        if (!key || m_hotkey == 0 || key->key != m_hotkey)
            return 0;
        if (key->flags & kKeyFlagDown) {
            m_pendingState = XGUI_PRESSED;
            if (SendEvent(kGuiPressed))
                m_arming = kArmHotKey;
            return 1;
        }
        if (m_arming != kArmHotKey)
            return 0;
        m_pendingState = XGUI_RELEASED;
        if (SendEvent(kGuiReleased))
            m_arming = kArmIdle;
        return 1;
    }
    if (type != kGuiMouse)
        return 0;
    const bool leftDown = (value & 0xFF) == 1;
    long result = 0;
    if (m_arming != kArmHotKey) {
        if (IsOnButton(x, y)) {
            result = 1;
            if (m_arming == kArmIdle && !leftDown)
                m_arming = kArmArmed;
            if (m_arming == kArmArmed) {
                if (leftDown) {
                    m_pendingState = XGUI_PRESSED;
                    if (!SendEvent(kGuiPressed))
                        return 1;
                } else if (m_state == XGUI_PRESSED) {
                    m_pendingState = XGUI_RELEASED;
                    if (!SendEvent(kGuiReleased))
                        return 1;
                }
            }
        } else if (!leftDown) {
            m_pendingState = XGUI_RELEASED;
            m_arming = kArmIdle;
        }
    }
    Invalidate();
    return result;
}

long CDragbutton::Draw(long x, long y, long page)
{
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    if (!screen || m_state == XGUI_HIDDEN)
        return CControlBase::Draw(x, y, page);
    screen->PushClip();
    TCntrlColor* scheme = StateColors(m_state);
    if (scheme && (m_flags & CNTRL_EXTRUDED))
        DrawExtruded(x, y, scheme);
    const CRect inner = InnerArea(x, y);
    if (m_flags & CNTRL_HASBITMAP) {
        CRect area = inner;
        area.left += m_look.bitmapX;
        area.top += m_look.bitmapY;
        DrawBitmapIn(StateBitmap(m_state), area);
    }
    if (m_text) {
        long flags = 0;
        if (m_flags & CNTRL_CENTERH)
            flags |= kTextCentre;
        if (m_flags & CNTRL_CENTERV)
            flags |= kTextCentreV;
        screen->SetSubClip(inner.left, inner.top, inner.right, inner.bottom);
        DrawText(inner.left + m_look.bitmapX, inner.top + m_look.bitmapY, inner.Width() + 1, inner.Height() + 1, flags);
    }
    screen->PopClip();
    return CControlBase::Draw(x, y, page);
}

long CDragbutton::DrawExtruded(long x, long y, TCntrlColor* scheme)
{
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    if (!scheme || !screen)
        return 1;
    const long cx = x + m_x;
    const long cy = y + m_y;
    xDrawBevel(cx, cy, m_width, m_height, m_look.bevelSize, *scheme, kRaisedInks);
    const long bevel = m_look.bevelSize;
    const long w = m_width - 2 * bevel;
    const long h = m_height - 2 * bevel;
    if (w <= 0 || h <= 0)
        return 1;
    if (!(m_flags & (CNTRL_ALPHA | CNTRL_TRANSPARENT)))
        screen->FillRect(cx + bevel, cy + bevel, w, h, scheme->color[2]);
    if (m_flags & CNTRL_ALPHA)
        screen->FillRectAlpha(cx + bevel, cy + bevel, w, h, m_look.alpha);
    return 1;
}
