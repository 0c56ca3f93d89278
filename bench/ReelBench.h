#pragma once
// What the slot benchmarks report of a simulation: spins per second on one
// core, the return per coin with its standard error, the exact return and
// how many standard errors apart the two are.

#include <benchmark/benchmark.h>

#include "ReturnCounters.h"
#include "common/game/machine/CReelSimulation.h"

inline void xSpinReels(benchmark::State& state, const TReelGame& game, long bet, double exact)
{
    CReelSimulation simulation(game, bet);
    for (auto _ : state)
        simulation.Spin();
    state.counters["spins_per_s"]
        = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    xReportReturn(state, simulation.Return(), simulation.StandardError(), exact);
}
