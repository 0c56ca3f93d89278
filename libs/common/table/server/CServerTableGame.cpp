// What every game's server table does alike around its own seat records: the
// stake a leaving player leaves behind, a seat taken into the round, the
// bets' intake, the seat's table information and the decision time-out.
// The games pass their codes, chunk names and error prefixes in.
#include "common/core/xMessagesLog.h"
#include "common/core/xMoney.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/server/CServerTableBase.h"
#include "common/table/server/xCashBooking.h"
#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"
#include "corekitcomm/CCommNode.h"
#include "db/CDBConn.h"

// Gives 0 both for a seat the table does not have and for one nobody sits on, so a caller cannot
// tell the two apart.
unsigned long CServerTableBase::SeatPlayer(long seat) const
{
    return HasSeat(seat) ? playerConnection[seat]->playerId : 0;
}

// Succeeds only when a database is there, the call went through and it set ok. On failure cash is
// set to 0, so only the result tells a failed read from an empty account.
long CServerTableBase::ReadUserCash(unsigned long playerId, double* cash, const char* who)
{
    long ok = 0;
    if (db && db->GetUserCash(static_cast<long>(playerId), cash, &ok) && ok)
        return 1;
    LogDbErrors(who);
    *cash = 0;
    return 0;
}

// --- stakes of players who leave ----------------------------------------------------

void CServerTableBase::KeepLeftStake(long seat, double stake)
{
    // DoReconnect and StoreLeavingPlayer hold crashing at 1 while they free seats, so a stake
    // given up on that path is not kept here for booking.
    if (roundState != kRoundGame || crashing || !IsInRound(seat))
        return;
    // The list grows only as far as needed: seat 4 on an empty list makes five entries, and 0 to 3
    // hold no stake.
    if (static_cast<size_t>(seat) >= m_leftStakes.size())
        m_leftStakes.resize(static_cast<size_t>(seat) + 1);
    // The player's id is kept with the stake because the seat may be empty or another's by the
    // time it is booked. This must run while he still holds the seat; a second stake for the same
    // seat replaces the first.
    m_leftStakes[static_cast<size_t>(seat)] = { playerConnection[seat]->playerId, stake };
}

void CServerTableBase::BookLeftStake(long seat, long betCode, long winCode, const char* who)
{
    if (seat < 0 || static_cast<size_t>(seat) >= m_leftStakes.size())
        return;
    const TLeftStake left = m_leftStakes[static_cast<size_t>(seat)];
    // Cleared before booking, so a second call for this seat finds amount 0 and books nothing.
    m_leftStakes[static_cast<size_t>(seat)] = {};
    if (left.amount <= 0 || !left.playerId)
        return;
    xBookPlayer(*this, left.playerId, seat, { left.amount, betCode, 0.0, winCode }, who, nullptr);
}

void CServerTableBase::ForgetLeftStakes()
{
    // Drops the stakes unbooked; any that are still owed must go through BookLeftStake first.
    m_leftStakes.clear();
}

long CServerTableBase::SeatIntoRound(long seat, long betCode, long winCode, const char* who,
    const std::function<void()>& reset)
{
    if (!HasSeat(seat))
        return 0;
    // Comes before the check for a player, so the stake of one who left is booked even when his
    // seat is now empty.
    BookLeftStake(seat, betCode, winCode, who);
    CPlayerConnection* record = playerConnection[seat];
    if (!record->playerId)
        return 0;
    // The game clears its own seat record first, before the seat counts as playing and starts to
    // think.
    reset();
    record->playing = 1;
    return SetThinking(seat);
}

long CServerTableBase::BookSettlement(long seat, double stake, long betCode, double win, long winCode,
    const char* who, const char* refused)
{
    // Books on whoever sits there now, unlike BookLeftStake, which uses the id it kept. Call it
    // before the seat is freed.
    return xBookPlayer(*this, SeatPlayer(seat), seat, { stake, betCode, win, winCode }, who, refused);
}

// --- packets -----------------------------------------------------------------------------

long CServerTableBase::SendPlayerTimeOut(long seconds, const char* who)
{
    CCommNode* node = tableNode;
    if (!node->SendInit())
        return xErrorf("%s Can't init send", who);
    if (!node->NewItem("Command", KSTRING, "PlayerTimeOut", KEND))
        return xErrorf("%s NewItem 'Command' failed", who);
    if (!node->NewItem("TimeOut", KLONG, seconds, KEND))
        return xErrorf("%s Can't add timeouttime to packet", who);
    if (!node->NewItem("ServerTime", KLONG, static_cast<int32_t>(xGetTime()), KEND))
        return xErrorf("%s Can't add servertime to packet", who);
    if (!node->SendVIVUPacket())
        return xErrorf("%s Can't send packet", who);
    return 1;
}

long CServerTableBase::AnnounceRestoredDecision(long timeState, long seconds, long decideState, unsigned long waitMs)
{
    static const char* const kWho = "CServerTableBase::AnnounceRestoredDecision:";
    if (!SendChangeGameState(timeState))
        return xErrorf("%s SendChangeGameState %ld failed", kWho, timeState);
    if (!SendPlayerTimeOut(seconds, kWho))
        return 0;
    if (!SendChangeGameState(decideState))
        return xErrorf("%s SendChangeGameState %ld failed", kWho, decideState);
    // The timer starts only once all three packets are out. The clients are told seconds while the
    // table waits waitMs; nothing here converts one to the other, so the caller must keep them in
    // step.
    SetTimeoutTime(waitMs, -1);
    StartTimer();
    return 1;
}

long CServerTableBase::TakeBetRequests(const char* chunk, const char* who, const std::function<long(long seat)>& take)
{
    const long read = ForEachPrivateRequest(chunk, [this, &take](long seat, unsigned long id) {
        // A request that does not come from the seat's own active player is passed over without
        // crashing anyone; only a bet that take refuses leads to CrashUser.
        if (!IsOwnActiveSeat(seat, id))
            return false;
        if (!take(seat)) {
            CrashUser(id);
            return false;
        }
        return true;
    });
    if (!read)
        return xErrorf("%s RecvEnterPrivatePlayerData failed", who);
    return 1;
}

long CServerTableBase::SendSeatInfo(long seat, const char* chunk, long packetFlag, long success, const char* who,
    const std::function<long(CCommNode* node)>& items)
{
    CCommNode* node = tableNode;
    // With packetFlag 0 the caller must have begun the packet and must send it himself, which lets
    // him put several seats into one.
    if (packetFlag && !node->SendInit())
        return xErrorf("%s SendInit failed", who);
    if (!SendEnterPlayerData(node, seat, SeatPlayer(seat), chunk))
        return xErrorf("%s SendEnterPlayerData failed", who);
    if (!node->NewItem("SuccessFlag", KLONG, success, KEND))
        return xErrorf("%s NewItem 'SuccessFlag' failed", who);
    // A failure here adds no message, so items has to report its own error.
    if (!items(node))
        return 0;
    if (!SendExitPlayerData(node))
        return xErrorf("%s SendExitPlayerData failed", who);
    if (packetFlag && !node->SendVIVUPacket())
        return xErrorf("%s SendVIVUPacket failed", who);
    return 1;
}

long CServerTableBase::ReadBetFinalAndCash(long seat, long* final, double* cash, const char* who)
{
    if (!tableNode->GetRecvKCBL()->GetItem("finalFlag", KLONG, final, KEND))
        return xErrorf("%s GetItem 'finalFlag' failed", who);
    const unsigned long player = SeatPlayer(seat);
    // By now final is already filled in, so on failure the caller must go by the result and not by
    // the values.
    if (!ReadUserCash(player, cash, who))
        return xErrorf("%s cash of player %lu cannot be read", who, player);
    return 1;
}

long CServerTableBase::SendTableLimits(double minimum, double maximum, const char* who)
{
    // Writes to playerNode, not tableNode, and neither begins nor sends a packet: both are left to
    // the caller.
    CCommNode* node = playerNode;
    if (!node->NewItem("MinTable", KDOUBLE, minimum, KEND))
        return xErrorf("%s NewItem 'MinTable' failed", who);
    if (!node->NewItem("MaxTable", KDOUBLE, maximum, KEND))
        return xErrorf("%s NewItem 'MaxTable' failed", who);
    return 1;
}
