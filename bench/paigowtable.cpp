// The pai gow table's frames: both halves of a play-for-fun table with the
// table's window, panel, cards, chips and texts on the off-screen screen at
// 800 x 600 (24 bits), playing scripted rounds: a seat, two chips on the
// circle, the bets done, the hands dealt (each flying in from the card
// holder), the player's hand left to the house way, every hand turned over
// in turn, the piles paid, collected and sent home. Each frame is one pass
// of the plug-in's loop: the framework's pass (the table's tick with the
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

#include "CPaigowClientTable.h"
#include "CPaigowServerTable.h"
#include "PaigowCards.h"
#include "TableFrames.h"
#include "common/table/xTableItems.h"
#include "common/testing/CCheatDeck.h"
#include "common/testing/CScriptedDB.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/xHandler.h"

namespace {

constexpr long kTableId = 4016;
constexpr long kSeat = 2;
const long kLimits[kQvBetLimits] = { 5, 200, 10, 500, 25, 1000 };
const long kTimes[kQvTimeLimits] = { 30, 30 };
// Every round: the player's aces, king and queen against the dealer's high
// cards.
const char* const kDeal = "Ac Ad Kh Qs 9c 5d 3h 3s 4h 6d 8c 2h Th Jd";

struct TTable : TTableFrames<CPaigowServerTable, CPaigowClientTable> {
    TTable()
        : TTableFrames("paigow-table-bench", kTableId, "Vera", [](CPaigowServerTable& table) {
            table.SetBetLimits(kLimits);
            table.SetTimeLimits(kTimes);
            table.SetMaxTimeOuts(kQvMaxTimeOuts);
            table.SetDeck(new CCheatDeck(xQvCards(kDeal)));
        })
    {
        if (!opened)
            return;
        ok = Run([&] { return client->joinAllowed && client->playerIdsReceived && client->timeDiffDone == 1; }, nullptr)
            && client->SetWantToAllocSlot(kSeat + 1) && Run([&] { return client->IsOwnSeat(kSeat) && BetsOpen(); }, nullptr);
    }

    bool BetsOpen() const
    {
        return client->clientState == kClientStateCheckBets && client->IsAllowedToBet() && !client->betFinished
            && !client->animating;
    }

    // One round from the bets to the next round's bets; false when it stops.
    bool Round(std::vector<double>* times)
    {
        // Two chips of 5 on the circle, each a press and a release.
        client->SetCurrentChip(5);
        for (int chip = 0; chip < 2; ++chip)
            if (!client->PressBetArea(kSeat + 1, 1) || !client->PressBetArea(kSeat + 1, 0))
                return false;
        client->FinishBet();
        if (!Run([&] { return client->animating == kQvAnimChoose; }, times))
            return false;
        client->Choose(kQvActionHouseWay);
        if (!Run([&] { return client->betFinished == 0 || client->maxRoundBox; }, times))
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
// twenty.
void BM_RestFrame(benchmark::State& state)
{
    xBenchRestFrame(state, Table());
}
BENCHMARK(BM_RestFrame)->Iterations(500)->Unit(benchmark::kMicrosecond);

} // namespace
