// The screens in a real X window: what the server shows (a screenshot taken
// by ImageMagick's import) equals the screen's frame buffer pixel for pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CSprite.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/testing/xvfb/XvfbSession.h"
#include "corekit/win/CDibScreen.h"
#include "corekit/win/CDxScreen.h"
#include "corekit/win/SSysGlobals.h"
#include "corekit/win/xPlatform.h"
#include "corekit/xHandler.h"
#include "corekit/xShade.h"

namespace {

constexpr int kWaitMs = 10000;

// A picture that shows every misplaced pixel: gradients and a checker.
std::unique_ptr<CBitmap> Picture(long width, long height)
{
    auto picture = std::make_unique<CBitmap>();
    picture->CreateRGB(width, height, 24, 8, 8, 8, 16, 8, 0, 0);
    for (long y = 0; y < height; ++y)
        for (long x = 0; x < width; ++x) {
            const TRGBA c(static_cast<uint8_t>(x * 255 / (width - 1)), static_cast<uint8_t>(y * 255 / (height - 1)),
                static_cast<uint8_t>(((x / 8 + y / 8) % 2) ? 200 : 40));
            picture->PutPixel(x, y, &c);
        }
    return picture;
}

// Two frames of a keyed ball: the corners keep the key colour.
std::unique_ptr<CBitmap> Sheet()
{
    auto sheet = std::make_unique<CBitmap>();
    sheet->CreateRGB(64, 32, 24, 8, 8, 8, 16, 8, 0, 0);
    const TRGBA key(255, 0, 255);
    sheet->Fill(&key);
    for (int frame = 0; frame < 2; ++frame)
        for (long y = 0; y < 32; ++y)
            for (long x = 0; x < 32; ++x) {
                const long dx = x - 16, dy = y - 16;
                if (dx * dx + dy * dy > 14 * 14)
                    continue;
                const TRGBA c(frame ? 250 : 30, static_cast<uint8_t>(8 * y), frame ? 20 : 240);
                sheet->PutPixel(frame * 32 + x, y, &c);
            }
    return sheet;
}

// A channel of a 16-bit pixel in the top bits of a byte; the server widens
// it to 8 bits, so the comparison keeps the picture's own bits.
uint8_t Widen(uint32_t value, long bits)
{
    return static_cast<uint8_t>((value & ((1u << bits) - 1u)) << (8 - bits));
}

uint8_t Keep(uint8_t shown, long bits)
{
    return static_cast<uint8_t>(shown >> (8 - bits) << (8 - bits));
}

// The buffer's pixel (x, y) of a mode as RGB.
void BufferRgb(const uint8_t* buffer, const SVmode& m, long x, long y, uint8_t out[3])
{
    const uint8_t* p = buffer + y * m.pitch + x * m.bytesPerPixel;
    if (m.depth == 16) {
        const uint32_t v = p[0] | (p[1] << 8);
        out[0] = Widen(v >> m.redShift, m.redBits);
        out[1] = Widen(v >> m.greenShift, m.greenBits);
        out[2] = Widen(v >> m.blueShift, m.blueBits);
    } else {
        out[0] = p[2 - m.redShift / 8];
        out[1] = p[2 - m.greenShift / 8];
        out[2] = p[2 - m.blueShift / 8];
    }
}

// Differences between the screenshot's block at (left, top) and the buffer.
std::string Compare(
    const std::vector<uint8_t>& shot, long shotWidth, long left, long top, const uint8_t* buffer, const SVmode& m)
{
    long count = 0;
    std::ostringstream first;
    for (long y = 0; y < m.height; ++y)
        for (long x = 0; x < m.width; ++x) {
            uint8_t want[3];
            BufferRgb(buffer, m, x, y, want);
            const uint8_t* shown = &shot[static_cast<size_t>(((top + y) * shotWidth + left + x) * 3)];
            uint8_t got[3] = { shown[0], shown[1], shown[2] };
            if (m.depth == 16) {
                got[0] = Keep(got[0], m.redBits);
                got[1] = Keep(got[1], m.greenBits);
                got[2] = Keep(got[2], m.blueBits);
            }
            if (got[0] == want[0] && got[1] == want[1] && got[2] == want[2])
                continue;
            if (count++ < 4)
                first << " (" << x << "," << y << ": shown " << int(got[0]) << "," << int(got[1]) << "," << int(got[2])
                      << " drawn " << int(want[0]) << "," << int(want[1]) << "," << int(want[2]) << ")";
        }
    if (count == 0)
        return "";
    return std::to_string(count) + " pixels differ:" + first.str();
}

class XvfbScreenTest : public CGlobalsTest {
protected:
    void SetUp() override
    {
        CGlobalsTest::SetUp();
        std::string reason;
        if (!m_server.Start(reason))
            GTEST_SKIP() << "Xvfb cannot start: " << reason;
        ASSERT_EQ(xInit(0, nullptr), 1) << glb->error.GetError(nullptr);
        SetMinimumFrameTime(0);
        SetUpdateTime(20);
    }
    void TearDown() override
    {
        m_sprite.reset();
        if (glb)
            glb->activeScreen = nullptr;
        DeleteShade();
        CGlobalsTest::TearDown();
    }
    void Prepare(CScreenBase* screen)
    {
        const SVmode* m = screen->GetActiveMode();
        if (m->depth == 16) {
            Set16Bit(m->redShift, 8 - m->redBits, m->greenShift, 8 - m->greenBits, m->blueShift, 8 - m->blueBits);
            PreCalcShade();
        }
        PreCalcShade24();
        glb->activeScreen = screen;
        ASSERT_EQ(screen->SetPersistentMode(1), 1);
        m_picture = Picture(m->width, m->height);
        ASSERT_EQ(screen->MakeScreenFormat(m_picture.get(), 0), 1);
        screen->DrawBitmapPersistent(m_picture.get(), 0, 0, 0, 0, -1, -1, 0, 0);
        m_sheet = Sheet();
        ASSERT_EQ(screen->MakeScreenFormat(m_sheet.get(), 0), 1);
        m_sprite = std::make_unique<CSprite>();
        ASSERT_EQ(m_sprite->Create(m_sheet.get(), nullptr, 32, 32, 100, 100, kSpriteAnimLoop, 0, 1), 1);
    }
    // Passes of the main loop with the sprite moving.
    void Run(int passes)
    {
        for (int i = 0; i < passes; ++i) {
            m_sprite->SetPosition(100 + 13 * i, 80 + 7 * i);
            xHandler();
        }
    }

    CXvfbSession m_server;
    std::unique_ptr<CBitmap> m_picture;
    std::unique_ptr<CBitmap> m_sheet;
    std::unique_ptr<CSprite> m_sprite;
};

class XvfbWindowTest : public XvfbScreenTest, public ::testing::WithParamInterface<long> { };

} // namespace

TEST_P(XvfbWindowTest, WindowShowsTheFrameBuffer)
{
    const long depth = GetParam();
    auto* screen = static_cast<CDibScreen*>(sglb->dibScreen);
    ASSERT_EQ(screen->InitModeRez(800, 600, depth, 1), 1) << glb->error.GetError(nullptr);
    ASSERT_EQ(screen->SetScreenWindowProperties(3, -1, -1), 1);
    Prepare(screen);
    ASSERT_TRUE(PumpUntil(
        [] {
            int w = 0;
            xPlatGetClientSize(sglb->mainWindow, &w, nullptr);
            return w == 800;
        },
        kWaitMs));
    Run(12);
    // The frame as presented: the draw pass puts the sprite in, the flip
    // shows it.
    ASSERT_EQ(screen->FlipPage(), 1);
    const SVmode mode = *screen->GetActiveMode();
    const std::vector<uint8_t> frame(screen->LockScreenBuffer(), screen->LockScreenBuffer() + mode.pitch * mode.height);
    int wx = 0, wy = 0;
    xPlatGetWindowRect(sglb->mainWindow, &wx, &wy, nullptr, nullptr);

    long w = 0, h = 0;
    std::vector<uint8_t> shot;
    std::string reason;
    ASSERT_TRUE(Screenshot(w, h, shot, reason)) << reason;
    ASSERT_GE(w, wx + mode.width);
    ASSERT_GE(h, wy + mode.height);
    EXPECT_EQ(Compare(shot, w, wx, wy, frame.data(), mode), "");
    // The sprite is in the picture: its last position shows the ball, in
    // the colours of one of its two frames.
    uint8_t centre[3];
    BufferRgb(frame.data(), mode, 100 + 13 * 11 + 16, 80 + 7 * 11 + 16, centre);
    EXPECT_GT(std::max(centre[0], centre[2]), 200);
}

TEST_F(XvfbScreenTest, FullScreenAlternatesPagesAndRepaintsLostOnes)
{
    auto* screen = static_cast<CDxScreen*>(sglb->dxScreen);
    ASSERT_NE(screen, nullptr);
    TPlatDisplayMode display {};
    int count = 0;
    ASSERT_EQ(xPlatGetDisplayModes(&display, 1, &count), 1);
    ASSERT_EQ(screen->InitModeRez(display.width, display.height, 16, 0), 1) << glb->error.GetError(nullptr);
    Prepare(screen);
    long pages[4] = {};
    for (long& page : pages) {
        xHandler();
        page = screen->m_page;
    }
    EXPECT_EQ(pages[0], 1);
    EXPECT_EQ(pages[1], 0);
    EXPECT_EQ(pages[2], 1);
    EXPECT_EQ(pages[3], 0);

    // The display is taken away and given back: the next frame restores and
    // repaints both pages.
    xPlatLoseDisplaySurfaces();
    Run(6);
    EXPECT_EQ(screen->OkToDrawToScreen(), 1);
    ASSERT_EQ(screen->FlipPage(), 1);
    const SVmode mode = *screen->GetActiveMode();
    int pitch = 0;
    const uint8_t* front = xPlatLockSurface(screen->m_front, &pitch);
    ASSERT_NE(front, nullptr);
    ASSERT_EQ(pitch, mode.pitch);
    long w = 0, h = 0;
    std::vector<uint8_t> shot;
    std::string reason;
    ASSERT_TRUE(Screenshot(w, h, shot, reason)) << reason;
    ASSERT_EQ(w, mode.width);
    EXPECT_EQ(Compare(shot, w, 0, 0, front, mode), "");
    // Nothing black is left of the lost pages: the picture came back.
    uint8_t corner[3];
    BufferRgb(front, mode, mode.width - 1, mode.height - 1, corner);
    EXPECT_GT(corner[0], 200);
    screen->ExitMode();
}

INSTANTIATE_TEST_SUITE_P(Depths, XvfbWindowTest, ::testing::Values(16L, 24L));
