// Blackjack hands played headless at the rules of the play-for-fun table
// (six decks filled again every round, the dealer standing on soft 17, any
// two cards doubling, one split, the triple-seven bonus), with the random
// numbers of the game itself: hands per second on one core, and the return
// to player with its standard error, for a fixed simple strategy (hit below
// 17) and for the basic strategy of these rules. Each plays ten million
// hands; the goal is at least 100 000 hands a second.
#include <benchmark/benchmark.h>

#include "CBlackJackSimulation.h"

namespace {

constexpr long kHands = 10000000;

void PlayHands(benchmark::State& state, TQjStrategy strategy)
{
    CBlackJackRules rules;
    rules.SetTripleSeven(true);
    CBlackJackSimulation simulation(rules, strategy);
    for (auto _ : state)
        simulation.Play(1);
    state.counters["hands_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
    state.counters["return"] = simulation.Return();
    state.counters["std_error"] = simulation.StandardError();
}

void BM_SimpleStrategy(benchmark::State& state)
{
    PlayHands(state, xQjSimpleStrategy);
}

void BM_BasicStrategy(benchmark::State& state)
{
    PlayHands(state, xQjBasicStrategy);
}

} // namespace

BENCHMARK(BM_SimpleStrategy)->Iterations(kHands)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BasicStrategy)->Iterations(kHands)->Unit(benchmark::kMillisecond);
