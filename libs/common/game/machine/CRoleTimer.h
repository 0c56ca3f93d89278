#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// A timer of one periodic role of its owner (the machine games' screens,
// counters and reels). An object with several roles gives each role its own
// CRoleTimer, so two roles configured with the same interval keep apart:
// neither shares the other's subscription nor is served by its ticks.
//
// Ownership: the owner holds the timer by value; the tick function is the
// owner's and runs on the loop thread inside the timer pass of xHandler.

#include <functional>

#include "corekit/ansi/CTimer.h"

class CRoleTimer : public CTimer {
public:
    CRoleTimer() = default;
    explicit CRoleTimer(std::function<void()> tick)
        : m_tick(std::move(tick))
    {
    }

    void SetTick(std::function<void()> tick) { m_tick = std::move(tick); }
    // Runs the role every `ms` (a running subscription is replaced); 0 for an
    // interval of 0 or when the timer list has no room.
    long Start(unsigned long ms);
    void Stop();
    long IsRunning() const { return m_interval != 0 ? 1 : 0; }
    unsigned long GetInterval() const { return m_interval; }
    // Whether a due tick ends the main loop's rest (it does unless told): a
    // role whose ticks change nothing for a while (the lamps of a machine
    // parked outside the window) lets the loop rest through them; the ticks
    // it missed are run one after the other at the next pass.
    void SetEndsRest(bool ends) { m_endsRest = ends; }

    void TimerHandler(unsigned long interval) override;
    bool EndsRest(unsigned long interval) const override;

private:
    std::function<void()> m_tick;
    unsigned long m_interval = 0;
    bool m_endsRest = true;
};

COMMON_PUBLIC_END
