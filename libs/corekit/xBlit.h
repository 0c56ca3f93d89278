#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The pixel-format blitters under CBitmap::Blt and the screens: the shared
// clip step, one copy per (source, destination) format pair with an optional
// colour key, and the key passes that follow a whole-picture conversion.
//
// Formats: 8-bit palette indices; 16-bit little-endian words holding each
// channel c (0..255) as (c >> (8 - bits)) << shift; 24-bit pixels whose
// channel with shift s is byte 2 - s / 8 of the pixel.
//
// The colour key of every keyed copy is the first pixel of the source's
// pixel data (pixel (0, 0) of the whole bitmap), whatever part is copied.
// Every copy calls the process's load-data callback at rows 0, 32, 64, ...

#include <cstdint>

#include "corekit/CRect.h"

class CBitmapBase;
class CPalette;

// One side of a copy. Bounds are inclusive and must lie inside the pixels;
// palette is read by 8-bit sources and by 24-to-8 destinations; bits and
// shifts describe 16- and 24-bit sides.
struct TBlitSide {
    uint8_t* pixels = nullptr;
    long pitch = 0;
    CRect bounds;
    const CPalette* palette = nullptr;
    long redBits = 0, greenBits = 0, blueBits = 0;
    long redShift = 0, greenShift = 0, blueShift = 0;
};

// Copies the channel bits and shifts of a bitmap or a screen mode into side.
template <class TLayout>
void xBlitSetLayout(TBlitSide& side, const TLayout& layout)
{
    side.redBits = layout.redBits;
    side.greenBits = layout.greenBits;
    side.blueBits = layout.blueBits;
    side.redShift = layout.redShift;
    side.greenShift = layout.greenShift;
    side.blueShift = layout.blueShift;
}

// The part of a bitmap that its clip rectangle lets a copy read or write;
// (0, 0, -1, -1) when nothing.
CRect xBlitUsableClip(const CBitmapBase& b);

// A side over a bitmap's pixels, bounded by its usable clip.
TBlitSide xBlitSideOf(const CBitmapBase& b, const CPalette* palette);

// Shrinks the span *pos .. *pos + *size - 1 to low .. high (inclusive) and
// moves *other (when given) by as much as the start moved. false when
// nothing is left. Any values of long are taken, however far out, without
// overflow: a position pushed past the end of long stays at that end.
bool xClipSpan(long* pos, long* size, long low, long high, long* other);

// Clips (sx, sy, w, h) to the source bounds and (dx, dy, w, h) to the
// destination bounds; a cut on one side moves the other side's position by
// the same amount. 1 when something is left to copy, else 0.
long xBlitClip(
    long* sx, long* sy, long* w, long* h, const CRect* srcBounds, long* dx, long* dy, const CRect* dstBounds);

// The copies. Each returns 1, or 0 when the clip leaves nothing.
// transparent 1: source pixels equal to the key leave the destination as it
// is. dither: only 24 to 16 uses it, and only when not keyed.
long xBlit8To8(const TBlitSide& src, long sx, long sy, long w, long h, long transparent, long dither,
    const TBlitSide& dst, long dx, long dy);
// Rebuilds glb->palette16 from the source palette for the destination layout.
long xBlit8To16(const TBlitSide& src, long sx, long sy, long w, long h, long transparent, long dither,
    const TBlitSide& dst, long dx, long dy);
long xBlit8To24(const TBlitSide& src, long sx, long sy, long w, long h, long transparent, long dither,
    const TBlitSide& dst, long dx, long dy);
long xBlit16To16(const TBlitSide& src, long sx, long sy, long w, long h, long transparent, long dither,
    const TBlitSide& dst, long dx, long dy);
long xBlit16To24(const TBlitSide& src, long sx, long sy, long w, long h, long transparent, long dither,
    const TBlitSide& dst, long dx, long dy);
// Nearest index of the destination's palette (the 8-bit screens' palette);
// keyed, a pixel whose nearest index is the key's nearest index is skipped.
long xBlit24To8(const TBlitSide& src, long sx, long sy, long w, long h, long transparent, long dither,
    const TBlitSide& dst, long dx, long dy);
long xBlit24To16(const TBlitSide& src, long sx, long sy, long w, long h, long transparent, long dither,
    const TBlitSide& dst, long dx, long dy);
long xBlit24To24(const TBlitSide& src, long sx, long sy, long w, long h, long transparent, long dither,
    const TBlitSide& dst, long dx, long dy);
// 5-5-5 words (shifts 10, 5, 0) to indices of the destination's palette
// through glb->paletteLookup15, which is built (or read from its cache file)
// on first use. Keyed, pixels that look up index 0 are skipped. 0 also when
// the lookup table cannot be had.
long xBlit555To8(const TBlitSide& src, long sx, long sy, long w, long h, long transparent, long dither,
    const TBlitSide& dst, long dx, long dy);

// Key passes over a whole converted picture of w x h pixels (src and dst
// positions 0, 0): only pixels equal to the source's key keep the key's
// converted value; other pixels that landed on it are moved next to it.
void xKeyPass24To16(const TBlitSide& src, const TBlitSide& dst, long w, long h);
void xKeyPass24To8(const TBlitSide& src, const TBlitSide& dst, const CPalette* palette, long w, long h);

// Calls the process's load-data callback when one is set.
void xBlitProgress();

COREKIT_PUBLIC_END
