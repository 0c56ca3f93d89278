// Pai gow hands played headless at the table's rules (a fresh 53-card deck
// each hand, the seat and the dealer both set by the house way, the dealer
// banking, ties to the bank, 5% commission on a win), with the random
// numbers of the game itself: hands per second on one core, the return to
// player with its standard error, and the share of pushes. Ten million
// hands; the goal is at least 200 000 hands a second.
#include <benchmark/benchmark.h>

#include "CPaigowSimulation.h"

namespace {

constexpr long kHands = 10000000;

void BM_HouseWayAgainstTheDealer(benchmark::State& state)
{
    CPaigowSimulation simulation;
    for (auto _ : state)
        simulation.PlayHand();
    state.counters["hands_per_s"]
        = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["return"] = simulation.Return();
    state.counters["std_error"] = simulation.StandardError();
    state.counters["push_rate"] = simulation.PushRate();
}

} // namespace

BENCHMARK(BM_HouseWayAgainstTheDealer)->Iterations(kHands)->Unit(benchmark::kMillisecond);
