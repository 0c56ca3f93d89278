// The clip step shared by every copy, the progress hook, and the sides of
// bitmaps.
#include <algorithm>

#include "corekit/ansi/CBitmapBase.h"
#include "corekit/win/SGlobals.h"
#include "corekit/xBlit.h"

namespace {

// Clips one axis of one side; a cut at the start moves the other side.
bool ClipAxis(long* pos, long* size, long low, long high, long* other)
{
    long end = *pos + *size - 1;
    if (end < low || *pos > high)
        return false;
    if (*pos < low) {
        *other += low - *pos;
        *pos = low;
    }
    *size = std::min(high, end) - *pos + 1;
    return *size > 0;
}

} // namespace

long xBlitClip(long* sx, long* sy, long* w, long* h, const CRect* srcBounds, long* dx, long* dy, const CRect* dstBounds)
{
    if (!ClipAxis(sx, w, srcBounds->left, srcBounds->right, dx))
        return 0;
    if (!ClipAxis(sy, h, srcBounds->top, srcBounds->bottom, dy))
        return 0;
    if (!ClipAxis(dx, w, dstBounds->left, dstBounds->right, sx))
        return 0;
    if (!ClipAxis(dy, h, dstBounds->top, dstBounds->bottom, sy))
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
