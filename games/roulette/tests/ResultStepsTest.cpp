// The order of a spin's result: wheel, call, results, four handout turns,
// pause; the win sample only once the call has ended.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CRouletteResultSteps.h"
#include "corekit/testing/TestGlobals.h"

namespace {

using CRouletteResultStepsTest = CGlobalsTest;

// Runs the steps to their end: the wheel rests after 3 calls, the call ends
// after 2, each move after 2 steps. The actions of every call, by name.
std::vector<std::string> PlayResult(CRouletteResultSteps& steps, bool winSample, long* calls)
{
    std::vector<std::string> log;
    steps.Begin();
    long wheel = 0;
    long call = 0;
    long move = 0;
    *calls = 0;
    while (steps.State() != EWqResultState::Ended && *calls < 1000) {
        TWqResultInput input;
        input.wheelDone = ++wheel > 3;
        input.callEnded = steps.State() == EWqResultState::Call && ++call > 2;
        input.moveDone = steps.State() == EWqResultState::Handout && ++move % 2 == 0;
        input.winSample = winSample;
        const long seat = steps.HandoutSeat();
        const unsigned actions = steps.Step(input);
        ++*calls;
        if (actions & kWqDrawWins)
            log.push_back("wins");
        if (actions & kWqStartCall)
            log.push_back("call");
        if (actions & kWqPlayWin)
            log.push_back("win sample");
        if (actions & kWqShowResults)
            log.push_back("results");
        if (actions & kWqStartMove)
            log.push_back("handout " + std::to_string(seat));
        if (actions & kWqEndAnimation)
            log.push_back("end");
    }
    return log;
}

} // namespace

TEST_F(CRouletteResultStepsTest, TheResultRunsWheelCallResultsFourHandoutsAndThePause)
{
    const std::vector<std::string> handouts = { "handout 0", "handout 1", "handout 2", "handout 3", "end" };
    struct TCase {
        const char* name;
        long sayWait;
        long winWait;
        bool winSample;
        std::vector<std::string> start; // before the handouts
        long calls;
    };
    const TCase cases[] = {
        // 4 wheel calls, 10 call calls, 1 results, 8 handout steps, 5 pause.
        { "a win", 10, 5, true, { "wins", "call", "win sample", "results" }, 4 + 10 + 1 + 8 + 5 },
        { "no win for a seated player", 10, 5, false, { "wins", "call", "results" }, 4 + 10 + 1 + 8 + 5 },
        { "a call longer than the say time", 2, 1, true, { "wins", "call", "results" }, 4 + 2 + 1 + 8 + 1 },
    };
    for (const TCase& c : cases) {
        CRouletteResultSteps steps(c.sayWait, c.winWait);
        long calls = 0;
        std::vector<std::string> expected = c.start;
        expected.insert(expected.end(), handouts.begin(), handouts.end());
        EXPECT_EQ(PlayResult(steps, c.winSample, &calls), expected) << c.name;
        EXPECT_EQ(calls, c.calls) << c.name;
        EXPECT_EQ(steps.Step({}), 0u) << c.name << ": an ended result asks nothing";
    }
}
