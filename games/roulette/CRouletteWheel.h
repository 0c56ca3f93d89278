#pragma once
// The table's wheel: the wheel and its ball as the client table drives them
// through a round. The motion itself (frames, paths, bounces, sounds) is
// CRouletteWheelMotion, which the tests also run alone; the view draws the
// frames this wheel stands on. The client table starts the spin when the
// spin packet names the number, calls SpinHandler once per pass of its
// animation until the ball rests, and ticks the idle turn from the wheel's
// own timer between spins.

#include "CRouletteWheelMotion.h"

class CRouletteWheel : public CRouletteWheelMotion {
public:
    using CRouletteWheelMotion::CRouletteWheelMotion;

    // The spin that ends with the ball in the number's pocket, from the
    // frame the wheel shows now; 0 with the current error for a number not
    // on the wheel, else 1 and *sounds.
    long StartSpin(long number, unsigned* sounds) { return Start(number, WheelFrame(), sounds); }
    // One call of the spin: *done becomes 1 once the ball rests; *sounds
    // what starts or stops in this call.
    void SpinHandler(bool* done, unsigned* sounds) { *done = Step(sounds) != 0; }
    // One tick of the wheel's 40 ms timer between spins.
    void TimerHandler() { IdleTick(); }
};
