// The full-screen screen over the platform (headless: SDL's dummy video
// driver, one display of 1024 x 768).
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CMsgSys.h"
#include "corekit/base/CScreenBaseList.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/win/CDxScreen.h"
#include "corekit/win/SSysGlobals.h"
#include "corekit/win/xPlatform.h"
#include "corekit/xHandler.h"
#include "corekit/xShade.h"

namespace {

// Counts the draw and input broadcasts.
class CPassCounter : public CMsgSys {
public:
    CPassCounter()
    {
        // Message types 2 and 3 are the only ones registered, so the handler can count everything
        // that is not 2 as an input pass.
        RegisterMsgSys(this, 2, 0);
        RegisterMsgSys(this, 3, 0);
    }
    long MsgHandler(unsigned long type, long, long) override
    {
        ++(type == 2 ? draws : inputs);
        return 1;
    }
    int draws = 0;
    int inputs = 0;
};

// Fixture for the full-screen screen, which draws into a back page and shows it by swapping it
// with a front page. Modes are opened at the size the platform reports for its display. Tests then
// read bytes from the back page or pixels from the window, and some take the surfaces away to see
// them restored.
class CDxScreenTest : public CGlobalsTest {
protected:
    void SetUp() override
    {
        CGlobalsTest::SetUp();
        ASSERT_EQ(xInit(0, nullptr), 1) << glb->error.GetError(nullptr);
        screen = static_cast<CDxScreen*>(sglb->dxScreen);
        ASSERT_NE(screen, nullptr);
        // Asks for one entry, the first mode listed. Its width and height are what Open uses for
        // each depth.
        xPlatGetDisplayModes(&display, 1, nullptr);
    }
    void TearDown() override
    {
        glb->activeScreen = nullptr;
        CGlobalsTest::TearDown();
    }

    void Open(long depth)
    {
        ASSERT_EQ(screen->InitModeRez(display.width, display.height, depth, 0), 1) << glb->error.GetError(nullptr);
        glb->activeScreen = screen;
        if (depth == 16) {
            const SVmode* m = screen->GetActiveMode();
            // Passes on each channel's position and how many of its 8 bits are dropped. In a 5-6-5
            // mode that is 11 and 3 for red, 5 and 2 for green, 0 and 3 for blue.
            Set16Bit(m->redShift, 8 - m->redBits, m->greenShift, 8 - m->greenBits, m->blueShift, 8 - m->blueBits);
        }
    }
    // The persistent layer in one colour, the whole screen to restore.
    void FillPersistent(TRGBA colour)
    {
        // Persistent mode is switched on before its bitmap is used. Fill writes to that bitmap
        // directly and lists nothing, so the whole screen is then added by hand, with inclusive
        // corners.
        ASSERT_EQ(screen->SetPersistentMode(1), 1);
        screen->m_persistent->Fill(&colour);
        screen->AddClearAreaPersistent(0, 0, display.width - 1, display.height - 1);
    }
    std::unique_ptr<CBitmap> Picture(long width, long height, TRGBA colour)
    {
        auto bitmap = std::make_unique<CBitmap>();
        bitmap->CreateRGB(width, height, 24, 8, 8, 8, 16, 8, 0, 0);
        bitmap->Fill(&colour);
        screen->MakeScreenFormat(bitmap.get(), 0);
        return bitmap;
    }
    // A back-page pixel as 16 bits 5-6-5.
    uint16_t BackPixel16(long x, long y)
    {
        // Lines are a pitch apart and a pixel takes 2 bytes.
        const uint8_t* p = screen->LockScreenBuffer() + y * screen->GetActiveMode()->pitch + 2 * x;
        screen->ReleaseScreenBuffer();
        return static_cast<uint16_t>(p[0] | (p[1] << 8));
    }
    static uint16_t Rgb565(TRGBA c)
    {
        // Drops the low bits of each channel and packs the rest. For (200, 100, 48) that is 25 <<
        // 11, 25 << 5 and 6, together 52006.
        return static_cast<uint16_t>(((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3));
    }
    TRGBA WindowPixel(int x, int y)
    {
        uint8_t rgb[3] = {};
        EXPECT_EQ(xPlatReadWindowPixel(sglb->mainWindow, x, y, rgb), 1);
        return TRGBA(rgb[0], rgb[1], rgb[2]);
    }

    CDxScreen* screen = nullptr;
    TPlatDisplayMode display {};
};

// Describes a 640 x 480 surface as a driver would. The pitch has no padding, 1280 bytes for 16
// bits, and the field after indexed is 1 for surfaces described by colour masks.
TSurfaceDesc Desc(int bits, int indexed, uint32_t r, uint32_t g, uint32_t b)
{
    return TSurfaceDesc { 640, 480, 640 * bits / 8, bits, indexed, indexed ? 0 : 1, r, g, b };
}

} // namespace

TEST_F(CDxScreenTest, DriverFormatsBecomeModesOrAreSkipped)
{
    struct TCase {
        TSurfaceDesc desc;
        long skipped;
        long depth, rs, gs, bs, rb, gb;
        const char* name;
    };
    // For 16 bits the shift is the mask's lowest bit, so 0xF800 gives 11. For 24 bits it counts
    // the other way: a red mask of 0xFF0000 gives 0 and one of 0x0000FF gives 16. Channels of 6
    // bits in a 24-bit format are skipped, and so is 32-bit colour even with plain 8-bit masks.
    const TCase cases[] = {
        { Desc(8, 1, 0, 0, 0), 0, 8, 0, 0, 0, 0, 0, "Direct X fullscreen (8 bit colour, 256 colours)" },
        { Desc(16, 0, 0xF800, 0x07E0, 0x001F), 0, 16, 11, 5, 0, 5, 6,
            "Direct X fullscreen (16 bit colour, 32K or 64K colours)" },
        { Desc(16, 0, 0x7C00, 0x03E0, 0x001F), 0, 16, 10, 5, 0, 5, 5,
            "Direct X fullscreen (16 bit colour, 32K or 64K colours)" },
        { Desc(24, 0, 0xFF0000, 0x00FF00, 0x0000FF), 0, 24, 0, 8, 16, 8, 8,
            "Direct X fullscreen (24 bit colour, 16M colours)" },
        { Desc(24, 0, 0x0000FF, 0x00FF00, 0xFF0000), 0, 24, 16, 8, 0, 8, 8,
            "Direct X fullscreen (24 bit colour, 16M colours)" },
        { Desc(24, 0, 0xFC0000, 0x03F000, 0x000FC0), 1, 0, 0, 0, 0, 0, 0, "" },
        { Desc(32, 0, 0xFF0000, 0x00FF00, 0x0000FF), 1, 0, 0, 0, 0, 0, 0, "" },
    };
    for (const TCase& c : cases) {
        SVmode mode;
        EXPECT_EQ(CDxScreen::FillModeStruc(&mode, c.desc), c.skipped) << c.desc.bitCount;
        // A skipped format has no mode to compare, and its row holds just zeros.
        if (c.skipped)
            continue;
        EXPECT_EQ(mode.depth, c.depth);
        EXPECT_EQ(mode.redShift, c.rs);
        EXPECT_EQ(mode.greenShift, c.gs);
        EXPECT_EQ(mode.blueShift, c.bs);
        EXPECT_EQ(mode.redBits, c.rb);
        EXPECT_EQ(mode.greenBits, c.gb);
        EXPECT_EQ(mode.windowKind, 0);
        EXPECT_EQ(mode.id, -1);
        EXPECT_EQ(mode.pitch, c.desc.pitch);
        EXPECT_STREQ(mode.name, c.name);
    }
    long bits = 0, shift = 0;
    // An empty mask has no lowest bit, so the shift runs to 32 and the width is 0. The full mask
    // is the other end, shift 0 and 32 bits.
    CDxScreen::CalcBitsAndShift(0, bits, shift);
    EXPECT_EQ(shift, 32);
    EXPECT_EQ(bits, 0);
    CDxScreen::CalcBitsAndShift(0xFFFFFFFF, bits, shift);
    EXPECT_EQ(shift, 0);
    EXPECT_EQ(bits, 32);
}

TEST_F(CDxScreenTest, ListsTheDisplaysSizeInEachDepth)
{
    ASSERT_GT(display.width, 0);
    int count = 0;
    for (screen->ModeFirst(); screen->ModeExists(); screen->ModeNext()) {
        const SVmode* m = screen->ModeGet();
        EXPECT_EQ(m->windowKind, 0);
        EXPECT_EQ(m->id, -1);
        // Other sizes may be listed too, so only those of the display's size are counted.
        if (m->width == display.width && m->height == display.height)
            ++count;
    }
    // One mode for each of the depths 8, 16 and 24.
    EXPECT_EQ(count, 3);
    // Windowed modes cannot be added to this screen, and without an active mode the depth is 0.
    EXPECT_EQ(screen->AddWindowVideoMode(640, 480, 16, -1), 0);
    EXPECT_EQ(screen->GetDepth(), 0);
}

TEST_F(CDxScreenTest, PagesAlternateAndTheFrontShows)
{
    Open(16);
    EXPECT_EQ(screen->GetActiveMode()->pitch, display.width * 2);
    EXPECT_EQ(screen->IsFullScreen(), 1);
    CPassCounter passes;
    // The page index after each flip. It starts at 0, so the first flip leaves 1.
    const long pages[] = { 1, 0, 1 };
    auto green = Picture(8, 8, TRGBA(0, 252, 0));
    for (long expected : pages) {
        // Drawn again before each flip, because every flip brings up a page that has not had this
        // frame's drawing.
        screen->DrawBitmapScreenGui(green.get(), 0, 0, 10, 10, -1, -1, 0, 0);
        EXPECT_EQ(screen->FlipPage(), 1);
        EXPECT_EQ(screen->m_page, expected);
    }
    EXPECT_EQ(passes.draws, 3);
    const TRGBA shown = WindowPixel(12, 12);
    // Green has 6 bits in this mode, so the comparison leaves out the low 2. The point (12, 12)
    // lies within the square from 10 to 17.
    EXPECT_EQ(shown.g >> 2, 252 >> 2);
    EXPECT_EQ(shown.r, 0);
}

TEST_F(CDxScreenTest, InactiveFlipSkipsTheDrawPassButTurnsThePage)
{
    Open(16);
    CPassCounter passes;
    // While inactive the flip returns 0 and sends no draw message, yet the page index still moves
    // from 0 to 1.
    screen->DeActivate();
    EXPECT_EQ(screen->FlipPage(), 0);
    EXPECT_EQ(passes.draws, 0);
    EXPECT_EQ(screen->m_page, 1);
    // Without persistent mode the input pass is not sent.
    EXPECT_EQ(screen->ClearBuffer(), 1);
    EXPECT_EQ(passes.inputs, 0);
}

TEST_F(CDxScreenTest, LostPagesAreRestoredAndRepaintedFromThePersistentLayer)
{
    Open(16);
    const TRGBA colour(200, 100, 48);
    FillPersistent(colour);
    // ClearBuffer restores one page, the current back page. Clearing, flipping and clearing again
    // puts the colour on both.
    screen->ClearBuffer();
    screen->FlipPage();
    screen->ClearBuffer();
    ASSERT_EQ(BackPixel16(3, 3), Rgb565(colour));

    xPlatLoseDisplaySurfaces();
    // A lost surface cannot be locked, which shows that the loss took effect before the recovery
    // is tested.
    EXPECT_EQ(xPlatLockSurface(screen->m_back, nullptr), nullptr);
    // The next frame restores both pages, paints them again and flips.
    FakeClock::ClearSleeps();
    EXPECT_EQ(screen->FlipPage(), 1);
    EXPECT_EQ(screen->m_backLost, 0);
    EXPECT_EQ(screen->m_frontLost, 0);
    EXPECT_TRUE(FakeClock::Sleeps().empty());
    // Restored surfaces do not bring their pixels back. The colour on the back page, and in the
    // window below, must have been painted again from the persistent layer.
    EXPECT_EQ(BackPixel16(500, 300), Rgb565(colour));
    const TRGBA shown = WindowPixel(500, 300);
    EXPECT_EQ(shown.r >> 3, colour.r >> 3);
    EXPECT_EQ(shown.g >> 2, colour.g >> 2);
    EXPECT_EQ(shown.b >> 3, colour.b >> 3);
}

TEST_F(CDxScreenTest, ActivationRepaintsBothPages)
{
    Open(24);
    const TRGBA colour(10, 120, 230);
    FillPersistent(colour);
    xPlatLoseDisplaySurfaces();
    ASSERT_EQ(xPlatInjectEvent(sglb->mainWindow, { EPlatEvent::FocusGained }), 1);
    TWinMessage m;
    // Messages are dispatched until the queue is empty, so the activation has been handled before
    // the pages are examined.
    while (xPlatPeekMessage(&m))
        xPlatDispatch(m);
    EXPECT_EQ(screen->OkToDrawToScreen(), 1);
    // Both pages are checked, since repainting just one would show old contents at every second
    // flip. A 24-bit pixel lies in memory as blue, green, red, so (10, 120, 230) starts with 230.
    for (XHSURFACE page : { screen->m_front, screen->m_back }) {
        const uint8_t* p = xPlatLockSurface(page, nullptr);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p[0], 230);
        EXPECT_EQ(p[1], 120);
        EXPECT_EQ(p[2], 10);
    }
    // The first flip shows the repainted picture.
    screen->FlipPage();
    const TRGBA shown = WindowPixel(0, 0);
    EXPECT_EQ(shown.b, 230);
}

TEST_F(CDxScreenTest, ScreenBitmapsKeepASurfaceThatFollowsTheirChanges)
{
    Open(16);
    auto picture = Picture(4, 4, TRGBA(248, 0, 0));
    ASSERT_EQ(screen->MakeScreenBitmap(picture.get(), 0), 1);
    ASSERT_NE(picture->surface, nullptr);
    screen->DrawBitmapScreenGui(picture.get(), 0, 0, 20, 20, -1, -1, 0, 0);
    EXPECT_EQ(BackPixel16(21, 21), Rgb565(TRGBA(248, 0, 0)));
    // Drawing copies the bitmap to its surface where needed and then clears the changed mark.
    EXPECT_EQ(picture->changed, 0);

    const TRGBA blue(0, 0, 248);
    // Fill changes the bitmap's own pixels. The next draw has to notice this and refresh the
    // surface, or red would be drawn once more.
    picture->Fill(&blue);
    screen->DrawBitmapScreenGui(picture.get(), 0, 0, 20, 20, -1, -1, 0, 0);
    EXPECT_EQ(BackPixel16(21, 21), Rgb565(blue));

    // A lost picture surface is restored and copied again.
    xPlatLoseDisplaySurfaces();
    // The flip restores the pages but draws no picture, so the bitmap's surface is still to be
    // restored when the next draw uses it.
    screen->FlipPage();
    screen->DrawBitmapScreenGui(picture.get(), 0, 0, 30, 30, -1, -1, 0, 0);
    EXPECT_EQ(BackPixel16(31, 31), Rgb565(blue));
    EXPECT_NE(picture->surface, nullptr);

    // Keyed: the key (first pixel) stays undrawn.
    const TRGBA white(248, 248, 248);
    // Pixel (0, 0) remains blue and is the key. White at (1, 1) differs from it and is drawn at
    // (41, 41), while (40, 40) keeps what the page held.
    picture->PutPixel(1, 1, &white);
    screen->DrawBitmapScreenGui(picture.get(), 0, 0, 40, 40, -1, -1, 1, 0);
    EXPECT_EQ(BackPixel16(41, 41), Rgb565(white));
    EXPECT_NE(BackPixel16(40, 40), Rgb565(blue));
    // Clipped at the screen's edge.
    screen->DrawBitmapScreenGui(picture.get(), 0, 0, display.width - 2, 0, -1, -1, 0, 0);
    EXPECT_EQ(BackPixel16(display.width - 1, 0), Rgb565(blue));
}

TEST_F(CDxScreenTest, TransparentTwentyFourBitScreenBitmapsDrawBySoftware)
{
    Open(24);
    auto picture = Picture(4, 4, TRGBA(1, 2, 3));
    // The bitmap's first pixel, (1, 2, 3), is the key, and this pixel at (2, 2) is one that must
    // be drawn.
    const TRGBA inner(90, 80, 70);
    picture->PutPixel(2, 2, &inner);
    ASSERT_EQ(screen->MakeScreenBitmap(picture.get(), 0), 1);
    screen->DrawBitmapScreenGui(picture.get(), 0, 0, 10, 10, -1, -1, 1, 0);
    const uint8_t* back = screen->LockScreenBuffer();
    const long pitch = screen->GetActiveMode()->pitch;
    // Three bytes a pixel with red last. Pixel (12, 12) has the inner red of 90, while (10, 10)
    // keeps 0, where a drawn key would have left 1.
    EXPECT_EQ(back[12 * pitch + 12 * 3 + 2], 90);
    EXPECT_EQ(back[10 * pitch + 10 * 3 + 2], 0);
    // The keyed draw must not cost the bitmap its surface.
    EXPECT_NE(picture->surface, nullptr);
}

TEST_F(CDxScreenTest, ExitModeTwiceAndAgain)
{
    Open(24);
    EXPECT_EQ(screen->ExitMode(), 1);
    EXPECT_EQ(screen->m_front, nullptr);
    EXPECT_EQ(screen->GetActiveMode(), nullptr);
    // Leaving a mode when none is active counts as success and sets no error.
    EXPECT_EQ(screen->ExitMode(), 1);
    EXPECT_EQ(glb->error.GetErrCode(), 0);
    EXPECT_EQ(screen->InitMode(), 0);
}

TEST_F(CDxScreenTest, RefusedFullScreenIsDroppedByXInit)
{
    // SetUp has already run xInit, so the library is closed first and then started with full
    // screen refused.
    xExit();
    xPlatSetFullScreenRefused(true);
    ASSERT_EQ(xInit(0, nullptr), 1);
    // The refusal is a setting of the platform, so it is lifted at once and does not reach later
    // tests.
    xPlatSetFullScreenRefused(false);
    EXPECT_EQ(sglb->dxScreen, nullptr);
    ASSERT_NE(sglb->dibScreen, nullptr);
    // xInit still succeeds with the windowed screen as the only type listed.
    EXPECT_EQ(glb->screens->NumTypes(), 1);
    glb->screens->First();
    EXPECT_EQ(glb->screens->Get(), sglb->dibScreen);
}

TEST_F(CDxScreenTest, EightBitPagesShowTheScreenPalette)
{
    Open(8);
    CPalette palette;
    for (int i = 0; i < 256; ++i)
        palette.entries[i] = TRGBA(static_cast<uint8_t>(255 - i), 60, static_cast<uint8_t>(i));
    screen->SetPalette(&palette);
    // SetPalette fills the entries kept by the screen: index 9 has red 255 - 9 = 246.
    EXPECT_EQ(screen->m_paletteEntries[9].red, 246);
    EXPECT_EQ(screen->m_paletteEntries[9].flags, 4);
    uint8_t* back = screen->LockScreenBuffer();
    ASSERT_NE(back, nullptr);
    back[2 * screen->GetActiveMode()->pitch + 3] = 9;
    screen->ReleaseScreenBuffer();
    ASSERT_EQ(screen->FlipPage(), 1);
    const TRGBA shown = WindowPixel(3, 2);
    EXPECT_EQ(shown.r, 246);
    EXPECT_EQ(shown.g, 60);
    EXPECT_EQ(shown.b, 9);
}

// Pictures at the ends of long record their rectangle as far as a rectangle's
// 32 bits hold it, or nothing, without a sum past the end of long.
TEST_F(CDxScreenTest, PicturesAtTheEndsOfLongRecordTheirRectangle)
{
    Open(16);
    FillPersistent(TRGBA(0, 0, 0));
    auto red = Picture(10, 10, TRGBA(248, 0, 0));
    struct Case {
        long dx, dy, width, height;
        CRect area; // right < left: none
        long shownX, shownY; // a pixel of the picture, x < 0: none on the screen
    };
    const long right = display.width - 1;
    const long bottom = display.height - 1;
    // In the second case the top stops at INT32_MIN, while the bottom still fits: LONG_MIN +
    // LONG_MAX - 1 = -2. The third starts 3 columns and 2 lines from the corner, so its picture
    // reaches the screen's last pixel though its recorded rectangle goes far beyond.
    const Case cases[] = {
        { LONG_MAX - 3, 5, 10, 10, CRect(0, 0, -1, -1), -1, -1 },
        { 5, LONG_MIN, 10, LONG_MAX, CRect(5, INT32_MIN, 14, -2), -1, -1 },
        { right - 2, bottom - 1, LONG_MAX, LONG_MAX, CRect(right - 2, bottom - 1, INT32_MAX, INT32_MAX), right,
            bottom },
        { 20, 30, -1, -1, CRect(20, 30, 29, 39), 29, 39 },
    };
    for (const Case& c : cases) {
        const bool recorded = c.area.right >= c.area.left;
        // Each page has its own list of areas to clear. Both are emptied, so the new entry is the
        // first one whichever page is current.
        screen->m_clearCount[0] = 0;
        screen->m_clearCount[1] = 0;
        ASSERT_EQ(screen->DrawBitmapScreen(red.get(), 0, 0, c.dx, c.dy, c.width, c.height, 0, 0), 1);
        // The rectangle is recorded for the page drawn on, so the index is taken from the screen
        // and not assumed.
        const int32_t page = screen->m_page;
        ASSERT_EQ(screen->m_clearCount[page], recorded ? 1 : 0) << c.dx << ", " << c.dy;
        CRect area = c.area;
        if (recorded) {
            EXPECT_TRUE(screen->m_clearAreas[page][0].IsEqual(&area)) << c.dx << ", " << c.dy;
        }
        // Cases that lie wholly outside the screen have no pixel to look at; for them the record
        // is the whole check.
        if (c.shownX >= 0) {
            EXPECT_EQ(BackPixel16(c.shownX, c.shownY), Rgb565(TRGBA(248, 0, 0))) << c.dx << ", " << c.dy;
        }
    }
}
