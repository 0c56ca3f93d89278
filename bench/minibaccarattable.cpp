// The mini baccarat table's frames: both halves of a play-for-fun table with
// the table's window, panel, cards, chips and texts on the off-screen screen
// at 800 x 600 (24 bits), playing scripted rounds: a seat, the cut of the
// new shoe, a bet on the banker and one on the tie, the bets done, the cards
// dealt with a third card to each side, the call, the chips collected, paid
// and returned. Each frame is one pass of the plug-in's loop: the
// framework's pass (the table's tick with the window's redraw, the windows
// drawn, the frame presented), the server table's and the client table's.
// The loop's 20 ms a frame runs on the fake clock (the frame's sleep moves
// it on), so every frame carries a real frame's share of the animations and
// the round's pauses cost no real time. Reported: the slowest frame of a
// round and the mean frame, in milliseconds (every frame must stay within
// the loop's 20 ms), the frames of a round, and the frame of the table at
// rest between rounds.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "CMiniBaccaratClientTable.h"
#include "CMiniBaccaratServerTable.h"
#include "TableFrames.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/xTableItems.h"
#include "common/testing/CCheatDeck.h"
#include "common/testing/CScriptedDB.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/xHandler.h"

namespace {

constexpr long kTableId = 4015;
// One bet level for all three: 5-500 on player and banker, tie 1-100.
const long kLimits[kZqtBetLimits] = { 5, 500, 5, 500, 5, 500, 5, 1, 100, 5, 500, 5, 500, 5, 500, 5, 1, 100, 5, 500,
    5, 500, 5, 500, 5, 1, 100 };
const long kTimes[kZqtTimeLimits] = { 20, 20, 20 };
// Every coup: player 2d 3h (5), banker 4d Th (4); the player draws 5s (0),
// the banker 9d (3): the banker wins 3 over 0.
const char* const kCoup = "2d 3h 4d Th 5s 9h";
// The map values of the spots.
constexpr long kMapTie = 1;
constexpr long kMapBanker = 2;

struct TTable : TTableFrames<CMiniBaccaratServerTable, CMiniBaccaratClientTable> {
    TTable()
        : TTableFrames("minibaccarat-table-bench", kTableId, "Mia", [](CMiniBaccaratServerTable& table) {
            table.SetBetLimits(kLimits);
            table.SetTimeLimits(kTimes);
            table.SetDeck(new CCheatDeck(xCardIds(kCoup)));
        })
    {
        if (!opened)
            return;
        ok = Run([&] { return client->joinButtons == 1; }, nullptr) && client->SetWantToAllocSlot(3)
            && Run([&] { return client->IsOwnSeat(2) && (client->cutMode || BetsOpen()); }, nullptr)
            && Run([&] { return Cut() && BetsOpen(); }, nullptr);
    }

    bool BetsOpen() const
    {
        return client->clientState == kClientStateCheckBets && client->IsAllowedToBet() && !client->betFinished
            && !client->animating;
    }

    // A new shoe's cut card dropped in the middle of the decks, when asked.
    bool Cut()
    {
        if (client->cutMode) {
            const long middle = (client->cutLine.x1 + client->cutLine.x2) / 2;
            client->TrackCutCard(middle, 1, 1);
            client->TrackCutCard(middle, 1, 0);
        }
        return true;
    }

    // One round from the bets to the next round's bets; false when it stops.
    bool Round(std::vector<double>* times)
    {
        // Two chips of 5 on the banker and one on the tie, each a press
        // and a release.
        client->SetCurrentChip(5);
        for (long spot : { kMapBanker, kMapBanker, kMapTie })
            if (!client->PressSpot(spot, 1) || !client->PressSpot(spot, 0))
                return false;
        client->FinishBet();
        if (!Run([&] { return client->betFinished == 0 || client->maxRoundBox || client->cutMode; }, times))
            return false;
        // Every few rounds of play for fun a box asks whether the player
        // wants to start again; he plays on. A spent shoe is cut again.
        if (client->maxRoundBox)
            CClientTableBase::BoxCallback(2, kMaxRoundWindow, kBoxButtonNo, 0, client.get());
        return Run([&] { return Cut() && BetsOpen(); }, times);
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
BENCHMARK(BM_RoundFrames)->Iterations(10)->Unit(benchmark::kMillisecond);

// 500 frames are ten seconds of the table at rest: the bets stay open for
// twenty.
void BM_RestFrame(benchmark::State& state)
{
    xBenchRestFrame(state, Table());
}
BENCHMARK(BM_RestFrame)->Iterations(500)->Unit(benchmark::kMicrosecond);

} // namespace
