// The pirate slot's frames: both halves of a play-for-fun table with the
// machines' window, panel, lamps, reels, counters and jackpot text on the
// off-screen screen at 800 x 600 (24 bits), the player's machine taken and
// playing scripted spins: money inserted, four coins bet (which spins), the
// reels run and stop on three rum bottles and the credits count up. Each frame is one pass of the plug-in's loop: the
// framework's pass (timers, animations, the windows drawn, the frame presented), the server table's and the client
// table's. The loop's 20 ms a frame runs on the fake clock. Reported: the slowest frame of a spin and the mean frame,
// in milliseconds (every frame must stay within the loop's 20 ms), the frames of a spin, and the frame of the machines
// at rest with the share of one core it takes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "CVzMachineClientTable.h"
#include "CVzMachineServerTable.h"
#include "TableFrames.h"
#include "Zw2Draws.h"
#include "common/game/machine/CCounters.h"
#include "common/game/machine/CMachineClientMachine.h"
#include "common/game/machine/CMachineScreen.h"
#include "common/testing/CScriptedDB.h"
#include "common/testing/TMachineTableHarness.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/xHandler.h"

namespace {

constexpr long kTableId = 1090003;
constexpr long kFrameMs = 20;
constexpr int kLimitMs = 60000;
constexpr long kMachine = 1;

struct TTable {
    CTableBenchScreen stage { "pirate-frames-bench" };
    unsigned long player = 0;
    CVzMachineServerTable server;
    std::unique_ptr<CVzMachineClientTable> client;
    bool ok = false;

    TTable()
    {
        FakeClock::Install();
        SetMinimumFrameTime(kFrameMs);
        SetUpdateTime(kFrameMs);
        glb->offlineLog = 1;
        player = xCreateTestUser("Ida", 1000000);
        server.SetBetLimits(kTestCoinValues);
        server.SetCoinIndex(0);
        // Every spin draws three A: 40 coins for four.
        server.SetRandom(
            [](uint32_t bound) { return bound == static_cast<uint32_t>(kZw2DrawBound) ? kDrawThreeA : 0u; });
        server.SetLocalPlayer(player);
        if (!server.InitTable(kTableId, 0, 0, 0, 0))
            return;
        client = std::make_unique<CVzMachineClientTable>();
        client->SetPlayerId(player);
        client->SetUserName("Ida");
        if (!client->InitTable(kTableId, 0, 0, 0, 0))
            return;
        client->SetCreateMode(0);
        ok = Run([&] { return client->IsMachineButtonEnabled(kCtlTakeMachine) == 1; }, nullptr)
            && client->Press(kCtlTakeMachine)
            && Run(
                [&] { return client->GetOwnMachine() == kMachine && client->GetVirtualMoney(kMachine) > 0; }, nullptr);
    }

    ~TTable()
    {
        if (client)
            client->ExitTable();
        client.reset();
        server.ExitTable();
        FakeClock::Uninstall();
    }

    bool Frame()
    {
        const uint32_t start = FakeClock::Now();
        xHandler();
        const bool ran = server.ServerHandler() && client->ClientHandler();
        if (FakeClock::Now() == start)
            FakeClock::Advance(1);
        FakeClock::ClearSleeps();
        return ran;
    }

    bool Run(const std::function<bool()>& done, std::vector<double>* times)
    {
        return xRunTableFrames(done, kLimitMs, times, [this] { return Frame(); });
    }

    // One spin from the money insert to the counted win, then the cash-out
    // that frees the credits again; false when it stops.
    bool Round(std::vector<double>* times)
    {
        CMachineClientMachine& machine = *client->Machine(kMachine);
        CCounters* counters = machine.GetScreen() ? machine.GetScreen()->GetCounters() : nullptr;
        if (!counters)
            return false;
        const long spins = client->GetSpinsSeen();
        client->SetCurrentChip(1);
        client->Press(kZw2CtlInsert);
        if (!Run([&] { return client->IsMachineButtonEnabled(kZw2CtlBetMax) == 1; }, times))
            return false;
        client->Press(kZw2CtlBetMax);
        if (!Run([&] { return client->GetSpinsSeen() > spins && !counters->IsRunningUp(); }, times))
            return false;
        client->Press(kZw2CtlCashOut);
        return Run([&] { return machine.GetCredits() == 0 && client->GetOwnMachine() == -1; }, times)
            && client->Press(kCtlTakeMachine) && Run([&] { return client->GetOwnMachine() == kMachine; }, times);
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
// insert-coins signs and the pay tables blink on, the jackpot text stands.
void BM_RestFrame(benchmark::State& state)
{
    xBenchRestFrame(state, Table());
}
BENCHMARK(BM_RestFrame)->Iterations(500)->Unit(benchmark::kMicrosecond);

} // namespace
