#pragma once
// The rectangle a drawing covers, as the screens record it for the next
// frame (CMemScreen, CDibScreen, CDxScreen): unclipped by the screen, as a
// CRect holds it.

#include <cstdint>
#include <limits>

#include "corekit/CRect.h"
#include "corekit/xBlit.h"

// x .. x + width - 1, y .. y + height - 1 into area: exact wherever the edges
// fit a CRect's 32 bits, else cut to their range, so that no sum past the end
// of long is formed and no edge wraps round; false when it is empty or lies
// wholly outside that range.
inline bool xScreenArea(long x, long y, long width, long height, CRect& area)
{
    constexpr long kLow = std::numeric_limits<int32_t>::min();
    constexpr long kHigh = std::numeric_limits<int32_t>::max();
    if (!xClipSpan(&x, &width, kLow, kHigh, nullptr) || !xClipSpan(&y, &height, kLow, kHigh, nullptr))
        return false;
    area.Set(x, y, x + width - 1, y + height - 1);
    return true;
}
