// Three-reel slot spins played headless by the machine's rules (the stops
// drawn with the game's random numbers, the line valued by its pay table):
// spins per second on one core and the return per coin for 1, 2 and 3
// coins with its standard error, beside the exact return that the strip
// gives in closed form. Twenty million spins a bet; the goal is at least
// five million spins a second.
#include "ExactReturn.h"
#include "GameTables.h"
#include "ReelBench.h"

namespace {

constexpr long kSpins = 20000000;

void BM_ThreeReelSpins(benchmark::State& state)
{
    const long bet = static_cast<long>(state.range(0));
    xSpinReels(state, kVzGame, bet, xVzExactReturn(bet));
}

} // namespace

BENCHMARK(BM_ThreeReelSpins)->DenseRange(1, kVzMaxBet)->Iterations(kSpins)->Unit(benchmark::kMillisecond);
