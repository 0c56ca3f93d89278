#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The instruction sets that the hot pixel and picture loops may use. SSE2 is
// the x86-64 baseline and always there; AVX2 is taken where the processor
// (and the operating system's saved state) has it, found once per process.
// Every path computes exactly the same bytes; only the speed differs.

enum class ECpuLevel {
    kBaseline = 0, // SSE2 on x86-64, plain C++ elsewhere
    kAvx2 = 1,
};

// The level the loops use now: the processor's, unless capped.
ECpuLevel xCpuLevel();

// Caps the level at most at cap (tests run every path on one machine);
// kAvx2 lifts the cap. Returns the cap before.
ECpuLevel xCapCpuLevel(ECpuLevel cap);

COREKIT_PUBLIC_END
