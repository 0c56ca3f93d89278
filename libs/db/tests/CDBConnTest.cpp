#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FailingWrites.h"
#include "SyncWatch.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/win/CLockedFile.h"
#include "corekit/xRandom.h"
#include "db/CDBConn.h"
#include "db/c2dbPassword.h"

namespace {

constexpr const char* kOfflineLogFile = "offline.log";

// An independent reader of the database files: raw bytes at the offsets the
// file formats give, little-endian, without the production decoders.
std::vector<uint8_t> ReadAll(const char* name)
{
    std::ifstream in(name, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int32_t Le32(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<int32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24));
}

int64_t Le64(const std::vector<uint8_t>& b, size_t at)
{
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | b[at + i];
    return static_cast<int64_t>(v);
}

double LeDouble(const std::vector<uint8_t>& b, size_t at)
{
    uint64_t bits = static_cast<uint64_t>(Le64(b, at));
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

std::string Text(const std::vector<uint8_t>& b, size_t at, size_t width)
{
    std::string s(reinterpret_cast<const char*>(b.data() + at), width);
    return s.substr(0, s.find('\0'));
}

c2dbUser MakeUser(const char* name, const char* password, const char* nick = "")
{
    c2dbUser user{};
    std::strncpy(user.userName, name, sizeof(user.userName) - 1);
    std::strncpy(user.password, password, sizeof(user.password) - 1);
    std::strncpy(user.nick, nick, sizeof(user.nick) - 1);
    std::strncpy(user.email, "player@example.org", sizeof(user.email) - 1);
    user.gender = 1;
    user.icon = 7;
    user.optionFlag = 1;
    return user;
}

} // namespace

class CDBConnTest : public CGlobalsTest {
protected:
    void SetUp() override
    {
        CGlobalsTest::SetUp();
        ASSERT_EQ(db.Init(), 1);
        DrainErrors();
    }
    void TearDown() override
    {
        db.Exit();
        CDBConn::SetLockWaitLimit(10000);
        CGlobalsTest::TearDown();
    }

    std::vector<std::string> DrainErrors()
    {
        std::vector<std::string> texts;
        while (TDBError* e = db.GetNextError()) {
            EXPECT_EQ(e->length, static_cast<int32_t>(std::strlen(e->text)));
            texts.emplace_back(e->text);
            delete e;
        }
        return texts;
    }

    long Create(const char* name, const char* password, const char* nick = "")
    {
        c2dbUser user = MakeUser(name, password, nick);
        long ok = -1;
        EXPECT_EQ(db.CreateUser(&user, 0, 0, 0, &ok), 1);
        EXPECT_EQ(ok, 1);
        return user.id;
    }

    // Each change, with its write failing after `written` bytes, fails and
    // leaves its file byte for byte as it was.
    template <class TCase> void FailEachWrite(const TCase& cases, std::initializer_list<size_t> written, int error)
    {
        for (size_t bytes : written) {
            for (const auto& c : cases) {
                SCOPED_TRACE(::testing::Message() << c.what << ", " << bytes << " bytes written");
                const std::vector<uint8_t> before = ReadAll(c.file);
                FailingWrites::Arm(bytes, error);
                EXPECT_EQ(c.change(db), 0);
                FailingWrites::Disarm();
                EXPECT_EQ(FailingWrites::Failures(), 1);
                EXPECT_EQ(ReadAll(c.file), before);
                EXPECT_FALSE(DrainErrors().empty());
            }
        }
    }

    // The raw record of SetUpRecords reads back whole.
    void ExpectStoredVarStore()
    {
        void* data = nullptr;
        long length = 0, ok = 0;
        ASSERT_EQ(db.ReadRaw(9, "varStore", 0, &data, &length, &ok), 1);
        EXPECT_EQ(length, 10);
        xFreeMem(data, nullptr, 0);
    }

    // A child process books, book(its store, i) for the i-th time, and
    // reports each booking done; after `limit` bookings (none when 0) it
    // waits. It is killed once `wanted` bookings were reported and `delay`
    // microseconds more have passed. The bookings it reported in all.
    static int KillBooker(const std::function<bool(CDBConn&, int)>& book, int wanted, useconds_t delay, int limit)
    {
        int pipeFds[2];
        if (pipe(pipeFds) != 0)
            return -1;
        pid_t pid = fork();
        if (pid == 0) {
            close(pipeFds[0]);
            CDBConn child;
            child.Init();
            for (int i = 0; limit == 0 || i < limit; ++i) {
                char one = 1;
                if (book(child, i) && write(pipeFds[1], &one, 1) != 1)
                    _exit(2);
            }
            for (;;)
                pause();
        }
        close(pipeFds[1]);
        int seen = 0;
        char byte;
        while (seen < wanted && read(pipeFds[0], &byte, 1) == 1)
            ++seen;
        usleep(delay);
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        while (read(pipeFds[0], &byte, 1) == 1)
            ++seen;
        close(pipeFds[0]);
        return seen;
    }

    // The store with the cash log on and one player, alice, who has cash.
    long LoggedPlayer(double cash)
    {
        db.Exit();
        glb->offlineLog = 1;
        EXPECT_EQ(db.Init(), 1);
        const long id = Create("alice", "a");
        long ok = 0;
        EXPECT_EQ(db.IncUserCash(id, cash, 1, &ok, 0), 1);
        return id;
    }

    // The change the cash log's records make to the user's balance, in
    // cents, read at the offsets of the log's format.
    long long LoggedCents(long id)
    {
        const std::vector<uint8_t> log = ReadAll("offline.log");
        long long change = 0;
        for (size_t at = 0; at < log.size();) {
            const size_t size = log[at] == 2 ? 33 : 21;
            EXPECT_LE(at + size, log.size()) << "a record cut short at byte " << at;
            if (at + size > log.size())
                break;
            if (Le32(log, at + 5) == id)
                change += log[at] == 0 ? Le64(log, at + 9)
                    : log[at] == 1    ? -Le64(log, at + 9)
                                      : Le64(log, at + 21) - Le64(log, at + 9);
            at += size;
        }
        return change;
    }

    double Cash(long id)
    {
        double cash = -1;
        long ok = 0;
        EXPECT_EQ(db.GetUserCash(id, &cash, &ok), 1);
        return cash;
    }

    CDBConn db;
};

TEST_F(CDBConnTest, MissingUserFileIsCreatedEmpty)
{
    long id = 0, found = 7;
    EXPECT_EQ(db.GetUserId("nobody", &id, &found), 1);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(DrainErrors(), std::vector<std::string>{"User not found"});
    EXPECT_TRUE(ReadAll("c2user.db").empty());
    EXPECT_EQ(db.GetUserId(nullptr, &id, &found), 0);
    EXPECT_EQ(DrainErrors(), std::vector<std::string>{"GetUserId: No user name specified"});
}

TEST_F(CDBConnTest, TheFilesAreTheirOwnersAlone)
{
    // What the files hold (passwords, money, the cash log) is nobody
    // else's: they are made readable and writable by their owner only, and
    // a file made open to others before is closed to them when it is used.
    db.Exit();
    glb->offlineLog = 1;
    { std::ofstream("c2table.db", std::ios::binary); }
    ASSERT_EQ(::chmod("c2table.db", 0644), 0);
    const mode_t mask = ::umask(0);
    ASSERT_EQ(db.Init(), 1);
    long id = Create("alice", "a");
    long ok = 0;
    ASSERT_EQ(db.IncUserCash(id, 1.0, 501, &ok, 0), 1);
    c2dbTable table {};
    table.id = 1001;
    table.owner = id;
    long random = 0;
    db.CreateTable(&table, id, &random, &ok);
    const uint8_t data[] = { 1, 2, 3 };
    ASSERT_EQ(db.WriteRaw(1, 1001, "varStore", 0, data, sizeof(data), &ok), 1);
    ::umask(mask);
    for (const char* name : { "c2user.db", "c2table.db", "c2dbraw.db", "offline.log" }) {
        struct stat status {};
        ASSERT_EQ(::stat(name, &status), 0) << name;
        EXPECT_EQ(status.st_mode & 0777, 0600u) << name;
    }
}

TEST_F(CDBConnTest, UserRecordLayoutOnDisk)
{
    long id = Create("alice", "secret", "ali");
    ASSERT_GE(id, 1);
    ASSERT_LE(id, 65535);
    long ok = 0;
    ASSERT_EQ(db.IncUserCash(id, 12.345, 3, &ok, 0), 1);

    std::vector<uint8_t> bytes = ReadAll("c2user.db");
    ASSERT_EQ(bytes.size(), 720u);
    EXPECT_EQ(Le32(bytes, 0), id);
    EXPECT_DOUBLE_EQ(LeDouble(bytes, 8), 12.35); // whole cents
    EXPECT_EQ(Text(bytes, 20, 21), "alice");
    EXPECT_EQ(bytes[41], 0x01); // the password is a salted digest, never the text
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()).find("secret"), std::string::npos);
    EXPECT_EQ(Text(bytes, 355, 61), "player@example.org");
    EXPECT_EQ(Text(bytes, 416, 21), "ali");
    EXPECT_EQ(Le32(bytes, 448), 1);
    EXPECT_EQ(Le32(bytes, 456), 7);
    EXPECT_EQ(Le32(bytes, 712), 1);
}

TEST_F(CDBConnTest, CreateAndLogin)
{
    long alice = Create("alice", "secret");
    long bob = Create("bob", "hunter2", "bobby");
    EXPECT_NE(alice, bob);

    c2dbUser again = MakeUser("alice", "other");
    long ok = -1;
    EXPECT_EQ(db.CreateUser(&again, 0, 0, 0, &ok), 1);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(DrainErrors(), std::vector<std::string>{"Username is already used by another user"});

    struct Case { const char* name; const char* password; long ok; const char* error; };
    const Case cases[] = {
        {"alice", "secret", 1, nullptr},
        {"alice", "Secret", 0, "Incorrect password specified"},
        {"Alice", "secret", 0, "Unable to find user"}, // names compare with case
        {"carol", "secret", 0, "Unable to find user"},
        {"bob", "hunter2", 1, nullptr},
    };
    for (const Case& c : cases) {
        long id = 0;
        ok = -1;
        EXPECT_EQ(db.UserLogin(c.name, c.password, 0, 0, 0, &id, nullptr, 0, 0, &ok), 1) << c.name;
        EXPECT_EQ(ok, c.ok) << c.name << "/" << c.password;
        if (c.ok) {
            EXPECT_EQ(id, std::string(c.name) == "alice" ? alice : bob);
        }
        std::vector<std::string> errors = DrainErrors();
        if (c.error)
            EXPECT_EQ(errors, std::vector<std::string>{c.error});
        else
            EXPECT_TRUE(errors.empty());
    }
    EXPECT_EQ(db.UserLogin(nullptr, "x", 0, 0, 0, nullptr, nullptr, 0, 0, &ok), 0);
    EXPECT_EQ(DrainErrors(), std::vector<std::string>{"UserLogin:username or password is invalid (NULL)"});

    long id = 0, found = 0;
    EXPECT_EQ(db.GetUserIdNick("bobby", &id, &found), 1);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(id, bob);
    char name[21] = {};
    char* buffer = name;
    EXPECT_EQ(db.GetUserName(bob, &buffer, &ok), 1);
    EXPECT_STREQ(name, "bob");
}

TEST_F(CDBConnTest, ClearPasswordOfAnOlderFileMovesToDigestOnLogin)
{
    long id = Create("old", "x");
    // Put a clear password into the record, as an older file holds it.
    {
        std::vector<uint8_t> bytes = ReadAll("c2user.db");
        std::memset(bytes.data() + 41, 0, 21);
        std::memcpy(bytes.data() + 41, "plain", 5);
        std::ofstream("c2user.db", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    long ok = 0, got = 0;
    EXPECT_EQ(db.UserLogin("old", "wrong", 0, 0, 0, &got, nullptr, 0, 0, &ok), 1);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(ReadAll("c2user.db")[41], 'p');
    EXPECT_EQ(db.UserLogin("old", "plain", 0, 0, 0, &got, nullptr, 0, 0, &ok), 1);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(got, id);
    EXPECT_EQ(ReadAll("c2user.db")[41], 0x01);
    EXPECT_EQ(db.UserLogin("old", "plain", 0, 0, 0, &got, nullptr, 0, 0, &ok), 1);
    EXPECT_EQ(ok, 1);
}

TEST_F(CDBConnTest, Bookings)
{
    long id = Create("player", "pw");
    long ok = -1;
    EXPECT_EQ(db.SetUserCash(id, 100.0, &ok), 1);

    struct Case { const char* what; int kind; double amount; double win; long result; double after; };
    const Case cases[] = {
        {"increase", 0, 10.25, 0, 1, 110.25},
        {"decrease", 1, 0.25, 0, 1, 110.00},
        {"decrease past zero is refused", 1, 110.01, 0, 0, 110.00},
        {"decrease to exactly zero", 1, 110.0, 0, 1, 0.0},
        {"settle with a covering win", 2, 5.0, 7.5, 1, 2.5},
        {"settle below zero is refused", 2, 10.0, 1.0, 0, 2.5},
        {"amounts are whole cents", 0, 0.005, 0, 1, 2.51},
        {"sub-cent sums do not drift", 0, 0.1, 0, 1, 2.61},
        {"not a number is refused", 0, std::nan(""), 0, 0, 2.61},
        {"infinity is refused", 1, -INFINITY, 0, 0, 2.61},
    };
    for (const Case& c : cases) {
        ok = -1;
        long result = c.kind == 0   ? db.IncUserCash(id, c.amount, 1, &ok, 0)
                      : c.kind == 1 ? db.DecUserCash(id, c.amount, 1, &ok, 0)
                                    : db.DecIncUserCash(id, c.amount, 1, c.win, 2, &ok);
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(ok, c.result) << c.what; // a refused booking never reports success
        EXPECT_DOUBLE_EQ(Cash(id), c.after) << c.what;
        std::vector<std::string> errors = DrainErrors();
        if (c.result == 0 && c.kind != 0 && std::isfinite(c.amount)) {
            EXPECT_EQ(errors, std::vector<std::string>{"DecUserCash:Not enough money to decrease cashamount"}) << c.what;
        }
    }
    EXPECT_EQ(db.IncUserCash(4242424, 1.0, 1, &ok, 0), 0);
    EXPECT_EQ(DrainErrors(), std::vector<std::string>{"GetUserCash:Unable to find user: id=4242424"});
}

// A balance that is no number (a damaged record): money taken is refused,
// money added books onto nothing.
TEST_F(CDBConnTest, ADamagedBalanceTakesMoneyAddedAndRefusesMoneyTaken)
{
    const long id = Create("player", "pw");
    {
        // The first record's cash is the double at byte 8 of c2user.db.
        std::fstream file("c2user.db", std::ios::binary | std::ios::in | std::ios::out);
        const double nan = std::nan("");
        file.seekp(8);
        file.write(reinterpret_cast<const char*>(&nan), sizeof(nan));
    }
    long ok = -1;
    EXPECT_EQ(db.DecUserCash(id, 1.0, 1, &ok, 0), 0);
    EXPECT_EQ(db.DecIncUserCash(id, 1.0, 1, 5.0, 2, &ok), 0);
    EXPECT_EQ(ok, 0);
    DrainErrors();
    EXPECT_EQ(db.IncUserCash(id, 10.5, 1, &ok, 0), 1);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(Cash(id), 10.5);
}

// Look-ups read the user file in large pieces and remember where each user
// stood: users on either side of a piece's end are found by id and by name,
// and a file rearranged by another program between two bookings still gets
// each booking on the right record.
TEST_F(CDBConnTest, LookupsFindEveryUserWhereverTheFileHoldsIt)
{
    constexpr int kUsers = 100; // more than one piece of records
    std::vector<long> ids;
    for (int i = 0; i < kUsers; ++i)
        ids.push_back(Create(("player" + std::to_string(i)).c_str(), "pw"));
    long ok = 0;
    for (int i : { 0, 1, 90, 91, 92, kUsers - 1 }) {
        SCOPED_TRACE(i);
        ASSERT_EQ(db.IncUserCash(ids[i], i + 1, 1, &ok, 0), 1);
        const std::vector<uint8_t> bytes = ReadAll("c2user.db");
        EXPECT_EQ(Le32(bytes, static_cast<size_t>(i) * 720), ids[i]);
        EXPECT_DOUBLE_EQ(LeDouble(bytes, static_cast<size_t>(i) * 720 + 8), i + 1);
        long userId = 0;
        long unused = 0;
        EXPECT_EQ(db.UserLogin(("player" + std::to_string(i)).c_str(), "pw", 0, 0, 0, &userId, &unused, 0, 0, &ok), 1);
        EXPECT_EQ(userId, ids[i]);
    }
    EXPECT_EQ(Cash(ids[5]), 0);

    // Another program swaps the first and the last record.
    std::vector<uint8_t> bytes = ReadAll("c2user.db");
    std::swap_ranges(bytes.begin(), bytes.begin() + 720, bytes.end() - 720);
    {
        std::ofstream out("c2user.db", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    ASSERT_EQ(db.IncUserCash(ids[0], 100, 1, &ok, 0), 1);
    ASSERT_EQ(db.IncUserCash(ids[kUsers - 1], 1000, 1, &ok, 0), 1);
    bytes = ReadAll("c2user.db");
    const size_t last = static_cast<size_t>(kUsers - 1) * 720;
    EXPECT_EQ(Le32(bytes, 0), ids[kUsers - 1]);
    EXPECT_DOUBLE_EQ(LeDouble(bytes, 8), kUsers + 1000);
    EXPECT_EQ(Le32(bytes, last), ids[0]);
    EXPECT_DOUBLE_EQ(LeDouble(bytes, last + 8), 1 + 100);
    EXPECT_TRUE(DrainErrors().empty());
}

TEST_F(CDBConnTest, AmountsAreNeverNegativeNorBeyondTheLimit)
{
    long id = Create("player", "pw");
    long ok = -1;
    ASSERT_EQ(db.SetUserCash(id, 10.0, &ok), 1);
    DrainErrors();
    enum { kSet, kInc, kDec, kSettle };
    struct Case {
        const char* what;
        int kind;
        double amount;
        double win;
        const char* error;
    };
    const Case cases[] = {
        { "huge increase overflows when rounded", kInc, 1e307, 0, "IncUserCash:Invalid amount" },
        { "huge balance overflows when rounded", kSet, 1e308, 0, "SetUserCash:Invalid cash amount" },
        { "increase beyond the limit", kInc, 1e12 + 1, 0, "IncUserCash:Invalid amount" },
        { "balance beyond the limit", kSet, 1e12 + 0.01, 0, "SetUserCash:Invalid cash amount" },
        { "result beyond the limit", kInc, 1e12, 0, "IncUserCash:The cash amount would pass the limit" },
        { "win beyond the limit", kSettle, 0, 2e12, "DecIncUserCash:Invalid amount" },
        { "negative increase", kInc, -50, 0, "IncUserCash:Invalid amount" },
        { "negative decrease", kDec, -50, 0, "DecUserCash:Invalid amount" },
        { "negative loss", kSettle, -50, 0, "DecIncUserCash:Invalid amount" },
        { "negative win", kSettle, 0, -5, "DecIncUserCash:Invalid amount" },
        { "negative balance", kSet, -0.01, 0, "SetUserCash:Invalid cash amount" },
        { "not a number", kSet, std::nan(""), 0, "SetUserCash:Invalid cash amount" },
    };
    for (const Case& c : cases) {
        ok = -1;
        long result = c.kind == kSet ? db.SetUserCash(id, c.amount, &ok)
            : c.kind == kInc         ? db.IncUserCash(id, c.amount, 1, &ok, 0)
            : c.kind == kDec         ? db.DecUserCash(id, c.amount, 1, &ok, 0)
                                     : db.DecIncUserCash(id, c.amount, 1, c.win, 2, &ok);
        EXPECT_EQ(result, 0) << c.what;
        EXPECT_NE(ok, 1) << c.what;
        EXPECT_EQ(DrainErrors(), std::vector<std::string> { c.error }) << c.what;
        EXPECT_EQ(LeDouble(ReadAll("c2user.db"), 8), 10.0) << c.what;
    }
    // The limit itself is a valid amount and balance.
    EXPECT_EQ(db.SetUserCash(id, 0, &ok), 1);
    EXPECT_EQ(db.IncUserCash(id, 1e12, 1, &ok, 0), 1);
    EXPECT_EQ(Cash(id), 1e12);
    EXPECT_EQ(db.DecIncUserCash(id, 1e12, 1, 0.5, 2, &ok), 1);
    EXPECT_EQ(Cash(id), 0.5);
}

namespace {

// One change of a stored record, and what it must leave when its write fails
// part-way: the file byte for byte as before.
struct TWriteCase {
    const char* what;
    const char* file;
    std::function<long(CDBConn&)> change;
};

void SetUpRecords(CDBConn& db, long* player)
{
    c2dbUser user = MakeUser("player", "pw");
    long ok = 0;
    ASSERT_EQ(db.CreateUser(&user, 0, 0, 0, &ok), 1);
    *player = user.id;
    ASSERT_EQ(db.SetUserCash(user.id, 100.0, &ok), 1);
    c2dbTable table {};
    table.id = 501;
    table.owner = 7;
    long random = 0;
    ASSERT_EQ(db.CreateTable(&table, 7, &random, &ok), 1);
    ASSERT_EQ(db.WriteRaw(9, 0, "varStore", 0, "0123456789", 10, &ok), 1);
}

} // namespace

TEST_F(CDBConnTest, AWriteThatFailsPartWayLeavesTheOldRecord)
{
    long player = 0;
    SetUpRecords(db, &player);
    const TWriteCase cases[] = {
        { "increase", "c2user.db", [&](CDBConn& d) { long ok; return d.IncUserCash(player, 5, 1, &ok, 0); } },
        { "settle", "c2user.db", [&](CDBConn& d) { long ok; return d.DecIncUserCash(player, 5, 1, 20, 2, &ok); } },
        { "set", "c2user.db", [&](CDBConn& d) { long ok; return d.SetUserCash(player, 12345.67, &ok); } },
        { "table owner", "c2table.db", [](CDBConn& d) { long ok; return d.SetTableOwner(501, 8, &ok); } },
        { "raw delete", "c2dbraw.db", [](CDBConn& d) { long ok; return d.DeleteRaw(9, "varStore", 0, &ok); } },
    };
    FailEachWrite(cases, { 0, 3, 12 }, EIO);
    // Everything still reads and books.
    EXPECT_EQ(Cash(player), 100.0);
    long ok = 0;
    EXPECT_EQ(db.IncUserCash(player, 5, 1, &ok, 0), 1);
    EXPECT_EQ(Cash(player), 105.0);
    ExpectStoredVarStore();
}

TEST_F(CDBConnTest, AFailedAppendLeavesTheFilesUsable)
{
    long player = 0;
    SetUpRecords(db, &player);
    // A full disk: part of the record goes down, then no more.
    const TWriteCase cases[] = {
        { "new user", "c2user.db", [](CDBConn& d) {
             c2dbUser user = MakeUser("second", "pw");
             long ok = 0;
             return d.CreateUser(&user, 0, 0, 0, &ok);
         } },
        { "new table", "c2table.db", [](CDBConn& d) {
             c2dbTable table {};
             table.id = 502;
             table.owner = 8;
             long random = 0, ok = 0;
             return d.CreateTable(&table, 8, &random, &ok);
         } },
        { "new raw record", "c2dbraw.db", [](CDBConn& d) {
             long ok = 0;
             return d.WriteRaw(9, 0, "reconnectLog", 3, "packet text", 12, &ok);
         } },
    };
    FailEachWrite(cases, { 0, 30, 45 }, ENOSPC);
    // Once there is room again, the same appends work and the old records
    // are all there.
    for (const TWriteCase& c : cases)
        EXPECT_EQ(c.change(db), 1) << c.what;
    EXPECT_EQ(DrainErrors(), std::vector<std::string> {});
    long id = 0, found = 0;
    EXPECT_EQ(db.GetUserId("second", &id, &found), 1);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(Cash(player), 100.0);
    long count = 0, ok = 0;
    EXPECT_EQ(db.CountRaw(9, "reconnectLog", &count, &ok), 1);
    EXPECT_EQ(count, 1);
    ExpectStoredVarStore();
}

TEST_F(CDBConnTest, UpdateUserInfoRules)
{
    long alice = Create("alice", "a");
    Create("bob", "b");
    c2dbUser record{};
    c2dbUser* buffer = &record;
    long ok = 0;
    ASSERT_EQ(db.GetUserInfo(alice, &buffer, &ok), 1);
    std::strcpy(record.city, "Springfield");
    EXPECT_EQ(db.UpdateUserInfo(alice, &record, &ok), 1);
    EXPECT_EQ(ok, 1);
    // The digest read back is stored unchanged, so the password still works.
    long id = 0;
    EXPECT_EQ(db.UserLogin("alice", "a", 0, 0, 0, &id, nullptr, 0, 0, &ok), 1);
    EXPECT_EQ(ok, 1);

    c2dbUser other = record;
    other.cash = 1000.0;
    EXPECT_EQ(db.UpdateUserInfo(alice, &other, &ok), 0);
    EXPECT_EQ(ok, 0);
    other = record;
    std::strcpy(other.userName, "bob");
    EXPECT_EQ(db.UpdateUserInfo(alice, &other, &ok), 1);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(db.UpdateUserInfo(alice + 1, &record, &ok), 0);
    std::vector<std::string> errors = DrainErrors();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], "UpdateUserInfo:Cash amount do not match existing database value, userid =" + std::to_string(alice));
    EXPECT_EQ(errors[1], "Username is already used by another user");
    EXPECT_EQ(errors[2], "UpdateUserInfo:The userid in the structure is not the same specified to the function");

    // A new typed password is stored as a digest.
    record.cash = Cash(alice);
    std::memset(record.password, 0, sizeof(record.password));
    std::strcpy(record.password, "newpass");
    EXPECT_EQ(db.UpdateUserInfo(alice, &record, &ok), 1);
    EXPECT_EQ(db.UserLogin("alice", "newpass", 0, 0, 0, &id, nullptr, 0, 0, &ok), 1);
    EXPECT_EQ(ok, 1);
}

TEST_F(CDBConnTest, Tables)
{
    c2dbTable table{};
    table.id = 401;
    table.owner = 77;
    std::memcpy(table.data, "options", 7);
    long random = -1, ok = -1;
    EXPECT_EQ(db.CreateTable(&table, 77, &random, &ok), 1);
    EXPECT_EQ(ok, 1);
    EXPECT_GE(random, 0);
    EXPECT_LT(random, 10000000);

    EXPECT_EQ(db.CreateTable(&table, 77, &random, &ok), 1);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(DrainErrors(), std::vector<std::string>{"Tableid already exists"});
    EXPECT_EQ(db.CreateTable(&table, 78, &random, &ok), 0);
    c2dbTable zero = table;
    zero.id = 0;
    EXPECT_EQ(db.CreateTable(&zero, 77, &random, &ok), 0);
    EXPECT_STREQ(glb->error.GetError(nullptr), "CreateTable:Tableid is set to zero");

    c2dbTable second = table;
    second.id = 402;
    second.owner = 88;
    ASSERT_EQ(db.CreateTable(&second, 88, &random, &ok), 1);
    // Another table of the same owner is refused.
    EXPECT_EQ(db.SetTableOwner(402, 77, &ok), 0);
    EXPECT_EQ(db.SetTableOwner(402, 99, &ok), 1);
    EXPECT_EQ(ok, 1);
    second.owner = 99;
    second.data[0] = 'X';
    EXPECT_EQ(db.UpdateTableInfo(402, &second, &ok), 1);
    EXPECT_EQ(ok, 1);
    second.owner = 5;
    EXPECT_EQ(db.UpdateTableInfo(402, &second, &ok), 0);
    DrainErrors();

    std::vector<uint8_t> bytes = ReadAll("c2table.db");
    ASSERT_EQ(bytes.size(), 176u);
    EXPECT_EQ(Le32(bytes, 0), 401);
    EXPECT_EQ(Le32(bytes, 4), 77);
    EXPECT_EQ(Text(bytes, 8, 80), "options");
    EXPECT_EQ(Le32(bytes, 88), 402);
    EXPECT_EQ(Le32(bytes, 92), 99);
    EXPECT_EQ(bytes[96], 'X');

    // A record freed with id -1 is reused.
    bytes[0] = bytes[1] = bytes[2] = bytes[3] = 0xFF;
    std::ofstream("c2table.db", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    c2dbTable third = table;
    third.id = 403;
    EXPECT_EQ(db.CreateTable(&third, 77, &random, &ok), 1);
    bytes = ReadAll("c2table.db");
    EXPECT_EQ(bytes.size(), 176u);
    EXPECT_EQ(Le32(bytes, 0), 403);
}

// Owner 0 is no owner: tables that nobody owns (the casino's own, or the
// open tables of one loopback casino) take their options and their owner
// whatever other unowned tables there are. An owner still owns one table.
TEST_F(CDBConnTest, TablesWithoutAnOwnerDoNotCollide)
{
    long random = 0, ok = 0;
    for (int32_t id : { 601, 602 }) {
        c2dbTable table {};
        table.id = id;
        ASSERT_EQ(db.CreateTable(&table, 0, &random, &ok), 1);
        ASSERT_EQ(ok, 1);
    }
    c2dbTable options {};
    options.id = 602;
    std::memcpy(options.data, "opened", 6);
    EXPECT_EQ(db.UpdateTableInfo(602, &options, &ok), 1) << ::testing::PrintToString(DrainErrors());
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(db.SetTableOwner(601, 0, &ok), 1) << ::testing::PrintToString(DrainErrors());
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(db.SetTableOwner(601, 42, &ok), 1);
    EXPECT_EQ(db.SetTableOwner(602, 42, &ok), 0);
    DrainErrors();
    const std::vector<uint8_t> bytes = ReadAll("c2table.db");
    ASSERT_EQ(bytes.size(), 176u);
    EXPECT_EQ(Le32(bytes, 4), 42);
    EXPECT_EQ(Le32(bytes, 92), 0);
    EXPECT_EQ(Text(bytes, 96, 80), "opened");
}

TEST_F(CDBConnTest, RawRecords)
{
    long ok = 0, exists = -1, count = -1;
    const char data[] = "reconnect log bytes";
    EXPECT_EQ(db.WriteRaw(1234, 0, "reconnectLog", 0, data, sizeof(data), &ok), 1);
    EXPECT_EQ(db.WriteRaw(1234, 0, "reconnectLog", 1, data, 5, &ok), 1);
    EXPECT_EQ(db.WriteRaw(1234, 0, "varStore", 0, nullptr, 0, &ok), 1);
    EXPECT_EQ(db.WriteRaw(1234, 0, "reconnectLog", 0, data, 3, &ok), 0);
    EXPECT_EQ(DrainErrors(), std::vector<std::string>{"WriteRaw: Identifier already exists"});

    EXPECT_EQ(db.CheckExistingRaw(1234, "reconnectLog", 1, &exists), 1);
    EXPECT_EQ(exists, 1);
    EXPECT_EQ(db.CheckExistingRaw(1234, "reconnectLog", 2, &exists), 1);
    EXPECT_EQ(exists, 0);
    EXPECT_EQ(db.CountRaw(1234, "reconnectLog", &count, &ok), 1);
    EXPECT_EQ(count, 2);

    void* read = nullptr;
    long length = -1;
    ASSERT_EQ(db.ReadRaw(1234, "reconnectLog", 0, &read, &length, &ok), 1);
    ASSERT_EQ(length, static_cast<long>(sizeof(data)));
    EXPECT_EQ(std::memcmp(read, data, sizeof(data)), 0);
    xFreeMem(read, nullptr, 0);
    ASSERT_EQ(db.ReadRaw(1234, "varStore", 0, &read, &length, &ok), 1);
    EXPECT_EQ(length, 0);
    xFreeMem(read, nullptr, 0);

    std::vector<uint8_t> bytes = ReadAll("c2dbraw.db");
    ASSERT_EQ(bytes.size(), 3 * 40 + sizeof(data) + 5);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()), 4), "RWDB");
    EXPECT_EQ(Le32(bytes, 4), 1);
    EXPECT_EQ(Le32(bytes, 8), 1234);
    EXPECT_EQ(Le32(bytes, 12), static_cast<int32_t>(sizeof(data)));
    EXPECT_EQ(Text(bytes, 16, 20), "reconnectLog");
    EXPECT_EQ(Le32(bytes, 36), 0);

    size_t before = bytes.size();
    EXPECT_EQ(db.DeleteRaw(1234, "reconnectLog", 0, &ok), 1);
    bytes = ReadAll("c2dbraw.db");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()), 4), "RWDB");
    EXPECT_EQ(Le32(bytes, 4), 0);
    EXPECT_EQ(Le32(bytes, 12), static_cast<int32_t>(sizeof(data))); // length kept, space kept
    for (size_t i = 16; i < 40 + sizeof(data); ++i)
        EXPECT_EQ(bytes[i], 0) << i;
    EXPECT_EQ(db.WriteRaw(1234, 0, "reconnectLog", 0, data, 4, &ok), 1);
    EXPECT_EQ(ReadAll("c2dbraw.db").size(), before + 44);
    EXPECT_EQ(db.DeleteRawAnyKey2(1234, "reconnectLog", &ok), 1);
    EXPECT_EQ(db.CountRaw(1234, "reconnectLog", &count, &ok), 1);
    EXPECT_EQ(count, 0);

    EXPECT_EQ(db.WriteRaw(1, 0, "identifier-of-20-chr", 0, data, 1, &ok), 0);
    EXPECT_EQ(DrainErrors(), std::vector<std::string>{"WriteRaw: Type1 identifier is to long"});
}

TEST_F(CDBConnTest, DamagedRawFilesFailCleanly)
{
    struct Case { const char* what; std::vector<uint8_t> bytes; const char* error; };
    std::vector<uint8_t> good(40, 0);
    std::memcpy(good.data(), "RWDB", 4);
    good[4] = 1;
    good[12] = 8; // claims 8 data bytes
    std::vector<uint8_t> badTag = good;
    badTag[0] = 'X';
    badTag.resize(48);
    std::vector<uint8_t> negative = good;
    negative[15] = 0x80;
    const Case cases[] = {
        {"short header", std::vector<uint8_t>(17, 'R'), "ReadRaw: Unable to read whole header"},
        {"wrong tag", badTag, "ReadRaw: Corrupt header"},
        {"length past the end", good, "ReadRaw: Corrupt header"},
        {"negative length", negative, "ReadRaw: Corrupt header"},
    };
    for (const Case& c : cases) {
        std::ofstream("c2dbraw.db", std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(c.bytes.data()), c.bytes.size());
        void* data = nullptr;
        long length = 0, ok = 0;
        EXPECT_EQ(db.ReadRaw(0, "", 0, &data, &length, &ok), 0) << c.what;
        EXPECT_EQ(DrainErrors(), std::vector<std::string>{c.error}) << c.what;
        // A damaged file is not written to.
        EXPECT_EQ(db.WriteRaw(5, 0, "new", 0, "x", 1, &ok), 0) << c.what;
        EXPECT_EQ(ReadAll("c2dbraw.db"), c.bytes) << c.what;
        DrainErrors();
    }
}

TEST_F(CDBConnTest, DamagedUserFileIsNotWrittenTo)
{
    Create("alice", "a");
    std::vector<uint8_t> bytes = ReadAll("c2user.db");
    bytes.resize(720 + 100, 0x5A);
    std::ofstream("c2user.db", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    c2dbUser user = MakeUser("bob", "b");
    long ok = -1;
    EXPECT_EQ(db.CreateUser(&user, 0, 0, 0, &ok), 0);
    EXPECT_EQ(ok, 0);
    std::vector<std::string> errors = DrainErrors();
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back(), "Unable to create user");
    EXPECT_EQ(ReadAll("c2user.db"), bytes);
}

// The user file damaged under an open store: the checkpoint at Exit cannot
// read it. Its reason comes through the current error and nothing stays
// queued (a queue nobody reads again).
TEST_F(CDBConnTest, ACheckpointThatFailsAtExitSaysWhyAndLeavesNoQueue)
{
    Create("alice", "a");
    std::vector<uint8_t> bytes = ReadAll("c2user.db");
    bytes.resize(100);
    std::ofstream("c2user.db", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    DrainErrors();
    glb->error.Clear();
    EXPECT_EQ(db.Exit(), 1);
    EXPECT_NE(std::string(glb->error.GetError(nullptr)).find("CDBConn::Exit: UsrLoadUserInfo"), std::string::npos)
        << glb->error.GetError(nullptr);
    EXPECT_EQ(db.GetNextError(), nullptr);
}

TEST_F(CDBConnTest, BusyFileWaitsThenGivesUp)
{
    long id = Create("alice", "a");
    CLockedFile holder;
    ASSERT_EQ(holder.TryOpen("c2user.db"), CLockedFile::EOpen::Ok);
    CDBConn::SetLockWaitLimit(200);
    FakeClock::ClearSleeps();
    double cash = 0;
    long ok = 0;
    EXPECT_EQ(db.GetUserCash(id, &cash, &ok), 0);
    EXPECT_EQ(FakeClock::Sleeps(), (std::vector<uint32_t>{50, 50, 50, 50}));
    EXPECT_EQ(DrainErrors(),
              std::vector<std::string>{"UsrFileOpenDbFile: Failed to open database file (still in use after 200 ms)"});
    holder.Close();
    EXPECT_EQ(db.GetUserCash(id, &cash, &ok), 1);
}

TEST_F(CDBConnTest, OfflineLogRecordsEachBookingInCents)
{
    db.Exit();
    glb->offlineLog = 1;
    ASSERT_EQ(db.Init(), 1);
    long id = Create("alice", "a");
    long ok = 0;
    ASSERT_EQ(db.IncUserCash(id, 12.34, 501, &ok, 0), 1);
    ASSERT_EQ(db.DecUserCash(id, 2.34, 502, &ok, 0), 1);
    ASSERT_EQ(db.DecIncUserCash(id, 5.0, 503, 7.25, 504, &ok), 1);
    ASSERT_EQ(db.DecUserCash(id, 1000.0, 505, &ok, 0), 0); // refused: not logged
    ASSERT_EQ(db.SetUserCash(id, 1.0, &ok), 1);            // not a booking: not logged
    // Each record is on disk once its booking returned.
    std::vector<uint8_t> log = ReadAll("offline.log");
    ASSERT_EQ(log.size(), 21u + 21u + 33u);
    EXPECT_EQ(log[0], 0);
    EXPECT_EQ(Le32(log, 5), id);
    EXPECT_EQ(Le64(log, 9), 1234);
    EXPECT_EQ(Le32(log, 17), 501);
    EXPECT_EQ(log[21], 1);
    EXPECT_EQ(Le64(log, 30), 234);
    EXPECT_EQ(log[42], 2);
    EXPECT_EQ(Le64(log, 51), 500);
    EXPECT_EQ(Le32(log, 59), 503);
    EXPECT_EQ(Le64(log, 63), 725);
    EXPECT_EQ(Le32(log, 71), 504);
}

// A power cut right after a booking returns loses neither the user's record
// nor the booking's cash-log record: one write per booking goes straight to
// the disk, the journal entry that holds both.
TEST_F(CDBConnTest, EachBookingIsOnDiskWhenItReturns)
{
    db.Exit();
    glb->offlineLog = 1;
    ASSERT_EQ(db.Init(), 1);
    long id = Create("alice", "a");
    Create("bob", "b");
    struct TCase {
        const char* what;
        std::function<long(CDBConn&)> book;
    };
    const TCase cases[] = {
        { "increase", [&](CDBConn& d) { long ok; return d.IncUserCash(id, 10, 1, &ok, 0); } },
        { "decrease", [&](CDBConn& d) { long ok; return d.DecUserCash(id, 2.5, 2, &ok, 0); } },
        { "settle", [&](CDBConn& d) { long ok; return d.DecIncUserCash(id, 1, 3, 4.25, 4, &ok); } },
        { "jackpot settle", [&](CDBConn& d) { long ok; return d.MJIncUserCash(9, id, 1, 5, 2, 6, 0, 0, &ok); } },
    };
    SyncWatch::Reset();
    const size_t journal = ReadAll("c2user.jnl").size();
    EXPECT_EQ(journal, 257u * 1024u) << "made at its full size";
    for (const TCase& c : cases) {
        const int through = SyncWatch::WritesThrough("c2user.jnl");
        const int timesRead = SyncWatch::TimesRead();
        ASSERT_EQ(c.book(db), 1) << c.what;
        EXPECT_EQ(SyncWatch::WritesThrough("c2user.jnl"), through + 1) << c.what;
        EXPECT_EQ(SyncWatch::TimesRead(), timesRead) << c.what << ": no file's times read, no second disk write";
        EXPECT_EQ(SyncWatch::WritesThrough("c2user.db"), 0) << c.what;
        EXPECT_EQ(SyncWatch::WritesThrough("offline.log"), 0) << c.what;
        EXPECT_EQ(SyncWatch::SyncedSize("offline.log"), -1) << c.what << ": no wait for the disk but the journal's";
        EXPECT_EQ(ReadAll("c2user.jnl").size(), journal) << c.what << ": written in place";
    }
    EXPECT_EQ(ReadAll("offline.log").size(), 21u + 21u + 33u + 33u);
    EXPECT_TRUE(DrainErrors().empty());

    // A cash log at its size limit refuses the record, which is reported;
    // the booking stands and its entry holds no cash-log record.
    const std::vector<uint8_t> logged = ReadAll("offline.log");
    std::filesystem::resize_file("offline.log", 0x100000);
    long ok = 0;
    EXPECT_EQ(db.IncUserCash(id, 1, 7, &ok, 0), 1);
    std::vector<std::string> errors = DrainErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("size limit"), std::string::npos) << errors[0];
    EXPECT_DOUBLE_EQ(Cash(id), 10 - 2.5 - 1 + 4.25 - 1 + 2 + 1);
    EXPECT_EQ(ReadAll("offline.log").size(), 0x100000u);
    std::filesystem::resize_file("offline.log", logged.size());
    EXPECT_DOUBLE_EQ(Cash(id), 10 - 2.5 - 1 + 4.25 - 1 + 2 + 1);
    EXPECT_EQ(ReadAll("offline.log"), logged);
    EXPECT_TRUE(DrainErrors().empty());

    // A journal entry that cannot be written (nothing of it, or part of it)
    // fails the booking before either file is touched, and the next holder
    // alone puts nothing back.
    db.Exit();
    glb->offlineLog = 0;
    for (size_t bytes : { 0, 300 }) {
        SCOPED_TRACE(::testing::Message() << bytes << " bytes of the entry written");
        ASSERT_EQ(db.Init(), 1);
        const double before = Cash(id);
        const std::vector<uint8_t> users = ReadAll("c2user.db");
        const std::vector<uint8_t> entries = ReadAll("c2user.jnl");
        FailingWrites::Arm(bytes, EIO);
        EXPECT_EQ(db.IncUserCash(id, 1, 8, &ok, 0), 0);
        FailingWrites::Disarm();
        EXPECT_EQ(FailingWrites::Failures(), 1);
        errors = DrainErrors();
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors[0].find("journal"), std::string::npos) << errors[0];
        EXPECT_EQ(ReadAll("c2user.db"), users);
        if (bytes == 0) {
            EXPECT_EQ(ReadAll("c2user.jnl"), entries);
        }
        EXPECT_DOUBLE_EQ(Cash(id), before);
        db.Exit();
        ASSERT_EQ(db.Init(), 1);
        EXPECT_DOUBLE_EQ(Cash(id), before);
        EXPECT_TRUE(DrainErrors().empty());
        db.Exit();
    }
}

// The record's write fails after the booking's journal entry reached the
// disk: the booking fails, the files are as they were, and the entry is dead,
// so the next holder alone (after the booker went without closing) does not
// make the booking anyway.
TEST_F(CDBConnTest, ABookingWhoseRecordCannotBeWrittenAfterItsEntryNeverComesBack)
{
    const long id = LoggedPlayer(50);
    db.Exit();
    const std::vector<uint8_t> users = ReadAll("c2user.db");
    const std::vector<uint8_t> log = ReadAll("offline.log");

    const struct {
        const char* what;
        std::function<long(CDBConn&)> book;
    } kCases[] = {
        { "increase", [&](CDBConn& d) { long done; return d.IncUserCash(id, 10, 2, &done, 0); } },
        { "settle", [&](CDBConn& d) { long done; return d.DecIncUserCash(id, 5, 3, 20, 4, &done); } },
        { "set", [&](CDBConn& d) { long done; return d.SetUserCash(id, 999, &done); } },
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        pid_t pid = fork();
        if (pid == 0) {
            CDBConn child;
            child.Init();
            double cash = -1;
            long done = 0;
            if (!child.GetUserCash(id, &cash, &done) || cash != 50)
                _exit(3);
            while (child.GetNextError()) {
            }
            // The entry goes down whole; the record's write after it fails.
            FailingWrites::Arm(1024, EIO);
            const long booked = c.book(child);
            FailingWrites::Disarm();
            const bool reported = child.GetNextError() != nullptr;
            const bool unchanged = child.GetUserCash(id, &cash, &done) && cash == 50;
            _exit(booked == 0 && FailingWrites::Failures() == 1 && reported && unchanged ? 0 : 1); // no Exit
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the booking failed, was reported and left the balance";
        EXPECT_EQ(ReadAll("c2user.db"), users);
        EXPECT_EQ(ReadAll("offline.log"), log);
        ASSERT_EQ(db.Init(), 1);
        EXPECT_DOUBLE_EQ(Cash(id), 50);
        EXPECT_EQ(ReadAll("c2user.db"), users);
        EXPECT_EQ(ReadAll("offline.log"), log);
        EXPECT_TRUE(DrainErrors().empty());
        db.Exit();
    }
}

// A holder killed after its booking's journal entry, before the files got
// the booking: the next holder to take the lock, while another still holds
// the journal, makes the booking whole from the entry.
TEST_F(CDBConnTest, ABookingCutShortAfterItsEntryIsMadeWholeByTheNextLock)
{
    const long id = LoggedPlayer(50);
    long ok = 0;
    const std::vector<uint8_t> users = ReadAll("c2user.db");
    const std::vector<uint8_t> log = ReadAll("offline.log");
    ASSERT_EQ(db.DecIncUserCash(id, 5, 3, 20, 4, &ok), 1);
    const std::vector<uint8_t> wantUsers = ReadAll("c2user.db");
    const std::vector<uint8_t> wantLog = ReadAll("offline.log");
    ASSERT_EQ(wantLog.size(), log.size() + 33u);

    const struct {
        const char* what;
        bool recordWritten;
    } kCases[] = { { "killed before the record", false }, { "killed between the record and the log", true } };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t>& heldUsers = c.recordWritten ? wantUsers : users;
        std::ofstream(kOfflineLogFile, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(log.data()), static_cast<std::streamsize>(log.size()));
        std::ofstream("c2user.db", std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(heldUsers.data()), static_cast<std::streamsize>(heldUsers.size()));
        EXPECT_DOUBLE_EQ(Cash(id), 65);
        EXPECT_EQ(ReadAll("c2user.db"), wantUsers);
        EXPECT_EQ(ReadAll(kOfflineLogFile), wantLog);
        EXPECT_EQ(LoggedCents(id), 6500);
        EXPECT_TRUE(DrainErrors().empty());
    }
}

// The system goes down after bookings returned, before their files reached
// the disk: the files hold what they held at the last checkpoint, the
// journal every entry. The next holder puts every booking back, cash-log
// records included, and ignores an entry the crash cut short.
TEST_F(CDBConnTest, BookingsThatReturnedSurviveLosingWhatWasNotOnDisk)
{
    FakeClock::Uninstall();
    db.Exit();
    glb->offlineLog = 1;
    ASSERT_EQ(db.Init(), 1);
    const long id = Create("alice", "a");
    const long other = Create("bob", "b");
    long ok = 0;
    ASSERT_EQ(db.IncUserCash(id, 5, 1, &ok, 0), 1);
    db.Exit(); // checkpoint: what the disk holds
    const std::vector<uint8_t> diskUsers = ReadAll("c2user.db");
    const std::vector<uint8_t> diskLog = ReadAll("offline.log");

    pid_t pid = fork();
    if (pid == 0) {
        CDBConn child;
        child.Init();
        long done = 0;
        bool good = child.IncUserCash(id, 10, 2, &done, 0) && child.DecUserCash(id, 2.5, 3, &done, 0)
            && child.DecIncUserCash(other, 0, 4, 7.75, 5, &done) && child.IncUserCash(id, 0.01, 6, &done, 0);
        c2dbUser carol = MakeUser("carol", "c");
        good = good && child.CreateUser(&carol, 0, 0, 0, &done) && done == 1;
        _exit(good ? 0 : 1); // no Exit: nothing is put on disk but the journal
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::vector<uint8_t> wantUsers = ReadAll("c2user.db");
    const std::vector<uint8_t> wantLog = ReadAll("offline.log");
    ASSERT_EQ(wantUsers.size(), 3u * 720u);
    ASSERT_EQ(wantLog.size(), diskLog.size() + 21u + 21u + 33u + 21u);
    std::vector<uint8_t> journal = ReadAll("c2user.jnl");
    ASSERT_EQ(journal.size(), 257u * 1024u);
    {
        std::ofstream users("c2user.db", std::ios::binary | std::ios::trunc);
        users.write(reinterpret_cast<const char*>(diskUsers.data()), static_cast<std::streamsize>(diskUsers.size()));
        std::ofstream log("offline.log", std::ios::binary | std::ios::trunc);
        log.write(reinterpret_cast<const char*>(diskLog.data()), static_cast<std::streamsize>(diskLog.size()));
        // Slot 6, after the child's five entries: an entry the crash cut
        // short (its first 300 bytes, numbered for the slot).
        std::vector<uint8_t> cut = journal;
        std::copy(journal.begin() + 1024, journal.begin() + 1024 + 300, cut.begin() + 6 * 1024);
        cut[6 * 1024 + 8] = 6;
        std::ofstream slots("c2user.jnl", std::ios::binary | std::ios::trunc);
        slots.write(reinterpret_cast<const char*>(cut.data()), static_cast<std::streamsize>(cut.size()));
    }
    ASSERT_EQ(db.Init(), 1);
    EXPECT_DOUBLE_EQ(Cash(id), 5 + 10 - 2.5 + 0.01);
    EXPECT_DOUBLE_EQ(Cash(other), 7.75);
    EXPECT_EQ(ReadAll("c2user.db"), wantUsers);
    EXPECT_EQ(ReadAll("offline.log"), wantLog);
    long carolId = 0, found = 0;
    EXPECT_EQ(db.GetUserId("carol", &carolId, &found), 1);
    EXPECT_EQ(found, 1);
    EXPECT_TRUE(DrainErrors().empty());

    // Once put back, the journal starts over: its entries are dead and a
    // later holder alone puts nothing back.
    db.Exit();
    {
        std::ofstream users("c2user.db", std::ios::binary | std::ios::trunc);
        users.write(reinterpret_cast<const char*>(diskUsers.data()), static_cast<std::streamsize>(diskUsers.size()));
    }
    ASSERT_EQ(db.Init(), 1);
    EXPECT_DOUBLE_EQ(Cash(id), 5);
    db.Exit();

    // An entry whose CRC fails (a write that failed) is passed over; the
    // entries behind it still count, each holding its whole record.
    {
        std::ofstream users("c2user.db", std::ios::binary | std::ios::trunc);
        users.write(reinterpret_cast<const char*>(diskUsers.data()), static_cast<std::streamsize>(diskUsers.size()));
        journal[2 * 1024 + 30] ^= 0x40; // inside the second entry's record
        std::ofstream damaged("c2user.jnl", std::ios::binary | std::ios::trunc);
        damaged.write(reinterpret_cast<const char*>(journal.data()), static_cast<std::streamsize>(journal.size()));
    }
    ASSERT_EQ(db.Init(), 1);
    EXPECT_DOUBLE_EQ(Cash(id), 5 + 10 - 2.5 + 0.01);
    EXPECT_DOUBLE_EQ(Cash(other), 7.75);
    FakeClock::Install();
}

// A holder that keeps no cash log (a user process, whose program books
// nothing) and is the first to open the journal after a booker was killed
// puts back the booker's entries, cash-log records included, and goes on:
// the cash log it opened for them stays its own until it is done with them.
TEST_F(CDBConnTest, AHolderWithoutACashLogPutsBackAKilledBookersEntriesAndGoesOn)
{
    FakeClock::Uninstall();
    db.Exit();
    glb->offlineLog = 1;
    ASSERT_EQ(db.Init(), 1);
    const long id = Create("alice", "a");
    db.Exit();
    pid_t pid = fork();
    if (pid == 0) {
        CDBConn booker;
        long done = 0;
        const bool booked = booker.Init() && booker.IncUserCash(id, 10, 2, &done, 0) && done == 1;
        _exit(booked ? 0 : 1); // no Exit: the entry is never put back by its holder
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The next holder keeps no cash log; it must not wait for itself.
    glb->offlineLog = 0;
    pid = fork();
    if (pid == 0) {
        alarm(20);
        CDBConn reader;
        double cash = 0;
        long ok = 0;
        const bool read = reader.Init() && reader.GetUserCash(id, &cash, &ok) && ok && cash == 10;
        reader.Exit();
        _exit(read ? 0 : 1);
    }
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the holder without a cash log " << (WIFSIGNALED(status) ? "hung" : "failed");
    glb->offlineLog = 1;
    ASSERT_EQ(db.Init(), 1);
    EXPECT_DOUBLE_EQ(Cash(id), 10);
    FakeClock::Install();
}

TEST_F(CDBConnTest, NoOfflineLogWhenSwitchedOff)
{
    long id = Create("alice", "a");
    long ok = 0;
    db.IncUserCash(id, 1.0, 1, &ok, 0);
    EXPECT_TRUE(ReadAll("offline.log").empty());
    EXPECT_FALSE(std::ifstream("offline.log").good());
}

TEST_F(CDBConnTest, ErrorTextsOver924CharactersAreReplaced)
{
    std::string longText(925, 'e');
    xDBHandleError("%s", longText.c_str());
    std::string fits(924, 'f');
    xDBHandleError("%s", fits.c_str());
    std::vector<std::string> errors = DrainErrors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "CRITICAL ERROR: The real error msg is to big.");
    EXPECT_EQ(errors[1], fits);
}

TEST_F(CDBConnTest, UninitialisedStoreRefusesUserOperations)
{
    CDBConn fresh;
    long ok = 0;
    double cash = 0;
    EXPECT_EQ(fresh.GetUserCash(1, &cash, &ok), 0);
    EXPECT_TRUE(DrainErrors().empty());
    long exists = 0;
    EXPECT_EQ(fresh.CheckExistingRaw(1, "x", 0, &exists), 1); // raw records work without Init
}

namespace {

// Books `count` increments of one cent in a child process.
pid_t SpawnBooker(long id, int count)
{
    pid_t pid = fork();
    if (pid == 0) {
        CDBConn child;
        child.Init();
        long ok = 0;
        int failures = 0;
        for (int i = 0; i < count; ++i)
            if (!child.IncUserCash(id, 0.01, 1, &ok, 0))
                ++failures;
        _exit(failures == 0 ? 0 : 1);
    }
    return pid;
}

} // namespace

TEST_F(CDBConnTest, ConcurrentBookingsFromTwoProcessesLoseNothing)
{
    // The children sleep for real while the file is busy.
    FakeClock::Uninstall();
    long id = Create("shared", "s");
    constexpr int kEach = 300;
    pid_t a = SpawnBooker(id, kEach);
    pid_t b = SpawnBooker(id, kEach);
    long ok = 0;
    for (int i = 0; i < kEach; ++i)
        ASSERT_EQ(db.DecIncUserCash(id, 0.0, 1, 0.01, 2, &ok), 1);
    int status = 0;
    ASSERT_EQ(waitpid(a, &status, 0), a);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(waitpid(b, &status, 0), b);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_DOUBLE_EQ(Cash(id), 3 * kEach * 0.01);
    FakeClock::Install();
}

TEST_F(CDBConnTest, KilledBookerLeavesAConsistentFile)
{
    FakeClock::Uninstall();
    long id = Create("victim", "v");
    Create("neighbour", "n");
    const int seen = KillBooker(
        [id](CDBConn& child, int) {
            long ok = 0;
            return child.IncUserCash(id, 1.0, 1, &ok, 0) != 0;
        },
        40, 0, 0);

    std::vector<uint8_t> bytes = ReadAll("c2user.db");
    EXPECT_EQ(bytes.size(), 2u * 720u);
    double cash = Cash(id);
    // The last booking may have landed just before its report.
    EXPECT_TRUE(cash == seen || cash == seen + 1) << cash << " vs " << seen;
    long found = 0, other = 0;
    EXPECT_EQ(db.GetUserId("neighbour", &other, &found), 1);
    EXPECT_EQ(found, 1);
    FakeClock::Install();
}

// The booker is killed and the system goes down with it: c2user.db holds
// only what its last checkpoint put on disk, and still every booking reported
// done comes back from the journal.
TEST_F(CDBConnTest, KilledBookerAndLostCacheLoseNoReportedBooking)
{
    FakeClock::Uninstall();
    const long id = Create("victim", "v");
    Create("neighbour", "n");
    db.Exit(); // checkpoint: what the disk holds
    const std::vector<uint8_t> disk = ReadAll("c2user.db");
    // Fewer bookings than a checkpoint takes: the disk holds none of the
    // child's but through the journal.
    const int seen = KillBooker(
        [id](CDBConn& child, int) {
            long ok = 0;
            return child.IncUserCash(id, 1.0, 1, &ok, 0) != 0;
        },
        40, 0, 200);
    EXPECT_LE(seen, 200);
    {
        std::ofstream users("c2user.db", std::ios::binary | std::ios::trunc);
        users.write(reinterpret_cast<const char*>(disk.data()), static_cast<std::streamsize>(disk.size()));
    }
    ASSERT_EQ(db.Init(), 1);
    const double cash = Cash(id);
    // A booking killed after its journal entry, before it was reported,
    // comes back with the others.
    EXPECT_TRUE(cash == seen || cash == seen + 1) << cash << " vs " << seen;
    EXPECT_GE(seen, 40);
    FakeClock::Install();
}

// A booker killed at any moment, with the cash log on, leaves a balance that
// its start and the log's records explain once the next holder has taken
// the lock, even while another holds the store.
TEST_F(CDBConnTest, KilledBookerLeavesABalanceItsCashLogExplains)
{
    FakeClock::Uninstall();
    db.Exit();
    glb->offlineLog = 1;
    ASSERT_EQ(db.Init(), 1);
    long id = Create("victim", "v");
    // Several kills, each after a different number of bookings: the kill
    // falls into a different step of a booking each time.
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(::testing::Message() << "kill " << round + 1);
        const int seen = KillBooker(
            [id](CDBConn& child, int i) {
                long ok = 0;
                return i % 2 ? child.DecIncUserCash(id, 1.0, 1, 2.5, 2, &ok) != 0
                             : child.IncUserCash(id, 0.25, 3, &ok, 0) != 0;
            },
            5 + 3 * round, static_cast<useconds_t>(round * 700), 0);
        ASSERT_GE(seen, 5 + 3 * round);
        // The balance is read first: its open settles what the kill left.
        const long long cents = std::llround(Cash(id) * 100);
        EXPECT_EQ(cents, LoggedCents(id));
        EXPECT_TRUE(DrainErrors().empty());
    }
    FakeClock::Install();
}
