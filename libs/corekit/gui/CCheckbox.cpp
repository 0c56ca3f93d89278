/*
 * Runs and draws a check box in two forms: with a box width, a square or round box beside a label
 * control it owns; without one, a button-like field that shows its own bitmap and text. Text
 * colour, position, size, parent and clip resets are passed on to the label so that it follows,
 * and the clickable area is worked out anew after a move or resize. The mouse toggles on the
 * press, not on letting go, and the hot key on its key-down. An event's callback may destroy the
 * box, so its survival is checked before members are used again.
 */
#include "corekit/gui/CCheckbox.h"

#include <cmath>
#include <new>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/base/CFont.h"
#include "corekit/base/CKeyboardBase.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CButton.h"
#include "corekit/gui/CStatic.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/xGuiDraw.h"

namespace {

// Clear pixels between the box's right edge and the label's text, so that
// the text never reads as part of the box.
constexpr long kLabelGap = 4;

// Where the label starts right of the control's corner: the box, then the
// gap less the one pixel the static leaves before its text. The same at
// Create, SetPos and SetSize.
long LabelOffset(long boxWidth)
{
    // A box of 13 covers pixels 0 to 12 and the label starts at 16. Its text starts at 17, which
    // leaves the four pixels 13 to 16 clear.
    return boxWidth + kLabelGap - 1;
}

} // namespace

CCheckbox::~CCheckbox()
{
    delete m_label;
    m_label = nullptr;
}

long CCheckbox::Start(long id, char* text, long x, long y, long w, long h, long boxWidth, short hotkey, long flags)
{
    // A box width above 0 selects the labelled form; anything else is stored as 0 and makes no
    // label.
    if (boxWidth > 0)
        flags |= CNTRL_HASBITMAP | CNTRL_BMTRANS;
    Place(id, text, x, y, w, h, hotkey, flags);
    m_boxWidth = static_cast<int32_t>(boxWidth > 0 ? boxWidth : 0);
    m_pressTaken = 0;
    CWinCtrl* manager = glb ? glb->winCtrl : nullptr;
    if (manager) {
        m_look.font = manager->m_defaultFont;
        m_check = manager->m_defaultCheck;
        TCntrlColor* const* group = manager->m_defaultButton;
        SetColors(group[0], group[1], group[2], group[3]);
    }
    UseButtonCursor();
    m_state = kGuiUnchecked;
    m_pendingState = kGuiUnchecked;
    // Start may run again on a live box, so the old label goes first. m_noLabel stays 1 until a
    // new one exists, also when its allocation fails.
    delete m_label;
    m_label = nullptr;
    m_noLabel = 1;
    if (m_boxWidth > 0) {
        m_label = XNEW((std::nothrow) CStatic());
        if (!m_label)
            return xError_Func(kErrOutOfMemory, nullptr, 0);
        m_label->Create(text, x + LabelOffset(m_boxWidth), y, w - LabelOffset(m_boxWidth), h, 0);
        m_label->SetParent(m_windowId, GetWindow());
        m_noLabel = 0;
    }
    UpdateMouseArea();
    return 1;
}

long CCheckbox::Create(long id, char* text, long x, long y, long w, long h, long boxWidth, short hotkey, long flags)
{
    return Start(id, text, x, y, w, h, boxWidth, hotkey, flags);
}

// Without a label the whole control is clickable. With one it is a single rectangle around the box
// and the measured text, so the gap between them counts but the space right of a short text does
// not. The label's place, size and font must be current, hence the call comes last in Start,
// SetPos and SetSize.
void CCheckbox::UpdateMouseArea()
{
    m_mouseArea.SetXYWH(m_x, m_y, m_width, m_height);
    if (!m_label)
        return;
    long right = m_x + m_boxWidth - 1;
    long bottom = m_y + m_boxWidth - 1;
    const char* text = m_label->GetText();
    CFont* font = m_label->GetLook().font;
    long lx = 0, ly = 0, lw = 0, lh = 0;
    m_label->GetPos(lx, ly);
    m_label->GetSize(lw, lh);
    if (text && *text && font && lw > 0 && lh > 0) {
        const long flags = m_label->GetFlags();
        long textFlags = 0;
        if (flags & CNTRL_NOWORDWRAP)
            textFlags |= kTextOneLine;
        // The size comes packed: width in the low 16 bits, height in the high 16.
        const unsigned long size
            = font->GetTextSize(text, static_cast<short>(lw), static_cast<short>(lh), textFlags);
        const long tw = static_cast<long>(size & 0xFFFF);
        const long th = static_cast<long>(size >> 16);
        long top = ly;
        if ((flags & CNTRL_CENTERV) && th < lh)
            top += (lh - th) / 2;
        // The static writes its text one pixel in from its left edge.
        if (lx + tw > right)
            right = lx + tw;
        if (top + th - 1 > bottom)
            bottom = top + th - 1;
    }
    // With a box of 13 at (10, 10) the label lies at 26, so a text 50 wide moves right from 22 to
    // 76. A text 12 high at the same top ends at 21, and the box keeps bottom at 22.
    m_mouseArea.Set(m_x, m_y, right, bottom);
}

long CCheckbox::Copy(CControlBase* other)
{
    auto* box = dynamic_cast<CCheckbox*>(other);
    // Labels are copied only between two different boxes that both have one; other kinds of
    // control go straight to the base.
    if (box && box != this && m_label && box->m_label)
        m_label->Copy(box->m_label);
    return CControlBase::Copy(other);
}

long CCheckbox::SetTextColor(TRGBA colour)
{
    CControlBase::SetTextColor(colour);
    if (m_label)
        m_label->SetTextColor(colour);
    return 1;
}

long CCheckbox::SetPos(long x, long y)
{
    CControlBase::SetPos(x, y);
    if (m_label)
        m_label->SetPos(x + LabelOffset(m_boxWidth), y);
    UpdateMouseArea();
    return 1;
}

long CCheckbox::SetSize(long w, long h)
{
    CControlBase::SetSize(w, h);
    if (m_label)
        m_label->SetSize(w - LabelOffset(m_boxWidth), h);
    UpdateMouseArea();
    return 1;
}

long CCheckbox::SetParent(long windowId, CWindowBase* window)
{
    CControlBase::SetParent(windowId, window);
    if (m_label)
        m_label->SetParent(windowId, window);
    return 1;
}

long CCheckbox::ClearClipListIndex()
{
    CControlBase::ClearClipListIndex();
    if (m_label)
        m_label->ClearClipListIndex();
    return 1;
}

// --- input ------------------------------------------------------------------------------

bool CCheckbox::Toggle()
{
    // Any state but checked turns to checked. The new state's number is also the event raised, and
    // a false result tells the caller that the box did not outlive it.
    const long next = m_state == kGuiChecked ? kGuiUnchecked : kGuiChecked;
    m_pendingState = static_cast<int32_t>(next);
    return Raise(next);
}

// Returns 1 with the pointer on the box, 0 off it and -1 when the box died in a callback. The
// toggle comes in as a member pointer, so the same press logic can drive a different switch.
long CCheckbox::Mouse(long x, long y, long value, bool (CCheckbox::*toggle)())
{
    const TGuiRef self(Life());
    if (m_label) {
        m_label->GuiMsgHandler(kGuiMouse, x, y, value, nullptr);
        if (!self.Alive())
            return -1;
    }
    const bool leftDown = (value & 0xFF) == 1;
    long result = 0;
    if (m_mouseArea.IsPntInRect(x, y)) {
        result = 1;
        // A pass with the button up arms, and the first one with it down toggles; m_pressTaken
        // then stops later held passes from toggling back. A press begun outside finds the box
        // idle and does nothing when dragged in.
        if (m_arming == kArmIdle && !leftDown) {
            m_arming = kArmArmed;
        } else if (m_arming == kArmArmed && !leftDown) {
            m_pressTaken = 0;
        } else if (m_arming == kArmArmed && leftDown && !m_pressTaken) {
            // Set before the toggle: a callback that runs a pass of the main loop would otherwise
            // come back with the button still down and toggle again.
            m_pressTaken = 1;
            if (!(this->*toggle)())
                return -1;
        }
    } else if (!leftDown && m_arming != kArmHotKey) {
        // Only letting go outside disarms; dragging out and back while held does not toggle a
        // second time.
        m_arming = kArmIdle;
        m_pressTaken = 0;
    }
    Invalidate();
    return result;
}

long CCheckbox::GuiMsgHandler(long type, long x, long y, long value, void* data)
{
    if (m_state == XGUI_DISABLED || m_state == XGUI_HIDDEN || (m_flags & CNTRL_READONLY))
        return 0;
    const TGuiRef self(Life());
    CControlBase::GuiMsgHandler(type, x, y, value, data);
    if (!self.Alive())
        return 1;
    if (type == kGuiKey) {
        const auto* key = reinterpret_cast<const TQueueChar*>(value);
        // Only a to z are folded, so a hot key set as q answers to q and Q alike. A hot key of 0
        // answers to nothing.
        auto fold = [](uint16_t k) { return k >= 'a' && k <= 'z' ? static_cast<uint16_t>(k - 'a' + 'A') : k; };
        if (!key || m_hotkey == 0 || fold(m_hotkey) != fold(key->key))
            return 0;
        if (key->flags & kKeyFlagDown) {
            // Arming is written only if the box outlived the event. Until the key comes up it
            // keeps the mouse from toggling.
            if (Toggle())
                m_arming = kArmHotKey;
            return 1;
        }
        if (m_arming != kArmHotKey)
            return 0;
        if (Raise(kGuiReleased))
            m_arming = kArmIdle;
        return 1;
    }
    if (type != kGuiMouse)
        return 0;
    const long result = Mouse(x, y, value, &CCheckbox::Toggle);
    // A box that died has still used up the message, so -1 becomes 1.
    return result < 0 ? 1 : result;
}

// --- drawing ----------------------------------------------------------------------------

long CCheckbox::Draw(long x, long y, long page)
{
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    if (!screen || m_state == XGUI_HIDDEN)
        return CControlBase::Draw(x, y, page);
    const long cx = x + m_x;
    const long cy = y + m_y;
    TCntrlColor* scheme = StateColors(m_state);
    if (!m_label) {
        if (scheme && !(m_flags & (CNTRL_TRANSPARENT | CNTRL_ALPHA)))
            screen->FillRect(cx, cy, m_width, m_height, scheme->color[2]);
        if (scheme && (m_flags & CNTRL_EXTRUDED)) {
            if (m_flags & CNTRL_BUTTONBORDER)
                xDrawOutline(cx - 1, cy - 1, m_width + 2, m_height + 2, scheme->color[0]);
            xDrawBevel(cx, cy, m_width, m_height, m_look.bevelSize, *scheme, kRaisedInks);
        }
        CRect inner;
        inner.SetXYWH(cx, cy, m_width, m_height);
        if (m_flags & CNTRL_EXTRUDED)
            inner.Inflate(-m_look.bevelSize, -m_look.bevelSize);
        if (m_flags & CNTRL_HASBITMAP)
            DrawBitmapIn(StateBitmap(m_state), inner);
        if (m_text && *m_text) {
            long flags = 0;
            if (m_flags & CNTRL_CENTERH)
                flags |= kTextCentre;
            if (m_flags & CNTRL_CENTERV)
                flags |= kTextCentreV;
            screen->PushClip();
            screen->SetSubClip(inner.left, inner.top, inner.right, inner.bottom);
            DrawText(inner.left, inner.top, inner.Width() + 1, inner.Height() + 1, flags);
            screen->PopClip();
        }
        return CControlBase::Draw(x, y, page);
    }
    if (m_shape == EBoxShape::Round)
        DrawRoundBox(cx, cy, scheme);
    else
        DrawSquareBox(cx, cy, scheme);
    // The label's position is in window coordinates like the box's own, so it gets the origin (x,
    // y) and not the corner (cx, cy).
    m_label->Draw(x, y, page);
    return CControlBase::Draw(x, y, page);
}

void CCheckbox::DrawSquareBox(long cx, long cy, TCntrlColor* scheme)
{
    CScreenBase* screen = glb->activeScreen;
    const long side = m_boxWidth;
    if (scheme && !(m_flags & (CNTRL_TRANSPARENT | CNTRL_ALPHA)))
        screen->FillRect(cx, cy, side, side, scheme->color[2]);
    if (m_flags & CNTRL_ALPHA)
        screen->FillRectAlpha(cx, cy, side, side, m_look.alpha);
    // The frame takes its colours from the first group in every state; only the fill follows the
    // state.
    const TCntrlColor* frame = m_look.colors[0];
    if (frame && (m_flags & CNTRL_EXTRUDED)) {
        screen->DrawLine(cx, cy, cx + side - 1, cy, frame->color[1]);
        screen->DrawLine(cx, cy, cx, cy + side - 1, frame->color[1]);
        screen->DrawLine(cx + side - 1, cy, cx + side - 1, cy + side - 1, frame->color[0]);
        screen->DrawLine(cx, cy + side - 1, cx + side - 1, cy + side - 1, frame->color[0]);
    }
    // A disabled box shows bitmap 3 whether it was checked or not. Only the checked state falls
    // back on the shared mark taken in Start.
    CBitmap* mark = m_state == XGUI_DISABLED ? m_look.bitmaps[3]
        : m_state == kGuiChecked             ? (m_look.bitmaps[1] ? m_look.bitmaps[1] : m_check)
                                             : m_look.bitmaps[0];
    if (mark && mark->data) {
        const long bevel = (m_flags & CNTRL_EXTRUDED) ? m_look.bevelSize : 0;
        // Edges are inclusive: a box of 13 with bevel 2 leaves 9 pixels, so a mark 7 wide has 2 to
        // spare and starts 1 in. A larger mark starts at the corner and is cut by the clip.
        CRect inside(cx + bevel, cy + bevel, cx + side - 1 - bevel, cy + side - 1 - bevel);
        // A mark smaller than the box sits in its middle.
        const long spareX = inside.Width() + 1 - static_cast<long>(mark->width);
        const long spareY = inside.Height() + 1 - static_cast<long>(mark->height);
        screen->PushClip();
        screen->SetSubClip(inside.left, inside.top, inside.right, inside.bottom);
        screen->DrawBitmapScreenGui(mark, 0, 0, inside.left + (spareX > 0 ? spareX / 2 : 0),
            inside.top + (spareY > 0 ? spareY / 2 : 0), mark->width, mark->height, 1, 0);
        screen->PopClip();
    }
}

// Paints pixel by pixel inside the circle and leaves the corners alone, so what lies behind shows
// there. Of frame, dot and fill, the first that applies takes the pixel.
void CCheckbox::DrawRoundBox(long cx, long cy, TCntrlColor* scheme)
{
    CScreenBase* screen = glb->activeScreen;
    const long side = m_boxWidth;
    const double radius = side / 2.0;
    // Distance of a pixel's middle from the box's middle, in pixels.
    auto distance = [radius](long px, long py) {
        const double dx = px + 0.5 - radius;
        const double dy = py + 0.5 - radius;
        return std::sqrt(dx * dx + dy * dy);
    };
    const bool fill = scheme && !(m_flags & (CNTRL_TRANSPARENT | CNTRL_ALPHA));
    const TCntrlColor* frame = (m_flags & CNTRL_EXTRUDED) ? m_look.colors[0] : nullptr;
    const CBitmap* own = m_state == XGUI_DISABLED ? m_look.bitmaps[3]
        : m_state == kGuiChecked             ? m_look.bitmaps[1]
                                             : m_look.bitmaps[0];
    // Without a checked bitmap of its own the checked box shows a dot in its
    // state's ink (the dark colour its frame draws the lit side with).
    const bool dot = !own && m_state == kGuiChecked && scheme;
    const double dotRadius = radius / 2.0;
    for (long py = 0; py < side; ++py) {
        for (long px = 0; px < side; ++px) {
            // For a side of 13 the radius is 6.5: the frame takes distances above 5.5 and the dot
            // those up to 3.25.
            const double d = distance(px, py);
            if (d > radius)
                continue;
            if (frame && d > radius - 1.0) {
                // The lit side up and left, the shaded side down and right.
                const bool upLeft = px + py < side - 1;
                // The diagonal itself counts as shaded: for a side of 13, pixel (2, 2) sums to 4
                // and is lit, while (10, 2) sums to 12 and is not.
                screen->FillRect(cx + px, cy + py, 1, 1, frame->color[upLeft ? 1 : 0]);
            } else if (dot && d <= dotRadius) {
                screen->FillRect(cx + px, cy + py, 1, 1, scheme->color[1]);
            } else if (fill) {
                screen->FillRect(cx + px, cy + py, 1, 1, scheme->color[2]);
            }
        }
    }
    if (own && own->data) {
        // Bevel is not taken off here, so a large mark can cover the frame. One 9 wide in a side
        // of 13 has 4 to spare and starts 2 in.
        const long spareX = side - static_cast<long>(own->width);
        const long spareY = side - static_cast<long>(own->height);
        screen->PushClip();
        screen->SetSubClip(cx, cy, cx + side - 1, cy + side - 1);
        screen->DrawBitmapScreenGui(const_cast<CBitmap*>(own), 0, 0, cx + (spareX > 0 ? spareX / 2 : 0),
            cy + (spareY > 0 ? spareY / 2 : 0), own->width, own->height, 1, 0);
        screen->PopClip();
    }
}
