/*
 * Runs the showing of a draw as a state machine driven by the caller's clock. NewDraw copies the
 * draw and chooses where to start, and Step then moves on by at most one state a call, so it has
 * to be called every frame. The two static functions only work out delays and touch no state.
 */
#include "CKenoPresentation.h"

#include <algorithm>

#include "GameTables.h"

uint32_t CKenoPresentation::LongestMs(const TQkPresentationTimes& times)
{
    // The longest sweep takes eleven steps, the first at once; the first
    // number lights at once after the pause.
    return 10 * times.clearDelay + times.waitSign + static_cast<uint32_t>(kQkDrawn - 1) * times.updateDelay;
}

TQkPresentationTimes CKenoPresentation::FitToPeriod(const TQkPresentationTimes& times, uint64_t periodMs)
{
    const uint64_t longest = LongestMs(times);
    if (periodMs == 0 || longest == 0)
        return times;
    // Each step happens on the first frame after its time.
    const uint64_t late = kQkPresentationSteps * kQkFrameMs;
    // The test before the subtraction keeps the unsigned difference from wrapping when the period
    // is shorter than the reading time.
    const uint64_t budget
        = std::max<uint64_t>(periodMs > kQkReadResultMs ? periodMs - kQkReadResultMs : 0, periodMs / 2);
    if (longest + late <= budget)
        return times;
    // Frame lateness cannot be shortened, so it comes off the budget first. With longest 8000,
    // late 1000 and budget 5000, room is 4000 and a delay of 300 becomes 150. Division rounds
    // down, so the total stays within room; with no room all delays are 0.
    const uint64_t room = budget > late ? budget - late : 0;
    const auto scaled = [&](uint32_t ms) { return static_cast<uint32_t>(ms * room / longest); };
    return { scaled(times.clearDelay), scaled(times.waitSign), scaled(times.updateDelay) };
}

long CKenoPresentation::NewDraw(long round, const CKenoNumbers& numbers)
{
    if (numbers.GetCount() != kQkDrawn || !numbers.IsUnique())
        return 0;
    if (!m_draw.GetCapacity() && !m_draw.Alloc(kQkDrawn))
        return 0;
    if (!m_draw.CopyFrom(numbers))
        return 0;
    m_round = round;
    // While the ball is being stopped or awaited the sign is untouched, so replacing the numbers
    // is enough and the state stays.
    if (m_state == kIdle) {
        m_state = kStopBall;
    } else if (m_state != kStopBall && m_state != kWaitBall) {
        // Whatever the sign held of the earlier draw is swept away anew.
        m_steps.Reset();
        m_state = kSweep;
    }
    return 1;
}

void CKenoPresentation::Step(uint32_t now, const TQkPresentationTimes& times, const TQkPresentationView& view)
{
    switch (m_state) {
    case kIdle:
        return;
    case kStopBall:
        if (view.stopBall)
            view.stopBall();
        m_state = kWaitBall;
        return;
    case kWaitBall:
        if (!view.ballStopped || view.ballStopped())
            m_state = kSweep;
        return;
    case kSweep: {
        bool started = false;
        const long ended = m_steps.ClearStep(now, times.clearDelay, view.setSignState, &started);
        if (started && view.showRound)
            view.showRound(-1);
        if (ended)
            m_state = kWaitSign;
        return;
    }
    case kWaitSign:
        if (m_steps.Wait(now, times.waitSign))
            m_state = kReveal;
        return;
    case kReveal:
        if (!m_steps.RevealStep(now, times.updateDelay, m_draw, view.setSignState))
            return;
        // Idle is set before the callbacks, so that a NewDraw made from inside shown starts at
        // kStopBall and is not overwritten afterwards.
        m_state = kIdle;
        if (view.showRound)
            view.showRound(m_round);
        if (view.shown)
            view.shown(m_round);
        return;
    }
}
