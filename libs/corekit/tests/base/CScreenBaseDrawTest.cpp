// The screen's drawing: bitmaps, fills, darkening, lines and line clipping.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/testing/ScreenTestSupport.h"
#include "corekit/xShade.h"

namespace {

// A screen whose buffer cannot be had (a lost surface).
class CLostScreen : public CMemScreen {
public:
    uint8_t* LockScreenBuffer() override { return nullptr; }
};

SVmode Mode565(long width, long height)
{
    SVmode m {};
    m.width = static_cast<int32_t>(width);
    m.height = static_cast<int32_t>(height);
    m.depth = 16;
    m.bytesPerPixel = 2;
    m.pitch = static_cast<int32_t>(width * 2 + 8);
    m.redBits = 5;
    m.greenBits = 6;
    m.blueBits = 5;
    m.redShift = 11;
    m.greenShift = 5;
    m.blueShift = 0;
    m.windowKind = kModeFullScreen;
    m.id = -1;
    return m;
}

uint16_t Word(CMemScreen& s, long x, long y)
{
    const uint8_t* p = s.LockScreenBuffer() + y * s.GetActiveMode()->pitch + 2 * x;
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

} // namespace

class CScreenBaseDrawTest : public CScreenTest { };

// --- fills ------------------------------------------------------------------------

TEST_F(CScreenBaseDrawTest, FillRectPacksTheModesLayout)
{
    CMemScreen& s = MakeScreenMode(Mode565(16, 8));
    EXPECT_EQ(s.FillRect(2, 2, 3, 3, TRGBA(255, 128, 64)), 1);
    EXPECT_EQ(Word(s, 3, 3), (31 << 11) | (32 << 5) | 8);
    EXPECT_EQ(Word(s, 5, 3), 0);

    // 24 bits with the windowed screen's shifts: blue, green, red in memory.
    CMemScreen& t = MakeScreen(16, 8, 24);
    t.FillRect(0, 0, 1, 1, TRGBA(1, 2, 3));
    const uint8_t* p = t.LockScreenBuffer();
    EXPECT_EQ(p[0], 3);
    EXPECT_EQ(p[1], 2);
    EXPECT_EQ(p[2], 1);

    // 8 bits: the nearest palette index.
    CMemScreen& u = MakeScreen(16, 8, 8);
    u.FillRect(0, 0, 2, 2, TRGBA(90, 92, 94));
    EXPECT_EQ(u.LockScreenBuffer()[1], 92);
}

TEST_F(CScreenBaseDrawTest, FillRectFailures)
{
    CLostScreen lost;
    lost.AddWindowVideoMode(16, 16, 24, -1);
    ASSERT_EQ(lost.InitModeRez(16, 16, 24, 1), 1);
    EXPECT_EQ(lost.FillRect(0, 0, 4, 4, TRGBA(1, 1, 1)), 0);
    EXPECT_NE(std::string(glb->error.GetError(nullptr)).find("No screen buffer"), std::string::npos);
    // Nothing visible: nothing to fail at.
    EXPECT_EQ(lost.FillRect(20, 20, 4, 4, TRGBA(1, 1, 1)), 1);
    CMemScreen none;
    EXPECT_EQ(none.FillRect(0, 0, 4, 4, TRGBA(1, 1, 1)), 0);
}

TEST_F(CScreenBaseDrawTest, FillRectAlphaDarkens)
{
    CMemScreen& s = MakeScreen(8, 4, 24);
    s.FillRect(0, 0, 8, 4, TRGBA(200, 100, 10));
    s.FillRectAlpha(0, 0, 2, 4, 50);
    s.FillRectAlpha(2, 0, 2, 4, 100);
    s.FillRectAlpha(4, 0, 2, 4, 250); // more than everything: black
    EXPECT_EQ(Pixel(0, 0), TRGBA(73, 0, 0));
    EXPECT_EQ(Pixel(2, 0), TRGBA(0, 0, 0));
    EXPECT_EQ(Pixel(4, 0), TRGBA(0, 0, 0));
    EXPECT_EQ(Pixel(6, 0), TRGBA(200, 100, 10));

    // 16 bits: percent * 31 / 100 levels off each 5-bit channel.
    CMemScreen& t = MakeScreen(8, 4, 16);
    t.FillRect(0, 0, 8, 4, TRGBA(248, 160, 40)); // levels 31, 20, 5
    t.FillRectAlpha(0, 0, 8, 4, 50); // 15 levels
    EXPECT_EQ(Word(t, 1, 1), (16 << 10) | (5 << 5) | 0);
    // The same without the program's tables.
    DeleteShade();
    t.FillRect(0, 0, 8, 4, TRGBA(248, 160, 40));
    t.FillRectAlpha(0, 0, 8, 4, 50);
    EXPECT_EQ(Word(t, 1, 1), (16 << 10) | (5 << 5) | 0);
}

TEST_F(CScreenBaseDrawTest, FillsAndClipGolden)
{
    CMemScreen& s = MakeScreen(32, 24, 24);
    s.FillRect(0, 0, 32, 24, TRGBA(40, 40, 120));
    s.FillRect(-5, -5, 12, 10, TRGBA(255, 0, 0)); // off the top-left corner
    s.FillRect(26, 18, 20, 20, TRGBA(0, 255, 0)); // off the bottom-right corner
    s.SetClip(8, 8, 23, 15);
    s.FillRect(0, 10, 32, 3, TRGBA(255, 255, 0)); // cut by the clip
    s.FillRectAlpha(12, 0, 8, 24, 50); // cut by the clip
    s.SetClip(0, 0, 31, 23);
    s.FillRect(14, 20, 4, 2, TRGBA(255, 255, 255));
    s.FillRect(4, 20, 0, 3, TRGBA(255, 255, 255)); // empty
    EXPECT_EQ(CompareGolden(s, "fills"), "");
}

// --- lines ------------------------------------------------------------------------

// End points anywhere in the range of long among the cases: the part inside
// the clip is found as for near ones, and nothing overflows on the way.
TEST_F(CScreenBaseDrawTest, ClipLineCases)
{
    constexpr long kMax = std::numeric_limits<long>::max();
    constexpr long kMin = std::numeric_limits<long>::min();
    constexpr long kFar = 1L << 40;
    struct Case {
        long x1, y1, x2, y2;
        long result;
        long ex1, ey1, ex2, ey2;
    };
    const Case cases[] = {
        { 2, 3, 8, 9, 1, 2, 3, 8, 9 }, // inside: unchanged
        { 2, -5, 8, -1, 0, 0, 0, 0, 0 }, // wholly above
        { 5, 5, 20, 5, 1, 5, 5, 10, 5 }, // inside to the right: ends on the right edge
        { -10, 5, 5, -10, 0, 0, 0, 0, 0 }, // passes the corner outside
        { -10, 0, 20, 10, 1, 0, 3, 10, 6 }, // both ends cut
        { 5, 20, 5, -20, 1, 5, 10, 5, 0 }, // vertical through
        { 20, 20, 30, 30, 0, 0, 0, 0, 0 }, // below and right
        { kMin, 5, kMax, 5, 1, 0, 5, 10, 5 }, // horizontal through, from the ends of long
        { 5, kMax, 5, kMin, 1, 5, 10, 5, 0 }, // vertical through
        { -kFar, -kFar, kFar, kFar, 1, 0, 0, 10, 10 }, // diagonal through
        { kMin, kMin, kMax, kMax, 1, 0, 0, 10, 10 },
        { kMax, kMin, kMin, kMax, 0, 0, 0, 0, 0 }, // x + y = -1 passes just outside
        { kMax, kMax, kMax - 1, kMax, 0, 0, 0, 0, 0 }, // wholly below and right
        { kMin, 3, 4, 3, 1, 0, 3, 4, 3 }, // from far left to inside
    };
    CMemScreen& s = MakeScreen(64, 64, 24);
    s.SetClip(0, 0, 10, 10);
    for (const Case& c : cases) {
        long x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        ASSERT_EQ(s.ClipLine(x1, y1, x2, y2), c.result) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        if (c.result) {
            EXPECT_EQ(x1, c.ex1) << c.x1 << "," << c.y1;
            EXPECT_EQ(y1, c.ey1) << c.x1 << "," << c.y1;
            EXPECT_EQ(x2, c.ex2) << c.x1 << "," << c.y1;
            EXPECT_EQ(y2, c.ey2) << c.x1 << "," << c.y1;
        }
    }
    EXPECT_EQ(s.CompOutCode(5, 11), kOutBelow);
    EXPECT_EQ(s.CompOutCode(-1, -1), kOutAbove | kOutLeft);
    EXPECT_EQ(s.CompOutCode(11, 5), kOutRight);
}

TEST_F(CScreenBaseDrawTest, LineFromTheEndsOfLong)
{
    constexpr long kMax = std::numeric_limits<long>::max();
    constexpr long kMin = std::numeric_limits<long>::min();
    CMemScreen& s = MakeScreen(64, 64, 24);
    s.SetClip(0, 0, 10, 10);
    s.DrawLine(kMin, 7, kMax, 7, TRGBA(255, 255, 255));
    for (long x = 0; x < 12; ++x)
        EXPECT_EQ(Pixel(x, 7).r, x <= 10 ? 255 : 0) << x;
}

TEST_F(CScreenBaseDrawTest, FillsAndBitmapsAtTheLimitsOfLong)
{
    constexpr long kMax = std::numeric_limits<long>::max();
    constexpr long kMin = std::numeric_limits<long>::min();
    CMemScreen& s = MakeScreen(16, 16, 24);
    EXPECT_EQ(s.FillRect(kMax - 1, kMax - 1, kMax, kMax, TRGBA(255, 0, 0)), 1);
    EXPECT_EQ(s.FillRect(kMin, kMin, kMax, kMax, TRGBA(255, 0, 0)), 1);
    EXPECT_EQ(s.FillRectAlpha(kMax, 0, kMax, 4, 50), 1);
    for (long y = 0; y < 16; ++y)
        for (long x = 0; x < 16; ++x)
            ASSERT_EQ(Pixel(x, y), TRGBA(0, 0, 0)) << x << "," << y;
    // From far left and far above, ending inside: columns and rows 0 to 3.
    EXPECT_EQ(s.FillRect(kMin + 5, kMin + 5, kMax, kMax, TRGBA(0, 255, 0)), 1);
    EXPECT_EQ(Pixel(0, 0), TRGBA(0, 255, 0));
    EXPECT_EQ(Pixel(3, 3), TRGBA(0, 255, 0));
    EXPECT_EQ(Pixel(4, 3), TRGBA(0, 0, 0));
    EXPECT_EQ(Pixel(3, 4), TRGBA(0, 0, 0));

    auto pic = MakeBitmap(4, 4, TRGBA(9, 9, 9));
    s.SetPersistentMode(1);
    for (long at : { kMin, kMax - 1 }) {
        EXPECT_EQ(s.DrawBitmapScreenGui(pic.get(), 0, 0, at, at, -1, -1, 0, 0), 1);
        EXPECT_EQ(s.DrawBitmapPersistent(pic.get(), 0, 0, at, at, -1, -1, 0, 0), 1);
        EXPECT_EQ(s.DrawBitmapScreenGui(pic.get(), at, at, 0, 0, kMax, kMax, 0, 0), 1);
    }
    EXPECT_EQ(s.m_persistentCount[0], 0);
    EXPECT_EQ(Pixel(8, 8), TRGBA(0, 0, 0));
}

TEST_F(CScreenBaseDrawTest, LinesCoverMajorPlusOnePixelsFromEndToEnd)
{
    // Independent of the stepping rule: a line lights exactly one pixel per
    // step of its longer axis, both end points included.
    struct Case {
        long x1, y1, x2, y2;
    };
    const Case cases[]
        = { { 1, 1, 20, 7 }, { 20, 7, 1, 1 }, { 3, 18, 9, 2 }, { 0, 0, 15, 15 }, { 5, 5, 5, 5 }, { 30, 2, 2, 3 } };
    for (const Case& c : cases) {
        CMemScreen& s = MakeScreen(32, 24, 24);
        s.DrawLine(c.x1, c.y1, c.x2, c.y2, TRGBA(255, 255, 255));
        long lit = 0;
        for (long y = 0; y < 24; ++y)
            for (long x = 0; x < 32; ++x)
                lit += Pixel(x, y).r == 255;
        const long major = std::max(std::labs(c.x2 - c.x1), std::labs(c.y2 - c.y1));
        EXPECT_EQ(lit, major + 1) << c.x1 << "," << c.y1;
        EXPECT_EQ(Pixel(c.x1, c.y1).r, 255);
        EXPECT_EQ(Pixel(c.x2, c.y2).r, 255);
    }
}

TEST_F(CScreenBaseDrawTest, LinesGolden)
{
    CMemScreen& s = MakeScreen(32, 24, 16);
    s.DrawLine(0, 0, 31, 23, TRGBA(255, 255, 255)); // diagonal-ish, shallow
    s.DrawLine(2, 22, 9, 1, TRGBA(255, 0, 0)); // steep, rising
    s.DrawLine(31, 2, 12, 5, TRGBA(0, 255, 0)); // shallow, right to left
    s.DrawLine(-10, 12, 40, 18, TRGBA(0, 128, 255)); // through both sides
    s.DrawLine(16, -30, 16, 40, TRGBA(255, 255, 0)); // vertical through
    s.DrawLine(-5, -5, -1, 30, TRGBA(255, 0, 255)); // wholly outside
    s.SetClip(20, 8, 29, 20);
    s.DrawLine(18, 9, 31, 19, TRGBA(255, 128, 0)); // cut by the clip
    EXPECT_EQ(CompareGolden(s, "lines"), "");
}

// --- bitmaps ----------------------------------------------------------------------

TEST_F(CScreenBaseDrawTest, DrawBitmapScreenRecordsTheUnclippedRectangle)
{
    CMemScreen& s = MakeScreen(32, 24, 24);
    s.SetPersistentMode(1);
    auto pic = MakeBitmap(10, 6, TRGBA(0, 200, 0));
    s.DrawBitmapScreen(pic.get(), 0, 0, 26, -2, -1, -1, 0, 0);
    ASSERT_EQ(s.m_clearCount[0], 1);
    const CRect& r = s.m_clearAreas[0][0];
    EXPECT_EQ(r.left, 26);
    EXPECT_EQ(r.top, -2);
    EXPECT_EQ(r.right, 35);
    EXPECT_EQ(r.bottom, 3);
    EXPECT_EQ(Pixel(31, 0), TRGBA(0, 200, 0));
    EXPECT_EQ(Pixel(25, 0), TRGBA(0, 0, 0));
    // The GUI's drawing records nothing.
    s.DrawBitmapScreenGui(pic.get(), 0, 0, 0, 10, -1, -1, 0, 0);
    EXPECT_EQ(s.m_clearCount[0], 1);
    EXPECT_EQ(Pixel(0, 10), TRGBA(0, 200, 0));
}

TEST_F(CScreenBaseDrawTest, DrawBitmapKeyAndDepths)
{
    // A keyed 8-bit picture on a 16-bit screen: pixel (0, 0)'s index is left out.
    CMemScreen& s = MakeScreen(8, 8, 16);
    CPalette pal;
    const TRGBA red(248, 0, 0);
    pal.SetIndex(&red, 9);
    CBitmap pic;
    ASSERT_EQ(pic.CreateIndex(4, 1, 8, &pal, 0), 1);
    pic.data[0] = 30;
    pic.data[1] = 9;
    pic.data[2] = 30;
    pic.data[3] = 9;
    s.FillRect(0, 0, 8, 8, TRGBA(0, 0, 248));
    s.DrawBitmapScreenGui(&pic, 0, 0, 0, 0, -1, -1, 1, 0);
    EXPECT_EQ(Pixel(0, 0), TRGBA(0, 0, 248));
    EXPECT_EQ(Pixel(1, 0), red);
    EXPECT_EQ(Pixel(2, 0), TRGBA(0, 0, 248));
    // Without the key every pixel is drawn.
    s.DrawBitmapScreenGui(&pic, 0, 0, 0, 1, -1, -1, 0, 0);
    EXPECT_EQ(Pixel(0, 1), TRGBA(24, 24, 24));
    // A 32-bit picture has no copy to a screen: nothing is drawn.
    CBitmap wide;
    ASSERT_EQ(wide.CreateRGBA(2, 2, 32, 8, 8, 8, 8, 16, 8, 0, 24, 0), 1);
    EXPECT_EQ(s.DrawBitmapScreenGui(&wide, 0, 0, 4, 4, -1, -1, 0, 0), 1);
    EXPECT_EQ(Pixel(4, 4), TRGBA(0, 0, 248));
}

TEST_F(CScreenBaseDrawTest, DrawBitmapPersistent)
{
    CMemScreen& s = MakeScreen(16, 16, 24);
    auto pic = MakeBitmap(8, 8, TRGBA(10, 20, 30));
    s.SetPersistent(1);
    // Persistent mode off: the layer is left alone.
    s.DrawBitmapPersistent(pic.get(), 0, 0, 0, 0, -1, -1, 0, 0);
    TRGBA c;
    s.m_persistent->GetPixel(0, 0, &c);
    EXPECT_EQ(c.r, 0);
    EXPECT_EQ(s.m_persistentCount[0], 0);

    s.SetPersistentMode(1);
    s.SetClip(0, 0, 11, 15);
    s.DrawBitmapPersistent(pic.get(), 0, 0, 6, -3, -1, -1, 0, 0);
    s.m_persistent->GetPixel(11, 0, &c);
    EXPECT_EQ(c.r, 10);
    s.m_persistent->GetPixel(12, 0, &c);
    EXPECT_EQ(c.r, 0);
    // The clipped rectangle is what changed.
    ASSERT_EQ(s.m_persistentCount[0], 1);
    EXPECT_EQ(s.m_persistentAreas[0][0].left, 6);
    EXPECT_EQ(s.m_persistentAreas[0][0].top, 0);
    EXPECT_EQ(s.m_persistentAreas[0][0].right, 11);
    EXPECT_EQ(s.m_persistentAreas[0][0].bottom, 4);
    // And the next frame shows it.
    s.ClearBuffer();
    EXPECT_EQ(Pixel(11, 4), TRGBA(10, 20, 30));
}

TEST_F(CScreenBaseDrawTest, DrawBitmapAlphaFillsTheAlphaBuffer)
{
    CMemScreen& s = MakeScreen(16, 16, 24);
    CBitmap pic;
    ASSERT_EQ(pic.CreateRGB(4, 4, 24, 8, 8, 8, 16, 8, 0, 0), 1);
    const TRGBA grey(128, 128, 128);
    pic.Fill(&grey);
    s.DrawBitmapAlpha(&pic, 0, 0, 0, 0, -1, -1, 0, 0);
    EXPECT_EQ(pic.depth, 24) << "alpha mode off: the picture is left alone";
    ASSERT_EQ(s.SetAlphaBufferMode(1), 1);
    s.DrawBitmapAlpha(&pic, 0, 0, 2, 3, -1, -1, 0, 0);
    EXPECT_EQ(pic.depth, 8) << "the picture itself is converted";

    // An 8-bit brightness picture lands in the alpha buffer as it is.
    CBitmap bright;
    CPalette ramp;
    ASSERT_EQ(bright.CreateIndex(4, 4, 8, &ramp, 0), 1);
    for (long i = 0; i < 16; ++i)
        bright.data[(i / 4) * bright.pitch + i % 4] = static_cast<uint8_t>(100 + i);
    s.DrawBitmapAlpha(&bright, 0, 0, 2, 3, -1, -1, 0, 0);
    const uint8_t* alpha = s.m_alpha->data;
    EXPECT_EQ(alpha[3 * s.m_alpha->pitch + 2], 100);
    EXPECT_EQ(alpha[6 * s.m_alpha->pitch + 5], 115);
    EXPECT_EQ(alpha[0], 0);
}

TEST_F(CScreenBaseDrawTest, SpriteSaveAndRestorePartlyOffScreen)
{
    CMemScreen& s = MakeScreen(16, 16, 24);
    for (long y = 0; y < 16; ++y)
        for (long x = 0; x < 16; ++x)
            s.FillRect(x, y, 1, 1, TRGBA(static_cast<uint8_t>(x * 10), static_cast<uint8_t>(y * 10), 7));
    auto saved = MakeBitmap(6, 6, TRGBA(1, 1, 1));
    s.UpdateSpriteRestore(-2, 12, 6, 6, 0, 0, saved.get());
    TRGBA c;
    saved->GetPixel(2, 0, &c);
    EXPECT_EQ(c.r, 0);
    EXPECT_EQ(c.g, 120);
    saved->GetPixel(0, 0, &c);
    EXPECT_EQ(c.r, 1) << "the part off the screen is left as it was";
    s.FillRect(0, 0, 16, 16, TRGBA(0, 0, 0));
    s.RestoreSpriteScreen(saved.get(), -2, 12, 6, 6);
    EXPECT_EQ(Pixel(0, 12), TRGBA(0, 120, 7));
    EXPECT_EQ(Pixel(3, 15), TRGBA(30, 150, 7));
    EXPECT_EQ(s.RestoreSpriteScreen(nullptr, 0, 0, 4, 4), 1);
}
