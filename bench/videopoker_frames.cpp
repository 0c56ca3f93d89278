// Video poker's frames: both halves of a play-for-fun table with the
// machines' window, panel, lamps, counters and the cards on the card table
// on the off-screen screen at 800 x 600 (24 bits), the player's machine
// taken and playing scripted hands: money inserted, five coins bet (which
// deals), the cards turning up one by one, two held, the draw turning the
// other three down and up again, the credits counting up and the winning
// hand blinking. Each frame is one pass of the plug-in's loop: the
// framework's pass (timers, animations, the windows drawn, the frame
// presented), the server table's and the client table's. The loop's 20 ms a
// frame runs on the fake clock. Reported: the slowest frame of a hand and
// the mean frame, in milliseconds (every frame must stay within the loop's
// 20 ms), the frames of a hand, and the frame of the machines at rest.
#include <benchmark/benchmark.h>

#include <vector>

#include "CQFClientMachine.h"
#include "CQFClientTable.h"
#include "CQFServerTable.h"
#include "MachineFrames.h"
#include "common/game/machine/CCounters.h"
#include "common/game/machine/CMachineScreen.h"
#include "common/testing/CCheatDeck.h"

namespace {

constexpr long kTableId = 7002;
// A pair of jacks first; held, the draw brings a third jack (every hand).
constexpr const char* kJacks = "Jd Jc 2h 5s 8c Jh 9s 4d";

struct TTable : TMachineFramesTable<CQFServerTable, CQFClientTable> {
    TTable()
        : TMachineFramesTable("videopoker-frames-bench", kTableId, { kCtlInsertMoney, kCtlBetMax, kCtlCashOut },
            [](CQFServerTable& table) {
                const std::vector<long> deck = xCardIds(kJacks);
                table.SetDeckMaker([deck] { return new CCheatDeck(deck); });
            })
    {
    }

    // One hand from the money insert to the counted win, then the cash-out
    // that frees the credits again; false when it stops.
    bool Round(std::vector<double>* times)
    {
        CQFClientMachine& machine = *client->QfMachine(kMachine);
        CCounters* counters = machine.GetScreen() ? machine.GetScreen()->GetCounters() : nullptr;
        if (!counters)
            return false;
        const long hands = client->GetSpinsSeen();
        // A $5 chip: twenty coins of 25 cents, five of them bet.
        if (!InsertAndBetMax(2, times) || !Run([&] { return client->GetSpinsSeen() > hands; }, times))
            return false;
        client->Press(kQfCtlCard + 0);
        client->Press(kQfCtlCard + 1);
        if (!Run([&] { return client->IsMachineButtonEnabled(kCtlSpin) == 1; }, times))
            return false;
        client->Press(kCtlSpin);
        return Run([&] { return client->GetSpinsSeen() > hands + 1 && !counters->IsRunningUp(); }, times)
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
