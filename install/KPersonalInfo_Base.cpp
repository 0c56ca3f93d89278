/*
 * Loads and stores the local account's record for the pages derived from it, and gives them the
 * helpers that move text between controls and fixed-size fields. Refresh and Save each use a
 * database connection of their own for the one call. Save goes by whether the database file
 * exists: if so it updates the user in it, otherwise it creates the user, looks up the new id and
 * sets the cash. Failures are reported through xErrorf while the result stays 1, so a caller
 * cannot tell from it whether anything was stored.
 */
#include "KPersonalInfo_Base.h"

#include <cstring>
#include <string>

#include "common/core/xLocalAccount.h"
#include "corekit/ansi/xDate.h"
#include "corekit/ansi/xSystem.h"
#include "corekit/xErrorf.h"
#include "db/CDBConn.h"
#include "db/c2dbRecords.h"

namespace {

constexpr const char* kUserDatabase = "c2user.db";

// The text, cut to the field, and zeros to the field's end.
void Copy(char* field, size_t size, const char* text)
{
    std::memset(field, 0, size);
    if (text)
        std::memcpy(field, text, strnlen(text, size - 1));
}

} // namespace

KPersonalInfo_Base::KPersonalInfo_Base()
    : m_record(std::make_unique<c2dbUser>())
{
}

KPersonalInfo_Base::~KPersonalInfo_Base()
{
    // The record holds the account's password in plain form, so it is overwritten before the
    // memory is released.
    std::memset(m_record->password, 0, sizeof(m_record->password));
}

long KPersonalInfo_Base::Refresh()
{
    if (!xFileExists(kUserDatabase))
        return 1;
    CDBConn db;
    long id = 0;
    long found = 0;
    if (!db.Init() || !db.GetUserId(kLocalAccountName, &id, &found)) {
        xErrorf("%s", "KPersonalInfo_Base::Refresh() - Failed to get UserID");
        xErrorf("%s", "KPersonalInfo_Base::Refresh() - Failed to get user information");
    } else if (!found) {
        xErrorf("%s", "KPersonalInfo_Base::Refresh() - Failed to get user information");
    } else {
        // Read into a local record first, so that a failed read leaves the page's record as it
        // was. The local copy's password is wiped afterwards on either outcome.
        c2dbUser read {};
        c2dbUser* into = &read;
        if (db.GetUserInfo(id, &into, nullptr))
            *m_record = read;
        else
            xErrorf("%s", "KPersonalInfo_Base::Refresh() - Failed to get user information");
        std::memset(read.password, 0, sizeof(read.password));
    }
    db.Exit();
    return 1;
}

long KPersonalInfo_Base::Save()
{
    CDBConn db;
    long id = 0;
    long found = 0;
    if (xFileExists(kUserDatabase)) {
        if (!db.Init() || !db.GetUserId(kLocalAccountName, &id, &found)) {
            xErrorf("%s", "KPersonalInfo_Base::Save() - Failed to get user ID!");
        } else {
            // The id found now replaces the one in the record, which the pages set to 0 before
            // reading.
            m_record->id = static_cast<int32_t>(id);
            long ok = 0;
            // A user missing from an existing database is reported, not created; creation belongs
            // to the branch without a file.
            if (!found || !db.UpdateUserInfo(id, m_record.get(), &ok) || !ok)
                xErrorf("%s", "KPersonalInfo_Base::Save() - Failed to to update user info!");
        }
        db.Exit();
        return 1;
    }
    char password[kMaxLocalAccountPassword + 1] = {};
    // Fetched before Init, so that without a password no database is opened and no user made.
    if (!xLocalAccountPassword(password, sizeof(password))) {
        xErrorf("%s", "KPersonalInfo_Base::Save() - Failed to create user!");
        return 1;
    }
    Copy(m_record->userName, sizeof(m_record->userName), kLocalAccountName);
    Copy(m_record->password, sizeof(m_record->password), password);
    std::memset(password, 0, sizeof(password));
    long ok = 0;
    if (!db.Init() || !db.CreateUser(m_record.get(), 0, 0, 0, &ok) || !ok) {
        xErrorf("%s", "KPersonalInfo_Base::Save() - Failed to create user!");
    } else if (!db.GetUserId(kLocalAccountName, &id, &found) || !found
        || !db.SetUserCash(id, kPreregisterCash, &ok) || !ok) {
        xErrorf("%s", "KPersonalInfo_Base::Save() - Failed to set user cash!");
    } else {
        m_record->id = static_cast<int32_t>(id);
        m_record->cash = kPreregisterCash;
    }
    db.Exit();
    return 1;
}

void KPersonalInfo_Base::TakeText(long id, char* field, size_t size)
{
    const char* text = GetCtrl(id) ? GetTextBuffer(id, 0) : nullptr;
    const long bufferSize = text ? GetTextBufferSize(id) : 0;
    const size_t length = bufferSize > 0 ? strnlen(text, static_cast<size_t>(bufferSize)) : 0;
    // size must be at least 1, as size - 1 would wrap at 0. With a size of 20, a text of 25
    // characters keeps 19 and the terminator goes into the last byte.
    const size_t kept = length < size - 1 ? length : size - 1;
    if (kept)
        std::memcpy(field, text, kept);
    field[kept] = '\0';
}

void KPersonalInfo_Base::ShowText(long id, const char* field, size_t size)
{
    // The temporary string supplies the terminator that a completely filled field lacks.
    PutText(id, std::string(field, strnlen(field, size)).c_str());
}

long AgeOnDate(const char* birthDate, const TDate& today)
{
    if (!birthDate)
        return 0;
    long parts[3] = {};
    const int widths[3] = { 4, 2, 2 };
    const char* p = birthDate;
    for (int i = 0; i < 3; ++i) {
        for (int d = 0; d < widths[i]; ++d, ++p) {
            // A terminator is no digit either, so a date that is too short ends here with 0 before
            // anything behind it is read. Characters after the eighth are ignored.
            if (*p < '0' || *p > '9')
                return 0;
            parts[i] = parts[i] * 10 + (*p - '0');
        }
    }
    const long year = parts[0], month = parts[1], day = parts[2];
    // A year, month or day left empty is no birth date: an age counted from
    // the year 0 would be shown to the other players as some two thousand.
    if (year == 0 || month < 1 || month > 12 || day < 1 || day > 31)
        return 0;
    long age = today.year - year;
    // For "19850307" the difference in 2024 is 39; on 6 March that becomes 38, and from 7 March it
    // stays 39.
    if (today.month < month || (today.month == month && today.day < day))
        --age;
    return age > 0 ? age : 0;
}
