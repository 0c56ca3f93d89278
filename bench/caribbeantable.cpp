// Scripted caribbean stud rounds through the client table and its server
// table in one process, without a window: the player sits, places an ante
// and the jackpot bet, ends his bets, calls and is settled, round after
// round. The framework clock is the fake one (each pass is 20 ms of it), so
// the pauses of the round cost nothing; the real time of every pass of both
// tables is measured. Reports the slowest pass in ms (goal: well within the
// 20 ms of a frame) and the passes of a round.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "CCaribbeanPokerClientTable.h"
#include "CCaribbeanPokerServerTable.h"
#include "common/CPlayerConnection.h"
#include "common/testing/CScriptedDB.h"
#include "common/xTableItems.h"
#include "corekit/ansi/CTimer.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/win/SGlobals.h"
#include "corekitcomm/xComm.h"

namespace {

namespace fs = std::filesystem;

constexpr long kTableId = 1015;
const long kLimits[kVqBetLimits] = { 5, 100, 10, 200 };
const long kTimes[kVqTimeLimits] = { 20, 40 };

void ScriptedRounds(benchmark::State& state)
{
    const fs::path old = fs::current_path();
    const fs::path folder = fs::temp_directory_path() / ("bench_vq_table_" + std::to_string(getpid()));
    fs::create_directories(folder);
    fs::current_path(folder);
    double slowest = 0;
    long passes = 0;
    long rounds = 0;
    bool failed = false;
    {
        CTestGlobals globals;
        FakeClock::Install();
        xCommStartup(glb, sglb);
        glb->offlineLog = 1;
        const unsigned long player = xCreateTestUser("Bench", 1000000);
        CCaribbeanPokerServerTable server;
        server.SetBetLimits(kLimits);
        server.SetTimeLimits(kTimes);
        server.SetLocalJackpot(1);
        server.SetLocalPlayer(player);
        CCaribbeanPokerClientTable client;
        const auto pass = [&] {
            const auto start = std::chrono::steady_clock::now();
            const bool ok = server.ServerHandler() == 1 && (xUpdateObjTimers(), client.ClientHandler() == 1)
                && client.WatchJackpotScroll() == 1;
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            slowest = std::max(slowest, seconds);
            ++passes;
            FakeClock::Advance(20);
            return ok;
        };
        const auto runUntil = [&](const std::function<bool()>& until) {
            for (int i = 0; i < 20000 && !failed; ++i) {
                if (until())
                    return;
                failed = !pass();
            }
            failed = true;
        };
        const auto betsOpen = [&] {
            return client.clientState == kClientStateCheckBets && client.IsAllowedToBet() && !client.betFinished;
        };
        failed = !server.InitTable(kTableId, 0, 0, 0, 0);
        client.SetPlayerId(player);
        client.SetBotMode(1);
        failed = failed || !client.InitTable(kTableId, 0, 0, 0, 0);
        client.SetCreateMode(0);
        runUntil([&] { return client.playerIdsReceived && client.timeDiffDone == 1; });
        if (!failed)
            client.SetWantToAllocSlot(3);
        runUntil([&] { return client.IsOwnSeat(2) && betsOpen(); });
        slowest = 0;
        passes = 0;
        for (auto _ : state) {
            if (failed)
                break;
            client.SetCurrentChip(25);
            client.PressBetArea(3, 1);
            client.PressBetArea(0, 0);
            client.PressBetArea(8, 1);
            client.PressBetArea(0, 0);
            client.FinishBet();
            runUntil([&] { return client.gameState == VQDECIDE && client.buttonsEnabled; });
            client.OnGuiEvent(2, kVqCtrlCall);
            runUntil([&] { return client.roundRunning == 0 && betsOpen(); });
            ++rounds;
        }
        client.ExitTable();
        server.ExitTable();
        xCommClosedown();
        FakeClock::Uninstall();
    }
    fs::current_path(old);
    fs::remove_all(folder);
    if (failed)
        state.SkipWithError("the scripted round did not run through");
    state.counters["slowest_pass_ms"] = slowest * 1000;
    state.counters["passes_per_round"] = rounds ? static_cast<double>(passes) / static_cast<double>(rounds) : 0;
}

BENCHMARK(ScriptedRounds)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
