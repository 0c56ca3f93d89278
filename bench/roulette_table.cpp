// The roulette table's frames: both halves of a play-for-fun American table
// with the table's window, panel, wheel, ball, chips and history on the
// off-screen screen at 800 x 600 (24 bits), playing scripted rounds: a
// seat, a straight, a split and a dozen, the spin run frame by frame until
// the ball rests, the result and the handout. Each frame is one pass of the
// plug-in's loop: the framework's pass (the table's ticks with the window's
// redraw, the windows drawn, the frame presented), the server table's and
// the client table's. The loop's 20 ms a frame runs on the fake clock (the
// frame's sleep moves it on), so every frame carries a real frame's share of
// the wheel's turning and the round's pauses cost no real time. Reported:
// the slowest frame of a round and the mean frame, in milliseconds (every
// frame must stay within the loop's 20 ms), the frames of a round, and the
// frame of the table at rest (the wheel turning, the ball riding its pocket)
//.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "CRouletteClientTable.h"
#include "CRouletteLayout.h"
#include "CRouletteServerTable.h"
#include "TableFrames.h"
#include "common/table/xTableItems.h"
#include "common/testing/CScriptedDB.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/xHandler.h"

namespace {

constexpr long kSeat = 1;
const long kLimits[kWqBetLimits]
    = { 5, 500, 1, 100, 2, 200, 150, 10, 1000, 2, 200, 10, 400, 300, 25, 2500, 5, 400, 25, 1000, 800 };
const long kTimes[kWqTimeLimits] = { 20, 20, 20 };

struct TTable : TTableFrames<CRouletteServerTable, CRouletteClientTable> {
    long number = 0;

    TTable()
        : TTableFrames("roulette-table-bench", CRouletteLayout::Variant(EWqVariant::American).baseTableId + 9, "Rosa",
            [this](CRouletteServerTable& table) {
                table.SetBetLimits(kLimits);
                table.SetBetTimes(kTimes);
                table.SetLimitLevel(0);
                table.SetMaxTimeOuts(kWqMaxTimeOuts);
                // Every number in turn, so the rounds run the wheel every
                // way (number is read only once the rounds run).
                table.SetWheel([this](long pockets) { return number++ % pockets; });
            })
    {
        // A round of the wheel takes longer than a card table's.
        limitMs = 120000;
        if (!opened)
            return;
        ok = Run([&] { return client->joinButtons == 1; }, nullptr) && client->SetWantToAllocSlot(kSeat + 1)
            && Run([&] { return client->IsOwnSeat(kSeat) && BetsOpen(); }, nullptr);
    }

    bool BetsOpen() const
    {
        return client->clientState == kClientStateCheckBets && client->IsAllowedToBet() && !client->betFinished
            && !client->spinShowing && !client->animating;
    }

    // One round from the bets to the next round's bets; false when it stops.
    bool Round(std::vector<double>* times)
    {
        client->currentChip = 5;
        const CRouletteLayout& layout = client->Layout();
        for (long position : { layout.StraightPosition(17), layout.StraightPosition(0), kWqFirstColumnDozen + 3 }) {
            client->PressPosition(position, EWqButton::Left);
            client->PressPosition(0, EWqButton::None);
        }
        client->FinishBet();
        if (!Run([&] { return client->spinShowing != 0 || client->maxRoundBox; }, times))
            return false;
        if (!Run([&] { return BetsOpen() || client->maxRoundBox; }, times))
            return false;
        // Every few rounds of play for fun a box asks whether the player
        // wants to start again; he plays on.
        if (client->maxRoundBox)
            CClientTableBase::BoxCallback(2, kMaxRoundWindow, kBoxButtonNo, 0, client.get());
        return Run([&] { return BetsOpen(); }, times);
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
BENCHMARK(BM_RoundFrames)->Iterations(3)->Unit(benchmark::kMillisecond);

// 500 frames are ten seconds of the table at rest: the wheel turns with the
// ball in its pocket while the bets stay open for twenty.
void BM_RestFrame(benchmark::State& state)
{
    xBenchRestFrame(state, Table());
}
BENCHMARK(BM_RestFrame)->Iterations(500)->Unit(benchmark::kMicrosecond);

} // namespace
