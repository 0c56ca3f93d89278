// The software rasteriser: edge walk, textured quads (plain, filtered,
// alpha), shadows, clipping and what each target records.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/testing/ScreenTestSupport.h"
#include "corekit/xShade.h"

namespace {

// Draws textured and shadow quads through a CMemScreen and checks pixels, scanline tables and
// recorded areas against worked-out values. A test makes a screen, gives it a texture through
// MakeTexture where the draw needs one, sets the corners with Quad and then calls a draw method.
// The screen keeps polygon, texture and polygon mode between calls, so a setting stays in force
// until it is replaced. Texel both fills the texture and predicts the drawn colour; the later
// tests compare whole pictures with golden ones instead.
constexpr long kOne = 1L << 16;

// Red tells the column and green the row, so a wrong pixel shows which texel was read: Texel(5, 2)
// is (75, 30, 255). The factor 15 fits a byte up to position 17; the textures here stop at 16 by
// 16.
TRGBA Texel(long x, long y)
{
    return TRGBA(static_cast<uint8_t>(x * 15), static_cast<uint8_t>(y * 15),
        static_cast<uint8_t>(((x / 4 + y / 4) & 1) ? 255 : 40));
}

} // namespace

class CScreenBasePolyTest : public CScreenTest {
protected:
    // A texture in the screen's format with a gradient and a 4x4 checker.
    CBitmap* MakeTexture(long width, long height)
    {
        // The fixture owns the bitmap and the screen is handed a plain pointer, so m_texture must
        // outlive the draws. A second call frees the earlier bitmap at this assignment, which is
        // why SetTexture has to follow before anything is drawn again.
        m_texture = MakeBitmap(width, height, TRGBA(0, 0, 0));
        for (long y = 0; y < height; ++y)
            for (long x = 0; x < width; ++x) {
                const TRGBA c = Texel(x, y);
                m_texture->PutPixel(x, y, &c);
            }
        m_screen->SetTexture(m_texture.get());
        return m_texture.get();
    }
    // Corners in whole pixels (clockwise), texture corners in texels.
    void Quad(const long (&xy)[8], const long (&uv)[8])
    {
        // SetPolygon counts in half pixels, so pixel 14 goes in as 28. The third value of a corner
        // stays 0 in these tests.
        m_screen->SetPolygon(
            2 * xy[0], 2 * xy[1], 0.f, 2 * xy[2], 2 * xy[3], 0.f, 2 * xy[4], 2 * xy[5], 0.f, 2 * xy[6], 2 * xy[7], 0.f);
        // Texture positions are fixed point with 16 fraction bits: texel 10 goes in as 655360.
        m_screen->SetTextureCoords(uv[0] * kOne, uv[1] * kOne, uv[2] * kOne, uv[3] * kOne, uv[4] * kOne, uv[5] * kOne,
            uv[6] * kOne, uv[7] * kOne);
    }
    void Background()
    {
        // Green climbs from 60 in row 0 to 184 in row 31, within a byte, so neighbouring rows
        // differ and a picture shifted vertically cannot match.
        for (long y = 0; y < 32; ++y)
            m_screen->FillRect(0, y, 48, 1, TRGBA(30, static_cast<uint8_t>(60 + 4 * y), 90));
    }
    std::unique_ptr<CBitmap> m_texture;
};

TEST_F(CScreenBasePolyTest, EdgeWalkFillsTheScanlineTables)
{
    CMemScreen& s = MakeScreen(64, 64, 24);
    s.SetPolygon(20, 10, 0, 40, 10, 0, 60, 30, 0, 0, 30, 0); // a trapezoid, half pixels
    s.SetTextureCoords(0, 0, 10 * kOne, 0, 10 * kOne, 10 * kOne, 0, 10 * kOne);
    long minX, minY, maxX, maxY;
    // Halved, the corners are (10, 5), (20, 5), (30, 15) and (0, 15). The box and the line range
    // include both ends.
    ASSERT_EQ(s.MakeDrawList(minX, minY, maxX, maxY), 1);
    EXPECT_EQ(minX, 0);
    EXPECT_EQ(maxX, 30);
    EXPECT_EQ(minY, 5);
    EXPECT_EQ(maxY, 15);
    EXPECT_EQ(s.m_firstLine, 5);
    EXPECT_EQ(s.m_lastLine, 15);
    // Left edge 10 -> 0 over 10 rows, right edge 20 -> 30.
    EXPECT_EQ(s.m_leftX[5], 10);
    EXPECT_EQ(s.m_leftX[10], 5);
    EXPECT_EQ(s.m_rightX[10], 25);
    EXPECT_EQ(s.m_leftX[15], 0);
    EXPECT_EQ(s.m_rightX[15], 30);
    // V runs from 0 to 10 texels over rows 5 to 15, so row 10 is halfway, at 5. U is 10 at both
    // ends of the right edge and therefore the same in between.
    EXPECT_EQ(s.m_leftV[10], 5 * kOne);
    EXPECT_EQ(s.m_rightU[12], 10 * kOne);

    // Above the tables: nothing to draw.
    s.SetPolygon(0, 4096, 0, 10, 4096, 0, 10, 5000, 0, 0, 5000, 0);
    // 4096 half pixels is row 2048. The result is 0, not an empty box reported as success.
    EXPECT_EQ(s.MakeDrawList(minX, minY, maxX, maxY), 0);
    // With a valid texture in place, the 0 from the draw below comes from the polygon and not from
    // a missing texture.
    CBitmap* tex = MakeTexture(4, 4);
    EXPECT_EQ(s.DrawPolygonScreen(nullptr), 0);
    (void)tex;
}

TEST_F(CScreenBasePolyTest, AxisAlignedQuadCopiesTheTexture)
{
    // The quad (4, 3) .. (14, 11) mapped onto texels (0, 0) .. (10, 8): every
    // pixel of it is the texel at its offset, and nothing else changes.
    CMemScreen& s = MakeScreen(32, 24, 24);
    // Without the persistent mode no clear area is recorded, and the checks at the end of this
    // test read that list.
    s.SetPersistentMode(1);
    // Both end columns and rows are drawn, so columns 4 to 14 take 11 texels and rows 3 to 11 take
    // 9.
    MakeTexture(11, 9);
    // Ten pixel steps cover ten texels across and eight cover eight down, so the texture advances
    // one whole texel per pixel: pixel (14, 11) reads texel (10, 8).
    Quad({ 4, 3, 14, 3, 14, 11, 4, 11 }, { 0, 0, 10, 0, 10, 8, 0, 8 });
    CRect bounds;
    ASSERT_EQ(s.DrawPolygonScreen(&bounds), 1);
    for (long y = 0; y < 24; ++y)
        for (long x = 0; x < 32; ++x) {
            const bool inside = x >= 4 && x <= 14 && y >= 3 && y <= 11;
            ASSERT_EQ(Pixel(x, y), inside ? Texel(x - 4, y - 3) : TRGBA(0, 0, 0)) << x << "," << y;
        }
    EXPECT_EQ(bounds.left, 4);
    EXPECT_EQ(bounds.bottom, 11);
    // The covered box leaves out the last column and row; the windowed
    // screen records it one wider and taller: exactly what was drawn.
    ASSERT_EQ(s.m_clearCount[0], 1);
    // The box ends at column 13 and row 10; one more each way gives 14 and 11.
    const CRect& r = s.m_clearAreas[0][0];
    EXPECT_EQ(r.left, 4);
    EXPECT_EQ(r.top, 3);
    EXPECT_EQ(r.right, 14);
    EXPECT_EQ(r.bottom, 11);
}

TEST_F(CScreenBasePolyTest, FilterIsIgnoredOnEightBits)
{
    std::vector<uint8_t> pictures[2];
    for (long filter = 0; filter < 2; ++filter) {
        CMemScreen& s = MakeScreen(24, 16, 8);
        MakeTexture(8, 8);
        // An 8-bit screen draws palette indices, so the texture is converted with the palette of
        // the screen made in this pass. That screen must exist first.
        m_texture->ConvertIndex(-1, -1, 8, s.GetPalette(), 0);
        s.SetPolygonMode(1, filter);
        // No side is parallel to an axis, so texture steps are fractional and a filter at work
        // would change the picture.
        Quad({ 3, 1, 20, 4, 17, 14, 1, 11 }, { 0, 0, 7, 0, 7, 7, 0, 7 });
        ASSERT_EQ(s.DrawPolygonScreen(nullptr), 1);
        pictures[filter] = ScreenRgb(s);
    }
    EXPECT_EQ(pictures[0], pictures[1]);
}

TEST_F(CScreenBasePolyTest, TextureFailures)
{
    CMemScreen& s = MakeScreen(16, 16, 16);
    Quad({ 1, 1, 10, 1, 10, 10, 1, 10 }, { 0, 0, 3, 0, 3, 3, 0, 3 });
    // Nothing has called SetTexture on this new screen, so the draw fails although the polygon is
    // valid.
    EXPECT_EQ(s.DrawPolygonScreen(nullptr), 0);
    CBitmap deep;
    // The depth differs from the screen's 16 bits. The draw refuses the texture and leaves a
    // message in the error log instead of converting it.
    deep.CreateRGB(4, 4, 24, 8, 8, 8, 16, 8, 0, 0);
    s.SetTexture(&deep);
    EXPECT_EQ(s.DrawPolygonScreen(nullptr), 0);
    EXPECT_NE(std::string(glb->error.GetError(nullptr)).find("texture"), std::string::npos);
    EXPECT_EQ(s.DrawPolygonPersistent(nullptr), 0);

    // Texture positions far outside the texture read its edges.
    MakeTexture(4, 4);
    Quad({ 0, 0, 15, 0, 15, 15, 0, 15 }, { -500, -500, 9000, -500, 9000, 9000, -500, 9000 });
    EXPECT_EQ(s.DrawPolygonScreen(nullptr), 1);
    EXPECT_EQ(Pixel(0, 0), Texel(0, 0));
    // Position 9000 is held to texel 3, whose red is 45; five bits per channel keep 40 of it.
    EXPECT_EQ(Pixel(15, 15).r, Texel(3, 3).r & 0xF8);
}

TEST_F(CScreenBasePolyTest, TargetsRecordTheirAreas)
{
    CMemScreen& s = MakeScreen(48, 32, 24);
    ASSERT_EQ(s.SetPersistentMode(1), 1);
    MakeTexture(8, 8);
    Quad({ 10, 5, 20, 5, 20, 15, 10, 15 }, { 0, 0, 7, 0, 7, 7, 0, 7 });

    ASSERT_EQ(s.DrawPolygonPersistent(nullptr), 1);
    // List 1 belongs to a page other than the current one: a change in the persistent layer must
    // be redrawn there too.
    ASSERT_EQ(s.m_persistentCount[1], 1);
    // The quad's covered box ends at column 19 and the persistent record is two wider, so 21.
    EXPECT_EQ(s.m_persistentAreas[1][0].right, 19 + 2);
    TRGBA c;
    s.m_persistent->GetPixel(10, 5, &c);
    // Texel (0, 0) has red and green 0; its blue of 40 is the channel that shows the texel
    // arrived.
    EXPECT_EQ(c.b, Texel(0, 0).b);

    CBitmap* target = MakeBitmap(16, 16, TRGBA(0, 0, 0)).release();
    std::unique_ptr<CBitmap> own(target);
    target->clip.Set(0, 0, 12, 12);
    CRect bounds;
    ASSERT_EQ(s.DrawPolygonBitmap(target, &bounds), 1);
    target->GetPixel(12, 12, &c);
    // Pixel (12, 12) lies 2 right and 7 down in a quad of 10 by 10 steps over 7 by 7 texels: 1.4
    // and 4.9, cut to texel (1, 4).
    EXPECT_EQ(c.r, Texel(1, 4).r);
    target->GetPixel(13, 13, &c);
    EXPECT_EQ(c.r, 0) << "the bitmap's clip rectangle holds";
    // The reported bounds are the polygon's own, reaching past the clip and the 16-pixel bitmap.
    EXPECT_EQ(bounds.right, 20);
    // Neither the persistent draw nor the bitmap draw touched the screen buffer, so no clear area
    // is due.
    EXPECT_EQ(s.m_clearCount[0], 0);

    ASSERT_EQ(s.DrawShadowPolygonScreen(&bounds), 1);
    ASSERT_EQ(s.m_clearCount[0], 1);
    // The shadow's box includes the last column, 20, and the record is two wider: 22, against 21
    // for the textured quad above.
    EXPECT_EQ(s.m_clearAreas[0][0].right, 20 + 2);
    EXPECT_EQ(bounds.left, 10);
    ASSERT_EQ(s.DrawShadowPolygonBitmap(target, nullptr), 1);
    target->GetPixel(13, 13, &c);
    EXPECT_EQ(c.r, 0);
}

TEST_F(CScreenBasePolyTest, ShadowDarkening)
{
    // 24 bits: every byte loses 56.
    CMemScreen& s = MakeScreen(16, 8, 24);
    s.FillRect(0, 0, 16, 8, TRGBA(50, 200, 56));
    Quad({ 2, 1, 12, 1, 12, 6, 2, 6 }, { 0, 0, 0, 0, 0, 0, 0, 0 });
    ASSERT_EQ(s.DrawShadowPolygonScreen(nullptr), 1);
    // 50 would fall below zero and stops at 0, 200 becomes 144, and 56 reaches 0 exactly. No
    // texture is set: shadows do not need one.
    EXPECT_EQ(Pixel(5, 3), TRGBA(0, 144, 0));
    EXPECT_EQ(Pixel(13, 3), TRGBA(50, 200, 56));

    // 16 bits: 7 levels off each channel.
    CMemScreen& t = MakeScreen(16, 8, 16);
    t.FillRect(0, 0, 16, 8, TRGBA(80, 248, 16));
    Quad({ 2, 1, 12, 1, 12, 6, 2, 6 }, { 0, 0, 0, 0, 0, 0, 0, 0 });
    ASSERT_EQ(t.DrawShadowPolygonScreen(nullptr), 1);
    // In levels of 8 the colour is 10, 31 and 2. Taking 7 off leaves 3, 24 and 0, which read back
    // as 24, 192 and 0.
    EXPECT_EQ(Pixel(5, 3), TRGBA(24, 192, 0));

    // 8 bits: a checker of black.
    CMemScreen& u = MakeScreen(16, 8, 8);
    u.FillRect(0, 0, 16, 8, TRGBA(200, 200, 200));
    Quad({ 2, 1, 12, 1, 12, 6, 2, 6 }, { 0, 0, 0, 0, 0, 0, 0, 0 });
    ASSERT_EQ(u.DrawShadowPolygonScreen(nullptr), 1);
    // Pixels whose column and row add up to an even number turn black, the others keep their
    // colour: 4 + 2 is black, 5 + 2 is not.
    EXPECT_EQ(Pixel(4, 2).r, 0);
    EXPECT_EQ(Pixel(5, 2).r, 200);
    EXPECT_EQ(Pixel(5, 3).r, 0);
    EXPECT_EQ(Pixel(4, 3).r, 200);
}

TEST_F(CScreenBasePolyTest, AlphaOnSixteenBits)
{
    CMemScreen& s = MakeScreen(16, 4, 16);
    ASSERT_EQ(s.SetAlphaBufferMode(1), 1);
    // Alpha 255, 128 and 0 in three column bands.
    for (long y = 0; y < 4; ++y)
        for (long x = 0; x < 16; ++x)
            s.m_alpha->data[y * s.m_alpha->pitch + x] = x < 5 ? 255 : x < 10 ? 128 : 0;
    // One colour throughout, so the differences between the bands come from the alpha values and
    // not from the texel position.
    m_texture = MakeBitmap(2, 2, TRGBA(248, 160, 96)); // levels 31, 20, 12
    s.SetTexture(m_texture.get());
    Quad({ 0, 0, 15, 0, 15, 3, 0, 3 }, { 0, 0, 1, 0, 1, 1, 0, 1 });
    ASSERT_EQ(s.DrawPolygonScreen(nullptr), 1);
    EXPECT_EQ(Pixel(2, 1), TRGBA(248, 160, 96));
    // 15 levels off 31, 20 and 12 leave 16, 5 and 0, which is 128, 40 and 0. Alpha 255 takes
    // nothing off; alpha 0 takes off 31, leaving black.
    EXPECT_EQ(Pixel(7, 1), TRGBA(128, 40, 0)) << "31 - 128 / 8 = 15 levels off";
    EXPECT_EQ(Pixel(12, 1), TRGBA(0, 0, 0));
}

// The 2x2 mean at 16 bits, for several layouts and every row length up to a
// few vector blocks, against the rule: each pixel's channels as 8-bit values
// (xNativeToRGB), their mean, packed again (xRGBToNative).
TEST_F(CScreenBasePolyTest, FilteredMeanAtSixteenBits)
{
    struct Layout {
        // A shift is the channel's lowest bit in the word; a loss is how many of its 8 bits are
        // dropped, so loss 3 leaves 5 bits.
        long redShift, redLoss, greenShift, greenLoss, blueShift, blueLoss;
    };
    const Layout layouts[] = {
        { 10, 3, 5, 3, 0, 3 }, // 5-5-5
        { 11, 3, 5, 2, 0, 3 }, // 5-6-5
        { 0, 3, 5, 2, 11, 3 }, // 5-6-5, blue on top
        { 8, 4, 4, 4, 0, 4 }, // 4-4-4
        { 10, 2, 5, 3, 0, 3 }, // 6-5-5
    };
    CMemScreen& s = MakeScreen(8, 8, 16);
    std::mt19937 rng(7);
    for (const Layout& l : layouts) {
        // The layout is shared state that neither CopyFiltered nor the conversion functions take
        // as an argument, so it must be set before both the copy and the expected values.
        ASSERT_EQ(Set16Bit(l.redShift, l.redLoss, l.greenShift, l.greenLoss, l.blueShift, l.blueLoss), 1);
        for (long width = 1; width <= 40; ++width) {
            // The source has twice the width and height of the box: 2 * width pixels of 2 bytes,
            // over 4 rows. The 6 spare bytes make a wrong pitch show up as wrong pixels.
            const long workPitch = 4 * width + 6;
            std::vector<uint8_t> work(static_cast<size_t>(workPitch) * 4);
            for (uint8_t& b : work)
                b = static_cast<uint8_t>(rng());
            // One guard pixel on either side of the box and one guard row above it, filled with
            // 0xEE to reveal writes outside.
            const long pitch = 2 * width + 4;
            std::vector<uint8_t> target(static_cast<size_t>(pitch) * 3, 0xEE);
            ASSERT_EQ(s.CopyFiltered(target.data(), pitch, 1, 1, width, 2, work.data(), workPitch, 2), 1);
            for (long k = 0; k < 3; ++k) {
                for (long i = 0; i < pitch / 2; ++i) {
                    const uint16_t got
                        = static_cast<uint16_t>(target[k * pitch + 2 * i] | target[k * pitch + 2 * i + 1] << 8);
                    if (k == 0 || i == 0 || i > width) {
                        ASSERT_EQ(got, 0xEEEE) << "outside the box: " << i << "," << k;
                        continue;
                    }
                    uint8_t c[4][3];
                    // Target pixel (i, k) starts at source row 2 * (k - 1), byte 4 * (i - 1):
                    // pixel (3, 2) reads from row 2, byte 8, together with its right, lower and
                    // lower right neighbours.
                    const uint8_t* a = work.data() + 2 * (k - 1) * workPitch + 4 * (i - 1);
                    const uint8_t* words[4] = { a, a + 2, a + workPitch, a + workPitch + 2 };
                    for (int n = 0; n < 4; ++n)
                        xNativeToRGB(
                            static_cast<uint16_t>(words[n][0] | words[n][1] << 8), &c[n][0], &c[n][1], &c[n][2]);
                    auto mean = [&c](int ch) {
                        // The sum is formed in int, up to 1020, so it cannot overflow a byte; the
                        // shift rounds down.
                        return static_cast<uint8_t>((c[0][ch] + c[1][ch] + c[2][ch] + c[3][ch]) >> 2);
                    };
                    ASSERT_EQ(got, xRGBToNative(mean(0), mean(1), mean(2)))
                        << "layout " << l.redShift << "/" << l.greenShift << "/" << l.blueShift << ", width " << width
                        << ", pixel " << i << "," << k;
                }
            }
        }
    }
}

// --- golden pictures --------------------------------------------------------------

TEST_F(CScreenBasePolyTest, PlainGolden)
{
    CMemScreen& s = MakeScreen(48, 32, 24);
    Background();
    MakeTexture(16, 16);
    // A tilted quad with its corners clockwise. The other whole-quad golden tests use the same
    // one, so their pictures differ by drawing mode alone.
    Quad({ 20, 2, 42, 12, 28, 29, 5, 17 }, { 0, 0, 15, 0, 15, 15, 0, 15 });
    ASSERT_EQ(s.DrawPolygonScreen(nullptr), 1);
    EXPECT_EQ(CompareGolden(s, "poly_plain"), "");
}

TEST_F(CScreenBasePolyTest, FilteredGolden)
{
    CMemScreen& s = MakeScreen(48, 32, 24);
    Background();
    MakeTexture(16, 16);
    s.SetPolygonMode(1, 1);
    Quad({ 20, 2, 42, 12, 28, 29, 5, 17 }, { 0, 0, 15, 0, 15, 15, 0, 15 });
    CRect bounds;
    ASSERT_EQ(s.DrawPolygonScreen(&bounds), 1);
    // The bounds are the extremes of the corners, 5 to 42 and 2 to 29; the filter does not widen
    // them.
    EXPECT_EQ(bounds.left, 5);
    EXPECT_EQ(bounds.top, 2);
    EXPECT_EQ(bounds.right, 42);
    EXPECT_EQ(bounds.bottom, 29);
    EXPECT_EQ(CompareGolden(s, "poly_filtered"), "");
}

TEST_F(CScreenBasePolyTest, FilteredSixteenBitsGolden)
{
    CMemScreen& s = MakeScreen(48, 32, 16);
    Background();
    MakeTexture(16, 16);
    s.SetPolygonMode(1, 1);
    Quad({ 20, 2, 42, 12, 28, 29, 5, 17 }, { 0, 0, 15, 0, 15, 15, 0, 15 });
    ASSERT_EQ(s.DrawPolygonScreen(nullptr), 1);
    EXPECT_EQ(CompareGolden(s, "poly_filtered16"), "");
}

TEST_F(CScreenBasePolyTest, AlphaGolden)
{
    CMemScreen& s = MakeScreen(48, 32, 24);
    Background();
    ASSERT_EQ(s.SetAlphaBufferMode(1), 1);
    // Alpha falls from 255 in column 0 to 20 in column 47, so it never wraps below zero.
    for (long y = 0; y < 32; ++y)
        for (long x = 0; x < 48; ++x)
            s.m_alpha->data[y * s.m_alpha->pitch + x] = static_cast<uint8_t>(255 - x * 5);
    MakeTexture(16, 16);
    Quad({ 20, 2, 42, 12, 28, 29, 5, 17 }, { 0, 0, 15, 0, 15, 15, 0, 15 });
    ASSERT_EQ(s.DrawPolygonScreen(nullptr), 1);
    EXPECT_EQ(CompareGolden(s, "poly_alpha"), "");
}

TEST_F(CScreenBasePolyTest, ShadowGolden)
{
    CMemScreen& s = MakeScreen(48, 32, 24);
    Background();
    Quad({ 20, 2, 42, 12, 28, 29, 5, 17 }, { 0, 0, 0, 0, 0, 0, 0, 0 });
    ASSERT_EQ(s.DrawShadowPolygonScreen(nullptr), 1);
    // Shadows ignore the clip rectangle and stop at the screen's edges.
    s.SetClip(0, 0, 10, 10);
    // The quad starts at column 30, clear of the clip that ends at 10, so whatever appears here
    // ignored the clip. It passes the top, right and bottom edges.
    Quad({ 30, -6, 60, 2, 52, 40, 36, 26 }, { 0, 0, 0, 0, 0, 0, 0, 0 });
    ASSERT_EQ(s.DrawShadowPolygonScreen(nullptr), 1);
    EXPECT_EQ(CompareGolden(s, "poly_shadow"), "");
}

TEST_F(CScreenBasePolyTest, PartlyOffScreenGolden)
{
    CMemScreen& s = MakeScreen(48, 32, 24);
    Background();
    MakeTexture(16, 16);
    // Off the top-left corner, unfiltered.
    Quad({ -8, -6, 14, -2, 10, 12, -12, 8 }, { 0, 0, 15, 0, 15, 15, 0, 15 });
    ASSERT_EQ(s.DrawPolygonScreen(nullptr), 1);
    // Off the bottom-right corner, filtered.
    s.SetPolygonMode(1, 1);
    // The four visible quads go onto one picture without clearing, so the golden picture depends
    // on their order and on the mode set before each.
    Quad({ 34, 18, 60, 24, 50, 44, 30, 36 }, { 0, 0, 15, 0, 15, 15, 0, 15 });
    ASSERT_EQ(s.DrawPolygonScreen(nullptr), 1);
    // Cut by a clip rectangle, both ways.
    s.SetClip(16, 6, 31, 25);
    s.SetPolygonMode(1, 0);
    Quad({ 12, 4, 26, 8, 22, 20, 10, 16 }, { 0, 0, 15, 0, 15, 15, 0, 15 });
    ASSERT_EQ(s.DrawPolygonScreen(nullptr), 1);
    s.SetPolygonMode(1, 1);
    Quad({ 24, 14, 38, 18, 34, 30, 22, 26 }, { 0, 0, 15, 0, 15, 15, 0, 15 });
    ASSERT_EQ(s.DrawPolygonScreen(nullptr), 1);
    // Wholly outside the clip: drawn nothing, reported as done.
    Quad({ 40, 2, 46, 2, 46, 5, 40, 5 }, { 0, 0, 15, 0, 15, 15, 0, 15 });
    // Contrast the polygon beyond the scanline tables, which gives 0: being clipped away entirely
    // still counts as success.
    EXPECT_EQ(s.DrawPolygonScreen(nullptr), 1);
    EXPECT_EQ(CompareGolden(s, "poly_offscreen"), "");
}
