/*
 * Books a stake, a win or a settlement of both on a player's cash through the table's database
 * connection. Each kind takes the same path: the amounts pass through xCents, the switch picks the
 * database call, and a refusal is logged and, if wanted, told to the player. A stake has extra
 * steps around its call, with a hook that reports how far it has come.
 */
#include "common/table/server/xCashBooking.h"

#include <cstdio>

#include "common/core/xMessagesLog.h"
#include "common/core/xMoney.h"
#include "common/table/server/CServerTableBase.h"
#include "db/CDBConn.h"

namespace {

// One hook shared by all tables; null means that no moment is reported.
void (*s_stakeHook)(EStakeMoment) = nullptr;

void AtStakeMoment(EStakeMoment moment)
{
    if (s_stakeHook)
        s_stakeHook(moment);
}

} // namespace

void xSetStakeBookingHook(void (*hook)(EStakeMoment))
{
    s_stakeHook = hook;
}

long xBookPlayer(CServerTableBase& table, unsigned long playerId, long seat, const TCashBooking& booking,
    const char* who, const char* refused)
{
    const long id = static_cast<long>(playerId);
    const double stake = xCents(booking.stake);
    const double win = xCents(booking.win);
    // Both start at 0, so a missing connection or player id 0 ends as a refusal without a database
    // call.
    long ok = 0;
    long called = 0;
    CDBConn* db = table.db;
    if (db && playerId) {
        switch (booking.kind) {
        case ECashBooking::Settle:
            called = db->DecIncUserCash(id, stake, booking.betCode, win, booking.winCode, &ok);
            break;
        case ECashBooking::Stake:
            // Unstored, the play still goes: the store is a safeguard, and a
            // store that cannot be made (another game of his waits) must not
            // keep him from playing.
            table.StoreBeforeStake(playerId, stake);
            // Reported after the attempt to store and before the cash is touched, even if the
            // store could not be made.
            AtStakeMoment(EStakeMoment::Stored);
            called = db->DecUserCash(id, stake, booking.betCode, &ok, 0);
            // The call must have gone through and the booking been accepted; otherwise the table
            // is told that the stake announced by StoreBeforeStake was not booked.
            if (called && ok)
                AtStakeMoment(EStakeMoment::Booked);
            else
                table.StakeNotBooked(playerId);
            break;
        case ECashBooking::Win:
            called = db->IncUserCash(id, win, booking.winCode, &ok, 0);
            break;
        }
    }
    if (called && ok)
        return 1;
    table.LogDbErrors(who);
    char what[96];
    switch (booking.kind) {
    case ECashBooking::Settle:
        std::snprintf(what, sizeof what, "the settlement of %.2f against %.2f", stake, win);
        break;
    case ECashBooking::Stake:
        std::snprintf(what, sizeof what, "the stake of %.2f", stake);
        break;
    case ECashBooking::Win:
        std::snprintf(what, sizeof what, "the win of %.2f", win);
        break;
    }
    // Seat 0 is a real seat; a negative number leaves the seat out of the log line.
    if (seat >= 0)
        xMessagesLog(
            table.GetTableType(), "Table %ld seat %ld player %lu: %s was refused", table.tableId, seat, playerId, what);
    else
        xMessagesLog(table.GetTableType(), "Table %ld player %lu: %s was refused", table.tableId, playerId, what);
    // With a null refused text the refusal is only logged.
    if (playerId && refused)
        table.TellPlayer(playerId, refused, who);
    return 0;
}
