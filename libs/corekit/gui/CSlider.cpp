/*
 * Turns mouse, key and button messages into a clamped value, and draws a track with a drag button
 * placed by that value. Create or SetRange fixes the limits and the drag button's length, which
 * the two conversions between value and pixels, DragOffset and ValueAt, rely on. GuiMsgHandler
 * offers a message to the sub-buttons first, then changes m_value itself and reports a difference
 * with a single event. Draw works out the drag button's place from m_value each time, so the
 * setters only need to store numbers.
 */
#include "corekit/gui/CSlider.h"

#include <new>

#include "corekit/SGlobals.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CButton.h"
#include "corekit/gui/CDragbutton.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/xGuiDraw.h"
#include "corekit/xErrorf.h"

namespace {

// The slider's bevel: top and left colour 0, right and bottom colour 1,
// corners 3 top left, 4 bottom right, 5 at the other two.
constexpr TBevelInks kSliderInks { 0, 1, 3, 4, 5 };

} // namespace

CSlider::~CSlider()
{
    CSlider::Destroy();
}

// Each pointer is cleared after its delete, so Destroy, a repeated Create and the destructor can
// all come through here without freeing a button twice.
void CSlider::DeleteButtons()
{
    delete m_up;
    m_up = nullptr;
    delete m_down;
    m_down = nullptr;
    delete m_drag;
    m_drag = nullptr;
}

long CSlider::Destroy()
{
    DeleteButtons();
    return CControlBase::Destroy();
}

// The drag button takes the share of the track that the page takes of the range. With a length of
// 200, buttons of 20 and a range of 0 to 99 with page 10, the track is 160 and the result is 160 *
// 10 / 100 = 16. A span below 1, possible only with m_anyRange, skips the division.
long CSlider::ComputeDragLength() const
{
    const long track = Length() - 2 * m_buttonSize;
    const long span = static_cast<long>(m_max) - m_min + 1;
    long length = track * m_page;
    if (span >= 1)
        length /= span;
    // A page larger than the range would reach past the track.
    if (length > track && !m_anyRange)
        length = track;
    return length < kSliderMinDrag ? kSliderMinDrag : length;
}

// The lower limit is tested last so that it wins when the max value lies below it. For a range of
// 0 to 4 with page 10 the max value is -5, and a value of 3 goes to -5 and then to 0.
long CSlider::Clamp(long value) const
{
    if (value > m_maxValue)
        value = m_maxValue;
    if (value < m_min)
        value = m_min;
    return value;
}

long CSlider::Create(
    long id, long x, long y, long w, long h, long min, long max, long value, long page, unsigned long flags)
{
    DeleteButtons();
    if (max < min && !m_anyRange)
        return xErrorf("CSlider::Create: The range %ld to %ld is empty.", min, max);
    m_id = static_cast<int32_t>(id);
    m_x = static_cast<int32_t>(x);
    m_y = static_cast<int32_t>(y);
    m_width = static_cast<int32_t>(w);
    m_height = static_cast<int32_t>(h);
    m_mouseArea.SetXYWH(x, y, w, h);
    m_flags = static_cast<int32_t>(flags);
    m_hotkey = 0;
    m_look.bevelSize = 1;
    m_look.bitmapX = 0;
    m_look.bitmapY = 0;
    m_arming = kArmIdle;
    m_min = static_cast<int32_t>(min);
    m_max = static_cast<int32_t>(max);
    m_page = static_cast<int32_t>(page);
    // The largest value still shows a full page: 0 to 99 with page 10 gives 90, which shows 90 to
    // 99. It has to be set before Clamp is called on the next line.
    m_maxValue = static_cast<int32_t>(max - page + 1);
    m_value = static_cast<int32_t>(Clamp(value));
    CWinCtrl* manager = glb ? glb->winCtrl : nullptr;
    if (manager)
        SetColors(manager->m_defaultFrame[0], manager->m_defaultFrame[1], manager->m_defaultFrame[2],
            manager->m_defaultFrame[3]);
    UseButtonCursor();
    m_up = XNEW((std::nothrow) CButton());
    m_down = XNEW((std::nothrow) CButton());
    m_drag = XNEW((std::nothrow) CDragbutton());
    // The nothrow allocations give null on failure, and DeleteButtons then frees whichever of the
    // three were made, so the slider never keeps a partial set.
    if (!m_up || !m_down || !m_drag) {
        DeleteButtons();
        return xError_Func(kErrOutOfMemory, nullptr, 0);
    }
    // Must come before ComputeDragLength, which subtracts two button sides from the length.
    // IsHorizontal already works here because m_flags was stored above.
    m_buttonSize = static_cast<int32_t>(IsHorizontal() ? h : w);
    m_dragLength = static_cast<int32_t>(ComputeDragLength());
    const long side = m_buttonSize;
    if (!IsHorizontal()) {
        m_up->Create(id + kSliderUpId, nullptr, x, y, side, side, 0, CNTRL_EXTRUDED | CNTRL_HASBITMAP | CNTRL_BMTRANS);
        m_down->Create(
            id + kSliderDownId, nullptr, x, y + h - side, side, side, 0, CNTRL_EXTRUDED | CNTRL_HASBITMAP | CNTRL_BMTRANS);
        if (manager) {
            CBitmap* const* up = manager->m_defaultArrowUp;
            CBitmap* const* down = manager->m_defaultArrowDown;
            m_up->SetBitmap(up[0], up[1], up[2], up[3]);
            m_down->SetBitmap(down[0], down[1], down[2], down[3]);
        }
        m_drag->Create(id + kSliderDragId, nullptr, x, y + side, side, m_dragLength, 0, CNTRL_EXTRUDED);
    } else {
        m_up->Create(id + kSliderUpId, nullptr, x, y, side, side, 0, CNTRL_EXTRUDED);
        m_down->Create(id + kSliderDownId, nullptr, x + w - side, y, side, side, 0, CNTRL_EXTRUDED);
        m_drag->Create(id + kSliderDragId, nullptr, x + side, y, m_dragLength, side, 0, CNTRL_EXTRUDED);
    }
    m_dragX = static_cast<int32_t>(IsHorizontal() ? side : 0);
    m_dragY = static_cast<int32_t>(IsHorizontal() ? 0 : side);
    // With the slider's id as messaging id, a press on a button comes back to GuiMsgHandler as a
    // kGuiPressed message carrying that button's id.
    for (CControlBase* button : { static_cast<CControlBase*>(m_up), static_cast<CControlBase*>(m_down),
             static_cast<CControlBase*>(m_drag) })
        button->SetCntrlMessagingSystem(id);
    return 1;
}

long CSlider::SetRange(long min, long max, long page)
{
    if (max < min && !m_anyRange)
        return xErrorf("CSlider::SetRange: The range %ld to %ld is empty.", min, max);
    m_min = static_cast<int32_t>(min);
    m_max = static_cast<int32_t>(max);
    m_page = static_cast<int32_t>(page);
    m_dragLength = static_cast<int32_t>(ComputeDragLength());
    if (m_drag) {
        if (IsHorizontal())
            m_drag->SetSize(m_dragLength, m_buttonSize);
        else
            m_drag->SetSize(m_buttonSize, m_dragLength);
    }
    m_maxValue = static_cast<int32_t>(max - page + 1);
    // The old value is clamped again because the new limits may exclude it. A value of 90 becomes
    // 40 when the range shrinks to 0 to 49 with page 10.
    m_value = static_cast<int32_t>(Clamp(m_value));
    return 1;
}

long CSlider::GetRange(long& min, long& max, long& page) const
{
    min = m_min;
    max = m_max;
    page = m_page;
    return 1;
}

long CSlider::SetValue(long value)
{
    m_value = static_cast<int32_t>(Clamp(value));
    return 1;
}

// Spreads the values over the free pixels, those left by the two buttons and the drag button. With
// length 200, buttons of 20, a drag length of 16 and values 0 to 90, 144 pixels are free and value
// 45 gives 20 + 45 * 144 / 90 = 92. When only one value is possible the drag button rests against
// the first button, which also avoids a division by zero.
long CSlider::DragOffset() const
{
    const long free = Length() - 2 * m_buttonSize - m_dragLength;
    if (m_maxValue <= m_min || free <= 0)
        return m_buttonSize;
    return m_buttonSize + (static_cast<long>(m_value) - m_min) * free / (static_cast<long>(m_maxValue) - m_min);
}

// The inverse of DragOffset, taking p as the start of the drag button, not its middle. With the
// same numbers and a slider starting at 100, p = 192 gives (192 - 100 - 20) * 90 / 144 = 45. A
// pointer beyond the track gives a value outside the limits, so callers clamp the result.
long CSlider::ValueAt(long p) const
{
    const long free = Length() - 2 * m_buttonSize - m_dragLength;
    if (free < 1)
        return m_min;
    const long start = IsHorizontal() ? m_x : m_y;
    return m_min + (p - start - m_buttonSize) * (static_cast<long>(m_maxValue) - m_min) / free;
}

// --- passed on to the buttons --------------------------------------------------------

long CSlider::SetPos(long x, long y)
{
    // The distance is taken before the base class stores the new position. Moving each button by
    // it keeps the drag button's offset along the track.
    const long dx = x - m_x;
    const long dy = y - m_y;
    for (CControlBase* button : { static_cast<CControlBase*>(m_up), static_cast<CControlBase*>(m_down),
             static_cast<CControlBase*>(m_drag) }) {
        if (!button)
            continue;
        long bx = 0, by = 0;
        button->GetPos(bx, by);
        button->SetPos(bx + dx, by + dy);
    }
    return CControlBase::SetPos(x, y);
}

// The buttons exist only after a successful Create, so this and the other methods that pass a call
// on test each pointer.
long CSlider::SetParent(long windowId, CWindowBase* window)
{
    CControlBase::SetParent(windowId, window);
    if (m_up)
        m_up->SetParent(windowId, window);
    if (m_down)
        m_down->SetParent(windowId, window);
    if (m_drag)
        m_drag->SetParent(windowId, window);
    return 1;
}

long CSlider::Validate()
{
    CControlBase::Validate();
    if (m_up)
        m_up->Validate();
    if (m_down)
        m_down->Validate();
    if (m_drag)
        m_drag->Validate();
    return 1;
}

long CSlider::SetState(long state)
{
    const long result = CControlBase::SetState(state);
    if (m_up)
        m_up->SetState(state);
    if (m_down)
        m_down->SetState(state);
    if (m_drag)
        m_drag->SetState(state);
    return result;
}

// Replaces the id that Create gave the buttons, so their events then go to the receiver named
// here, which has to hand them on to GuiMsgHandler.
long CSlider::SetCntrlMessagingSystem(long id)
{
    CControlBase::SetCntrlMessagingSystem(id);
    if (m_up)
        m_up->SetCntrlMessagingSystem(id);
    if (m_down)
        m_down->SetCntrlMessagingSystem(id);
    if (m_drag)
        m_drag->SetCntrlMessagingSystem(id);
    return 1;
}

long CSlider::ClearClipListIndex()
{
    CControlBase::ClearClipListIndex();
    if (m_up)
        m_up->ClearClipListIndex();
    if (m_down)
        m_down->ClearClipListIndex();
    if (m_drag)
        m_drag->ClearClipListIndex();
    return 1;
}

// --- input ------------------------------------------------------------------------------

long CSlider::GuiMsgHandler(long type, long x, long y, long value, void* data)
{
    if (m_state == XGUI_DISABLED)
        return 0;
    // A button's handler can lead to code that deletes this slider. After each such call self is
    // asked first, and no member is touched once it is gone.
    const TGuiRef self(Life());
    for (CControlBase* button : { static_cast<CControlBase*>(m_up), static_cast<CControlBase*>(m_down) }) {
        if (!button)
            continue;
        const long taken = button->GuiMsgHandler(type, x, y, value, data);
        // A message taken by an end button stops here, so a click on it does not also count as a
        // click on the track below.
        if (!self.Alive() || taken)
            return 1;
    }
    if (m_drag) {
        // The result is ignored on purpose of the flow below: a press on the drag button also
        // reaches the track code, which is what moves the value.
        m_drag->GuiMsgHandler(type, x, y, value, data);
        if (!self.Alive())
            return 1;
    }
    // Read after the buttons have had the message, so only a change made below is reported by this
    // call.
    const long before = m_value;
    long result = 0;
    if (type == kGuiKey) {
        result = HandleHotKey(value, XGUI_RELEASED, XGUI_RELEASED, false);
    } else if (type == kGuiPressed) {
        // x, y: the window's id and the button that was pressed.
        if (y == m_id + kSliderUpId && m_value > m_min)
            --m_value;
        else if (y == m_id + kSliderDownId && m_value < m_maxValue)
            ++m_value;
        Validate();
        result = 1;
    } else if (type == kGuiReleased) {
        result = 1;
    } else if (type == kGuiMouse) {
        const bool leftDown = (value & 0xFF) == 1;
        const long along = IsHorizontal() ? x : y;
        if (m_mouseArea.IsPntInRect(x, y)) {
            result = 1;
            // A press counts only after the pointer was seen over the slider with the left button
            // up. A button pressed elsewhere and dragged in therefore does not move the value.
            if (m_arming == kArmIdle && !leftDown) {
                m_arming = kArmArmed;
            } else if (m_arming == kArmArmed && leftDown) {
                m_value = static_cast<int32_t>(Clamp(ValueAt(along)));
                Validate();
                m_pendingState = XGUI_PRESSED;
            } else if (!leftDown && m_state == XGUI_PRESSED) {
                m_pendingState = XGUI_RELEASED;
            }
        } else if (m_arming != kArmHotKey) {
            // A drag goes on when the pointer leaves the slider. With the numbers above, a pointer
            // at 500 gives 237, which Clamp brings back to 90.
            if (m_state == XGUI_PRESSED && leftDown) {
                m_value = static_cast<int32_t>(Clamp(ValueAt(along)));
                Validate();
                result = 1;
            } else if (!leftDown) {
                if (m_state == XGUI_PRESSED)
                    m_pendingState = XGUI_RELEASED;
                // Leaving with the button up disarms the slider, so the pointer must come back
                // with the button up before a press counts again.
                m_arming = kArmIdle;
            }
        }
        // Comes after the choices above, so in an inactive window a highlighted slider is released
        // even if a press was just noted.
        if (!WindowActive() && m_state == XGUI_HIGHLIGHT)
            m_pendingState = XGUI_RELEASED;
        Invalidate();
    }
    // Sent last: the receiver may delete the slider, and only the local result is used afterwards.
    // A step or drag already at a limit leaves the value equal and sends nothing.
    if (m_value != before)
        SendEvent(kGuiSliderChanged);
    return result;
}

// --- drawing ----------------------------------------------------------------------------

long CSlider::Draw(long x, long y, long page)
{
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    if (!screen || m_state == XGUI_HIDDEN)
        return CControlBase::Draw(x, y, page);
    // SetValue and SetRange do not move the drag button, so its offset is worked out afresh from
    // the value here.
    const long offset = DragOffset();
    m_dragX = static_cast<int32_t>(IsHorizontal() ? offset : 0);
    m_dragY = static_cast<int32_t>(IsHorizontal() ? 0 : offset);
    const long cx = x + m_x;
    const long cy = y + m_y;
    const TCntrlColor* track = m_look.colors[0];
    if (track && !(m_flags & (CNTRL_TRANSPARENT | CNTRL_ALPHA)))
        screen->FillRect(cx, cy, m_width, m_height, track->color[3]);
    // Alpha wins when both flags are set, and either of them suppresses the solid fill above.
    if (m_flags & CNTRL_ALPHA)
        screen->FillRectAlpha(cx, cy, m_width, m_height, m_look.alpha);
    else if (m_flags & CNTRL_TRANSPARENT)
        screen->AddClearArea(cx, cy, cx + m_width, cy + m_height);
    const TCntrlColor* scheme = StateColors(m_state);
    if (scheme && (m_flags & CNTRL_EXTRUDED))
        xDrawBevel(cx, cy, m_width, m_height, m_look.bevelSize, *scheme, kSliderInks);
    if (m_flags & CNTRL_HASBITMAP)
        DrawBitmap(StateBitmap(m_state), cx, cy);
    // The buttons are drawn after the track and the base class so that they lie on top.
    CControlBase::Draw(x, y, page);
    if (m_up)
        m_up->Draw(x, y, page);
    if (m_down)
        m_down->Draw(x, y, page);
    // A disabled slider shows no drag button. Otherwise it is moved before it is drawn, in the
    // same coordinates as m_x and m_y, since Draw is given the x and y offset separately.
    if (m_drag && m_state != XGUI_DISABLED) {
        m_drag->SetPos(m_x + m_dragX, m_y + m_dragY);
        m_drag->Draw(x, y, page);
    }
    return 1;
}
