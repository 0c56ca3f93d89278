// A transparent static over a picture of its window, redrawn again and again
// by a timer while the main loop runs: every frame, in the window and in the
// screen's picture between passes (what screenshots and tests read), holds
// the window's picture behind the text, never the table's background. A
// scrolling text straight over the table's picture is in both, too.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/CTimer.h"
#include "corekit/base/CFont.h"
#include "corekit/gui/CScrollText.h"
#include "corekit/gui/CStatic.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/CWindow.h"
#include "corekit/testing/FontTestFonts.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/win/CDibScreen.h"
#include "corekit/win/SSysGlobals.h"
#include "corekit/win/xPlatform.h"
#include "corekit/xHandler.h"

namespace {

const TRGBA kFelt(0, 120, 40);
const TRGBA kPlate(140, 70, 20);

// Paints a square of the persistent layer in turn with one of two
// pictures on every call of its timer, as a turning wheel does.
class CLayerPainter : public CTimer {
public:
    CLayerPainter(CBitmap* first, CBitmap* second, long x, long y)
        : m_pictures { first, second }
        , m_x(x)
        , m_y(y)
    {
    }
    void TimerHandler(unsigned long) override
    {
        glb->activeScreen->DrawBitmapPersistent(m_pictures[calls % 2], 0, 0, m_x, m_y, -1, -1, 0, 0);
        ++calls;
    }
    long calls = 0;

private:
    CBitmap* m_pictures[2];
    long m_x;
    long m_y;
};

// Redraws its control on every call of its timer.
class CRedrawer : public CTimer {
public:
    explicit CRedrawer(CControlBase* control)
        : m_control(control)
    {
    }
    void TimerHandler(unsigned long) override
    {
        m_control->Validate();
        ++calls;
    }
    long calls = 0;

private:
    CControlBase* m_control;
};

class CTransparentRedrawTest : public CGlobalsTest {
protected:
    void SetUp() override
    {
        CGlobalsTest::SetUp();
        ASSERT_EQ(xInit(0, nullptr), 1) << glb->error.GetError(nullptr);
        screen = static_cast<CDibScreen*>(sglb->dibScreen);
        ASSERT_EQ(screen->InitModeRez(640, 480, 24, 1), 1) << glb->error.GetError(nullptr);
        ASSERT_EQ(screen->SetScreenWindowProperties(0, -1, -1), 1);
        glb->activeScreen = screen;
        ASSERT_EQ(screen->SetPersistentMode(1), 1);
        ASSERT_EQ(glb->winCtrl->Create(), 1);
    }
    void TearDown() override
    {
        if (glb && glb->winCtrl)
            glb->winCtrl->RemoveAll();
        if (glb)
            glb->activeScreen = nullptr;
        CGlobalsTest::TearDown();
    }
    std::unique_ptr<CBitmap> Picture(long width, long height, TRGBA colour)
    {
        auto bitmap = std::make_unique<CBitmap>();
        bitmap->CreateRGB(width, height, 24, 8, 8, 8, 16, 8, 0, 0);
        bitmap->Fill(&colour);
        screen->MakeScreenFormat(bitmap.get(), 0);
        return bitmap;
    }
    // A pixel of the picture as the window shows it.
    TRGBA Shown(long x, long y)
    {
        uint8_t rgb[3] = {};
        EXPECT_EQ(xPlatReadWindowPixel(sglb->mainWindow, static_cast<int>(x + screen->m_offsetX),
                      static_cast<int>(y + screen->m_offsetY), rgb),
            1);
        return TRGBA(rgb[0], rgb[1], rgb[2]);
    }

    CDibScreen* screen = nullptr;
};

TEST_F(CTransparentRedrawTest, EveryFrameShowsThePlateBehindTheText)
{
    auto felt = Picture(640, 480, kFelt);
    screen->DrawBitmapPersistent(felt.get(), 0, 0, 0, 0, -1, -1, 0, 0);
    screen->AddClearAreaPersistent(0, 0, 639, 479);
    auto plate = Picture(200, 100, kPlate);

    static char empty[1] = "";
    static char text[] = "TABLE NEWS";
    CWindow window;
    ASSERT_EQ(window.Create(60, nullptr, 100, 100, 200, 100, 0), 1);
    CStatic back;
    back.Create(empty, 0, 0, 200, 100, CNTRL_HASBITMAP);
    back.SetBitmap(plate.get(), plate.get(), plate.get(), plate.get());
    CStatic caption;
    caption.Create(text, 0, 40, 200, 20, CNTRL_TRANSPARENT | CNTRL_CENTERH | CNTRL_CENTERV);
    window.AddCntrl(&back);
    window.AddCntrl(&caption);
    ASSERT_EQ(glb->winCtrl->AddWindow(&window, nullptr, nullptr), 1);

    // The cloth laid at the start comes back under everything once; the
    // window is drawn over it at the next frame.
    xHandler();
    xHandler();

    CRedrawer redrawer(&caption);
    ASSERT_EQ(redrawer.AddTimer(40), 1);
    long felted = 0;
    long buffered = 0;
    for (int pass = 0; pass < 200; ++pass) {
        FakeClock::Advance(20);
        xHandler();
        // The caption's left end holds no text: the plate shows through.
        const TRGBA c = Shown(105, 142);
        if (c.r != kPlate.r || c.g != kPlate.g || c.b != kPlate.b)
            ++felted;
        const SVmode* m = screen->GetActiveMode();
        const uint8_t* p = screen->LockScreenBuffer() + 142 * m->pitch + 105 * 3;
        if (p[2 - m->redShift / 8] != kPlate.r)
            ++buffered;
    }
    EXPECT_GT(redrawer.calls, 50);
    EXPECT_EQ(felted, 0);
    EXPECT_EQ(buffered, 0);
    redrawer.RemoveAllTimers();
    window.Destroy();
}

// A square of the layer painted anew by a timer, half under an opaque
// window: every frame shows the window whole over it, in the window and in
// the screen's picture between passes, and the half beside the window
// shows each new paint in the window at the pass that painted it.
TEST_F(CTransparentRedrawTest, ALayerChangingUnderAWindowNeverShowsThroughIt)
{
    const TRGBA kRed(200, 20, 20);
    const TRGBA kBlue(20, 20, 200);
    auto felt = Picture(640, 480, kFelt);
    screen->DrawBitmapPersistent(felt.get(), 0, 0, 0, 0, -1, -1, 0, 0);
    auto plate = Picture(200, 100, kPlate);
    auto red = Picture(120, 60, kRed);
    auto blue = Picture(120, 60, kBlue);

    static char empty[1] = "";
    CWindow window;
    ASSERT_EQ(window.Create(62, nullptr, 100, 100, 200, 100, 0), 1);
    CStatic back;
    back.Create(empty, 0, 0, 200, 100, CNTRL_HASBITMAP);
    back.SetBitmap(plate.get(), plate.get(), plate.get(), plate.get());
    window.AddCntrl(&back);
    ASSERT_EQ(glb->winCtrl->AddWindow(&window, nullptr, nullptr), 1);
    xHandler();
    xHandler();

    // The square from (40, 120) to (159, 179): its right part lies under
    // the window.
    CLayerPainter painter(red.get(), blue.get(), 40, 120);
    ASSERT_EQ(painter.AddTimer(80), 1);
    const auto same = [](TRGBA a, TRGBA b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
    const auto inPicture = [&](long x, long y) {
        const SVmode* m = screen->GetActiveMode();
        const uint8_t* p = screen->LockScreenBuffer() + y * m->pitch + x * 3;
        const TRGBA c(p[2 - m->redShift / 8], p[2 - m->greenShift / 8], p[2 - m->blueShift / 8]);
        screen->ReleaseScreenBuffer();
        return c;
    };
    long shownThrough = 0;
    long throughInPicture = 0;
    long late = 0;
    for (int pass = 0; pass < 120; ++pass) {
        FakeClock::Advance(20);
        const long painted = painter.calls;
        xHandler();
        for (long x : { 100L, 130L, 159L })
            for (long y : { 120L, 150L, 179L }) {
                shownThrough += same(Shown(x, y), kPlate) ? 0 : 1;
                throughInPicture += same(inPicture(x, y), kPlate) ? 0 : 1;
            }
        if (painter.calls != painted)
            late += same(Shown(60, 150), painter.calls % 2 == 1 ? kRed : kBlue) ? 0 : 1;
    }
    EXPECT_GT(painter.calls, 20);
    EXPECT_EQ(shownThrough, 0);
    EXPECT_EQ(throughInPicture, 0);
    EXPECT_EQ(late, 0);
    painter.RemoveAllTimers();
    window.Destroy();
}

TEST_F(CTransparentRedrawTest, ARunningScrollTextOverTheTablesPictureIsInEveryFrameAndInThePictureBetweenPasses)
{
    auto felt = Picture(640, 480, kFelt);
    screen->DrawBitmapPersistent(felt.get(), 0, 0, 0, 0, -1, -1, 0, 0);
    screen->AddClearAreaPersistent(0, 0, 639, 479);
    TBoxFont box;
    static char line[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // A window with nothing of its own behind the line, as a machine's.
    CWindow window;
    ASSERT_EQ(window.Create(61, nullptr, 0, 0, 640, 480, 0), 1);
    CScrollText text;
    ASSERT_EQ(text.Create(line, 100, 200, 120, 16, 2, CNTRL_TRANSPARENT), 1);
    text.SetFont(&box.font, nullptr);
    text.SetText(line);
    window.AddCntrl(&text);
    ASSERT_EQ(glb->winCtrl->AddWindow(&window, nullptr, nullptr), 1);
    xHandler();
    xHandler();
    ASSERT_EQ(text.Start(20), 1);
    // Whether the line's box shows a letter: any pixel that is not felt.
    const auto letterShown = [&](bool inWindow) {
        const SVmode* m = screen->GetActiveMode();
        const uint8_t* buffer = screen->LockScreenBuffer();
        bool found = false;
        for (long y = 200; y < 216 && !found; y += 2)
            for (long x = 100; x < 220 && !found; x += 2) {
                TRGBA c;
                if (inWindow) {
                    c = Shown(x, y);
                } else {
                    const uint8_t* p = buffer + y * m->pitch + x * 3;
                    c = TRGBA(p[2 - m->redShift / 8], p[2 - m->greenShift / 8], p[2 - m->blueShift / 8]);
                }
                found = c.r != kFelt.r || c.g != kFelt.g || c.b != kFelt.b;
            }
        screen->ReleaseScreenBuffer();
        return found;
    };
    long windowFrames = 0;
    long pictureFrames = 0;
    // 120 pixels of lead blanks at 2 a pass: the letters are in after 60.
    for (int pass = 0; pass < 140; ++pass) {
        FakeClock::Advance(20);
        xHandler();
        if (pass < 80)
            continue;
        windowFrames += letterShown(true) ? 1 : 0;
        pictureFrames += letterShown(false) ? 1 : 0;
    }
    EXPECT_EQ(text.IsScrolling(), 1);
    EXPECT_EQ(windowFrames, 60);
    EXPECT_EQ(pictureFrames, 60);
    text.Stop();
    window.Destroy();
}

// A line scrolling over a picture whose every pixel differs from its
// neighbours: whatever a pass restores, draws or presents too little or too
// much shows.
struct TScrollCase {
    const char* name;
    std::string text;
    long pixPerFrame;
    long passes;
};

TEST_F(CTransparentRedrawTest, TheWindowShowsTheWholeLineMovedAsFarAsItScrolledAtEveryPass)
{
    // 120 wide: 31 lead blanks of 4.
    const TScrollCase cases[] = {
        { "words that wrap round twice", "AB CD   EFGHIJ KLMN", 2, 2 * (124 + 16 * 6 + 6 * 4) / 2 + 20 },
        { "a pause between words", std::string("ABC\x02") + "DEF GH", 3, 2 * (59 + 50) + 20 },
        { "a line longer than a strip", std::string(700, 'Q') + "R S" + std::string(100, 'T'), 9, 560 },
    };
    const long left = 100, top = 200, width = 120, height = 16;
    auto backdrop = std::make_unique<CBitmap>();
    backdrop->CreateRGB(640, 480, 24, 8, 8, 8, 16, 8, 0, 0);
    for (long y = 0; y < 480; ++y)
        for (long x = 0; x < 640; ++x) {
            const TRGBA c(static_cast<uint8_t>(x * 7 + y), static_cast<uint8_t>(y * 13 + x / 3), 90);
            backdrop->PutPixel(x, y, &c);
        }
    screen->MakeScreenFormat(backdrop.get(), 0);
    screen->DrawBitmapPersistent(backdrop.get(), 0, 0, 0, 0, -1, -1, 0, 0);
    screen->AddClearAreaPersistent(0, 0, 639, 479);
    TBoxFont box;
    // The pause code takes no room, in the line and on the screen.
    ASSERT_EQ(box.font.SetBasic(2, 2, 0), 1);
    const TRGBA ink(250, 240, 10);
    for (const TScrollCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = c.text;
        CWindow window;
        ASSERT_EQ(window.Create(62, nullptr, 0, 0, 640, 480, 0), 1);
        CScrollText line;
        ASSERT_EQ(line.Create(text.data(), left, top, width, height, c.pixPerFrame, CNTRL_TRANSPARENT), 1);
        line.SetFont(&box.font, nullptr);
        line.SetTextColor(ink);
        line.SetText(text.data());
        window.AddCntrl(&line);
        ASSERT_EQ(glb->winCtrl->AddWindow(&window, nullptr, nullptr), 1);
        xHandler();
        xHandler();
        ASSERT_EQ(line.Start(20), 1);
        // The whole line, lead blanks and all, drawn once; where each byte
        // of it starts.
        const std::string copy = line.GetCopy();
        std::vector<long> at(copy.size() + 1, 0);
        for (size_t i = 0; i < copy.size(); ++i) {
            const TFontChar& g = box.font.GetChar(static_cast<unsigned char>(copy[i]));
            long advance = 0;
            if (g.code == kFontGlyph)
                advance = g.width + box.font.GetSpacing();
            else if (g.code == kFontMoveRight)
                advance = g.amount;
            at[i + 1] = at[i] + advance;
        }
        CBitmap whole;
        ASSERT_EQ(whole.CreateRGB(at.back() + width + 40, height, 24, 8, 8, 8, 16, 8, 0, 0), 1);
        const TRGBA black(0, 0, 0);
        whole.Fill(&black);
        box.font.Text(&whole, copy.c_str(), 0, 1, static_cast<short>(whole.width), static_cast<short>(height), &ink,
            nullptr, kTextOneLine);
        long wrong = 0;
        long inked = 0;
        for (long pass = 0; pass < c.passes && wrong == 0; ++pass) {
            FakeClock::Advance(20);
            xHandler();
            const long scrolled = at[static_cast<size_t>(line.GetPosition())] + line.GetPixelOffset();
            // The line's box and a band of two pixels round it.
            for (long y = top - 2; y < top + height + 2; ++y)
                for (long x = left - 2; x < left + width + 2; ++x) {
                    TRGBA want;
                    backdrop->GetPixel(x, y, &want);
                    TRGBA letter;
                    if (x >= left && x < left + width && y >= top && y < top + height
                        && whole.GetPixel(scrolled + x - left, y - top, &letter)
                        && (letter.r | letter.g | letter.b) != 0) {
                        want = letter;
                        ++inked;
                    }
                    const TRGBA got = Shown(x, y);
                    if (got.r != want.r || got.g != want.g || got.b != want.b) {
                        ADD_FAILURE() << "pass " << pass << " at (" << x << ", " << y << ") scrolled " << scrolled;
                        ++wrong;
                        break;
                    }
                }
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(inked, c.passes * 50) << "the line was in sight";
        line.Stop();
        glb->winCtrl->RemoveAll();
        window.Destroy();
    }
}

} // namespace
