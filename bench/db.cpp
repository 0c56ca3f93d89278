// Bookings per second of the play-for-fun database: each booking opens
// c2user.db exclusively, reads, writes through to the disk and closes it.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>

#include "corekit/testing/ProcessGlobals.h"
#include "db/CDBConn.h"

namespace {

long SetUpPlayers(CDBConn& db, int players)
{
    long last = 0;
    for (int i = 0; i < players; ++i) {
        c2dbUser user{};
        std::snprintf(user.userName, sizeof(user.userName), "player%d", i);
        std::strcpy(user.password, "pw");
        long ok = 0;
        db.CreateUser(&user, 0, 0, 0, &ok);
        last = user.id;
    }
    return last;
}

void BM_Booking(benchmark::State& state)
{
    xEnsureProcessGlobals();
    xEnterScratchFolder("bench-db");
    std::filesystem::remove("c2user.db");
    CDBConn db;
    db.Init();
    // The booked player sits behind the others, so each booking scans them.
    long id = SetUpPlayers(db, static_cast<int>(state.range(0)));
    long ok = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(db.DecIncUserCash(id, 1.0, 1, 1.5, 2, &ok));
    state.SetItemsProcessed(state.iterations());
    db.Exit();
}

} // namespace

BENCHMARK(BM_Booking)->Arg(1)->Arg(100);
