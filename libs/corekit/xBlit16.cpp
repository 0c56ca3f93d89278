// Copies from 16-bit direct-colour sources.
#include <cstring>

#include "corekit/xBlitPixel.h"
#include "corekit/xBlitRows.h"

using namespace blit;

// Copies 16-bit words to 16-bit or 24-bit destinations. Both copies clip first, take the key from
// the source's first word and walk the rows, reporting progress as they go. When source and
// destination layouts match, words move unchanged, by whole rows or through a keyed row routine
// fetched once before the loop; otherwise each pixel is split into channels and stored again in
// the destination's layout.
long xBlit16To16(const TBlitSide& src, long sx, long sy, long w, long h, long transparent, long /*dither*/,
    const TBlitSide& dst, long dx, long dy)
{
    if (!xBlitClip(&sx, &sy, &w, &h, &src.bounds, &dx, &dy, &dst.bounds))
        return 0;
    // Read only after the clip has passed: a bitmap side with nothing usable has bounds (0, 0, -1,
    // -1), so the copy has returned before touching its pixels.
    const uint16_t key = Load16(src.pixels);
    const bool same = SameLayout(src, dst);
    const TKeyedRow16 keyedRow = KeyedRow16();
    for (long row = 0; row < h; ++row) {
        RowProgress(row);
        const uint8_t* s = Row(src, sx, sy + row, 2);
        uint8_t* d = Row(dst, dx, dy + row, 2);
        if (same && !transparent) {
            std::memmove(d, s, static_cast<size_t>(w) * 2);
            continue;
        }
        if (same) {
            keyedRow(s, d, w, key);
            continue;
        }
        for (long x = 0; x < w; ++x) {
            uint16_t v = Load16(s + 2 * x);
            // Compared as the raw source word, so another colour that merely repacks to the key's
            // converted value is still copied.
            if (transparent && v == key)
                continue;
            if (!same) {
                v = static_cast<uint16_t>(Pack16(Channel(v, src.redBits, src.redShift),
                    Channel(v, src.greenBits, src.greenShift), Channel(v, src.blueBits, src.blueShift), dst));
            }
            Store16(d + 2 * x, v);
        }
    }
    return 1;
}

long xBlit16To24(const TBlitSide& src, long sx, long sy, long w, long h, long transparent, long /*dither*/,
    const TBlitSide& dst, long dx, long dy)
{
    if (!xBlitClip(&sx, &sy, &w, &h, &src.bounds, &dx, &dy, &dst.bounds))
        return 0;
    const TOffsets24 o = Offsets24(dst);
    const uint16_t key = Load16(src.pixels);
    for (long row = 0; row < h; ++row) {
        RowProgress(row);
        const uint8_t* s = Row(src, sx, sy + row, 2);
        uint8_t* d = Row(dst, dx, dy + row, 3);
        // d advances in the loop header so that a skipped pixel still moves on three bytes.
        for (long x = 0; x < w; ++x, d += 3) {
            uint16_t v = Load16(s + 2 * x);
            if (transparent && v == key)
                continue;
            d[o.r] = static_cast<uint8_t>(Channel(v, src.redBits, src.redShift));
            d[o.g] = static_cast<uint8_t>(Channel(v, src.greenBits, src.greenShift));
            d[o.b] = static_cast<uint8_t>(Channel(v, src.blueBits, src.blueShift));
        }
    }
    return 1;
}
