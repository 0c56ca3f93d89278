#pragma once
// The paced showing of one draw on the sign, apart from any window: the
// ball told to stop, then waited for, the sign swept clear, a pause, the
// twenty numbers lit in draw order, and the round shown; then the draw
// counts as shown (the table tells the server it is ready). A draw that
// comes in while an earlier one is still being shown takes its place: the
// earlier is dropped and the newest is shown from the sweep on, so a client
// that fell behind catches up instead of failing.

#include <cstdint>
#include <functional>

#include "CKenoNumbers.h"
#include "CKenoSignSteps.h"

struct TQkPresentationTimes {
    uint32_t clearDelay = 0;  // between the sweep's steps
    uint32_t waitSign = 0;    // between the sweep and the reveal
    uint32_t updateDelay = 0; // between two numbers lit
};

struct TQkPresentationView {
    std::function<void()> stopBall;
    std::function<bool()> ballStopped;
    CKenoSignSteps::TSetState setSignState;
    // The round on the sign; -1 while it is being swept.
    std::function<void(long round)> showRound;
    // The draw of that round has been shown whole.
    std::function<void(long round)> shown;
};

class CKenoPresentation {
public:
    enum EState { kIdle, kStopBall, kWaitBall, kSweep, kWaitSign, kReveal };

    // The longest a draw takes from the ball's stop to being shown, frames
    // aside.
    static uint32_t LongestMs(const TQkPresentationTimes& times);
    // The times to show a draw with at a table that deals every periodMs:
    // the script's own where a draw shown at their pace (with a frame's
    // lateness on each of its steps) leaves the player kQkReadResultMs of
    // the period to read his result before the next draw sweeps it away;
    // else all three made shorter in proportion until it does, though the
    // draw is always left at least half the period. periodMs 0 (not yet
    // known) keeps them.
    static TQkPresentationTimes FitToPeriod(const TQkPresentationTimes& times, uint64_t periodMs);

    // 0 when the numbers are not a whole draw.
    long NewDraw(long round, const CKenoNumbers& numbers);
    // One frame at the clock's time.
    void Step(uint32_t now, const TQkPresentationTimes& times, const TQkPresentationView& view);
    EState State() const { return m_state; }
    long Round() const { return m_round; }

private:
    EState m_state = kIdle;
    long m_round = -1;
    CKenoNumbers m_draw;
    CKenoSignSteps m_steps;
};
