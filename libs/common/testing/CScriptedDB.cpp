/*
 * Puts switches in front of the file-backed CDBConn: a call the test wants to fail queues an error
 * text and returns 0 without reaching the base class, and otherwise it is passed on. The three
 * booking calls share one counter through Refused, while the VIP level, table record and table
 * owner calls are answered without the base class. The free functions open a connection of their
 * own to make or read a test user, and decode the binary cash log into texts a test can compare.
 */
#include "common/testing/CScriptedDB.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "db/c2dbRecords.h"

long CScriptedDB::GetUserInfo(long userId, c2dbUser** buffer, long* ok)
{
    if (!failUserInfo)
        return CDBConn::GetUserInfo(userId, buffer, ok);
    xDBHandleError("GetUserInfo:Unable to find the user specified id=%ld", userId);
    *ok = 0;
    return 0;
}

long CScriptedDB::GetUserCash(long userId, double* cash, long* ok)
{
    if (!failCash)
        return CDBConn::GetUserCash(userId, cash, ok);
    xDBHandleError("GetUserCash:Unable to find user: id=%ld", userId);
    *ok = 0;
    return 0;
}

long CScriptedDB::UpdateSeat(long tableId, long seat, long playerId)
{
    // Noted before the failure check, so the list holds the refused writes too.
    updates.push_back(std::to_string(tableId) + " " + std::to_string(seat) + " " + std::to_string(playerId));
    if (!failUpdateSeat && !failSeats.count(seat))
        return CDBConn::UpdateSeat(tableId, seat, playerId);
    xDBHandleError("UpdateSeat: seat %ld of table %ld cannot be written", seat, tableId);
    return 0;
}

bool CScriptedDB::Refused()
{
    // The counter rises on each attempt, refused or not. With refuseBookings {2} the first booking
    // passes, the second is refused and the third passes. DecIncUserCash counts as one booking
    // although it carries a loss and a win.
    if (!refuseBookings.count(++bookings))
        return false;
    xDBHandleError("DecUserCash:Not enough money to decrease cashamount");
    return true;
}

long CScriptedDB::IncUserCash(long userId, double amount, long code, long* ok, long value)
{
    if (Refused()) {
        *ok = 0;
        return 0;
    }
    return CDBConn::IncUserCash(userId, amount, code, ok, value);
}

long CScriptedDB::DecUserCash(long userId, double amount, long code, long* ok, long value)
{
    if (Refused()) {
        *ok = 0;
        return 0;
    }
    return CDBConn::DecUserCash(userId, amount, code, ok, value);
}

long CScriptedDB::DecIncUserCash(long userId, double loss, long code, double win, long code2, long* ok)
{
    if (Refused()) {
        *ok = 0;
        return 0;
    }
    return CDBConn::DecIncUserCash(userId, loss, code, win, code2, ok);
}

long CScriptedDB::GetVipLevel(long, long* level, long* ok)
{
    *level = vipLevel;
    *ok = 1;
    return 1;
}

long CScriptedDB::UpdateTableInfo(long, c2dbTable* record, long* ok)
{
    tableRecords.push_back(*record);
    *ok = 1;
    return 1;
}

long CScriptedDB::SetTableOwner(long, long, long* ok)
{
    *ok = 1;
    return 1;
}

namespace {
// Five digits and more: no seat, draw, amount or count in a test's lines.
constexpr int32_t kFirstTestUserId = 10000;
} // namespace

unsigned long xCreateTestUser(const char* nick, double cash)
{
    CDBConn db;
    if (!db.Init())
        return 0;
    // The zeroed record together with copies of at most size - 1 characters keeps each text
    // terminated, even when a long nick is cut.
    c2dbUser user {};
    std::strncpy(user.userName, nick, sizeof(user.userName) - 1);
    std::strncpy(user.nick, nick, sizeof(user.nick) - 1);
    std::strncpy(user.password, "secret", sizeof(user.password) - 1);
    user.icon = static_cast<int32_t>(std::strlen(nick)); // the picture index
    user.gender = 2; // the seat picture value
    long ok = 0;
    // Tests write the id as "{L}" wherever it stands as a whole number in a
    // line: a small id would also stand for a drawn number, a seat or an
    // amount. A user given one is renamed out of the way and made again.
    bool made = false;
    // Each pass creates a user under the wanted names. An id below 10000 gets its user renamed to
    // "~spare" and the id, which frees the names for the next pass. The 64th pass (attempt 63)
    // keeps its user whatever the id, so the loop ends with a usable user.
    for (int attempt = 0; attempt < 64; ++attempt) {
        // A fresh copy for each pass, since the new id is read back from the candidate while user
        // keeps the wanted names.
        c2dbUser candidate = user;
        if (!db.CreateUser(&candidate, 0, 0, 0, &ok) || !ok)
            break;
        if (candidate.id >= kFirstTestUserId || attempt == 63) {
            user.id = candidate.id;
            // The user counts as made only when the cash is set too; otherwise the function
            // returns 0.
            made = db.SetUserCash(user.id, cash, &ok) && ok;
            break;
        }
        c2dbUser spare = candidate;
        std::snprintf(spare.userName, sizeof(spare.userName), "~spare%d", candidate.id);
        std::snprintf(spare.nick, sizeof(spare.nick), "~spare%d", candidate.id);
        if (!db.UpdateUserInfo(candidate.id, &spare, &ok) || !ok)
            break;
    }
    db.Exit();
    return made ? static_cast<unsigned long>(user.id) : 0;
}

double xTestUserCash(unsigned long id)
{
    CDBConn db;
    double cash = -1;
    long ok = 0;
    // Set to -1 again because a failed read may already have written to cash.
    if (!db.Init() || !db.GetUserCash(static_cast<long>(id), &cash, &ok) || !ok)
        cash = -1;
    db.Exit();
    return cash;
}

namespace {

// Reads count bytes, lowest first, by starting at the highest: 10 27 00 00 in hex gives 0x2710,
// 10000. The caller makes sure the range lies inside the bytes, and count may be 8 at most.
uint64_t Le(const std::vector<unsigned char>& bytes, size_t at, int count)
{
    uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | bytes[at + static_cast<size_t>(i)];
    return value;
}

std::string Cents(int64_t cents)
{
    char text[40];
    // The sign is written apart because -50 / 100 is 0 and would lose it: -50 becomes "-0.50" and
    // -1234 becomes "-12.34".
    std::snprintf(text, sizeof(text), "%s%" PRId64 ".%02" PRId64, cents < 0 ? "-" : "", (cents < 0 ? -cents : cents) / 100,
        (cents < 0 ? -cents : cents) % 100);
    return text;
}

} // namespace

std::string TCashLogRecord::Text() const
{
    static const char* const kKinds[] = { "inc", "dec", "settle" };
    std::string text = (kind >= 0 && kind <= 2 ? kKinds[kind] : "?") + std::string(" ") + std::to_string(playerId) + " "
        + Cents(amountCents) + " " + std::to_string(code);
    if (kind == 2)
        text += " " + Cents(winCents) + " " + std::to_string(code2);
    return text;
}

std::vector<TCashLogRecord> xReadCashLog(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<TCashLogRecord> records;
    // 21 bytes is the shorter record, so the kind byte and the common fields can be read in each
    // pass. A settlement adds 8 bytes of win and 4 of second code, 33 in all, and is checked again
    // before its tail is read. A file that does not open gives no bytes and so no records.
    for (size_t at = 0; at + 21 <= bytes.size();) {
        TCashLogRecord record {};
        record.kind = bytes[at];
        const size_t size = record.kind == 2 ? 33 : 21;
        if (at + size > bytes.size())
            break;
        record.playerId = static_cast<uint32_t>(Le(bytes, at + 5, 4));
        record.amountCents = static_cast<int64_t>(Le(bytes, at + 9, 8));
        record.code = static_cast<int32_t>(Le(bytes, at + 17, 4));
        if (record.kind == 2) {
            record.winCents = static_cast<int64_t>(Le(bytes, at + 21, 8));
            record.code2 = static_cast<int32_t>(Le(bytes, at + 29, 4));
        }
        records.push_back(record);
        at += size;
    }
    return records;
}

std::vector<std::string> xCashLogTexts()
{
    std::vector<std::string> texts;
    for (const TCashLogRecord& record : xReadCashLog())
        texts.push_back(record.Text());
    return texts;
}
