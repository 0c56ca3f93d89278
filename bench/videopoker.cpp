// Video poker hands played headless by the machine's rules (a fresh deck
// each hand, five cards dealt, the cards not held replaced from the same
// deck, the final hand valued and paid by the game's pay table), holding
// what the exact analyser found best for each dealt hand (looked up in the
// table it made once, before the timing): hands per second on one core and
// the return per coin for 1 to 5 coins with its standard error, beside the
// exact return of that play over every dealt hand. Ten million hands a bet;
// the goal is at least a million hands a second.
#include <benchmark/benchmark.h>

#include "CQFSimulation.h"
#include "ExactAnalysis.h"
#include "ReturnCounters.h"

namespace {

constexpr long kHands = 10000000;

struct TTables {
    CQfExactAnalysis analysis;
    CQfExactAnalysis::TBest belowFive = analysis.Analyse(EQfPays::PerCoinBelowFive);
    CQfExactAnalysis::TBest five = analysis.Analyse(EQfPays::FiveCoins);
};

const TTables& Tables()
{
    static const TTables tables;
    return tables;
}

void BM_VideoPokerHands(benchmark::State& state)
{
    const long bet = static_cast<long>(state.range(0));
    const CQfExactAnalysis::TBest& best = bet == kQfMaxBet ? Tables().five : Tables().belowFive;
    CQFSimulation simulation(bet, [&best](const long* cards) { return CQfExactAnalysis::HoldOf(best.holds, cards); });
    for (auto _ : state)
        simulation.PlayHand();
    state.counters["hands_per_s"]
        = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    xReportReturn(state, simulation.Return(), simulation.StandardError(), best.exactReturn);
}

} // namespace

BENCHMARK(BM_VideoPokerHands)->DenseRange(1, kQfMaxBet)->Iterations(kHands)->Unit(benchmark::kMillisecond);
