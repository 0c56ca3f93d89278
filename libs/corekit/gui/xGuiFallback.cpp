#include "corekit/gui/xGuiFallback.h"

#include <new>

#include "corekit/ansi/CBitmap.h"
#include "corekit/gui/CTitlebar.h"

namespace {

constexpr long kArrowSize = 11;

// A size by size 24-bit bitmap on the key colour; null when it cannot be made.
CBitmap* KeyedBitmap(long size)
{
    auto* bitmap = new (std::nothrow) CBitmap();
    if (!bitmap || !bitmap->CreateRGB(size, size, 24, 8, 8, 8, 16, 8, 0, 0)) {
        delete bitmap;
        return nullptr;
    }
    const TRGBA key(255, 0, 255);
    bitmap->Fill(&key);
    return bitmap;
}

// A cross of two-pixel strokes, inset by 3, on the key colour; pressed
// moves it one pixel right and down as pressed text does.
CBitmap* Cross(const TRGBA& ink, long shift)
{
    CBitmap* bitmap = KeyedBitmap(kCloseButtonSize);
    if (!bitmap)
        return nullptr;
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

// A triangle five rows high, centred, pointing up or down.
CBitmap* Arrow(const TRGBA& ink, bool up, long shift)
{
    CBitmap* bitmap = KeyedBitmap(kArrowSize);
    if (!bitmap)
        return nullptr;
    const long rows = 5;
    const long top = (kArrowSize - rows) / 2;
    const long middle = kArrowSize / 2;
    for (long i = 0; i < rows; ++i) {
        const long row = top + (up ? i : rows - 1 - i) + shift;
        for (long column = middle - i; column <= middle + i; ++column)
            if (row < kArrowSize && column + shift < kArrowSize)
                bitmap->PutPixel(column + shift, row, &ink);
    }
    return bitmap;
}

// The four state bitmaps of one picture, drawn by draw (ink, shift):
// released, pressed (moved one pixel), highlight, disabled (faded). All are
// appended, or none.
template <typename TDraw>
bool MakeFour(std::vector<CBitmap*>& out, TDraw draw)
{
    const TRGBA ink(16, 16, 24);
    const TRGBA faded(110, 110, 110);
    CBitmap* made[4] = { draw(ink, 0), draw(ink, 1), draw(ink, 0), draw(faded, 0) };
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

} // namespace

bool xMakeFallbackClose(std::vector<CBitmap*>& out)
{
    return MakeFour(out, [](const TRGBA& ink, long shift) { return Cross(ink, shift); });
}

bool xMakeFallbackArrows(std::vector<CBitmap*>& out, bool up)
{
    return MakeFour(out, [up](const TRGBA& ink, long shift) { return Arrow(ink, up, shift); });
}

CBitmap* xMakeFallbackCheck()
{
    CBitmap* bitmap = KeyedBitmap(10);
    if (!bitmap)
        return nullptr;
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
