#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The framework's millisecond clock, which wraps at 2^32. Timers, pools and
// animations of every layer read it; the platform layer keeps it
// (win/xHandler.cpp).

// Milliseconds since an arbitrary start.
unsigned long xGetTime();
void xSleep(unsigned long ms);
// end - start; one less than the unsigned difference when the clock wrapped.
unsigned long xTimeDiff(unsigned long start, unsigned long end);

COREKIT_PUBLIC_END
