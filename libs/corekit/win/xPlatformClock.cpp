// The platform clock: a monotonic millisecond counter that wraps at 2^32,
// as the multimedia timer did, and a sleep that survives signals.
#include <cerrno>
#include <ctime>

#include "corekit/win/xPlatformInternal.h"

namespace {

TPlatClockFn s_clock = nullptr;
TPlatSleepFn s_sleep = nullptr;

uint32_t MonotonicMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
}

void RealSleep(uint32_t ms)
{
    timespec req{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    timespec rem{};
    while (nanosleep(&req, &rem) == -1 && errno == EINTR)
        req = rem;
}

} // namespace

uint32_t xPlatGetTime()
{
    return s_clock ? s_clock() : MonotonicMs();
}

void xPlatSleep(uint32_t ms)
{
    if (s_sleep)
        s_sleep(ms);
    else
        RealSleep(ms);
}

void xPlatSetClock(TPlatClockFn clock, TPlatSleepFn sleep)
{
    s_clock = clock;
    s_sleep = sleep;
}

bool xPlatClockReplaced()
{
    return s_clock != nullptr;
}
