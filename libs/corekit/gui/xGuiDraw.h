#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The bevels of the controls' drawing, on the active screen: nested
// one-pixel outlines from a rectangle's edge inwards and a diagonal of the
// bevel's size at each corner, each part in one entry of a colour scheme.

#include "corekit/gui/TCntrlColor.h"

// Which scheme entry paints which part of a bevel.
struct TBevelInks {
    int topLeft;
    int bottomRight;
    int cornerTopLeft;
    int cornerBottomRight;
    int cornerOther;
};

// Raised: buttons, frames, check boxes. Sunken: statics and edits. Title
// bars use their own entries.
constexpr TBevelInks kRaisedInks { 1, 3, 4, 6, 5 };
constexpr TBevelInks kSunkenInks { 3, 1, 6, 4, 5 };
constexpr TBevelInks kTitlebarInks { 0, 2, 3, 5, 4 };

// The bevel of (x, y, w, h): bevel outlines inwards, then the corners.
void xDrawBevel(long x, long y, long w, long h, long bevel, const TCntrlColor& scheme, const TBevelInks& inks);
// A one-pixel outline of (x, y, w, h) in one colour.
void xDrawOutline(long x, long y, long w, long h, const TRGBA& colour);

COREKIT_PUBLIC_END
