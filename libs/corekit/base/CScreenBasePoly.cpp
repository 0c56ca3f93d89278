// The software rasteriser of textured quadrilaterals and their shadows.
//
// Corners come in half pixels. The edge walk fills six scanline tables
// (left and right x, u, v per row); spans step the texture position in
// 16.16 fixed point. Filtered drawing works at the corners' own double
// resolution in a work buffer and averages each 2x2 block into one pixel.
#include <algorithm>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/base/xScreenPixel.h"
#include "corekit/xShade.h"

namespace {

// Corners farther out than this are no picture anyone draws; keeping them
// there keeps every step of the walk inside 64 bits.
constexpr long kCornerLimit = 1L << 28;

// The clamp makes the narrowing to int32_t lossless, and two limited corners differ by at most
// 2^29, so WalkEdge can subtract their x values in 32 bits.
int32_t Limit(long v)
{
    return static_cast<int32_t>(std::clamp(v, -kCornerLimit, kCornerLimit));
}

// One edge into one side's tables; rows outside the tables are skipped, an
// edge going up writes nothing.
void WalkEdge(const TDrawCorner& a, const TDrawCorner& b, int32_t* xs, int32_t* us, int32_t* vs)
{
    const int64_t dy = int64_t { b.y } - a.y;
    if (dy < 0)
        return;
    // A flat edge stores just its start corner, and a downward edge that follows overwrites the
    // row. For the quad (0,0), (10,0), (10,10), (0,10) the right walk first puts x 0 into row 0,
    // then the edge from (10,0) replaces it with 10.
    if (dy == 0) {
        if (a.y >= 0 && a.y < kScanlines) {
            xs[a.y] = a.x;
            us[a.y] = a.u;
            vs[a.y] = a.v;
        }
        return;
    }
    // x gains its 16 fraction bits here, while u and v arrive in 16.16 already and are divided as
    // they are. From x 0 to 10 over 4 rows dx is 163840, or 2.5, and the rows get 0, 2, 5, 7 and
    // 10.
    const int64_t dx = (int64_t { b.x - a.x } * 65536) / dy;
    const int64_t du = (int64_t { b.u } - a.u) / dy;
    const int64_t dv = (int64_t { b.v } - a.v) / dy;
    const int64_t x0 = int64_t { a.x } * 65536;
    const int64_t first = std::max<int64_t>(a.y, 0);
    const int64_t last = std::min<int64_t>(b.y, kScanlines - 1);
    for (int64_t y = first; y <= last; ++y) {
        // k counts from the corner and not from the first visible row, so an edge that starts
        // above the tables keeps its slope: with a.y at -5, row 0 is already step 5.
        const int64_t k = y - a.y;
        xs[y] = static_cast<int32_t>((x0 + k * dx) >> 16);
        us[y] = static_cast<int32_t>(a.u + k * du);
        vs[y] = static_cast<int32_t>(a.v + k * dv);
    }
}

// The intersection of the clip with a target of the given size.
bool ClipToTarget(CRect& clip, long width, long height)
{
    // The caller's rectangle is copied first because clip also receives the result. Rectangles are
    // inclusive, so a target 640 wide ends at column 639.
    CRect wanted = clip;
    CRect target(0, 0, width - 1, height - 1);
    if (width <= 0 || height <= 0)
        return false;
    return clip.Intersect(&wanted, &target) != 0;
}

// Clearing the lowest bit rounds down for negative values too: 7 gives 6 and -3 gives -4.
inline long FloorEven(long v)
{
    return v & ~1L;
}

} // namespace

// --- polygon input ----------------------------------------------------------------

long CScreenBase::SetTexture(CBitmap* texture)
{
    // Nothing is checked here; DrawPolygonSoftware refuses a null or empty texture, or one whose
    // bytes per pixel differ from the target's.
    m_texture = texture;
    return 1;
}

// Coordinates are texels in 16.16 fixed point, so texel 3 is passed as 196608. Pair i belongs to
// corner i of SetPolygon, and the two calls may come in either order before drawing.
long CScreenBase::SetTextureCoords(long u0, long v0, long u1, long v1, long u2, long v2, long u3, long v3)
{
    const long coords[8] = { u0, v0, u1, v1, u2, v2, u3, v3 };
    for (int i = 0; i < 8; ++i)
        m_texCoords[i] = static_cast<int32_t>(coords[i]);
    return 1;
}

// Corners must follow the outline, since the edge walk joins neighbouring indices. They must also
// run clockwise on a screen whose y points down, otherwise left and right change places and rows
// whose right end lies before the left one are skipped. The walk reads x and y but not z.
long CScreenBase::SetPolygon(
    long x0, long y0, float z0, long x1, long y1, float z1, long x2, long y2, float z2, long x3, long y3, float z3)
{
    m_corners[0] = { Limit(x0), Limit(y0), z0 };
    m_corners[1] = { Limit(x1), Limit(y1), z1 };
    m_corners[2] = { Limit(x2), Limit(y2), z2 };
    m_corners[3] = { Limit(x3), Limit(y3), z3 };
    return 1;
}

// Any nonzero filter selects the double resolution path in DrawPolygonSoftware, except for
// one-byte pixels, which are drawn unfiltered.
long CScreenBase::SetPolygonMode(long mode, long filter)
{
    m_polyMode = static_cast<int32_t>(mode);
    m_polyFilter = static_cast<int32_t>(filter);
    return 1;
}

// --- edge walk --------------------------------------------------------------------

long CScreenBase::CalcDrawList(long& minX, long& minY, long& maxX, long& maxY)
{
    // The outline is split at its highest and lowest corner and walked downwards both ways, which
    // leaves one inclusive span per row between m_firstLine and m_lastLine. If all corners share
    // one row, top equals bottom, neither walk runs and the row stays empty although the result is
    // 1.
    const TDrawCorner* c = m_drawCorners;
    int top = 0;
    int bottom = 0;
    minX = maxX = c[0].x;
    for (int i = 1; i < 4; ++i) {
        if (c[i].y < c[top].y)
            top = i;
        if (c[i].y > c[bottom].y)
            bottom = i;
        minX = std::min<long>(minX, c[i].x);
        maxX = std::max<long>(maxX, c[i].x);
    }
    minY = c[top].y;
    maxY = c[bottom].y;
    // A quad wholly above or below the tables leaves an empty line range, so a loop from
    // m_firstLine to m_lastLine does nothing, and the 0 tells the callers to stop.
    if (maxY < 0 || minY > kScanlines - 1) {
        m_firstLine = 0;
        m_lastLine = -1;
        return 0;
    }
    // Just the line range is cut to the tables; minY and maxY keep the quad's full extent for the
    // caller's bounds.
    m_firstLine = static_cast<int32_t>(std::max(minY, 0L));
    m_lastLine = static_cast<int32_t>(std::min<long>(maxY, kScanlines - 1));
    // A row that no edge reaches (a walk that turns upwards) draws nothing,
    // rather than what an earlier quad left in the tables.
    for (int32_t y = m_firstLine; y <= m_lastLine; ++y) {
        m_leftX[y] = 0;
        m_rightX[y] = -1;
    }
    // The (i - 1) walk gives each row's start, the (i + 1) walk its end.
    for (int i = top; i != bottom;) {
        // Adding 3 modulo 4 steps back by one without going negative: corner 0 is followed by
        // corner 3.
        const int j = (i + 3) % 4;
        WalkEdge(c[i], c[j], m_leftX, m_leftU, m_leftV);
        i = j;
    }
    for (int i = top; i != bottom;) {
        const int j = (i + 1) % 4;
        WalkEdge(c[i], c[j], m_rightX, m_rightU, m_rightV);
        i = j;
    }
    return 1;
}

// Halves the corners to whole pixels for unfiltered drawing. The shift rounds down on both sides
// of zero, so 7 becomes 3 and -3 becomes -2, and table rows are target rows.
long CScreenBase::MakeDrawList(long& minX, long& minY, long& maxX, long& maxY)
{
    for (int i = 0; i < 4; ++i)
        m_drawCorners[i] = { m_corners[i].x >> 1, m_corners[i].y >> 1, m_texCoords[2 * i], m_texCoords[2 * i + 1] };
    return CalcDrawList(minX, minY, maxX, maxY);
}

// Keeps the corners in half pixels but moves the smallest x and y to 0, so the table rows start at
// 0 wherever the quad lies. Corners between y -6 and 14 fill rows 0 to 20 with originY -6; the
// caller must add the origin back to get positions in the target.
long CScreenBase::MakeFilterDrawList(long& originX, long& originY, long& minX, long& minY, long& maxX, long& maxY)
{
    originX = m_corners[0].x;
    originY = m_corners[0].y;
    for (int i = 1; i < 4; ++i) {
        originX = std::min<long>(originX, m_corners[i].x);
        originY = std::min<long>(originY, m_corners[i].y);
    }
    for (int i = 0; i < 4; ++i)
        m_drawCorners[i] = { static_cast<int32_t>(m_corners[i].x - originX),
            static_cast<int32_t>(m_corners[i].y - originY), m_texCoords[2 * i], m_texCoords[2 * i + 1] };
    return CalcDrawList(minX, minY, maxX, maxY);
}

// --- textured quad ----------------------------------------------------------------

void CScreenBase::WriteTexel(uint8_t* dst, const uint8_t* texel, long bytesPerPixel, long alphaX, long alphaY)
{
    // Shading needs the alpha mode, a pixel that is a colour and not a palette index, and a
    // position inside the alpha buffer. If any of these is missing the texel is copied unchanged,
    // so a quad reaching past the alpha buffer is unshaded there.
    const bool alpha = m_alphaMode == 1 && bytesPerPixel != 1 && m_alpha && m_alpha->data && alphaX >= 0 && alphaY >= 0
        && alphaX < static_cast<long>(m_alpha->width) && alphaY < static_cast<long>(m_alpha->height);
    if (!alpha) {
        std::memcpy(dst, texel, static_cast<size_t>(bytesPerPixel));
        return;
    }
    // The alpha buffer holds one byte per pixel, and higher means brighter. In 16 bits 255 gives
    // darkening level 0, 128 gives 15 and 0 gives 31, the level FillRectAlpha uses for 100
    // percent.
    const long a = m_alpha->data[alphaY * m_alpha->pitch + alphaX];
    if (bytesPerPixel == 2) {
        const uint16_t c = screenpx::Darken555(xNativeTo555(screenpx::Load16(texel)), 31 - a / 8);
        screenpx::Store16(dst, screenpx::From555(c));
        return;
    }
    // The offset runs from -1 at alpha 255 to -256 at alpha 0, which is more than a channel can
    // hold and leaves black.
    for (int i = 0; i < 3; ++i)
        dst[i] = screenpx::Clamp(texel[i], a - 256);
}

namespace {

// One span of texels into dst without shading, kBpp bytes a pixel: the
// texture position steps in 16.16 fixed point, and positions outside the
// texture read its nearest edge.
template <int kBpp>
void TextureSpan(uint8_t* dst, long count, int64_t u, int64_t v, int64_t du, int64_t dv, const CBitmap& tex)
{
    // The texture must not be empty: a width of 0 would put the upper bound of the clamp below its
    // lower one. DrawPolygonSoftware turns such textures away before any span is drawn.
    const long texRight = static_cast<long>(tex.width) - 1;
    const long texBottom = static_cast<long>(tex.height) - 1;
    const uint8_t* texels = tex.data;
    const long texPitch = tex.pitch;
    for (long i = 0; i < count; ++i, dst += kBpp, u += du, v += dv) {
        // The shift drops the fraction, so 98304, or 1.5, reads texel 1. In a texture 64 wide,
        // position 70 reads column 63 and a negative position reads column 0.
        const long tx = std::clamp<long>(static_cast<long>(u >> 16), 0, texRight);
        const long ty = std::clamp<long>(static_cast<long>(v >> 16), 0, texBottom);
        const uint8_t* texel = texels + ty * texPitch + tx * kBpp;
        if constexpr (kBpp == 2) {
            screenpx::Store16(dst, screenpx::Load16(texel));
        } else {
            for (int b = 0; b < kBpp; ++b)
                dst[b] = texel[b];
        }
    }
}

using TTextureSpan = void (*)(uint8_t*, long, int64_t, int64_t, int64_t, int64_t, const CBitmap&);

// Anything other than 1 or 2 is taken as 3 bytes; DrawPolygonSoftware has limited the value to 1
// to 3 by then.
TTextureSpan TextureSpanFor(long bytesPerPixel)
{
    return bytesPerPixel == 1 ? TextureSpan<1> : bytesPerPixel == 2 ? TextureSpan<2> : TextureSpan<3>;
}

// Each target pixel of a w x h area into a 2 x 2 block of the work buffer.
template <int kBpp>
void DoubleIntoWork(const uint8_t* target, long pitch, uint8_t* work, long workPitch, long w, long h)
{
    // The work buffer starts as a doubled copy of the target because CopyFiltered writes the whole
    // box back. Blocks the quad misses then average to what was there, at five bits a channel in
    // 16-bit modes, and blocks on its edge blend old and new pixels.
    for (long k = 0; k < h; ++k) {
        const uint8_t* src = target + k * pitch;
        uint8_t* row0 = work + 2 * k * workPitch;
        for (long i = 0; i < w; ++i, src += kBpp, row0 += 2 * kBpp) {
            for (int b = 0; b < kBpp; ++b)
                row0[b] = row0[kBpp + b] = src[b];
        }
        // The lower row of the block equals the upper one, so it is copied whole instead of being
        // doubled again.
        std::memcpy(work + (2 * k + 1) * workPitch, work + 2 * k * workPitch, static_cast<size_t>(2 * w * kBpp));
    }
}

} // namespace

// The rows of the quad into target (rows of pitch bytes), limited to clip.
// Unfiltered, table rows and columns are target pixels; filtered, the target
// is the work buffer whose pixel (0, 0) lies at (originX, originY) in the
// tables' units, and the alpha buffer is read at half those positions.
long CScreenBase::DrawQuadRows(
    uint8_t* target, const CRect& clip, long pitch, long bytesPerPixel, long originX, long originY, long filtered)
{
    const CBitmap& tex = *m_texture;
    const long texRight = static_cast<long>(tex.width) - 1;
    const long texBottom = static_cast<long>(tex.height) - 1;
    // Decided once for the quad, so that unshaded rows can go through the plain span function;
    // WriteTexel repeats the test and adds the position check per pixel.
    const bool shaded = m_alphaMode == 1 && bytesPerPixel != 1 && m_alpha && m_alpha->data;
    const TTextureSpan span = TextureSpanFor(bytesPerPixel);
    // The clip is in target units and the tables start at the origin, so the origin is subtracted:
    // with originY 100 and clip.top 110 the first table row drawn is 10.
    const long first = std::max<long>(m_firstLine, clip.top - originY);
    const long last = std::min<long>(m_lastLine, clip.bottom - originY);
    for (long row = first; row <= last; ++row) {
        long lx = m_leftX[row];
        long rx = m_rightX[row];
        if (rx < lx || rx + originX < clip.left || lx + originX > clip.right)
            continue;
        // Dividing by the distance between the end pixels makes the last pixel reach the right
        // edge's texel: from x 10 to 14 with u from 0 to 4 texels, du is exactly one texel. A row
        // one pixel wide has distance 0, and the 2 avoids a division by zero.
        const long n = rx - lx < 1 ? 2 : rx - lx;
        const int64_t du = (int64_t { m_rightU[row] } - m_leftU[row]) / n;
        const int64_t dv = (int64_t { m_rightV[row] } - m_leftV[row]) / n;
        int64_t u = m_leftU[row];
        int64_t v = m_leftV[row];
        // Pixels cut off on the left still advance the texture, or the picture would slide with
        // the clip edge: a span starting 3 pixels before the clip begins at u + 3 * du.
        if (lx + originX < clip.left) {
            const long steps = clip.left - originX - lx;
            u += steps * du;
            v += steps * dv;
            lx += steps;
        }
        // The right end is cut after du and dv were taken from the full span, so clipping does not
        // stretch the texture.
        rx = std::min(rx, clip.right - originX);
        const long y = row + originY;
        // The work buffer's first byte is the clip's top left pixel, so the filtered path
        // subtracts the clip corner, while an unfiltered target starts at pixel (0, 0).
        uint8_t* out = target + (y - (filtered ? clip.top : 0)) * pitch;
        if (!shaded) {
            span(out + (lx + originX - (filtered ? clip.left : 0)) * bytesPerPixel, rx - lx + 1, u, v, du, dv, tex);
            continue;
        }
        for (long x = lx; x <= rx; ++x, u += du, v += dv) {
            const long tx = std::clamp<long>(static_cast<long>(u >> 16), 0, texRight);
            const long ty = std::clamp<long>(static_cast<long>(v >> 16), 0, texBottom);
            const uint8_t* texel = tex.data + ty * tex.pitch + tx * bytesPerPixel;
            const long px = x + originX;
            uint8_t* dst = out + (px - (filtered ? clip.left : 0)) * bytesPerPixel;
            // Filtered positions are half pixels, so columns 14 and 15 both read alpha column 7
            // and the four pixels of a block are shaded alike.
            if (filtered)
                WriteTexel(dst, texel, bytesPerPixel, px >> 1, y >> 1);
            else
                WriteTexel(dst, texel, bytesPerPixel, px, y);
        }
    }
    return 1;
}

// Returns 0 when the quad misses the scanline tables or the work buffer cannot be allocated,
// subject to what the error function returns, and 1 even when clipping leaves nothing. Callers
// therefore look at covered, the clipped box, to learn whether there is an area to record; bounds
// is the whole quad before clipping.
long CScreenBase::DrawPolygonSoftware(
    uint8_t* target, CRect* clipRect, long pitch, long height, long bytesPerPixel, CRect* covered, CRect* bounds)
{
    // Cleared before any early return, so that covered is a null rectangle whenever nothing was
    // drawn.
    if (covered)
        covered->Set(0, 0, 0, 0);
    if (!target || !clipRect || bytesPerPixel < 1 || bytesPerPixel > 3)
        return xErrorTxt_Func("CScreenBase::DrawPolygonSoftware: No target", nullptr, 0);
    if (!m_texture || !m_texture->data || m_texture->width == 0 || m_texture->height == 0
        || m_texture->bytesPerPixel != bytesPerPixel)
        return xErrorTxt_Func("CScreenBase::DrawPolygonSoftware: No texture in the target's format", nullptr, 0);
    const long filtered = m_polyFilter != 0 && bytesPerPixel != 1;
    long ox = 0;
    long oy = 0;
    long minX = 0;
    long minY = 0;
    long maxX = 0;
    long maxY = 0;
    const long walked
        = filtered ? MakeFilterDrawList(ox, oy, minX, minY, maxX, maxY) : MakeDrawList(minX, minY, maxX, maxY);
    if (!walked)
        return 0;
    if (bounds) {
        if (filtered)
            bounds->Set((ox + minX) >> 1, (oy + minY) >> 1, (ox + maxX) >> 1, (oy + maxY) >> 1);
        else
            bounds->Set(minX, minY, maxX, maxY);
        bounds->Normalize();
    }
    // No width is passed in, so it comes from the pitch: 1920 bytes at 3 per pixel make 640
    // columns. After this the clip lies inside the target, which the later pointer arithmetic
    // relies on.
    CRect clip = *clipRect;
    if (!ClipToTarget(clip, pitch / bytesPerPixel, height))
        return 1;

    if (!filtered) {
        long bx = minX;
        long by = minY;
        long bw = maxX - minX;
        long bh = maxY - minY;
        if (!screenpx::ClipSpan(bx, bw, clip.left, clip.right) || !screenpx::ClipSpan(by, bh, clip.top, clip.bottom))
            return 1;
        if (covered)
            covered->SetXYWH(bx, by, bw, bh);
        return DrawQuadRows(target, clip, pitch, bytesPerPixel, 0, 0, 0);
    }

    // Filtered: the box in half pixels, widened to whole target pixels.
    long bx = ox + minX;
    long by = oy + minY;
    long bw = maxX - minX + 1;
    long bh = maxY - minY + 1;
    // The box is in half pixels, so the inclusive clip is doubled to match: columns 0 to 639
    // become 0 to 1279, with the + 1 keeping the second half of the last pixel.
    if (!screenpx::ClipSpan(bx, bw, 2L * clip.left, 2L * clip.right + 1)
        || !screenpx::ClipSpan(by, bh, 2L * clip.top, 2L * clip.bottom + 1))
        return 1;
    // CopyFiltered averages whole 2x2 blocks, so the box must start on an even position and end on
    // an odd one. Half pixels 5 to 8 widen to 4 to 9, which are the three target pixels 2 to 4.
    const long left = FloorEven(bx);
    const long top = FloorEven(by);
    const long right = FloorEven(bx + bw - 1) + 1;
    const long bottom = FloorEven(by + bh - 1) + 1;
    const long w2 = right - left + 1;
    const long h2 = bottom - top + 1;
    const long workPitch = w2 * bytesPerPixel;
    auto* work = static_cast<uint8_t*>(xAllocMem(static_cast<unsigned long>(workPitch * h2), __FILE__, __LINE__));
    if (!work)
        return xError_Func(kErrOutOfMemory, nullptr, 0);
    // The halves are exact, because left and top are even and both sizes are even.
    const long sx = left / 2;
    const long sy = top / 2;
    const long sw = w2 / 2;
    const long sh = h2 / 2;
    const uint8_t* under = target + sy * pitch + sx * bytesPerPixel;
    if (bytesPerPixel == 2)
        DoubleIntoWork<2>(under, pitch, work, workPitch, sw, sh);
    else
        DoubleIntoWork<3>(under, pitch, work, workPitch, sw, sh);
    // Covers the widened box, since CopyFiltered rewrites all of those pixels and not just the
    // ones inside the quad.
    if (covered)
        covered->Set(sx, sy, sx + sw - 1, sy + sh - 1);
    const CRect workClip(left, top, right, bottom);
    // The order matters here: the buffer is seeded from the target, then the quad is drawn over
    // it, and then it is averaged back. The clip passed is the buffer's own extent in half pixels.
    DrawQuadRows(work, workClip, workPitch, bytesPerPixel, ox, oy, 1);
    CopyFiltered(target, pitch, sx, sy, sw, sh, work, workPitch, bytesPerPixel);
    xFreeMem(work, __FILE__, __LINE__);
    return 1;
}

namespace {

// The 16-bit layout recorded by Set16Bit, as the filter reads it: each
// channel's top five bits, and the channel packed again from 8 bits.
struct TLayout16 {
    int shift[3];
    int bits[3];
    // Number of low bits an 8-bit channel gives up in the packed word; bits is 8 minus this, so a
    // loss of 3 means 5 bits.
    int loss[3];
};

TLayout16 RecordedLayout()
{
    TLayout16 l {};
    const int16_t shifts[3] = { glb->redShift, glb->greenShift, glb->blueShift };
    const int16_t losses[3] = { glb->redLoss, glb->greenLoss, glb->blueLoss };
    for (int c = 0; c < 3; ++c) {
        l.shift[c] = shifts[c];
        l.loss[c] = losses[c];
        l.bits[c] = 8 - losses[c];
    }
    return l;
}

// Brings channels of different widths to one scale. A six-bit value of 45 is shifted down to 22,
// and a four-bit value of 9 is shifted up to 18.
inline uint32_t Top5(uint32_t word, const TLayout16& l, int c)
{
    const uint32_t v = (word >> l.shift[c]) & ((1u << l.bits[c]) - 1);
    return l.bits[c] >= 5 ? v >> (l.bits[c] - 5) : v << (5 - l.bits[c]);
}

// The mean of four pixels, as xNativeToRGB, the mean of each 8-bit channel
// and xRGBToNative would make it: a channel's 8-bit value is its top five
// bits times 8, so the mean of four is twice the sum of the five-bit values.
inline uint16_t Mean16(uint32_t p0, uint32_t p1, uint32_t p2, uint32_t p3, const TLayout16& l)
{
    uint32_t out = 0;
    for (int c = 0; c < 3; ++c) {
        // Five-bit values 10, 10, 20 and 20 sum to 60 and give 120, the mean of 80, 80, 160 and
        // 160. The largest result is 2 * 4 * 31 = 248, so a channel cannot spill into its
        // neighbour.
        const uint32_t mean = 2 * (Top5(p0, l, c) + Top5(p1, l, c) + Top5(p2, l, c) + Top5(p3, l, c));
        out |= (mean >> l.loss[c]) << l.shift[c];
    }
    return static_cast<uint16_t>(out);
}

// Output pixels [0, width) of one row from the work rows a and b; returns how
// many it wrote (a multiple of 8), the caller does the rest.
long FilterRow16Vector(uint8_t* out, const uint8_t* a, const uint8_t* b, long width, const TLayout16& l)
{
    // Without SSE2 this stays 0 and the caller's scalar loop handles the whole row; the vector
    // code must produce the same values as Mean16, or the last columns would differ from the rest.
    long i = 0;
#if defined(__SSE2__)
    const __m128i ones = _mm_set1_epi16(1);
    __m128i shift[3], down[3], up[3], loss[3], mask[3];
    for (int c = 0; c < 3; ++c) {
        shift[c] = _mm_cvtsi32_si128(l.shift[c]);
        // At least one of down and up is 0, so applying both shifts in turn matches the choice
        // Top5 makes between them.
        down[c] = _mm_cvtsi32_si128(std::max(l.bits[c] - 5, 0));
        up[c] = _mm_cvtsi32_si128(std::max(5 - l.bits[c], 0));
        loss[c] = _mm_cvtsi32_si128(l.loss[c]);
        mask[c] = _mm_set1_epi16(static_cast<short>((1 << l.bits[c]) - 1));
    }
    auto load = [](const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    // Eight output pixels use sixteen work pixels from each row, which is 32 bytes or two
    // registers; output pixel i therefore starts at byte 4 * i.
    for (; i + 8 <= width; i += 8) {
        const __m128i a0 = load(a + 4 * i), a1 = load(a + 4 * i + 16);
        const __m128i b0 = load(b + 4 * i), b1 = load(b + 4 * i + 16);
        __m128i result = _mm_setzero_si128();
        for (int c = 0; c < 3; ++c) {
            auto top5 = [&](__m128i v) {
                const __m128i channel = _mm_and_si128(_mm_srl_epi16(v, shift[c]), mask[c]);
                return _mm_sll_epi16(_mm_srl_epi16(channel, down[c]), up[c]);
            };
            // Sums of the two rows, then of each horizontal pair.
            const __m128i pairs0 = _mm_madd_epi16(_mm_add_epi16(top5(a0), top5(b0)), ones);
            const __m128i pairs1 = _mm_madd_epi16(_mm_add_epi16(top5(a1), top5(b1)), ones);
            // The sums of four are at most 124, so the saturating pack back to 16 bits changes
            // nothing, and the shift by one is the doubling in Mean16.
            const __m128i mean = _mm_slli_epi16(_mm_packs_epi32(pairs0, pairs1), 1);
            result = _mm_or_si128(result, _mm_sll_epi16(_mm_srl_epi16(mean, loss[c]), shift[c]));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i), result);
    }
#else
    (void)out, (void)a, (void)b, (void)width, (void)l;
#endif
    return i;
}

} // namespace

// Position and size are in target pixels, and work must hold twice as many pixels each way. Output
// row k is made from work rows 2k and 2k + 1.
long CScreenBase::CopyFiltered(uint8_t* target, long targetPitch, long x, long y, long width, long height,
    const uint8_t* work, long workPitch, long bytesPerPixel)
{
    const TLayout16 layout = RecordedLayout();
    for (long k = 0; k < height; ++k) {
        uint8_t* out = target + (y + k) * targetPitch + x * bytesPerPixel;
        const uint8_t* a = work + 2 * k * workPitch;
        const uint8_t* b = a + workPitch;
        if (bytesPerPixel == 2) {
            long i = FilterRow16Vector(out, a, b, width, layout);
            // Finishes what the vector loop left: at width 21 it did 16 pixels and 5 remain.
            for (; i < width; ++i) {
                const long o = 4 * i;
                screenpx::Store16(out + 2 * i,
                    Mean16(screenpx::Load16(a + o), screenpx::Load16(a + o + 2), screenpx::Load16(b + o),
                        screenpx::Load16(b + o + 2), layout));
            }
        } else if (bytesPerPixel == 3) {
            // i counts bytes of output, so the pixel at byte 3 reads work bytes from 6 and from 9
            // in both rows. The sum is formed in int, reaching at most 1020, and the shift rounds
            // down: 10, 10, 10 and 13 give 10.
            for (long i = 0; i < 3 * width; i += 3, out += 3) {
                const long o = 2 * i;
                for (long ch = 0; ch < 3; ++ch)
                    out[ch] = static_cast<uint8_t>((a[o + ch] + a[o + 3 + ch] + b[o + ch] + b[o + 3 + ch]) >> 2);
            }
        } else {
            // Indices have no mean; filtered drawing never targets 8 bits.
            for (long i = 0; i < width; ++i)
                out[i] = a[2 * i];
        }
    }
    return 1;
}

// Draws within the screen's clip and records the covered box as a clear area of the current page,
// so the quad is wiped at the next frame. grow widens that box to the right and below. A video
// mode must be set.
long CScreenBase::DrawPolygonToBuffer(uint8_t* buffer, long pitch, CRect* bounds, long grow)
{
    CRect clip = m_clip;
    CRect covered;
    const long result
        = DrawPolygonSoftware(buffer, &clip, pitch, m_mode->height, m_mode->bytesPerPixel, &covered, bounds);
    // A null box means that clipping left nothing, so there is nothing to restore.
    if (result && !covered.IsNull())
        AddClearArea(covered.left, covered.top, covered.right + grow, covered.bottom + grow);
    return result;
}

long CScreenBase::DrawShadowPolygonToBuffer(uint8_t* buffer, long pitch, CRect* bounds, long grow)
{
    CRect covered;
    const long result
        = DrawShadowPolygonSoftware(buffer, pitch, m_mode->width, m_mode->height, m_mode->bytesPerPixel, &covered);
    // The shadow's box is handed out even after a failure, when it is all zeros.
    if (bounds)
        *bounds = covered;
    if (result)
        AddClearArea(covered.left, covered.top, covered.right + grow, covered.bottom + grow);
    return result;
}

// Draws into the persistent layer itself, so the box goes to AddClearAreaPersistent, which queues
// it for the presented pages and not just the current one. Without a layer the result is 0.
long CScreenBase::DrawPolygonPersistent(CRect* bounds)
{
    if (!m_persistent || !m_persistent->data)
        return 0;
    CRect clip = m_clip;
    CRect covered;
    const long result = DrawPolygonSoftware(m_persistent->data, &clip, m_persistent->pitch, m_persistent->height,
        m_persistent->bytesPerPixel, &covered, bounds);
    m_persistent->changed = 1;
    if (result && !covered.IsNull())
        AddClearAreaPersistent(covered.left, covered.top, covered.right + 2, covered.bottom + 2);
    return result;
}

long CScreenBase::DrawPolygonBitmap(CBitmap* target, CRect* bounds)
{
    if (!target || !target->data)
        return xErrorTxt_Func("CScreenBase::DrawPolygonBitmap: No bitmap", nullptr, 0);
    // The bitmap's own clip applies here, not the screen's, and no dirty area is recorded because
    // the bitmap is not a page.
    CRect clip = target->clip;
    CRect covered;
    const long result = DrawPolygonSoftware(
        target->data, &clip, target->pitch, target->height, target->bytesPerPixel, &covered, bounds);
    target->changed = 1;
    return result;
}

// --- shadow quad ------------------------------------------------------------------

long CScreenBase::DrawShadowPolygonSoftware(
    uint8_t* target, long pitch, long width, long height, long bytesPerPixel, CRect* covered)
{
    if (covered)
        covered->Set(0, 0, 0, 0);
    if (!target || bytesPerPixel < 1 || bytesPerPixel > 3)
        return xErrorTxt_Func("CScreenBase::DrawShadowPolygonSoftware: No target", nullptr, 0);
    long minX = 0;
    long minY = 0;
    long maxX = 0;
    long maxY = 0;
    // Shadows use the whole-pixel walk whatever filter is set.
    if (!MakeDrawList(minX, minY, maxX, maxY))
        return 0;
    // This is the quad's full box before it is cut to the target, so it can reach beyond the
    // edges.
    if (covered)
        covered->Set(minX, minY, maxX, maxY);
    const TRGBA blackColour(0, 0, 0);
    const auto black = static_cast<uint8_t>(m_screenPalette.FindMatch(&blackColour));
    // m_firstLine is already at least 0, so just the lower end needs the target's height.
    const long last = std::min<long>(m_lastLine, height - 1);
    // Spans are kept to the target's rows; the clip rectangle does not apply.
    for (long y = m_firstLine; y <= last; ++y) {
        const long lx = std::max<long>(m_leftX[y], 0);
        const long rx = std::min<long>(m_rightX[y], width - 1);
        uint8_t* row = target + y * pitch;
        for (long x = lx; x <= rx; ++x) {
            uint8_t* p = row + x * bytesPerPixel;
            if (bytesPerPixel == 1) {
                // A palette index cannot be darkened by arithmetic, so every second pixel turns
                // black in a checkerboard: (0,0), (2,0) and (1,1) are set, (1,0) is not.
                if (((x ^ y) & 1) == 0)
                    p[0] = black;
            } else if (bytesPerPixel == 2) {
                // The target pixel itself is darkened, so overlapping shadows add up. Level 7 on
                // the 31-step scale matches the 56 taken from 8-bit channels below, as 7 * 8 = 56.
                const uint16_t c = screenpx::Darken555(xNativeTo555(screenpx::Load16(p)), 7);
                screenpx::Store16(p, screenpx::From555(c));
            } else {
                for (int i = 0; i < 3; ++i)
                    p[i] = screenpx::Clamp(p[i], -56);
            }
        }
    }
    return 1;
}

long CScreenBase::DrawShadowPolygonPersistent(CRect* bounds)
{
    if (!m_persistent || !m_persistent->data)
        return 0;
    CRect covered;
    const long result = DrawShadowPolygonSoftware(m_persistent->data, m_persistent->pitch, m_persistent->width,
        m_persistent->height, m_persistent->bytesPerPixel, &covered);
    m_persistent->changed = 1;
    if (bounds)
        *bounds = covered;
    // The two extra pixels on the right and below match the margin in DrawPolygonPersistent.
    if (result)
        AddClearAreaPersistent(covered.left, covered.top, covered.right + 2, covered.bottom + 2);
    return result;
}

// Draws the shadow into a bitmap, limited by its size and not by its clip, and sets changed
// whatever the result.
long CScreenBase::DrawShadowPolygonBitmap(CBitmap* target, CRect* bounds)
{
    if (!target || !target->data)
        return xErrorTxt_Func("CScreenBase::DrawShadowPolygonBitmap: No bitmap", nullptr, 0);
    CRect covered;
    const long result = DrawShadowPolygonSoftware(
        target->data, target->pitch, target->width, target->height, target->bytesPerPixel, &covered);
    target->changed = 1;
    if (bounds)
        *bounds = covered;
    return result;
}
