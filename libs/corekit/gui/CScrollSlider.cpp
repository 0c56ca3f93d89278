#include "corekit/gui/CScrollSlider.h"

#include <new>

#include "corekit/base/CMouseBase.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CButton.h"
#include "corekit/gui/CDragbutton.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/xGuiDraw.h"
#include "corekit/gui/xGuiParts.h"
#include "corekit/win/SGlobals.h"

namespace {

// Raised look of the track: top and left colour 0, bottom and right 1.
constexpr TBevelInks kTrackInks { 0, 1, 3, 4, 5 };
constexpr long kMinDragLength = 6;

} // namespace

CScrollSlider::CScrollSlider() = default;

CScrollSlider::~CScrollSlider()
{
    CScrollSlider::Destroy();
}

long CScrollSlider::Create(
    long id, long x, long y, long w, long h, long min, long max, long value, long page, unsigned long flags)
{
    Place(id, nullptr, x, y, w, h, 0, static_cast<long>(flags));
    m_min = static_cast<int32_t>(min);
    m_max = static_cast<int32_t>(max);
    m_page = static_cast<int32_t>(page);
    m_maxValue = static_cast<int32_t>(max - page + 1);
    CWinCtrl* manager = glb ? glb->winCtrl : nullptr;
    if (manager)
        SetColors(manager->m_defaultFrame[0], manager->m_defaultFrame[1], manager->m_defaultFrame[2],
            manager->m_defaultFrame[3]);
    UseButtonCursor();
    m_up.reset(new (std::nothrow) CButton());
    m_down.reset(new (std::nothrow) CButton());
    m_drag.reset(new (std::nothrow) CDragbutton());
    if (!m_up || !m_down || !m_drag) {
        Destroy();
        return xError_Func(kErrOutOfMemory, nullptr, 0);
    }
    m_buttonSize = static_cast<int32_t>(Horizontal() ? h : w);
    UpdateDragLength();
    const long bs = m_buttonSize;
    if (Horizontal()) {
        m_up->Create(id + kSliderUpOffset, nullptr, x, y, bs, bs, 0, CNTRL_EXTRUDED);
        m_down->Create(id + kSliderDownOffset, nullptr, x + w - bs, y, bs, bs, 0, CNTRL_EXTRUDED);
        m_drag->Create(id + kSliderDragOffset, nullptr, x + bs, y, m_dragLength, bs, 0, CNTRL_EXTRUDED);
    } else {
        const long arrows = CNTRL_EXTRUDED | CNTRL_HASBITMAP | CNTRL_BMTRANS;
        m_up->Create(id + kSliderUpOffset, nullptr, x, y, bs, bs, 0, arrows);
        m_down->Create(id + kSliderDownOffset, nullptr, x, y + h - bs, bs, bs, 0, arrows);
        if (manager) {
            CBitmap* const* up = manager->m_defaultArrowUp;
            CBitmap* const* down = manager->m_defaultArrowDown;
            m_up->SetBitmap(up[0], up[1], up[2], up[3]);
            m_down->SetBitmap(down[0], down[1], down[2], down[3]);
        }
        m_drag->Create(id + kSliderDragOffset, nullptr, x, y + bs, bs, m_dragLength, 0, CNTRL_EXTRUDED);
    }
    m_dragX = static_cast<int32_t>(Horizontal() ? bs : 0);
    m_dragY = static_cast<int32_t>(Horizontal() ? 0 : bs);
    SetCntrlMessagingSystem(id);
    SetValue(value);
    return 1;
}

long CScrollSlider::Destroy()
{
    m_up.reset();
    m_down.reset();
    m_drag.reset();
    return CControlBase::Destroy();
}

void CScrollSlider::UpdateDragLength()
{
    const long track = Length() - 2L * m_buttonSize;
    const long span = static_cast<long>(m_max) - m_min + 1;
    long length = span < 1 ? track * m_page : track * m_page / span;
    if (length < kMinDragLength)
        length = kMinDragLength;
    m_dragLength = static_cast<int32_t>(length);
}

long CScrollSlider::SetRange(long min, long max, long page)
{
    m_min = static_cast<int32_t>(min);
    m_max = static_cast<int32_t>(max);
    m_page = static_cast<int32_t>(page);
    UpdateDragLength();
    if (m_drag) {
        if (Horizontal())
            m_drag->SetSize(m_dragLength, m_buttonSize);
        else
            m_drag->SetSize(m_buttonSize, m_dragLength);
    }
    m_maxValue = static_cast<int32_t>(max - page + 1);
    m_value = static_cast<int32_t>(Clamp(m_value));
    return 1;
}

long CScrollSlider::Clamp(long value) const
{
    if (value > m_maxValue)
        value = m_maxValue;
    if (value < m_min)
        value = m_min;
    return value;
}

long CScrollSlider::SetValue(long value)
{
    m_value = static_cast<int32_t>(Clamp(value));
    return 1;
}

long CScrollSlider::GetRange(long& min, long& max, long& page) const
{
    min = m_min;
    max = m_max;
    page = m_page;
    return 1;
}

long CScrollSlider::SetPos(long x, long y)
{
    const long dx = x - m_x;
    const long dy = y - m_y;
    xMovePartBy(m_up.get(), dx, dy);
    xMovePartBy(m_down.get(), dx, dy);
    xMovePartBy(m_drag.get(), dx, dy);
    return CControlBase::SetPos(x, y);
}

long CScrollSlider::SetParent(long windowId, CWindowBase* window)
{
    if (m_up)
        m_up->SetParent(windowId, window);
    if (m_down)
        m_down->SetParent(windowId, window);
    if (m_drag)
        m_drag->SetParent(windowId, window);
    return CControlBase::SetParent(windowId, window);
}

long CScrollSlider::SetState(long state)
{
    if (m_up)
        m_up->SetState(state);
    if (m_down)
        m_down->SetState(state);
    if (m_drag)
        m_drag->SetState(state);
    return CControlBase::SetState(state);
}

long CScrollSlider::SetCntrlMessagingSystem(long id)
{
    if (m_up)
        m_up->SetCntrlMessagingSystem(id);
    if (m_down)
        m_down->SetCntrlMessagingSystem(id);
    if (m_drag)
        m_drag->SetCntrlMessagingSystem(id);
    return CControlBase::SetCntrlMessagingSystem(id);
}

long CScrollSlider::ClearClipListIndex()
{
    if (m_up)
        m_up->ClearClipListIndex();
    if (m_down)
        m_down->ClearClipListIndex();
    if (m_drag)
        m_drag->ClearClipListIndex();
    return CControlBase::ClearClipListIndex();
}

long CScrollSlider::Validate()
{
    if (m_up)
        m_up->Validate();
    if (m_down)
        m_down->Validate();
    if (m_drag)
        m_drag->Validate();
    return CControlBase::Validate();
}

long CScrollSlider::ValueAt(long position) const
{
    const long free = Length() - 2L * m_buttonSize - m_dragLength;
    if (free < 1)
        return m_min;
    return m_min + (position - Start() - m_buttonSize) * (static_cast<long>(m_maxValue) - m_min) / free;
}

long CScrollSlider::TakeButtonEvent(long type, long a, long b, long value, void* data)
{
    if (b != m_id + kSliderUpOffset && b != m_id + kSliderDownOffset)
        return 0;
    GuiMsgHandler(type, a, b, value, data);
    return 1;
}

long CScrollSlider::GuiMsgHandler(long type, long a, long b, long value, void* data)
{
    if (m_state == XGUI_DISABLED || !m_up)
        return 0;
    const TGuiRef self(Life());
    if (m_up->GuiMsgHandler(type, a, b, value, data) == 1)
        return 1;
    if (!self.Alive())
        return 1;
    if (m_down->GuiMsgHandler(type, a, b, value, data) == 1)
        return 1;
    if (!self.Alive())
        return 1;
    m_drag->GuiMsgHandler(type, a, b, value, data);
    if (!self.Alive())
        return 1;
    const int32_t before = m_value;
    long result = 0;
    switch (type) {
    case kGuiKey:
        result = HandleHotKey(value, XGUI_RELEASED, XGUI_RELEASED, false);
        break;
    case kGuiPressed:
        if (b == m_id + kSliderUpOffset && m_value > m_min)
            --m_value;
        else if (b == m_id + kSliderDownOffset && m_value < m_maxValue)
            ++m_value;
        Validate();
        result = 1;
        break;
    case kGuiReleased:
        result = 1;
        break;
    case kGuiMouse: {
        const bool down = (value & 0xFF) == 1;
        const long along = Horizontal() ? a : b;
        if (m_mouseArea.IsPntInRect(a, b)) {
            result = 1;
            if (m_arming == kArmIdle && !down)
                m_arming = kArmArmed;
            if (m_arming == kArmArmed && down) {
                m_value = static_cast<int32_t>(Clamp(ValueAt(along)));
                Validate();
                m_pendingState = XGUI_PRESSED;
            } else if (!down && m_state == XGUI_PRESSED) {
                m_pendingState = XGUI_RELEASED;
            }
        } else if (m_arming != kArmHotKey) {
            if (m_state == XGUI_PRESSED && down) {
                // A drag goes on outside the slider.
                m_value = static_cast<int32_t>(Clamp(ValueAt(along)));
                Validate();
                result = 1;
            } else if (!down) {
                if (m_state == XGUI_PRESSED)
                    m_pendingState = XGUI_RELEASED;
                m_arming = kArmIdle;
            }
        }
        if (!WindowActive() && m_state == XGUI_HIGHLIGHT)
            m_pendingState = XGUI_RELEASED;
        Invalidate();
        break;
    }
    default:
        return 0;
    }
    if (m_value != before)
        SendEvent(kGuiSliderChanged);
    return result;
}

long CScrollSlider::Draw(long x, long y, long page)
{
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    if (!screen || m_state == XGUI_HIDDEN)
        return CControlBase::Draw(x, y, page);
    const long free = Length() - 2L * m_buttonSize - m_dragLength;
    long offset = m_buttonSize;
    if (m_maxValue > m_min && free > 0)
        offset += (static_cast<long>(m_value) - m_min) * free / (static_cast<long>(m_maxValue) - m_min);
    m_dragX = static_cast<int32_t>(Horizontal() ? offset : 0);
    m_dragY = static_cast<int32_t>(Horizontal() ? 0 : offset);
    const long cx = x + m_x;
    const long cy = y + m_y;
    const TCntrlColor* released = m_look.colors[0];
    if (released && !(m_flags & (CNTRL_TRANSPARENT | CNTRL_ALPHA)))
        screen->FillRect(cx, cy, m_width, m_height, released->color[3]);
    if (m_flags & CNTRL_ALPHA)
        screen->FillRectAlpha(cx, cy, m_width, m_height, m_look.alpha);
    else if (m_flags & CNTRL_TRANSPARENT)
        screen->AddClearArea(cx, cy, cx + m_width, cy + m_height);
    if (const TCntrlColor* scheme = StateColors(m_state); scheme && (m_flags & CNTRL_EXTRUDED))
        xDrawBevel(cx, cy, m_width, m_height, m_look.bevelSize, *scheme, kTrackInks);
    if (m_flags & CNTRL_HASBITMAP)
        DrawBitmap(StateBitmap(m_state), cx, cy);
    CControlBase::Draw(x, y, page);
    m_up->Draw(x, y, page);
    m_down->Draw(x, y, page);
    if (m_state != XGUI_DISABLED) {
        m_drag->SetPos(m_x + m_dragX, m_y + m_dragY);
        m_drag->Draw(x, y, page);
    }
    return 1;
}
