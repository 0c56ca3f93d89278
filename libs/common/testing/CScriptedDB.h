#pragma once
// Test support of every game's server table: the file database of play for
// fun in the test's scratch folder, with calls that fail or refuse when the
// test says so (each failure queues a text as the real store does), the
// test users, and the cash log read back record by record.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "db/CDBConn.h"

class CScriptedDB : public CDBConn {
public:
    long GetUserInfo(long userId, c2dbUser** buffer, long* ok) override;
    long GetUserCash(long userId, double* cash, long* ok) override;
    long UpdateSeat(long tableId, long seat, long playerId) override;
    long IncUserCash(long userId, double amount, long code, long* ok, long value) override;
    long DecUserCash(long userId, double amount, long code, long* ok, long value) override;
    long DecIncUserCash(long userId, double loss, long code, double win, long code2, long* ok) override;
    long GetVipLevel(long playerId, long* level, long* ok) override;
    long UpdateTableInfo(long tableId, c2dbTable* record, long* ok) override;
    long SetTableOwner(long tableId, long owner, long* ok) override;

    bool failUserInfo = false;
    bool failCash = false;
    bool failUpdateSeat = false;
    // Seats whose UpdateSeat fails (whatever failUpdateSeat says).
    std::set<long> failSeats;
    std::vector<std::string> updates; // "table seat player" of every UpdateSeat
    // The bookings (IncUserCash, DecUserCash, DecIncUserCash) refused, by their number
    // counted from 1 over the object's life.
    std::set<long> refuseBookings;
    long bookings = 0;
    // A process manager's calls: the VIP level of every player, and the
    // table records written (kept here, not in the files; an owner is always
    // taken).
    long vipLevel = 0;
    std::vector<c2dbTable> tableRecords;

private:
    bool Refused();
};

// Makes a user with the nick and cash in the working folder's c2user.db; its
// id, 0 on failure. Its picture index is the nick's length, its seat picture
// value 2.
unsigned long xCreateTestUser(const char* nick, double cash);
// The user's cash in c2user.db; -1 when it cannot be read.
double xTestUserCash(unsigned long id);

// One record of the cash log offline.log.
struct TCashLogRecord {
    int kind; // 0 increase, 1 decrease, 2 settlement
    uint32_t playerId;
    int64_t amountCents;
    int32_t code;
    int64_t winCents; // settlements only
    int32_t code2;
    // "<kind> <player> <amount> <code>", a settlement with " <win> <code2>";
    // kinds "inc", "dec", "settle", amounts as "12.50".
    std::string Text() const;
};

// The records of the working folder's offline.log (or of the cash log at
// that path), in order; a short tail is left out.
std::vector<TCashLogRecord> xReadCashLog(const std::string& path = "offline.log");
// Their texts.
std::vector<std::string> xCashLogTexts();
