#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// A scroll bar: an up (left) button, a down (right) button and a drag button
// over a track, holding a range (min to max), a page (the values visible at
// once) and a value between min and the max value, max - page + 1. It raises
// event 14 (kGuiSliderChanged) whenever its input changed the value; SetValue
// and SetRange raise nothing.
//
// Sub-controls (owned): the up button has the id slider id + 10000, the down
// button + 10001, the drag button + 10002 (kSliderUpId and the others below);
// all three send their events to the slider (their messaging id is the
// slider's id), so the slider must sit in the window's control list, or its
// owner (an edit, a list box) must hand those events on to it.
//
// A range with max below min is refused (Create and SetRange answer 0 with
// the current error and keep what they had). A page larger than the range
// is taken: the max value then lies below min and the value stays min.

#include "corekit/gui/CControlBase.h"

class CButton;
class CDragbutton;

// Offsets of the sub-controls' ids from the slider's id.
enum : long {
    kSliderUpId = 10000,
    kSliderDownId = 10001,
    kSliderDragId = 10002,
};
// The shortest drag button.
constexpr long kSliderMinDrag = 6;

class CSlider : public CControlBase {
public:
    CSlider() = default;
    ~CSlider() override;

    // The class's own Create stands beside the base's, not instead of it.
    using CControlBase::Create;
    // Vertical unless flags hold CNTRL_HSLIDER; the thickness (w vertical, h
    // horizontal) is also the buttons' side.
    long Create(long id, long x, long y, long w, long h, long min, long max, long value, long page,
        unsigned long flags);
    long Destroy() override;
    long SetRange(long min, long max, long page);
    long GetRange(long& min, long& max, long& page) const;
    // Clamped to the max value, then to min; no event, no redraw.
    long SetValue(long value);
    long GetValue() const { return m_value; }
    long GetSelected() override { return m_value; }

    long SetPos(long x, long y) override;
    long SetParent(long windowId, CWindowBase* window) override;
    long GuiMsgHandler(long type, long x, long y, long value, void* data) override;
    long Draw(long x, long y, long page) override;
    long Validate() override;
    using CControlBase::Validate;
    long SetState(long state) override;
    long SetCntrlMessagingSystem(long id) override;
    long ClearClipListIndex() override;

    long GetMaxValue() const { return m_maxValue; }
    long GetDragLength() const { return m_dragLength; }
    long GetButtonSize() const { return m_buttonSize; }
    CButton* GetUpButton() const { return m_up; }
    CButton* GetDownButton() const { return m_down; }
    CDragbutton* GetDragButton() const { return m_drag; }
    // Where the drag button starts along the track, from the slider's start.
    long DragOffset() const;

protected:
    // The entries' slider (CScrollSlider) takes any range, an empty one
    // included (a list without rows), and a drag button as long as the
    // arithmetic gives, even past the track.
    bool m_anyRange = false;

    bool IsHorizontal() const { return (m_flags & CNTRL_HSLIDER) != 0; }
    long Length() const { return IsHorizontal() ? m_width : m_height; }
    long ComputeDragLength() const;
    // The value for a pointer at p (window coordinates) along the track.
    long ValueAt(long p) const;
    long Clamp(long value) const;
    void DeleteButtons();

    int32_t m_min = 0;
    int32_t m_max = 0;
    int32_t m_value = 0;
    int32_t m_page = 1;
    int32_t m_maxValue = 0;
    int32_t m_buttonSize = 0;
    int32_t m_dragX = 0;
    int32_t m_dragY = 0;
    int32_t m_dragLength = kSliderMinDrag;
    CButton* m_up = nullptr;
    CButton* m_down = nullptr;
    CDragbutton* m_drag = nullptr;
};

COREKIT_PUBLIC_END
