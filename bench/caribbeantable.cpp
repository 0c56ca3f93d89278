// The caribbean stud table's frames: both halves of a play-for-fun table
// with the table's window, panel, cards, chips, jackpot counter and scroll
// text on the off-screen screen at 800 x 600 (24 bits), playing scripted
// rounds: a seat, the ante and the jackpot bet, the call, the dealer's hand
// shown, the settlement and the cards gathered. Each frame is one pass of
// the plug-in's loop: the framework's pass (the table's tick with the
// window's redraw, the windows drawn, the frame presented), the server
// table's and the client table's. The loop's 20 ms a frame runs on the fake
// clock (the frame's sleep moves it on), so every frame carries a real
// frame's share of the animations and the round's pauses cost no real time.
// Reported: the slowest frame of a round and the mean frame, in
// milliseconds (every frame must stay within the loop's 20 ms), the frames
// of a round, and the frame of the table at rest between rounds.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "CCaribbeanPokerClientTable.h"
#include "CCaribbeanPokerServerTable.h"
#include "TableFrames.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/xTableItems.h"
#include "common/testing/CCheatDeck.h"
#include "common/testing/CScriptedDB.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/xHandler.h"

namespace {

constexpr long kTableId = 1015;
const long kLimits[kVqBetLimits] = { 5, 100, 10, 200 };
const long kTimes[kVqTimeLimits] = { 20, 40 };
// Every round: the seat's two kings, seven, four and two against the
// dealer's ace-king high, which qualifies; the kings win.
const std::vector<long> kDeal = { 12, 25, 32, 42, 1, 13, 38, 45, 3, 27 };

struct TTable : TTableFrames<CCaribbeanPokerServerTable, CCaribbeanPokerClientTable> {
    TTable()
        : TTableFrames("caribbean-table-bench", kTableId, "Cleo", [](CCaribbeanPokerServerTable& table) {
            table.SetBetLimits(kLimits);
            table.SetTimeLimits(kTimes);
            table.SetLocalJackpot(1);
            table.SetDeck(new CCheatDeck(kDeal));
        })
    {
        if (!opened)
            return;
        // Play for fun: the client's jackpot bet is the local table's.
        client->SetJackpotBet(server.jackpot.jackpotBet);
        ok = Run([&] { return client->joinButtons == 1; }, nullptr) && client->SetWantToAllocSlot(3)
            && Run([&] { return client->IsOwnSeat(2) && BetsOpen(); }, nullptr);
    }

    bool BetsOpen() const
    {
        return client->clientState == kClientStateCheckBets && client->IsAllowedToBet() && !client->betFinished
            && !client->roundRunning && !client->animating;
    }

    // One round from the bets to the next round's bets; false when it stops.
    bool Round(std::vector<double>* times)
    {
        client->currentChip = 25;
        // The ante and the jackpot bet of seat 2, each a press and a release.
        client->PressBetArea(3, 1);
        client->PressBetArea(0, 0);
        client->PressBetArea(8, 1);
        client->PressBetArea(0, 0);
        client->FinishBet();
        if (!Run([&] { return client->gameState == VQDECIDE && client->buttonsEnabled && !client->animating; }, times))
            return false;
        client->OnGuiEvent(2, kVqCtrlCall);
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
BENCHMARK(BM_RoundFrames)->Iterations(10)->Unit(benchmark::kMillisecond);

// 500 frames are ten seconds of the table at rest: the bets stay open for
// twenty, and the jackpot counter and the scroll text run on.
void BM_RestFrame(benchmark::State& state)
{
    xBenchRestFrame(state, Table());
}
BENCHMARK(BM_RestFrame)->Iterations(500)->Unit(benchmark::kMicrosecond);

} // namespace
