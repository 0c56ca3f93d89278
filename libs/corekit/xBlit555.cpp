// 5-5-5 words to palette indices through the 15-bit lookup table.
#include "corekit/SGlobals.h"
#include "corekit/xBlitPixel.h"
#include "corekit/xPalLookup15.h"

using namespace blit;

// Turns 5-5-5 words into palette indices by one table read per pixel. The clip comes first, so an
// empty copy never asks for the lookup table; the table must be ready before the first row.
long xBlit555To8(const TBlitSide& src, long sx, long sy, long w, long h, long transparent, long /*dither*/,
    const TBlitSide& dst, long dx, long dy)
{
    if (!xBlitClip(&sx, &sy, &w, &h, &src.bounds, &dx, &dy, &dst.bounds))
        return 0;
    if (!xPaletteLookup15(dst.palette))
        return 0;
    const uint8_t* table = glb->paletteLookup15;
    for (long row = 0; row < h; ++row) {
        RowProgress(row);
        const uint8_t* s = Row(src, sx, sy + row, 2);
        uint8_t* d = Row(dst, dx, dy + row, 1);
        for (long x = 0; x < w; ++x) {
            // The mask drops the unused top bit, keeping the subscript within 0..32767.
            uint8_t index = table[Load16(s + 2 * x) & 0x7FFF];
            if (transparent && index == 0)
                continue;
            d[x] = index;
        }
    }
    return 1;
}
