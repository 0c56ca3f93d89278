// Copies from 8-bit palette-index sources.
#include <cstring>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CPalette.h"
#include "corekit/xBlitPixel.h"

using namespace blit;

// Copies palette indices to 8-bit, 16-bit or 24-bit destinations. Each copy clips first and
// compares raw indices with the source's first byte, so another index holding the same colour is
// still copied. The 8-bit copy moves indices without consulting a palette, the 16-bit copy
// converts the palette into a shared table before its rows, and the 24-bit copy reads the palette
// entry for each pixel.
long xBlit8To8(const TBlitSide& src, long sx, long sy, long w, long h, long transparent, long /*dither*/,
    const TBlitSide& dst, long dx, long dy)
{
    if (!xBlitClip(&sx, &sy, &w, &h, &src.bounds, &dx, &dy, &dst.bounds))
        return 0;
    const uint8_t key = src.pixels[0];
    for (long row = 0; row < h; ++row) {
        RowProgress(row);
        const uint8_t* s = Row(src, sx, sy + row, 1);
        uint8_t* d = Row(dst, dx, dy + row, 1);
        if (!transparent) {
            std::memmove(d, s, static_cast<size_t>(w));
            continue;
        }
        for (long x = 0; x < w; ++x)
            if (s[x] != key)
                d[x] = s[x];
    }
    return 1;
}

long xBlit8To16(const TBlitSide& src, long sx, long sy, long w, long h, long transparent, long /*dither*/,
    const TBlitSide& dst, long dx, long dy)
{
    if (!xBlitClip(&sx, &sy, &w, &h, &src.bounds, &dx, &dy, &dst.bounds))
        return 0;
    uint16_t* table = glb->palette16;
    // Refilled on each call that gets past the clip, because the palette or the destination layout
    // may have changed. The rows below read this shared table to the end, so it must not be
    // rebuilt for another layout or palette meanwhile.
    for (int i = 0; i < 256; ++i) {
        const TRGBA& c = src.palette->entries[i];
        table[i] = static_cast<uint16_t>(Pack16(c.r, c.g, c.b, dst));
    }
    const uint8_t key = src.pixels[0];
    for (long row = 0; row < h; ++row) {
        RowProgress(row);
        const uint8_t* s = Row(src, sx, sy + row, 1);
        uint8_t* d = Row(dst, dx, dy + row, 2);
        for (long x = 0; x < w; ++x)
            if (!transparent || s[x] != key)
                Store16(d + 2 * x, table[s[x]]);
    }
    return 1;
}

long xBlit8To24(const TBlitSide& src, long sx, long sy, long w, long h, long transparent, long /*dither*/,
    const TBlitSide& dst, long dx, long dy)
{
    if (!xBlitClip(&sx, &sy, &w, &h, &src.bounds, &dx, &dy, &dst.bounds))
        return 0;
    const TOffsets24 o = Offsets24(dst);
    const uint8_t key = src.pixels[0];
    for (long row = 0; row < h; ++row) {
        RowProgress(row);
        const uint8_t* s = Row(src, sx, sy + row, 1);
        uint8_t* d = Row(dst, dx, dy + row, 3);
        // d steps in the loop header, so skipped pixels keep source and destination aligned.
        for (long x = 0; x < w; ++x, d += 3) {
            if (transparent && s[x] == key)
                continue;
            const TRGBA& c = src.palette->entries[s[x]];
            d[o.r] = c.r;
            d[o.g] = c.g;
            d[o.b] = c.b;
        }
    }
    return 1;
}
