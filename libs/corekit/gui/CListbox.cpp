/*
 * Shows entry controls as rows of equal height, scrolls them with a slider and turns presses into
 * selections. Create sets the row height and makes the slider; Add and RemoveAll keep the slider's
 * range in step with the entries. A kGuiSliderChanged message sets m_firstVisible, and both the
 * hit test and Draw count their rows from there. m_selected holds the index, m_selectedControl the
 * entry looked up for it.
 */
#include "corekit/gui/CListbox.h"

#include <algorithm>
#include <new>

#include "corekit/SGlobals.h"
#include "corekit/base/CMouseBase.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CScrollSlider.h"
#include "corekit/gui/CStatic.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/CWindowBase.h"
#include "corekit/gui/xGuiParts.h"

CListbox::CListbox() = default;

CListbox::~CListbox()
{
    // The slider goes while the entries and the other members are still whole.
    m_slider.reset();
}

long CListbox::Create(long id, long x, long y, long w, long h, long rowHeight, long flags)
{
    m_entries.DeleteAll();
    Place(id, nullptr, x, y, w, h, 0, flags);
    // The hit test and the slider's range divide by the row height, so it must never be below 1.
    m_rowHeight = static_cast<int32_t>(rowHeight > 0 ? rowHeight : 1);
    if (CWinCtrl* manager = glb ? glb->winCtrl : nullptr) {
        m_look.font = manager->GetDefaultFont();
        SetColors(manager->m_defaultButton[0], manager->m_defaultButton[1], manager->m_defaultButton[2],
            manager->m_defaultButton[3]);
    }
    UseDefaultCursor();
    m_slider.reset(new (std::nothrow) CScrollSlider());
    if (!m_slider)
        return xError_Func(kErrOutOfMemory, nullptr, 0);
    // The slider takes a strip at the right edge: a box at x = 10 that is 200 wide puts a slider
    // of 14 at x = 196. h / m_rowHeight counts the whole rows that fit, so 100 / 16 gives 6.
    m_slider->Create(id, x + w - m_sliderWidth, y, m_sliderWidth, h, 1, 0, 1, h / m_rowHeight, 0);
    m_slider->SetCntrlMessagingSystem(id);
    if (CWindowBase* window = GetWindow())
        m_slider->SetParent(m_windowId, window);
    m_selected = 1;
    m_firstVisible = 1;
    m_selectionTaken = 0;
    m_selectedControl = nullptr;
    return 1;
}

bool CListbox::SliderShown() const
{
    // Six rows of 16 take 96 and fit a height of 100; a seventh makes 112 and brings up the
    // slider.
    return m_entries.Count() * m_rowHeight > m_height;
}

long CListbox::Add(CControlBase* entry)
{
    if (!m_entries.Add(entry))
        return 0;
    entry->SetParent(m_windowId, GetWindow());
    if (m_slider)
        m_slider->SetRange(1, m_entries.Count(), m_height / m_rowHeight);
    // m_selected may name a row that did not exist until now (it is 1 while the list is still
    // empty), so the entry is looked up again after each addition.
    m_selectedControl = m_entries.At(m_selected);
    return 1;
}

long CListbox::Add(char* text)
{
    return xAddTextEntry(*this, text, m_width, m_rowHeight);
}

long CListbox::RemoveAll()
{
    m_entries.DeleteAll();
    // The entry it pointed at has just been deleted. m_selected keeps its number, and Add finds
    // the new entry for it.
    m_selectedControl = nullptr;
    if (m_slider)
        m_slider->SetRange(1, 0, m_height / m_rowHeight);
    m_firstVisible = 1;
    Validate();
    return 1;
}

long CListbox::SetSelected(long index)
{
    if (index < 0 || index > m_entries.Count()) {
        m_selectedControl = m_entries.At(1);
        return 0;
    }
    m_selected = static_cast<int32_t>(index);
    // Index 0 passes the check above and gives null here, as At does outside 1..Count.
    m_selectedControl = m_entries.At(index);
    if (m_slider)
        m_slider->SetValue(index);
    Validate();
    // The event goes out last, when the selection can already be read; its callback may delete the
    // list box, so nothing is touched after it.
    SendEvent(kGuiSelectionChanged);
    return 1;
}

long CListbox::GetFieldHeight(long& height) const
{
    height = m_rowHeight;
    return 1;
}

long CListbox::SetPos(long x, long y)
{
    // The slider holds a position of its own and is moved by the same distance, which must be
    // measured before the base's SetPos.
    xMovePartBy(m_slider.get(), x - m_x, y - m_y);
    return CControlBase::SetPos(x, y);
}

long CListbox::SetSize(long w, long h)
{
    return CControlBase::SetSize(w, h);
}

long CListbox::SetParent(long windowId, CWindowBase* window)
{
    if (m_slider)
        m_slider->SetParent(windowId, window);
    m_entries.SetParent(windowId, window);
    return CControlBase::SetParent(windowId, window);
}

long CListbox::Validate()
{
    if (m_slider)
        m_slider->Validate();
    return CControlBase::Validate();
}

long CListbox::ClearClipListIndex()
{
    if (m_slider)
        m_slider->ClearClipListIndex();
    return CControlBase::ClearClipListIndex();
}

long CListbox::GuiMsgHandler(long type, long a, long b, long value, void* data)
{
    if (m_state == XGUI_DISABLED)
        return 0;
    const TGuiRef self(Life());
    CControlBase::GuiMsgHandler(type, a, b, value, data);
    // The base sees each message first and may raise an event that ends the list box's life.
    if (!self.Alive())
        return 0;
    switch (type) {
    case kGuiMouse: {
        if (m_slider && SliderShown()) {
            const long took = m_slider->GuiMsgHandler(type, a, b, value, data);
            if (!self.Alive())
                return 1;
            if (took) {
                // With the rows disarmed, a button held down on the slider and dragged onto a row
                // selects nothing.
                m_arming = kArmIdle;
                if (glb && glb->mouse && m_slider->GetCursorSlot())
                    glb->mouse->SetCursor(*m_slider->GetCursorSlot(), 0);
                return 1;
            }
        }
        const bool down = (value & 0xFF) == 1;
        const bool over = m_mouseArea.IsPntInRect(a, b);
        long chosen = -1;
        if (over) {
            if (m_arming == kArmIdle && !down) {
                m_arming = kArmArmed;
            } else if (m_arming == kArmArmed && down && !m_selectionTaken) {
                // One press chooses one row, even if the held pointer moves on over others; a pass
                // with the button up makes the next press count.
                m_selectionTaken = 1;
                // With m_y = 20, rows of 16 and m_firstVisible = 3, a press at b = 55 gives 35 /
                // 16 + 3 = row 5. A press below the last entry uses up the press but chooses
                // nothing.
                const long row = (b - m_y) / m_rowHeight + m_firstVisible;
                if (row <= m_entries.Count())
                    chosen = row;
            }
            if (!down)
                m_selectionTaken = 0;
        } else if (!down) {
            m_selectionTaken = 0;
            if (m_state == XGUI_RELEASED)
                m_arming = kArmIdle;
        } else if (m_state == XGUI_HIGHLIGHT) {
            m_selectionTaken = 0;
        }
        Invalidate();
        // Pressing the row already selected raises no event. A zero from SendEvent ends the
        // handler before any member is touched again.
        if (chosen >= 0 && chosen != m_selected) {
            m_selected = static_cast<int32_t>(chosen);
            m_selectedControl = m_entries.At(chosen);
            Validate();
            if (!SendEvent(kGuiSelectionChanged))
                return 0;
        }
        if (over) {
            // Worked out afresh, since the event above may have changed the entries or the
            // scrolling. The entry gets the mouse relative to its row: for the same press, 35 % 16
            // = 3.
            const long row = (b - m_y) / m_rowHeight + m_firstVisible;
            if (CControlBase* entry = m_entries.At(row)) {
                const long took = entry->GuiMsgHandler(kGuiMouse, a - m_x, (b - m_y) % m_rowHeight, value, data);
                // The entry's handler may have destroyed the list box and the entry with it, so
                // self is asked before the entry is.
                if (self.Alive() && took && entry->IsRedrawAsked())
                    Validate();
            }
        }
        return 0;
    }
    case kGuiSliderChanged:
        // Rows count from 1, so a value of 0 must not reach m_firstVisible.
        if (m_slider && m_slider->GetValue() > 0) {
            m_firstVisible = static_cast<int32_t>(m_slider->GetValue());
            Validate();
        }
        return 0;
    case kGuiPressed:
    case kGuiReleased:
        if (m_slider && m_slider->TakeButtonEvent(type, a, b, value, data)) {
            if (self.Alive())
                Invalidate();
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

long CListbox::Draw(long x, long y, long page)
{
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    if (!screen || m_state == XGUI_HIDDEN)
        return CControlBase::Draw(x, y, page);
    const long cx = x + m_x;
    const long cy = y + m_y;
    const TCntrlColor* scheme = m_look.colors[0];
    if (scheme && !(m_flags & (CNTRL_TRANSPARENT | CNTRL_ALPHA)))
        screen->FillRect(cx, cy, m_width, m_height, scheme->color[5]);
    if (m_flags & CNTRL_ALPHA)
        screen->FillRectAlpha(cx, cy, m_width, m_height, m_look.alpha);
    if (scheme && (m_flags & CNTRL_EXTRUDED)) {
        const long r = cx + m_width - 1;
        const long bottom = cy + m_height - 1;
        screen->DrawLine(cx, cy, r, cy, scheme->color[1]);
        screen->DrawLine(cx, cy, cx, bottom, scheme->color[1]);
        screen->DrawLine(cx + m_width - 2, cy, cx + m_width - 2, bottom, scheme->color[0]);
        screen->DrawLine(cx, bottom, r, bottom, scheme->color[0]);
    }
    CRect inner;
    inner.SetXYWH(cx, cy, m_width, m_height);
    if (m_flags & CNTRL_EXTRUDED)
        inner.Inflate(-m_look.bevelSize, -m_look.bevelSize);
    if (m_flags & CNTRL_HASBITMAP)
        DrawBitmapIn(m_look.bitmaps[0], inner);
    // The rows end one pixel before the slider's strip.
    if (SliderShown())
        inner.right = cx + m_width - m_sliderWidth - 1;
    const TCntrlColor* lit = m_look.colors[2];
    for (long r = 0;; ++r) {
        const long index = m_firstVisible + r;
        CControlBase* entry = m_entries.At(index);
        // Stops at the first missing entry or the first row that starts below the box, so a row
        // that fits only in part is still drawn: at height 100 with rows of 16 the seventh starts
        // at 96.
        if (!entry || r * m_rowHeight >= m_height)
            break;
        const long rowTop = cy + r * m_rowHeight;
        screen->PushClip();
        // Each row is clipped to its own height within the inner area, so an entry taller than its
        // row does not spill over the next one.
        screen->SetSubClip(inner.left, std::max<long>(inner.top, rowTop), inner.right,
            std::min<long>(inner.bottom, rowTop + m_rowHeight - 1));
        const bool selected = index == m_selected;
        if (m_flags & CNTRL_HASBITMAP) {
            CBitmap* bitmap = selected ? m_look.bitmaps[2] : m_look.bitmaps[0];
            CRect row;
            row.SetXYWH(inner.left, rowTop, inner.Width() + 1, m_rowHeight);
            DrawBitmapIn(bitmap, row);
        } else if (selected && lit) {
            screen->FillRect(inner.left, rowTop, inner.Width() + 1, m_rowHeight, lit->color[2]);
        }
        long ex = 0, ey = 0;
        entry->GetPos(ex, ey);
        // An entry has no lasting place in the box: it borrows the row's position for this drawing
        // and gets its own back afterwards. m_x and m_y are included because Draw is passed only
        // the origin x and y.
        entry->SetPos(m_x + 1, m_y + r * m_rowHeight);
        entry->Draw(x, y, page);
        entry->SetPos(ex, ey);
        screen->PopClip();
    }
    CControlBase::Draw(x, y, page);
    if (m_slider && SliderShown())
        m_slider->Draw(x, y, page);
    return 1;
}
