// Pirate slot spins played headless by the machine's rules (the win id
// drawn from the odds table, the stops built to show it, the bonus flags
// carried from spin to spin, the bonus and the mega jackpot paid): spins
// per second on one core and the return per coin for 1 to 4 coins at a coin
// value of 1 (and for 4 coins at the other coin values, where the mega
// jackpot weighs differently) with its standard error, beside the exact
// return. A hundred million spins a bet; the goal is at least five million
// spins a second.
#include <benchmark/benchmark.h>

#include "CZw2Simulation.h"
#include "ExactReturn.h"
#include "ReturnCounters.h"

namespace {

constexpr long kSpins = 100000000;
const double kCoinValues[] = { 0.25, 0.5, 1.0, 5.0 };

void Play(benchmark::State& state, long coins, double coinValue)
{
    CZw2Simulation simulation(coins, coinValue);
    for (auto _ : state)
        simulation.Spin();
    state.counters["spins_per_s"]
        = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    const TZw2Exact exact = xZw2ExactReturn(coins, coinValue);
    state.counters["bonus_rate"] = static_cast<double>(simulation.Bonuses()) / static_cast<double>(simulation.Spins());
    state.counters["exact_bonus_rate"] = exact.bonusRate;
    xReportReturn(state, simulation.Return(), simulation.StandardError(), exact.returnPerCoin);
}

void BM_PirateSpins(benchmark::State& state)
{
    Play(state, static_cast<long>(state.range(0)), 1.0);
}

void BM_PirateFourCoinsByCoinValue(benchmark::State& state)
{
    Play(state, kZw2MaxBet, kCoinValues[state.range(0)]);
}

} // namespace

BENCHMARK(BM_PirateSpins)->DenseRange(1, kZw2MaxBet)->Iterations(kSpins)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PirateFourCoinsByCoinValue)->Arg(0)->Arg(1)->Arg(3)->Iterations(kSpins)->Unit(benchmark::kMillisecond);
