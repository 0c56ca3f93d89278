// The blackjack table's frames: both halves of a play-for-fun table with
// the table's window, panel, cards and chips on the off-screen screen at
// 800 x 600 (24 bits), playing scripted rounds (a seat, a bet, a hit, the
// dealer's play, the settlement and the cards gathered). Each frame is one
// pass of the plug-in's loop: the framework's pass (the windows drawn, the
// frame presented), the server table's and the client table's. The loop's
// 20 ms a frame runs on the fake clock (the frame's sleep moves it on), so
// every frame carries a real frame's share of the animations and the
// round's pauses cost no real time. Reported: the slowest frame of a round
// and the mean frame, in milliseconds (every frame must stay within the
// loop's 20 ms), the frames of a round, and the frame of the table at rest
// between rounds.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "CBlackJackClientTable.h"
#include "CBlackJackServerTable.h"
#include "TableFrames.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/xTableItems.h"
#include "common/testing/CCheatDeck.h"
#include "common/testing/CScriptedDB.h"
#include "corekit/xHandler.h"

namespace {

// Ten and six against a nine with an eight under it; the hit brings a five.
std::vector<long> RoundCards()
{
    return { 9, 5, 8, 7, 4 };
}

constexpr long kTableId = 1013;

struct TTable : TTableFrames<CBlackJackServerTable, CBlackJackClientTable> {
    TTable()
        : TTableFrames("blackjack-table-bench", kTableId, "Ann", [](CBlackJackServerTable& table) {
            static const long kBetLimits[kQjBetLimits] = { 5, 500, 10, 1000, 25, 2500 };
            static const long kTimeLimits[kQjTimeLimits] = { 20, 40 };
            table.SetBetLimits(kBetLimits);
            table.SetTimeLimits(kTimeLimits);
            table.SetShoe(new CCheatDeck(RoundCards()));
        })
    {
        if (!opened)
            return;
        ok = Run([&] { return client->allocState == kAllocOfferSeats; }, nullptr) && client->SetWantToAllocSlot(3)
            && Run([&] { return client->IsOwnSeat(2) && client->clientState == kClientStateCheckBets; }, nullptr);
    }

    // One round from the bet to the next round's bets; false when it stops.
    bool Round(std::vector<double>* times)
    {
        client->currentChip = 25;
        client->ChipClick(2, 1);
        client->FinishBet();
        if (!Run([&] { return client->gameState == QJDECIDE && client->hitStandShown && !client->animating; }, times))
            return false;
        client->OnControl(kQjWindowActions, kQjButtonHit);
        if (!Run([&] { return client->gameState == QJGETWIN; }, times))
            return false;
        if (!Run([&] { return (client->clientState == kClientStateCheckBets && !client->animating)
                              || client->maxRoundBox; },
                times))
            return false;
        // Every few rounds of play for fun a box asks whether the player
        // wants to start again; he plays on.
        if (client->maxRoundBox)
            CClientTableBase::BoxCallback(2, kMaxRoundWindow, kBoxButtonNo, 0, client.get());
        return Run([&] { return client->clientState == kClientStateCheckBets && !client->animating; }, times);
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

void BM_RestFrame(benchmark::State& state)
{
    xBenchRestFrame(state, Table());
}
// 500 frames are ten seconds of the table at rest: the bets stay open for
// twenty.
BENCHMARK(BM_RestFrame)->Iterations(500)->Unit(benchmark::kMicrosecond);

} // namespace
