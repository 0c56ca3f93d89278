// Bookings per second of the play-for-fun database: each booking opens
// c2user.db exclusively, finds the player, writes the journal entry that
// holds the record and the cash-log record through to the disk, then both
// through the system's cache, and closes the file. The anchor is
// the least a booking can cost: the same file opened, locked, the player's
// record read and written through, then closed (no search, no cash log).
// BM_BookingWall is the headline: wall bookings a second from one process
// and from eight at once, beside SQLite (WAL, synchronous=FULL) in the same
// run on the same disk. BM_BookingRatio runs bookings in turn with the
// anchor and SQLite and prints processor-time rates (the program's own
// cost, which a busy disk does not change) and wall rates. Run them with
// TMPDIR on a tmpfs (/dev/shm) to measure the program rather than the disk.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

#if CASINO_HAVE_SQLITE
#include <sqlite3.h>
#endif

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
    std::filesystem::remove("c2user.jnl");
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

#if CASINO_HAVE_SQLITE
// The outside anchor: the same booking in SQLite in WAL mode with
// synchronous=FULL, which puts every committed transaction on disk: the
// balance changed and the cash-log row added in one transaction.
class CSqliteBooking {
public:
    ~CSqliteBooking()
    {
        sqlite3_finalize(m_update);
        sqlite3_finalize(m_log);
        sqlite3_close(m_db);
    }

    bool Open(int players)
    {
        std::filesystem::remove("anchor.sqlite");
        std::filesystem::remove("anchor.sqlite-wal");
        std::filesystem::remove("anchor.sqlite-shm");
        if (sqlite3_open("anchor.sqlite", &m_db) != SQLITE_OK
            || !Run("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                    "CREATE TABLE users(id INTEGER PRIMARY KEY, name TEXT, cash INTEGER);"
                    "CREATE TABLE cashlog(kind INTEGER, time INTEGER, user INTEGER, amount INTEGER, code INTEGER,"
                    " win INTEGER, code2 INTEGER);"))
            return false;
        if (!Run("BEGIN"))
            return false;
        for (int i = 0; i < players; ++i) {
            char sql[128];
            std::snprintf(sql, sizeof(sql), "INSERT INTO users VALUES(%d, 'player%d', 100000000);", i + 1, i);
            if (!Run(sql))
                return false;
        }
        m_user = players;
        return Run("COMMIT")
            && sqlite3_prepare_v2(m_db, "UPDATE users SET cash = cash - ?1 + ?2 WHERE id = ?3 AND cash >= ?1", -1,
                   &m_update, nullptr) == SQLITE_OK
            && sqlite3_prepare_v2(m_db, "INSERT INTO cashlog VALUES(2, ?1, ?2, ?3, 1, ?4, 2)", -1, &m_log, nullptr)
            == SQLITE_OK;
    }

    bool Book()
    {
        if (!Run("BEGIN IMMEDIATE"))
            return false;
        sqlite3_bind_int64(m_update, 1, 100);
        sqlite3_bind_int64(m_update, 2, 150);
        sqlite3_bind_int64(m_update, 3, m_user);
        bool ok = sqlite3_step(m_update) == SQLITE_DONE && sqlite3_changes(m_db) == 1;
        sqlite3_reset(m_update);
        sqlite3_bind_int64(m_log, 1, static_cast<sqlite3_int64>(std::time(nullptr)));
        sqlite3_bind_int64(m_log, 2, m_user);
        sqlite3_bind_int64(m_log, 3, 100);
        sqlite3_bind_int64(m_log, 4, 150);
        ok = ok && sqlite3_step(m_log) == SQLITE_DONE;
        sqlite3_reset(m_log);
        return Run(ok ? "COMMIT" : "ROLLBACK") && ok;
    }

    // Another process's connection to the database Open made.
    bool Join(int players)
    {
        m_user = players;
        return sqlite3_open("anchor.sqlite", &m_db) == SQLITE_OK && sqlite3_busy_timeout(m_db, 60000) == SQLITE_OK
            && Run("PRAGMA synchronous=FULL;")
            && sqlite3_prepare_v2(m_db, "UPDATE users SET cash = cash - ?1 + ?2 WHERE id = ?3 AND cash >= ?1", -1,
                   &m_update, nullptr) == SQLITE_OK
            && sqlite3_prepare_v2(m_db, "INSERT INTO cashlog VALUES(2, ?1, ?2, ?3, 1, ?4, 2)", -1, &m_log, nullptr)
            == SQLITE_OK;
    }

private:
    bool Run(const char* sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_update = nullptr;
    sqlite3_stmt* m_log = nullptr;
    long m_user = 0;
};
#endif

double WallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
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

// Bookings, anchor round trips and (where SQLite is there) SQLite bookings
// in turn, a batch each per iteration. The rates count the thread's
// processor time (system calls included), which other programs on a shared
// machine do not inflate; the wall rates add the waits for the disk.
void BM_BookingRatio(benchmark::State& state)
{
    constexpr int kBatch = 64;
    [[maybe_unused]] constexpr double kGoal = 20000;
    const int players = static_cast<int>(state.range(0));
    CDBConn db;
    const long id = FreshDatabase(db, players, state.range(1) != 0);
#if CASINO_HAVE_SQLITE
    CSqliteBooking sqlite;
    if (!sqlite.Open(players)) {
        state.SkipWithError("SQLite does not open");
        return;
    }
#endif
    double bookingSeconds = 0;
    double anchorSeconds = 0;
    double sqliteSeconds = 0;
    double bookingWall = 0;
    double sqliteWall = 0;
    long ok = 0;
    for (auto _ : state) {
        const double w0 = WallSeconds();
        const double t0 = xBenchThreadCpuSeconds();
        for (int i = 0; i < kBatch; ++i)
            if (!db.DecIncUserCash(id, 1.0, 1, 1.5, 2, &ok)) {
                state.SkipWithError("booking failed");
                return;
            }
        const double t1 = xBenchThreadCpuSeconds();
        const double w1 = WallSeconds();
        for (int i = 0; i < kBatch; ++i)
            if (!RecordRoundTrip(static_cast<uint32_t>(players - 1))) {
                state.SkipWithError("record round trip failed");
                return;
            }
        const double t2 = xBenchThreadCpuSeconds();
#if CASINO_HAVE_SQLITE
        const double w2 = WallSeconds();
        for (int i = 0; i < kBatch; ++i)
            if (!sqlite.Book()) {
                state.SkipWithError("SQLite booking failed");
                return;
            }
        sqliteWall += WallSeconds() - w2;
#endif
        const double t3 = xBenchThreadCpuSeconds();
        bookingSeconds += t1 - t0;
        anchorSeconds += t2 - t1;
        sqliteSeconds += t3 - t2;
        bookingWall += w1 - w0;
    }
    db.Exit();
    const double count = static_cast<double>(state.iterations() * kBatch);
    auto rate = [count](double seconds) { return seconds > 0 ? count / seconds : 0; };
    const double bookingRate = rate(bookingSeconds);
    const double anchorRate = rate(anchorSeconds);
    state.counters["bookings_per_s"] = bookingRate;
    state.counters["anchor_per_s"] = anchorRate;
    state.counters["ratio"] = bookingRate > 0 ? anchorRate / bookingRate : 0;
    state.counters["bookings_wall_per_s"] = rate(bookingWall);
    char label[160];
#if CASINO_HAVE_SQLITE
    const double sqliteRate = rate(sqliteSeconds);
    state.counters["sqlite_per_s"] = sqliteRate;
    state.counters["sqlite_wall_per_s"] = rate(sqliteWall);
    std::snprintf(label, sizeof(label), "%.1f k/s, %.2fx the anchor's time, SQLite %.1f k/s (wall %.1f vs %.1f k/s)",
        bookingRate / 1e3, bookingRate > 0 ? anchorRate / bookingRate : 0, sqliteRate / 1e3, rate(bookingWall) / 1e3,
        rate(sqliteWall) / 1e3);
#else
    std::snprintf(label, sizeof(label), "%.1f k/s, %.2fx the anchor's time (goal %.0f k/s)", bookingRate / 1e3,
        bookingRate > 0 ? anchorRate / bookingRate : 0, kGoal / 1e3);
#endif
    state.SetLabel(label);
}

// Runs book(count) in each of `processes` children at once and returns the
// wall seconds from the start to the last child's end (0 if one failed).
template <typename TBook>
double WallOfProcesses(int processes, int count, TBook book)
{
    const double start = WallSeconds();
    std::vector<pid_t> children;
    for (int p = 0; p < processes; ++p) {
        const pid_t child = fork();
        if (child == 0)
            _exit(book(count) ? 0 : 1);
        if (child < 0)
            return 0;
        children.push_back(child);
    }
    bool ok = true;
    for (pid_t child : children) {
        int status = 0;
        ok = waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0 && ok;
    }
    return ok ? WallSeconds() - start : 0;
}

// The headline: bookings a second as the player and the casino wait for
// them (wall time, the disk's waits included), each booking on disk before
// it returns, from one process and from eight at once on one database,
// beside SQLite (WAL, synchronous=FULL) doing the same booking (balance and
// cash-log row in one transaction) in the same run on the same disk. The
// two take turns, so that a neighbour's load falls on both.
// range(0): processes.
void BM_BookingWall(benchmark::State& state)
{
    constexpr int kPlayers = 1000;
    constexpr int kPerProcess = 400;
    const int processes = static_cast<int>(state.range(0));
    long id = 0;
    {
        CDBConn db;
        id = FreshDatabase(db, kPlayers, true);
        db.Exit();
    }
#if CASINO_HAVE_SQLITE
    {
        CSqliteBooking sqlite;
        if (!sqlite.Open(kPlayers)) {
            state.SkipWithError("SQLite does not open");
            return;
        }
    }
#endif
    double ours = 0;
    double theirs = 0;
    for (auto _ : state) {
        const double wall = WallOfProcesses(processes, kPerProcess, [id](int count) {
            CDBConn db;
            if (!db.Init())
                return false;
            long ok = 0;
            bool booked = true;
            for (int i = 0; i < count && booked; ++i)
                booked = db.DecIncUserCash(id, 1.0, 1, 1.5, 2, &ok) != 0;
            if (!booked)
                std::fprintf(stderr, "booking failed: %s\n", glb ? glb->errorText : "");
            db.Exit();
            return booked;
        });
        if (wall <= 0) {
            state.SkipWithError("a booking process failed");
            return;
        }
        ours += wall;
#if CASINO_HAVE_SQLITE
        const double sqliteWall = WallOfProcesses(processes, kPerProcess, [](int count) {
            CSqliteBooking sqlite;
            if (!sqlite.Join(kPlayers))
                return false;
            bool booked = true;
            for (int i = 0; i < count && booked; ++i)
                booked = sqlite.Book();
            return booked;
        });
        if (sqliteWall <= 0) {
            state.SkipWithError("an SQLite booking process failed");
            return;
        }
        theirs += sqliteWall;
#endif
    }
    const double count = static_cast<double>(state.iterations()) * processes * kPerProcess;
    const double rate = ours > 0 ? count / ours : 0;
    state.counters["bookings_wall_per_s"] = rate;
    char label[160];
#if CASINO_HAVE_SQLITE
    const double sqliteRate = theirs > 0 ? count / theirs : 0;
    state.counters["sqlite_wall_per_s"] = sqliteRate;
    std::snprintf(label, sizeof(label), "%d process(es): %.0f bookings/s, SQLite %.0f/s (%.2fx SQLite's rate)",
        processes, rate, sqliteRate, sqliteRate > 0 ? rate / sqliteRate : 0);
#else
    std::snprintf(label, sizeof(label), "%d process(es): %.0f bookings/s", processes, rate);
#endif
    state.SetLabel(label);
}

} // namespace

BENCHMARK(BM_BookingWall)->Arg(1)->Arg(8)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Booking)->ArgsProduct({ { 1, 100, 1000 }, { 0, 1 } });
BENCHMARK(BM_BookingRatio)->ArgsProduct({ { 1, 100, 1000 }, { 0, 1 } });
