// The three-reel slot's frames (MachineFrames.h): three coins bet on each
// spin, the reels stop on three stars and the win lamp blinks. Reported: the
// slowest frame of a spin and the mean frame, in milliseconds (every frame
// must stay within the loop's 20 ms), the frames of a spin, and the frame of
// the machines at rest.
#include <benchmark/benchmark.h>

#include "CVZClientTable.h"
#include "CVZServerTable.h"
#include "MachineFrames.h"

namespace {

constexpr long kTableId = 1080003;
// Stop 21 is the star on every reel: 5000 coins for three.
constexpr long kStarStop = 21;

struct TTable : TMachineFramesTable<CVZServerTable, CVZClientTable> {
    TTable()
        : TMachineFramesTable("slot-frames-bench", kTableId, { kCtlInsertMoney, kCtlBetMax, kCtlCashOut },
            [](CVZServerTable& server) { server.SetStopDraw([](long, long) { return kStarStop; }); })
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
// insert-coins signs and the pay tables blink on.
void BM_RestFrame(benchmark::State& state)
{
    xBenchRestFrame(state, Table());
}
BENCHMARK(BM_RestFrame)->Iterations(500)->Unit(benchmark::kMicrosecond);

} // namespace
