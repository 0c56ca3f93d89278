// Soft shadows: every pixel near the outline is darkened by how far inside
// the outline its centre lies, over a blurred band of twice the radius. Rows
// are walked once; per row the fully dark run and the untouched run under
// the caster come from the edges' half-planes, so only the band needs a
// distance per pixel.
#include "feltview/xSoftShadow.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CScreenBase.h"

namespace felt {

namespace {

// The half-planes of a convex outline: a x + b y + c is the signed distance
// in pixels, positive inside.
struct TEdges {
    // May be lower than the outline's corner count, because sides without length are left out.
    int count = 0;
    double a[kOutlineMax] = {};
    double b[kOutlineMax] = {};
    double c[kOutlineMax] = {};
};

// Turns each side into a unit normal and an offset. The normal is flipped where needed to point at
// the mean of the corners, so both winding orders work. Side (0,0) to (10,0) with centre (5,5)
// starts as b = -1, is flipped to b = 1 with c = 0, and the point (5,3) then lies 3 inside. False
// when fewer than three usable sides remain.
bool MakeEdges(const TOutline& o, TEdges* e)
{
    e->count = 0;
    if (o.count < 3)
        return false;
    double cx = 0;
    double cy = 0;
    for (int i = 0; i < o.count; ++i) {
        cx += o.x[i];
        cy += o.y[i];
    }
    cx /= o.count;
    cy /= o.count;
    for (int i = 0; i < o.count; ++i) {
        const int j = (i + 1) % o.count;
        const double dx = o.x[j] - o.x[i];
        const double dy = o.y[j] - o.y[i];
        const double len = std::sqrt(dx * dx + dy * dy);
        // Two corners on the same spot give no direction, and the division by len would spoil the
        // normal.
        if (len < 1e-9)
            continue;
        double a = dy / len;
        double b = -dx / len;
        if (a * (cx - o.x[i]) + b * (cy - o.y[i]) < 0) {
            a = -a;
            b = -b;
        }
        e->a[e->count] = a;
        e->b[e->count] = b;
        e->c[e->count] = -(a * o.x[i] + b * o.y[i]);
        ++e->count;
    }
    return e->count >= 3;
}

// The pixels of row y whose centres lie at least t inside every edge, as
// first .. last (empty when first > last).
void RowSpan(const TEdges& e, double yc, double t, long* first, long* last)
{
    // Solves a x + b yc + c >= t for x, edge by edge: a positive a bounds the row on the left, a
    // negative one on the right. A negative t widens the outline instead of shrinking it.
    double lo = -1e18;
    double hi = 1e18;
    for (int i = 0; i < e.count; ++i) {
        // With a = 1, b = 0, c = -10 and t = 2, rest is 12, so x >= 12; the first pixel is ceil(12
        // - 0.5) = 12, whose centre is at 12.5.
        const double rest = t - e.b[i] * yc - e.c[i];
        if (e.a[i] > 1e-12)
            lo = std::max(lo, rest / e.a[i]);
        else if (e.a[i] < -1e-12)
            hi = std::min(hi, rest / e.a[i]);
        else if (rest > 0)
            hi = lo - 1;
    }
    if (hi < lo) {
        *first = 1;
        *last = 0;
        return;
    }
    *first = static_cast<long>(std::ceil(std::max(lo, -1e9) - 0.5));
    *last = static_cast<long>(std::floor(std::min(hi, 1e9) - 0.5));
}

// The channel masks of a 16-bit layout, in place. A channel c at shift s
// keeps keep / 256 of itself as ((v & mask) * keep >> 8) & mask: the
// fraction falls below the channel's lowest bit and is masked away.
struct TMasks16 {
    // Bits of no channel, such as the top bit of a 5-5-5 layout, pass through Darken16 unchanged.
    uint32_t r, g, b, other;
};

TMasks16 Masks16(const TPixelTarget& t)
{
    TMasks16 m;
    m.r = ((1u << t.redBits) - 1) << t.redShift;
    m.g = ((1u << t.greenBits) - 1) << t.greenShift;
    m.b = ((1u << t.blueBits) - 1) << t.blueShift;
    m.other = 0xFFFFu & ~(m.r | m.g | m.b);
    return m;
}

// keep = 256 - darkening, in 1/256.
inline void Darken16(uint8_t* p, uint32_t keep, const TMasks16& m)
{
    // Copied through memcpy because p is a byte pointer; a cast would break the aliasing rules.
    uint16_t v;
    std::memcpy(&v, p, 2);
    // A 5-bit red at shift 11 with value 31 and keep 128: 0xF800 * 128 >> 8 is 0x7C00, masked to
    // 0x7800, which is 15.
    const uint32_t out = (v & m.other) | ((((v & m.r) * keep) >> 8) & m.r) | ((((v & m.g) * keep) >> 8) & m.g)
        | ((((v & m.b) * keep) >> 8) & m.b);
    const auto w = static_cast<uint16_t>(out);
    std::memcpy(p, &w, 2);
}

// The three bytes get the same factor, so their channel order does not matter. 200 with keep 192
// becomes 150; keep 256 changes nothing.
inline void Darken24(uint8_t* p, long keep)
{
    p[0] = static_cast<uint8_t>((p[0] * keep) >> 8);
    p[1] = static_cast<uint8_t>((p[1] * keep) >> 8);
    p[2] = static_cast<uint8_t>((p[2] * keep) >> 8);
}

// Takes direct colour of 2 or 3 bytes per pixel. Indexed pixels are refused, since scaling a
// palette index does not darken its colour. On false, out is left untouched.
bool FillTarget(const SVmode* mode, uint8_t* pixels, long pitch, TPixelTarget* out)
{
    if (!mode || !pixels || (mode->bytesPerPixel != 2 && mode->bytesPerPixel != 3) || mode->indexed)
        return false;
    out->pixels = pixels;
    out->pitch = pitch;
    out->width = mode->width;
    out->height = mode->height;
    out->bytesPerPixel = mode->bytesPerPixel;
    out->redBits = mode->redBits;
    out->greenBits = mode->greenBits;
    out->blueBits = mode->blueBits;
    out->redShift = mode->redShift;
    out->greenShift = mode->greenShift;
    out->blueShift = mode->blueShift;
    return true;
}

} // namespace

// The smallest whole-pixel rectangle round the corners, widened by margin and rounded outwards: x
// from 10.2 to 20.5 with margin 1.5 gives 8 .. 22. Returns 0 and leaves out alone for an empty
// outline.
long TOutline::Bounds(double margin, CRect* out) const
{
    if (count < 1)
        return 0;
    double minX = x[0], maxX = x[0], minY = y[0], maxY = y[0];
    for (int i = 1; i < count; ++i) {
        minX = std::min(minX, x[i]);
        maxX = std::max(maxX, x[i]);
        minY = std::min(minY, y[i]);
        maxY = std::max(maxY, y[i]);
    }
    // Far-off corners are cut to a range that a 32-bit long can hold before the conversion.
    auto cut = [](double v) { return static_cast<long>(std::clamp(v, -1e8, 1e8)); };
    out->Set(cut(std::floor(minX - margin)), cut(std::floor(minY - margin)), cut(std::ceil(maxX + margin)),
        cut(std::ceil(maxY + margin)));
    return 1;
}

bool ScreenTarget(CScreenBase* screen, TPixelTarget* out)
{
    if (!screen)
        return false;
    const SVmode* mode = screen->GetActiveMode();
    uint8_t* buffer = mode ? screen->LockScreenBuffer() : nullptr;
    return FillTarget(mode, buffer, mode ? mode->pitch : 0, out);
}

// The channel layout is taken from the active mode, so the layer is accepted only when its pixel
// size matches that mode.
bool PersistentTarget(CScreenBase* screen, TPixelTarget* out)
{
    if (!screen || !screen->m_persistent || !screen->m_persistent->data)
        return false;
    const SVmode* mode = screen->GetActiveMode();
    CBitmap* layer = screen->m_persistent;
    if (!mode || layer->bytesPerPixel != mode->bytesPerPixel)
        return false;
    if (!FillTarget(mode, layer->data, layer->pitch, out))
        return false;
    // The layer may be smaller than the screen; the smaller size keeps the rows and columns drawn
    // inside both.
    out->width = std::min<long>(out->width, layer->width);
    out->height = std::min<long>(out->height, layer->height);
    return true;
}

// Darkens the target in place and reports the changed pixels' rectangle in covered. Returns 1 even
// when nothing is drawn, so callers tell by covered. Given a usable background, a pixel that
// already differs from it is passed over, which keeps overlapping shadows from adding up.
long DrawSoftShadow(const TPixelTarget& target, const CRect& clip, const TSoftShadow& shadow, CRect* covered)
{
    // Right below left means empty; the early returns leave it so.
    covered->Set(0, 0, -1, -1);
    TEdges edges;
    if (!target.pixels || !MakeEdges(shadow.shape, &edges))
        return 1;
    // The floor of 0.5 keeps the division by 2r below valid and the band at least one pixel wide.
    const double r = std::max(0.5, shadow.radius);
    // Opacity in 1/256: 0.5 gives 128, and 1.0 gives 256, which leaves keep at 0 and so black.
    const long full = static_cast<long>(std::clamp(shadow.opacity, 0.0, 1.0) * 256.0 + 0.5);
    if (full <= 0)
        return 1;
    CRect box;
    shadow.shape.Bounds(r + 1.0, &box);
    // Right and bottom are inclusive here, hence the - 1 on the target's size.
    CRect area(std::max<long>({ box.left, clip.left, 0 }), std::max<long>({ box.top, clip.top, 0 }),
        std::min<long>({ box.right, clip.right, target.width - 1 }),
        std::min<long>({ box.bottom, clip.bottom, target.height - 1 }));
    if (area.left > area.right || area.top > area.bottom)
        return 1;
    TEdges cover;
    const bool hasCover = shadow.cover.count >= 3 && MakeEdges(shadow.cover, &cover);

    // The darkening across the blurred band, by how deep inside a pixel's
    // centre lies: (depth + r) / 2r in kSteps steps, eased.
    constexpr int kSteps = 64;
    // With full = 128, entry 16 (t = 0.25) is 20 and entry 32, on the outline itself, is 64.
    long ramp[kSteps + 1];
    for (int i = 0; i <= kSteps; ++i) {
        const double t = static_cast<double>(i) / kSteps;
        ramp[i] = static_cast<long>(t * t * (3.0 - 2.0 * t) * full + 0.5);
    }
    // With r = 4 a pixel of depth is 8 steps, and depth 0 lands on step 32.
    const double toStep = kSteps / (2.0 * r);

    const CBitmap* bg = shadow.background;
    // The background is compared byte by byte, so one of another pixel size is ignored and the
    // shadow falls without that test.
    if (bg && (!bg->data || bg->bytesPerPixel != target.bytesPerPixel))
        bg = nullptr;
    const long bpp = target.bytesPerPixel;
    const TMasks16 masks = Masks16(target);
    // The extent starts inside out, so the first changed row sets all four sides.
    long changedTop = area.bottom + 1, changedBottom = area.top - 1;
    long changedLeft = area.right + 1, changedRight = area.left - 1;

    for (long y = area.top; y <= area.bottom; ++y) {
        const double yc = y + 0.5;
        long outerFirst, outerLast, innerFirst, innerLast, skipFirst = 1, skipLast = 0;
        // Pixels more than r outside an edge get no darkening, so the row is cut to this span
        // first.
        RowSpan(edges, yc, -r, &outerFirst, &outerLast);
        outerFirst = std::max(outerFirst, static_cast<long>(area.left));
        outerLast = std::min(outerLast, static_cast<long>(area.right));
        if (outerFirst > outerLast)
            continue;
        // Deeper than r inside every edge the darkening is full. A shape narrower than 2r has no
        // such run.
        RowSpan(edges, yc, r, &innerFirst, &innerLast);
        if (hasCover)
            RowSpan(cover, yc, shadow.coverInset, &skipFirst, &skipLast);
        // Distance of pixel x from edge i: a[i] x + base[i].
        double base[kOutlineMax];
        // The half pixel to the centre is folded in here once per row, so band can use the plain
        // x.
        for (int i = 0; i < edges.count; ++i)
            base[i] = edges.b[i] * yc + edges.c[i] + edges.a[i] * 0.5;
        uint8_t* row = target.pixels + y * target.pitch;
        // Rows below the background, like columns to its right, have nothing to compare with and
        // are darkened unconditionally.
        const uint8_t* bgRow = (bg && y < static_cast<long>(bg->height)) ? bg->data + y * bg->pitch : nullptr;
        const long bgWidth = bg ? static_cast<long>(bg->width) : 0;
        long rowFirst = outerLast + 1, rowLast = outerFirst - 1;
        // Darkens x by k unless the table rule or the caster keeps it.
        auto darken = [&](long x, long k) {
            uint8_t* p = row + x * bpp;
            if (bgRow && x < bgWidth) {
                // A pixel unlike the background shows something other than bare table, or a shadow
                // already drawn, and stays as it is.
                const uint8_t* q = bgRow + x * bpp;
                if (p[0] != q[0] || p[1] != q[1] || (bpp == 3 && p[2] != q[2]))
                    return;
            }
            if (bpp == 2)
                Darken16(p, static_cast<uint32_t>(256 - k), masks);
            else
                Darken24(p, 256 - k);
            rowFirst = std::min(rowFirst, x);
            rowLast = std::max(rowLast, x);
        };
        auto band = [&](long from, long to) {
            for (long x = from; x <= to; ++x) {
                if (x >= skipFirst && x <= skipLast) {
                    // Jumps to the end of the caster's run, and the loop's ++x steps past it: with
                    // a run of 10 .. 40, x goes from 10 to 41.
                    x = skipLast;
                    continue;
                }
                // The smallest edge distance is the depth inside the outline. Outside a corner it
                // is the overshoot of the worst edge, not the distance to the corner point.
                double d = edges.a[0] * x + base[0];
                for (int i = 1; i < edges.count; ++i)
                    d = std::min(d, edges.a[i] * x + base[i]);
                const double step = (d + r) * toStep;
                // Also keeps the ramp index from going negative for pixels outside the band.
                if (step <= 0.5)
                    continue;
                const long k = step >= kSteps ? full : ramp[static_cast<int>(step + 0.5)];
                if (k > 0)
                    darken(x, k);
            }
        };
        auto inner = [&](long from, long to) {
            for (long x = from; x <= to; ++x) {
                if (x >= skipFirst && x <= skipLast) {
                    x = skipLast;
                    continue;
                }
                darken(x, full);
            }
        };
        // No fully dark run within the visible part of the row, so every pixel needs its distance.
        if (innerFirst > innerLast || innerLast < outerFirst || innerFirst > outerLast) {
            band(outerFirst, outerLast);
        } else {
            // Outer 10 .. 50 with inner 18 .. 42 splits into 10 .. 17, 18 .. 42 and 43 .. 50.
            // Where clipping removes a side band, its range comes out reversed and the loop does
            // nothing.
            band(outerFirst, std::max(outerFirst, innerFirst) - 1);
            inner(std::max(outerFirst, innerFirst), std::min(outerLast, innerLast));
            band(std::min(outerLast, innerLast) + 1, outerLast);
        }
        if (rowFirst <= rowLast) {
            changedTop = std::min(changedTop, y);
            // Rows run downwards, so the latest changed one is the bottom.
            changedBottom = y;
            changedLeft = std::min(changedLeft, rowFirst);
            changedRight = std::max(changedRight, rowLast);
        }
    }
    if (changedTop <= changedBottom)
        covered->Set(changedLeft, changedTop, changedRight, changedBottom);
    return 1;
}

} // namespace felt
