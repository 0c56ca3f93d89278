/*
 * Shows one selected entry in a box and lets the user pick another from a list that drops below
 * it. GuiMsgHandler offers mouse input to the drop button, then the open list's slider, then the
 * rows and the box. It leaves the outcome in the pending state and the row indexes, and Invalidate
 * and Validate then ask for the redraw that Draw carries out. Button and slider events are handled
 * there too, and a released drop button leads to Toggle. m_selectedControl points into the entry
 * list, so it must be refreshed whenever the list or m_selected changes. Create must run first,
 * because input and drawing need the drop button.
 */
#include "corekit/gui/CCombobox.h"

#include <algorithm>
#include <new>

#include "corekit/SGlobals.h"
#include "corekit/base/CMouseBase.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CButton.h"
#include "corekit/gui/CScrollSlider.h"
#include "corekit/gui/CStatic.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/CWindowBase.h"
#include "corekit/gui/xGuiParts.h"

namespace {

// Space the list keeps around its rows.
constexpr long kListMargin = 6;

} // namespace

CCombobox::CCombobox() = default;

CCombobox::~CCombobox()
{
    CCombobox::Destroy();
}

// Starts afresh: old entries are deleted, and both parts are replaced by new ones at positions
// derived from the box. A failed allocation returns through the error handler before either part
// is set up.
long CCombobox::Create(long id, long x, long y, long w, long h, long dropHeight, short hotkey, long flags)
{
    m_entries.DeleteAll();
    m_selectedControl = nullptr;
    Place(id, nullptr, x, y, w, h, hotkey, flags);
    m_dropHeight = static_cast<int32_t>(dropHeight);
    CWinCtrl* manager = glb ? glb->winCtrl : nullptr;
    if (manager) {
        m_look.font = manager->GetDefaultFont();
        SetColors(manager->m_defaultButton[0], manager->m_defaultButton[1], manager->m_defaultButton[2],
            manager->m_defaultButton[3]);
    }
    UseDefaultCursor();
    m_listRect.SetXYWH(x, y + h, w, dropHeight);
    m_dropButton.reset(new (std::nothrow) CButton());
    m_slider.reset(new (std::nothrow) CScrollSlider());
    if (!m_dropButton || !m_slider)
        return xError_Func(kErrOutOfMemory, nullptr, 0);
    // The button sits inside the bevel at the right end. With x 10, w 100, button width 14 and
    // bevel 1 it starts at 95 and ends just before the bevel.
    const long bevel = m_look.bevelSize;
    m_dropButton->Create(id + kComboDropOffset, nullptr, x + w - m_buttonWidth - bevel, y + bevel, m_buttonWidth,
        h - 2 * bevel, 0, CNTRL_EXTRUDED);
    m_dropButton->SetFlag(CNTRL_HASBITMAP | CNTRL_BMTRANS);
    if (manager) {
        CBitmap* const* drop = manager->m_defaultDrop;
        m_dropButton->SetBitmap(drop[0], drop[1], drop[2], drop[3]);
    }
    // The part sends its events under the combo box's id while keeping its own control id, which
    // is how GuiMsgHandler can tell a drop button release from others.
    m_dropButton->SetCntrlMessagingSystem(id);
    const long rows = h > 0 ? dropHeight / h : 0;
    m_slider->Create(id, x + w - 16, y + h, m_buttonWidth, dropHeight - 3, 1, 0, 1, rows, 0);
    m_slider->SetCntrlMessagingSystem(id);
    // The parts are made here, so a parent set before Create has not reached them yet.
    if (CWindowBase* window = GetWindow()) {
        m_dropButton->SetParent(m_windowId, window);
        m_slider->SetParent(m_windowId, window);
    }
    // Row indexes count from 1 even while the list is empty; m_selectedControl stays null until
    // Add finds an entry at index 1.
    m_selected = m_firstVisible = m_highlightRow = m_hoverRow = 1;
    m_open = 0;
    m_pressedInList = 0;
    m_sliderNeeded = 0;
    return 1;
}

// m_selectedControl is cleared along with the entries because it points at one of them. Calling
// this again finds the parts already gone.
long CCombobox::Destroy()
{
    m_slider.reset();
    m_dropButton.reset();
    m_entries.DeleteAll();
    m_selectedControl = nullptr;
    return CControlBase::Destroy();
}

// Rows are m_height - 2 high. With a height of 20 and a drop height of 100, five entries need 5 *
// 18 + 6 = 96 and fit, while six need 114 and bring in the slider.
void CCombobox::UpdateNeed()
{
    m_sliderNeeded = m_entries.Count() * (m_height - 2) + kListMargin > m_dropHeight ? 1 : 0;
}

// Ownership passes only when the entry list accepts the control. The need for a slider and its
// range are worked out again for the new count.
long CCombobox::Add(CControlBase* entry)
{
    if (!m_entries.Add(entry))
        return 0;
    entry->SetParent(m_windowId, GetWindow());
    UpdateNeed();
    if (m_slider)
        m_slider->SetRange(1, m_entries.Count(), m_height > 0 ? m_dropHeight / m_height : 0);
    // The first entry added becomes the one shown, since m_selected is already 1 at that point.
    m_selectedControl = m_entries.At(m_selected);
    return 1;
}

long CCombobox::Add(char* text)
{
    return xAddTextEntry(*this, text, m_width, m_height);
}

// Returns 1 for an empty list too. No selection event is raised, even when the entry removed was
// the selected one.
long CCombobox::DeleteFirst()
{
    if (m_entries.Count() == 0)
        return 1;
    m_entries.DeleteFirst();
    UpdateNeed();
    if (m_slider)
        m_slider->SetRange(
            1, m_entries.Count(), (m_height > 0 ? m_dropHeight / m_height : 0) + 1);
    // Each index steps down with its entry: selection 3 becomes 2 and still means the same
    // control. An index of 1 stays, and so passes to the entry that moves up.
    for (int32_t* index : { &m_selected, &m_firstVisible, &m_highlightRow, &m_hoverRow })
        if (*index > 1)
            --*index;
    m_selectedControl = m_entries.At(m_selected) ? m_entries.At(m_selected) : m_entries.At(1);
    Validate();
    return 1;
}

// An index out of range falls back to the first entry without an event or a redraw request. A
// valid index raises the event even when it equals the present selection, unlike a choice made
// with the mouse.
long CCombobox::SetSelected(long index)
{
    if (index < 0 || index > m_entries.Count()) {
        m_selected = 1;
        m_selectedControl = m_entries.At(1);
        return 0;
    }
    m_selected = static_cast<int32_t>(index);
    m_selectedControl = m_entries.At(index);
    Validate();
    // The handler of this event may delete the combo box, so no member is touched after it.
    SendEvent(kGuiSelectionChanged);
    return 1;
}

// With a height of 20 and a drop height of 100, three entries take 54, and 54 + 6 is below 98, so
// the list is 55 high. Six entries take 108, so the height is capped at 98. An empty list still
// gives 1.
long CCombobox::ListHeight() const
{
    const long rows = m_entries.Count() * (m_height - 2);
    if (rows + kListMargin < m_dropHeight - 2)
        return rows + 1;
    return m_dropHeight - 2;
}

// The open area reaches down by the full drop height even when fewer rows are drawn.
// ScreenRect(true) adds the button border if the control has one.
CRect CCombobox::OpenArea() const
{
    CRect area = ScreenRect(true);
    if (m_open)
        area.bottom = std::max<long>(area.bottom, area.top + m_height + std::max<long>(m_dropHeight, ListHeight()));
    return area;
}

void CCombobox::Close()
{
    // The area has to be taken before m_open is cleared, because OpenArea leaves the list out once
    // it is closed.
    const CRect area = OpenArea();
    m_open = 0;
    m_pressedInList = 0;
    // Only the pending state is set here; the callers make it current with Invalidate.
    m_pendingState = XGUI_RELEASED;
    if (CScreenBase* screen = glb ? glb->activeScreen : nullptr)
        screen->AddClearAreaGui(area.left, area.top, area.right, area.bottom);
}

long CCombobox::Toggle()
{
    if (!m_open) {
        // The list opens scrolled towards the selected entry. The value is read back so that the
        // first visible row agrees with what the slider really holds.
        if (m_sliderNeeded && m_slider) {
            m_slider->SetValue(m_selected);
            m_firstVisible = static_cast<int32_t>(m_slider->GetValue());
        }
        m_open = 1;
        m_pendingState = XGUI_PRESSED;
        if (m_selectedControl)
            m_selectedControl->SetState(XGUI_RELEASED);
    } else {
        Close();
    }
    // Invalidate does nothing when the pending state equals the current one, so Validate follows
    // to get the redraw in that case as well.
    Invalidate();
    Validate();
    return 1;
}

// Returns 0 when the message was not used, 1 when the box or drop button took it, and 2 when the
// list, the slider or a part's event did. Mouse coordinates are compared with m_x and m_y, so they
// are in the window's space.
long CCombobox::GuiMsgHandler(long type, long a, long b, long value, void* data)
{
    if (m_state == XGUI_DISABLED || !m_dropButton || !m_slider)
        return 0;
    // Events sent from here or from a part can delete the combo box. This reference is tested
    // after such calls, before members are used again.
    const TGuiRef self(Life());
    switch (type) {
    case kGuiKey:
        if (m_selectedControl)
            m_selectedControl->GuiMsgHandler(type, a, b, value, data);
        return 0;
    case kGuiPressed:
        if (m_sliderNeeded && m_slider->TakeButtonEvent(type, a, b, value, data)) {
            if (self.Alive())
                Invalidate();
            return 2;
        }
        return 0;
    case kGuiReleased:
        // For part events b holds the sending control's id.
        if (b == m_id + kComboDropOffset) {
            Toggle();
            return 2;
        }
        return 0;
    case kGuiSliderChanged:
        if (m_sliderNeeded) {
            m_firstVisible = static_cast<int32_t>(std::max<long>(1, m_slider->GetValue()));
            Validate();
            return 2;
        }
        return 0;
    case kGuiMouse:
        break;
    default:
        return 0;
    }
    const bool down = (value & 0xFF) == 1;
    // The drop button comes first, since it lies inside the box's mouse area and a press on it
    // must not count as a press on the box.
    if (m_dropButton->GuiMsgHandler(type, a, b, value, data) == 1) {
        if (self.Alive() && glb && glb->mouse && m_dropButton->GetCursorSlot())
            glb->mouse->SetCursor(*m_dropButton->GetCursorSlot(), 0);
        return 1;
    }
    if (!self.Alive())
        return 1;
    long result = 0;
    long chosen = -1;
    long hover = m_hoverRow;
    const long rowHeight = std::max<long>(1, m_height - 2);
    if (m_open) {
        // The slider covers the right end of the rows, so it gets the mouse before they do.
        if (m_sliderNeeded) {
            const long took = m_slider->GuiMsgHandler(type, a, b, value, data);
            if (!self.Alive())
                return 2;
            if (took) {
                m_arming = kArmIdle;
                if (glb && glb->mouse && m_slider->GetCursorSlot())
                    glb->mouse->SetCursor(*m_slider->GetCursorSlot(), 0);
                return 2;
            }
        }
        CRect list;
        list.SetXYWH(m_x, m_y + m_height, m_width, ListHeight());
        if (list.IsPntInRect(a, b)) {
            result = 2;
            // Rows follow the pointer only after the mouse has been seen with its button up. A
            // button still held from elsewhere therefore does not start the highlight.
            if (m_arming == kArmIdle && !down)
                m_arming = kArmArmed;
            if (m_arming == kArmArmed) {
                // With m_y 10, m_height 20, rows of 18 and first visible row 4, a pointer at 70
                // gives (70 - 30) / 18 = 2, hence row 6. Below the last entry the earlier hover
                // row is kept.
                const long row = (b - m_y - m_height) / rowHeight + m_firstVisible;
                if (row >= 1 && row <= m_entries.Count())
                    hover = row;
            }
            // The choice is made on release, and only after a press seen inside the list; just
            // moving over the rows with the button up selects nothing.
            if (down) {
                m_pressedInList = 1;
            } else if (m_pressedInList) {
                if (hover >= 1 && hover <= m_entries.Count())
                    chosen = hover;
                Close();
            }
        } else if (!m_mouseArea.IsPntInRect(a, b)) {
            if (!down)
                m_arming = kArmIdle;
            else if (m_arming != kArmArmed)
                Close();
        }
    }
    if (result == 0 && m_mouseArea.IsPntInRect(a, b)) {
        if (!m_open) {
            m_pendingState = XGUI_HIGHLIGHT;
            result = 1;
        }
        if (m_arming == kArmIdle && !down) {
            m_arming = kArmArmed;
        } else if (m_arming == kArmArmed && down) {
            // With the list open, a press on the box closes it; with the list closed, the press
            // goes to the selected entry's own handler.
            if (m_open) {
                Close();
                result = 1;
            } else if (m_selectedControl && m_selectedControl->GuiMsgHandler(type, a, b, value, data)) {
                result = 1;
            }
            if (!self.Alive())
                return 1;
        }
    } else if (result == 0) {
        if (!down) {
            if (m_state == XGUI_RELEASED) {
                if (m_selectedControl)
                    m_selectedControl->SetState(XGUI_RELEASED);
                m_arming = kArmIdle;
            }
        } else if (m_state == XGUI_HIGHLIGHT && m_selectedControl) {
            m_selectedControl->SetState(XGUI_RELEASED);
        }
    }
    // Makes the pending state set above, or by Close, current before any event goes out.
    Invalidate();
    // Choosing the row that is already selected closes the list but raises no event.
    if (chosen >= 0 && chosen != m_selected) {
        m_selected = static_cast<int32_t>(chosen);
        m_selectedControl = m_entries.At(chosen);
        Validate();
        if (!SendEvent(kGuiSelectionChanged))
            return result;
    }
    if (hover != m_hoverRow) {
        m_hoverRow = static_cast<int32_t>(hover);
        m_highlightRow = static_cast<int32_t>(hover);
        Validate();
    }
    return result;
}

// The parts move by the same distance as the box, which must be measured before the base class
// overwrites m_x and m_y. Entries are left alone, because Draw places them each time.
long CCombobox::SetPos(long x, long y)
{
    const long dx = x - m_x;
    const long dy = y - m_y;
    xMovePartBy(m_dropButton.get(), dx, dy);
    xMovePartBy(m_slider.get(), dx, dy);
    m_listRect.SetXYWH(x, y + m_height, m_width, m_dropHeight);
    return CControlBase::SetPos(x, y);
}

long CCombobox::SetSize(long w, long h)
{
    return CControlBase::SetSize(w, h);
}

// Entries, drop button and slider are told as well, so that all of them look up the same window.
long CCombobox::SetParent(long windowId, CWindowBase* window)
{
    m_entries.SetParent(windowId, window);
    if (m_dropButton)
        m_dropButton->SetParent(windowId, window);
    if (m_slider)
        m_slider->SetParent(windowId, window);
    return CControlBase::SetParent(windowId, window);
}

long CCombobox::ClearClipListIndex()
{
    if (m_slider)
        m_slider->ClearClipListIndex();
    if (m_dropButton)
        m_dropButton->ClearClipListIndex();
    return CControlBase::ClearClipListIndex();
}

// The base class covers the box only, so an open list adds its own area here.
long CCombobox::Validate()
{
    if (m_open) {
        if (CScreenBase* screen = glb ? glb->activeScreen : nullptr) {
            const CRect area = OpenArea();
            screen->AddShadowArea(area.left, area.top, area.right, area.bottom);
        }
    }
    return CControlBase::Validate();
}

// While the list is open, an area that touches only the list must still be recorded, or the list
// would not be drawn again there.
long CCombobox::Validate(CRect* area, long index)
{
    if (!area)
        return 0;
    if (!m_open)
        return CControlBase::Validate(area, index);
    return RecordPart(OpenArea(), *area);
}

// Draws from back to front: face, selected entry, open list, bevel lines, then the parts. x and y
// are the offset added to the control's own position.
long CCombobox::Draw(long x, long y, long page)
{
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    if (!screen || m_state == XGUI_HIDDEN || !m_dropButton)
        return CControlBase::Draw(x, y, page);
    const long cx = x + m_x;
    const long cy = y + m_y;
    const TCntrlColor* scheme = m_look.colors[m_state == XGUI_DISABLED ? 3 : 0];
    const TCntrlColor* released = m_look.colors[0];
    if (scheme && !(m_flags & (CNTRL_TRANSPARENT | CNTRL_ALPHA)))
        screen->FillRect(cx, cy, m_width, m_height, scheme->color[2]);
    if (m_flags & CNTRL_ALPHA)
        screen->FillRectAlpha(cx, cy, m_width, m_height, m_look.alpha);
    if (m_flags & CNTRL_HASBITMAP)
        DrawBitmap(m_state == XGUI_DISABLED ? m_look.bitmaps[3] : m_look.bitmaps[0], cx, cy);
    const long bevel = m_look.bevelSize;
    // Entries have no lasting place of their own: each is moved to its spot, drawn and moved back.
    // The position is without the x and y offset, which the entry's Draw receives separately.
    auto drawEntry = [&](CControlBase* entry, long ex, long ey) {
        long ox = 0, oy = 0;
        entry->GetPos(ox, oy);
        entry->SetPos(ex, ey);
        entry->Draw(x, y, page);
        entry->SetPos(ox, oy);
    };
    if (m_selectedControl) {
        screen->PushClip();
        screen->SetSubClip(cx + bevel, cy + bevel, cx + m_width - 1 - bevel, cy + m_height - 1 - bevel);
        drawEntry(m_selectedControl, m_x + 3, m_y);
        screen->PopClip();
    }
    const long listTop = cy + m_height;
    const long listHeight = ListHeight();
    if (m_open && listHeight > 0) {
        if (released && !(m_flags & (CNTRL_TRANSPARENT | CNTRL_ALPHA)))
            screen->FillRect(cx, listTop, m_width, listHeight, released->color[5]);
        if (m_flags & CNTRL_ALPHA)
            screen->FillRectAlpha(cx, listTop, m_width, listHeight, m_look.alpha);
        // With the bevel size of 1 that Place sets, this equals the m_height - 2 of the hit test,
        // so the drawn rows match the rows under the pointer.
        const long rowHeight = std::max<long>(1, m_height - 2 * bevel);
        const TCntrlColor* lit = m_look.colors[2];
        const long rightEdge = cx + m_width - 1 - ((m_sliderNeeded) ? 16 : 2);
        for (long r = 0;; ++r) {
            // Drawing ends after the last entry or at the drop height. With a height of 20 and a
            // drop height of 100, row offset 5 gives 96 and is drawn, while 6 gives 114 and stops
            // the loop.
            CControlBase* entry = m_entries.At(m_firstVisible + r);
            if (!entry || r * (m_height - 2) + kListMargin > m_dropHeight)
                break;
            const long rowTop = listTop + 1 + r * rowHeight;
            // Each row is clipped to the part of it inside the list, so the last one may show only
            // in part.
            screen->PushClip();
            screen->SetSubClip(cx + 2, std::max(listTop + 1, rowTop), rightEdge,
                std::min(listTop + listHeight - 2, rowTop + rowHeight - 1));
            const bool highlighted = m_firstVisible + r == m_highlightRow;
            if (m_flags & CNTRL_HASBITMAP) {
                CRect row;
                row.SetXYWH(cx + 2, rowTop, m_width - 4, rowHeight);
                DrawBitmapIn(highlighted ? m_look.bitmaps[2] : m_look.bitmaps[0], row);
            } else if (highlighted && lit) {
                screen->FillRect(cx + 2, rowTop, m_width - 4, rowHeight, lit->color[2]);
            }
            // Taking y off again turns the screen row into the window position that drawEntry
            // expects.
            drawEntry(entry, m_x + 3, rowTop - y - 1);
            screen->PopClip();
        }
    }
    if (released && (m_flags & CNTRL_EXTRUDED)) {
        const long r = cx + m_width - 1;
        const long bottom = cy + m_height - 1;
        screen->DrawLine(cx, cy, r, cy, released->color[3]);
        screen->DrawLine(cx, cy, cx, bottom, released->color[3]);
        screen->DrawLine(r, cy, r, bottom, released->color[1]);
        screen->DrawLine(cx, bottom, r, bottom, released->color[1]);
        if (m_open && listHeight > 0) {
            const long lb = listTop + listHeight - 1;
            // Outer lines colour 1, inner lines colour 3.
            screen->DrawLine(cx, listTop, cx, lb, released->color[1]);
            screen->DrawLine(r, listTop, r, lb, released->color[1]);
            screen->DrawLine(cx, lb, r, lb, released->color[1]);
            screen->DrawLine(cx + 1, listTop, cx + 1, lb - 1, released->color[3]);
            screen->DrawLine(r - 1, listTop, r - 1, lb - 1, released->color[3]);
            screen->DrawLine(cx + 1, lb - 1, r - 1, lb - 1, released->color[3]);
        }
    }
    // The base call marks the redraw request as served. The parts come last so that the face and
    // the rows do not cover them.
    CControlBase::Draw(x, y, page);
    m_dropButton->Draw(x, y, page);
    if (m_open && m_sliderNeeded && m_slider)
        m_slider->Draw(x, y, page);
    return 1;
}
