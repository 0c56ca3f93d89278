// The clip step shared by every copy, the progress hook, and the sides of
// bitmaps.
#include <algorithm>
#include <limits>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmapBase.h"
#include "corekit/xBlit.h"

namespace {

constexpr long kLongMax = std::numeric_limits<long>::max();
constexpr long kLongMin = std::numeric_limits<long>::min();

// a + b, held at the ends of long instead of overflowing: a position pushed
// past the end of long lies outside every bounds all the same.
long SaturatingAdd(long a, long b)
{
    long sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? kLongMax : kLongMin;
    return sum;
}

} // namespace

bool xClipSpan(long* pos, long* size, long low, long high, long* other)
{
    if (*size < 1 || low > high || *pos > high)
        return false;
    const long end = SaturatingAdd(*pos, *size - 1);
    if (end < low)
        return false;
    if (*pos < low) {
        // end >= low: the cut is at most size - 1 (or pos was positive), so
        // it fits in a long.
        const long cut = low - *pos;
        if (other)
            *other = SaturatingAdd(*other, cut);
        *pos = low;
    }
    // pos .. last is not empty; only a span wider than long holds is cut.
    const long last = std::min(high, end);
    const unsigned long span = static_cast<unsigned long>(last) - static_cast<unsigned long>(*pos);
    *size = span >= static_cast<unsigned long>(kLongMax) ? kLongMax : static_cast<long>(span + 1);
    return true;
}

long xBlitClip(long* sx, long* sy, long* w, long* h, const CRect* srcBounds, long* dx, long* dy, const CRect* dstBounds)
{
    if (!xClipSpan(sx, w, srcBounds->left, srcBounds->right, dx))
        return 0;
    if (!xClipSpan(sy, h, srcBounds->top, srcBounds->bottom, dy))
        return 0;
    if (!xClipSpan(dx, w, dstBounds->left, dstBounds->right, sx))
        return 0;
    if (!xClipSpan(dy, h, dstBounds->top, dstBounds->bottom, sy))
        return 0;
    return 1;
}

void xBlitProgress()
{
    if (glb && glb->loadDataCallback)
        glb->loadDataCallback();
}

CRect xBlitUsableClip(const CBitmapBase& b)
{
    CRect full(0, 0, static_cast<long>(b.width) - 1, static_cast<long>(b.height) - 1);
    CRect clip = b.clip;
    if (b.width == 0 || b.height == 0 || clip.right < clip.left || clip.bottom < clip.top)
        return CRect(0, 0, -1, -1);
    CRect out;
    if (!out.Intersect(&clip, &full))
        return CRect(0, 0, -1, -1);
    return out;
}

TBlitSide xBlitSideOf(const CBitmapBase& b, const CPalette* palette)
{
    TBlitSide side;
    side.pixels = b.data;
    side.pitch = b.pitch;
    side.bounds = xBlitUsableClip(b);
    side.palette = palette;
    xBlitSetLayout(side, b);
    return side;
}
