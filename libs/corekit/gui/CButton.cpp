/*
 * Turns mouse and key messages into the states and events of a push button, and draws the current
 * state. The mouse handling reads the current state and writes the pending one, while the arming
 * value remembers that the left button was first seen up over the control, so a press begun
 * elsewhere does not count. An event's callback may destroy the button, so a false result from
 * sending one ends the handling without touching a member again.
 */
#include "corekit/gui/CButton.h"

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CFont.h"
#include "corekit/base/CKeyboardBase.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/xGuiDraw.h"

long CButton::Create(long id, char* text, long x, long y, long w, long h, short hotkey, long flags)
{
    Place(id, text, x, y, w, h, hotkey, flags);
    TakeLook(ELook::Button);
    return 1;
}

long CButton::SetDefault()
{
    return BecomeTemplate(ELook::Button);
}

bool CButton::IsOnButton(long x, long y) const
{
    if (!m_mouseArea.IsPntInRect(x, y))
        return false;
    const long transparentBitmap = CNTRL_TRANSPARENT | CNTRL_HASBITMAP | CNTRL_BMTRANS;
    // Only a button with all three flags is tested by pixel; an extruded one takes its whole mouse
    // area, as does one with CNTRL_BTNTRANSCLICK.
    if ((m_flags & transparentBitmap) != transparentBitmap || (m_flags & (CNTRL_EXTRUDED | CNTRL_BTNTRANSCLICK)))
        return true;
    const CBitmap* bitmap = m_look.bitmaps[0];
    if (!bitmap || !bitmap->data)
        return false;
    const long px = x - m_x;
    const long py = y - m_y;
    if (px < 0 || py < 0 || px >= static_cast<long>(bitmap->width) || py >= static_cast<long>(bitmap->height))
        return false;
    // The bitmap's first pixel gives the key colour. With pitch 64 and 2 bytes per pixel, px = 3
    // and py = 2 lie at byte 134. Depths other than 16 and 24 count as solid.
    const uint8_t* key = bitmap->data;
    const uint8_t* pixel = bitmap->data + py * bitmap->pitch + px * bitmap->bytesPerPixel;
    if (bitmap->depth == 16)
        return !(pixel[0] == key[0] && pixel[1] == key[1]);
    if (bitmap->depth == 24)
        return !(pixel[0] == key[0] && pixel[1] == key[1] && pixel[2] == key[2]);
    return true;
}

long CButton::GuiMsgHandler(long type, long x, long y, long value, void* /*data*/)
{
    if (m_state == XGUI_DISABLED || m_state == XGUI_HIDDEN)
        return 0;
    if (type == kGuiKey)
        return HandleHotKey(value, XGUI_PRESSED, XGUI_RELEASED, true);
    if (type != kGuiMouse)
        return 0;
    const bool leftDown = (value & 0xFF) == 1;
    // A button of an inactive window keeps no highlight unless its window
    // highlights while inactive.
    const bool mayHighlight = WindowActive() || m_highlightInactive;
    bool acted = false;
    // While the hot key holds the button, the pointer neither presses, releases nor disarms it.
    if (m_arming != kArmHotKey) {
        if (IsOnButton(x, y)) {
            if (m_state != XGUI_PRESSED && !leftDown) {
                acted = true;
                if (mayHighlight) {
                    m_pendingState = XGUI_HIGHLIGHT;
                    if (m_state == XGUI_RELEASED && !SendEvent(kGuiHighlighted))
                        return 1;
                }
            }
            if (!PressOrRelease(leftDown, XGUI_HIGHLIGHT, acted))
                return 1;
        } else {
            // Dragged off while held, a pressed button falls back to the highlight but stays
            // armed, so dragging back on presses it again. Letting go outside disarms it without a
            // release event, which cancels the click.
            if (m_state == XGUI_PRESSED) {
                m_pendingState = XGUI_HIGHLIGHT;
                acted = true;
            }
            if (leftDown) {
                if (m_state == XGUI_HIGHLIGHT && m_arming != kArmArmed) {
                    m_pendingState = XGUI_RELEASED;
                    acted = true;
                    if (!SendEvent(kGuiHighlightLost))
                        return 1;
                }
            } else {
                if (m_state == XGUI_HIGHLIGHT && !SendEvent(kGuiHighlightLost))
                    return 1;
                m_pendingState = XGUI_RELEASED;
                m_arming = kArmIdle;
            }
        }
    }
    // In an inactive window a highlight set above, for example after a click, becomes the released
    // state; the press itself still counts.
    if (!mayHighlight && m_pendingState == XGUI_HIGHLIGHT) {
        m_pendingState = XGUI_RELEASED;
        if (m_state == XGUI_HIGHLIGHT && !SendEvent(kGuiHighlightLost))
            return 1;
    }
    Invalidate();
    return acted ? 1 : 0;
}

bool CButton::PressOrRelease(bool leftDown, long releasedState, bool& acted)
{
    // A click takes three steps: a pass with the button up arms, one with it down presses, and the
    // next one up releases.
    if (m_arming == kArmIdle && !leftDown)
        m_arming = kArmArmed;
    if (m_arming != kArmArmed)
        return true;
    if (leftDown) {
        m_pendingState = XGUI_PRESSED;
        acted = true;
        return SendEvent(kGuiPressed);
    }
    if (m_state != XGUI_PRESSED)
        return true;
    // A callback that runs a pass of the main loop hands the same mouse-up
    // back while the button still stands pressed: the click is reported once.
    if (m_releasing)
        return true;
    // The state is written before the event goes out, since the button may be gone afterwards.
    m_pendingState = static_cast<int32_t>(releasedState);
    acted = true;
    m_releasing = true;
    if (!SendEvent(kGuiReleased))
        return false;
    m_releasing = false;
    return true;
}

CRect CButton::InnerArea(long x, long y) const
{
    CRect inner;
    inner.SetXYWH(x + m_x, y + m_y, m_width, m_height);
    if (m_flags & CNTRL_EXTRUDED)
        inner.Inflate(-m_look.bevelSize, -m_look.bevelSize);
    return inner;
}

long CButton::Draw(long x, long y, long page)
{
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    if (!screen || m_state == XGUI_HIDDEN)
        return CControlBase::Draw(x, y, page);
    // DrawContent narrows the clip without restoring it; this push and the pop below keep that
    // from reaching later drawing.
    screen->PushClip();
    TCntrlColor* scheme = StateColors(m_state);
    if (scheme && !(m_flags & (CNTRL_ALPHA | CNTRL_TRANSPARENT)))
        screen->FillRect(x + m_x, y + m_y, m_width, m_height, scheme->color[2]);
    if (scheme && (m_flags & CNTRL_EXTRUDED))
        DrawExtruded(x, y, scheme);
    // Being pressed shifts only the text, one pixel right and down; the bitmap's place does not
    // change.
    const long shift = m_state == XGUI_PRESSED ? 1 : 0;
    DrawContent(InnerArea(x, y), shift, shift);
    screen->PopClip();
    return CControlBase::Draw(x, y, page);
}

void CButton::DrawContent(const CRect& inner, long textX, long textY)
{
    if (m_flags & CNTRL_HASBITMAP) {
        CRect area = inner;
        area.left += m_look.bitmapX;
        area.top += m_look.bitmapY;
        DrawBitmapIn(StateBitmap(m_state), area);
    }
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    if (!m_text || !screen)
        return;
    long flags = 0;
    if (m_flags & CNTRL_CENTERH)
        flags |= kTextCentre;
    if (m_flags & CNTRL_CENTERV)
        flags |= kTextCentreV;
    if (m_flags & CNTRL_NOWORDWRAP)
        flags |= kTextOneLine;
    screen->SetSubClip(inner.left, inner.top, inner.right, inner.bottom);
    DrawText(inner.left + textX, inner.top + textY, inner.Width() + 1, inner.Height() + 1, flags);
}

long CButton::DrawExtruded(long x, long y, TCntrlColor* scheme)
{
    if (!scheme)
        return 1;
    const long cx = x + m_x;
    const long cy = y + m_y;
    // The border lies one pixel outside the control: 80 x 20 at (10, 10) gets an outline of 82 x
    // 22 at (9, 9).
    if (m_flags & CNTRL_BUTTONBORDER)
        xDrawOutline(cx - 1, cy - 1, m_width + 2, m_height + 2, scheme->color[0]);
    xDrawBevel(cx, cy, m_width, m_height, m_look.bevelSize, *scheme, kRaisedInks);
    return 1;
}
