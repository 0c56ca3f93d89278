#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The scroll bar that edits, list boxes and combo boxes own: a range, a page
// and a value, an up (left) button, a down (right) button and a drag button
// over a track. Its operations and events are those of the slider control
// (CSlider): the buttons have the ids slider id + 10000, + 10001 and + 10002
// and the slider's id as their messaging id; a change of the value by the
// mouse raises event 14 with the slider's messaging id. The owner gives the
// slider its own id as messaging id, so the slider's and the buttons' events
// come back to the owner, which hands the button events (1 and 2, control id
// + 10000 or + 10001) to the slider.
//
// Kept apart from CSlider so that the entry controls do not depend on the
// slider control's own file; both share the same interface.

#include <memory>

#include "corekit/gui/CControlBase.h"

class CButton;
class CDragbutton;

// Ids of a slider's parts, added to the slider's id.
enum : long {
    kSliderUpOffset = 10000,
    kSliderDownOffset = 10001,
    kSliderDragOffset = 10002,
};

class CScrollSlider : public CControlBase {
public:
    CScrollSlider();
    ~CScrollSlider() override;

    long Create(long id, long x, long y, long w, long h, long min, long max, long value, long page,
        unsigned long flags);
    long SetRange(long min, long max, long page);
    // Clamped to the maximum value (max - page + 1), then to min. No event.
    long SetValue(long value);
    long GetValue() const { return m_value; }
    long GetRange(long& min, long& max, long& page) const;
    long GetMaxValue() const { return m_maxValue; }
    long GetDragLength() const { return m_dragLength; }

    long Destroy() override;
    long SetPos(long x, long y) override;
    long SetParent(long windowId, CWindowBase* window) override;
    long GuiMsgHandler(long type, long a, long b, long value, void* data) override;
    long Draw(long x, long y, long page) override;
    long Validate() override;
    using CControlBase::Validate;
    long SetState(long state) override;
    long SetCntrlMessagingSystem(long id) override;
    long ClearClipListIndex() override;
    long GetSelected() override { return m_value; }
    // An event of the up or down button (control id b) that came back to the
    // slider's owner: handed to the slider, 1. Any other event: 0.
    long TakeButtonEvent(long type, long a, long b, long value, void* data);

    CButton* GetUpButton() const { return m_up.get(); }
    CButton* GetDownButton() const { return m_down.get(); }
    CDragbutton* GetDragButton() const { return m_drag.get(); }

private:
    bool Horizontal() const { return (m_flags & CNTRL_HSLIDER) != 0; }
    // Length along the track and the slider's start on it (window coordinates).
    long Length() const { return Horizontal() ? m_width : m_height; }
    long Start() const { return Horizontal() ? m_x : m_y; }
    void UpdateDragLength();
    // The value a pointer position along the track stands for (unclamped).
    long ValueAt(long position) const;
    long Clamp(long value) const;

    int32_t m_min = 0;
    int32_t m_max = 0;
    int32_t m_value = 0;
    int32_t m_page = 1;
    int32_t m_maxValue = 0;
    int32_t m_buttonSize = 0;
    int32_t m_dragX = 0;
    int32_t m_dragY = 0;
    int32_t m_dragLength = 6;
    // Owned.
    std::unique_ptr<CButton> m_up;
    std::unique_ptr<CButton> m_down;
    std::unique_ptr<CDragbutton> m_drag;
};

COREKIT_PUBLIC_END
