// Keno draws played headless at the table's rules (a production draw of 20
// of 80 from the game's own random numbers, a ticket of each pick count from
// 2 to 10 settled against it at the middle stake with the table's pay
// table): draws per second on one core, and the return of each pick count
// with its standard error beside the exact return of the hypergeometric
// odds, and how many standard errors apart they are. Two million draws; the
// goal is at least a million draws a second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "CKenoSimulation.h"
#include "ExactReturn.h"
#include "xKenoPayTable.h"

namespace {

constexpr long kDraws = 2000000;

void BM_Draws(benchmark::State& state)
{
    double payTable[kQkPayTableSize];
    xQkDefaultPayTable(payTable);
    const long valueIndex = static_cast<long>(kQkDefaultValueIndex);
    CKenoSimulation simulation(payTable, kQkDefaultValues, valueIndex);
    for (auto _ : state)
        if (!simulation.Play(1)) {
            state.SkipWithError("the draw failed");
            return;
        }
    state.counters["draws_per_s"]
        = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    for (unsigned long picks = kQkMinPicks; picks <= kQkMaxPicks; ++picks) {
        const std::string name = "picks" + std::to_string(picks);
        const TReturnSums& sums = simulation.Return(picks);
        const TQkExactReturn exact = xQkExactReturn(payTable, kQkDefaultValues, valueIndex, static_cast<long>(picks));
        const double error = sums.StandardError();
        state.counters[name + "_return"] = sums.Mean();
        state.counters[name + "_std_error"] = error;
        state.counters[name + "_exact"] = exact.mean;
        state.counters[name + "_errors_apart"] = error > 0 ? std::fabs(sums.Mean() - exact.mean) / error : 0.0;
    }
}

} // namespace

BENCHMARK(BM_Draws)->Iterations(kDraws)->Unit(benchmark::kMillisecond);
