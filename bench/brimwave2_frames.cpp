// The pirate slot's frames (MachineFrames.h): four coins bet on each spin,
// the reels stop on three rum bottles, or on three maps for the bonus round
// with all its shows (the claw, the pirate, the dig, the flying item and
// the pay table's panels). Reported: the slowest frame of a spin
// and the mean frame, in milliseconds (every frame must stay within the
// loop's 20 ms), the frames of a spin, and the frame of the machines at rest
//.
#include <benchmark/benchmark.h>

#include "CVzMachineClientTable.h"
#include "CVzMachineServerTable.h"
#include "MachineFrames.h"
#include "Zw2Draws.h"
#include "common/game/machine/CCounters.h"
#include "common/game/machine/CMachineScreen.h"

namespace {

constexpr long kTableId = 1090003;

// The win the next spins draw (and, for three maps, the bonus draw too).
uint32_t s_draw = kDrawThreeA;

struct TTable : TMachineFramesTable<CVzMachineServerTable, CVzMachineClientTable> {
    TTable()
        : TMachineFramesTable("pirate-frames-bench", kTableId, { kZw2CtlInsert, kZw2CtlBetMax, kZw2CtlCashOut },
            [](CVzMachineServerTable& server) {
                // Three A: 40 coins for four; three X: the bonus round.
                server.SetRandom(
                    [](uint32_t bound) { return bound == static_cast<uint32_t>(kZw2DrawBound) ? s_draw : 0u; });
            })
    {
    }
    // A round: one spin, its shows waited out (the buttons come back at
    // their end), then the cash-out.
    bool Round(std::vector<double>* times)
    {
        CClientMachine* machine = client->Zw2Machine(kMachine);
        CCounters* counters = machine && machine->GetScreen() ? machine->GetScreen()->GetCounters() : nullptr;
        if (!counters)
            return false;
        const long spins = client->GetSpinsSeen();
        return InsertAndBetMax(1, times) && Run([&] {
            return client->GetSpinsSeen() > spins && !machine->IsShowRunning() && !counters->IsRunningUp();
        }, times) && CashOutAndTakeAgain(times);
    }
};

TTable& Table()
{
    static TTable table;
    return table;
}

void BM_RoundFrames(benchmark::State& state)
{
    xBenchRoundFrames(state, Table());
}
BENCHMARK(BM_RoundFrames)->Iterations(5)->Unit(benchmark::kMillisecond);

// A round that ends in the bonus: the whole chain of shows plays before
// the machine can be cashed out.
void BM_BonusRoundFrames(benchmark::State& state)
{
    s_draw = kDrawThreeX;
    xBenchRoundFrames(state, Table());
    s_draw = kDrawThreeA;
}
BENCHMARK(BM_BonusRoundFrames)->Iterations(3)->Unit(benchmark::kMillisecond);

// 500 frames are ten seconds of the machines at rest: the logos, the
// insert-coins signs and the pay tables blink on, the jackpot text stands.
void BM_RestFrame(benchmark::State& state)
{
    xBenchRestFrame(state, Table());
}
BENCHMARK(BM_RestFrame)->Iterations(500)->Unit(benchmark::kMicrosecond);

} // namespace
