/*
 * Checks three database files of a folder one after another, each check adding its lines to one
 * shared list and none stopping the others. The user and table files have records of one fixed
 * size, so their length alone shows a cut record; the raw file's records vary in length and have
 * to be walked from header to header. A file that cannot be opened adds no line.
 */
#include "DatabaseFiles.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "db/c2dbRecords.h"

namespace {

// False only when the file does not open; an empty file gives true and no bytes, which every check
// here accepts as zero records.
bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

void CheckUsers(const std::string& folder, std::vector<std::string>& problems)
{
    std::vector<uint8_t> bytes;
    if (!ReadFile(folder + "/c2user.db", bytes))
        return;
    if (bytes.size() % kUserRecordSize != 0) {
        problems.push_back("c2user.db holds " + std::to_string(bytes.size()) + " bytes, no whole number of users");
        return;
    }
    for (size_t at = 0; at < bytes.size(); at += kUserRecordSize) {
        c2dbUser user {};
        xDecodeUser(bytes.data() + at, user);
        // Dollars in a double are seldom exact, so a whole cent is accepted within a millionth:
        // 12.25 gives 1225 and passes, 0.125 gives 12.5 and is reported.
        const double cents = user.cash * 100;
        if (!std::isfinite(user.cash) || user.cash < 0 || std::fabs(cents - std::round(cents)) > 1e-6)
            problems.push_back("c2user.db: the cash of user " + std::to_string(user.id) + " is no amount");
        // Without a zero byte inside the field, anything reading the name as a C string would run
        // past it.
        if (!std::memchr(user.userName, 0, sizeof(user.userName)))
            problems.push_back("c2user.db: the name of user " + std::to_string(user.id) + " has no end");
    }
}

void CheckTables(const std::string& folder, std::vector<std::string>& problems)
{
    std::vector<uint8_t> bytes;
    if (ReadFile(folder + "/c2table.db", bytes) && bytes.size() % kTableRecordSize != 0)
        problems.push_back("c2table.db holds " + std::to_string(bytes.size()) + " bytes, no whole number of tables");
}

// Stops at the first fault, since the place of the next record is known only from a sound header
// and length before it.
void CheckRaw(const std::string& folder, std::vector<std::string>& problems)
{
    std::vector<uint8_t> bytes;
    if (!ReadFile(folder + "/c2dbraw.db", bytes))
        return;
    size_t at = 0;
    long record = 0;
    while (at < bytes.size()) {
        ++record;
        // `at` never passes the end of the bytes, so this subtraction cannot wrap; the header must
        // fit before it is decoded.
        if (bytes.size() - at < kRawHeaderSize) {
            problems.push_back("c2dbraw.db: record " + std::to_string(record) + " is cut short in its header");
            return;
        }
        TRawHeader header {};
        xDecodeRawHeader(bytes.data() + at, header);
        // A negative length has to be turned away here, because the cast to size_t below would
        // make it a huge number.
        if (std::memcmp(header.tag, "RWDB", 4) != 0 || (header.used != 0 && header.used != 1) || header.length < 0) {
            problems.push_back("c2dbraw.db: record " + std::to_string(record) + " has a damaged header");
            return;
        }
        if (bytes.size() - at - kRawHeaderSize < static_cast<size_t>(header.length)) {
            problems.push_back("c2dbraw.db: record " + std::to_string(record) + " is cut short in its data");
            return;
        }
        at += kRawHeaderSize + static_cast<size_t>(header.length);
    }
}

} // namespace

std::vector<std::string> xDatabaseFileProblems(const std::string& folder)
{
    std::vector<std::string> problems;
    CheckUsers(folder, problems);
    CheckTables(folder, problems);
    CheckRaw(folder, problems);
    return problems;
}
