// Craps rolls played headless by the table's rules (CCrapsSimulation: a
// seat with a stake of 60 on every bet the rules let it hold, everything
// working on the come-out), with the dice of the game itself (xRand): rolls
// per second on one core, and each bet's house edge per decision with its
// standard error, beside the exact edge that the tests work out from the
// dice, and how many standard errors apart they are. Ten million rolls; the
// goal is at least a million rolls a second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "CCrapsSimulation.h"
#include "ExactEdge.h"

namespace {

constexpr long kRolls = 10000000;

void BM_CrapsRolls(benchmark::State& state)
{
    CCrapsSimulation simulation;
    for (auto _ : state)
        simulation.Roll();
    state.counters["rolls_per_s"]
        = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    const std::vector<TJzExactEdge> exact = xJzExactEdges(600);
    double worst = 0;
    for (const CCrapsSimulation::TBet& bet : simulation.Bets()) {
        const double edge = xJzExactEdge(exact, bet.name).edge.Value();
        const double apart = bet.StandardError() > 0 ? std::fabs(bet.Edge() - edge) / bet.StandardError() : 0.0;
        worst = std::fmax(worst, apart);
        // Per cent, so that the table reads as the edges are quoted.
        state.counters[bet.name + " edge%"] = 100 * bet.Edge();
        state.counters[bet.name + " se%"] = 100 * bet.StandardError();
        state.counters[bet.name + " exact%"] = 100 * edge;
        state.counters[bet.name + " apart"] = apart;
    }
    state.counters["worst_apart"] = worst;
}

} // namespace

BENCHMARK(BM_CrapsRolls)->Iterations(kRolls)->Unit(benchmark::kMillisecond);
