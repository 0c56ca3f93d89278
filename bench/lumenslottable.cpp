// The poker reel machine's frames: both halves of a play-for-fun table with
// the machines' window, panel, reels and counters on the off-screen screen
// at 800 x 600 (24 bits), playing scripted rounds on the own machine: a coin
// bet, the first spin, the second spin, the result shown (the counters'
// flash and count-up, the pay table's lights after a win) and the machine
// idle again. Each frame is one pass of the plug-in's loop: the framework's
// pass, the server table's and the client table's, on the fake clock at the
// loop's 20 ms. Reported: the slowest and the mean frame of a round in
// milliseconds (every frame must stay within 20 ms), the frames of a round,
// and the frame of the machines at rest.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "CMLSlotClient.h"
#include "CMLSlotDisplay.h"
#include "CMLSlotScreen.h"
#include "CMLSlotServer.h"
#include "TableFrames.h"
#include "common/testing/CScriptedDB.h"
#include "common/testing/TMachineTableHarness.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/xHandler.h"

namespace {

constexpr long kTableId = 7407;
constexpr long kSeat = 1;

struct TTable : TTableFrames<CMLSlotServer, CMLSlotClient> {
    TTable()
        : TTableFrames("lumenslot-table-bench", kTableId, "Lumi", [](CMLSlotServer& table) {
            if (!table.SetResFileName(kQ7LimitsScript))
                return false;
            table.SetBetLimits(kTestCoinValues);
            table.SetCoinIndex(0);
            return true;
        })
    {
        if (!opened || !client->HasWindow())
            return;
        ok = Run([&] { return client->playerIdsReceived && !client->tableHidden; }, nullptr)
            && client->SetWantToAllocSlot(kSeat + 1)
            && Run([&] { return client->GetOwnSeat() == kSeat && Own().cash > 0; }, nullptr);
        // Two hundred dollars of quarters: enough for every round.
        for (int i = 0; ok && i < 200; ++i)
            ok = client->Press(kQ7CtlInsert) && Run([&] { return server.credits[kSeat] == 4 * (i + 1); }, nullptr);
    }

    CMLSlotClientPlayer& Own() { return *client->Player(kSeat); }

    bool Idle()
    {
        MLSLOTCOUNTER* credits = client->Screen()->Large().Counter(CMLSlotDisplay::kCredits);
        return Own().spinState == 0 && !Own().IsSpinning() && !client->Paytable(kSeat)->IsShown() && credits
            && !credits->IsFlashing() && !credits->IsCounting() && client->IsButtonEnabled(kQ7CtlBetOne);
    }

    // A coin, two spins and the result shown; false when it stops.
    bool Round(std::vector<double>* times)
    {
        if (!client->Press(kQ7CtlBetOne) || !Run([&] { return client->IsButtonEnabled(kQ7CtlSpin) == 1; }, times))
            return false;
        client->Press(kQ7CtlSpin);
        if (!Run([&] { return Own().spinState == 1 && !Own().IsSpinning() && client->IsButtonEnabled(kQ7CtlSpin); },
                times))
            return false;
        client->Press(kQ7CtlSpin);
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

// 500 frames are ten seconds of the machines at rest.
void BM_RestFrame(benchmark::State& state)
{
    xBenchRestFrame(state, Table());
}
BENCHMARK(BM_RestFrame)->Iterations(500)->Unit(benchmark::kMicrosecond);

} // namespace
