/*
 * Runs the keyboard focus, the caret and the background drawing that text-entry controls have in
 * common. EntryMouse turns a hover followed by a press into event 1, the focus and a call of the
 * derived PlaceCaretAt, in that order. Focus changes from the mouse or the window pass through
 * FocusChanged, which asks for a redraw and validates. A message handler may destroy the control,
 * so code that sends one holds a TGuiRef and asks it before touching members again. Begin supplies
 * font, caret, colours and blink timer; measuring and caret drawing fall back to fixed values
 * without them.
 */
#include "corekit/gui/CEntryBase.h"

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CFont.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/CWindowBase.h"
#include "corekit/gui/xGuiDraw.h"

long CEntryBase::Advance(const CFont* font, unsigned char c)
{
    if (!font)
        return 0;
    const TFontChar& entry = font->GetChar(c);
    if (entry.code == kFontGlyph)
        return entry.width + font->GetSpacing();
    // A move marked kFontAmountInText has no amount of its own in the font entry, so it counts as
    // 0 here.
    if (entry.code == kFontMoveRight && entry.amount != kFontAmountInText)
        return entry.amount;
    return 0;
}

long CEntryBase::Advance(const CFont* font, const char* text, long n)
{
    long width = 0;
    // Stops at the terminator, so n may exceed the text's length, and a null text measures 0. Two
    // glyphs 7 wide with spacing 1 give 16.
    for (long i = 0; text && i < n && text[i]; ++i)
        width += Advance(font, static_cast<unsigned char>(text[i]));
    return width;
}

bool CEntryBase::Typeable(const CFont* font, long code)
{
    // The range is checked before the cast below, which would otherwise wrap a large key code onto
    // a character: 321 would become 65, an 'A'.
    if (code < 32 || code >= kFontChars)
        return false;
    if (!font)
        return code < 127;
    const TFontChar& entry = font->GetChar(static_cast<unsigned char>(code));
    if (entry.code == kFontGlyph)
        return entry.width > 0;
    return entry.code == kFontMoveRight && entry.amount != kFontAmountInText;
}

void CEntryBase::Begin(long id, char* text, long x, long y, long w, long h, long flags)
{
    Place(id, text, x, y, w, h, 0, flags | CNTRL_TABSTOP);
    m_hasFocus = 0;
    m_pendingFocus = 0;
    m_blink = 0;
    // Without a window manager the look and caret keep the values they had.
    if (CWinCtrl* manager = glb ? glb->winCtrl : nullptr) {
        m_look.font = manager->GetDefaultFont();
        m_caret = manager->m_defaultCaret;
        SetColors(manager->m_defaultButton[0], manager->m_defaultButton[1], manager->m_defaultButton[2],
            manager->m_defaultButton[3]);
    }
    UseEditCursor();
    AddTimer(kCaretBlinkMs);
}

long CEntryBase::LineHeight() const
{
    const long height = m_look.font ? m_look.font->GetLineHeight() : 0;
    // The result is at least 1, so a caller can divide by it even without a font.
    return height > 0 ? height : 1;
}

long CEntryBase::EntryMouse(long x, long y, long buttons)
{
    // Only the low byte counts, and it must be exactly 1: 0x101 is a press, 3 is not.
    const bool down = (buttons & 0xFF) == 1;
    const long oldFocus = m_hasFocus;
    long result = 0;
    if (m_mouseArea.IsPntInRect(x, y)) {
        if (m_state != XGUI_PRESSED) {
            m_pendingState = XGUI_HIGHLIGHT;
            result = 1;
        }
        // Arming needs the pointer inside with the button up, so a button already held while the
        // pointer is dragged in does not press the control.
        if (m_arming == kArmIdle && !down) {
            m_arming = kArmArmed;
        } else if (m_arming == kArmArmed && down) {
            // One press per click: the control arms again when the button
            // is let go.
            m_arming = kArmIdle;
            const TGuiRef self(Life());
            if (!SendEvent(kGuiPressed))
                return 1;
            // The focus comes before the caret. Taking it can also end the control's life, hence
            // the second check before PlaceCaretAt.
            if (CWindowBase* window = GetWindow())
                window->SetFocus(this);
            else
                EntryFocus(1);
            if (!self.Alive())
                return 1;
            PlaceCaretAt(x, y);
            result = 1;
        }
    } else {
        if (m_state == XGUI_PRESSED)
            m_pendingState = XGUI_HIGHLIGHT;
        if (down) {
            // Moving out with the button up disarms the control first; a later press outside then
            // drops the focus.
            if (m_state == XGUI_HIGHLIGHT && m_arming != kArmArmed) {
                m_pendingState = XGUI_RELEASED;
                m_hasFocus = 0;
            }
        } else if (m_state == XGUI_HIGHLIGHT) {
            m_arming = kArmIdle;
        } else if (m_state == XGUI_RELEASED) {
            m_arming = kArmIdle;
            m_hasFocus = 0;
        }
    }
    if (m_hasFocus != oldFocus)
        FocusChanged(oldFocus);
    Invalidate();
    return result;
}

long CEntryBase::EntryFocus(long value)
{
    const long oldFocus = m_hasFocus;
    // The pending state must be set before FocusChanged, which reads it to decide on the redraw.
    m_pendingState = value == 1 ? XGUI_HIGHLIGHT : XGUI_RELEASED;
    m_hasFocus = value == 1 ? 1 : 0;
    FocusChanged(oldFocus);
    Invalidate();
    return 1;
}

void CEntryBase::FocusChanged(long /*oldFocus*/)
{
    if (!(m_flags & CNTRL_ALPHA) && m_pendingState != XGUI_RELEASED)
        AskRedraw();
    Validate();
}

void CEntryBase::AskRedraw()
{
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    if (!screen)
        return;
    const CRect r = ScreenRect(false);
    if ((m_flags & CNTRL_TRANSPARENT) && !(m_flags & CNTRL_ALPHA))
        screen->AddClearAreaGui(r.left, r.top, r.right, r.bottom);
    else if (!(m_flags & (CNTRL_TRANSPARENT | CNTRL_ALPHA)))
        screen->AddShadowArea(r.left, r.top, r.right, r.bottom);
}

bool CEntryBase::SendKey(long keyValue)
{
    const TGuiRef self(Life());
    if (glb && glb->winCtrl)
        glb->winCtrl->SendMessageA(kGuiKey, m_windowId, m_id, keyValue, nullptr);
    return self.Alive();
}

bool CEntryBase::SendChanged()
{
    const TGuiRef self(Life());
    if (glb && glb->winCtrl)
        glb->winCtrl->SendMessageA(kGuiTextChanged, m_windowId, m_id, 0, nullptr);
    return self.Alive();
}

long CEntryBase::CaretWidth() const
{
    return m_caret ? static_cast<long>(m_caret->width) : 1;
}

void CEntryBase::DrawCaret(long x, long y) const
{
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    if (!screen)
        return;
    // Without bitmap data a bar one pixel wide is drawn, 10 high if there is no font either.
    if (m_caret && m_caret->data) {
        screen->DrawBitmapScreenGui(m_caret, 0, 0, x, y, m_caret->width, m_caret->height, 1, 0);
        return;
    }
    const long height = m_look.font ? m_look.font->GetGlyphHeight() : 10;
    screen->FillRect(x, y, 1, height, m_look.textColor);
}

CRect CEntryBase::InnerRect(long x, long y) const
{
    CRect inner;
    // x and y are the origin that the control's own position is added to: origin 50 and m_x 10
    // give a left edge of 60.
    inner.SetXYWH(x + m_x, y + m_y, m_width, m_height);
    if (m_flags & CNTRL_EXTRUDED)
        inner.Inflate(-m_look.bevelSize, -m_look.bevelSize);
    return inner;
}

void CEntryBase::DrawFace(long cx, long cy, const TCntrlColor* scheme)
{
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    if (!screen)
        return;
    // Painted from back to front: fill, alpha, bevel, bitmap. A null scheme leaves out the fill
    // and the bevel only.
    if (scheme && !(m_flags & (CNTRL_TRANSPARENT | CNTRL_ALPHA)))
        screen->FillRect(cx, cy, m_width, m_height, scheme->color[2]);
    if (m_flags & CNTRL_ALPHA)
        screen->FillRectAlpha(cx, cy, m_width, m_height, m_look.alpha);
    if (scheme && (m_flags & CNTRL_EXTRUDED))
        xDrawBevel(cx, cy, m_width, m_height, m_look.bevelSize, *scheme, kSunkenInks);
    if (m_flags & CNTRL_HASBITMAP)
        DrawBitmap(m_state == XGUI_DISABLED ? m_look.bitmaps[3] : m_look.bitmaps[0], cx, cy);
}

void CEntryBase::DropFocusIfReleased(long state)
{
    if (state != XGUI_RELEASED || !m_hasFocus)
        return;
    m_hasFocus = 0;
    // Asked for directly, because FocusChanged skips the redraw when the pending state is
    // XGUI_RELEASED.
    AskRedraw();
    Validate();
}
