#pragma once
// The sign's paced steps between draws, apart from any window: the sweep
// that clears the board in one of four patterns, the reveal of the drawn
// numbers one at a time, and the waits. The screen calls a step once a
// frame with the clock; the step acts when its delay has passed since its
// last action (the first action of a sweep or reveal comes at once) and
// says through its setter which board index (number less 1) takes which
// state. Deadlines compare wrap-safe.

#include <cstdint>
#include <functional>

#include "CKenoNumbers.h"

class CKenoSignSteps {
public:
    using TSetState = std::function<void(unsigned long index, long state)>;

    static constexpr long kPatterns = 4;
    static constexpr long kStateNormal = 0;
    static constexpr long kStateDrawn = 1;

    // Starts a sweep in the given pattern (0 columns left to right, 1 rows
    // top to bottom, 2 columns right to left, 3 rows bottom to top);
    // another value is taken modulo 4.
    void StartSweep(long pattern);
    // One step of the sweep when `delay` ms have passed since the last;
    // with no sweep under way it starts one in a pattern from xRand and
    // sets *started. 1 when the sweep has ended.
    long ClearStep(uint32_t now, uint32_t delay, const TSetState& setState, bool* started = nullptr);
    bool Sweeping() const { return m_sweeping; }
    long Pattern() const { return m_pattern; }

    // The draw's next number shown as drawn when `delay` ms have passed
    // since the last; 1 once the last has been shown (the reveal then
    // starts again from the first number).
    long RevealStep(uint32_t now, uint32_t delay, const CKenoNumbers& draw, const TSetState& setState);
    unsigned long Revealed() const { return m_revealed; }

    // 1 once `ms` have passed since the first call of this wait.
    long Wait(uint32_t now, uint32_t ms);

    // Everything under way dropped (a newer draw came in).
    void Reset();

private:
    bool Due(uint32_t now);

    bool m_sweeping = false;
    long m_pattern = 0;
    long m_start = 0;
    bool m_timed = false;
    uint32_t m_next = 0;
    unsigned long m_revealed = 0;
    bool m_waiting = false;
    uint32_t m_waitEnd = 0;
};
