#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The scroll bar that edits, list boxes and combo boxes own: the slider
// control (CSlider) with the entries' rules. It takes any range, an empty one
// included (a list without rows), and its drag button is as long as the
// arithmetic gives. The buttons have the ids slider id + 10000, + 10001 and
// + 10002 and the slider's id as their messaging id; a change of the value by
// the mouse raises event 14 with the slider's messaging id. The owner gives
// the slider its own id as messaging id (Create does), so the slider's and
// the buttons' events come back to the owner, which hands the button events
// (1 and 2, control id + 10000 or + 10001) to the slider.

#include "corekit/gui/CSlider.h"

// The sub-controls' id offsets under the names the entries use.
enum : long {
    kSliderUpOffset = kSliderUpId,
    kSliderDownOffset = kSliderDownId,
    kSliderDragOffset = kSliderDragId,
};

class CScrollSlider : public CSlider {
public:
    CScrollSlider();

    // The class's own Create stands beside the base's, not instead of it.
    using CControlBase::Create;
    long Create(long id, long x, long y, long w, long h, long min, long max, long value, long page,
        unsigned long flags);
    // An event of the up or down button (control id b) that came back to the
    // slider's owner: handed to the slider, 1. Any other event: 0.
    long TakeButtonEvent(long type, long a, long b, long value, void* data);
};

COREKIT_PUBLIC_END
