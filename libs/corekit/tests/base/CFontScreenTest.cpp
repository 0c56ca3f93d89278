#include <gtest/gtest.h>

#include <algorithm>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CFont.h"
#include "corekit/gui/CBitmapFont.h"
#include "corekit/testing/FontTestFonts.h"
#include "corekit/testing/ScreenTestSupport.h"
#include "corekit/win/CBMPPic.h"

namespace {

class CFontScreenTest : public CScreenTest { };

// A colour as a 5-5-5 screen shows it: copies in the screen's format are
// made with dithering, so a channel may land one step up.
bool Near555(TRGBA shown, TRGBA c)
{
    auto near = [](int s, int v) { return s == (v & 0xF8) || s == std::min(0xF8, (v & 0xF8) + 8); };
    return near(shown.r, c.r) && near(shown.g, c.g) && near(shown.b, c.b);
}

long ClearAreas(CMemScreen& screen)
{
    return screen.m_clearCount[screen.m_page];
}

} // namespace

TEST_F(CFontScreenTest, DrawsOnTheScreenAndRecordsTheArea)
{
    CMemScreen& screen = MakeScreen(64, 32, 16);
    ASSERT_EQ(screen.SetPersistentMode(1), 1);
    // Made while the screen is active: the copies are in its format.
    TBoxFont box;
    const TRGBA red(255, 0, 0);
    ASSERT_EQ(box.font.CreateColor(red), 1);
    screen.FillRect(0, 0, 64, 32, TRGBA(0, 0, 64));
    const long before = ClearAreas(screen);
    box.font.Text(nullptr, "ab", 3, 4, 40, 20, nullptr, nullptr, 0);
    EXPECT_TRUE(Near555(Pixel(3, 4), TBoxFont::Colour('a')));
    EXPECT_TRUE(Near555(Pixel(9, 13), TBoxFont::Colour('b')));
    EXPECT_EQ(Pixel(8, 4), TRGBA(0, 0, 64, 0));
    EXPECT_GT(ClearAreas(screen), before);

    // Through the GUI's drawing nothing is recorded; the coloured copy draws.
    const long recorded = ClearAreas(screen);
    box.font.Text(kTextScreenGui, "a", 20, 4, 10, 10, &red, nullptr, 0);
    EXPECT_TRUE(Near555(Pixel(20, 4), TRGBA(200, 0, 0)));
    EXPECT_EQ(ClearAreas(screen), recorded);
}

TEST_F(CFontScreenTest, WithoutWidthTheScreensWidthAndOneLine)
{
    MakeScreen(40, 40, 24);
    TBoxFont box;
    const unsigned long size = box.font.Text(nullptr, "abc def ghi", 0, 0, -1, -1, nullptr, nullptr, 0);
    // "abc def " is 44 wide; "ghi" does not fit in 40 and ends the line.
    EXPECT_EQ(size, 62UL | (10UL << 16));
    EXPECT_EQ(Pixel(22, 0), TBoxFont::Colour('d'));
    EXPECT_NE(Pixel(0, 12), TBoxFont::Colour('g'));
}

TEST_F(CFontScreenTest, ColourCopiesOnAnIndexedScreen)
{
    MakeScreen(32, 16, 8);
    TBoxFont box;
    const TRGBA white(255, 255, 255);
    ASSERT_EQ(box.font.CreateColor(white), 1);
    box.font.Text(nullptr, "a", 0, 0, 32, 16, &white, nullptr, 0);
    // The screen's grey ramp holds the colour exactly: 255 * 200 / 255.
    EXPECT_EQ(Pixel(0, 0), TRGBA(200, 200, 200, 0));
}

TEST_F(CFontScreenTest, LoadedFontsAndBitmapFontsTakeTheScreensFormat)
{
    CBMPPic bmp;
    THandFont hand;
    ASSERT_EQ(hand.font.Save("hand.xbf", 0), 1);
    MakeScreen(48, 16, 16);
    CFont font;
    ASSERT_EQ(font.Load("hand.xbf", 0), 1);
    font.Text(nullptr, "Hello", 0, 0, 48, 16, nullptr, nullptr, 0);
    // 'H' starts with a full column; the screen around it stays as it was.
    EXPECT_EQ(Pixel(0, 0), TRGBA(0xF8, 0xF8, 0xF8, 0));
    EXPECT_EQ(Pixel(0, 7), TRGBA(0, 0, 0, 0));
    EXPECT_EQ(Pixel(1, 0), TRGBA(0, 0, 0, 0));

    CBitmap digits;
    ASSERT_EQ(digits.CreateRGB(8, 4, 24, 8, 8, 8, 16, 8, 0, 0), 1);
    const TRGBA grey(120, 120, 120);
    digits.Fill(&grey);
    ASSERT_EQ(digits.Save("digits.bmp", &bmp, nullptr, nullptr, 0), 1);
    CBitmapFont bitmapFont;
    ASSERT_EQ(bitmapFont.LoadBitmap("digits.bmp"), 1);
    EXPECT_EQ(bitmapFont.GetBitmap().depth, 16);
}
