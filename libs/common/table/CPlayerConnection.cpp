/*
 * Moves one seat between free, held and reserved. playerId and reservedFor together decide who may
 * take it, and a successful allocation passes through DeallocateConnection, so no flag or counter
 * of the previous holder survives. reserveCountdown is only stored and cleared here, not counted
 * down.
 */
#include "common/table/CPlayerConnection.h"

#include <cstring>

#include "corekit/xErrorf.h"

CPlayerConnection::CPlayerConnection(long seat)
    : slot(seat), playing(0), betFlag(0), timeOuts(0), secondSeat(0), reservedFor(0), reserveCountdown(0),
      playerId(0), userName{}
{
}

long CPlayerConnection::AllocateConnection(unsigned long id)
{
    // On a held seat without a reservation reservedFor is 0, so even its own player is refused: 7
    // asking again compares 7 with 0.
    if (playerId != 0 && id != reservedFor)
        return xErrorf("%s", "CPlayerConnection::AllocateConnection: Seat reserved for another player");
    // Must be read before DeallocateConnection clears reservedFor.
    const long result = reservedFor != 0 ? 2 : 1;
    DeallocateConnection();
    playerId = id;
    return result;
}

long CPlayerConnection::ReserveConnection(unsigned long id, long countdown)
{
    if (id != playerId)
        return xErrorf("%s", "CPlayerConnections::ReserveConnection: User hasn't got this seat");
    if (reservedFor != 0)
        return xErrorf("%s", "CPlayerConnections::ReserveConnection: Seat was already reserved");
    playing = 0;
    betFlag = 0;
    timeOuts = 0;
    reserveCountdown = countdown;
    reservedFor = id;
    return 1;
}

void CPlayerConnection::DeallocateConnection()
{
    playing = 0;
    betFlag = 0;
    timeOuts = 0;
    secondSeat = 0;
    reservedFor = 0;
    reserveCountdown = 0;
    playerId = 0;
}

long CPlayerConnection::SetUserName(const char* name)
{
    if (!name)
        name = "";
    std::strncpy(userName, name, kUserNameLength);
    // strncpy writes no terminator when the name has 30 or more characters.
    userName[kUserNameLength] = '\0';
    return 1;
}

unsigned long CPlayerConnection::SlotStatus() const
{
    if (reservedFor != 0)
        return reservedFor;
    return playerId != 0 ? 1 : 0;
}
