/*
 * Sets up a slider that takes any range, and passes the up and down button events its owner hands
 * in to the message handler.
 */
#include "corekit/gui/CScrollSlider.h"

CScrollSlider::CScrollSlider()
{
    m_anyRange = true;
}

long CScrollSlider::Create(
    long id, long x, long y, long w, long h, long min, long max, long value, long page, unsigned long flags)
{
    if (!CSlider::Create(id, x, y, w, h, min, max, value, page, flags))
        return 0;
    // The slider's own events go to its owner under its id.
    SetCntrlMessagingSystem(id);
    return 1;
}

long CScrollSlider::TakeButtonEvent(long type, long a, long b, long value, void* data)
{
    // The drag button's id is not matched, so its events give 0.
    if (b != m_id + kSliderUpId && b != m_id + kSliderDownId)
        return 0;
    GuiMsgHandler(type, a, b, value, data);
    return 1;
}
