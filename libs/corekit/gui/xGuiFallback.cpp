#include "corekit/gui/xGuiFallback.h"

#include <cstddef>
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

// A triangle pointing up or down, its base 8 pixels wide, centred; pressed
// moves it one pixel right and down.
CBitmap* Arrow(const TRGBA& ink, bool up, long shift)
{
    auto* bitmap = new (std::nothrow) CBitmap();
    if (!bitmap || !bitmap->CreateRGB(kCloseButtonSize, kCloseButtonSize, 24, 8, 8, 8, 16, 8, 0, 0)) {
        delete bitmap;
        return nullptr;
    }
    const TRGBA key(255, 0, 255);
    bitmap->Fill(&key);
    const long rows = 4;
    const long top = (kCloseButtonSize - rows) / 2;
    const long middle = kCloseButtonSize / 2;
    for (long i = 0; i < rows; ++i) {
        const long row = up ? top + i : top + rows - 1 - i;
        for (long column = middle - 1 - i; column <= middle + i; ++column)
            bitmap->PutPixel(column + shift, row + shift, &ink);
    }
    return bitmap;
}

// Keeps all four bitmaps, or frees them and says so.
bool KeepAll(std::vector<CBitmap*>& out, CBitmap* const* made, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (made[i])
            continue;
        for (std::size_t j = 0; j < count; ++j)
            delete made[j];
        return false;
    }
    out.insert(out.end(), made, made + count);
    return true;
}

} // namespace

bool xMakeFallbackArrows(std::vector<CBitmap*>& out)
{
    const TRGBA ink(16, 16, 24);
    const TRGBA faded(110, 110, 110);
    CBitmap* made[8] = { Arrow(ink, true, 0), Arrow(ink, true, 1), Arrow(ink, true, 0), Arrow(faded, true, 0),
        Arrow(ink, false, 0), Arrow(ink, false, 1), Arrow(ink, false, 0), Arrow(faded, false, 0) };
    return KeepAll(out, made, 8);
}

bool xMakeFallbackClose(std::vector<CBitmap*>& out)
{
    const TRGBA ink(16, 16, 24);
    const TRGBA faded(110, 110, 110);
    CBitmap* made[4] = { Cross(ink, 0), Cross(ink, 1), Cross(ink, 0), Cross(faded, 0) };
    return KeepAll(out, made, 4);
}

CBitmap* xMakeFallbackCheck()
{
    auto* bitmap = new (std::nothrow) CBitmap();
    if (!bitmap || !bitmap->CreateRGB(10, 10, 24, 8, 8, 8, 16, 8, 0, 0)) {
        delete bitmap;
        return nullptr;
    }
    const TRGBA key(255, 0, 255);
    bitmap->Fill(&key);
    const TRGBA ink(16, 16, 24);
    // A short stroke down to the right, then a long one up to the right,
    // two pixels thick.
    const long points[][2] = { { 1, 5 }, { 2, 6 }, { 3, 7 }, { 4, 6 }, { 5, 5 }, { 6, 4 }, { 7, 3 }, { 8, 2 } };
    for (const auto& p : points) {
        bitmap->PutPixel(p[0], p[1], &ink);
        bitmap->PutPixel(p[0], p[1] + 1, &ink);
    }
    return bitmap;
}
