// The windowed screen over the platform's window (headless: SDL's dummy
// video driver, whose desktop is 1024 x 768).
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CMouseBase.h"
#include "corekit/base/CScreenBaseList.h"
#include "corekit/base/CSprite.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/win/CDib.h"
#include "corekit/win/CDibScreen.h"
#include "corekit/win/SSysGlobals.h"
#include "corekit/win/xPlatform.h"
#include "corekit/xHandler.h"

namespace {

// Fixture that runs the windowed screen against a real platform window. Each test starts with the
// library initialised by xInit and borrows the screen that it left in sglb. The usual path is to
// set a mode, give the window its properties, draw into the picture in memory, flip or inject a
// platform event, and read window pixels back. Many tests compare the picture with the window,
// because the two differ until something copies a rectangle across. The lists of changed
// rectangles, the offsets and the clip are read directly from the screen's members.
class CDibScreenTest : public CGlobalsTest {
protected:
    void SetUp() override
    {
        CGlobalsTest::SetUp();
        ASSERT_EQ(xInit(0, nullptr), 1) << glb->error.GetError(nullptr);
        // The pointer is borrowed from the globals that xInit filled; the fixture does not delete
        // it.
        screen = static_cast<CDibScreen*>(sglb->dibScreen);
        ASSERT_NE(screen, nullptr);
        // The desktop size is asked for rather than written as 1024 x 768, so the centring sums in
        // the tests hold on another desktop too.
        desktopW = xPlatGetSystemMetric(EPlatMetric::ScreenWidth);
        desktopH = xPlatGetSystemMetric(EPlatMetric::ScreenHeight);
    }
    void TearDown() override
    {
        // Cleared before the base fixture tears down, so the global does not go on pointing at
        // this test's screen.
        glb->activeScreen = nullptr;
        CGlobalsTest::TearDown();
    }

    // A mode set and shown as the programs do it.
    void Open(long width, long height, long depth, long kind, long properties)
    {
        // The mode has to come first: SetScreenWindowProperties returns 0 and sets an error while
        // no mode is active. The two -1 values ask for no special client size, so the window takes
        // the size that suits the mode.
        ASSERT_EQ(screen->InitModeRez(width, height, depth, kind), 1) << glb->error.GetError(nullptr);
        ASSERT_EQ(screen->SetScreenWindowProperties(properties, -1, -1), 1);
        glb->activeScreen = screen;
    }
    // Builds a one-colour bitmap as 24-bit RGB and then converts it to the screen's format. Call
    // it after the mode is set, since the conversion depends on that mode's depth. The caller owns
    // the result.
    std::unique_ptr<CBitmap> Picture(long width, long height, TRGBA colour)
    {
        auto bitmap = std::make_unique<CBitmap>();
        bitmap->CreateRGB(width, height, 24, 8, 8, 8, 16, 8, 0, 0);
        bitmap->Fill(&colour);
        screen->MakeScreenFormat(bitmap.get(), 0);
        return bitmap;
    }
    TRGBA WindowPixel(int x, int y)
    {
        // EXPECT is used because gtest's fatal checks need a void function. The zeroed array makes
        // a failed read come back as black, next to the reported failure.
        uint8_t rgb[3] = {};
        EXPECT_EQ(xPlatReadWindowPixel(sglb->mainWindow, x, y, rgb), 1);
        return TRGBA(rgb[0], rgb[1], rgb[2]);
    }
    // Compares the three colour channels and leaves alpha out, since a pixel read from the window
    // has none.
    static bool Same(TRGBA a, TRGBA b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
    // A 16-bit picture keeps five bits of each channel.
    static bool Same5(TRGBA a, TRGBA b) { return a.r >> 3 == b.r >> 3 && a.g >> 3 == b.g >> 3 && a.b >> 3 == b.b >> 3; }

    CDibScreen* screen = nullptr;
    long desktopW = 0;
    long desktopH = 0;
};

} // namespace

TEST_F(CDibScreenTest, ModeTableHasEveryWindowedModeAndItsTwin)
{
    struct TRow {
        long w, h, depth, id;
        const char* name;
    };
    // Rows stand in the order in which the screen lists its modes, so reordering either side
    // breaks the test. The depths run 24, 16, 8 for 640 x 480 but 8, 16, 24 for the larger sizes.
    const TRow rows[] = {
        { 640, 480, 24, 13, "Windows 640*480 24bit" },
        { 640, 480, 16, 14, "Windows 640*480 16bit" },
        { 640, 480, 8, 15, "Windows 640*480 8bit" },
        { 800, 600, 8, 19, "Windows 800*600 8bit" },
        { 800, 600, 16, 21, "Windows 800*600 16bit" },
        { 800, 600, 24, 23, "Windows 800*600 24bit" },
        { 1024, 768, 8, 25, "Windows 1024*768 8bit" },
        { 1024, 768, 16, 27, "Windows 1024*768 16bit" },
        { 1024, 768, 24, 29, "Windows 1024*768 24bit" },
    };
    // Ids of the desktop-window twins, row by row. They are not simply the first id plus one: 640
    // x 480 in 24 bits is 13 with twin 18, while 800 x 600 in 8 bits is 19 with twin 20.
    const long twins[] = { 18, 17, 16, 20, 22, 24, 26, 28, 30 };
    int i = 0;
    // Each row covers two neighbouring modes, window kind 1 at even i and kind 2 at odd i. For i =
    // 5 the row is 5 / 2 = 2, the 8-bit 640 x 480 mode, and the id expected is twins[2] = 16.
    for (screen->ModeFirst(); screen->ModeExists(); screen->ModeNext(), ++i) {
        const SVmode* m = screen->ModeGet();
        // Stops before rows is read past its end if the screen lists more than 18 modes.
        ASSERT_LT(i / 2, 9);
        const TRow& r = rows[i / 2];
        EXPECT_EQ(m->width, r.w);
        EXPECT_EQ(m->height, r.h);
        EXPECT_EQ(m->depth, r.depth);
        // Bytes per line, with no padding at these widths: 640 * 24 / 8 = 1920.
        EXPECT_EQ(m->pitch, r.w * r.depth / 8);
        EXPECT_STREQ(m->name, r.name);
        EXPECT_EQ(m->windowKind, i % 2 == 0 ? 1 : 2);
        EXPECT_EQ(m->id, i % 2 == 0 ? r.id : twins[i / 2]);
        if (r.depth == 16) {
            // The windowed 16-bit format is 5-5-5, with red at bit 10.
            EXPECT_TRUE(m->redShift == 10 && m->greenShift == 5 && m->blueShift == 0 && m->redBits == 5);
        } else if (r.depth == 24) {
            EXPECT_TRUE(m->redShift == 0 && m->greenShift == 8 && m->blueShift == 16);
        }
        EXPECT_EQ(m->indexed, r.depth == 8 ? 1 : 0);
    }
    // The loop would also end quietly on a short list, so the total of 9 rows times 2 is checked
    // apart.
    EXPECT_EQ(i, 18);
}

TEST_F(CDibScreenTest, AddedModesTakeCustomIdsInPairs)
{
    // An id of -1 asks for the next free custom ids. Each accepted call adds two modes, one for
    // each window kind, and adding the same size again is not merged with the first.
    EXPECT_EQ(screen->AddWindowVideoMode(700, 500, 16, -1), 1);
    EXPECT_EQ(screen->AddWindowVideoMode(700, 500, 16, -1), 1);
    // A depth of 32 is refused, and the refusal uses up no ids: the list below runs from 1024 to
    // 1027 without a gap.
    EXPECT_EQ(screen->AddWindowVideoMode(700, 500, 32, -1), 0);
    // A given id is used as it stands for the first mode, and the twin gets the next one, 78.
    EXPECT_EQ(screen->AddWindowVideoMode(300, 200, 8, 77), 1);
    std::vector<long> ids;
    for (screen->ModeFirst(); screen->ModeExists(); screen->ModeNext())
        if (screen->ModeGet()->id >= 77)
            ids.push_back(screen->ModeGet()->id);
    EXPECT_EQ(ids, (std::vector<long> { 1024, 1025, 1026, 1027, 77, 78 }));
}

TEST_F(CDibScreenTest, DecoratedWindowIsCentredOnTheDesktop)
{
    Open(800, 600, 16, -1, 3);
    EXPECT_EQ(screen->GetActiveMode()->id, 21);
    EXPECT_STREQ(screen->GetActiveMode()->name, "Windows 800*600 16bit");
    int x = 0, y = 0, w = 0, h = 0;
    xPlatGetWindowRect(sglb->mainWindow, &x, &y, &w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    // On a 1024 x 768 desktop the corner is (1024 - 800) / 2 = 112 across and (768 - 600) / 2 = 84
    // down.
    EXPECT_EQ(x, (desktopW - 800) / 2);
    EXPECT_EQ(y, (desktopH - 600) / 2);
    EXPECT_EQ(xPlatGetWindowStyle(sglb->mainWindow), static_cast<uint32_t>(XWS_OVERLAPPEDWINDOW));
    // The clip's right and bottom are inclusive, so they are one less than the width and height.
    EXPECT_EQ(screen->m_clip.right, 799);
    EXPECT_EQ(screen->m_clip.bottom, 599);
    EXPECT_EQ(screen->m_pageCount, 2);
    // The screen buffer is the dib's own memory and not a copy, so writing through the locked
    // pointer changes the picture.
    EXPECT_EQ(screen->LockScreenBuffer(), screen->m_dib->m_bits);
    // A negative height marks a top-down dib, whose first line in memory is the top line of the
    // picture.
    EXPECT_EQ(screen->m_dib->GetHeight(), -600);
    long gx = 0, gy = 0, gw = 0, gh = 0;
    screen->GetScreenPos(&gx, &gy, &gw, &gh);
    EXPECT_EQ(gw, 800);
    EXPECT_EQ(gx, x);
}

TEST_F(CDibScreenTest, WindowStylesFollowTheProperties)
{
    // The mode is set once and the properties are changed four times, so the same window has to
    // change its style while it keeps its client size.
    ASSERT_EQ(screen->InitModeRez(640, 480, 24, 1), 1);
    // Bit 1 gives the caption and bit 2 the sizeable frame with the maximize box. System menu and
    // minimize box come with either one, and 0 leaves a bare window.
    const std::pair<long, uint32_t> cases[] = {
        { 0, 0 },
        { 1, XWS_CAPTION | XWS_SYSMENU | XWS_MINIMIZEBOX },
        { 2, XWS_SYSMENU | XWS_THICKFRAME | XWS_MINIMIZEBOX | XWS_MAXIMIZEBOX },
        { 3, XWS_OVERLAPPEDWINDOW },
    };
    for (const auto& [properties, style] : cases) {
        ASSERT_EQ(screen->SetScreenWindowProperties(properties, -1, -1), 1);
        EXPECT_EQ(xPlatGetWindowStyle(sglb->mainWindow), style) << properties;
        // A window of kind 1 has the picture at its client corner. Offsets belong to the desktop
        // window, where the picture is centred.
        EXPECT_EQ(screen->m_offsetX, 0);
        EXPECT_EQ(screen->m_offsetY, 0);
        int w = 0, h = 0;
        xPlatGetClientSize(sglb->mainWindow, &w, &h);
        EXPECT_EQ(w, 640);
        EXPECT_EQ(h, 480);
    }
    // A smaller client area shows the picture's top-left part.
    ASSERT_EQ(screen->SetScreenWindowProperties(3, 350, 456), 1);
    int w = 0, h = 0;
    xPlatGetClientSize(sglb->mainWindow, &w, &h);
    EXPECT_EQ(w, 350);
    EXPECT_EQ(h, 456);
    // The clip stays that of the 640 x 480 picture although the client area is 350 x 456. Drawing
    // is bounded by the picture and not by what the window shows.
    EXPECT_EQ(screen->m_clip.right, 639);
    EXPECT_EQ(screen->m_clip.bottom, 479);
}

TEST_F(CDibScreenTest, ModeAsTallAsTheDesktopIsUndecorated)
{
    // The mode table's largest size need not match the desktop, so a mode of exactly the desktop's
    // size is added first.
    ASSERT_EQ(screen->AddWindowVideoMode(desktopW, desktopH, 16, -1), 1);
    ASSERT_EQ(screen->InitModeRez(desktopW, desktopH, 16, 1), 1);
    ASSERT_EQ(screen->SetScreenWindowProperties(3, -1, -1), 1);
    // Properties 3 would give a full frame for a smaller mode. At the desktop's height the frame
    // is left out and the style is 0.
    EXPECT_EQ(xPlatGetWindowStyle(sglb->mainWindow), 0u);
}

TEST_F(CDibScreenTest, DesktopTooSmall)
{
    // Adding a mode does not check it against the desktop; the refusal comes when the mode is set.
    // Ten pixels too wide is enough, even with a height that fits.
    ASSERT_EQ(screen->AddWindowVideoMode(desktopW + 10, 200, 16, -1), 1);
    EXPECT_EQ(screen->InitModeRez(desktopW + 10, 200, 16, -1), 0);
    EXPECT_STREQ(glb->error.GetError(nullptr), "CDibScreen::InitMode: Desktop is too small.");
    // A refused mode must not remain as the active one.
    EXPECT_EQ(screen->GetActiveMode(), nullptr);
}

TEST_F(CDibScreenTest, DesktopWindowCentresThePictureAndTheMouseFollows)
{
    Open(640, 480, 24, 2, 3);
    int x = 0, y = 0, w = 0, h = 0;
    xPlatGetWindowRect(sglb->mainWindow, &x, &y, &w, &h);
    EXPECT_EQ(w, desktopW);
    EXPECT_EQ(h, desktopH);
    // With a 1024 x 768 desktop the picture starts at (192, 144), with equal borders on opposite
    // sides.
    const long ox = (desktopW - 640) / 2;
    const long oy = (desktopH - 480) / 2;
    EXPECT_EQ(screen->m_offsetX, ox);
    EXPECT_EQ(screen->m_offsetY, oy);
    // A move over picture point (10, 20) reads (10, 20).
    TPlatEvent move { EPlatEvent::MouseMove };
    move.x = 1;
    ASSERT_EQ(xPlatInjectEvent(sglb->mainWindow, move), 1);
    // Events carry window coordinates and the mouse reports picture coordinates. With an offset of
    // 192, 144 the event is at (202, 164), and taking the offset away gives (10, 20).
    move.x = static_cast<int>(ox + 10);
    move.y = static_cast<int>(oy + 20);
    ASSERT_EQ(xPlatInjectEvent(sglb->mainWindow, move), 1);
    // Injected events wait in the queue until xHandler runs, so the mouse state is read after it.
    xHandler();
    long mx = 0, my = 0;
    glb->mouse->GetState(&mx, &my, nullptr);
    EXPECT_EQ(mx, 10);
    EXPECT_EQ(my, 20);
}

TEST_F(CDibScreenTest, FlipCopiesOnlyTheChangedRectanglesToTheWindow)
{
    Open(640, 480, 16, 1, 0);
    auto red = Picture(10, 10, TRGBA(248, 0, 0));
    // An early flip brings the window up to date, so that the pixel read next is a settled
    // background to compare with.
    screen->FlipPage();
    const TRGBA before = WindowPixel(105, 105);
    // This call draws into the picture but lists no rectangle. The red block at 100 to 109 is
    // therefore in memory and not in the window, even after the next flip.
    ASSERT_EQ(screen->DrawBitmapScreenGui(red.get(), 0, 0, 100, 100, -1, -1, 0, 0), 1);
    EXPECT_TRUE(Same5(WindowPixel(105, 105), before));
    // The sprite call does list its rectangle, and the flip copies that one. The -1 sizes mean the
    // bitmap's own width and height.
    ASSERT_EQ(screen->DrawSpriteScreen(red.get(), 0, 0, 200, 200, -1, -1, 0, 0), 1);
    ASSERT_EQ(screen->FlipPage(), 1);
    // A flip empties the list, or the same rectangles would be copied again on each later frame.
    EXPECT_EQ(screen->m_blitCount[0], 0);
    // Only the sprite's rectangle reached the window.
    EXPECT_TRUE(Same5(WindowPixel(205, 205), TRGBA(248, 0, 0)));
    EXPECT_TRUE(Same5(WindowPixel(105, 105), before));

    // With flipping off nothing is copied and the list is emptied.
    ASSERT_EQ(screen->SetFlipScreen(0), 1);
    ASSERT_EQ(screen->DrawSpriteScreen(red.get(), 0, 0, 300, 300, -1, -1, 0, 0), 1);
    ASSERT_EQ(screen->FlipPage(), 1);
    EXPECT_EQ(screen->m_blitCount[0], 0);
    EXPECT_TRUE(Same5(WindowPixel(305, 305), before));
    // Switching it on copies the whole picture.
    ASSERT_EQ(screen->SetFlipScreen(1), 1);
    ASSERT_EQ(screen->FlipPage(), 1);
    // Both blocks appear now: the sprite drawn while flipping was off, and the earlier block at
    // (100, 100) that was never listed.
    EXPECT_TRUE(Same5(WindowPixel(305, 305), TRGBA(248, 0, 0)));
    EXPECT_TRUE(Same5(WindowPixel(105, 105), TRGBA(248, 0, 0)));
}

// The window gets what changed in the picture and nothing else: a pass that
// listed nothing copies nothing, and a change of the persistent layer shows
// once the next frame has put it into the picture, and is not copied
// again after. Pixels put into the picture unlisted show which blocks were
// copied.
TEST_F(CDibScreenTest, APassCopiesOnlyWhatChangedInThePicture)
{
    Open(640, 480, 24, 1, 0);
    ASSERT_EQ(screen->SetPersistentMode(1), 1);
    // Two full passes let the rectangles listed by opening and by persistent mode run out, so the
    // checks start from empty lists.
    for (int settle = 0; settle < 2; ++settle) {
        screen->ClearBuffer();
        ASSERT_EQ(screen->FlipPage(), 1);
    }
    const TRGBA ground = WindowPixel(105, 105);
    const TRGBA blue(0, 0, 200);
    const TRGBA red(200, 0, 0);
    // FillRect changes the picture without listing anything. If blue turns up in the window, some
    // pass has copied that block without cause.
    auto unlisted = [&] { screen->FillRect(100, 100, 10, 10, blue); };

    unlisted();
    screen->ClearBuffer();
    ASSERT_EQ(screen->FlipPage(), 1);
    EXPECT_TRUE(Same(WindowPixel(105, 105), ground)) << "a pass with nothing listed";

    auto picture = Picture(10, 10, red);
    // This changes the persistent layer, not the picture. The ClearBuffer after the next flip
    // carries it over, and the flip following that shows it.
    ASSERT_EQ(screen->DrawBitmapPersistent(picture.get(), 0, 0, 100, 100, -1, -1, 0, 0), 1);
    ASSERT_EQ(screen->FlipPage(), 1);
    screen->ClearBuffer();
    ASSERT_EQ(screen->FlipPage(), 1);
    EXPECT_TRUE(Same(WindowPixel(105, 105), red)) << "the next frame shows it";
    // A point just outside the 10 x 10 block, to show that the copy did not spread.
    EXPECT_TRUE(Same(WindowPixel(95, 95), ground));

    // The blue goes over the block that was just shown. A leftover list entry would copy it and
    // turn the window pixel from red to blue.
    unlisted();
    screen->ClearBuffer();
    ASSERT_EQ(screen->FlipPage(), 1);
    EXPECT_TRUE(Same(WindowPixel(105, 105), red)) << "and is not copied again";
}

// A block of a 24-bit picture reaches the window pixel for pixel, cut
// where it leaves the picture or the window, whichever edge it crosses.
TEST_F(CDibScreenTest, ABlockCopiedToTheWindowIsCutAtEveryEdge)
{
    Open(640, 480, 24, 1, 0);
    XHWND window = sglb->mainWindow;
    int ww = 0, wh = 0;
    xPlatGetClientSize(window, &ww, &wh);
    ASSERT_GT(ww, 40);
    ASSERT_GT(wh, 40);
    // With these masks the bytes of a pixel lie in memory as blue, green, red, which is the order
    // written to p below.
    const TPlatPixelFormat format { 24, 0xFF0000u, 0xFF00u, 0xFFu };
    constexpr int kW = 64, kH = 48;
    XHSURFACE picture = xPlatCreateSurface(kW, kH, format, ESurfaceKind::Memory);
    XHSURFACE black = xPlatCreateSurface(ww, wh, format, ESurfaceKind::Memory);
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(black, nullptr);
    int pitch = 0;
    uint8_t* bytes = xPlatLockSurface(picture, &pitch);
    ASSERT_NE(bytes, nullptr);
    // Every pixel its own colour: blue x, green y, red a mark.
    auto colour = [](int x, int y) { return TRGBA(200, static_cast<uint8_t>(y + 1), static_cast<uint8_t>(x + 1)); };
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const TRGBA c = colour(x, y);
            uint8_t* p = bytes + y * pitch + 3 * x;
            p[0] = c.b;
            p[1] = c.g;
            p[2] = c.r;
        }
    struct TCase {
        const char* name;
        int sx, sy, w, h, dx, dy;
    };
    // Each case pushes the block over a different pair of edges. In the third, window pixel (0, 0)
    // shows picture pixel (10 + 6, 10 + 3) = (16, 13). In the fifth, the first 5 columns and 2
    // rows of the block lie outside the picture, so the picture begins at (205, 152).
    const TCase cases[] = {
        { "inside", 3, 4, 20, 10, 50, 60 },
        { "past the window's right and bottom", 0, 0, 20, 10, ww - 7, wh - 5 },
        { "before the window's left and top", 10, 10, 20, 10, -6, -3 },
        { "past the picture's right and bottom", kW - 5, kH - 4, 20, 10, 100, 100 },
        { "before the picture's left and top", -5, -2, 20, 10, 200, 150 },
        { "nothing left", kW, 0, 8, 8, 300, 300 },
    };
    for (const TCase& c : cases) {
        // Black is copied over the whole window before each case, so nothing from the case before
        // can pass for a result.
        ASSERT_EQ(xPlatBlitToWindow(window, black, 0, 0, ww, wh, 0, 0), 1);
        // The call returns 1 even where nothing is left to copy, as in the last case, whose source
        // starts at the picture's width.
        ASSERT_EQ(xPlatBlitToWindow(window, picture, c.sx, c.sy, c.w, c.h, c.dx, c.dy), 1) << c.name;
        ASSERT_EQ(xPlatPresentWindow(window), 1);
        long wrong = 0;
        // The area checked is the block and 2 pixels around it, kept inside the window. A block
        // that spills over its edge is caught there.
        for (int y = std::max(0, c.dy - 2); y < std::min(wh, c.dy + c.h + 2); ++y)
            for (int x = std::max(0, c.dx - 2); x < std::min(ww, c.dx + c.w + 2); ++x) {
                const int px = c.sx + x - c.dx;
                const int py = c.sy + y - c.dy;
                const bool inBlock = x >= c.dx && x < c.dx + c.w && y >= c.dy && y < c.dy + c.h;
                const bool inPicture = px >= 0 && px < kW && py >= 0 && py < kH;
                // A pixel has the picture's colour just where it is both in the block and in the
                // picture; elsewhere the black must have stayed.
                const TRGBA want = inBlock && inPicture ? colour(px, py) : TRGBA(0, 0, 0);
                // Counting the wrong pixels gives one failure for a case instead of hundreds.
                wrong += Same(WindowPixel(x, y), want) ? 0 : 1;
            }
        EXPECT_EQ(wrong, 0) << c.name;
    }
    xPlatFreeSurface(picture);
    xPlatFreeSurface(black);
}

TEST_F(CDibScreenTest, PaintCopiesTheWholePictureAtTheClientOffset)
{
    Open(640, 480, 24, 2, 0);
    auto blue = Picture(640, 480, TRGBA(0, 0, 200));
    // This draw lists no rectangle, so the blue can reach the window only if the paint copies the
    // picture without looking at the list.
    screen->DrawBitmapScreenGui(blue.get(), 0, 0, 0, 0, -1, -1, 0, 0);
    ASSERT_EQ(xPlatInjectEvent(sglb->mainWindow, { EPlatEvent::Exposed }), 1);
    xHandler();
    const int ox = screen->m_offsetX;
    const int oy = screen->m_offsetY;
    EXPECT_TRUE(Same(WindowPixel(ox, oy), TRGBA(0, 0, 200)));
    // The opposite corner, 639 and 479 being the last column and row of the picture.
    EXPECT_TRUE(Same(WindowPixel(ox + 639, oy + 479), TRGBA(0, 0, 200)));
    // Outside the picture the window is black.
    if (ox > 0) {
        EXPECT_TRUE(Same(WindowPixel(ox - 1, oy), TRGBA(0, 0, 0)));
    }
}

TEST_F(CDibScreenTest, SizeAndActivationMessagesActivateAndDeactivate)
{
    Open(640, 480, 16, 1, 3);
    // The four events alternate between leaving and returning, so each one has to change the state
    // that the one before it left.
    ASSERT_EQ(xPlatInjectEvent(sglb->mainWindow, { EPlatEvent::Minimized }), 1);
    xHandler();
    EXPECT_EQ(screen->GetActive(), 0);
    ASSERT_EQ(xPlatInjectEvent(sglb->mainWindow, { EPlatEvent::Restored }), 1);
    xHandler();
    EXPECT_EQ(screen->GetActive(), 1);
    ASSERT_EQ(xPlatInjectEvent(sglb->mainWindow, { EPlatEvent::FocusLost }), 1);
    xHandler();
    EXPECT_EQ(screen->GetActive(), 0);
    ASSERT_EQ(xPlatInjectEvent(sglb->mainWindow, { EPlatEvent::FocusGained }), 1);
    xHandler();
    EXPECT_EQ(screen->GetActive(), 1);
}

TEST_F(CDibScreenTest, EightBitPictureShowsTheScreenPalette)
{
    Open(640, 480, 8, 1, 0);
    CPalette palette;
    for (int i = 0; i < 256; ++i)
        palette.entries[i] = TRGBA(static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 40);
    screen->SetPalette(&palette);
    ASSERT_NE(screen->m_dibPalette, nullptr);
    // The screen palette is also written to the dib's colour table: index 7 has red 7.
    EXPECT_EQ(screen->m_dib->GetColTabAddress()[7].red, 7);
    uint8_t* pixels = screen->LockScreenBuffer();
    ASSERT_NE(pixels, nullptr);
    pixels[5 * 640 + 6] = 200;
    // A direct write to the buffer lists nothing, so the pixel's rectangle is added by hand. The
    // corners are inclusive, which makes this one pixel.
    screen->AddBlit(6, 5, 6, 5);
    screen->FlipPage();
    EXPECT_TRUE(Same(WindowPixel(6, 5), TRGBA(200, 55, 40)));
}

TEST_F(CDibScreenTest, ExitModeLetsTheWindowGo)
{
    Open(640, 480, 16, 1, 0);
    ASSERT_EQ(screen->ExitMode(), 1);
    EXPECT_EQ(screen->m_dib, nullptr);
    EXPECT_EQ(screen->LockScreenBuffer(), nullptr);
    EXPECT_EQ(screen->GetActiveMode(), nullptr);
    // Paint messages go to the platform again.
    ASSERT_EQ(xPlatInjectEvent(sglb->mainWindow, { EPlatEvent::Exposed }), 1);
    xHandler();
    // No region waits for repainting, so the message was dealt with although the screen has no
    // picture any more.
    EXPECT_EQ(xPlatHasUpdateRegion(sglb->mainWindow), 0);
    // The modes went with it; listing them again works.
    EXPECT_EQ(screen->ModeFirst(), 0);
    // The list is empty after ExitMode. It has to be filled again before InitModeRez can find a
    // mode by its size.
    EXPECT_EQ(screen->GetVideoModes(), 1);
    EXPECT_EQ(screen->InitModeRez(640, 480, 16, 1), 1);
}

TEST_F(CDibScreenTest, DibCopiesForeignHeaders)
{
    CDib dib;
    ASSERT_EQ(dib.Create(16, 8, 8), 1);
    // A dib created from a size gets the full table of its depth, 2 to the power 8 for 8 bits, and
    // is stored top-down.
    EXPECT_EQ(dib.GetNumColorEntries(), 256);
    EXPECT_EQ(dib.GetWidth(), 16);
    EXPECT_EQ(dib.GetHeight(), -8);
    // A bitmap header has its colour table right behind it in memory, so the two are laid out
    // together and passed as one TBitmapInfo.
    struct {
        TBitmapInfoHeader header;
        TRGBQuad colours[16];
    } info {};
    info.header.size = 40;
    info.header.width = 4;
    info.header.height = 4;
    info.header.bitCount = 4;
    // A table entry is stored as blue, green, red, so the 3 written here is read back as red.
    info.colours[3] = { 1, 2, 3, 0 };
    uint8_t pixels[8] = {};
    ASSERT_EQ(dib.Create(reinterpret_cast<TBitmapInfo*>(&info), pixels), 1);
    // With clrUsed at 0 the count follows from the depth: 4 bits give 16 colours.
    EXPECT_EQ(dib.GetNumColorEntries(), 16);
    EXPECT_EQ(dib.GetColTabAddress()[3].red, 3);
    EXPECT_EQ(dib.m_bits, pixels);
    // Pixels handed in stay the caller's. The dib points at them and marks them as not its own.
    EXPECT_EQ(dib.m_ownBits, 0);
    info.header.clrUsed = 5;
    // Calling Create again on a dib in use replaces what it held. A clrUsed other than 0 now sets
    // the count, 5 instead of 16.
    ASSERT_EQ(dib.Create(reinterpret_cast<TBitmapInfo*>(&info), pixels), 1);
    EXPECT_EQ(dib.GetNumColorEntries(), 5);
    EXPECT_EQ(dib.Create(4, 4, 30), 0);
    EXPECT_STREQ(glb->error.GetError(nullptr), "Couldn't create dib section: 22!");
}

TEST_F(CDibScreenTest, WindowPropertiesNeedAMode)
{
    // No Open here: xInit alone makes no mode active, and the call needs one for the window's
    // size.
    EXPECT_EQ(screen->SetScreenWindowProperties(3, -1, -1), 0);
    EXPECT_NE(glb->error.GetErrCode(), 0);
}

TEST_F(CDibScreenTest, ShowScreenWindowMakesANewMainWindow)
{
    // The name is set first, since the window takes its title from it when it is made.
    SetApplicationName("Lobby");
    ShowScreenWindow();
    ASSERT_NE(sglb->mainWindow, nullptr);
    EXPECT_NE(sglb->mainDC, nullptr);
    EXPECT_STREQ(xPlatWindowTitle(sglb->mainWindow), "Lobby");
    int w = 0, h = 0;
    xPlatGetClientSize(sglb->mainWindow, &w, &h);
    // Without a mode there is no picture to size the window by, so the client area is a single
    // pixel.
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 1);
}

// Pictures at the ends of long record their rectangle as far as a rectangle's
// 32 bits hold it, or nothing, without a sum past the end of long or an edge
// wrapped round.
TEST_F(CDibScreenTest, PicturesAtTheEndsOfLongRecordTheirRectangle)
{
    Open(640, 480, 16, 1, 0);
    ASSERT_EQ(screen->SetPersistentMode(1), 1);
    auto red = Picture(10, 10, TRGBA(248, 0, 0));
    struct Case {
        long dx, dy, width, height;
        CRect area; // right < left: none
    };
    // The first two cases start beyond 32 bits and record nothing. In the fourth, 600 + LONG_MAX
    // stops at INT32_MAX. The fifth uses the bitmap's own size, so -5 + 10 - 1 = 4. The last would
    // look like a good 5 if its upper half were cut off.
    const Case cases[] = {
        { LONG_MAX - 3, 5, 10, 10, CRect(0, 0, -1, -1) },
        { 5, LONG_MAX, 10, 2, CRect(0, 0, -1, -1) },
        { LONG_MIN, 0, 0, 10, CRect(0, 0, -1, -1) },
        { 600, 470, LONG_MAX, LONG_MAX, CRect(600, 470, INT32_MAX, INT32_MAX) },
        { -5, -5, -1, -1, CRect(-5, -5, 4, 4) },
        { (1L << 32) + 5, 5, 10, 10, CRect(0, 0, -1, -1) },
    };
    for (const Case& c : cases) {
        const bool recorded = c.area.right >= c.area.left;
        // The count goes back to 0 so that each case writes its rectangle to entry 0, where it is
        // compared.
        screen->m_clearCount[0] = 0;
        ASSERT_EQ(screen->DrawBitmapScreen(red.get(), 0, 0, c.dx, c.dy, c.width, c.height, 0, 0), 1);
        ASSERT_EQ(screen->m_clearCount[0], recorded ? 1 : 0) << c.dx << ", " << c.dy;
        CRect area = c.area;
        if (recorded) {
            EXPECT_TRUE(screen->m_clearAreas[0][0].IsEqual(&area)) << c.dx << ", " << c.dy;
        }
        screen->m_blitCount[0] = 0;
        // The same rectangle goes through the sprite call as well, which keeps it in the list for
        // copying to the window instead of the list for clearing.
        ASSERT_EQ(screen->DrawSpriteScreen(red.get(), 0, 0, c.dx, c.dy, c.width, c.height, 0, 0), 1);
        ASSERT_EQ(screen->m_blitCount[0], recorded ? 1 : 0) << c.dx << ", " << c.dy;
        if (recorded) {
            EXPECT_TRUE(screen->m_blitAreas[0][0].IsEqual(&area)) << c.dx << ", " << c.dy;
        }
    }
}
