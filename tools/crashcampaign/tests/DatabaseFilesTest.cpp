// The campaign's check of the database files left after its kills.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "DatabaseFiles.h"
#include "db/c2dbRecords.h"

namespace {

using TBytes = std::vector<uint8_t>;

// Encodes through xEncodeUser, so the test bytes have the same layout as the records the check
// reads. Fields not set here stay zero.
TBytes User(int32_t id, double cash)
{
    c2dbUser user {};
    user.id = id;
    user.cash = cash;
    std::strcpy(user.userName, "Crash");
    TBytes bytes(kUserRecordSize);
    xEncodeUser(user, bytes.data());
    return bytes;
}

// One raw record: its header, then `length` bytes of filler. The header states that same length,
// so cutting bytes off the end makes the two disagree. Raw(0) is a header alone and still a whole
// record.
TBytes Raw(int32_t length)
{
    TRawHeader header {};
    std::memcpy(header.tag, "RWDB", 4);
    header.used = 1;
    header.key = 7;
    header.length = length;
    std::strcpy(header.identifier, "varStore");
    TBytes bytes(kRawHeaderSize);
    xEncodeRawHeader(header, bytes.data());
    bytes.resize(bytes.size() + static_cast<size_t>(length), 0xab);
    return bytes;
}

// The stream is a temporary, so the file is flushed and closed at the end of the statement, before
// the check reads it.
void Write(const std::string& path, const TBytes& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The bytes without their last `cut`.
TBytes Cut(TBytes bytes, size_t cut)
{
    // The minimum keeps the subtraction from wrapping round when `cut` is larger than the data.
    bytes.resize(bytes.size() - std::min(cut, bytes.size()));
    return bytes;
}

TBytes Join(const TBytes& a, const TBytes& b)
{
    TBytes all = a;
    all.insert(all.end(), b.begin(), b.end());
    return all;
}

} // namespace

TEST(DatabaseFilesTest, WholeFilesPassAndEachDamageIsNamed)
{
    // Every damaged case holds exactly one fault. For cash, 50.25 is 5025 whole cents and passes,
    // while 1.005 would be 100.5 cents.
    const struct {
        const char* name;
        const char* file;
        TBytes bytes;
        const char* expected; // empty: whole
    } kCases[] = {
        { "two users", "c2user.db", Join(User(1, 50.25), User(2, 0)), "" },
        { "a user cut short", "c2user.db", Cut(User(1, 5), 20), "no whole number of users" },
        { "cash that is no number", "c2user.db", User(3, std::nan("")), "the cash of user 3 is no amount" },
        { "cash of a part of a cent", "c2user.db", User(4, 1.005), "the cash of user 4 is no amount" },
        { "a table cut short", "c2table.db", TBytes(kTableRecordSize + 3), "no whole number of tables" },
        { "two raw records", "c2dbraw.db", Join(Raw(12), Raw(0)), "" },
        { "a raw record cut in its data", "c2dbraw.db", Cut(Raw(12), 1), "record 1 is cut short in its data" },
        { "a raw record cut in its header", "c2dbraw.db", Join(Raw(4), TBytes(10)),
            "record 2 is cut short in its header" },
        { "a raw header written over", "c2dbraw.db", Join(Raw(4), TBytes(kRawHeaderSize)),
            "record 2 has a damaged header" },
    };
    namespace fs = std::filesystem;
    for (const auto& c : kCases) {
        const std::string folder = fs::absolute("dbfiles").string();
        // Start from an empty folder, or the file of the case before would be checked along with
        // this one.
        fs::remove_all(folder);
        fs::create_directories(folder);
        Write(folder + "/" + c.file, c.bytes);
        const std::vector<std::string> problems = xDatabaseFileProblems(folder);
        if (!*c.expected) {
            EXPECT_TRUE(problems.empty()) << c.name << ": " << (problems.empty() ? "" : problems[0]);
            continue;
        }
        // An ASSERT, since the next line reads problems[0]. It ends the whole test, so the cases
        // after a wrong count are not run.
        ASSERT_EQ(problems.size(), 1u) << c.name;
        EXPECT_NE(problems[0].find(c.expected), std::string::npos) << c.name << ": " << problems[0];
    }
    // A folder that does not exist has to give no problems and must not fail.
    EXPECT_TRUE(xDatabaseFileProblems(fs::absolute("no-such-folder").string()).empty()) << "no files are whole files";
}
