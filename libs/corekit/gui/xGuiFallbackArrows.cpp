/*
 * Builds up or down arrows at run time from plain pixel writes. Four bitmaps are made before the
 * caller's vector is touched, so it gains a full set or nothing.
 */
#include <new>

#include "corekit/ansi/CBitmap.h"
#include "corekit/gui/xGuiFallback.h"

namespace {

constexpr long kArrowSize = 11;

// A triangle five rows high, centred; pressed moves it one pixel right and
// down as pressed text does.
CBitmap* Arrow(const TRGBA& ink, bool up, long shift)
{
    auto* bitmap = new (std::nothrow) CBitmap();
    if (!bitmap || !bitmap->CreateRGB(kArrowSize, kArrowSize, 24, 8, 8, 8, 16, 8, 0, 0)) {
        delete bitmap;
        return nullptr;
    }
    const TRGBA key(255, 0, 255);
    bitmap->Fill(&key);
    const long rows = 5;
    const long top = (kArrowSize - rows) / 2;
    const long middle = kArrowSize / 2;
    for (long i = 0; i < rows; ++i) {
        // Row i is 2 * i + 1 pixels wide and counts from the tip: up runs from row 3 to 7, down
        // from 7 to 3. With shift 1 the widest row ends at column 10, the last one.
        const long row = top + (up ? i : rows - 1 - i) + shift;
        for (long column = middle - i; column <= middle + i; ++column)
            if (row < kArrowSize && column + shift < kArrowSize)
                bitmap->PutPixel(column + shift, row, &ink);
    }
    return bitmap;
}

} // namespace

bool xMakeFallbackArrows(std::vector<CBitmap*>& out, bool up)
{
    const TRGBA ink(16, 16, 24);
    const TRGBA faded(110, 110, 110);
    CBitmap* made[4] = { Arrow(ink, up, 0), Arrow(ink, up, 1), Arrow(ink, up, 0), Arrow(faded, up, 0) };
    for (CBitmap* bitmap : made) {
        if (bitmap)
            continue;
        // Deleting the null entries does nothing, so one loop frees whichever bitmaps were made.
        for (CBitmap* other : made)
            delete other;
        return false;
    }
    out.insert(out.end(), made, made + 4);
    return true;
}
