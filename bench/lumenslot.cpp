// Poker reel machine hands played headless by the machine's rules (the
// limits script's strip and pay table; a first spin that may stop each reel
// anywhere, the holds, a second spin that moves every reel not held, the
// hand valued and paid by the game's evaluator and pay table), holding what
// the exact analysis found best for each first result: the hold that gives
// the highest expected pay over every second spin, fewer reels held on a
// tie (looked up in the table it made once, before the timing). Reports
// hands per second on one core and the return per coin for 1 to 5 coins
// with its standard error, beside the exact return of that play. Twenty
// million hands a bet; the goal is at least two million hands a second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "CMLSlotSimulation.h"
#include "LumenExactAnalysis.h"
#include "ReturnCounters.h"
#include "corekit/testing/ProcessGlobals.h"
#include "xLumenSlotScript.h"

namespace {

constexpr long kHands = 20000000;

struct TTables {
    TTables()
    {
        xEnsureProcessGlobals();
        if (!xLoadQ7ReelData(Q7_LIMITS_SCRIPT, &data)) {
            std::fprintf(stderr, "bench_lumenslot: %s does not read\n", Q7_LIMITS_SCRIPT);
            std::exit(1);
        }
        analysis = std::make_unique<CQ7ExactAnalysis>(data.strip);
        for (long coins = 1; coins <= kQ7MaxBet; ++coins) {
            std::vector<double> pays(kQ7Classes);
            for (long c = 0; c < kQ7Classes; ++c)
                pays[static_cast<size_t>(c)] = static_cast<double>(data.pays[coins - 1][c]) / static_cast<double>(coins);
            auto found = byPays.find(pays);
            if (found == byPays.end())
                found = byPays.emplace(pays, analysis->Analyse(pays.data())).first;
            best[coins] = &found->second;
        }
    }
    TQ7ReelData data;
    std::unique_ptr<CQ7ExactAnalysis> analysis;
    std::map<std::vector<double>, CQ7ExactAnalysis::TBest> byPays;
    const CQ7ExactAnalysis::TBest* best[kQ7MaxBet + 1] = {};
};

const TTables& Tables()
{
    static const TTables tables;
    return tables;
}

void BM_LumenSlotHands(benchmark::State& state)
{
    const long bet = static_cast<long>(state.range(0));
    const TTables& tables = Tables();
    const CQ7ExactAnalysis::TBest& best = *tables.best[bet];
    CMLSlotSimulation simulation(
        tables.data, bet, [&](const long* cards) { return tables.analysis->HoldOf(best, cards); });
    for (auto _ : state)
        simulation.PlayHand();
    state.counters["hands_per_s"]
        = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    xReportReturn(state, simulation.Return(), simulation.StandardError(), best.exactReturn);
}

} // namespace

BENCHMARK(BM_LumenSlotHands)->DenseRange(1, kQ7MaxBet)->Iterations(kHands)->Unit(benchmark::kMillisecond);
