// Sprites: frame tables, animation modes, layers, and the save, draw and
// restore passes over the screen's frames.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CSprite.h"
#include "corekit/testing/ScreenTestSupport.h"

namespace {

// ShownFrame reads a frame index back from a pixel, so these colours must stay distinct when each
// channel is cut to 5 bits. Sheet indexes the table by frame number, which limits a sheet to four
// frames.
const TRGBA kFrameColours[] = { TRGBA(255, 0, 0), TRGBA(0, 255, 0), TRGBA(0, 0, 255), TRGBA(255, 255, 0) };

// On the 48 by 32 stage the largest values are 47 * 5 = 235 and 31 * 7 = 217, so nothing wraps.
// Blue is 16 at 5 bits, while the frame colours have 0 or 31 there, so this colour cannot pass for
// a frame.
TRGBA Background(long x, long y)
{
    return TRGBA(static_cast<uint8_t>(x * 5), static_cast<uint8_t>(y * 7), 128);
}

} // namespace

class CSpriteTest : public CScreenTest {
protected:
    // A screen showing a background from its persistent layer.
    CMemScreen& Stage(long depth, long pages)
    {
        CMemScreen& s = MakeScreen(48, 32, depth, pages);
        EXPECT_EQ(s.SetPersistentMode(1), 1);
        for (long y = 0; y < 32; ++y)
            for (long x = 0; x < 48; ++x) {
                const TRGBA c = Background(x, y);
                s.m_persistent->PutPixel(x, y, &c);
            }
        s.Activate();
        s.ClearBuffer();
        // The baseline is read back from the draw buffer instead of being computed with
        // Background, so it already holds whatever rounding a 16-bit or 8-bit screen applies.
        m_background = ScreenRgb(s);
        return s;
    }
    // A sheet of frames side by side, frame i in kFrameColours[i]; with a
    // key, each frame's top-left pixel is the key colour.
    CBitmap* Sheet(long frames, long width, long height, bool keyed = false)
    {
        // The fixture owns the sheets and hands out raw pointers. They stay valid when the vector
        // grows, and they outlive the sprites, which are locals of the test bodies.
        m_sheets.push_back(MakeBitmap(frames * width, height, TRGBA(0, 0, 0)));
        CBitmap* sheet = m_sheets.back().get();
        for (long i = 0; i < frames; ++i)
            for (long y = 0; y < height; ++y)
                for (long x = 0; x < width; ++x)
                    sheet->PutPixel(i * width + x, y, &kFrameColours[i]);
        if (keyed) {
            // The key must differ from all of kFrameColours, or whole frames would turn
            // transparent. For frames 6 wide the key pixels lie at x = 0, 6 and 12 of row 0.
            const TRGBA key(255, 0, 255);
            for (long i = 0; i < frames; ++i)
                sheet->PutPixel(i * width, 0, &key);
        }
        return sheet;
    }
    // One pass of the main loop: present, then start the next frame.
    void Pass()
    {
        m_screen->FlipPage();
        m_screen->ClearBuffer();
    }
    // The frame shown at (x, y) by the last presentation, -1 for none.
    long ShownFrame(long x, long y)
    {
        const TRGBA c = FrontPixel(x, y);
        // Compared at 5 bits a channel, what a 16-bit screen keeps.
        for (long i = 0; i < 4; ++i) {
            const TRGBA& k = kFrameColours[i];
            // A full channel of 255 may come back from a 16-bit screen as 248; both give 31 after
            // the shift, so the frame is still recognised.
            if (c.r >> 3 == k.r >> 3 && c.g >> 3 == k.g >> 3 && c.b >> 3 == k.b >> 3)
                return i;
        }
        return -1;
    }
    // Pixels of the draw buffer that differ from the background.
    long Traces()
    {
        // Three bytes make one pixel. The || joins the channels into a single 0 or 1, so a pixel
        // counts once however many of its channels differ.
        const std::vector<uint8_t> now = ScreenRgb(*m_screen);
        long count = 0;
        for (size_t i = 0; i < now.size(); i += 3)
            count
                += now[i] != m_background[i] || now[i + 1] != m_background[i + 1] || now[i + 2] != m_background[i + 2];
        return count;
    }
    TRGBA Expected(long x, long y)
    {
        // The 48 is the width Stage gives the screen and must change with it. Pixel (2, 1) starts
        // at byte 3 * (48 + 2) = 150.
        const size_t i = static_cast<size_t>(3 * (y * 48 + x));
        return TRGBA(m_background[i], m_background[i + 1], m_background[i + 2], 0);
    }

    std::vector<uint8_t> m_background;
    std::vector<std::unique_ptr<CBitmap>> m_sheets;
};

TEST_F(CSpriteTest, FrameTables)
{
    Stage(24, 1);
    CSprite a;
    // A sheet 100 wide holds three whole frames of 30, at x = 0, 30 and 60; the 10 pixels left
    // over make no frame.
    ASSERT_EQ(a.Create(Sheet(1, 100, 4), nullptr, 30, 4, 0, 0, 0, 0, 0), 1);
    ASSERT_EQ(a.GetFrameCount(), 3);
    EXPECT_EQ(a.GetFrame(1)->x, 30);
    EXPECT_EQ(a.GetFrame(2)->x, 60);
    EXPECT_EQ(a.GetFrame(3), nullptr);

    // The (-1, -1) entry ends the list, so the valid-looking point after it must not be counted:
    // two frames, not three.
    const TPoint list[] = { { 0, 0 }, { 16, 0 }, { -1, -1 }, { 32, 0 } };
    CSprite b;
    ASSERT_EQ(b.Create(Sheet(3, 16, 16), list, 16, 16, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(b.GetFrameCount(), 2);

    CSprite c;
    // A frame size of 0 by 0 takes the whole bitmap as one frame, here 2 * 8 = 16 by 6.
    ASSERT_EQ(c.Create(Sheet(2, 8, 6), nullptr, 0, 0, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(c.GetFrameCount(), 1);
    EXPECT_EQ(c.GetWidth(), 16);
    EXPECT_EQ(c.GetHeight(), 6);
    EXPECT_EQ(c.CheckBaseFlag(kSpriteShown), 1);

    CSprite d;
    EXPECT_EQ(d.Create(Sheet(1, 8, 8), nullptr, 20, 8, 0, 0, 0, 0, 0), 0) << "no whole frame";
    EXPECT_EQ(d.Create(nullptr, nullptr, 8, 8, 0, 0, 0, 0, 0), 0);
    // This comes last because the Create calls above need the active screen that Stage set.
    glb->activeScreen = nullptr;
    EXPECT_EQ(d.Create(Sheet(1, 8, 8), nullptr, 8, 8, 0, 0, 0, 0, 0), 0) << "no screen";
}

TEST_F(CSpriteTest, AnimationModes)
{
    struct Case {
        long mode;
        long delay;
        std::vector<long> shown;
        long finalStatus;
    };
    // One entry of shown is expected per pass. The Once modes end with status 0, holding the last
    // frame or going back to frame 0, while ping-pong ends with 2 because it has just reached the
    // last frame again.
    const Case cases[] = {
        { kSpriteAnimLoop, 0, { 0, 1, 2, 0, 1, 2, 0 }, 1 },
        { kSpriteAnimOnce, 0, { 0, 1, 2, 2, 2, 2, 2 }, 0 },
        { kSpriteAnimOnceReset, 0, { 0, 1, 2, 0, 0, 0, 0 }, 0 },
        { kSpriteAnimPingPong, 0, { 0, 1, 2, 1, 0, 1, 2 }, 2 },
        { kSpriteAnimPingPongOnce, 0, { 0, 1, 2, 1, 0, 0, 0 }, 0 },
        { 0, 0, { 0, 0, 0, 0, 0, 0, 0 }, 1 },
        // A step every delay + 1 passes, the first at the first pass.
        { kSpriteAnimLoop, 2, { 0, 1, 1, 1, 2, 2, 2 }, 1 },
    };
    for (const Case& c : cases) {
        Stage(24, 1);
        CSprite sprite;
        // The sprite covers 10 to 17 in both directions, so the pixel sampled at (12, 12) lies
        // inside it.
        ASSERT_EQ(sprite.Create(Sheet(3, 8, 8), nullptr, 8, 8, 10, 10, c.mode, c.delay, 0), 1);
        std::vector<long> shown;
        for (size_t i = 0; i < c.shown.size(); ++i) {
            Pass();
            shown.push_back(ShownFrame(12, 12));
        }
        EXPECT_EQ(shown, c.shown) << "mode " << c.mode << " delay " << c.delay;
        EXPECT_EQ(sprite.GetAnimationStatus(), c.finalStatus) << "mode " << c.mode;
    }
}

TEST_F(CSpriteTest, SettersRefuseOutOfRangeValues)
{
    Stage(24, 1);
    CSprite sprite;
    ASSERT_EQ(sprite.Create(Sheet(3, 8, 8), nullptr, 8, 8, 0, 0, kSpriteAnimLoop, 1, 0), 1);
    // With three frames 2 is the last valid index. 3 and -1 are the nearest values outside the
    // range, and both must leave it alone.
    sprite.SetCurrentFrame(2);
    sprite.SetCurrentFrame(3);
    sprite.SetCurrentFrame(-1);
    EXPECT_EQ(sprite.GetCurrentFrame(), 2);
    sprite.SetAnimationStatus(3);
    EXPECT_EQ(sprite.GetAnimationStatus(), 1);
    sprite.SetAnimationStatus(0);
    EXPECT_EQ(sprite.GetAnimationStatus(), 0);
    sprite.SetAnimationStatus(1);
    // The delay of 1 stays when 0 is asked for: a step every second pass.
    sprite.SetFrameDelay(0);
    // Counting starts again from frame 0. A delay of 1 gives 0, 1, 1, 2; had the 0 been accepted,
    // the passes would show 0, 1, 2, 0.
    sprite.SetCurrentFrame(0);
    std::vector<long> shown;
    for (int i = 0; i < 4; ++i) {
        Pass();
        shown.push_back(ShownFrame(2, 2));
    }
    EXPECT_EQ(shown, (std::vector<long> { 0, 1, 1, 2 }));
    sprite.SetPosition(5, 6);
    sprite.SetRelativePosition(-2, 3);
    EXPECT_EQ(sprite.GetPositionX(), 3);
    EXPECT_EQ(sprite.GetPositionY(), 9);
}

TEST_F(CSpriteTest, LateLayerDrawsOverTheOthers)
{
    // Both creation orders must give the same picture, which shows that the layer decides who is
    // on top and not the order of Create.
    for (int lateFirst = 0; lateFirst < 2; ++lateFirst) {
        Stage(24, 1);
        const TPoint red[] = { { 0, 0 }, { -1, -1 } };
        const TPoint green[] = { { 8, 0 }, { -1, -1 } };
        CBitmap* sheet = Sheet(2, 8, 8);
        CSprite late;
        CSprite plain;
        if (lateFirst) {
            ASSERT_EQ(late.Create(sheet, green, 8, 8, 4, 4, kSpriteLateLayer, 0, 0), 1);
            ASSERT_EQ(plain.Create(sheet, red, 8, 8, 8, 8, 0, 0, 0), 1);
        } else {
            ASSERT_EQ(plain.Create(sheet, red, 8, 8, 8, 8, 0, 0, 0), 1);
            ASSERT_EQ(late.Create(sheet, green, 8, 8, 4, 4, kSpriteLateLayer, 0, 0), 1);
        }
        Pass();
        // The late sprite covers 4 to 11 and the plain one 8 to 15. (10, 10) lies in the overlap
        // and must be green, frame 1; (14, 14) belongs to the plain sprite alone and stays red,
        // frame 0.
        EXPECT_EQ(ShownFrame(10, 10), 1) << lateFirst;
        EXPECT_EQ(ShownFrame(14, 14), 0) << lateFirst;
        EXPECT_EQ(Traces(), 0) << lateFirst;
    }
}

TEST_F(CSpriteTest, MovingSpritesLeaveNoTraces)
{
    struct Case {
        long depth;
        long pages;
        bool keyed;
    };
    const Case cases[] = { { 24, 1, false }, { 24, 2, false }, { 16, 1, true }, { 16, 2, true }, { 8, 2, false } };
    for (const Case& c : cases) {
        Stage(c.depth, c.pages);
        CSprite a;
        CSprite b;
        // Both sprites start partly off the screen: a at x = -3, and b with rows 28 to 32 where
        // the last row is 31. Saving and restoring therefore has to cope with clipped rectangles
        // from the first pass.
        ASSERT_EQ(a.Create(Sheet(3, 6, 5, c.keyed), nullptr, 6, 5, -3, 2, kSpriteAnimLoop, 0, c.keyed ? 1 : 0), 1);
        ASSERT_EQ(b.Create(Sheet(3, 6, 5, c.keyed), nullptr, 6, 5, 30, 28, kSpriteAnimPingPong, 1, 0), 1);
        for (int frame = 0; frame < 12; ++frame) {
            Pass();
            ASSERT_EQ(Traces(), 0) << c.depth << "/" << c.pages << " frame " << frame;
            // ShownFrame compares at 5 bits a channel, so the colour check is left out at 8 bits;
            // the trace check still runs there. In the last round b is at x = -3, and the sampled
            // column is 0, just on the screen.
            if (c.depth != 8) {
                // The presented picture holds the sprites where they are now.
                EXPECT_NE(ShownFrame(b.GetPositionX() + 3, b.GetPositionY() + 2), -1) << frame;
            }
            a.SetRelativePosition(4, 2);
            b.SetRelativePosition(-3, -1);
        }
        // Hidden sprites leave the screen at the next pass.
        a.ClearBaseFlag(kSpriteShown);
        b.ClearBaseFlag(kSpriteShown);
        Pass();
        Pass();
        Pass();
        // The comparison can be exact because Expected returns colours read back from this same
        // screen.
        for (long y = 0; y < 32; ++y)
            for (long x = 0; x < 48; ++x)
                ASSERT_EQ(FrontPixel(x, y), Expected(x, y)) << c.depth << "/" << c.pages << " at " << x << "," << y;
    }
}

TEST_F(CSpriteTest, ClipArea)
{
    Stage(24, 1);
    CSprite sprite;
    ASSERT_EQ(sprite.Create(Sheet(1, 8, 8), nullptr, 8, 8, 8, 10, 0, 0, 0), 1);
    // The right edge is inclusive: of the sprite's columns 8 to 15 only 8 to 11 are drawn. Setting
    // the area also turns on kSpriteClip, which Create was not given.
    sprite.SetSpriteClipArea(CRect(0, 0, 11, 31));
    EXPECT_EQ(sprite.CheckBaseFlag(kSpriteClip), 1);
    Pass();
    EXPECT_EQ(ShownFrame(11, 12), 0);
    EXPECT_EQ(ShownFrame(12, 12), -1);
    EXPECT_EQ(m_screen->m_clip.right, 47) << "the screen's clip is back";
    EXPECT_EQ(Traces(), 0);
}
