// The off-screen screen's drawing of bitmaps at the ends of long: what is
// drawn and the areas recorded for the next frame, exactly, without a sum
// past the end of long (the sanitizers would stop the test) or an edge
// wrapped round to 32 bits.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>

#include "corekit/CRect.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/testing/ScreenTestSupport.h"

namespace {

class CMemScreenTest : public CScreenTest { };

struct TCase {
    const char* name;
    long sx, sy, dx, dy, width, height;
    // The area recorded: the drawing's rectangle, unclipped by the screen,
    // within what a rectangle's 32 bits hold; none when right < left.
    CRect area;
    // A pixel that must show the picture (x < 0: none is drawn).
    long shownX, shownY;
};

// A 64 x 48 screen and an 8 x 8 picture.
const TCase kCases[] = {
    { "reaches past the end of long to the right", 0, 0, LONG_MAX - 3, 5, 10, 4, CRect(0, 0, -1, -1), -1, -1 },
    { "reaches past the end of long downwards", 0, 0, 5, LONG_MAX, 4, 2, CRect(0, 0, -1, -1), -1, -1 },
    { "as wide as long holds", 0, 0, 2, 3, LONG_MAX, LONG_MAX, CRect(2, 3, INT32_MAX, INT32_MAX), 2, 3 },
    { "at the start of long", 0, 0, LONG_MIN, LONG_MIN, 8, 8, CRect(0, 0, -1, -1), -1, -1 },
    { "empty at the start of long", 0, 0, LONG_MIN, 4, 0, 4, CRect(0, 0, -1, -1), -1, -1 },
    { "negative size", 0, 0, 4, 4, LONG_MIN, -5, CRect(0, 0, -1, -1), -1, -1 },
    { "from far left up to the screen", 0, 0, LONG_MIN, 0, LONG_MAX, 8, CRect(INT32_MIN, 0, -2, 7), -1, -1 },
    { "source at the ends of long", LONG_MIN, LONG_MAX, 10, 10, 8, 8, CRect(10, 10, 17, 17), -1, -1 },
    { "partly off the screen", 0, 0, 60, -4, 8, 8, CRect(60, -4, 67, 3), 62, 1 },
    { "whole and inside", 0, 0, 20, 20, -1, -1, CRect(20, 20, 27, 27), 27, 27 },
};

} // namespace

TEST_F(CMemScreenTest, BitmapsAtTheEndsOfLong)
{
    const TRGBA background(0, 0, 64);
    const TRGBA red(248, 0, 0);
    for (const TCase& c : kCases) {
        CMemScreen& screen = MakeScreen(64, 48, 24);
        ASSERT_EQ(screen.SetPersistentMode(1), 1);
        auto picture = MakeBitmap(8, 8, red);
        screen.FillRect(0, 0, 64, 48, background);
        // Each call draws and records on its own list.
        screen.m_clearCount[0] = 0;
        screen.m_blitCount[0] = 0;
        EXPECT_EQ(screen.DrawBitmapScreen(picture.get(), c.sx, c.sy, c.dx, c.dy, c.width, c.height, 0, 0), 1) << c.name;
        const bool recorded = c.area.right >= c.area.left;
        ASSERT_EQ(screen.m_clearCount[0], recorded ? 1 : 0) << c.name;
        if (recorded) {
            CRect area = c.area;
            EXPECT_TRUE(screen.m_clearAreas[0][0].IsEqual(&area)) << c.name;
        }
        if (c.shownX >= 0) {
            EXPECT_EQ(Pixel(c.shownX, c.shownY), red) << c.name;
        } else {
            EXPECT_EQ(Pixel(12, 12), background) << c.name;
        }

        EXPECT_EQ(screen.DrawSpriteScreen(picture.get(), c.sx, c.sy, c.dx, c.dy, c.width, c.height, 0, 0), 1);
        EXPECT_EQ(screen.m_blitCount[0], recorded ? 1 : 0) << c.name;
        EXPECT_EQ(screen.RestoreSpriteScreen(picture.get(), c.dx, c.dy, c.width, c.height), 1);
        EXPECT_EQ(screen.m_blitCount[0], recorded ? 1 : 0) << c.name; // the same area again merges
        EXPECT_EQ(screen.UpdateSpriteRestore(c.dx, c.dy, c.width, c.height, 0, 0, picture.get()), 1);
        EXPECT_EQ(screen.DrawBitmapScreenGui(picture.get(), c.sx, c.sy, c.dx, c.dy, c.width, c.height, 0, 0), 1);
    }
}
