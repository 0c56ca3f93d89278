/*
 * Connects the video poker machines with their clients: it checks incoming deal and hold messages,
 * passes them to the seat's machine and broadcasts what the machine decides. It also owns the one
 * hand calculator that its machines share by reference, so the calculator has to exist before a
 * machine is made and outlive the last one.
 */
#include "CQFServerTable.h"

#include <new>

#include "CQFServerMachine.h"
#include "common/cards/CDeck.h"
#include "common/cards/CPokerCalc.h"
#include "corekit/xErrorf.h"
#include "corekitcomm/CCommNode.h"

CQFServerTable::CQFServerTable()
    : CMachineServerTable(kQfTableSpec)
{
}

CQFServerTable::~CQFServerTable() = default;

// The caller owns the deck, has to test it for null and must call Init before using it. A set
// m_deckMaker takes the place of the standard deck.
CDeck* CQFServerTable::MakeDeck() const
{
    return m_deckMaker ? m_deckMaker() : new (std::nothrow) CDeck;
}

long CQFServerTable::ServerInit()
{
    // Made before the base class starts up, because CreateMachine returns null while there is no
    // calculator.
    m_calc.reset(new (std::nothrow) CPokerCalc);
    if (!m_calc)
        return xErrorf("%s", "CQFServerTable::ServerInit(), unable to create CPokerCalc instance!");
    return CMachineServerTable::ServerInit();
}

long CQFServerTable::ServerExit()
{
    // The base class shuts down first, while the calculator its machines refer to is still there.
    const long result = CMachineServerTable::ServerExit();
    m_calc.reset();
    return result;
}

CMachineServerBase* CQFServerTable::CreateMachine(long seat)
{
    return m_calc ? new (std::nothrow) CQFServerMachine(*this, seat, *m_calc) : nullptr;
}

const TMachineMessage* CQFServerTable::Messages(long* count) const
{
    *count = static_cast<long>(std::size(kQfMessages));
    return kQfMessages;
}

EMachineAct CQFServerTable::Act(long message, long seat, const long* values)
{
    static const char* const kOp = "ProcessIncommingData";
    auto* machine = static_cast<CQFServerMachine*>(Machine(seat));
    const unsigned long player = SeatPlayer(seat);
    EMachineAct result = EMachineAct::Done;
    if (message == kQfMessageDeal) {
        const long bet = values[0];
        if (bet < 1 || bet > kQfMaxBet)
            return Refuse(kOp, "incorrect data! (type=QFPRV_DEAL;bet=%ld;playerId=%lu)", bet, player);
        // The client's credits are only checked for their sign and not passed on; DealFirst
        // compares the bet with the server's own count.
        if (values[1] < 0)
            return Refuse(kOp, "incorrect data! (type=QFPRV_DEAL;credits=%ld;playerId=%lu)", values[1], player);
        result = machine->DealFirst(bet);
        if (result == EMachineAct::Failed)
            return Fail(kOp, "DealFirst() on machine failed!");
        return result;
    }
    // What is not a deal is handled as a hold: values[0] carries the hold flags, and a values[1]
    // other than 0 asks for the draw as well.
    const long flags = values[0];
    if (flags < 0 || flags > kQfAllHeld)
        return Refuse(kOp, "incorrect data! (type=QFPRV_HOLD;holdlfags=%ld;playerId=%lu)", flags, player);
    result = machine->Hold(flags, values[1]);
    if (result == EMachineAct::Failed)
        return Fail(kOp, "DealFinal() on machine failed!");
    return result;
}

long CQFServerTable::BrCastDealFirst(long seat, long bet, long credits, long winId, const long* cards)
{
    static const char* const kOp = "BrCastDealFirst";
    return Broadcast(seat, kQfBrcDealFirst, kOp, [&](CCommNode& node) {
        return AddLong(node, kOp, kQfItemBet, bet) && AddLong(node, kOp, kQfItemCredits, credits)
            && AddLong(node, kOp, kQfItemWinId, winId) && AddLongs(node, kOp, kQfItemCards, cards, kQfHandCards);
    });
}

long CQFServerTable::BrCastHold(long seat, long flags)
{
    static const char* const kOp = "BrCastHold";
    return Broadcast(seat, kQfBrcHold, kOp, [&](CCommNode& node) { return AddLong(node, kOp, kQfItemHolds, flags); });
}

long CQFServerTable::BrCastDealFinal(long seat, long credits, long winId, long won, const long* cards)
{
    static const char* const kOp = "BrCastDealFinal";
    return Broadcast(seat, kQfBrcDealFinal, kOp, [&](CCommNode& node) {
        // The chain stops at the first item that cannot be added. The virtual money is read from
        // the table, so DealFinal calls UpDateVirtualMoney before this broadcast.
        return AddLong(node, kOp, kQfItemCredits, credits) && AddLong(node, kOp, kQfItemWinId, winId)
            && AddLong(node, kOp, kQfItemWinAmount, won)
            && AddDouble(node, kOp, kQfItemVirtualMoney, virtualMoney[seat])
            && AddLongs(node, kOp, kQfItemCards, cards, kQfHandCards);
    });
}
