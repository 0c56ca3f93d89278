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
    int count = 0;
    double a[kOutlineMax] = {};
    double b[kOutlineMax] = {};
    double c[kOutlineMax] = {};
};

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
    double lo = -1e18;
    double hi = 1e18;
    for (int i = 0; i < e.count; ++i) {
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

double Inside(const TEdges& e, double xc, double yc)
{
    double d = 1e18;
    for (int i = 0; i < e.count; ++i)
        d = std::min(d, e.a[i] * xc + e.b[i] * yc + e.c[i]);
    return d;
}

// keep = 256 - darkening, in 1/256.
inline void Darken16(uint8_t* p, long keep, const TPixelTarget& t)
{
    uint16_t v;
    std::memcpy(&v, p, 2);
    const uint32_t rm = (1u << t.redBits) - 1;
    const uint32_t gm = (1u << t.greenBits) - 1;
    const uint32_t bm = (1u << t.blueBits) - 1;
    const uint32_t r = (((v >> t.redShift) & rm) * keep) >> 8;
    const uint32_t g = (((v >> t.greenShift) & gm) * keep) >> 8;
    const uint32_t b = (((v >> t.blueShift) & bm) * keep) >> 8;
    const uint32_t other = v & ~((rm << t.redShift) | (gm << t.greenShift) | (bm << t.blueShift));
    const auto out = static_cast<uint16_t>(other | (r << t.redShift) | (g << t.greenShift) | (b << t.blueShift));
    std::memcpy(p, &out, 2);
}

inline void Darken24(uint8_t* p, long keep)
{
    p[0] = static_cast<uint8_t>((p[0] * keep) >> 8);
    p[1] = static_cast<uint8_t>((p[1] * keep) >> 8);
    p[2] = static_cast<uint8_t>((p[2] * keep) >> 8);
}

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
    out->width = std::min<long>(out->width, layer->width);
    out->height = std::min<long>(out->height, layer->height);
    return true;
}

long DrawSoftShadow(const TPixelTarget& target, const CRect& clip, const TSoftShadow& shadow, CRect* covered)
{
    covered->Set(0, 0, -1, -1);
    TEdges edges;
    if (!target.pixels || !MakeEdges(shadow.shape, &edges))
        return 1;
    const double r = std::max(0.5, shadow.radius);
    const long full = std::lround(std::clamp(shadow.opacity, 0.0, 1.0) * 256.0);
    if (full <= 0)
        return 1;
    CRect box;
    shadow.shape.Bounds(r + 1.0, &box);
    CRect area(std::max<long>({ box.left, clip.left, 0 }), std::max<long>({ box.top, clip.top, 0 }),
        std::min<long>({ box.right, clip.right, target.width - 1 }),
        std::min<long>({ box.bottom, clip.bottom, target.height - 1 }));
    if (area.left > area.right || area.top > area.bottom)
        return 1;
    TEdges cover;
    const bool hasCover = shadow.cover.count >= 3 && MakeEdges(shadow.cover, &cover);

    const CBitmap* bg = shadow.background;
    if (bg && (!bg->data || bg->bytesPerPixel != target.bytesPerPixel))
        bg = nullptr;
    const long bpp = target.bytesPerPixel;
    long changedTop = area.bottom + 1, changedBottom = area.top - 1;
    long changedLeft = area.right + 1, changedRight = area.left - 1;

    for (long y = area.top; y <= area.bottom; ++y) {
        const double yc = y + 0.5;
        long outerFirst, outerLast, innerFirst, innerLast, skipFirst = 1, skipLast = 0;
        RowSpan(edges, yc, -r, &outerFirst, &outerLast);
        outerFirst = std::max(outerFirst, static_cast<long>(area.left));
        outerLast = std::min(outerLast, static_cast<long>(area.right));
        if (outerFirst > outerLast)
            continue;
        RowSpan(edges, yc, r, &innerFirst, &innerLast);
        if (hasCover)
            RowSpan(cover, yc, shadow.coverInset, &skipFirst, &skipLast);
        uint8_t* row = target.pixels + y * target.pitch;
        const uint8_t* bgRow = (bg && y < static_cast<long>(bg->height)) ? bg->data + y * bg->pitch : nullptr;
        const long bgWidth = bg ? static_cast<long>(bg->width) : 0;
        bool touched = false;
        for (long x = outerFirst; x <= outerLast; ++x) {
            if (x >= skipFirst && x <= skipLast) {
                x = skipLast;
                continue;
            }
            long k = full;
            if (x < innerFirst || x > innerLast) {
                const double d = Inside(edges, x + 0.5, yc);
                double s = (d + r) / (2.0 * r);
                if (s <= 0.0)
                    continue;
                if (s < 1.0) {
                    s = s * s * (3.0 - 2.0 * s);
                    k = std::lround(s * full);
                }
                if (k <= 0)
                    continue;
            }
            uint8_t* p = row + x * bpp;
            if (bgRow && x < bgWidth && std::memcmp(p, bgRow + x * bpp, static_cast<size_t>(bpp)) != 0)
                continue;
            if (bpp == 2)
                Darken16(p, 256 - k, target);
            else
                Darken24(p, 256 - k);
            touched = true;
            changedLeft = std::min(changedLeft, x);
            changedRight = std::max(changedRight, x);
        }
        if (touched) {
            changedTop = std::min(changedTop, y);
            changedBottom = std::max(changedBottom, y);
        }
    }
    if (changedTop <= changedBottom)
        covered->Set(changedLeft, changedTop, changedRight, changedBottom);
    return 1;
}

} // namespace felt
