// A player whose client is gone while he has money in the round: the process
// manager decides (CrashUser); DoReconnect frees his seats and lets him go.
#include "common/CPlayerConnection.h"
#include "common/CServerTableBase.h"
#include "common/xTableItems.h"
#include "corekit/xErrorf.h"

long CServerTableBase::CrashUser(unsigned long playerId)
{
    if (!processClient)
        return 1;
    ManagerUserCommand("UserCrashed", playerId);
    return DoReconnect(playerId);
}

long CServerTableBase::CrashAllUsers()
{
    for (long seat = 0; seat < SeatCount(); ++seat)
        if (const unsigned long player = playerConnection[seat]->playerId)
            CrashUser(player);
    return 1;
}

long CServerTableBase::DoReconnect(unsigned long playerId)
{
    if (!IsPlayerSeated(playerId)) {
        SendExitSignal(playerId);
        return 1;
    }
    crashing = 1;
    for (long seat = 0; seat < SeatCount(); ++seat)
        if (playerConnection[seat]->playerId == playerId)
            SendDeallocateSlot(seat, playerId, kDeallocReasonFramework);
    crashing = 0;
    SendExitSignal(playerId);
    return 1;
}
