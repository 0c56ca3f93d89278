// A player whose client is gone while he has money in the round: the process
// manager is told (CrashUser), and DoReconnect stores his round for a later
// restore, frees his seats and lets him go.
#include "common/table/CPlayerConnection.h"
#include "common/table/server/CServerTableBase.h"
#include "common/table/xTableItems.h"
#include "corekit/xErrorf.h"
#include "db/CDBConn.h"

namespace {

// Room a crash store starts with (it grows as needed), and a test mode's
// store of a leaving player.
constexpr long kCrashStoreBytes = 20000;
constexpr long kLeavingStoreBytes = 10000;

} // namespace

long CServerTableBase::CrashUser(unsigned long playerId)
{
    if (!processClient)
        return 1;
    // The manager hears of the crash first, then of the leave that
    // DoReconnect's exit signal may report. "UserCrashed" does not say that
    // the round is stored: the store follows here, a game may keep the hand
    // on the table until its round ends and store it then, and the manager's
    // own "RemoveCrashedUser" stores without any "UserCrashed". A manager
    // offers a round once its records are all written.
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
    if (saveReconnect)
        StoreCrashedPlayer(playerId, kCrashStoreBytes);
    crashing = 1;
    for (long seat = 0; seat < SeatCount(); ++seat)
        if (playerConnection[seat]->playerId == playerId)
            SendDeallocateSlot(seat, playerId, kDeallocReasonFramework);
    crashing = 0;
    SendExitSignal(playerId);
    return 1;
}

long CServerTableBase::StoreCrashedPlayer(unsigned long playerId, long bytes)
{
    // A store that waits for its player is his earlier game: a second one
    // written over it would mix the two rounds' records.
    long exists = 0;
    if (db && db->CheckExistingRaw(static_cast<long>(playerId), "varStore", 0, &exists) && exists)
        return xErrorf("CServerTableBase::DoReconnect: A stored game of player %lu waits already; this round is "
                       "not stored",
            playerId);
    if (!InitVarStore(bytes))
        return 0;
    // Nothing of a store that could not be made whole is written.
    if (!StoreServer()) {
        variableStore.Free();
        return 0;
    }
    long result = SaveVarStore(playerId);
    result &= SaveReconnectLog(playerId);
    result &= SavePendingCashAndTableId(playerId);
    return result;
}

long CServerTableBase::StoreLeavingPlayer(unsigned long playerId)
{
    const long stored = IsPlayerSeated(playerId) ? StoreCrashedPlayer(playerId, kLeavingStoreBytes) : 1;
    for (long seat = 0; seat < SeatCount(); ++seat)
        if (playerConnection[seat]->playerId == playerId)
            SendDeallocateSlot(seat, playerId, kDeallocReasonFramework);
    return stored;
}
