#pragma once
// What a game's simulation benchmark reports beside its rate: the return per
// coin with its standard error, the exact return and how many standard
// errors apart the two are.

#include <benchmark/benchmark.h>

#include <cmath>

inline void xReportReturn(benchmark::State& state, double simulated, double standardError, double exact)
{
    state.counters["return"] = simulated;
    state.counters["std_error"] = standardError;
    state.counters["exact"] = exact;
    state.counters["errors_apart"] = std::fabs(simulated - exact) / standardError;
}
