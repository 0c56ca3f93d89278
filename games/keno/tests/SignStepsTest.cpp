// The sign's paced steps: the four clearing sweeps, the reveal of a draw in
// its order, the waits, each against a clock that may wrap.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "CKenoSignSteps.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/xRandom.h"

namespace {

class CKenoSignStepsTest : public CGlobalsTest { };

using TStep = std::vector<unsigned long>;

// Runs a whole sweep of the pattern, one call a delay apart from `now`;
// every step's indexes, in the order they were cleared.
std::vector<TStep> Sweep(long pattern, uint32_t now, uint32_t delay)
{
    CKenoSignSteps steps;
    steps.StartSweep(pattern);
    std::vector<TStep> out;
    for (int call = 0; call < 20; ++call) {
        TStep step;
        const long ended = steps.ClearStep(now, delay, [&](unsigned long index, long state) {
            EXPECT_EQ(state, 0);
            step.push_back(index);
        });
        out.push_back(step);
        if (ended)
            return out;
        // A call before the delay has passed does nothing.
        EXPECT_EQ(steps.ClearStep(now + delay - 1, delay, [&](unsigned long, long) { ADD_FAILURE() << "early"; }), 0);
        now += delay;
    }
    ADD_FAILURE() << "pattern " << pattern << " never ended";
    return out;
}

} // namespace

TEST_F(CKenoSignStepsTest, EachPatternSweepsItsWayAndClearsTheWholeBoard)
{
    const struct {
        long pattern;
        size_t steps;
        TStep first;
        TStep last;
    } cases[] = {
        { 0, 11, { 0, 10, 20, 30, 40, 50, 60, 70 }, { 10, 20, 30, 40, 50, 60, 70 } },
        { 1, 9, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 }, {} },
        { 2, 10, { 9, 19, 29, 39, 49, 59, 69, 79 }, { 0, 10, 20, 30, 40, 50, 60, 70 } },
        { 3, 8, { 70, 71, 72, 73, 74, 75, 76, 77, 78, 79 }, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 } },
    };
    // Once from an ordinary time and once across the clock's wrap.
    for (uint32_t start : { 1000u, 0xFFFFFF00u })
        for (const auto& c : cases) {
            const std::vector<TStep> steps = Sweep(c.pattern, start, 40);
            ASSERT_EQ(steps.size(), c.steps) << c.pattern << " from " << start;
            EXPECT_EQ(steps.front(), c.first) << c.pattern;
            EXPECT_EQ(steps.back(), c.last) << c.pattern;
            std::set<unsigned long> cleared;
            for (const TStep& step : steps)
                cleared.insert(step.begin(), step.end());
            EXPECT_EQ(cleared.size(), 80u) << c.pattern;
            EXPECT_EQ(*cleared.rbegin(), 79u) << c.pattern;
        }
}

TEST_F(CKenoSignStepsTest, ASweepStartsItselfInARandomPatternAndSaysSo)
{
    xSetRandomSource(xDeterministicRand);
    xSeedRandomizer(3);
    std::set<long> patterns;
    for (int sweep = 0; sweep < 40; ++sweep) {
        CKenoSignSteps steps;
        bool started = false;
        EXPECT_FALSE(steps.Sweeping());
        steps.ClearStep(0, 0, nullptr, &started);
        EXPECT_TRUE(started);
        EXPECT_TRUE(steps.Sweeping());
        patterns.insert(steps.Pattern());
        steps.ClearStep(1, 0, nullptr, &started);
        EXPECT_FALSE(started);
    }
    xSetRandomSource(nullptr);
    EXPECT_EQ(patterns, (std::set<long> { 0, 1, 2, 3 }));
}

TEST_F(CKenoSignStepsTest, TheRevealShowsTheDrawInItsOrderOneADelayApart)
{
    CKenoNumbers draw;
    ASSERT_EQ(draw.Alloc(20), 1);
    const uint32_t numbers[20] = { 80, 1, 33, 7, 12, 45, 60, 2, 79, 10, 11, 21, 31, 41, 51, 61, 71, 3, 4, 5 };
    for (uint32_t n : numbers)
        ASSERT_EQ(draw.Add(n), 1);
    CKenoSignSteps steps;
    std::vector<unsigned long> shown;
    const auto show = [&](unsigned long index, long state) {
        EXPECT_EQ(state, 1);
        shown.push_back(index);
    };
    uint32_t now = 0xFFFFFFF0u - 5 * 30;
    for (int number = 0; number < 20; ++number) {
        EXPECT_EQ(steps.RevealStep(now, 30, draw, show), number == 19 ? 1 : 0) << number;
        if (number < 19) {
            EXPECT_EQ(steps.RevealStep(now + 29, 30, draw, show), 0) << number;
        }
        now += 30;
    }
    ASSERT_EQ(shown.size(), 20u);
    for (int number = 0; number < 20; ++number)
        EXPECT_EQ(shown[number], numbers[number] - 1);
    // The next reveal starts again from the first number.
    EXPECT_EQ(steps.Revealed(), 0u);
    steps.RevealStep(now, 30, draw, show);
    EXPECT_EQ(shown.back(), 79u);
}

TEST_F(CKenoSignStepsTest, AWaitEndsOnItsDeadlineAcrossTheWrap)
{
    for (uint32_t start : { 0u, 0xFFFFFFFFu - 100 }) {
        CKenoSignSteps steps;
        EXPECT_EQ(steps.Wait(start, 500), 0);
        EXPECT_EQ(steps.Wait(start + 499, 500), 0) << start;
        EXPECT_EQ(steps.Wait(start + 500, 500), 1) << start;
        // The next call begins a new wait.
        EXPECT_EQ(steps.Wait(start + 501, 500), 0) << start;
    }
}

TEST_F(CKenoSignStepsTest, AResetDropsWhateverWasUnderWay)
{
    CKenoNumbers draw;
    ASSERT_EQ(draw.Alloc(20), 1);
    ASSERT_EQ(draw.Draw(), 1);
    CKenoSignSteps steps;
    steps.StartSweep(1);
    steps.ClearStep(0, 100, nullptr);
    steps.RevealStep(0, 100, draw, nullptr);
    steps.Wait(0, 100);
    steps.Reset();
    EXPECT_FALSE(steps.Sweeping());
    EXPECT_EQ(steps.Revealed(), 0u);
    // Nothing left waiting on the old deadlines: the next steps act at once.
    int shown = 0;
    EXPECT_EQ(steps.RevealStep(1, 100, draw, [&](unsigned long, long) { ++shown; }), 0);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(steps.Wait(1, 100), 0);
}
