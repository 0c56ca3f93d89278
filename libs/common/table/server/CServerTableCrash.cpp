// A player whose client is gone while he has money in the round
// (CrashUser): DoReconnect stores his round for a later restore, the process
// manager is told once it is stored whole, and his seats are freed.
#include <string>

#include "common/core/xMoney.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/server/CServerTableBase.h"
#include "common/table/xTableItems.h"
#include "corekit/SGlobals.h"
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
    // The manager hears "UserCrashed" from the store itself, once the
    // round's records are all written: a manager offers the round it is told
    // of, and a store that was refused or broke off must never be offered.
    // A game that keeps the hand on the table until its round ends stores
    // (and so announces) it then.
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
    roundStored = saveReconnect && StoreCrashedPlayer(playerId, kCrashStoreBytes) ? 1 : 0;
    crashing = 1;
    for (long seat = 0; seat < SeatCount(); ++seat)
        if (playerConnection[seat]->playerId == playerId)
            SendDeallocateSlot(seat, playerId, kDeallocReasonFramework);
    crashing = 0;
    roundStored = 0;
    SendExitSignal(playerId);
    return 1;
}

long CServerTableBase::StoreCrashedPlayer(unsigned long playerId, long bytes, bool announce)
{
    // The store of his open play is this table's own, of this round: the
    // new store takes its place.
    if (m_openPlayStores.erase(playerId))
        DeleteStoredRecords(playerId);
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
    if (m_stakeMark.stake > 0
        && !(SSAddDouble(m_stakeMark.stake) && SSAddDouble(m_stakeMark.cashBefore) && SSAddLong(kStakeMarkTag))) {
        variableStore.Free();
        return 0;
    }
    long result = SaveVarStore(playerId);
    result = result && SaveReconnectLog(playerId);
    result = result && SavePendingCashAndTableId(playerId);
    if (!result) {
        // Half a store is none: what was written goes again, or it would
        // stand in the way of every later store of his as a game that waits.
        const std::string reason = glb && glb->error.GetError(nullptr) ? glb->error.GetError(nullptr) : "";
        DeleteStoredRecords(playerId);
        return xErrorf("CServerTableBase::DoReconnect: The round of player %lu could not be stored whole: %s",
            playerId, reason.c_str());
    }
    if (announce)
        ManagerUserCommand("UserCrashed", playerId);
    return 1;
}

long CServerTableBase::StoreLeavingPlayer(unsigned long playerId)
{
    const bool seated = IsPlayerSeated(playerId);
    const long stored = seated ? StoreCrashedPlayer(playerId, kLeavingStoreBytes, false) : 1;
    // His seats go as a crashed player's do: what the store holds of his
    // round stays in it for the restore rather than being settled now.
    roundStored = seated && stored ? 1 : 0;
    crashing = 1;
    for (long seat = 0; seat < SeatCount(); ++seat)
        if (playerConnection[seat]->playerId == playerId)
            SendDeallocateSlot(seat, playerId, kDeallocReasonFramework);
    crashing = 0;
    roundStored = 0;
    return stored;
}

long CServerTableBase::KeepOpenPlayStored(unsigned long playerId)
{
    // Without a manager nobody would look for the records: a table of play
    // for fun dies with its client.
    if (!processClient || !saveReconnect || !playerId || restoreMode)
        return 1;
    const bool open = IsPlayerSeated(playerId) && GetPlayerTotalBet(playerId) > 0;
    if (!open) {
        if (m_openPlayStores.erase(playerId))
            DeleteStoredRecords(playerId);
        return 1;
    }
    // Written afresh, whole: what stood before is an older moment of the
    // same play (StoreCrashedPlayer deletes it first).
    if (!StoreCrashedPlayer(playerId, kCrashStoreBytes, false))
        return 0;
    m_openPlayStores.insert(playerId);
    return 1;
}

long CServerTableBase::StoreBeforeStake(unsigned long playerId, double stake)
{
    static const char* const kWho = "CServerTableBase::StoreBeforeStake:";
    if (!processClient || !saveReconnect || !playerId || restoreMode || !KeepsOpenPlaysStored()
        || !IsPlayerSeated(playerId) || !(stake > 0))
        return 1;
    double cash = 0;
    if (!ReadUserCash(playerId, &cash, kWho))
        return xErrorf("%s The cash of player %lu does not read; his stake is booked unstored", kWho, playerId);
    m_stakeMark = TStakeMark { xCents(stake), xCents(cash) };
    const long stored = StoreCrashedPlayer(playerId, kCrashStoreBytes, false);
    m_stakeMark = TStakeMark {};
    if (!stored)
        return 0;
    // Whatever comes next (the play stored as it changed, or nothing open)
    // takes the place of this store.
    m_openPlayStores.insert(playerId);
    return 1;
}

void CServerTableBase::StakeNotBooked(unsigned long playerId)
{
    // Nothing changed: the play is stored again as it stood, or its store
    // goes when nothing of his is open.
    if (m_openPlayStores.count(playerId))
        KeepOpenPlayStored(playerId);
}
