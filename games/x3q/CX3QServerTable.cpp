/*
 * Handles the slot's own bet message on top of the shared reel table: a bet in range is relayed by
 * broadcast and not stored here, while other messages go to the base class.
 */
#include "CX3QServerTable.h"

#include <new>

#include "corekitcomm/CCommNode.h"

CX3QServerTable::CX3QServerTable()
    : CReelServerTable(kX3qTableSpec, kX3qReelSpec)
{
}

CMachineServerBase* CX3QServerTable::CreateMachine(long seat)
{
    return new (std::nothrow) CX3QServerMachine(*this, seat);
}

EMachineAct CX3QServerTable::ActOwn(long message, long seat, const long* values)
{
    static const char* const kOp = "ParseBet";
    if (message != kX3qMessageBet)
        return CReelServerTable::ActOwn(message, seat, values);
    const long bet = values[0];
    // The number comes from the client's message, so 0 or 6 is refused before anything is
    // broadcast.
    if (bet < 1 || bet > kX3qMaxBet)
        return Refuse(kOp, "incorrect data! (type=X3Q_PRV_BET;lBet=%ld;lPlayerID=%lu)", bet, SeatPlayer(seat));
    if (!BrCastBet(seat, bet))
        return Fail(kOp, "unable to relay the bet!");
    return EMachineAct::Done;
}

long CX3QServerTable::BrCastBet(long seat, long bet)
{
    static const char* const kOp = "BrCastBet";
    return Broadcast(seat, kX3qBrcBet, kOp, [&](CCommNode& node) { return AddLong(node, kOp, kX3qItemBet, bet); });
}
