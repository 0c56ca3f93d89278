#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// What the two text-entry controls (CEdit, CMultiEdit) share: the keyboard
// focus, the blinking caret, the mouse's arming, focusing and caret
// placement, the redraw request after a change, and which bytes may be
// typed.
//
// Typing takes a byte only when the control's font can show it (a glyph or a
// blank); control codes and bytes the font lacks are dropped, so that no key
// can put a layout code (line break, move) into a text by accident.

#include "corekit/gui/CControlBase.h"

class CBitmap;
class CFont;

// The blink interval of the caret, in ms.
constexpr unsigned long kCaretBlinkMs = 200;

class CEntryBase : public CControlBase {
public:
    CEntryBase() = default;

    long HasFocus() const { return m_hasFocus; }
    long GetBlink() const { return m_blink; }

    // Pixels a byte advances the pen in a font: a glyph its width plus the
    // spacing, a blank its move; anything else 0.
    static long Advance(const CFont* font, unsigned char c);
    // The advance of n bytes of a text.
    static long Advance(const CFont* font, const char* text, long n);
    // Whether a key code may be typed into a text in that font: 32 to 254
    // and shown by the font (without a font: printable ASCII).
    static bool Typeable(const CFont* font, long code);

protected:
    // The common start of Create: id, text, place, flags, bevel, the window
    // manager's font, caret, edit cursor and button colours, the blink timer.
    void Begin(long id, char* text, long x, long y, long w, long h, long flags);
    // Places the caret for a click at (x, y) in window coordinates.
    virtual void PlaceCaretAt(long x, long y) = 0;
    // The mouse over the control (after the sliders declined it): arming,
    // pressing (event 1, focus, caret), leaving. The result of the event.
    long EntryMouse(long x, long y, long buttons);
    // Window event 16: value 1 takes the focus, anything else drops it.
    long EntryFocus(long value);
    // After the focus flag changed: the redraw request and Validate.
    void FocusChanged(long oldFocus);
    // Asks the screen to redraw the control: background and control for a
    // see-through control without alpha, the control for an opaque one,
    // nothing for an alpha control (it redraws every frame it blends).
    void AskRedraw();
    // Raises event 0 with the key record (value = TQueueChar*), event 20.
    // false when the control died meanwhile.
    bool SendKey(long keyValue);
    bool SendChanged();
    // The caret at a screen point: the caret bitmap with its key colour, or
    // a one-pixel bar of the font's height in the text colour.
    void DrawCaret(long x, long y) const;
    long CaretWidth() const;
    // The inner rectangle on the screen: the control less the bevel.
    CRect InnerRect(long x, long y) const;
    // The background, bevel and bitmap of the control in a scheme.
    void DrawFace(long cx, long cy, const TCntrlColor* scheme);
    long LineHeight() const;
    // After SetState: a control set to XGUI_RELEASED loses the focus.
    void DropFocusIfReleased(long state);

    // Data, in this order.
    int32_t m_hasFocus = 0;
    int32_t m_pendingFocus = 0;
    int32_t m_blink = 0;
    // The window manager's caret, not owned.
    CBitmap* m_caret = nullptr;
};

COREKIT_PUBLIC_END
