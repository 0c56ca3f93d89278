// The screen's drawing: bitmaps onto the screen buffer and into the layers,
// fills, darkening and lines.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/base/xScreenPixel.h"
#include "corekit/xBlit.h"
#include "corekit/xShade.h"

namespace {

TBlitSide ModeSide(uint8_t* buffer, long pitch, const SVmode& mode, const CPalette* palette, const CRect& bounds)
{
    TBlitSide side;
    side.pixels = buffer;
    side.pitch = pitch;
    side.bounds = bounds;
    side.palette = palette;
    xBlitSetLayout(side, mode);
    return side;
}

using TBlitFn = long (*)(const TBlitSide&, long, long, long, long, long, long, const TBlitSide&, long, long);

// The copy between two depths; null where the screens draw nothing.
TBlitFn BlitFor(long dstDepth, long srcDepth)
{
    switch (dstDepth * 100 + srcDepth) {
    case 808:
        return xBlit8To8;
    case 824:
        return xBlit24To8;
    case 1608:
        return xBlit8To16;
    case 1616:
        return xBlit16To16;
    case 1624:
        return xBlit24To16;
    case 2408:
        return xBlit8To24;
    case 2416:
        return xBlit16To24;
    case 2424:
        return xBlit24To24;
    default:
        return nullptr;
    }
}

// The rectangle clipped to the clip rectangle and the mode's screen; false
// when nothing is left.
bool ClipToScreen(const CRect& clip, const SVmode& mode, long& x, long& y, long& width, long& height)
{
    const long right = std::min<long>(clip.right, mode.width - 1);
    const long bottom = std::min<long>(clip.bottom, mode.height - 1);
    return screenpx::ClipSpan(x, width, std::max<long>(clip.left, 0), right)
        && screenpx::ClipSpan(y, height, std::max<long>(clip.top, 0), bottom);
}

// a1 + (a2 - a1) * (b - b1) / (b2 - b1), the coordinate at b on the line
// through (a1, b1) and (a2, b2), the division truncating towards zero.
// Exact for any values of long: the differences take 65 bits and their
// product 128, so the magnitudes go through 128-bit unsigned arithmetic.
// Cohen-Sutherland asks only for a b between b1 and b2, where the result
// lies between a1 and a2.
long Intercept(long a1, long a2, long b1, long b2, long b)
{
    using TWide = __int128;
    using TUWide = unsigned __int128;
    const TWide da = TWide { a2 } - a1;
    const TWide db = TWide { b } - b1;
    const TWide dd = TWide { b2 } - b1;
    // Outside b1 .. b2 the line is held at its ends.
    if (da == 0 || db == 0 || dd == 0 || (db < 0) != (dd < 0))
        return a1;
    auto magnitude = [](TWide v) { return static_cast<TUWide>(v < 0 ? -v : v); };
    const TUWide q = std::min(magnitude(da) * magnitude(db) / magnitude(dd), magnitude(da));
    return static_cast<long>(a1 + (da < 0 ? -static_cast<TWide>(q) : static_cast<TWide>(q)));
}

} // namespace

// --- bitmaps ----------------------------------------------------------------------

long CScreenBase::DrawBitmapToBuffer(uint8_t* buffer, long pitch, CBitmap* bitmap, long sx, long sy, long dx, long dy,
    long width, long height, long transparent)
{
    if (!buffer || !bitmap || !bitmap->data || !m_mode)
        return 1;
    if (width == -1)
        width = bitmap->width;
    if (height == -1)
        height = bitmap->height;
    TBlitFn blit = BlitFor(m_mode->depth, bitmap->depth);
    // An 8-bit picture without colours has nothing to map to a direct-colour screen.
    if (!blit || (bitmap->depth == 8 && m_mode->depth != 8 && !bitmap->palette))
        return 1;
    CRect screen(0, 0, m_mode->width - 1, m_mode->height - 1);
    CRect clip = m_clip;
    CRect bounds;
    if (!bounds.Intersect(&clip, &screen))
        return 1;
    TBlitSide src = xBlitSideOf(*bitmap, bitmap->palette);
    TBlitSide dst = ModeSide(buffer, pitch, *m_mode, &m_screenPalette, bounds);
    blit(src, sx, sy, width, height, transparent == 1, 0, dst, dx, dy);
    return 1;
}

long CScreenBase::DrawBufferToBitmap(
    const uint8_t* buffer, long pitch, CBitmap* bitmap, long x, long y, long width, long height)
{
    if (!buffer || !bitmap || !bitmap->data || !m_mode)
        return 1;
    if (width == -1)
        width = bitmap->width;
    if (height == -1)
        height = bitmap->height;
    TBlitFn blit = BlitFor(bitmap->depth, m_mode->depth);
    // An 8-bit screen's pixels take the screen palette's colours; a 24-bit
    // screen saved into an 8-bit bitmap takes the bitmap's own palette.
    if (!blit || (bitmap->depth == 8 && m_mode->depth != 8 && !bitmap->palette))
        return 1;
    const CRect screen(0, 0, m_mode->width - 1, m_mode->height - 1);
    TBlitSide src = ModeSide(const_cast<uint8_t*>(buffer), pitch, *m_mode, &m_screenPalette, screen);
    TBlitSide dst = xBlitSideOf(*bitmap, bitmap->palette);
    dst.bounds.Set(0, 0, static_cast<long>(bitmap->width) - 1, static_cast<long>(bitmap->height) - 1);
    blit(src, x, y, width, height, 0, 0, dst, 0, 0);
    bitmap->changed = 1;
    return 1;
}

long CScreenBase::DrawBitmapPersistent(
    CBitmap* bitmap, long sx, long sy, long dx, long dy, long width, long height, long transparent, long extra)
{
    if (m_persistentMode != 1 || !m_persistent || !bitmap || !bitmap->data)
        return 1;
    if (width == -1)
        width = bitmap->width;
    if (height == -1)
        height = bitmap->height;
    CRect source = xBlitUsableClip(*bitmap);
    CRect layer = xBlitUsableClip(*m_persistent);
    CRect clip = m_clip;
    CRect dest;
    if (!dest.Intersect(&clip, &layer))
        return 1;
    if (!xBlitClip(&sx, &sy, &width, &height, &source, &dx, &dy, &dest))
        return 1;
    if (m_mode && m_mode->indexed && bitmap->palette && m_persistent->palette)
        m_persistent->palette->Clone(bitmap->palette);
    m_persistent->Blt(bitmap, sx, sy, dx, dy, width, height, transparent, 1, extra);
    AddClearAreaPersistent(dx, dy, dx + width - 1, dy + height - 1);
    return 1;
}

long CScreenBase::DrawBitmapPersistentScale(CBitmap* bitmap, CRect* sourceRect, CRect* destRect, long flags)
{
    if (m_persistentMode != 1 || !m_persistent || !bitmap || !destRect)
        return 1;
    m_persistent->BltScale(bitmap, sourceRect, destRect, flags);
    AddClearAreaPersistent(destRect->left, destRect->top, destRect->right, destRect->bottom);
    return 1;
}

long CScreenBase::DrawBitmapAlpha(
    CBitmap* bitmap, long sx, long sy, long dx, long dy, long width, long height, long transparent, long extra)
{
    if (m_alphaMode != 1 || !m_alpha || !bitmap || !bitmap->data)
        return 1;
    if (!bitmap->ConvertIndex(-1, -1, 8, &m_alphaPalette, 1))
        return 0;
    m_alpha->Blt(bitmap, sx, sy, dx, dy, width, height, transparent, 0, extra);
    return 1;
}

// --- fills and lines --------------------------------------------------------------

uint32_t CScreenBase::PackColour(TRGBA colour)
{
    if (!m_mode || m_mode->depth == 8)
        return static_cast<uint32_t>(m_screenPalette.FindMatch(&colour));
    if (m_mode->depth == 16) {
        auto pack = [](uint32_t c, long bits, long shift) { return (c >> (8 - bits)) << shift; };
        return pack(colour.r, m_mode->redBits, m_mode->redShift) | pack(colour.g, m_mode->greenBits, m_mode->greenShift)
            | pack(colour.b, m_mode->blueBits, m_mode->blueShift);
    }
    // 24 bits: byte k of the pixel in bits 8k .. 8k + 7.
    return (uint32_t { colour.r } << (8 * screenpx::Byte24(m_mode->redShift)))
        | (uint32_t { colour.g } << (8 * screenpx::Byte24(m_mode->greenShift)))
        | (uint32_t { colour.b } << (8 * screenpx::Byte24(m_mode->blueShift)));
}

namespace {

inline void PutPixel(uint8_t* p, long bytesPerPixel, uint32_t value)
{
    switch (bytesPerPixel) {
    case 1:
        p[0] = static_cast<uint8_t>(value);
        break;
    case 2:
        screenpx::Store16(p, static_cast<uint16_t>(value));
        break;
    default:
        p[0] = static_cast<uint8_t>(value);
        p[1] = static_cast<uint8_t>(value >> 8);
        p[2] = static_cast<uint8_t>(value >> 16);
        break;
    }
}

} // namespace

long CScreenBase::FillRect(long x, long y, long width, long height, TRGBA colour)
{
    if (!m_mode)
        return xErrorTxt_Func("CScreenBase::FillRect: No video mode", nullptr, 0);
    if (!ClipToScreen(m_clip, *m_mode, x, y, width, height))
        return 1;
    uint8_t* buffer = LockScreenBuffer();
    if (!buffer)
        return xErrorTxt_Func("CScreenBase::FillRect: No screen buffer", nullptr, 0);
    const uint32_t value = PackColour(colour);
    const long bpp = m_mode->bytesPerPixel;
    for (long row = y; row < y + height; ++row) {
        uint8_t* p = buffer + row * m_mode->pitch + x * bpp;
        for (long i = 0; i < width; ++i, p += bpp)
            PutPixel(p, bpp, value);
    }
    ReleaseScreenBuffer();
    return 1;
}

long CScreenBase::FillRectAlpha(long x, long y, long width, long height, long percent)
{
    if (!m_mode)
        return xErrorTxt_Func("CScreenBase::FillRectAlpha: No video mode", nullptr, 0);
    if (!ClipToScreen(m_clip, *m_mode, x, y, width, height))
        return 1;
    uint8_t* buffer = LockScreenBuffer();
    if (!buffer)
        return xErrorTxt_Func("CScreenBase::FillRectAlpha: No screen buffer", nullptr, 0);
    // Darkening by more than everything is black, by less than nothing no change.
    percent = std::clamp(percent, 0L, 100L);
    for (long row = y; row < y + height; ++row) {
        uint8_t* p = buffer + row * m_mode->pitch;
        if (m_mode->depth == 16) {
            const long level = percent * 31 / 100;
            for (long i = x; i < x + width; ++i) {
                const uint16_t c = screenpx::Darken555(xNativeTo555(screenpx::Load16(p + 2 * i)), level);
                screenpx::Store16(p + 2 * i, screenpx::From555(c));
            }
        } else if (m_mode->depth == 24) {
            const long loss = percent * 255 / 100;
            for (long i = 3 * x; i < 3 * (x + width); ++i)
                p[i] = screenpx::Clamp(p[i], -loss);
        }
    }
    ReleaseScreenBuffer();
    return 1;
}

long CScreenBase::CompOutCode(long x, long y)
{
    long code = 0;
    if (y > m_clip.bottom)
        code |= kOutBelow;
    else if (y < m_clip.top)
        code |= kOutAbove;
    if (x > m_clip.right)
        code |= kOutRight;
    else if (x < m_clip.left)
        code |= kOutLeft;
    return code;
}

long CScreenBase::ClipLine(long& x1, long& y1, long& x2, long& y2)
{
    long code1 = CompOutCode(x1, y1);
    long code2 = CompOutCode(x2, y2);
    // Every move puts a point on an edge for good; a few rounds always settle.
    for (int round = 0; round < 16; ++round) {
        if (code1 == 0 && code2 == 0)
            return 1;
        if (code1 & code2)
            return 0;
        const bool first = code1 != 0;
        const long code = first ? code1 : code2;
        long x = 0;
        long y = 0;
        if (code & kOutBelow) {
            y = m_clip.bottom;
            x = Intercept(x1, x2, y1, y2, y);
        } else if (code & kOutAbove) {
            y = m_clip.top;
            x = Intercept(x1, x2, y1, y2, y);
        } else if (code & kOutRight) {
            x = m_clip.right;
            y = Intercept(y1, y2, x1, x2, x);
        } else {
            x = m_clip.left;
            y = Intercept(y1, y2, x1, x2, x);
        }
        if (first) {
            x1 = x;
            y1 = y;
            code1 = CompOutCode(x1, y1);
        } else {
            x2 = x;
            y2 = y;
            code2 = CompOutCode(x2, y2);
        }
    }
    return 0;
}

long CScreenBase::DrawLine(long x1, long y1, long x2, long y2, TRGBA colour)
{
    if (!m_mode)
        return xErrorTxt_Func("CScreenBase::DrawLine: No video mode", nullptr, 0);
    if (!ClipLine(x1, y1, x2, y2))
        return 1;
    // The clip rectangle lies on the screen once a mode is set; a line that
    // still ends off it is not drawn.
    auto onScreen = [this](long x, long y) { return x >= 0 && y >= 0 && x < m_mode->width && y < m_mode->height; };
    if (!onScreen(x1, y1) || !onScreen(x2, y2))
        return 1;
    uint8_t* buffer = LockScreenBuffer();
    if (!buffer)
        return xErrorTxt_Func("CScreenBase::DrawLine: No screen buffer", nullptr, 0);
    const uint32_t value = PackColour(colour);
    const long bpp = m_mode->bytesPerPixel;
    const long pitch = m_mode->pitch;
    const long dx = std::labs(x2 - x1);
    const long dy = std::labs(y2 - y1);
    // Bresenham along the longer axis (a, one pixel per step) with the
    // shorter one (b) following the error term; a steep line walks along y.
    const bool steep = dy > dx;
    long a1 = steep ? y1 : x1, b1 = steep ? x1 : y1;
    long a2 = steep ? y2 : x2, b2 = steep ? x2 : y2;
    if (a1 > a2) {
        std::swap(a1, a2);
        std::swap(b1, b2);
    }
    const long da = steep ? dy : dx;
    const long db = steep ? dx : dy;
    const long step = b2 > b1 ? 1 : -1;
    long error = 2 * db - da;
    long b = b1;
    for (long a = a1; a <= a2; ++a) {
        const long x = steep ? b : a;
        const long y = steep ? a : b;
        PutPixel(buffer + y * pitch + x * bpp, bpp, value);
        if (error >= 0) {
            b += step;
            error += 2 * (db - da);
        } else {
            error += 2 * db;
        }
    }
    ReleaseScreenBuffer();
    return 1;
}
