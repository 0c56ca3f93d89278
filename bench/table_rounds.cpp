// The test game's rounds, headless: its client table and server table in one
// process (play for fun, no drawing), one player on one seat betting every
// round. Reports rounds per second of one core (goal: 20000 and more), with
// the bookings in the file database of play for fun ("file_db") and with the
// player's cash kept in memory, as a game's simulation keeps it
// ("memory_cash").
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>

#include "ThreadSeconds.h"
#include "common/table/client/CClientCreateTable.h"
#include "common/testing/CScriptedDB.h"
#include "common/testing/CTestGame.h"
#include "corekit/testing/ProcessGlobals.h"
#include "corekitcomm/xComm.h"
#include "db/CDBConn.h"

namespace {

constexpr long kTableId = 4243;

// The player's cash in memory: the same results as the file database,
// without its file.
class CMemoryCashDB : public CDBConn {
public:
    long GetUserCash(long userId, double* cash, long* ok) override
    {
        const auto found = m_cash.find(userId);
        if (found == m_cash.end())
            return CDBConn::GetUserCash(userId, cash, ok);
        *cash = found->second;
        *ok = 1;
        return 1;
    }
    long DecIncUserCash(long userId, double loss, long, double win, long, long* ok) override
    {
        double cash = 0;
        if (!GetUserCash(userId, &cash, ok) || !*ok)
            return 0;
        m_cash[userId] = std::round((cash - loss + win) * 100.0) / 100.0;
        return 1;
    }

private:
    std::map<long, double> m_cash;
};

bool StartLibrary()
{
    static const bool started = [] {
        xEnsureProcessGlobals();
        xEnterScratchFolder("bench-table-rounds");
        return xCommStartup(glb, sglb) != 0;
    }();
    return started;
}

void BM_TableRounds(benchmark::State& state, bool memoryCash)
{
    if (!StartLibrary()) {
        state.SkipWithError("the library does not start");
        return;
    }
    // Enough cash for every round the benchmark may play.
    // Google Benchmark calls this more than once; the player (whose making
    // digests a password, slowly) is made once.
    static const unsigned long filePlayer = xCreateTestUser("Filo", 1e6);
    static const unsigned long memoryPlayer = xCreateTestUser("Memo", 1e6);
    const unsigned long player = memoryCash ? memoryPlayer : filePlayer;
    auto server = std::make_unique<CTestGameServer>();
    if (memoryCash)
        server->db = new CMemoryCashDB;
    server->SetLocalPlayer(player);
    server->SetBetTimeout(15);
    auto client = std::make_unique<CTestGameClient>();
    client->SetPlayerId(player);
    client->SetBotMode(1);
    client->autoSeat = 0;
    if (!player || !server->InitTable(kTableId, 0, 0, 0, 0) || !client->InitTable(kTableId, 0, 0, 0, 0)) {
        state.SkipWithError(player ? "the table does not start" : "the player cannot be made");
        return;
    }
    // Until the player sits and the first round is played.
    for (int i = 0; i < 1000 && client->rounds < 1; ++i)
        if (!server->ServerHandler() || !client->ClientHandler())
            break;
    if (client->rounds < 1) {
        state.SkipWithError("no round was played");
        return;
    }
    const long before = client->rounds;
    const double start = ThreadSeconds();
    for (auto _ : state) {
        const long target = client->rounds + 1;
        while (client->rounds < target)
            if (!server->ServerHandler() || !client->ClientHandler()) {
                state.SkipWithError("a pass failed");
                return;
            }
    }
    const double seconds = ThreadSeconds() - start;
    const long played = client->rounds - before;
    state.counters["rounds_per_cpu_second"] = seconds > 0 ? played / seconds : 0;
    client->ExitTable();
    server->ExitTable();
}

BENCHMARK_CAPTURE(BM_TableRounds, file_db, false)->MinTime(2.0);
BENCHMARK_CAPTURE(BM_TableRounds, memory_cash, true)->MinTime(2.0);

} // namespace
