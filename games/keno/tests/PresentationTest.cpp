// A draw shown on the sign: in its order after the ball stopped and the
// sign was swept, within its longest time across the clock's wrap, and a
// newer draw that comes in meanwhile taking the earlier one's place.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "CKenoPresentation.h"
#include "GameTables.h"
#include "corekit/testing/TestGlobals.h"

namespace {

class CKenoPresentationTest : public CGlobalsTest {
protected:
    const TQkPresentationTimes m_times { 30, 200, 50 };
    CKenoPresentation m_presentation;
    long m_sign[80] = {};
    int m_stops = 0;
    bool m_ballStopped = false;
    std::vector<long> m_rounds;
    std::vector<long> m_shown;
    std::vector<unsigned long> m_lit;
    TQkPresentationView m_view;

    CKenoPresentationTest()
    {
        for (long& state : m_sign)
            state = 1;
        m_view.stopBall = [this] { ++m_stops; };
        m_view.ballStopped = [this] { return m_ballStopped; };
        m_view.setSignState = [this](unsigned long index, long state) {
            m_sign[index] = state;
            if (state == 1)
                m_lit.push_back(index);
        };
        m_view.showRound = [this](long round) { m_rounds.push_back(round); };
        m_view.shown = [this](long round) { m_shown.push_back(round); };
    }

    static CKenoNumbers Draw(uint32_t first)
    {
        CKenoNumbers draw;
        EXPECT_EQ(draw.Alloc(20), 1);
        for (uint32_t k = 0; k < 20; ++k)
            draw.Add((first + k * 3) % 80 + 1);
        return draw;
    }

    // Frames a millisecond apart until the draw is shown; the time taken.
    uint32_t RunUntilShown(uint32_t& now, size_t shownBefore)
    {
        const uint32_t start = now;
        for (int frame = 0; frame < 100000 && m_shown.size() == shownBefore; ++frame)
            m_presentation.Step(++now, m_times, m_view);
        return now - start;
    }
};

} // namespace

TEST_F(CKenoPresentationTest, TheDrawIsShownInItsOrderWithinItsLongestTime)
{
    for (uint32_t start : { 5000u, 0xFFFFFF00u }) {
        m_lit.clear();
        uint32_t now = start;
        ASSERT_EQ(m_presentation.NewDraw(17, Draw(start % 7)), 1);
        m_presentation.Step(now, m_times, m_view);
        EXPECT_EQ(m_stops, start == 5000u ? 1 : 2);
        // Nothing moves on the sign while the ball runs.
        for (int frame = 0; frame < 50; ++frame)
            m_presentation.Step(++now, m_times, m_view);
        EXPECT_EQ(m_presentation.State(), CKenoPresentation::kWaitBall);
        EXPECT_TRUE(m_lit.empty());
        m_ballStopped = true;
        const size_t before = m_shown.size();
        const uint32_t took = RunUntilShown(now, before);
        ASSERT_EQ(m_shown.size(), before + 1) << start;
        EXPECT_EQ(m_shown.back(), 17);
        EXPECT_LE(took, CKenoPresentation::LongestMs(m_times) + 5) << start;
        EXPECT_GE(took, CKenoPresentation::LongestMs(m_times) - 10 * m_times.clearDelay) << start;
        const CKenoNumbers draw = Draw(start % 7);
        ASSERT_EQ(m_lit.size(), 20u);
        for (unsigned long k = 0; k < 20; ++k)
            EXPECT_EQ(m_lit[k], draw.Items()[k] - 1);
        EXPECT_EQ(m_presentation.State(), CKenoPresentation::kIdle);
        m_ballStopped = false;
    }
    // The sign showed dashes while swept, then the round.
    EXPECT_EQ(m_rounds, (std::vector<long> { -1, 17, -1, 17 }));
}

TEST_F(CKenoPresentationTest, ANewerDrawTakesTheEarliersPlace)
{
    m_ballStopped = true;
    uint32_t now = 100;
    ASSERT_EQ(m_presentation.NewDraw(1, Draw(0)), 1);
    // Halfway through the reveal of round 1, round 2 comes in.
    while (m_lit.size() < 10)
        m_presentation.Step(++now, m_times, m_view);
    ASSERT_EQ(m_presentation.NewDraw(2, Draw(40)), 1);
    m_lit.clear();
    RunUntilShown(now, 0);
    EXPECT_EQ(m_shown, (std::vector<long> { 2 }));
    // The sign holds the newest draw alone.
    const CKenoNumbers newest = Draw(40);
    for (unsigned long index = 0; index < 80; ++index)
        EXPECT_EQ(m_sign[index], newest.Contains(index + 1) ? 1 : 0) << index;
    // One that comes in while the ball still runs only replaces the draw.
    m_ballStopped = false;
    ASSERT_EQ(m_presentation.NewDraw(3, Draw(1)), 1);
    m_presentation.Step(++now, m_times, m_view);
    ASSERT_EQ(m_presentation.NewDraw(4, Draw(2)), 1);
    EXPECT_EQ(m_presentation.State(), CKenoPresentation::kWaitBall);
    m_ballStopped = true;
    RunUntilShown(now, 1);
    EXPECT_EQ(m_shown, (std::vector<long> { 2, 4 }));
}

TEST_F(CKenoPresentationTest, APartOrRepeatedDrawIsRefused)
{
    CKenoNumbers short19;
    ASSERT_EQ(short19.Alloc(20), 1);
    for (uint32_t n = 1; n <= 19; ++n)
        short19.Add(n);
    EXPECT_EQ(m_presentation.NewDraw(1, short19), 0);
    CKenoNumbers twice;
    ASSERT_EQ(twice.Alloc(20), 1);
    uint32_t* items = twice.SetCount(20);
    for (uint32_t k = 0; k < 20; ++k)
        items[k] = k < 19 ? k + 1 : 1;
    EXPECT_EQ(m_presentation.NewDraw(1, twice), 0);
    EXPECT_EQ(m_presentation.State(), CKenoPresentation::kIdle);
}

// A quick table's draw is shown quicker: the board it leaves stands long
// enough to be read before the next deal, and the pace keeps its rhythm; a
// table slow enough for the room's own pace shows it at that pace.
TEST_F(CKenoPresentationTest, AQuickTablesDrawFitsItsPeriodWithTimeToRead)
{
    struct TCase {
        const char* name;
        TQkPresentationTimes times;
        uint64_t periodMs;
        bool kept;
    };
    const TCase cases[] = {
        { "the room's pace at 30 s", { 60, 600, 400 }, 30000, true },
        { "the room's pace at 20 s", { 60, 600, 400 }, 20000, true },
        { "the room's pace at 10 s", { 60, 600, 400 }, 10000, false },
        { "a slow pace at 20 s", { 100, 1000, 800 }, 20000, false },
        { "a period not yet known", { 60, 600, 400 }, 0, true },
        { "a period of 4 s", { 60, 600, 400 }, 4000, false },
        { "no pauses at all", { 0, 0, 0 }, 1000, true },
    };
    for (const TCase& c : cases) {
        const TQkPresentationTimes fit = CKenoPresentation::FitToPeriod(c.times, c.periodMs);
        const bool kept = fit.clearDelay == c.times.clearDelay && fit.waitSign == c.times.waitSign
            && fit.updateDelay == c.times.updateDelay;
        EXPECT_EQ(kept, c.kept) << c.name;
        if (kept)
            continue;
        // Each step quicker by about the same share.
        EXPECT_NEAR(double(fit.updateDelay) / c.times.updateDelay, double(fit.waitSign) / c.times.waitSign, 0.01)
            << c.name;
        EXPECT_NEAR(double(fit.updateDelay) / c.times.updateDelay, double(fit.clearDelay) / c.times.clearDelay, 0.05)
            << c.name;
        EXPECT_GT(fit.updateDelay, 0u) << c.name;
        // Shown in frames of 20 ms from the ball's stop, the board stands
        // the time to read it (half the period at the least).
        CKenoPresentation presentation;
        m_ballStopped = true;
        const size_t before = m_shown.size();
        uint32_t now = 1000;
        ASSERT_EQ(presentation.NewDraw(5, Draw(3)), 1);
        while (m_shown.size() == before && now < 1000 + c.periodMs) {
            presentation.Step(now, fit, m_view);
            now += 20;
        }
        ASSERT_EQ(m_shown.size(), before + 1) << c.name;
        const uint64_t stands = 1000 + c.periodMs - now;
        EXPECT_GE(stands, std::min<uint64_t>(kQkReadResultMs, c.periodMs / 2)) << c.name;
        // ... and no more quickly than it must.
        EXPECT_LE(stands, kQkReadResultMs + kQkPresentationSteps * kQkFrameMs + 200) << c.name;
    }
}
