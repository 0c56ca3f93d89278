// Roulette spun headless at the rules of the tables (the game's own random
// numbers for the wheel, one unit on one position of every family of bets
// each spin): spins per second on one core, and each family's house edge
// with its standard error, beside the exact edge that the tests work out
// from the positions and how many standard errors apart the two are. Four
// tables: American, European, European with la partage, French with la
// partage; ten million spins each. The goal is two million spins a second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "CRouletteSimulation.h"
#include "ExactEdges.h"

namespace {

constexpr long kSpins = 10000000;

void Spin(benchmark::State& state, EWqVariant variant, bool laPartage)
{
    CRouletteSimulation simulation(variant, laPartage ? 1 : 0);
    for (auto _ : state)
        simulation.Spin();
    state.counters["spins_per_s"]
        = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    const TWqExactEdges exact = xWqExactEdges(variant, laPartage);
    for (long f = 0; f < kWqFamilies; ++f) {
        if (!exact.positions[f])
            continue;
        const auto family = static_cast<EWqFamily>(f);
        std::string name = xWqFamilyName(family);
        for (char& c : name)
            if (c == ' ')
                c = '_';
        const double error = simulation.StandardError(family);
        state.counters[name + "_edge"] = simulation.Edge(family);
        state.counters[name + "_std_error"] = error;
        state.counters[name + "_exact"] = exact.edge[f];
        state.counters[name + "_errors_apart"]
            = error > 0 ? std::fabs(simulation.Edge(family) - exact.edge[f]) / error : 0.0;
    }
}

void BM_American(benchmark::State& state)
{
    Spin(state, EWqVariant::American, false);
}

void BM_European(benchmark::State& state)
{
    Spin(state, EWqVariant::European, false);
}

void BM_EuropeanLaPartage(benchmark::State& state)
{
    Spin(state, EWqVariant::European, true);
}

void BM_FrenchLaPartage(benchmark::State& state)
{
    Spin(state, EWqVariant::French, true);
}

} // namespace

BENCHMARK(BM_American)->Iterations(kSpins)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_European)->Iterations(kSpins)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EuropeanLaPartage)->Iterations(kSpins)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrenchLaPartage)->Iterations(kSpins)->Unit(benchmark::kMillisecond);
