// The three-reel slot's frames: both halves of a play-for-fun table with the
// machines' window, panel, lamps, reels and counters on the off-screen
// screen at 800 x 600 (24 bits), the player's machine taken and playing
// scripted spins: money inserted, three coins bet (which spins), the reels
// run and stop on three stars, the credits count up and the win lamp
// blinks. Each frame is one pass of the plug-in's loop: the framework's pass
// (timers, animations, the windows drawn, the frame presented), the server
// table's and the client table's. The loop's 20 ms a frame runs on the fake
// clock. Reported: the slowest frame of a spin and the mean frame, in
// milliseconds (every frame must stay within the loop's 20 ms), the frames
// of a spin, and the frame of the machines at rest with the share of one
// core it takes.
#include <benchmark/benchmark.h>

#include <vector>

#include "CVZClientTable.h"
#include "CVZServerTable.h"
#include "MachineFrames.h"
#include "common/game/machine/CCounters.h"
#include "common/game/machine/CMachineClientMachine.h"
#include "common/game/machine/CMachineScreen.h"

namespace {

constexpr long kTableId = 1080003;
// Stop 21 is the star on every reel: 5000 coins for three.
constexpr long kStarStop = 21;

struct TTable : TMachineFrames<CVZServerTable, CVZClientTable> {
    TTable()
        : TMachineFrames("slot-frames-bench", kTableId,
            [](CVZServerTable& table) { table.SetStopDraw([](long, long) { return kStarStop; }); })
    {
    }

    // One spin from the money insert to the counted win, then the cash-out
    // that frees the credits again; false when it stops.
    bool Round(std::vector<double>* times)
    {
        CMachineClientMachine& machine = *client->Machine(kMachine);
        CCounters* counters = machine.GetScreen() ? machine.GetScreen()->GetCounters() : nullptr;
        if (!counters)
            return false;
        const long spins = client->GetSpinsSeen();
        return InsertAndBetMax(1, times)
            && Run([&] { return client->GetSpinsSeen() > spins && !counters->IsRunningUp(); }, times)
            && CashOutAndTakeAgain(times);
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
