// The keno room's frames: both halves of a play-for-fun table with the
// room's window, panel, boards and texts on the off-screen screen at 800 x
// 600 (24 bits), playing scripted rounds: five numbers picked, a play of one
// round bought, the draw swept onto the sign number by number, the round
// settled and the board back. Each frame is one pass of the plug-in's loop:
// the framework's pass (the table's tick with the window's redraw, the
// windows drawn, the frame presented), the server table's and the client
// table's. The loop's 20 ms a frame runs on the fake clock, so every frame
// carries a real frame's share of the sign's paces and the time between
// draws costs no real time. Reported: the slowest frame of a round and the
// mean frame, in milliseconds (every frame must stay within the loop's
// 20 ms), the frames of a round, and the frame of the room at rest between
// draws.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "CKenoClient.h"
#include "CKenoServer.h"
#include "TableFrames.h"
#include "common/table/CPlayerConnection.h"
#include "common/testing/CScriptedDB.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/xHandler.h"
#include "xKenoLimits.h"
#include "xKenoPayTable.h"

namespace {

constexpr long kTableId = 7630;
constexpr long kSeat = 2;

struct TTable : TTableFrames<CKenoServer, CKenoClient> {
    TTable()
        : TTableFrames("keno-table-bench", kTableId, "Kim", [](CKenoServer& server) {
            TQkLimits limits;
            // The fastest round speed of the table's own limits.
            for (unsigned long& speed : limits.roundSpeeds)
                speed = kQkDefaultRoundSpeeds[kQkSpeeds - 1];
            std::copy(kQkDefaultValues, kQkDefaultValues + kQkValues, limits.values);
            limits.valueDefaultIndex = kQkDefaultValueIndex;
            std::copy(kQkDefaultPlayTimes, kQkDefaultPlayTimes + kQkPlayLengths, limits.playTimes);
            xQkDefaultPayTable(limits.payTable);
            xQkApplyLimits(server, limits);
        })
    {
        if (!opened)
            return;
        ok = Run([&] { return client->playerIdsReceived && client->replayEnded; }, nullptr)
            && client->SetWantToAllocSlot(kSeat + 1)
            && Run([&] { return client->OwnSeat() == kSeat && client->specReceived; }, nullptr);
        for (long number : { 4, 18, 27, 51, 66 })
            ok = ok && client->ToggleNumber(number);
        ok = ok && Run([&] { return server.seats[kSeat].numbers.GetCount() == 5; }, nullptr);
    }

    bool Idle() const
    {
        const CKenoPlayer& own = client->records[kSeat];
        return !own.IsPlaying() && client->ownShown && own.correctNumbers.GetCount() == 0
            && client->presentation.State() == CKenoPresentation::kIdle;
    }

    // One play of one round, from its purchase to the board back; false
    // when it stops.
    bool Round(std::vector<double>* times)
    {
        if (!client->SetPlayIndex(0))
            return false;
        if (!Run([&] { return client->records[kSeat].IsPlaying() && server.seats[kSeat].IsPlaying(); }, times))
            return false;
        if (!Run([&] { return Idle() || client->maxRoundBox; }, times))
            return false;
        // Every few rounds of play for fun a box asks whether the player
        // wants to play for real; he plays on.
        if (client->maxRoundBox)
            CClientTableBase::BoxCallback(2, kMaxRoundWindow, kBoxButtonNo, 0, client.get());
        return Run([&] { return Idle(); }, times);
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

// 500 frames are ten seconds of the room at rest: a draw comes every ten
// and the sign shows it meanwhile.
void BM_RestFrame(benchmark::State& state)
{
    xBenchRestFrame(state, Table());
}
BENCHMARK(BM_RestFrame)->Iterations(500)->Unit(benchmark::kMicrosecond);

} // namespace
