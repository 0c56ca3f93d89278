#pragma once
// The soft darkening of a convex outline in a pixel buffer (not part of the
// interface): the shadows of the card table.
//
// Coordinates are screen pixels with fractions; pixel (x, y) is the square
// from (x, y) to (x + 1, y + 1) and is judged at its centre.

#include <cstdint>

#include "corekit/CRect.h"

class CBitmap;
class CScreenBase;

namespace felt {

constexpr int kOutlineMax = 8;

// A convex polygon of up to eight corners, in either turning sense.
struct TOutline {
    int count = 0;
    double x[kOutlineMax] = {};
    double y[kOutlineMax] = {};

    void Add(double px, double py)
    {
        if (count < kOutlineMax) {
            x[count] = px;
            y[count] = py;
            ++count;
        }
    }
    // The smallest rectangle of whole pixels that holds the outline grown
    // by margin on every side; 0 for an empty outline.
    long Bounds(double margin, CRect* out) const;
};

// A buffer in a screen mode's layout (16 or 24 bits a pixel).
struct TPixelTarget {
    uint8_t* pixels = nullptr;
    long pitch = 0;
    long width = 0;
    long height = 0;
    long bytesPerPixel = 0;
    long redBits = 0, greenBits = 0, blueBits = 0;
    long redShift = 0, greenShift = 0, blueShift = 0;
};

// The screen buffer or the persistent layer of the active mode; false when
// there is none or it is not 16 or 24 bits.
bool ScreenTarget(CScreenBase* screen, TPixelTarget* out);
bool PersistentTarget(CScreenBase* screen, TPixelTarget* out);

struct TSoftShadow {
    TOutline shape;
    // Half the width of the blurred edge, in pixels (at least 0.5).
    double radius = 1.0;
    // 0 .. 1: the darkening inside the outline.
    double opacity = 0.4;
    // When given (count > 0): pixels lying deeper than coverInset inside
    // this outline are left alone (what casts the shadow will cover them).
    TOutline cover;
    double coverInset = 2.0;
    // When given: a pixel is darkened only while it still equals this
    // picture's pixel at the same place, so that drawing a shadow again over
    // itself, or over cards lying on the picture, changes nothing.
    const CBitmap* background = nullptr;
};

// Darkens the target inside clip (inclusive) and returns in covered the
// rectangle that may have changed (empty: nothing). 1, also when nothing was
// left to draw.
long DrawSoftShadow(const TPixelTarget& target, const CRect& clip, const TSoftShadow& shadow, CRect* covered);

} // namespace felt
