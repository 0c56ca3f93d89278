/*
 * Checks the software bitmap: creation, single pixels, fills, block copies and conversion between
 * indexed and direct colour. A bitmap has rows of pitch bytes, its own palette copy if it needs
 * one, and a clip rectangle with inclusive edges. The tests build small bitmaps with chosen bit
 * counts and shifts, run an operation and compare the raw bytes, using Word for 16-bit pixels.
 * Conversions take the pixel at (0, 0) as the key colour and keep its value apart from other
 * colours unless the flags turn that off.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/CPalette.h"
#include "corekit/testing/TestGlobals.h"

namespace {

class CBitmapTest : public CGlobalsTest { };

// Reads a 16-bit pixel in the machine's byte order. Rows lie pitch bytes apart, which can be more
// than 2 * width, and memcpy avoids reading a uint16_t through a byte pointer.
uint16_t Word(const CBitmap& b, long x, long y)
{
    uint16_t v;
    std::memcpy(&v, b.data + y * b.pitch + 2 * x, 2);
    return v;
}

void SetWord(CBitmap& b, long x, long y, uint16_t v)
{
    std::memcpy(b.data + y * b.pitch + 2 * x, &v, 2);
}

// Compares the clip rectangle of a bitmap. The edges are inclusive, so a clip over the full width
// w ends at w - 1, and one without pixels ends at -1.
void Expect(const CBitmapBase& b, long left, long top, long right, long bottom, const char* what)
{
    EXPECT_EQ(b.clip.left, left) << what;
    EXPECT_EQ(b.clip.top, top) << what;
    EXPECT_EQ(b.clip.right, right) << what;
    EXPECT_EQ(b.clip.bottom, bottom) << what;
}

} // namespace

TEST_F(CBitmapTest, NewBitmapIsEmpty)
{
    CBitmap b;
    EXPECT_EQ(b.data, nullptr);
    EXPECT_EQ(b.palette, nullptr);
    EXPECT_EQ(b.kind, kBitmapDirect);
    EXPECT_EQ(b.changed, 1);
    Expect(b, 0, 0, -1, -1, "new");

    // Nothing can be drawn into it, and Blt still reports 1.
    CBitmap src;
    ASSERT_EQ(src.CreateRGB(4, 4, 16, 5, 6, 5, 11, 5, 0, 0), 1);
    EXPECT_EQ(b.Blt(&src, 0, 0, 0, 0, -1, -1, 0, 0, 0), 1);
    EXPECT_EQ(b.data, nullptr);
}

TEST_F(CBitmapTest, CreatePitchTable)
{
    struct Case {
        long width, depth, pitch, bpp;
    };
    // Rows are rounded up to a multiple of four bytes: 10 pixels of 3 bytes are 30 and become 32,
    // 3 pixels of 2 bytes are 6 and become 8. A width of 0 is accepted and gives a pitch of 0.
    const Case cases[] = {
        { 10, 8, 12, 1 },
        { 10, 24, 32, 3 },
        { 10, 16, 20, 2 },
        { 3, 16, 8, 2 },
        { 10, 32, 40, 4 },
        { 1, 24, 4, 3 },
        { 0, 24, 0, 3 },
    };
    for (const Case& c : cases) {
        CBitmap b;
        const bool wide = c.depth >= 24;
        // The colour bits need not fill the depth: the 2-3-3 layout takes up 8 bits and is
        // accepted for a depth of 16 too.
        ASSERT_EQ(b.CreateRGB(c.width, 3, c.depth, wide ? 8 : 2, wide ? 8 : 3, wide ? 8 : 3, wide ? 16 : 6, 3, 0, 0), 1)
            << c.width << "x" << c.depth;
        EXPECT_EQ(b.pitch, c.pitch) << c.width << "x" << c.depth;
        EXPECT_EQ(b.bytesPerPixel, c.bpp);
        Expect(b, 0, 0, c.width - 1, 2, "create");
        // The loop runs over pitch and not over width, so the padding at the row ends has to be
        // zero as well.
        for (long i = 0; i < b.pitch * 3; ++i)
            ASSERT_EQ(b.data[i], 0);
    }
    CBitmap idx;
    CPalette pal;
    ASSERT_EQ(idx.CreateIndex(10, 2, 8, &pal, 0), 1);
    EXPECT_EQ(idx.pitch, 12);
    EXPECT_EQ(idx.kind, kBitmapIndexed);
    ASSERT_NE(idx.palette, nullptr);
    // The bitmap keeps a palette object of its own, so code that compares or edits palettes must
    // not expect the caller's pointer here.
    EXPECT_NE(idx.palette, &pal);
    // Creating the bitmap again without a palette must drop the one from the call before.
    ASSERT_EQ(idx.CreateIndex(10, 2, 8, nullptr, 0), 1);
    EXPECT_EQ(idx.palette, nullptr);
}

TEST_F(CBitmapTest, CreateRefusals)
{
    CBitmap b;
    ASSERT_EQ(b.CreateRGB(5, 5, 16, 5, 6, 5, 11, 5, 0, 0), 1);
    uint8_t* before = b.data;
    b.data[0] = 42;
    // Depth 12 and impossible layouts are refused before anything changes.
    EXPECT_EQ(b.CreateRGBA(8, 8, 12, 4, 4, 4, 0, 8, 4, 0, 0, 0), 0);
    // Here 8 red bits at shift 24 would end at bit 32 of a 24-bit pixel. In the next call 9 red
    // bits at shift 11 would end at bit 20 of a 16-bit pixel.
    EXPECT_EQ(b.CreateRGB(8, 8, 24, 8, 8, 8, 24, 8, 0, 0), 0);
    EXPECT_EQ(b.CreateRGB(8, 8, 16, 9, 6, 5, 11, 5, 0, 0), 0);
    EXPECT_EQ(b.data, before);
    EXPECT_EQ(b.data[0], 42);
    EXPECT_EQ(b.width, 5u);
    // Sizes no picture can have: refused with a message, bitmap left empty.
    EXPECT_EQ(b.CreateRGB(-1, 8, 16, 5, 6, 5, 11, 5, 0, 0), 0);
    EXPECT_EQ(b.data, nullptr);
    EXPECT_EQ(b.CreateRGB(70000, 8, 16, 5, 6, 5, 11, 5, 0, 0), 0);
    EXPECT_NE(std::string(glb->error.GetError(nullptr)).find("Bad bitmap size"), std::string::npos);
}

TEST_F(CBitmapTest, FillTable)
{
    struct Case {
        const char* name;
        long depth, rb, gb, bb, rs, gs, bs;
        TRGBA colour;
        uint8_t bytes[4];
    };
    // 16-bit pixels are stored low byte first: grey 128 gives (16 << 11) | (32 << 5) | 16 =
    // 0x8410, so the bytes are 0x10, 0x84. Pixels of 24 and 32 bits store the channel with the
    // highest shift first, so red at shift 16 leads in the rgb row, and red at shift 0 comes last
    // in the bgr row.
    const Case cases[] = {
        { "565 grey", 16, 5, 6, 5, 11, 5, 0, TRGBA(128, 128, 128), { 0x10, 0x84 } },
        { "555 red", 16, 5, 5, 5, 10, 5, 0, TRGBA(255, 0, 0), { 0x00, 0x7C } },
        { "24 rgb order", 24, 8, 8, 8, 16, 8, 0, TRGBA(1, 2, 3), { 1, 2, 3 } },
        { "24 bgr order", 24, 8, 8, 8, 0, 8, 16, TRGBA(1, 2, 3), { 3, 2, 1 } },
        { "24 grey", 24, 8, 8, 8, 0, 8, 16, TRGBA(9, 9, 9), { 9, 9, 9 } },
        { "32 argb", 32, 8, 8, 8, 16, 8, 0, TRGBA(1, 2, 3, 4), { 4, 1, 2, 3 } },
    };
    for (const Case& c : cases) {
        CBitmap b;
        ASSERT_EQ(b.CreateRGBA(5, 3, c.depth, c.rb, c.gb, c.bb, c.depth == 32 ? 8 : 0, c.rs, c.gs, c.bs,
                      c.depth == 32 ? 24 : 0, 0),
            1);
        // Cleared by hand so that the 1 expected below can only come from Fill.
        b.changed = 0;
        EXPECT_EQ(b.Fill(&c.colour), 1) << c.name;
        EXPECT_EQ(b.changed, 1);
        for (long y = 0; y < 3; ++y)
            for (long x = 0; x < 5; ++x)
                EXPECT_EQ(std::memcmp(b.data + y * b.pitch + x * b.bytesPerPixel, c.bytes, b.bytesPerPixel), 0)
                    << c.name << " at " << x << "," << y;
        TRGBA back(0, 0, 0, 0);
        b.GetPixel(4, 2, &back);
        // Packing drops the low bits of a channel and reading puts zeros in their place: 255 in 5
        // bits is 31 and comes back as 248.
        EXPECT_EQ(back.r, c.colour.r & (0xFF << (8 - c.rb))) << c.name;
    }
    CBitmap idx;
    CPalette pal;
    pal.entries[77].Set(10, 200, 30);
    ASSERT_EQ(idx.CreateIndex(5, 3, 8, &pal, 0), 1);
    // Close to the colour of entry 77 but not equal to it; an indexed fill takes the nearest
    // entry.
    TRGBA green(12, 198, 30);
    EXPECT_EQ(idx.Fill(&green), 1);
    EXPECT_EQ(idx.data[idx.pitch * 3 - 1], 77); // the whole buffer, padding included
    CBitmap none;
    EXPECT_EQ(none.Fill(&green), 0);
}

TEST_F(CBitmapTest, PixelsTable)
{
    CBitmap b565;
    ASSERT_EQ(b565.CreateRGB(4, 4, 16, 5, 6, 5, 11, 5, 0, 0), 1);
    SetWord(b565, 1, 2, 0xFFFF);
    // The 5-6-5 layout has no alpha, so GetPixel must leave the 9 as it is. The full white pixel
    // reads back as 248, 252, 248 because the lost low bits come back as zero.
    TRGBA c(0, 0, 0, 9);
    EXPECT_EQ(b565.GetPixel(1, 2, &c), 1);
    EXPECT_EQ(c, TRGBA(248, 252, 248, 9));
    TRGBA orange(255, 128, 0);
    EXPECT_EQ(b565.PutPixel(3, 3, &orange), 1);
    // Red is 255 >> 3 = 31, green is 128 >> 2 = 32 and blue is 0.
    EXPECT_EQ(Word(b565, 3, 3), (31 << 11) | (32 << 5));
    // Offsets outside the buffer neither write nor read.
    EXPECT_EQ(b565.PutPixel(4000, &orange), 0);
    EXPECT_EQ(b565.GetPixel(-2, &c), 0);

    CBitmap b32;
    ASSERT_EQ(b32.CreateRGBA(2, 2, 32, 8, 8, 8, 8, 0, 8, 16, 24, 0), 1);
    TRGBA rgba(1, 2, 3, 4);
    b32.PutPixel(1, 1, &rgba);
    // Pixel (1, 1) begins one row and four bytes into the buffer. Alpha has the highest shift, 24,
    // and is stored first; red with shift 0 is stored last.
    const uint8_t* p = b32.data + b32.pitch + 4;
    EXPECT_EQ(p[0], 4);
    EXPECT_EQ(p[3], 1);
    TRGBA back;
    b32.GetPixel(1, 1, &back);
    EXPECT_EQ(back, rgba);

    CBitmap idx;
    CPalette pal;
    pal.entries[3].Set(90, 80, 70);
    ASSERT_EQ(idx.CreateIndex(4, 4, 8, &pal, 0), 1);
    TRGBA near(91, 80, 70);
    idx.PutPixel(2, 1, &near);
    EXPECT_EQ(idx.data[idx.pitch + 2], 3);
    // Reading goes through the palette, so it returns the 90 of entry 3 and not the 91 that was
    // asked for.
    idx.GetPixel(2, 1, &back);
    EXPECT_EQ(back.r, 90);
}

TEST_F(CBitmapTest, BltEdgeCases)
{
    CPalette pal;
    CBitmap src, dst;
    ASSERT_EQ(src.CreateIndex(4, 4, 8, &pal, 0), 1);
    ASSERT_EQ(dst.CreateIndex(4, 4, 8, &pal, 0), 1);
    std::memset(src.data, 5, static_cast<size_t>(src.pitch) * 4);
    // One pixel that differs from all the others, so that the keyed copy has something to draw.
    src.data[src.pitch + 1] = 9;
    std::memset(dst.data, 1, static_cast<size_t>(dst.pitch) * 4);
    // Keyed 8 to 8: under every source 5 the destination stays.
    EXPECT_EQ(dst.Blt(&src, 0, 0, 0, 0, -1, -1, 1, 0, 0), 1);
    EXPECT_EQ(dst.data[0], 1);
    EXPECT_EQ(dst.data[dst.pitch + 1], 9);

    // 32-bit sides and mixed pairs without a copy draw nothing, still 1.
    CBitmap b32, b16;
    ASSERT_EQ(b32.CreateRGBA(4, 4, 32, 8, 8, 8, 8, 16, 8, 0, 24, 0), 1);
    ASSERT_EQ(b16.CreateRGB(4, 4, 16, 5, 6, 5, 11, 5, 0, 0), 1);
    // A marker that shows whether the copy into b32 below writes anything.
    b32.data[0] = 200;
    EXPECT_EQ(b16.Blt(&b32, 0, 0, 0, 0, -1, -1, 0, 0, 0), 1);
    EXPECT_EQ(Word(b16, 0, 0), 0);
    EXPECT_EQ(b32.Blt(&b16, 0, 0, 0, 0, -1, -1, 0, 0, 0), 1);
    EXPECT_EQ(b32.data[0], 200);
    EXPECT_EQ(dst.Blt(&b16, 0, 0, 0, 0, -1, -1, 0, 0, 0), 1);
    EXPECT_EQ(dst.data[0], 1);

    // A clip rectangle reaching past the bitmap is cut to the bitmap.
    CBitmap big;
    ASSERT_EQ(big.CreateRGB(8, 8, 16, 5, 6, 5, 11, 5, 0, 0), 1);
    for (long y = 0; y < 8; ++y)
        for (long x = 0; x < 8; ++x)
            SetWord(big, x, y, 0x1234);
    // The target has 4 rows of 8 bytes. If this clip were used as it stands, the 8 by 8 source
    // could run past the ends of the rows and of the buffer.
    b16.clip.Set(-5, -5, 50, 50);
    EXPECT_EQ(b16.Blt(&big, 0, 0, -2, -2, -1, -1, 0, 0, 0), 1);
    EXPECT_EQ(Word(b16, 3, 3), 0x1234);
    EXPECT_EQ(big.pitch, 16); // and nothing beyond b16 was written (sanitizers)
}

TEST_F(CBitmapTest, FreeKeepsSizes)
{
    CBitmap b;
    CPalette pal;
    ASSERT_EQ(b.CreateIndex(6, 7, 8, &pal, 0), 1);
    EXPECT_EQ(b.Free(), 1);
    EXPECT_EQ(b.data, nullptr);
    EXPECT_EQ(b.palette, nullptr);
    // The sizes outlive the pixels, so a width above 0 does not mean that there is data to read.
    EXPECT_EQ(b.width, 6u);
    EXPECT_EQ(b.height, 7u);
}

TEST_F(CBitmapTest, ChangedFlagAndScreenCalls)
{
    CBitmap b;
    ASSERT_EQ(b.CreateRGB(2, 2, 24, 8, 8, 8, 16, 8, 0, 0), 1);
    b.screenFormat = 1;
    EXPECT_EQ(b.ScreenReleaseBitmapData(), 1);
    EXPECT_EQ(b.changed, 0);
    EXPECT_EQ(b.ReleaseBitmapData(), 1);
    EXPECT_EQ(b.changed, 1);
    b.changed = 0;
    CRect r;
    // Both rectangles are all zero and the bitmap is its own source, yet the call returns 1 and
    // marks the bitmap as changed.
    EXPECT_EQ(b.BltScale(&b, &r, &r, 0), 1);
    EXPECT_EQ(b.changed, 1);
    // A real change of layout, from 24 to 16 bits, sets screenFormat back to 0.
    ASSERT_EQ(b.ConvertRGB(-1, -1, 16, 5, 6, 5, 11, 5, 0, 0), 1);
    EXPECT_EQ(b.screenFormat, 0);
}

TEST_F(CBitmapTest, ConvertRGBToThePresentLayoutTouchesNothing)
{
    CBitmap b;
    ASSERT_EQ(b.CreateRGB(3, 3, 16, 5, 6, 5, 11, 5, 0, 0), 1);
    uint8_t* before = b.data;
    // A clip narrower than the bitmap does not survive the call even though the pixels stay, so a
    // caller has to set it again afterwards.
    b.clip.Set(1, 1, 1, 1);
    b.changed = 0;
    // The two -1 arguments keep the present width and height.
    EXPECT_EQ(b.ConvertRGB(-1, -1, 16, 5, 6, 5, 11, 5, 0, 0), 1);
    EXPECT_EQ(b.data, before);
    EXPECT_EQ(b.changed, 0);
    Expect(b, 0, 0, 2, 2, "clip reset");
}

TEST_F(CBitmapTest, ConvertRGBPairs)
{
    // Indexed to 5-6-5 and to 24 bits through the palette; the palette stays.
    CPalette pal;
    pal.entries[1].Set(255, 0, 0);
    pal.entries[2].Set(0, 0, 255);
    CBitmap idx;
    ASSERT_EQ(idx.CreateIndex(3, 2, 8, &pal, 0), 1);
    idx.data[1] = 1;
    idx.data[idx.pitch + 2] = 2;
    ASSERT_EQ(idx.ConvertRGB(-1, -1, 16, 5, 6, 5, 11, 5, 0, 0), 1);
    EXPECT_EQ(idx.kind, kBitmapDirect);
    EXPECT_EQ(idx.depth, 16);
    EXPECT_EQ(idx.pitch, 8);
    EXPECT_NE(idx.palette, nullptr);
    // Entry 1 is pure red, 31 << 11 = 0xF800, and entry 2 is pure blue, 31 = 0x001F.
    EXPECT_EQ(Word(idx, 1, 0), 0xF800);
    EXPECT_EQ(Word(idx, 2, 1), 0x001F);
    EXPECT_EQ(Word(idx, 0, 0), 0);
    EXPECT_EQ(idx.data[6], 255); // padding keeps the fill

    // 5-6-5 to 24 bits (blue first in memory).
    ASSERT_EQ(idx.ConvertRGB(-1, -1, 24, 8, 8, 8, 0, 8, 16, 0), 1);
    EXPECT_EQ(idx.data[3], 0);
    // The first conversion cut red from 255 to 31, and 31 << 3 = 248. What the 5 bits lost does
    // not come back with the larger depth.
    EXPECT_EQ(idx.data[5], 248); // red is the third byte

    // A direct bitmap of 32 bits has no copy: refused, unchanged.
    CBitmap b32;
    ASSERT_EQ(b32.CreateRGBA(2, 2, 32, 8, 8, 8, 8, 16, 8, 0, 24, 0), 1);
    uint8_t* before = b32.data;
    EXPECT_EQ(b32.ConvertRGB(-1, -1, 16, 5, 6, 5, 11, 5, 0, 0), 0);
    EXPECT_EQ(b32.data, before);
    EXPECT_EQ(b32.depth, 32);
}

TEST_F(CBitmapTest, ConvertRGB24To16KeepsTheKeyUnique)
{
    // Key (8, 16, 64) and a colour that packs to the same 5-6-5 value.
    CBitmap b;
    ASSERT_EQ(b.CreateRGB(4, 1, 24, 8, 8, 8, 16, 8, 0, 0), 1);
    // Pixels 0 and 2 have the key colour. Pixel 1, (12, 18, 70), packs to the same value, since 12
    // >> 3 = 1, 18 >> 2 = 4 and 70 >> 3 = 8 are also the results for 8, 16 and 64.
    const uint8_t px[12] = { 8, 16, 64, 12, 18, 70, 8, 16, 64, 200, 100, 50 };
    std::memcpy(b.data, px, 12);
    const uint16_t key = (1 << 11) | (4 << 5) | 8;
    CBitmap plain;
    ASSERT_EQ(plain.CreateRGB(4, 1, 24, 8, 8, 8, 16, 8, 0, 0), 1);
    std::memcpy(plain.data, px, 12);

    ASSERT_EQ(b.ConvertRGB(-1, -1, 16, 5, 6, 5, 11, 5, 0, 0), 1);
    EXPECT_EQ(Word(b, 0, 0), key);
    // If it kept the key's value, a keyed copy would leave out this pixel too, although its colour
    // was a different one before the conversion.
    EXPECT_EQ(Word(b, 1, 0), key - 1); // moved one blue level down
    EXPECT_EQ(Word(b, 2, 0), key);
    EXPECT_EQ(Word(b, 3, 0), (25 << 11) | (25 << 5) | 6);

    ASSERT_EQ(plain.ConvertRGB(-1, -1, 16, 5, 6, 5, 11, 5, 0, kConvertNoKeyPass), 1);
    EXPECT_EQ(Word(plain, 1, 0), key); // no key pass: both share the value
}

TEST_F(CBitmapTest, ConvertRGBDithersWithAnyFlags)
{
    CBitmap b;
    ASSERT_EQ(b.CreateRGB(3, 1, 24, 8, 8, 8, 16, 8, 0, 0), 1);
    std::memset(b.data, 7, 9);
    // 3: dither, and no key pass (every pixel here is the key colour).
    ASSERT_EQ(b.ConvertRGB(-1, -1, 16, 5, 5, 5, 10, 5, 0, 3), 1);
    // 7 >> 3 is 0, so plain cutting would give black. The dither lifts this pixel to level 1 in
    // each channel.
    EXPECT_EQ(Word(b, 1, 0), (1 << 10) | (1 << 5) | 1);
}

TEST_F(CBitmapTest, ConvertIndexOf8BitKeepsTheKeyIndexUnique)
{
    // Source: key magenta at (0, 0), a near-magenta that also matches the
    // target's magenta, and blue.
    CPalette srcPal;
    srcPal.entries[4].Set(255, 0, 255);
    srcPal.entries[5].Set(250, 0, 250);
    srcPal.entries[6].Set(0, 0, 255);
    CBitmap b;
    ASSERT_EQ(b.CreateIndex(3, 2, 8, &srcPal, 0), 1);
    // Index 5 is nearer to target entry 200, off by 5 in red and blue, than to entry 201, off by
    // 20. The key at (0, 0) takes 200 for itself, so index 5 has to become 201.
    const uint8_t px[2][3] = { { 4, 5, 6 }, { 6, 4, 5 } };
    for (int y = 0; y < 2; ++y)
        std::memcpy(b.data + y * b.pitch, px[y], 3);
    CPalette target;
    target.entries[200].Set(255, 0, 255); // magenta once
    target.entries[201].Set(230, 0, 230); // the second best for magenta
    target.entries[202].Set(0, 0, 255);

    ASSERT_EQ(b.ConvertIndex(-1, -1, 8, &target, 0), 1);
    EXPECT_EQ(b.data[0], 200);
    EXPECT_EQ(b.data[1], 201);
    EXPECT_EQ(b.data[2], 202);
    EXPECT_EQ(b.data[b.pitch + 1], 200);
    EXPECT_EQ(b.data[b.pitch + 2], 201);
    // A row of 3 pixels has a pitch of 4, and the spare byte gets the fill value instead of a
    // converted index.
    EXPECT_EQ(b.data[3], 127); // padding
    ASSERT_NE(b.palette, nullptr);
    EXPECT_EQ(b.palette->entries[200], target.entries[200]);
    EXPECT_EQ(b.kind, kBitmapIndexed);
}

TEST_F(CBitmapTest, ConvertIndexOf24Bit)
{
    CPalette target;
    target.entries[10].Set(255, 0, 255);
    target.entries[11].Set(240, 0, 240);
    target.entries[12].Set(0, 255, 0);
    CBitmap b;
    ASSERT_EQ(b.CreateRGB(4, 2, 24, 8, 8, 8, 0, 8, 16, 0), 1); // blue, green, red in memory
    // The second pixel, red 250 and blue 248, is nearest to entry 10. The key colour of the first
    // pixel already holds that entry, so the second one must settle for 11, while the last pixel
    // has the key colour and gets 10 again.
    const uint8_t px[12] = { 255, 0, 255, 248, 0, 250, 0, 255, 0, 255, 0, 255 };
    std::memcpy(b.data, px, 12);
    std::memcpy(b.data + b.pitch, px, 12);
    ASSERT_EQ(b.ConvertIndex(-1, -1, 8, &target, 0), 1);
    EXPECT_EQ(b.depth, 8);
    EXPECT_EQ(b.bytesPerPixel, 1);
    EXPECT_EQ(b.pitch, 4);
    const uint8_t want[4] = { 10, 11, 12, 10 };
    for (int y = 0; y < 2; ++y)
        EXPECT_EQ(std::memcmp(b.data + y * b.pitch, want, 4), 0) << "row " << y;
    // The table hangs on glb and not on the bitmap, so it is still there for later conversions,
    // also for those to another palette.
    EXPECT_NE(glb->paletteLookup15, nullptr);

    // The converted picture draws like any indexed one.
    CBitmap dst;
    ASSERT_EQ(dst.CreateIndex(4, 2, 8, &target, 0), 1);
    std::memset(dst.data, 0, static_cast<size_t>(dst.pitch) * 2);
    EXPECT_EQ(dst.Blt(&b, 0, 0, 0, 0, -1, -1, 0, 0, 0), 1);
    EXPECT_EQ(std::memcmp(dst.data, want, 4), 0);

    // A depth other than 8 and a missing palette are refused.
    EXPECT_EQ(b.ConvertIndex(-1, -1, 16, &target, 0), 0);
    EXPECT_EQ(b.ConvertIndex(-1, -1, 8, nullptr, 0), 0);
}

TEST_F(CBitmapTest, ConvertIndexFollowsTheTargetPalette)
{
    // Two conversions to different palettes each get their own colours.
    CPalette red, green;
    // The same red stands at different indexes in the two palettes. Colour matches kept from the
    // first conversion would give 50 again in the second, where 60 is expected.
    red.entries[50].Set(255, 0, 0);
    green.entries[60].Set(255, 0, 0);
    for (CPalette* target : { &red, &green }) {
        CBitmap b;
        ASSERT_EQ(b.CreateRGB(2, 1, 16, 5, 6, 5, 11, 5, 0, 0), 1);
        // The black pixel at (0, 0) serves as the key, which keeps the red one next to it out of
        // the key handling.
        SetWord(b, 0, 0, 0);
        SetWord(b, 1, 0, 0xF800);
        ASSERT_EQ(b.ConvertIndex(-1, -1, 8, target, 0), 1);
        EXPECT_EQ(b.data[1], target == &red ? 50 : 60);
    }
}
