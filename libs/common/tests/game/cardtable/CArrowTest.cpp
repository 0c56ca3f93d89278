/*
 * Takes an arrow through its life on a test screen: Init loads the picture, CreateArrows lays out
 * the paths, StartArrow picks one to run and Handler draws it. The step moves with the object
 * timers, which the tests drive from the fake clock. Paths are checked as numbers, drawing by
 * counting coloured pixels.
 */
#include <gtest/gtest.h>

#include <memory>

#include "common/game/cardtable/CArrow.h"
#include "common/testing/CurrentError.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/CTimer.h"
#include "corekit/testing/ScreenTestSupport.h"
#include "corekit/win/CBMPPic.h"
#include "feltview/CCamera.h"
#include "feltview/CLight.h"
#include "feltview/testing/CardPainter.h"

namespace {

class CArrowTest : public CScreenTest {
protected:
    void SetUp() override
    {
        CScreenTest::SetUp();
        MakeScreen(320, 240, 24);
        m_bmp = std::make_unique<CBMPPic>();
        auto picture = MakeBitmap(16, 16, TRGBA(230, 190, 80));
        ASSERT_TRUE(feltest::SaveBmp(picture.get(), "arrow.bmp"));
        // Above the table, looking down at the middle; the lamp above it.
        m_camera.SetPosition(0, 200, -300);
        m_camera.SetRotate(30, 0, 0);
        m_light.SetPosition(0, 600, -100, 0);
    }
    void TearDown() override
    {
        // The arrow lets go of its picture while the picture support and the screen still exist.
        m_arrow.Exit();
        m_bmp.reset();
        CScreenTest::TearDown();
    }
    // One timer pass for the whole time, however long, so a long wait also tests that the missed
    // steps are caught up.
    void Pass(unsigned long ms)
    {
        FakeClock::Advance(ms);
        xUpdateObjTimers();
    }

    std::unique_ptr<CBMPPic> m_bmp;
    CCamera m_camera;
    CLight m_light;
    // Declared after the camera and the light, whose addresses Init receives, so it is destroyed
    // before them.
    CArrow m_arrow;
};

TEST_F(CArrowTest, ArrowsNeedTheirPicture)
{
    const double pair[2] = { 0, 1 };
    const double one[1] = { 0 };
    // CreateArrows before a successful Init has to fail with an error, even with valid arrays.
    EXPECT_EQ(m_arrow.CreateArrows(1, pair, pair, pair, one, one, one), 0);
    EXPECT_EQ(CurrentError(), "Arrow bitmap not loaded");
    EXPECT_EQ(m_arrow.Init("missing.bmp", &m_camera, &m_light, 10, 20), 0);
}

TEST_F(CArrowTest, EachArrowBouncesFromStartToEndAndBackIn32Steps)
{
    ASSERT_EQ(m_arrow.Init("arrow.bmp", &m_camera, &m_light, 10, 20), 1) << CurrentError();
    // Positions hold two values per arrow, start then end, at 2 * i and 2 * i + 1; the rotations
    // hold one. Arrow 0 goes from (0, -40, 100) to (32, -8, 100), arrow 1 moves in z alone.
    const double xs[4] = { 0, 32, -16, -16 };
    const double ys[4] = { -40, -8, 0, 0 };
    const double zs[4] = { 100, 100, 0, 64 };
    const double rx[2] = { 90, 0 };
    const double ry[2] = { 0, 45 };
    const double rz[2] = { 0, 0 };
    ASSERT_EQ(m_arrow.CreateArrows(2, xs, ys, zs, rx, ry, rz), 1);
    EXPECT_EQ(m_arrow.GetArrowCount(), 2);
    struct TCase {
        long arrow, step;
        double x, y, z;
    };
    // Up to step 16 a point lies step / 16 of the way along, after that (32 - step) / 16. Step 24
    // is half way back, x 16 and y -24; step 31 is one sixteenth from the start, x 2 and y -38.
    const TCase cases[] = {
        { 0, 0, 0, -40, 100 },
        { 0, 8, 16, -24, 100 },
        { 0, 15, 30, -10, 100 },
        { 0, 16, 32, -8, 100 },
        { 0, 24, 16, -24, 100 },
        { 0, 31, 2, -38, 100 },
        { 1, 4, -16, 0, 16 },
        { 1, 20, -16, 0, 48 },
    };
    for (const TCase& c : cases) {
        const felt::TVec3* p = m_arrow.GetPathPoint(c.arrow, c.step);
        ASSERT_NE(p, nullptr);
        EXPECT_DOUBLE_EQ(p->x, c.x) << c.arrow << "/" << c.step;
        EXPECT_DOUBLE_EQ(p->y, c.y) << c.arrow << "/" << c.step;
        EXPECT_DOUBLE_EQ(p->z, c.z) << c.arrow << "/" << c.step;
    }
    // Arrow 2 and step 32 are the first indexes past the end; both give null and not a wrapped
    // point.
    EXPECT_EQ(m_arrow.GetPathPoint(2, 0), nullptr);
    EXPECT_EQ(m_arrow.GetPathPoint(0, 32), nullptr);
}

TEST_F(CArrowTest, ARunningArrowStepsEvery20msAndWraps)
{
    ASSERT_EQ(m_arrow.Init("arrow.bmp", &m_camera, &m_light, 10, 20), 1) << CurrentError();
    const double pair[2] = { 0, 16 };
    const double zero[2] = { 0, 0 };
    ASSERT_EQ(m_arrow.CreateArrows(1, pair, zero, pair, zero, zero, zero), 1);
    ASSERT_EQ(m_arrow.StartArrow(0), 1);
    xUpdateObjTimers();
    // 620 ms are 31 steps, the last point of the path; 20 ms more would be step 32 and wraps to 0.
    Pass(20 * 31);
    EXPECT_EQ(m_arrow.GetStep(), 31);
    Pass(20);
    EXPECT_EQ(m_arrow.GetStep(), 0);
    EXPECT_EQ(m_arrow.Handler(), 1);
    // An index beyond the arrows only stops the running one.
    EXPECT_EQ(m_arrow.StartArrow(1), 1);
    EXPECT_EQ(m_arrow.GetRunningArrow(), -1);
    // Time for five steps, had the arrow still been running.
    Pass(100);
    EXPECT_EQ(m_arrow.GetStep(), 0);
}

TEST_F(CArrowTest, TheRunningArrowIsDrawnOnTheScreen)
{
    ASSERT_EQ(m_arrow.Init("arrow.bmp", &m_camera, &m_light, 20, 30), 1) << CurrentError();
    const double xs[2] = { 0, 0 };
    const double ys[2] = { 60, 30 };
    const double zs[2] = { 0, 0 };
    const double r[1] = { 0 };
    ASSERT_EQ(m_arrow.CreateArrows(1, xs, ys, zs, r, r, r), 1);
    // Black fails the colour test below, so every pixel counted was drawn by the arrow.
    m_screen->FillRect(0, 0, 320, 240, TRGBA(0, 0, 0));
    ASSERT_EQ(m_arrow.StartArrow(0), 1);
    ASSERT_EQ(m_arrow.Handler(), 1);
    long gold = 0;
    for (long y = 0; y < 240; ++y)
        for (long x = 0; x < 320; ++x) {
            const TRGBA c = Pixel(x, y);
            // The limits lie well below the picture's 230, 190, 80, which leaves room for shading
            // by the light; the low blue keeps out grey and white.
            if (c.r > 150 && c.g > 120 && c.b < 120)
                ++gold;
        }
    EXPECT_GT(gold, 50);
}

} // namespace
