// The rise and fall of the machine windows around a cash-out: when they
// stand up, how they wait for the coins and the pause, and how a second
// cash-out while they sink takes them up again from where they stand.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CMLSlotSlide.h"

namespace {

using EEvent = CMLSlotSlide::EEvent;

// Ticks until the event (at most `most`); the offsets seen on the way.
std::vector<long> TicksUntil(CMLSlotSlide& slide, EEvent event, int most = 1000)
{
    std::vector<long> offsets;
    for (int i = 0; i < most; ++i) {
        const EEvent got = slide.Tick();
        offsets.push_back(slide.GetOffset());
        if (got == event)
            break;
    }
    return offsets;
}

TEST(CMLSlotSlideTest, TheWindowsStandUpAtTheFirstTickPastTheHeightAndWaitThere)
{
    struct TCase {
        long height;
        size_t upAt; // the tick at which they stand up
    };
    // The whole part of sin(0.02 t) x (h + 4) first exceeds h at tick t:
    // sin(0.02 t) reaches (h + 1) / (h + 4).
    const TCase cases[] = { { 100, 67 }, { 24, 56 }, { 0, 13 } };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.height);
        CMLSlotSlide slide;
        slide.SetHeight(c.height);
        EXPECT_EQ(slide.Start(), EEvent::kNone);
        const std::vector<long> offsets = TicksUntil(slide, EEvent::kUp);
        ASSERT_EQ(offsets.size(), c.upAt);
        EXPECT_EQ(offsets.back(), c.height);
        EXPECT_EQ(slide.IsUp(), 1);
        // On the way the windows only rise, never past the height.
        for (size_t i = 1; i < offsets.size(); ++i) {
            EXPECT_GE(offsets[i], offsets[i - 1]);
            EXPECT_LE(offsets[i], c.height);
        }
        // Up there they wait for the coins and the pause.
        for (int i = 0; i < 50; ++i)
            EXPECT_EQ(slide.Tick(), EEvent::kNone);
        EXPECT_EQ(slide.GetOffset(), c.height);
        // A second cash-out now is answered at once.
        EXPECT_EQ(slide.Start(), EEvent::kUp);
    }
}

TEST(CMLSlotSlideTest, AfterTheReturnTheWindowsSinkBackToWhereTheyStood)
{
    CMLSlotSlide slide;
    slide.SetHeight(100);
    slide.Start();
    TicksUntil(slide, EEvent::kUp);
    slide.Return();
    const std::vector<long> offsets = TicksUntil(slide, EEvent::kDown);
    // Down when h + sin(pi + 0.02 t) x 104 is 1 or less: t = 54 (the float
    // angle's own steps decide the last one).
    const float pi = 3.1415927f;
    size_t expected = 0;
    for (float angle = pi; expected < 1000;) {
        angle += 0.02f;
        ++expected;
        if (100 + static_cast<long>(std::sin(angle) * 104.0f) <= 1)
            break;
    }
    EXPECT_EQ(offsets.size(), expected);
    EXPECT_GT(offsets.size(), 40u);
    EXPECT_EQ(offsets.back(), 0);
    for (size_t i = 1; i < offsets.size(); ++i)
        EXPECT_LE(offsets[i], offsets[i - 1]);
    EXPECT_EQ(slide.IsIdle(), 1);
    // At rest a tick moves nothing.
    EXPECT_EQ(slide.Tick(), EEvent::kNone);
    EXPECT_EQ(slide.GetOffset(), 0);
}

TEST(CMLSlotSlideTest, ACashOutWhileTheWindowsSinkTakesThemUpFromWhereTheyStand)
{
    CMLSlotSlide slide;
    slide.SetHeight(100);
    slide.Start();
    TicksUntil(slide, EEvent::kUp);
    slide.Return();
    for (int i = 0; i < 30; ++i)
        slide.Tick();
    const long standing = slide.GetOffset();
    ASSERT_GT(standing, 5);
    ASSERT_LT(standing, 95);
    EXPECT_EQ(slide.Start(), EEvent::kNone);
    slide.Tick();
    // No jump: one tick from where they stood, upward.
    EXPECT_GE(slide.GetOffset(), standing);
    EXPECT_LE(slide.GetOffset(), standing + 4);
    const std::vector<long> offsets = TicksUntil(slide, EEvent::kUp);
    EXPECT_EQ(offsets.back(), 100);
    EXPECT_LT(offsets.size(), 67u);
}

TEST(CMLSlotSlideTest, AReturnBeforeTheTopAndAHeightOutOfRangeChangeNothing)
{
    CMLSlotSlide slide;
    slide.SetHeight(5000);
    EXPECT_EQ(slide.GetHeight(), 0);
    slide.SetHeight(-3);
    EXPECT_EQ(slide.GetHeight(), 0);
    slide.SetHeight(60);
    slide.Start();
    slide.Tick();
    slide.Return(); // still rising: the coins have not fallen yet
    const std::vector<long> offsets = TicksUntil(slide, EEvent::kUp);
    EXPECT_EQ(offsets.back(), 60);
}

} // namespace
