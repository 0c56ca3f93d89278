// Bookings per second of the play-for-fun database: each booking opens
// c2user.db exclusively, finds the player, writes the record through to the
// disk, closes the file and puts the cash-log record on disk. The anchor is
// the least a booking can cost: the same file opened, locked, the player's
// record read and written through, then closed (no search, no cash log).
// BM_BookingRatio runs both in turn and prints bookings per second against
// the goal and the ratio to the anchor. Run it with TMPDIR on a tmpfs
// (/dev/shm) to measure the program rather than the disk.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "ThreadCpuClock.h"
#include "corekit/SGlobals.h"
#include "corekit/testing/ProcessGlobals.h"
#include "db/CDBConn.h"
#include "db/c2dbRecords.h"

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

// A fresh database with the players; the booked one sits behind the others.
long FreshDatabase(CDBConn& db, int players, bool cashLog)
{
    xEnsureProcessGlobals();
    xEnterScratchFolder("bench-db");
    std::filesystem::remove("c2user.db");
    std::filesystem::remove("offline.log");
    glb->offlineLog = cashLog ? 1 : 0;
    db.Init();
    return SetUpPlayers(db, players);
}

// The anchor's booking: one record read and written through under the lock.
bool RecordRoundTrip(uint32_t index)
{
    const int fd = ::open("c2user.db", O_RDWR | O_DSYNC | O_CLOEXEC);
    if (fd < 0)
        return false;
    unsigned char record[kUserRecordSize];
    const off_t at = static_cast<off_t>(index) * kUserRecordSize;
    bool ok = ::flock(fd, LOCK_EX) == 0 && ::pread(fd, record, sizeof(record), at) == sizeof(record)
        && ::pwrite(fd, record, sizeof(record), at) == sizeof(record);
    return ::close(fd) == 0 && ok;
}

// range(0): players; range(1): 1 with the cash log.
void BM_Booking(benchmark::State& state)
{
    CDBConn db;
    const long id = FreshDatabase(db, static_cast<int>(state.range(0)), state.range(1) != 0);
    long ok = 0;
    for (auto _ : state)
        if (!db.DecIncUserCash(id, 1.0, 1, 1.5, 2, &ok)) {
            state.SkipWithError("booking failed");
            break;
        }
    state.SetItemsProcessed(state.iterations());
    db.Exit();
}

// Bookings and anchor round trips in turn, a batch each per iteration; the
// rates count the thread's processor time (system calls included), which
// other programs on a shared machine do not inflate.
void BM_BookingRatio(benchmark::State& state)
{
    constexpr int kBatch = 64;
    constexpr double kGoal = 20000;
    const int players = static_cast<int>(state.range(0));
    CDBConn db;
    const long id = FreshDatabase(db, players, state.range(1) != 0);
    double bookingSeconds = 0;
    double anchorSeconds = 0;
    long ok = 0;
    for (auto _ : state) {
        const double t0 = xBenchThreadCpuSeconds();
        for (int i = 0; i < kBatch; ++i)
            if (!db.DecIncUserCash(id, 1.0, 1, 1.5, 2, &ok)) {
                state.SkipWithError("booking failed");
                return;
            }
        const double t1 = xBenchThreadCpuSeconds();
        for (int i = 0; i < kBatch; ++i)
            if (!RecordRoundTrip(static_cast<uint32_t>(players - 1))) {
                state.SkipWithError("record round trip failed");
                return;
            }
        const double t2 = xBenchThreadCpuSeconds();
        bookingSeconds += t1 - t0;
        anchorSeconds += t2 - t1;
    }
    db.Exit();
    const double count = static_cast<double>(state.iterations() * kBatch);
    const double bookingRate = bookingSeconds > 0 ? count / bookingSeconds : 0;
    const double anchorRate = anchorSeconds > 0 ? count / anchorSeconds : 0;
    state.counters["bookings_per_s"] = bookingRate;
    state.counters["anchor_per_s"] = anchorRate;
    state.counters["ratio"] = bookingRate > 0 ? anchorRate / bookingRate : 0;
    char label[96];
    std::snprintf(label, sizeof(label), "%.1f k/s, %.2fx the anchor's time (goal %.0f k/s)", bookingRate / 1e3,
                  bookingRate > 0 ? anchorRate / bookingRate : 0, kGoal / 1e3);
    state.SetLabel(label);
}

} // namespace

BENCHMARK(BM_Booking)->ArgsProduct({ { 1, 100, 1000 }, { 0, 1 } });
BENCHMARK(BM_BookingRatio)->ArgsProduct({ { 1, 100, 1000 }, { 0, 1 } });
