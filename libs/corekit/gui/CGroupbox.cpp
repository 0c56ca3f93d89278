/*
 * Lays out, paints and feeds a set of radio buttons and keeps one choice among them. Add turns a
 * button's position from group-relative into the group's own coordinates, and SetPos then moves
 * the buttons by the same distance as the group. Loops run over a Snapshot of m_radios, because a
 * button's event may alter the list or even destroy the group; GuiMsgHandler therefore checks
 * membership before each call to a button and the group's own life after it.
 */
#include "corekit/gui/CGroupbox.h"

#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CKeyboardBase.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CRadiobutton.h"
#include "corekit/gui/CWinCtrl.h"

namespace {

// The radio buttons as they stand, so that events may change the list.
std::vector<CRadiobutton*> Snapshot(CLList& list)
{
    std::vector<CRadiobutton*> radios;
    list.Push();
    for (list.First(); list.Exists(); list.Next())
        radios.push_back(static_cast<CRadiobutton*>(list.Get()));
    list.Pop();
    return radios;
}

} // namespace

CGroupbox::~CGroupbox()
{
    // The radio buttons see that their group died.
    m_radios.KillAll();
}

long CGroupbox::Create(long id, char* text, long x, long y, long w, long h, long flags)
{
    Place(id, text, x, y, w, h, 0, flags);
    m_look.bevelSize = 2;
    CWinCtrl* manager = glb ? glb->winCtrl : nullptr;
    if (manager)
        SetColors(manager->m_defaultFrame[0], manager->m_defaultFrame[1], manager->m_defaultFrame[2],
            manager->m_defaultFrame[3]);
    UseDefaultCursor();
    return 1;
}

long CGroupbox::Add(CRadiobutton* radio)
{
    if (!radio)
        return 0;
    // A radio button always knows its group, so that it can tell it.
    radio->SetParent(m_windowId, GetWindow(), this);
    long rx = 0, ry = 0;
    radio->GetPos(rx, ry);
    // A button placed at (5, 10) and added to a group at (100, 50) is moved to (105, 60).
    radio->SetPos(rx + m_x, ry + m_y);
    const short added = m_radios.InsertLast(radio);
    // The count is taken after the insertion, so a button added to a group that has been emptied
    // counts as the first again.
    if (added && m_radios.GetNumNodes() == 1)
        radio->SetState(kGuiChecked);
    return added;
}

long CGroupbox::Remove(CRadiobutton* radio)
{
    if (!radio || !m_radios.IsItemInList(radio))
        return 0;
    // The button may have joined another group since; its link is cut only while it still points
    // here.
    if (radio->GetGroup() == this)
        radio->SetParent(m_windowId, GetWindow(), nullptr);
    m_radios.Delete(1);
    return 1;
}

long CGroupbox::GetSelected()
{
    for (CRadiobutton* radio : Snapshot(m_radios))
        if (radio->GetState() == kGuiChecked)
            return radio->GetID();
    return -1;
}

long CGroupbox::SetSelected(long id)
{
    long found = 0;
    for (CRadiobutton* radio : Snapshot(m_radios)) {
        const bool chosen = radio->GetID() == id;
        // The loop does not stop at a match, since the buttons after it still have to be
        // unchecked. Two buttons sharing the id would both be checked.
        found |= chosen;
        radio->SetState(chosen ? kGuiChecked : kGuiUnchecked);
    }
    return found;
}

long CGroupbox::SetPos(long x, long y)
{
    // Measured against the old m_x and m_y, so this has to come before the base's SetPos.
    const long dx = x - m_x;
    const long dy = y - m_y;
    for (CRadiobutton* radio : Snapshot(m_radios)) {
        long rx = 0, ry = 0;
        radio->GetPos(rx, ry);
        radio->SetPos(rx + dx, ry + dy);
    }
    return CControlBase::SetPos(x, y);
}

long CGroupbox::SetParent(long windowId, CWindowBase* window)
{
    CControlBase::SetParent(windowId, window);
    for (CRadiobutton* radio : Snapshot(m_radios))
        radio->SetParent(windowId, window, this);
    return 1;
}

long CGroupbox::Validate()
{
    xGuiNoteChange();
    for (CRadiobutton* radio : Snapshot(m_radios))
        radio->Validate();
    m_redrawAsked = 1;
    return 1;
}

long CGroupbox::ClearClipListIndex()
{
    CControlBase::ClearClipListIndex();
    for (CRadiobutton* radio : Snapshot(m_radios))
        radio->ClearClipListIndex();
    return 1;
}

long CGroupbox::GuiMsgHandler(long type, long x, long y, long value, void* data)
{
    if (m_state == XGUI_DISABLED || m_state == XGUI_HIDDEN)
        return 0;
    // Taken before any button is called; once it reports the group dead, no member may be touched.
    const TGuiRef self(Life());
    if (type == kGuiKey) {
        long taken = 0;
        for (CRadiobutton* radio : Snapshot(m_radios)) {
            // An earlier button's event may have removed this one, and perhaps deleted it, so it
            // is looked up before it is used.
            if (!m_radios.IsItemInList(radio))
                continue;
            taken |= radio->GuiMsgHandler(type, x, y, value, data);
            if (!self.Alive())
                return 1;
        }
        // The group's own hot key is tried after the buttons; if it does not match, the answer is
        // what the buttons returned between them.
        return HandleHotKey(value, m_pendingState, m_pendingState, false) ? 1 : taken;
    }
    if (type == kGuiRadioChecked) {
        for (CRadiobutton* radio : Snapshot(m_radios)) {
            // Here y carries the id of the button just checked: with ids 1, 2, 3 and y = 2,
            // buttons 1 and 3 are told to uncheck.
            if (!m_radios.IsItemInList(radio) || radio->GetID() == y)
                continue;
            radio->GuiMsgHandler(kGuiUncheckedEvent, x, y, value, data);
            if (!self.Alive())
                return 1;
        }
        return 1;
    }
    if (type != kGuiMouse)
        return 0;
    for (CRadiobutton* radio : Snapshot(m_radios)) {
        if (!m_radios.IsItemInList(radio))
            continue;
        const long answer = radio->GuiMsgHandler(type, x, y, value, data);
        if (!self.Alive())
            return 1;
        if (answer == 1) {
            // The first button to answer 1 ends the pass and lends its cursor to the group; the
            // group's own arming stays as it was.
            m_cursorSlot = radio->GetCursorSlot();
            return 1;
        }
    }
    UseDefaultCursor();
    const bool leftDown = (value & 0xFF) == 1;
    long result = 0;
    if (m_mouseArea.IsPntInRect(x, y)) {
        // A press on the group's free area counts as taken only after a pass over it with the
        // button up. Leaving with the button up disarms, unless the hot key holds the arming.
        if (m_arming == kArmIdle && !leftDown)
            m_arming = kArmArmed;
        else if (m_arming == kArmArmed && leftDown)
            result = 1;
    } else if (!leftDown && m_arming != kArmHotKey) {
        m_arming = kArmIdle;
    }
    Invalidate();
    return result;
}

long CGroupbox::Draw(long x, long y, long page)
{
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    if (!screen || m_state == XGUI_HIDDEN)
        return CControlBase::Draw(x, y, page);
    const long cx = x + m_x;
    const long cy = y + m_y;
    TCntrlColor* scheme = StateColors(m_state);
    if (scheme && !(m_flags & (CNTRL_TRANSPARENT | CNTRL_ALPHA)))
        screen->FillRect(cx, cy, m_width, m_height, scheme->color[4]);
    if (m_flags & CNTRL_ALPHA)
        screen->FillRectAlpha(cx, cy, m_width, m_height, m_look.alpha);
    if (scheme && (m_flags & CNTRL_EXTRUDED)) {
        const long r = cx + m_width - 2;
        const long b = cy + m_height - 1;
        screen->DrawLine(cx, cy, r, cy, scheme->color[1]);
        screen->DrawLine(cx, cy, cx, b, scheme->color[1]);
        screen->DrawLine(r, cy, r, b, scheme->color[0]);
        screen->DrawLine(cx, b, r, b, scheme->color[0]);
    }
    if (m_flags & CNTRL_HASBITMAP) {
        CRect inner;
        inner.SetXYWH(cx, cy, m_width, m_height);
        inner.Inflate(-m_look.bevelSize, -m_look.bevelSize);
        DrawBitmapIn(StateBitmap(m_state), inner);
    }
    CControlBase::Draw(x, y, page);
    // The buttons get the same origin as the group, because their positions already include the
    // group's.
    for (CRadiobutton* radio : Snapshot(m_radios))
        radio->Draw(x, y, page);
    return 1;
}
