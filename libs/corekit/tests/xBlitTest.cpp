// Every blitter pair against a small model of the per-pixel rules, written
// here from the rules themselves: per-pixel clipping (a pixel is copied when
// its source lies in the source clip and its destination in the destination
// clip), the key from the source's first pixel, the dither carry along the
// copied pixels of a row, and channel packing for each layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/CPalette.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/xBlit.h"

namespace {

// ---- the model ----

struct Fmt {
    const char* name;
    int depth;
    // Bits per channel, then shifts. At depth 16 a shift is the channel's lowest bit in the
    // pixel's word; at depth 24 it selects a byte in memory through ByteIndex24.
    int rb, gb, bb, rs, gs, bs;
};

// The zero channel fields are never used for conversion, since the depth 8 branches work with
// palette indices instead.
const Fmt kIdx = { "8", 8, 0, 0, 0, 0, 0, 0 };
const Fmt k555 = { "555", 16, 5, 5, 5, 10, 5, 0 };
const Fmt k565 = { "565", 16, 5, 6, 5, 11, 5, 0 };
const Fmt kRGB = { "24rgb", 24, 8, 8, 8, 16, 8, 0 }; // red first in memory
const Fmt kBGR = { "24bgr", 24, 8, 8, 8, 0, 8, 16 }; // blue first in memory

// Plain ints, so that colour differences may go negative and a channel plus its dither carry may
// pass 255 before it is clamped.
struct Rgb {
    int r, g, b;
};

struct Pic {
    Fmt fmt;
    int w, h, pitch, bpp;
    std::vector<uint8_t> bytes;
};

int ModelBpp(const Fmt& f)
{
    return f.depth / 8;
}

// Rows are padded to a multiple of 4 bytes, as ToBitmap requires of the real bitmap. A 13 pixel
// row takes 13 bytes at depth 8 and becomes 16; at depth 24 it takes 39 and becomes 40.
Pic MakePic(const Fmt& f, int w, int h)
{
    Pic p { f, w, h, 0, ModelBpp(f), {} };
    p.pitch = (w * p.bpp + 3) / 4 * 4;
    p.bytes.assign(static_cast<size_t>(p.pitch) * h, 0);
    return p;
}

// Neither overload checks its coordinates, so the model tests both clips before it asks for a
// pixel.
const uint8_t* At(const Pic& p, int x, int y)
{
    return p.bytes.data() + y * p.pitch + x * p.bpp;
}

uint8_t* At(Pic& p, int x, int y)
{
    return p.bytes.data() + y * p.pitch + x * p.bpp;
}

// Builds the word low byte first whatever the host's byte order, matching how WriteColour stores
// it.
int Word(const uint8_t* q)
{
    return q[0] | (q[1] << 8);
}

// Moves the channel to the top of a byte and leaves the low bits zero, so a full 5-bit channel
// reads as 31 * 8 = 248, not 255. The mask removes the higher channels that the right shift leaves
// above this one.
int ReadChannel16(int w, int bits, int shift)
{
    return ((w >> shift) << (8 - bits)) & 255;
}

// Shift 16 is byte 0, shift 8 is byte 1 and shift 0 is byte 2, so a larger shift lies earlier in
// memory.
int ByteIndex24(int shift)
{
    return 2 - shift / 8;
}

// The colour a source pixel stands for.
Rgb ColourOf(const Pic& p, int x, int y, const std::vector<Rgb>& palette)
{
    const uint8_t* q = At(p, x, y);
    switch (p.fmt.depth) {
    case 8:
        return palette[q[0]];
    case 16: {
        int w = Word(q);
        return { ReadChannel16(w, p.fmt.rb, p.fmt.rs), ReadChannel16(w, p.fmt.gb, p.fmt.gs),
            ReadChannel16(w, p.fmt.bb, p.fmt.bs) };
    }
    default:
        return { q[ByteIndex24(p.fmt.rs)], q[ByteIndex24(p.fmt.gs)], q[ByteIndex24(p.fmt.bs)] };
    }
}

// Only for 16 and 24-bit destinations; the model finishes 8-bit ones before it gets here. At depth
// 16 the low bits are cut off, not rounded: 15 in a 5-bit channel becomes level 1. Channels must
// lie in 0..255, or they would spill into their neighbours in the word.
void WriteColour(Pic& p, int x, int y, Rgb c)
{
    uint8_t* q = At(p, x, y);
    if (p.fmt.depth == 16) {
        int w = ((c.r >> (8 - p.fmt.rb)) << p.fmt.rs) | ((c.g >> (8 - p.fmt.gb)) << p.fmt.gs)
            | ((c.b >> (8 - p.fmt.bb)) << p.fmt.bs);
        q[0] = static_cast<uint8_t>(w & 255);
        q[1] = static_cast<uint8_t>(w >> 8);
    } else {
        q[ByteIndex24(p.fmt.rs)] = static_cast<uint8_t>(c.r);
        q[ByteIndex24(p.fmt.gs)] = static_cast<uint8_t>(c.g);
        q[ByteIndex24(p.fmt.bs)] = static_cast<uint8_t>(c.b);
    }
}

// Smallest squared distance over all 256 entries, so the palette must have that many. The strict
// comparison keeps the lowest index on a tie, which matters because the index decides transparency
// in some pairs. A negative bestD means no entry has been looked at yet.
int Nearest(const std::vector<Rgb>& palette, Rgb c)
{
    int best = 0;
    long bestD = -1;
    for (int i = 0; i < 256; ++i) {
        long dr = palette[i].r - c.r, dg = palette[i].g - c.g, db = palette[i].b - c.b;
        long d = dr * dr + dg * dg + db * db;
        if (bestD < 0 || d < bestD) {
            best = i;
            bestD = d;
        }
    }
    return best;
}

// All four edges are inclusive: { 0, 0, 12, 8 } covers 13 x 9 pixels.
struct Area {
    int l, t, r, b;
};

bool Inside(const Area& a, int x, int y)
{
    return x >= a.l && x <= a.r && y >= a.t && y <= a.b;
}

// Blt goes through CBitmap::Blt; Direct calls xBlit555To8 or xBlit24To8 on the two sides, which is
// how the table covers conversions down to 8 bits.
enum class Via { Blt, Direct };
enum class Src555 { No, Yes };

// A w or h of -1 stands for the whole source width or height. Clips hold inclusive edges, and the
// positions may lie outside either picture.
struct Case {
    const char* name;
    Fmt src, dst;
    int srcW, srcH, dstW, dstH;
    Area srcClip, dstClip;
    int sx, sy, dx, dy, w, h;
    int transparent, dither;
    Via via;
};

// The expected destination after the copy.
Pic Model(const Case& c, const Pic& src, const Pic& dst, const std::vector<Rgb>& srcPal, const std::vector<Rgb>& dstPal)
{
    // Starting from the old destination means that skipped pixels and row padding are expected to
    // keep their bytes.
    Pic out = dst;
    int w = c.w == -1 ? src.w : c.w;
    int h = c.h == -1 ? src.h : c.h;
    // The key is pixel (0, 0) of the whole source, even when the source clip picks out a frame
    // that does not contain it.
    const uint8_t* key = src.bytes.data();
    // Equal depth is not enough: 555 and 565 both take two bytes but must still be converted
    // channel by channel.
    const bool sameLayout = c.src.depth == c.dst.depth && c.src.rb == c.dst.rb && c.src.gb == c.dst.gb
        && c.src.bb == c.dst.bb && c.src.rs == c.dst.rs && c.src.gs == c.dst.gs && c.src.bs == c.dst.bs;
    const bool is555To8 = c.src.depth == 16 && c.dst.depth == 8;
    for (int j = 0; j < h; ++j) {
        // Reset for each row, so no rounding error passes from one row to the next.
        int carry[3] = { 0, 0, 0 };
        for (int i = 0; i < w; ++i) {
            int x = c.sx + i, y = c.sy + j, ox = c.dx + i, oy = c.dy + j;
            // Source and destination are tested as a pair, so cutting one side shifts the start on
            // the other. With sx = -3 and dx = 0, the first three columns are skipped and source
            // column 0 lands in destination column 3. A skipped pixel leaves the carry alone.
            if (!Inside(c.srcClip, x, y) || !Inside(c.dstClip, ox, oy))
                continue;
            const uint8_t* s = At(src, x, y);
            uint8_t* d = At(out, ox, oy);
            if (c.dst.depth == 8) {
                if (c.src.depth == 8) {
                    if (c.transparent && s[0] == key[0])
                        continue;
                    // Indices are copied as they are, without matching colours, even though the
                    // two palettes differ.
                    d[0] = s[0];
                } else if (is555To8) {
                    int v = Word(s);
                    int index = Nearest(dstPal, { ((v >> 10) & 31) * 8, ((v >> 5) & 31) * 8, (v & 31) * 8 });
                    // Here the key is not the source's first pixel: a pixel is transparent when
                    // its nearest palette entry is index 0, whatever its exact colour.
                    if (c.transparent && index == 0)
                        continue;
                    d[0] = static_cast<uint8_t>(index);
                } else {
                    int index = Nearest(dstPal, ColourOf(src, x, y, srcPal));
                    // The key is compared after the palette lookup, so a colour different from
                    // pixel (0, 0) is skipped too if both map to the same index.
                    if (c.transparent && index == Nearest(dstPal, ColourOf(src, 0, 0, srcPal)))
                        continue;
                    d[0] = static_cast<uint8_t>(index);
                }
                continue;
            }
            // For 16 and 24-bit destinations the key is compared on the raw source bytes, before
            // conversion. Two source colours that would become equal in the destination therefore
            // stay distinct.
            if (c.transparent && std::memcmp(s, key, src.bpp) == 0)
                continue;
            if (sameLayout) {
                std::memcpy(d, s, src.bpp);
                continue;
            }
            Rgb col = ColourOf(src, x, y, srcPal);
            // Dither applies only from 24 to 16 bits and only without a key; in other pairs the
            // flag has no effect. The row "bgr to 565 keyed no dither" sets both flags to pin this
            // down.
            if (c.src.depth == 24 && c.dst.depth == 16 && c.dither && !c.transparent) {
                int* ch[3] = { &col.r, &col.g, &col.b };
                int bits[3] = { c.dst.rb, c.dst.gb, c.dst.bb };
                for (int k = 0; k < 3; ++k) {
                    int loss = 8 - bits[k];
                    // The carry is what the previous copied pixel lost in this channel. With 5
                    // bits, loss is 3: a value of 7 with carry 7 gives 14, of which 8 is kept and
                    // 6 carried on. The clamp stops a bright pixel from running over: 255 with
                    // carry 7 stays 255, keeps 248 and carries 7.
                    int v = std::min(255, *ch[k] + carry[k]);
                    int kept = (v >> loss) << loss;
                    carry[k] = v - kept;
                    *ch[k] = kept;
                }
            }
            WriteColour(out, ox, oy, col);
        }
    }
    return out;
}

// ---- the production side ----

std::vector<Rgb> RandomPalette(std::mt19937& rng)
{
    std::vector<Rgb> p(256);
    for (auto& c : p)
        c = { static_cast<int>(rng() & 255), static_cast<int>(rng() & 255), static_cast<int>(rng() & 255) };
    // Black at index 0 gives the 555 lookups a sure match for transparency: a zero word finds
    // index 0 even if another entry is black too, because Nearest prefers the lowest index.
    p[0] = { 0, 0, 0 };
    return p;
}

// Random pixels, with about a fifth of them equal to the key pixel (0, 0).
void RandomFill(Pic& p, std::mt19937& rng, bool only15Bits)
{
    // Fills the row padding as well, so a blit that writes past the last pixel of a row shows up
    // in the byte comparison.
    for (auto& b : p.bytes)
        b = static_cast<uint8_t>(rng() & 255);
    for (int y = 0; y < p.h; ++y) {
        for (int x = 0; x < p.w; ++x) {
            uint8_t* q = At(p, x, y);
            // Clears the top bit of the word. Pixel (0, 0) comes first in the loop, so the key is
            // already masked when it is copied to other pixels.
            if (only15Bits)
                q[1] &= 0x7F;
            // Leaving out (0, 0) also keeps memcpy from copying a pixel onto itself, which
            // overlapping ranges do not allow.
            if ((x || y) && rng() % 5 == 0)
                std::memcpy(q, p.bytes.data(), p.bpp);
        }
    }
}

// Returns void because the ASSERT macros of gtest can only be used in such functions.
void ToBitmap(CBitmap& b, const Pic& p, const std::vector<Rgb>& palette, const Area& clip)
{
    if (p.fmt.depth == 8) {
        CPalette pal;
        for (int i = 0; i < 256; ++i) {
            TRGBA c(static_cast<uint8_t>(palette[i].r), static_cast<uint8_t>(palette[i].g),
                static_cast<uint8_t>(palette[i].b));
            pal.SetIndex(&c, i);
        }
        ASSERT_EQ(b.CreateIndex(p.w, p.h, 8, &pal, 0), 1);
    } else {
        ASSERT_EQ(b.CreateRGB(p.w, p.h, p.fmt.depth, p.fmt.rb, p.fmt.gb, p.fmt.bb, p.fmt.rs, p.fmt.gs, p.fmt.bs, 0), 1);
    }
    // The copy below takes the picture as one block, which is right only if both sides use the
    // same row size.
    ASSERT_EQ(b.pitch, p.pitch);
    std::memcpy(b.data, p.bytes.data(), p.bytes.size());
    b.clip.Set(clip.l, clip.t, clip.r, clip.b);
}

// The pixels are not copied: a blit to this side writes into the bitmap itself, where the test
// then looks for the result. The bitmap must therefore outlive the side.
TBlitSide SideOf(CBitmap& b)
{
    TBlitSide s;
    s.pixels = b.data;
    s.pitch = b.pitch;
    s.bounds = b.clip;
    s.palette = b.palette;
    s.redBits = b.redBits, s.greenBits = b.greenBits, s.blueBits = b.blueBits;
    s.redShift = b.redShift, s.greenShift = b.greenShift, s.blueShift = b.blueShift;
    return s;
}

std::string Describe(const Case& c)
{
    return std::string(c.name) + " (" + c.src.name + " -> " + c.dst.name + ")";
}

class xBlitTest : public CGlobalsTest { };

} // namespace

TEST_F(xBlitTest, EveryPairAgainstTheModel)
{
    const Area srcAll = { 0, 0, 12, 8 }; // 13 x 9 sources
    const Area dstAll = { 0, 0, 10, 10 }; // 11 x 11 destinations
    const Area dstMid = { 2, 3, 8, 7 };
    const Area srcFrame = { 4, 2, 9, 6 }; // a frame picked out of a sheet
    const Via B = Via::Blt, D = Via::Direct;
    // clang-format off
    const Case cases[] = {
        // name                        src   dst   sw  sh  dw  dh  srcClip  dstClip  sx  sy  dx  dy   w   h  key dith via
        {"8 plain whole",              kIdx, kIdx, 13, 9, 11, 11, srcAll, dstAll,    0,  0,  0,  0, -1, -1, 0, 0, B},
        {"8 keyed cut left",           kIdx, kIdx, 13, 9, 11, 11, srcAll, dstMid,    0,  0, -1,  1,  9,  6, 1, 0, B},
        {"8 keyed dither ignored",     kIdx, kIdx, 13, 9, 11, 11, srcAll, dstAll,    1,  1,  2,  2,  8,  7, 1, 1, B},
        {"8 to 565 keyed cut top",     kIdx, k565, 13, 9, 11, 11, srcAll, dstMid,    2,  0,  2,  1,  7,  8, 1, 0, B},
        {"8 to 555 plain",             kIdx, k555, 13, 9, 11, 11, srcAll, dstAll,    0,  0,  0,  0, 11, 11, 0, 0, B},
        {"8 to rgb keyed cut right",   kIdx, kRGB, 13, 9, 11, 11, srcAll, dstMid,    0,  0,  5,  3, 13,  4, 1, 0, B},
        {"8 to bgr plain cut bottom",  kIdx, kBGR, 13, 9, 11, 11, srcAll, dstMid,    3,  1,  2,  5,  6,  8, 0, 0, B},
        {"565 same plain",             k565, k565, 13, 9, 11, 11, srcAll, dstAll,    1,  2, -2, -1, -1, -1, 0, 0, B},
        {"565 same keyed",             k565, k565, 13, 9, 11, 11, srcAll, dstAll,    0,  0,  0,  0, -1, -1, 1, 0, B},
        {"555 to 565 keyed",           k555, k565, 13, 9, 11, 11, srcAll, dstMid,    0,  0,  0,  0, -1, -1, 1, 0, B},
        {"565 to 555 source frame",    k565, k555, 13, 9, 11, 11, srcFrame, dstAll,  0,  0,  0,  0, -1, -1, 0, 0, B},
        {"565 to bgr keyed",           k565, kBGR, 13, 9, 11, 11, srcAll, dstAll,    0,  0,  1,  1, -1, -1, 1, 0, B},
        {"555 to rgb source cut left", k555, kRGB, 13, 9, 11, 11, srcAll, dstAll,   -3, -2,  0,  0, 10, 10, 0, 0, B},
        {"rgb to 565 plain",           kRGB, k565, 13, 9, 11, 11, srcAll, dstAll,    0,  0,  0,  0, -1, -1, 0, 0, B},
        {"rgb to 565 dither",          kRGB, k565, 13, 9, 11, 11, srcAll, dstAll,    0,  0,  0,  0, -1, -1, 0, 1, B},
        {"bgr to 555 dither cut left", kBGR, k555, 13, 9, 11, 11, srcAll, dstMid,    0,  0, -1,  0, 12,  9, 0, 1, B},
        {"rgb to 555 dither frame",    kRGB, k555, 13, 9, 11, 11, srcFrame, dstAll,  2,  0,  0,  0, 12,  9, 0, 1, B},
        {"bgr to 565 keyed no dither", kBGR, k565, 13, 9, 11, 11, srcAll, dstAll,    0,  0,  0,  0, -1, -1, 1, 1, B},
        {"rgb same plain",             kRGB, kRGB, 13, 9, 11, 11, srcAll, dstMid,    0,  0,  0,  0, -1, -1, 0, 0, B},
        {"bgr same keyed",             kBGR, kBGR, 13, 9, 11, 11, srcAll, dstAll,    0,  0,  0,  0, -1, -1, 1, 0, B},
        {"rgb to bgr keyed all edges", kRGB, kBGR, 13, 9, 11, 11, srcFrame, dstMid,  0,  0,  0,  0, -1, -1, 1, 0, B},
        {"bgr to rgb plain",           kBGR, kRGB, 13, 9, 11, 11, srcAll, dstAll,    0,  0,  0,  0, -1, -1, 0, 0, B},
        {"nothing left: off right",    kRGB, kRGB, 13, 9, 11, 11, srcAll, dstAll,    0,  0, 11,  0, -1, -1, 0, 0, B},
        {"nothing left: off source",   k565, k565, 13, 9, 11, 11, srcAll, dstAll,   13,  0,  0,  0,  5,  5, 0, 0, B},
        {"rgb to 8 plain",             kRGB, kIdx, 13, 9, 11, 11, srcAll, dstMid,    0,  0,  0,  0, -1, -1, 0, 0, D},
        {"bgr to 8 keyed",             kBGR, kIdx, 13, 9, 11, 11, srcAll, dstAll,    0,  0,  0,  0, -1, -1, 1, 0, D},
        {"555 to 8 plain",             k555, kIdx, 13, 9, 11, 11, srcAll, dstMid,    0,  0,  0,  0, -1, -1, 0, 0, D},
        {"555 to 8 keyed",             k555, kIdx, 13, 9, 11, 11, srcAll, dstAll,   -1, -1,  0,  0, 14, 14, 1, 0, D},
    };
    // clang-format on
    std::mt19937 rng(1234);
    // One generator with a fixed seed serves all cases in turn, so runs repeat exactly, but adding
    // or moving a row changes the random pictures of the rows after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c));
        const bool is555Source = c.via == Via::Direct && c.src.depth == 16;
        std::vector<Rgb> srcPal = RandomPalette(rng);
        std::vector<Rgb> dstPal = RandomPalette(rng);
        Pic src = MakePic(c.src, c.srcW, c.srcH);
        Pic dst = MakePic(c.dst, c.dstW, c.dstH);
        RandomFill(src, rng, is555Source);
        // The word at x = 3 is 0, exactly black, and the next four hold blue levels 1 to 4. This
        // has to follow RandomFill, which would overwrite it, and come before Model, which must
        // see the same source.
        if (is555Source) {
            // Dark pixels, so that some look up index 0 (black).
            for (int x = 3; x < 8; ++x)
                At(src, x, 4)[0] = static_cast<uint8_t>(x - 3), At(src, x, 4)[1] = 0;
        }
        RandomFill(dst, rng, false);
        // Model works on a copy, so dst still holds the old content for the check that a case
        // really changed something.
        const Pic expected = Model(c, src, dst, srcPal, dstPal);

        CBitmap s, d;
        ToBitmap(s, src, srcPal, c.srcClip);
        ToBitmap(d, dst, dstPal, c.dstClip);
        if (c.via == Via::Blt) {
            d.changed = 0;
            EXPECT_EQ(d.Blt(&s, c.sx, c.sy, c.dx, c.dy, c.w, c.h, c.transparent, c.dither, 0), 1);
            // Holds for the "nothing left" rows as well: a call that draws no pixel still returns
            // 1 and sets the flag, so the flag does not prove that the pixels differ.
            EXPECT_EQ(d.changed, 1);
        } else {
            TBlitSide ss = SideOf(s), ds = SideOf(d);
            // The model reads -1 as the whole size, so it is turned into real numbers here before
            // the direct call.
            long w = c.w == -1 ? c.srcW : c.w, h = c.h == -1 ? c.srcH : c.h;
            long r = is555Source ? xBlit555To8(ss, c.sx, c.sy, w, h, c.transparent, c.dither, ds, c.dx, c.dy)
                                 : xBlit24To8(ss, c.sx, c.sy, w, h, c.transparent, c.dither, ds, c.dx, c.dy);
            EXPECT_EQ(r, 1);
        }
        // The loop below indexes d.data by the size of expected.bytes, so the test stops here if
        // the sizes differ.
        ASSERT_EQ(expected.bytes.size(), static_cast<size_t>(d.pitch) * d.height);
        // Guards the table itself: only the "nothing" cases may leave the
        // destination as it was.
        const bool nothing = std::string(c.name).rfind("nothing", 0) == 0;
        EXPECT_EQ(expected.bytes == dst.bytes, nothing);
        for (size_t i = 0; i < expected.bytes.size(); ++i) {
            if (d.data[i] != expected.bytes[i]) {
                ADD_FAILURE() << "first difference at byte " << i << " (row " << i / d.pitch << ", byte " << i % d.pitch
                              << "): got " << int(d.data[i]) << ", expected " << int(expected.bytes[i]);
                break;
            }
        }
    }
}

// Positions and sizes anywhere in the range of long among the cases: what
// lies inside is found exactly, and nothing overflows on the way.
TEST_F(xBlitTest, ClipStepTable)
{
    // Adding a size to a position can overflow at these values. In the row that comes into view
    // from the far left, the source ends at kMin + 5 + kMax - 1 = 3, so columns 0 to 3 remain; the
    // destination lies 5 to the right of the source, which gives width 4 at x = 5.
    constexpr long kMax = std::numeric_limits<long>::max();
    constexpr long kMin = std::numeric_limits<long>::min();
    struct ClipCase {
        const char* name;
        long sx, sy, w, h;
        // Bounds are inclusive, so { 0, 0, 99, 99 } is 100 wide and { 0, 0, -1, -1 } is empty. In
        // "cut right and bottom" the source allows 7 columns, but the destination has only 95 to
        // 99 left, so the width is 5.
        CRect srcBounds;
        long dx, dy;
        CRect dstBounds;
        long result;
        long osx, osy, ow, oh, odx, ody; // when result is 1
    };
    // clang-format off
    const ClipCase cases[] = {
        {"inside",              0, 0, 10, 5, {0, 0, 99, 99},  5, 5, {0, 0, 99, 99}, 1,  0, 0, 10, 5,  5, 5},
        {"source left of bounds", -20, 0, 10, 5, {0, 0, 99, 99}, 0, 0, {0, 0, 99, 99}, 0, 0, 0, 0, 0, 0, 0},
        {"source right of bounds", 100, 0, 10, 5, {0, 0, 99, 99}, 0, 0, {0, 0, 99, 99}, 0, 0, 0, 0, 0, 0, 0},
        {"destination cut left by 3", 10, 10, 8, 4, {0, 0, 99, 99}, -3, 0, {0, 0, 99, 99}, 1, 13, 10, 5, 4, 0, 0},
        {"destination cut top by 2", 10, 10, 8, 4, {0, 0, 99, 99}, 0, -2, {0, 0, 99, 99}, 1, 10, 12, 8, 2, 0, 0},
        {"source cut left moves dest", -2, -1, 6, 6, {0, 0, 99, 99}, 10, 10, {0, 0, 99, 99}, 1, 0, 0, 4, 5, 12, 11},
        {"cut right and bottom",  0, 0, 10, 10, {0, 0, 6, 99}, 95, 97, {0, 0, 99, 99}, 1, 0, 0, 5, 3, 95, 97},
        {"edge only",            0, 0, 10, 10, {0, 0, 99, 99}, 99, 99, {0, 0, 99, 99}, 1, 0, 0, 1, 1, 99, 99},
        {"destination just past", 0, 0, 10, 10, {0, 0, 99, 99}, 100, 0, {0, 0, 99, 99}, 0, 0, 0, 0, 0, 0, 0},
        {"zero width",           0, 0, 0, 10, {0, 0, 99, 99}, 0, 0, {0, 0, 99, 99}, 0, 0, 0, 0, 0, 0, 0},
        {"empty bounds",         0, 0, 5, 5, {0, 0, -1, -1}, 0, 0, {0, 0, 99, 99}, 0, 0, 0, 0, 0, 0, 0},
        {"source far right, huge size", kMax, 0, kMax, 5, {0, 0, 99, 99}, 0, 0, {0, 0, 99, 99}, 0, 0, 0, 0, 0, 0, 0},
        {"source far left, huge size", kMin, 0, kMax, 5, {0, 0, 99, 99}, 0, 0, {0, 0, 99, 99}, 0, 0, 0, 0, 0, 0, 0},
        {"source from far left into view", kMin + 5, 0, kMax, 5, {0, 0, 99, 99}, kMin + 10, 0, {0, 0, 99, 99}, 1, 0, 0, 4, 5, 5, 0},
        {"destination far left",  0, 0, 10, 10, {0, 0, 99, 99}, kMin, kMin, {0, 0, 99, 99}, 0, 0, 0, 0, 0, 0, 0},
        {"destination far right", 0, 0, 10, 10, {0, 0, 99, 99}, kMax, kMax, {0, 0, 99, 99}, 0, 0, 0, 0, 0, 0, 0},
        {"source cut moves destination past the end", -5, 0, 10, 10, {0, 0, 99, 99}, kMax - 2, 0, {0, 0, 99, 99}, 0, 0, 0, 0, 0, 0, 0},
        {"huge sizes from the origin", 0, 0, kMax, kMax, {0, 0, 99, 99}, 0, 0, {0, 0, 99, 99}, 1, 0, 0, 100, 100, 0, 0},
        {"negative size",         0, 0, kMin, 5, {0, 0, 99, 99}, 0, 0, {0, 0, 99, 99}, 0, 0, 0, 0, 0, 0, 0},
        {"destination cut from far left", 0, 0, kMax, 10, {0, 0, 99, 99}, kMin + 1, 0, {0, 0, 99, 99}, 0, 0, 0, 0, 0, 0, 0},
    };
    // clang-format on
    for (const ClipCase& c : cases) {
        // xBlitClip changes its arguments in place, so each row is copied into locals first. After
        // a result of 0 the outputs are not checked, and the zeros in those rows carry no meaning.
        long sx = c.sx, sy = c.sy, w = c.w, h = c.h, dx = c.dx, dy = c.dy;
        EXPECT_EQ(xBlitClip(&sx, &sy, &w, &h, &c.srcBounds, &dx, &dy, &c.dstBounds), c.result) << c.name;
        if (c.result) {
            EXPECT_EQ(sx, c.osx) << c.name;
            EXPECT_EQ(sy, c.osy) << c.name;
            EXPECT_EQ(w, c.ow) << c.name;
            EXPECT_EQ(h, c.oh) << c.name;
            EXPECT_EQ(dx, c.odx) << c.name;
            EXPECT_EQ(dy, c.ody) << c.name;
        }
    }
}

// A bitmap drawn at the far ends of long draws nothing and changes nothing.
TEST_F(xBlitTest, BltAtTheLimitsOfLongDrawsNothing)
{
    constexpr long kMax = std::numeric_limits<long>::max();
    constexpr long kMin = std::numeric_limits<long>::min();
    CBitmap src, dst;
    ASSERT_EQ(src.CreateRGB(4, 4, 24, 8, 8, 8, 16, 8, 0, 0), 1);
    ASSERT_EQ(dst.CreateRGB(4, 4, 24, 8, 8, 8, 16, 8, 0, 0), 1);
    // A nonzero pattern makes a stray pixel visible, as the final loop expects the new destination
    // to be still all zero.
    std::memset(src.data, 0x55, static_cast<size_t>(src.pitch) * 4);
    for (long at : { kMin, kMin + 1, kMax - 1, kMax })
        EXPECT_EQ(dst.Blt(&src, 0, 0, at, at, -1, -1, 0, 0, 0), 1);
    // Here the source position is out of range instead of the destination. Drawing nothing still
    // counts as success and returns 1.
    EXPECT_EQ(dst.Blt(&src, kMax, kMax, 0, 0, kMax, kMax, 0, 0, 0), 1);
    for (long i = 0; i < dst.pitch * 4; ++i)
        ASSERT_EQ(dst.data[i], 0) << i;
}

TEST_F(xBlitTest, DitherCarryOfAConstantRow)
{
    // 7 into 5-bit channels: 7 (level 0, carry 7), 14 (level 1, carry 6),
    // 13 (level 1, carry 5), 12, ...
    CBitmap src, dst;
    ASSERT_EQ(src.CreateRGB(6, 2, 24, 8, 8, 8, 16, 8, 0, 0), 1);
    ASSERT_EQ(dst.CreateRGB(6, 2, 16, 5, 5, 5, 10, 5, 0, 0), 1);
    // Every byte is 7, so the three channels carry alike and each pixel is either 0 or one level
    // in all of them.
    std::memset(src.data, 7, static_cast<size_t>(src.pitch) * 2);
    dst.Blt(&src, 0, 0, 0, 0, -1, -1, 0, 1, 0);
    const uint16_t one = (1 << 10) | (1 << 5) | 1;
    // The carry falls by one per pixel, from 7 to 2 at the sixth, so the level stays 1 to the end
    // of the row. A wider row would return to level 0 at the ninth pixel, once the carry has
    // reached 0.
    const uint16_t expected[6] = { 0, one, one, one, one, one };
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 6; ++x) {
            uint16_t v;
            std::memcpy(&v, dst.data + y * dst.pitch + 2 * x, 2);
            EXPECT_EQ(v, expected[x]) << "row " << y << " pixel " << x; // every row starts without carry
        }
    }
    // Without dither every pixel is level 0.
    dst.Blt(&src, 0, 0, 0, 0, -1, -1, 0, 0, 0);
    // The dithered run left ones in this row, so zeros also show that the second copy wrote every
    // pixel. Joining the two bytes with OR tests the whole word at once.
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(dst.data[2 * x] | dst.data[2 * x + 1], 0);
}

TEST_F(xBlitTest, ProgressEvery32Rows)
{
    // Static, so that the lambda can use it without a capture and still convert to a plain
    // function pointer. It is set to 0 separately because the value would otherwise last into a
    // repeated run of the test.
    static int s_calls;
    s_calls = 0;
    glb->loadDataCallback = [] { ++s_calls; };
    CBitmap src, dst;
    // With 70 rows the last step is incomplete: the calls come at the start of each group of 32,
    // so the remaining 6 rows still bring a third one.
    ASSERT_EQ(src.CreateRGB(4, 70, 16, 5, 6, 5, 11, 5, 0, 0), 1);
    ASSERT_EQ(dst.CreateRGB(4, 70, 16, 5, 6, 5, 11, 5, 0, 0), 1);
    dst.Blt(&src, 0, 0, 0, 0, -1, -1, 0, 0, 0);
    EXPECT_EQ(s_calls, 3); // rows 0, 32 and 64
    // glb is shared state, so the callback is removed before other code can count into it.
    glb->loadDataCallback = nullptr;
}
