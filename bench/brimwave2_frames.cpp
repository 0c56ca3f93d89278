// The pirate slot's frames (MachineFrames.h): four coins bet on each spin,
// the reels stop on three rum bottles. Reported: the slowest frame of a spin
// and the mean frame, in milliseconds (every frame must stay within the
// loop's 20 ms), the frames of a spin, and the frame of the machines at rest
// with the share of one core it takes.
#include <benchmark/benchmark.h>

#include "CVzMachineClientTable.h"
#include "CVzMachineServerTable.h"
#include "MachineFrames.h"
#include "Zw2Draws.h"

namespace {

constexpr long kTableId = 1090003;

struct TTable : TMachineFramesTable<CVzMachineServerTable, CVzMachineClientTable> {
    TTable()
        : TMachineFramesTable("pirate-frames-bench", kTableId, { kZw2CtlInsert, kZw2CtlBetMax, kZw2CtlCashOut },
            [](CVzMachineServerTable& server) {
                // Every spin draws three A: 40 coins for four.
                server.SetRandom(
                    [](uint32_t bound) { return bound == static_cast<uint32_t>(kZw2DrawBound) ? kDrawThreeA : 0u; });
            })
    {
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

// 500 frames are ten seconds of the machines at rest: the logos, the
// insert-coins signs and the pay tables blink on, the jackpot text stands.
void BM_RestFrame(benchmark::State& state)
{
    xBenchRestFrame(state, Table());
}
BENCHMARK(BM_RestFrame)->Iterations(500)->Unit(benchmark::kMicrosecond);

} // namespace
