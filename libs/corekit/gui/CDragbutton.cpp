/*
 * Draws a button and turns mouse and hot key messages into presses and releases. Create places it
 * and takes its look; after that GuiMsgHandler changes the state through helpers of the base
 * class, with m_arming telling who holds the button. Draw reads that state to choose the colours.
 */
#include "corekit/gui/CDragbutton.h"

#include "corekit/SGlobals.h"
#include "corekit/base/CFont.h"
#include "corekit/base/CKeyboardBase.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/xGuiDraw.h"

long CDragbutton::Create(long id, char* text, long x, long y, long w, long h, short hotkey, long flags)
{
    Place(id, text, x, y, w, h, hotkey, flags);
    TakeLook(ELook::DragButton);
    return 1;
}

long CDragbutton::GuiMsgHandler(long type, long x, long y, long value, void* /*data*/)
{
    if (m_state == XGUI_DISABLED)
        return 0;
    if (type == kGuiKey)
        return HandleHotKey(value, XGUI_PRESSED, XGUI_RELEASED, true);
    if (type != kGuiMouse)
        return 0;
    // Just the low byte counts, and it must be exactly 1: 0x101 is a left press, 3 is not.
    const bool leftDown = (value & 0xFF) == 1;
    long result = 0;
    // While a hot key holds the button the mouse is ignored, so moving the pointer cannot end that
    // press.
    if (m_arming != kArmHotKey) {
        if (IsOnButton(x, y)) {
            result = 1;
            bool acted = false;
            if (!PressOrRelease(leftDown, XGUI_RELEASED, acted))
                return 1;
        } else if (!leftDown) {
            // Reached with the pointer off the button and the left button up. While it is still
            // held outside, the arming stays, so a drag may leave the button's area.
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
    DrawContent(InnerArea(x, y), m_look.bitmapX, m_look.bitmapY);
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
    // The face lies inside the bevel on all sides: a width of 20 with a bevel of 2 leaves 16.
    FillFace(cx + bevel, cy + bevel, m_width - 2 * bevel, m_height - 2 * bevel, scheme);
    return 1;
}
