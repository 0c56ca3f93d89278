#pragma once
// The calling thread's processor time in seconds, system calls included: on a
// shared machine the wall clock also counts other programs' turns, so the
// benchmarks that time two ways in turn compare this.

#include <time.h>

inline double xBenchThreadCpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
