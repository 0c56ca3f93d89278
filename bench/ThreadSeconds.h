#pragma once
// The CPU time of the calling thread in seconds: benchmarks that time two
// things in turn count only their own work, not other programs on a busy
// machine.

#include <ctime>

inline double ThreadSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
