#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// Object timers. An object that wants to be called periodically derives from
// CTimer and subscribes with an interval in milliseconds. Once per main-loop
// pass (xUpdateObjTimers, the first step of xHandler) each subscription's
// TimerHandler is called once for every whole interval that has passed since
// the previous pass; the remainder carries over to the next pass.
//
// A subscription is the pair (object, interval). New subscriptions wait in
// glb->pendingTimers until the next pass; ended ones are marked dead in
// glb->activeTimers and removed between walks, so that handlers may subscribe
// and unsubscribe (themselves or others) while a pass runs.

#include <cstdint>

class CTimer {
public:
    CTimer() = default;
    CTimer(const CTimer&) = delete;
    CTimer& operator=(const CTimer&) = delete;

    // Called once per elapsed interval, with the subscription's interval.
    virtual void TimerHandler(unsigned long interval);
    // Ends every subscription of the object.
    virtual ~CTimer();
    // Whether the subscription's count, once due, ends the main loop's rest
    // (xLoopRest.h). A tick that only follows the window once a frame draws
    // nothing while the table stands still, and the loop rests only then:
    // it may wait out the rest, since the counts it missed are called one
    // after the other at the next pass and so keep its time.
    virtual bool EndsRest(unsigned long interval) const;

    long AddTimer(unsigned long interval);
    void RemoveTimer(unsigned long interval);
    void RemoveAllTimers();
};

// 1 when subscribed (also when the pair was subscribed already); 0 when no
// memory is left, and for a null object or an interval of 0.
long xAddTimer(CTimer* object, unsigned long interval);
void xRemoveTimer(CTimer* object, unsigned long interval);
void xRemoveTimerAll(CTimer* object);
void ValidateTimerList();
// The timer pass of the main loop.
void xUpdateObjTimers();
void xRemoveNotActiveTimers();
void xAddPendingTimers();

// The records of both lists (framework allocator; owned by the lists).
struct TPendingTimer {
    CTimer* object;
    uint32_t interval;
};

struct TActiveTimer {
    CTimer* object; // null: the subscription ended
    uint32_t interval;
    float carry; // milliseconds not used up yet
    uint32_t lastTime; // time of the previous count, 0 before the first
    uint32_t lastServe; // time of the latest serve
};

COREKIT_PUBLIC_END
