#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// Pixel helpers of the screen's drawing files (not part of the interface):
// 16-bit words, spans clipped to a range, colours in a mode's layout, and
// the darkening of 5-5-5 colours through the process's shade tables.

#include <algorithm>
#include <cstdint>

#include "corekit/SGlobals.h"
#include "corekit/xBlitPixel.h"

namespace screenpx {

// 16-bit words are read and written the way the blitters do.
using blit::Load16;
using blit::Store16;

// Byte of a 24-bit pixel that holds the channel with this shift.
inline long Byte24(long shift)
{
    return 2 - shift / 8;
}

// A 5-5-5 colour with every channel lowered by n levels (0..31), floored
// at 0. The tables are the fast path; before the program built them the
// same value is computed.
inline uint16_t Darken555(uint16_t c, long n)
{
    if (glb->alphaTable)
        return *(glb->alphaRows[c] - glb->mul9313[n]);
    long r = std::max(0L, ((c >> 10) & 31) - n);
    long g = std::max(0L, ((c >> 5) & 31) - n);
    long b = std::max(0L, (c & 31) - n);
    return static_cast<uint16_t>((r << 10) | (g << 5) | b);
}

// A 5-5-5 colour in the 16-bit layout recorded by Set16Bit.
inline uint16_t From555(uint16_t c)
{
    if (glb->colour555Table)
        return glb->colour555Table[c & 0x7FFF];
    auto level = [](long v, long shift, long loss) { return (v * ((1L << (8 - loss)) - 1) / 31) << shift; };
    return static_cast<uint16_t>(level((c >> 10) & 31, glb->redShift, glb->redLoss)
        | level((c >> 5) & 31, glb->greenShift, glb->greenLoss) | level(c & 31, glb->blueShift, glb->blueLoss));
}

// Shrinks the span pos .. pos + size - 1 to low .. high; false when nothing
// is left. Safe for any values of long.
inline bool ClipSpan(long& pos, long& size, long low, long high)
{
    return xClipSpan(&pos, &size, low, high, nullptr);
}

// c (0..255) + offset (-256..256) clamped to 0..255, by clamp768 once
// the program built it.
inline uint8_t Clamp(long c, long offset)
{
    long i = c + offset + 256;
    if (glb->clamp768[767] == 255)
        return glb->clamp768[i];
    return static_cast<uint8_t>(std::clamp(c + offset, 0L, 255L));
}

} // namespace screenpx

COREKIT_PUBLIC_END
