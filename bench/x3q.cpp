// Four-reel slot spins played headless by the machine's rules (the stops
// drawn with the game's random numbers, the line valued by its pay table):
// spins per second on one core and the return per coin for 1 to 5 coins
// with its standard error, beside the exact return that the strips give in
// closed form. Twenty million spins a bet; the goal is at least five
// million spins a second.
#include "ExactReturn.h"
#include "GameTables.h"
#include "ReelBench.h"

namespace {

constexpr long kSpins = 20000000;

void BM_FourReelSpins(benchmark::State& state)
{
    const long bet = static_cast<long>(state.range(0));
    xSpinReels(state, kX3qGame, bet, xX3qExactReturn(bet));
}

} // namespace

BENCHMARK(BM_FourReelSpins)->DenseRange(1, kX3qMaxBet)->Iterations(kSpins)->Unit(benchmark::kMillisecond);
