// Progress bars and time-outs: the bar's width, value clamping, the input
// they swallow, and the time-out's pie against a reference of our own at
// the shares that matter.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/gui/CProgress.h"
#include "corekit/gui/CTimeout.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/testing/GuiTestSupport.h"

namespace {

struct TBarCase {
    const char* name;
    long width;
    long flags;
    long min, max, value;
    // Pixels expected in the bar's colour: (value - min) / (max - min) of the inner width, which
    // is the width less 2 and less another 2 with a bevel. For 102 with a bevel that is 98, and
    // for 32 at a third it is 30 / 3 = 10. An empty range gives 0 instead of a division by zero.
    long filled;
};

const TBarCase kBarCases[] = {
    { "half of 0 to 100 in 102 pixels", 102, 0, 0, 100, 50, 50 },
    { "the top of 50 to 100 fills the inner width", 102, 0, 50, 100, 100, 100 },
    { "min fills nothing", 102, 0, 0, 100, 0, 0 },
    { "a bevel narrows the bar", 102, CNTRL_EXTRUDED, 0, 100, 100, 98 },
    { "a third is cut toward zero", 32, 0, 0, 3, 1, 10 },
    { "an empty range draws no bar", 102, 0, 7, 7, 7, 0 },
};

TQueueChar Key(uint16_t code, bool down)
{
    return TQueueChar { code, down ? kKeyFlagDown : 0u };
}

} // namespace

class CProgressTest : public CGuiTest {
protected:
    void SetUp() override
    {
        CGuiTest::SetUp();
        m_window = AddWindow(3, 0, 0, 300, 220, 0);
        m_window->log = nullptr;
    }
    void TearDown() override
    {
        m_window->RemoveAllCntrl();
        CGuiTest::TearDown();
    }
    CRecordingWindow* m_window = nullptr;
};

TEST_F(CProgressTest, TheBarFillsInProportion)
{
    TCntrlColor scheme {};
    scheme.color[0] = TRGBA(0, 0, 200);
    scheme.color[2] = TRGBA(90, 90, 90);
    for (const TBarCase& c : kBarCases) {
        SCOPED_TRACE(c.name);
        CProgress bar;
        ASSERT_EQ(bar.Create(5, 0, 0, c.width, 12, c.flags), 1);
        // The same scheme stands for all four, so the count below does not depend on which of them
        // the bar draws with.
        bar.SetColors(&scheme, &scheme, &scheme, &scheme);
        bar.SetRange(c.min, c.max);
        bar.SetValue(c.value);
        const long bevel = (c.flags & CNTRL_EXTRUDED) ? 1 : 0;
        EXPECT_EQ(bar.BarWidth(c.width - 2 * bevel - 2), c.filled);
        // Red differs from both scheme colours, so a pixel the bar leaves alone cannot pass for
        // filled. The count then runs along y 16, inside the bar drawn from y 10.
        m_screen->FillRect(0, 0, 320, 240, TRGBA(255, 0, 0));
        bar.Draw(10, 10, 0);
        long blue = 0;
        for (long x = 0; x < c.width; ++x)
            blue += Pixel(10 + x, 16) == TRGBA(0, 0, 200);
        EXPECT_EQ(blue, c.filled);
    }
}

TEST_F(CProgressTest, ValuesStayInTheRangeAndTheDialogDefaultsHold)
{
    CProgress bar;
    bar.Create(5, 0, 0, 100, 12, 0);
    long min = -1, max = -1;
    bar.GetRange(min, max);
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 100);
    EXPECT_EQ(bar.GetValue(), 0);
    bar.SetValue(140);
    EXPECT_EQ(bar.GetValue(), 100);
    bar.SetValue(-3);
    EXPECT_EQ(bar.GetValue(), 0);
    EXPECT_EQ(bar.GetLook().colors[0], m_manager->m_defaultBar[0]);
}

TEST_F(CProgressTest, TheMouseOverIsSwallowedAndTheHotKeyHolds)
{
    CProgress bar;
    bar.Create(5, 10, 10, 100, 12, 0);
    bar.SetHotkey('P');
    EXPECT_EQ(bar.GuiMsgHandler(kGuiMouse, 20, 15, 1, nullptr), 1);
    EXPECT_EQ(bar.GuiMsgHandler(kGuiMouse, 200, 15, 1, nullptr), 0);
    TQueueChar up = Key('P', false);
    // A release without a press before it is not the bar's and returns 0. The press arms the bar
    // with kArmHotKey, and just then the same release is taken and sets it back to kArmIdle.
    EXPECT_EQ(bar.GuiMsgHandler(kGuiKey, 0, 0, reinterpret_cast<long>(&up), nullptr), 0);
    TQueueChar down = Key('P', true);
    EXPECT_EQ(bar.GuiMsgHandler(kGuiKey, 0, 0, reinterpret_cast<long>(&down), nullptr), 1);
    EXPECT_EQ(bar.GetArming(), kArmHotKey);
    EXPECT_EQ(bar.GuiMsgHandler(kGuiKey, 0, 0, reinterpret_cast<long>(&up), nullptr), 1);
    EXPECT_EQ(bar.GetArming(), kArmIdle);
    // A time-out lets go of the key also when it did not hold it.
    CTimeout timeout;
    ASSERT_EQ(timeout.Create(6, 0, 0, 40, 40, 20, 20, 18, 0), 1);
    timeout.SetHotkey('P');
    EXPECT_EQ(timeout.GuiMsgHandler(kGuiKey, 0, 0, reinterpret_cast<long>(&up), nullptr), 1);
    bar.SetState(XGUI_DISABLED);
    EXPECT_EQ(bar.GuiMsgHandler(kGuiMouse, 20, 15, 1, nullptr), 0);
}

// The time-out pie. The reference: a pixel whose centre lies well inside the
// circle is black when its clockwise angle from 12 o'clock is below the
// black share, well away from both edges of the pie; well outside the
// circle nothing is black.
struct TPieCase {
    const char* name;
    long value;
    // The black part of the disc, (80 - value) / 80 for the range 0 to 80: value 70 leaves 10 / 80
    // = 0.125. The pie shrinks as the value grows.
    double share;
};

const TPieCase kPieCases[] = {
    { "min: the whole disc", 0, 1.0 },
    { "an eighth", 70, 0.125 },
    { "a quarter", 60, 0.25 },
    { "a half", 40, 0.5 },
    { "three quarters", 20, 0.75 },
    { "just under full", 1, 79.0 / 80.0 },
    { "max: a sliver at most", 80, 0.0 },
};

TEST_F(CProgressTest, TheTimeOutPieMatchesTheReference)
{
    constexpr long kCentre = 30, kRadius = 26;
    auto picture = MakeBitmap(61, 61, TRGBA(240, 230, 200));
    for (const TPieCase& c : kPieCases) {
        SCOPED_TRACE(c.name);
        CTimeout timeout;
        ASSERT_EQ(timeout.Create(6, 0, 0, 61, 61, kCentre, kCentre, kRadius, 0), 1);
        timeout.SetBitmap(picture.get(), nullptr, nullptr, nullptr);
        timeout.SetRange(0, 80);
        timeout.SetValue(c.value);
        ASSERT_EQ(timeout.Render(), 1);
        CBitmap* shown = timeout.GetPicture();
        long wrong = 0, black = 0;
        for (long y = 0; y < 61; ++y)
            for (long x = 0; x < 61; ++x) {
                TRGBA p;
                shown->GetPixel(x, y, &p);
                const bool isBlack = p.r == 0 && p.g == 0 && p.b == 0;
                black += isBlack;
                const double dx = x + 0.5 - kCentre, dy = y + 0.5 - kCentre;
                const double d = std::sqrt(dx * dx + dy * dy);
                // Three zones by distance from the centre: beyond the radius plus one pixel
                // nothing may be black, the ring around the edge and the innermost two pixels are
                // not judged, and the rest is compared by angle.
                if (d > kRadius + 1.0) {
                    wrong += isBlack;
                    continue;
                }
                if (d > kRadius - 1.0 || d < 2.0)
                    continue;
                // The swapped arguments put angle 0 at 12 o'clock and let it grow clockwise: a
                // pixel straight to the right has dx > 0 and dy = 0 and gives a quarter turn.
                // Negative results, on the left half, are moved up by a full turn.
                double angle = std::atan2(dx, -dy);
                if (angle < 0)
                    angle += 2 * M_PI;
                const double edge = c.share * 2 * M_PI;
                // A margin of 1.5 pixels turned into an angle, wider near the centre where one
                // pixel spans more: 0.5 at distance 3, 0.06 at distance 25.
                const double margin = 1.5 / d;
                if (angle < margin || std::fabs(angle - edge) < margin || angle > 2 * M_PI - margin)
                    continue;
                wrong += isBlack != (angle < edge);
            }
        EXPECT_EQ(wrong, 0);
        const double area = M_PI * kRadius * kRadius;
        // The angle test skips the pixels along the edges, so the whole area is checked too. The
        // disc has about 2124 pixels, and 0.03 of that allows some 64 of them, enough for the
        // sliver at the maximum.
        EXPECT_NEAR(black / area, c.share, 0.03);
    }
}

TEST_F(CProgressTest, ThePieStartsOnePixelLeftOfTheTop)
{
    CTimeout timeout;
    ASSERT_EQ(timeout.Create(6, 0, 0, 40, 40, 20, 20, 18, 0), 1);
    timeout.SetRange(0, 60);
    long x = 0, y = 0;
    // The angle is minus a quarter turn, 12 o'clock with y growing downwards. The end point for
    // the full value comes out at x 20, one pixel beside the start at 19, which is the sliver the
    // pie may show at its maximum.
    timeout.PiePoint(-1.5707964f, x, y);
    EXPECT_EQ(x, 19);
    EXPECT_EQ(y, 2);
    timeout.SetValue(60);
    timeout.PiePoint(timeout.EndAngle(), x, y);
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 2);
    timeout.SetValue(30);
    timeout.PiePoint(timeout.EndAngle(), x, y);
    EXPECT_EQ(x, 19);
    EXPECT_EQ(y, 37);
}

TEST_F(CProgressTest, AnEmptyRangeDrawsNoPie)
{
    CTimeout timeout;
    ASSERT_EQ(timeout.Create(6, 0, 0, 40, 40, 20, 20, 18, 0), 1);
    timeout.SetRange(5, 5);
    m_screen->FillRect(0, 0, 320, 240, TRGBA(255, 0, 0));
    // Draw reports success although it paints nothing, so its result alone cannot tell the two
    // cases apart. The red pixel at the centre does.
    EXPECT_EQ(timeout.Draw(0, 0, 0), 1);
    EXPECT_EQ(Pixel(20, 20), TRGBA(255, 0, 0));
    timeout.SetRange(0, 60);
    EXPECT_EQ(timeout.Draw(0, 0, 0), 1);
    EXPECT_EQ(Pixel(20, 20), TRGBA(0, 0, 0));
}

TEST_F(CProgressTest, OnlyAValueThatChangesAsksForTheBarToBeDrawn)
{
    CProgress bar;
    bar.Create(5, 0, 0, 100, 12, 0);
    m_window->AddCntrl(&bar);
    struct TStep {
        long value;
        bool drawn;
    };
    // From 0: a new value, the same again, one clamped to the value it
    // already holds, then a new one.
    const TStep steps[] = { { 40, true }, { 40, false }, { 100, true }, { 140, false }, { 99, true } };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.value);
        // Drawing takes back the request left by the step before, and the assertion makes sure of
        // it. Otherwise a step that should ask for nothing would still find the old request.
        DrawPass();
        ASSERT_EQ(bar.IsRedrawAsked(), 0);
        bar.SetValue(step.value);
        EXPECT_EQ(bar.IsRedrawAsked() != 0, step.drawn);
    }
    EXPECT_EQ(bar.GetValue(), 99);
}
