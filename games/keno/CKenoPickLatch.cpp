#include "CKenoPickLatch.h"

#include "GameTables.h"

long CKenoPickLatch::Pass(long pickMode, long number, long state, bool buttonDown)
{
    if (!buttonDown) {
        m_latched = false;
        return -1;
    }
    if (m_latched)
        return -1;
    // A press is spent where it lands, even off a number, so that dragging
    // it onto the board later picks nothing.
    m_latched = true;
    if (number < 0 || number >= static_cast<long>(kQkNumbers))
        return -1;
    if (pickMode == kPickAny || (pickMode == kPickPicked && state == 1))
        return number;
    return -1;
}
