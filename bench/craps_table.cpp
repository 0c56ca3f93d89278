// The craps table's frames: both halves of a play-for-fun table with the
// table's window, panel, layout, chips, puck and dice on the off-screen
// screen at 800 x 600 (24 bits), playing scripted rolls: chips on the pass
// line and the field, the bets ended, the dice taken and thrown, the throw
// flown, called and settled on the layout. Each frame is one pass of the
// plug-in's loop: the framework's pass (the table's tick with the window's
// redraw, the windows drawn, the frame presented), the server table's and
// the client table's. The loop's 20 ms a frame runs on the fake clock (the
// frame's sleep moves it on), so every frame carries a real frame's share of
// the animations and the round's pauses cost no real time. Reported: the
// slowest frame of a roll and the mean frame, in milliseconds (every frame
// must stay within the loop's 20 ms), the frames of a roll, and the frame of
// the table at rest between rolls.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "CCrapsClientTable.h"
#include "CCrapsServerTable.h"
#include "TableFrames.h"
#include "common/table/xTableItems.h"
#include "common/testing/CScriptedDB.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/xHandler.h"

namespace {

constexpr long kTableId = 1019;
constexpr long kSeat = 1;
constexpr long kFrameMs = 20;
constexpr int kLimitMs = 60000;
// Every level: minimum 1, maximum 500, odds up to three times.
const long kLimitLevel[kJzLimits] = { 1, 500, 1, 3, 500, 500, 500, 1, 100, 100, 100, 100, 100, 100, 100, 100, 100 };
const long kTimes[kJzTimeLimits] = { 20, 20, 20 };

struct TTable {
    CTableBenchScreen stage { "craps-table-bench" };
    unsigned long player = 0;
    CCrapsServerTable server;
    std::unique_ptr<CCrapsClientTable> client;
    bool ok = false;

    TTable()
    {
        FakeClock::Install();
        SetMinimumFrameTime(kFrameMs);
        SetUpdateTime(kFrameMs);
        glb->offlineLog = 1;
        player = xCreateTestUser("Remy", 1000000);
        long limits[kJzBetLimits] = {};
        for (long level = 0; level < kJzBetLimits / kJzLimits; ++level)
            std::copy(kLimitLevel, kLimitLevel + kJzLimits, limits + level * kJzLimits);
        server.SetBetLimits(limits);
        server.SetTimeLimits(kTimes);
        server.ChooseBetLevel(0);
        server.SetBetTimeout(kTimes[0]);
        server.SetLocalPlayer(player);
        if (!server.InitTable(kTableId, 0, 0, 0, 0))
            return;
        client = std::make_unique<CCrapsClientTable>();
        client->SetPlayerId(player);
        client->SetUserName("Remy");
        if (!client->InitTable(kTableId, 0, 0, 0, 0))
            return;
        client->SetCreateMode(0);
        ok = client->Window() && Run([&] { return client->joinButtons == 1; }, nullptr)
            && client->SetWantToAllocSlot(kSeat + 1) && Run([&] { return client->OwnSeat() == kSeat && BetsOpen(); }, nullptr);
    }

    ~TTable()
    {
        if (client)
            client->ExitTable();
        client.reset();
        server.ExitTable();
        FakeClock::Uninstall();
    }

    bool BetsOpen() const
    {
        return client->clientState == kClientStateCheckBets && client->IsAllowedToBet() && !client->betFinished
            && !client->animating;
    }

    // The plug-in's loop: the framework's pass, whose sleep moves the fake
    // clock on to the next frame, the server table's and the client
    // table's; the shooter answers as soon as he is asked.
    bool Frame()
    {
        const uint32_t start = FakeClock::Now();
        xHandler();
        const bool ran = server.ServerHandler() && client->ClientHandler();
        if (client->shooterAsked)
            client->AnswerShooter(1);
        if (client->styleAsked)
            client->ChooseStyle(1);
        if (FakeClock::Now() == start)
            FakeClock::Advance(1);
        FakeClock::ClearSleeps();
        return ran;
    }

    bool Run(const std::function<bool()>& done, std::vector<double>* times)
    {
        return xRunTableFrames(done, kLimitMs, times, [this] { return Frame(); });
    }

    // One roll from the bets to the next bets; false when it stops.
    bool Round(std::vector<double>* times)
    {
        client->currentChip = 5;
        // The pass line on a come-out roll, the field: each a press and a
        // release.
        for (long code : { 1L, 33L }) {
            client->PressArea(code, 1);
            client->PressArea(code, 0);
        }
        client->FinishBet();
        if (!Run([&] { return client->animating == kJzAnimThrow; }, times))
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
BENCHMARK(BM_RoundFrames)->Iterations(10)->Unit(benchmark::kMillisecond);

// 500 frames are ten seconds of the table at rest: the bets stay open for
// twenty.
void BM_RestFrame(benchmark::State& state)
{
    xBenchRestFrame(state, Table());
}
BENCHMARK(BM_RestFrame)->Iterations(500)->Unit(benchmark::kMicrosecond);

} // namespace
