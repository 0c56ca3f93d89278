// Copies from 24-bit direct-colour sources, and the key passes that follow a
// whole-picture conversion of one.
#include <algorithm>
#include <cstring>

#include "corekit/ansi/CPalette.h"
#include "corekit/xBlitPixel.h"
#include "corekit/xBlitRows.h"

using namespace blit;

namespace {

// Converts 24-bit pixels to 8, 16 or 24 bits, and repairs the colour key after an unkeyed
// conversion of a whole picture. The copies clip, find the byte offsets of the source channels,
// then go row by row. A conversion that loses colour depth can give other pixels the key's value;
// the key passes therefore read the 24-bit source again beside the converted picture, which must
// already be filled in, and separate the two.
struct TColour {
    uint8_t r, g, b;
};

inline TColour Read24(const uint8_t* p, const TOffsets24& o)
{
    return { p[o.r], p[o.g], p[o.b] };
}

inline bool Equal3(const uint8_t* a, const uint8_t* b)
{
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

long NearestIndex(const CPalette* palette, const TColour& c)
{
    TRGBA colour(c.r, c.g, c.b);
    return palette->FindMatch(&colour);
}

} // namespace

long xBlit24To8(const TBlitSide& src, long sx, long sy, long w, long h, long transparent, long /*dither*/,
    const TBlitSide& dst, long dx, long dy)
{
    if (!xBlitClip(&sx, &sy, &w, &h, &src.bounds, &dx, &dy, &dst.bounds))
        return 0;
    const TOffsets24 o = Offsets24(src);
    // The key goes through the same palette search as the pixels, so the two can be compared as
    // indices.
    const long keyIndex = NearestIndex(dst.palette, Read24(src.pixels, o));
    for (long row = 0; row < h; ++row) {
        RowProgress(row);
        const uint8_t* s = Row(src, sx, sy + row, 3);
        uint8_t* d = Row(dst, dx, dy + row, 1);
        for (long x = 0; x < w; ++x, s += 3) {
            long index = NearestIndex(dst.palette, Read24(s, o));
            if (transparent && index == keyIndex)
                continue;
            d[x] = static_cast<uint8_t>(index);
        }
    }
    return 1;
}

// Has three row loops: keyed, dithered and plain. The key test comes first, so a keyed copy is
// never dithered. It compares all three source bytes before any bits are dropped: with 5 bits a
// channel, 8 and 15 both pack to 1, yet only an exact match is skipped.
long xBlit24To16(const TBlitSide& src, long sx, long sy, long w, long h, long transparent, long dither,
    const TBlitSide& dst, long dx, long dy)
{
    if (!xBlitClip(&sx, &sy, &w, &h, &src.bounds, &dx, &dy, &dst.bounds))
        return 0;
    const TOffsets24 o = Offsets24(src);
    const long rLoss = 8 - dst.redBits, gLoss = 8 - dst.greenBits, bLoss = 8 - dst.blueBits;
    for (long row = 0; row < h; ++row) {
        RowProgress(row);
        const uint8_t* s = Row(src, sx, sy + row, 3);
        uint8_t* d = Row(dst, dx, dy + row, 2);
        if (transparent) {
            for (long x = 0; x < w; ++x, s += 3) {
                if (Equal3(s, src.pixels))
                    continue;
                Store16(d + 2 * x, static_cast<uint16_t>(Pack16(s[o.r], s[o.g], s[o.b], dst)));
            }
        } else if (dither) {
            // The low bits each channel loses go on to the pixel at its right.
            uint32_t carryR = 0, carryG = 0, carryB = 0;
            // With 5 red bits rLoss is 3: red 13 stores 1 and carries 5, so a next red of 13
            // counts as 18, stores 2 and carries 2. The carries start at zero on each row, so no
            // error passes from one row to the next.
            for (long x = 0; x < w; ++x, s += 3) {
                // The cap keeps the result inside its channel: 255 + 7 would give 262 >> 3 = 32,
                // which needs a sixth bit and would spill into neighbouring bits.
                uint32_t r = std::min<uint32_t>(255, s[o.r] + carryR);
                uint32_t g = std::min<uint32_t>(255, s[o.g] + carryG);
                uint32_t b = std::min<uint32_t>(255, s[o.b] + carryB);
                uint32_t pr = r >> rLoss, pg = g >> gLoss, pb = b >> bLoss;
                carryR = r - (pr << rLoss);
                carryG = g - (pg << gLoss);
                carryB = b - (pb << bLoss);
                Store16(d + 2 * x,
                    static_cast<uint16_t>((pr << dst.redShift) | (pg << dst.greenShift) | (pb << dst.blueShift)));
            }
        } else {
            for (long x = 0; x < w; ++x, s += 3)
                Store16(d + 2 * x, static_cast<uint16_t>(Pack16(s[o.r], s[o.g], s[o.b], dst)));
        }
    }
    return 1;
}

long xBlit24To24(const TBlitSide& src, long sx, long sy, long w, long h, long transparent, long /*dither*/,
    const TBlitSide& dst, long dx, long dy)
{
    if (!xBlitClip(&sx, &sy, &w, &h, &src.bounds, &dx, &dy, &dst.bounds))
        return 0;
    const TOffsets24 so = Offsets24(src);
    const TOffsets24 dof = Offsets24(dst);
    // With equal channel offsets the bytes can be copied as they stand, so the per-pixel loop
    // below runs only when channels must change places.
    const bool same = so.r == dof.r && so.g == dof.g && so.b == dof.b;
    const TKeyedRow24 keyedRow = KeyedRow24();
    const TKey24 key = MakeKey24(src.pixels);
    for (long row = 0; row < h; ++row) {
        RowProgress(row);
        const uint8_t* s = Row(src, sx, sy + row, 3);
        uint8_t* d = Row(dst, dx, dy + row, 3);
        if (same && !transparent) {
            std::memmove(d, s, static_cast<size_t>(w) * 3);
            continue;
        }
        if (same) {
            keyedRow(s, d, w, key);
            continue;
        }
        for (long x = 0; x < w; ++x, s += 3, d += 3) {
            if (transparent && Equal3(s, src.pixels))
                continue;
            TColour c = Read24(s, so);
            d[dof.r] = c.r, d[dof.g] = c.g, d[dof.b] = c.b;
        }
    }
    return 1;
}

// Works in place on dst, deciding by the source pixel and not by the converted word. Nothing is
// clipped here, so w and h must fit both pictures.
void xKeyPass24To16(const TBlitSide& src, const TBlitSide& dst, long w, long h)
{
    const TOffsets24 o = Offsets24(src);
    // Packed for the destination layout, so it equals what an undithered conversion stores for the
    // key colour.
    const uint16_t key = static_cast<uint16_t>(Pack16(src.pixels[o.r], src.pixels[o.g], src.pixels[o.b], dst));
    // The neighbour differs from the key by one blue level.
    const uint32_t blueMask = (1u << dst.blueBits) - 1;
    const uint32_t blue = (key >> dst.blueShift) & blueMask;
    // Stepping up from low values and down from the rest stays within the channel: 0 becomes 1,
    // and with 5 bits 31 becomes 30. Neither end wraps round.
    const uint32_t newBlue = blue <= 3 ? blue + 1 : blue - 1;
    const uint16_t neighbour
        = static_cast<uint16_t>((key & ~(blueMask << dst.blueShift)) | ((newBlue & blueMask) << dst.blueShift));
    for (long row = 0; row < h; ++row) {
        RowProgress(row);
        const uint8_t* s = Row(src, 0, row, 3);
        uint8_t* d = Row(dst, 0, row, 2);
        for (long x = 0; x < w; ++x, s += 3) {
            // Key pixels are written again even if they look right, because dithering may have
            // moved them off the key's word.
            if (Equal3(s, src.pixels))
                Store16(d + 2 * x, key);
            else if (Load16(d + 2 * x) == key)
                Store16(d + 2 * x, neighbour);
        }
    }
}

// Does the same for palette indices, where the replacement is the palette's second-best match for
// the key colour. w and h must fit both pictures, and palette should be the one dst was converted
// with, or best will not be the index the key landed on.
void xKeyPass24To8(const TBlitSide& src, const TBlitSide& dst, const CPalette* palette, long w, long h)
{
    const TOffsets24 o = Offsets24(src);
    TRGBA key(src.pixels[o.r], src.pixels[o.g], src.pixels[o.b]);
    const uint8_t best = static_cast<uint8_t>(palette->FindMatch(&key));
    const uint8_t second = static_cast<uint8_t>(palette->FindSecondBest(&key));
    for (long row = 0; row < h; ++row) {
        RowProgress(row);
        const uint8_t* s = Row(src, 0, row, 3);
        uint8_t* d = Row(dst, 0, row, 1);
        for (long x = 0; x < w; ++x, s += 3) {
            if (Equal3(s, src.pixels))
                d[x] = best;
            else if (d[x] == best)
                d[x] = second;
        }
    }
}
