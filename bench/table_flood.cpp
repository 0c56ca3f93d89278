// A server table flooded on its seat-allocation node: 12000 packets that are
// no request, from one link (the client end of this process), then the
// table's passes until the node is empty. Reports the longest pass (goal:
// under 20 ms). "capped" is the table as built, which keeps at most a few
// requests of one link waiting; "uncapped" lifts that cap to show what one
// pass over a long queue costs now that peeking finds each packet by search.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "common/table/server/CServerTableBase.h"
#include "common/table/xTableItems.h"
#include "corekit/testing/ProcessGlobals.h"
#include "corekitcomm/CCommNode.h"
#include "corekitcomm/xComm.h"

namespace {

constexpr long kTableId = 4242;
constexpr const char* kType = "fl";
constexpr int kJunkPackets = 12000;

class CFloodTable : public CServerTableBase {
public:
    long GetSlotCount() override { return 5; }
    const char* GetTableType() override { return kType; }
    long CreatePlayerGame(long, unsigned long) override { return 1; }
    long DeletePlayerGame(long) override { return 1; }
    long ZeroTable() override { return 1; }
    long ServerInit() override { return 1; }
    long ServerExit() override { return 1; }
    long GameHandler() override { return 1; }
    long SendTableInfo() override { return 1; }
    long CheckIncomingBetData() override { return 1; }
    long SlotChanged(long) override { return 1; }
    long SendGameSpecData() override { return 1; }
    long StoreGameData() override { return 1; }
    long RestoreGameData() override { return 1; }
    double GetPlayerTotalBet(unsigned long) override { return 0; }
    long IsPlayerPlaying(unsigned long) override { return 0; }
};

// The globals, a scratch folder for the table's database files and the
// library, once.
bool StartLibrary()
{
    static const bool started = [] {
        xEnsureProcessGlobals();
        xEnterScratchFolder("bench-table-flood");
        return xCommStartup(glb, sglb) != 0;
    }();
    return started;
}

void BM_TableFlood(benchmark::State& state, bool capped)
{
    if (!StartLibrary()) {
        state.SkipWithError("the library does not start");
        return;
    }
    for (auto _ : state) {
        CFloodTable table;
        table.SetLocalPlayer(1);
        if (!table.InitTable(kTableId, 0, 0, 0, 0)) {
            state.SkipWithError("the table does not start");
            return;
        }
        if (!capped)
            table.slotAllocNode->SetMaxWaitingPerLink(0);
        CCommNode client;
        if (!(client.SetId(0) && client.SetName(kType, kSlotAllocNodeSuffix, kTableId, 0, 0)
                && client.InitCommNode(kNodeTypeClient))) {
            state.SkipWithError("the client end does not open");
            return;
        }
        long queued = 0;
        for (int i = 0; i < kJunkPackets; ++i)
            if (client.SendInit() && client.NewItem("Junk", KLONG, static_cast<long>(i), KSTRING, "no request", KEND)
                && client.SendVIVUPacket())
                ++queued;
        double longest = 0;
        long passes = 0;
        // The first passes are the longest; an uncapped queue takes one
        // packet a pass and would run for a long time.
        const long maxPasses = capped ? kJunkPackets : 50;
        while (table.slotAllocNode->IsDataAvailable() && passes < maxPasses) {
            const auto start = std::chrono::steady_clock::now();
            table.ServerHandler();
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            longest = std::max(longest, took.count());
            ++passes;
        }
        state.counters["longest_pass_ms"] = longest;
        state.counters["queued"] = static_cast<double>(queued);
        state.counters["passes"] = static_cast<double>(passes);
        table.ExitTable();
    }
}

BENCHMARK_CAPTURE(BM_TableFlood, capped, true)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TableFlood, uncapped, false)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
