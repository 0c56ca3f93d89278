#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The main loop: one pass of xHandler serves timers, presents the frame,
// delivers the window messages, sleeps to the minimum frame time, counts the
// update ticks, clears the draw buffer and serves music and object pools.

#include <cstdint>

#include "corekit/xClock.h"

void SetMinimumFrameTime(long ms);
void SetUpdateTime(long ms);

long xHandler();
// Caps the sleep of the current pass; the smallest request of a pass wins,
// a negative request means 20 ms.
void xSetXHandlerMaxWaitTime(long ms);
void xSetXHandlerWaitMode(long mode);
void SetWaitTimeOrSocketsCallback(void (*callback)(unsigned long ms));
void DefaultWaitTimeOrSocketsCallback(unsigned long ms);
void SetLoadDataCallback(void (*callback)());
void DefaultLoadDataCallback();

// The player's request to end the program. An end that cannot be asked
// about (xDoQuitUnasked) keeps it set: clearing it does not cancel that.
long xDoUserWantToQuit();
void xSetUserWantToQuit(unsigned char value);
// 1 once a terminate signal came, the window was destroyed from outside or a
// close came with no window to show a question in: the program ends without
// asking. Nothing clears it.
long xDoQuitUnasked();
void xSetQuitUnasked();

// Process priority on a fixed 0..100 scale; this platform does not change the
// process's scheduling, so the value reads 50.
long xGetPriority(long& out);
long xSetPriority(long value);
long xIncPriority(long n);
long xDecPriority(long n);

COREKIT_PUBLIC_END
