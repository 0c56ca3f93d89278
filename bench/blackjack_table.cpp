// The blackjack table's frames: both halves of a play-for-fun table with
// the table's window, panel, cards and chips on the off-screen screen at
// 800 x 600 (24 bits), playing scripted rounds (a seat, a bet, a hit, the
// dealer's play, the settlement and the cards gathered). Each frame is one
// pass of the plug-in's loop without its sleep: the framework's pass (the
// windows drawn, the frame presented), the server table's and the client
// table's. Reported: the slowest frame of a round and the mean frame, in
// milliseconds (every frame must stay within the loop's 20 ms), and the
// frame of the table at rest between rounds.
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

struct TTable {
    CTableBenchScreen stage { "blackjack-table-bench" };
    unsigned long player = 0;
    CBlackJackServerTable server;
    std::unique_ptr<CBlackJackClientTable> client;
    bool ok = false;

    TTable()
    {
        SetMinimumFrameTime(0);
        player = xCreateTestUser("Ann", 1000000);
        static const long kBetLimits[kQjBetLimits] = { 5, 500, 10, 1000, 25, 2500 };
        static const long kTimeLimits[kQjTimeLimits] = { 20, 40 };
        server.SetBetLimits(kBetLimits);
        server.SetTimeLimits(kTimeLimits);
        server.SetShoe(new CCheatDeck(RoundCards()));
        server.SetLocalPlayer(player);
        if (!server.InitTable(1013, 0, 0, 0, 0))
            return;
        client = std::make_unique<CBlackJackClientTable>();
        client->SetPlayerId(player);
        if (!client->InitTable(1013, 0, 0, 0, 0))
            return;
        client->SetUserName("Ann");
        ok = Run([&] { return client->allocState == kAllocOfferSeats; }, 60000, nullptr)
            && client->SetWantToAllocSlot(3)
            && Run(
                [&] { return client->IsOwnSeat(2) && client->clientState == kClientStateCheckBets; }, 60000, nullptr);
    }

    ~TTable()
    {
        if (client)
            client->ExitTable();
        client.reset();
        server.ExitTable();
    }

    // The plug-in's loop without its sleep: the framework's pass (the
    // windows drawn, the frame presented), the server table's and the
    // client table's.
    bool Frame()
    {
        xHandler();
        return server.ServerHandler() && client->ClientHandler();
    }

    // Frames until done() (for at most `limitMs` of real time: the tables'
    // own waits run on the clock), each one timed into times.
    bool Run(const std::function<bool()>& done, int limitMs, std::vector<double>* times)
    {
        return xRunTableFrames(done, limitMs, times, [this] { return Frame(); });
    }

    // One round from the bet to the next round's bets; false when it stops.
    bool Round(std::vector<double>* times)
    {
        client->currentChip = 25;
        client->ChipClick(2, 1);
        client->FinishBet();
        if (!Run([&] { return client->gameState == QJDECIDE && client->hitStandShown && !client->animating; }, 60000,
                times))
            return false;
        client->OnControl(kQjWindowActions, kQjButtonHit);
        return Run([&] { return client->gameState == QJGETWIN; }, 60000, times)
            && Run([&] { return client->clientState == kClientStateCheckBets && !client->animating; }, 60000, times);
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

void BM_RestFrame(benchmark::State& state)
{
    xBenchRestFrame(state, Table());
}
BENCHMARK(BM_RestFrame)->Unit(benchmark::kMicrosecond);

} // namespace
