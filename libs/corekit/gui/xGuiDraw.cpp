/*
 * Draws rectangle edges as single lines on the active screen, and nothing without a screen or for
 * an empty rectangle.
 */
#include "corekit/gui/xGuiDraw.h"

#include "corekit/SGlobals.h"
#include "corekit/base/CScreenBase.h"

void xDrawOutline(long x, long y, long w, long h, const TRGBA& colour)
{
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    if (!screen || w <= 0 || h <= 0)
        return;
    // Last column and row, inclusive: x = 10 and w = 5 give 14.
    const long r = x + w - 1;
    const long b = y + h - 1;
    screen->DrawLine(x, y, r, y, colour);
    screen->DrawLine(x, b, r, b, colour);
    screen->DrawLine(x, y, x, b, colour);
    screen->DrawLine(r, y, r, b, colour);
}

void xDrawBevel(long x, long y, long w, long h, long bevel, const TCntrlColor& scheme, const TBevelInks& inks)
{
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    if (!screen || w <= 0 || h <= 0 || bevel <= 0)
        return;
    const long r = x + w - 1;
    const long b = y + h - 1;
    const TRGBA& light = scheme.color[inks.topLeft];
    const TRGBA& dark = scheme.color[inks.bottomRight];
    // Stops early once opposite sides have met: in a 5 by 5 rectangle a bevel of 4 gives three
    // outlines, the last a single pixel.
    for (long i = 0; i < bevel && x + i <= r - i && y + i <= b - i; ++i) {
        screen->DrawLine(x + i, y + i, r - i, y + i, light);
        screen->DrawLine(x + i, y + i, x + i, b - i, light);
        screen->DrawLine(r - i, y + i, r - i, b - i, dark);
        screen->DrawLine(x + i, b - i, r - i, b - i, dark);
    }
    // The diagonals come last, to paint over the corners where light and dark edges meet. A bevel
    // of 3 steps 2 pixels inwards.
    const long d = bevel - 1;
    screen->DrawLine(x, y, x + d, y + d, scheme.color[inks.cornerTopLeft]);
    screen->DrawLine(r, b, r - d, b - d, scheme.color[inks.cornerBottomRight]);
    screen->DrawLine(r, y, r - d, y + d, scheme.color[inks.cornerOther]);
    screen->DrawLine(x, b, x + d, b - d, scheme.color[inks.cornerOther]);
}
