// Mini baccarat coups played headless at the table's rules (the six-deck
// shoe cut anew once its cut card came out, a bet of 1 on each of the tie,
// the banker and the player), with the random numbers of the game itself:
// coups per second on one core, and the house edge of each bet with its
// standard error, beside the exact edge of a full shoe that the enumeration
// of the tests works out, and how many standard errors apart they are. Ten
// million coups; the goal is at least 500 000 coups a second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "CMiniBaccaratSimulation.h"
#include "ExactEdge.h"

namespace {

constexpr long kCoups = 10000000;

void BM_Coups(benchmark::State& state)
{
    const TZqtExactOdds exact = xZqtExactOdds(kZqtShoeDecks);
    CMiniBaccaratSimulation simulation;
    for (auto _ : state)
        if (!simulation.PlayCoup()) {
            state.SkipWithError("the shoe gave no card");
            return;
        }
    state.counters["coups_per_s"]
        = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    const struct {
        const char* name;
        long spot;
        double exact;
    } kBets[] = {
        { "tie", kZqtSpotTie, exact.tieEdge },
        { "banker", kZqtSpotBanker, exact.bankerEdge },
        { "player", kZqtSpotPlayer, exact.playerEdge },
    };
    for (const auto& bet : kBets) {
        const std::string name = bet.name;
        const double edge = simulation.Edge(bet.spot);
        const double error = simulation.StandardError(bet.spot);
        state.counters[name + "_edge"] = edge;
        state.counters[name + "_std_error"] = error;
        state.counters[name + "_exact"] = bet.exact;
        state.counters[name + "_errors_apart"] = error > 0 ? std::fabs(edge - bet.exact) / error : 0.0;
    }
}

} // namespace

BENCHMARK(BM_Coups)->Iterations(kCoups)->Unit(benchmark::kMillisecond);
