/*
 * Manages a pixel buffer with an optional palette: creates it blank or through a picture type,
 * converts it between indexed and direct colour, copies areas and accesses single pixels. A
 * conversion fills a new buffer first and swaps it in once nothing can fail any more, so a failed
 * one leaves the old pixels in place. The conversions, Blt and the pixel calls test the channel
 * fields with LayoutFits before relying on them. Methods that alter the picture raise changed, and
 * ScreenReleaseBitmapData clears it.
 */
#include "corekit/ansi/CBitmap.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CPalette.h"
#include "corekit/ansi/CPicType.h"
#include "corekit/ansi/CPicTypeList.h"
#include "corekit/ansi/xDate.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/ansi/xSystem.h"
#include "corekit/xBlit.h"

namespace {

// Largest side and largest buffer of a bitmap: pictures come from files,
// and every offset into a bitmap must fit 32 bits.
constexpr long kMaxSide = 65535;
constexpr long kMaxBytes = 0x7FFFFFFF;
// Dated names tried by Save before it gives up.
constexpr long kDatedNameTries = 101;

long RowBytes(long width, long bytesPerPixel)
{
    // Rounds a row up to a multiple of 4 bytes: 5 pixels of 3 bytes take 15 and get 16. Row y
    // therefore starts at y * pitch, not at y * width * bytesPerPixel.
    return (width * bytesPerPixel + 3) & ~3L;
}

CPalette* NewPalette()
{
    // The source position is set just around the new and cleared right after, so that it does not
    // stay behind for a later allocation.
    glb->allocFile = __FILE__;
    glb->allocLine = __LINE__;
    CPalette* palette = new (std::nothrow) CPalette();
    glb->allocFile = nullptr;
    glb->allocLine = 0;
    return palette;
}

// Takes the pointer by reference to clear it, so a second call deletes null, which does nothing.
void DeletePalette(CPalette*& palette)
{
    delete palette;
    palette = nullptr;
}

// A channel must fit a byte and lie inside the pixel, so that no copy
// reads or writes outside it.
bool ChannelFits(long bits, long shift, long bytesPerPixel)
{
    // Zero bits pass, so an absent alpha channel with shift 0 is accepted.
    return bits >= 0 && bits <= 8 && shift >= 0 && shift < 8 * bytesPerPixel;
}

bool LayoutFits(long depth, long rb, long gb, long bb, long ab, long rs, long gs, long bs, long as)
{
    // Rounds the depth up to whole bytes, so a 16-bit pixel allows shifts up to 15.
    long bpp = (depth + 7) / 8;
    return ChannelFits(rb, rs, bpp) && ChannelFits(gb, gs, bpp) && ChannelFits(bb, bs, bpp) && ChannelFits(ab, as, bpp);
}

bool LayoutFits(const CBitmapBase& b)
{
    // Indexed pixels are palette indexes: a channel description that came
    // with them (the BMP reader gives every picture one) is never used.
    if (b.kind == kBitmapIndexed && b.depth == 8)
        return true;
    return LayoutFits(
        b.depth, b.redBits, b.greenBits, b.blueBits, b.alphaBits, b.redShift, b.greenShift, b.blueShift, b.alphaShift);
}

bool ValidDepth(long depth)
{
    return depth == 8 || depth == 16 || depth == 24 || depth == 32;
}

// A side covering a whole buffer of w x h pixels.
TBlitSide WholeSide(uint8_t* pixels, long pitch, long w, long h)
{
    TBlitSide side;
    side.pixels = pixels;
    side.pitch = pitch;
    // The bounds are inclusive: 640 x 480 pixels give (0, 0, 639, 479).
    side.bounds.Set(0, 0, w - 1, h - 1);
    return side;
}

TBlitSide Layout555(uint8_t* pixels, long pitch, long w, long h)
{
    TBlitSide side = WholeSide(pixels, pitch, w, h);
    // Red lies in bits 10 to 14, green in 5 to 9 and blue in 0 to 4. ConvertIndex uses this as the
    // step between direct colour and indexes.
    side.redBits = side.greenBits = side.blueBits = 5;
    side.redShift = 10;
    side.greenShift = 5;
    side.blueShift = 0;
    return side;
}

// Returns a buffer filled throughout, row padding included, or null. The caller owns it and gives
// it back with xFreeMem.
uint8_t* NewBuffer(long bytes, uint8_t fill)
{
    auto* p = static_cast<uint8_t*>(xAllocMem(static_cast<unsigned long>(bytes), __FILE__, __LINE__));
    if (p)
        std::memset(p, fill, static_cast<size_t>(bytes));
    return p;
}

// Byte of a 24- or 32-bit pixel that holds the channel with this shift.
inline long ByteOf(long shift, long bytesPerPixel)
{
    // Shift 0 is the last byte of the pixel: in 24 bits, shift 16 is byte 0, shift 8 is byte 1 and
    // shift 0 is byte 2.
    return bytesPerPixel - 1 - shift / 8;
}

// Writes colour at p as one pixel of a 16-, 24- or 32-bit bitmap; other
// depths write nothing.
void EncodeRGB(const CBitmapBase& b, const TRGBA* colour, uint8_t* p)
{
    switch (b.depth) {
    case 16: {
        // Each channel loses its low bits to fit its width: red 255 with 5 bits at shift 10
        // becomes 31 << 10.
        uint16_t v = static_cast<uint16_t>(((colour->r >> (8 - b.redBits)) << b.redShift)
            | ((colour->g >> (8 - b.greenBits)) << b.greenShift) | ((colour->b >> (8 - b.blueBits)) << b.blueShift));
        std::memcpy(p, &v, 2);
        break;
    }
    case 24:
        p[ByteOf(b.redShift, 3)] = colour->r;
        p[ByteOf(b.greenShift, 3)] = colour->g;
        p[ByteOf(b.blueShift, 3)] = colour->b;
        break;
    case 32:
        p[ByteOf(b.redShift, 4)] = colour->r;
        p[ByteOf(b.greenShift, 4)] = colour->g;
        p[ByteOf(b.blueShift, 4)] = colour->b;
        p[ByteOf(b.alphaShift, 4)] = colour->a;
        break;
    default:
        break;
    }
}

} // namespace

CBitmap::~CBitmap()
{
    Free();
    // A surface the full-screen screen attached goes with the bitmap.
    if (surface) {
        xFreeScreenSurface(surface);
        surface = nullptr;
    }
}

void CBitmap::ResetClip()
{
    // Cast to long before subtracting, because the sides are unsigned: a width of 0 gives a right
    // edge of -1 without wrapping around.
    clip.Set(0, 0, static_cast<long>(width) - 1, static_cast<long>(height) - 1);
}

long CBitmap::Allocate(long w, long h, long d, const char* who)
{
    long bpp = (d + 7) / 8;
    // Sides within range can still need too many bytes, so the product has its own limit: 30000 x
    // 30000 at 32 bits would take 3600000000 bytes. The sides and depth are tested first, so the
    // product is formed from values in range.
    if (w < 0 || h < 0 || w > kMaxSide || h > kMaxSide || d < 1 || d > 32 || RowBytes(w, bpp) * h > kMaxBytes) {
        glb->error.SetErrorf("%s: Bad bitmap size %ldx%ld, %ld bits", who, w, h, d);
        return 0;
    }
    long rowBytes = RowBytes(w, bpp);
    uint8_t* pixels = NewBuffer(rowBytes * h, 0);
    if (!pixels)
        return 0;
    // Overwrites data without a look at the old buffer, which is why CreateIndex and CreateRGBA
    // call Free first. The fields change only now, after the memory has been obtained.
    data = pixels;
    bytesPerPixel = static_cast<int32_t>(bpp);
    pitch = static_cast<int32_t>(rowBytes);
    width = static_cast<uint32_t>(w);
    height = static_cast<uint32_t>(h);
    depth = static_cast<int32_t>(d);
    ResetClip();
    changed = 1;
    screenFormat = 0;
    return 1;
}

long CBitmap::CreateIndex(long w, long h, long d, const CPalette* pal, long /*flags*/)
{
    // The old picture is gone even if Allocate then refuses the size. pal must not be this
    // bitmap's own palette, as Free deletes that one before Clone reads it.
    Free();
    if (!Allocate(w, h, d, "CBitmap::CreateIndex"))
        return 0;
    kind = kBitmapIndexed;
    if (pal) {
        palette = NewPalette();
        if (palette)
            palette->Clone(pal);
    }
    return 1;
}

long CBitmap::CreateRGB(long w, long h, long d, long rb, long gb, long bb, long rs, long gs, long bs, long flags)
{
    return CreateRGBA(w, h, d, rb, gb, bb, 0, rs, gs, bs, 0, flags);
}

long CBitmap::CreateRGBA(
    long w, long h, long d, long rb, long gb, long bb, long ab, long rs, long gs, long bs, long as, long /*flags*/)
{
    // Depth and layout are checked before Free, so refusing them keeps the current picture; a
    // refused size does not.
    if (!ValidDepth(d))
        return 0;
    if (!LayoutFits(d, rb, gb, bb, ab, rs, gs, bs, as)) {
        glb->error.SetErrorf("CBitmap::CreateRGBA: Channel layout does not fit %ld bits", d);
        return 0;
    }
    Free();
    if (!Allocate(w, h, d, "CBitmap::CreateRGBA"))
        return 0;
    redBits = static_cast<int32_t>(rb);
    greenBits = static_cast<int32_t>(gb);
    blueBits = static_cast<int32_t>(bb);
    alphaBits = static_cast<int32_t>(ab);
    redShift = static_cast<int32_t>(rs);
    greenShift = static_cast<int32_t>(gs);
    blueShift = static_cast<int32_t>(bs);
    alphaShift = static_cast<int32_t>(as);
    kind = kBitmapDirect;
    return 1;
}

long CBitmap::Load(const char* path, long /*flags*/)
{
    CPicType* type = glb->picTypes ? glb->picTypes->GetType(path) : nullptr;
    if (!type)
        return xError_Func(kErrPictureFormat, __FILE__, __LINE__);
    if (!type->Load(path, this, nullptr))
        return xErrorTxt_Func(type->GetError(), __FILE__, __LINE__);
    // The picture type may have set a new size, so the clip is rebuilt from the current width and
    // height.
    ResetClip();
    changed = 1;
    screenFormat = 0;
    return 1;
}

long CBitmap::Save(const char* path, CPicType* type, void* parameter, CRect* /*part*/, long flags)
{
    if (!path)
        return 0;
    if (!type)
        type = glb->picTypes ? glb->picTypes->GetType(path) : nullptr;
    if (!type)
        return 0;
    std::string name = path;
    // Builds a new name from the path up to its last dot, the current date, a two-digit number and
    // the type's extension; the extension in path is dropped.
    if (flags & kSaveDatedName) {
        const char* dot = std::strrchr(path, '.');
        const std::string base = dot ? std::string(path, dot) : std::string();
        const char* extension = "";
        type->GetDesc(&extension, nullptr);
        TDate date {};
        GetCurrentDate(&date);
        name.clear();
        // An empty name means that no free one has been found yet. It keeps the loop going, and
        // after the loop it tells that the numbers 1 to 101 were all taken.
        for (long number = 1; number <= kDatedNameTries && name.empty(); ++number) {
            char candidate[1024];
            std::snprintf(candidate, sizeof(candidate), "%s%04ld-%02ld-%02ld_%02ld.%s", base.c_str(),
                static_cast<long>(date.year), static_cast<long>(date.month), static_cast<long>(date.day), number,
                extension ? extension : "");
            if (!xFileExists(candidate))
                name = candidate;
        }
        if (name.empty())
            return 0;
    }
    if (!type->Save(name.c_str(), this, parameter, nullptr, flags))
        return xErrorTxt_Func(type->GetError(), __FILE__, __LINE__);
    return 1;
}

long CBitmap::Free()
{
    // Size, depth and channel fields keep their values; the null data pointer is what marks the
    // bitmap as empty. Clearing the pointers also lets the destructor call this after an earlier
    // Free.
    if (data) {
        xFreeMem(data, __FILE__, __LINE__);
        data = nullptr;
    }
    DeletePalette(palette);
    return 1;
}

// Replaces the pixels with indexes into target and keeps the picture's size. Indexed pictures go
// through a 256-entry map, 16- and 24-bit ones through a 5-5-5 buffer. Unless kConvertNoKeyPass is
// set, the first pixel gives the key colour, and other pixels that would land on its index take
// the second best match, so that they stay distinct from the key.
long CBitmap::ConvertIndex(long /*width*/, long /*height*/, long d, const CPalette* target, long flags)
{
    if (!target)
        return xErrorTxt_Func("CBitmap::ConvertIndex: No target palette", __FILE__, __LINE__);
    if (d != 8)
        return glb->error.SetErrorf("CBitmap::ConvertIndex: Indexed bitmaps are 8 bits, not %ld", d);
    // Reset ahead of the remaining checks, so the clip and screenFormat change even when the
    // conversion is refused below.
    ResetClip();
    screenFormat = 0;
    if (!data)
        return xErrorTxt_Func("CBitmap::ConvertIndex: Empty bitmap", __FILE__, __LINE__);
    const bool indexed = depth == 8 && kind == kBitmapIndexed;
    if (indexed && !palette)
        return xErrorTxt_Func("CBitmap::ConvertIndex: Indexed bitmap without palette", __FILE__, __LINE__);
    if (!LayoutFits(*this))
        return xErrorTxt_Func("CBitmap::ConvertIndex: Bad channel layout", __FILE__, __LINE__);

    const long w = width, h = height;
    const long newPitch = RowBytes(w, 1);
    uint8_t* pixels = NewBuffer(newPitch * h, 127);
    if (!pixels)
        return 0;
    // The bitmap ends up with its own copy of the target palette.
    CPalette* newPalette = NewPalette();
    // Deleting null does nothing, so one branch serves both a missing palette and a failed clone.
    if (!newPalette || !newPalette->Clone(target)) {
        delete newPalette;
        xFreeMem(pixels, __FILE__, __LINE__);
        return 0;
    }
    const bool keyPass = (flags & kConvertNoKeyPass) == 0;

    if (indexed) {
        uint8_t map[256];
        // Matching the 256 entries once leaves a plain table lookup for each pixel.
        for (int i = 0; i < 256; ++i)
            map[i] = static_cast<uint8_t>(target->FindMatch(&palette->entries[i]));
        // The key is told by index, not by colour. If key 0 and index 9 both map to 5, pixels of
        // index 0 become 5 and those of index 9 take the second best.
        const uint8_t key = data[0];
        const uint8_t best = map[key];
        const uint8_t second = static_cast<uint8_t>(target->FindSecondBest(&palette->entries[key]));
        for (long y = 0; y < h; ++y) {
            // Runs on rows 0, 32, 64 and so on.
            if ((y & 31) == 0)
                xBlitProgress();
            const uint8_t* s = data + y * pitch;
            uint8_t* o = pixels + y * newPitch;
            for (long x = 0; x < w; ++x) {
                uint8_t v = map[s[x]];
                // Only true key pixels keep the key's index.
                if (keyPass && v == best && s[x] != key)
                    v = second;
                o[x] = v;
            }
        }
    } else if (depth == 16 || depth == 24) {
        // Through a 5-5-5 picture and the 15-bit lookup of the new palette.
        const long tmpPitch = w * 2;
        // Asks for at least one byte, so an empty picture does not request a zero-sized block.
        uint8_t* tmp = NewBuffer(std::max(tmpPitch * h, 1L), 0);
        if (!tmp) {
            delete newPalette;
            xFreeMem(pixels, __FILE__, __LINE__);
            return 0;
        }
        TBlitSide src = xBlitSideOf(*this, nullptr);
        // The whole picture is converted, whatever bounds xBlitSideOf set.
        src.bounds.Set(0, 0, w - 1, h - 1);
        TBlitSide mid = Layout555(tmp, tmpPitch, w, h);
        TBlitSide out = WholeSide(pixels, newPitch, w, h);
        out.palette = newPalette;
        if (depth == 24)
            xBlit24To16(src, 0, 0, w, h, 0, flags, mid, 0, 0);
        else
            xBlit16To16(src, 0, 0, w, h, 0, flags, mid, 0, 0);
        // A picture without pixels counts as converted and skips the copy; otherwise the copy's
        // result decides.
        long ok = w == 0 || h == 0 || xBlit555To8(mid, 0, 0, w, h, 0, flags, out, 0, 0);
        xFreeMem(tmp, __FILE__, __LINE__);
        if (!ok) {
            delete newPalette;
            xFreeMem(pixels, __FILE__, __LINE__);
            return 0;
        }
        if (keyPass && w > 0 && h > 0) {
            if (depth == 24) {
                xKeyPass24To8(src, out, newPalette, w, h);
            } else {
                TRGBA key;
                // data still points at the old pixels here, so offset 0 gives the original key
                // colour.
                GetPixel(0L, &key);
                const uint8_t best = static_cast<uint8_t>(newPalette->FindMatch(&key));
                const uint8_t second = static_cast<uint8_t>(newPalette->FindSecondBest(&key));
                for (long y = 0; y < h; ++y) {
                    const uint8_t* s = data + y * pitch;
                    uint8_t* o = pixels + y * newPitch;
                    for (long x = 0; x < w; ++x) {
                        // Compares the original 16-bit values, because after matching the key can
                        // no longer be told from colours that share its index.
                        if (std::memcmp(s + 2 * x, data, 2) == 0)
                            o[x] = best;
                        else if (o[x] == best)
                            o[x] = second;
                    }
                }
            }
        }
    }
    // A 32-bit picture has no copy to indices: it stays grey (index 127).

    xFreeMem(data, __FILE__, __LINE__);
    // Nothing can fail from here on. target may be the palette deleted here, since its clone was
    // made above.
    delete palette;
    palette = newPalette;
    data = pixels;
    pitch = static_cast<int32_t>(newPitch);
    bytesPerPixel = 1;
    depth = 8;
    kind = kBitmapIndexed;
    // An indexed picture has no channels; a layout left behind would make
    // every later Blt refuse it.
    redBits = greenBits = blueBits = alphaBits = 0;
    redShift = greenShift = blueShift = alphaShift = 0;
    changed = 1;
    return 1;
}

// Gives the picture a direct-colour layout without alpha and keeps its size. Sources with a copy
// are 8-bit indexed pictures that have a palette and direct ones of 16 or 24 bits; the pair of
// source and target depth picks the copy function.
long CBitmap::ConvertRGB(
    long /*width*/, long /*height*/, long d, long rb, long gb, long bb, long rs, long gs, long bs, long flags)
{
    if (!ValidDepth(d) || !LayoutFits(d, rb, gb, bb, 0, rs, gs, bs, 0))
        return glb->error.SetErrorf("CBitmap::ConvertRGB: Bad target format (%ld bits)", d);
    ResetClip();
    screenFormat = 0;
    const long bpp = (d + 7) / 8;
    // The picture already has the wanted layout, so its pixels stay, though the clip and
    // screenFormat have been reset.
    if (bpp == bytesPerPixel && d == depth && rb == redBits && gb == greenBits && bb == blueBits && rs == redShift
        && gs == greenShift && bs == blueShift)
        return 1;
    const bool indexed = kind == kBitmapIndexed;
    if (indexed && (depth != 8 || !palette))
        return xErrorTxt_Func("CBitmap::ConvertRGB: Indexed bitmap without palette", __FILE__, __LINE__);
    if (!indexed && depth != 16 && depth != 24)
        return 0;
    if (!data)
        return xErrorTxt_Func("CBitmap::ConvertRGB: Empty bitmap", __FILE__, __LINE__);
    if (!LayoutFits(*this))
        return xErrorTxt_Func("CBitmap::ConvertRGB: Bad channel layout", __FILE__, __LINE__);

    const long w = width, h = height;
    const long newPitch = RowBytes(w, bpp);
    uint8_t* pixels = NewBuffer(newPitch * h, 255);
    if (!pixels)
        return 0;
    TBlitSide src = xBlitSideOf(*this, palette);
    // The copies below take w and h from the corner, so the source bounds are set to the whole
    // picture.
    src.bounds.Set(0, 0, w - 1, h - 1);
    TBlitSide out = WholeSide(pixels, newPitch, w, h);
    out.redBits = rb;
    out.greenBits = gb;
    out.blueBits = bb;
    out.redShift = rs;
    out.greenShift = gs;
    out.blueShift = bs;
    if (w > 0 && h > 0) {
        if (indexed) {
            if (d == 16)
                xBlit8To16(src, 0, 0, w, h, 0, flags, out, 0, 0);
            else if (d == 24)
                xBlit8To24(src, 0, 0, w, h, 0, flags, out, 0, 0);
            xBlitProgress(); // the key pass of these pairs has nothing to fix
        } else if (depth == 16) {
            if (d == 16)
                xBlit16To16(src, 0, 0, w, h, 0, flags, out, 0, 0);
            else if (d == 24)
                xBlit16To24(src, 0, 0, w, h, 0, flags, out, 0, 0);
        } else {
            if (d == 16) {
                xBlit24To16(src, 0, 0, w, h, 0, flags, out, 0, 0);
                // Narrower channels can make different colours equal: with 5 bits, blue 8 and blue
                // 15 both become 1. Hence a key pass follows unless the flags turn it off.
                if ((flags & kConvertNoKeyPass) == 0)
                    xKeyPass24To16(src, out, w, h);
            } else if (d == 24) {
                xBlit24To24(src, 0, 0, w, h, 0, flags, out, 0, 0);
            }
        }
    }
    // Targets without a copy (8 and 32 bits) keep the buffer of 255s.

    xFreeMem(data, __FILE__, __LINE__);
    // The palette of an indexed source is not freed here; it stays until Free or ConvertIndex
    // deletes it.
    data = pixels;
    pitch = static_cast<int32_t>(newPitch);
    bytesPerPixel = static_cast<int32_t>(bpp);
    depth = static_cast<int32_t>(d);
    redBits = static_cast<int32_t>(rb);
    greenBits = static_cast<int32_t>(gb);
    blueBits = static_cast<int32_t>(bb);
    redShift = static_cast<int32_t>(rs);
    greenShift = static_cast<int32_t>(gs);
    blueShift = static_cast<int32_t>(bs);
    kind = kBitmapDirect;
    changed = 1;
    return 1;
}

// Copies an area of source into this bitmap, with a copy function chosen by the two depths. The
// result is 1 on every path, so it does not tell whether pixels were copied.
long CBitmap::Blt(CBitmapBase* source, long sx, long sy, long dx, long dy, long w, long h, long transparent,
    long dither, long /*unused*/)
{
    changed = 1;
    if (!source || !source->data || !data || !LayoutFits(*source) || !LayoutFits(*this))
        return 1;
    // -1 stands for the full side of the source.
    if (w == -1)
        w = source->width;
    if (h == -1)
        h = source->height;
    TBlitSide src = xBlitSideOf(*source, source->palette);
    TBlitSide dst = xBlitSideOf(*this, palette);
    // Only the value 1 turns the key on; another non-zero value such as 2 counts as off.
    const long key = transparent == 1;
    const bool sourcePalette = source->palette != nullptr;
    // Target depth times 100 plus source depth: 2416 is a 16-bit source going into a 24-bit
    // bitmap.
    switch (depth * 100 + source->depth) {
    case 808:
        xBlit8To8(src, sx, sy, w, h, key, dither, dst, dx, dy);
        break;
    case 1608:
        // Without a palette the source indexes have no colours to write, so the copy is skipped.
        if (sourcePalette)
            xBlit8To16(src, sx, sy, w, h, key, dither, dst, dx, dy);
        break;
    case 1616:
        xBlit16To16(src, sx, sy, w, h, key, dither, dst, dx, dy);
        break;
    case 1624:
        xBlit24To16(src, sx, sy, w, h, key, dither, dst, dx, dy);
        break;
    case 2408:
        if (sourcePalette)
            xBlit8To24(src, sx, sy, w, h, key, dither, dst, dx, dy);
        break;
    case 2416:
        xBlit16To24(src, sx, sy, w, h, key, dither, dst, dx, dy);
        break;
    case 2424:
        xBlit24To24(src, sx, sy, w, h, key, dither, dst, dx, dy);
        break;
    default:
        break; // no copy between these depths
    }
    return 1;
}

long CBitmap::BltScale(CBitmapBase* /*source*/, CRect* /*sourceRect*/, CRect* /*destRect*/, long /*flags*/)
{
    changed = 1;
    return 1;
}

// The pixels are reached directly through data, so locking has nothing to do. The release raises
// changed, since the caller may have written in between.
long CBitmap::LockBitmapData()
{
    return 1;
}

long CBitmap::ReleaseBitmapData()
{
    changed = 1;
    return 1;
}

long CBitmap::ScreenLockBitmapData()
{
    return 1;
}

// Unlike ReleaseBitmapData, this clears changed, so the picture counts as unchanged until the next
// method that raises it.
long CBitmap::ScreenReleaseBitmapData()
{
    changed = 0;
    return 1;
}

long CBitmap::Fill(const TRGBA* colour)
{
    if (!ValidDepth(depth) || !data)
        return 0;
    const long w = width, h = height;
    changed = 1;
    switch (depth) {
    case 8: {
        if (!palette)
            return 0;
        // pitch times height includes the row padding, so a single memset covers the buffer.
        std::memset(data, static_cast<int>(palette->FindMatch(colour)), static_cast<size_t>(pitch) * h);
        return 1;
    }
    default: {
        // A grey pixel has three equal bytes, so the channel order does not matter and memset will
        // do: (40, 40, 40) fills with 40.
        if (depth == 24 && colour->r == colour->g && colour->g == colour->b) {
            std::memset(data, colour->r, static_cast<size_t>(pitch) * h);
            return 1;
        }
        uint8_t pattern[4] = { 0, 0, 0, 0 };
        // The colour is encoded once and the bytes are then repeated. This goes row by row because
        // the pitch can exceed the bytes of w pixels.
        EncodeRGB(*this, colour, pattern);
        const long n = depth / 8;
        for (long y = 0; y < h; ++y) {
            uint8_t* row = data + y * pitch;
            for (long x = 0; x < w; ++x)
                std::memcpy(row + n * x, pattern, static_cast<size_t>(n));
        }
        return 1;
    }
    }
}

long CBitmap::PutPixel(long x, long y, const TRGBA* colour)
{
    // In 24 bits with a pitch of 16, pixel (3, 2) is at 3 * 3 + 2 * 16 = 41. Only the offset is
    // checked, so callers have to keep x below the width, or it lands in the padding or a later
    // row.
    return PutPixel(x * bytesPerPixel + y * pitch, colour);
}

long CBitmap::GetPixel(long x, long y, TRGBA* colour)
{
    return GetPixel(x * bytesPerPixel + y * pitch, colour);
}

long CBitmap::PutPixel(long offset, const TRGBA* colour)
{
    // An offset outside the buffer writes nothing rather than someone
    // else's memory.
    if (!data || bytesPerPixel < 1 || offset < 0 || offset + bytesPerPixel > static_cast<long>(pitch) * height
        || !LayoutFits(*this))
        return 0;
    // The pixel's last byte has been checked as well as its first, so the full pixel fits in the
    // buffer.
    uint8_t* p = data + offset;
    changed = 1;
    switch (depth) {
    case 8:
        if (!palette)
            return 0;
        *p = static_cast<uint8_t>(palette->FindMatch(colour));
        return 1;
    default:
        EncodeRGB(*this, colour, p);
        return 1;
    }
}

long CBitmap::GetPixel(long offset, TRGBA* colour)
{
    // Same limits as in PutPixel. When 0 is returned, colour is left as it was.
    if (!data || bytesPerPixel < 1 || offset < 0 || offset + bytesPerPixel > static_cast<long>(pitch) * height
        || !LayoutFits(*this))
        return 0;
    const uint8_t* p = data + offset;
    // Alpha is written for 32-bit pictures only; at other depths colour->a keeps the caller's
    // value.
    switch (depth) {
    case 8:
        if (!palette)
            return 0;
        colour->r = palette->entries[*p].r;
        colour->g = palette->entries[*p].g;
        colour->b = palette->entries[*p].b;
        return 1;
    case 16: {
        uint16_t v;
        // Copied bytewise because the offset comes from the caller and may be odd, which a direct
        // 16-bit read does not allow.
        std::memcpy(&v, p, 2);
        // The cast to a byte drops the channels above this one. The low bits stay zero, so a full
        // 5-bit value of 31 reads back as 248, not 255.
        colour->r = static_cast<uint8_t>((v >> redShift) << (8 - redBits));
        colour->g = static_cast<uint8_t>((v >> greenShift) << (8 - greenBits));
        colour->b = static_cast<uint8_t>((v >> blueShift) << (8 - blueBits));
        return 1;
    }
    case 24:
        colour->r = p[ByteOf(redShift, 3)];
        colour->g = p[ByteOf(greenShift, 3)];
        colour->b = p[ByteOf(blueShift, 3)];
        return 1;
    case 32:
        colour->r = p[ByteOf(redShift, 4)];
        colour->g = p[ByteOf(greenShift, 4)];
        colour->b = p[ByteOf(blueShift, 4)];
        colour->a = p[ByteOf(alphaShift, 4)];
        return 1;
    default:
        return 1;
    }
}
