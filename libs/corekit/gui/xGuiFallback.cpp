#include "corekit/gui/xGuiFallback.h"

#include <new>

#include "corekit/ansi/CBitmap.h"
#include "corekit/gui/CTitlebar.h"

namespace {

// A cross of two-pixel strokes, inset by 3, on the key colour; pressed
// moves it one pixel right and down as pressed text does.
CBitmap* Cross(const TRGBA& ink, long shift)
{
    auto* bitmap = new (std::nothrow) CBitmap();
    if (!bitmap || !bitmap->CreateRGB(kCloseButtonSize, kCloseButtonSize, 24, 8, 8, 8, 16, 8, 0, 0)) {
        delete bitmap;
        return nullptr;
    }
    const TRGBA key(255, 0, 255);
    bitmap->Fill(&key);
    const long inset = 3;
    const long last = kCloseButtonSize - 1 - inset;
    for (long row = inset; row <= last; ++row) {
        const long down = row;
        const long up = inset + last - row;
        for (long column : { down, down + 1, up, up - 1 })
            if (column >= inset && column <= last)
                bitmap->PutPixel(column + shift, row + shift, &ink);
    }
    return bitmap;
}

} // namespace

bool xMakeFallbackClose(std::vector<CBitmap*>& out)
{
    const TRGBA ink(16, 16, 24);
    const TRGBA faded(110, 110, 110);
    CBitmap* made[4] = { Cross(ink, 0), Cross(ink, 1), Cross(ink, 0), Cross(faded, 0) };
    for (CBitmap* bitmap : made) {
        if (bitmap)
            continue;
        for (CBitmap* other : made)
            delete other;
        return false;
    }
    out.insert(out.end(), made, made + 4);
    return true;
}
