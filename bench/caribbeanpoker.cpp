// Caribbean stud hands played headless at the rules of the play-for-fun
// table (a fresh 52-card deck each hand, the ante and the jackpot side bet,
// the local jackpot of 5000), with the random numbers of the game itself:
// hands per second on one core, and the return to player of the main game
// (per ante) and of the jackpot bet (per bet) with their standard errors,
// beside the exact returns that the enumeration of the tests works out, and
// how many standard errors apart they are. Two strategies: calling with a
// pair or better, and the best play that does not look at the dealer's card
// (a hand is called when calling loses less than the ante; which hands those
// are comes from the enumeration). Each plays ten million hands; the goal is
// at least 200 000 hands a second.
#include <benchmark/benchmark.h>

#include <cmath>

#include "CCaribbeanPokerSimulation.h"
#include "ExactReturn.h"

namespace {

constexpr long kHands = 10000000;

const CVqExactReturn& Exact()
{
    static const CVqExactReturn exact;
    return exact;
}

void PlayHands(benchmark::State& state, TVqStrategy strategy, const TVqExactReturn& exact)
{
    CCaribbeanPokerSimulation simulation(TVqJackpotValues {}, strategy);
    for (auto _ : state)
        simulation.PlayHand();
    state.counters["hands_per_s"]
        = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["return"] = simulation.Return();
    state.counters["std_error"] = simulation.StandardError();
    state.counters["exact"] = exact.mainReturn;
    state.counters["errors_apart"] = std::fabs(simulation.Return() - exact.mainReturn) / simulation.StandardError();
    state.counters["jp_return"] = simulation.JackpotReturn();
    state.counters["jp_std_error"] = simulation.JackpotStandardError();
    state.counters["jp_exact"] = exact.jackpotReturn;
    state.counters["jp_errors_apart"]
        = std::fabs(simulation.JackpotReturn() - exact.jackpotReturn) / simulation.JackpotStandardError();
}

void BM_PairOrBetter(benchmark::State& state)
{
    PlayHands(state, xVqPairOrBetterStrategy, Exact().PairOrBetter());
}

void BM_BestWithoutUpCard(benchmark::State& state)
{
    xVqUseExactTables(&Exact());
    PlayHands(state, xVqBestWithoutUpCardStrategy, Exact().BestWithoutUpCard());
}

} // namespace

BENCHMARK(BM_PairOrBetter)->Iterations(kHands)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BestWithoutUpCard)->Iterations(kHands)->Unit(benchmark::kMillisecond);
