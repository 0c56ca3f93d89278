/*
 * Checks a client's spin request, hands it to the seat's machine and sends the result to the
 * clients. Act takes message 0 as the spin and passes other numbers to ActOwn; the machine calls
 * back into DrawStop for its reels and into BrCastSpin once the play is booked.
 */
#include "common/game/machine/CReelServerTable.h"

#include <new>

#include "common/game/machine/CReelServerMachine.h"
#include "corekit/xRandom.h"
#include "corekitcomm/CCommNode.h"

namespace {

// Positions in the values of a spin request; they must keep the order in which the game's first
// message lists its items.
constexpr long kSpinBet = 0;
constexpr long kSpinCredits = 1;
constexpr long kSpinHandlePull = 2;

} // namespace

// The spec is copied, but the texts, the messages and the game it points to are not, so they must
// outlive the table.
CReelServerTable::CReelServerTable(const TMachineTableSpec& table, const TReelTableSpec& reels)
    : CMachineServerTable(table)
    , m_reels(reels)
{
}

void CReelServerTable::SetStopDraw(TStopDraw draw)
{
    m_draw = std::move(draw);
}

long CReelServerTable::DrawStop(long reel) const
{
    const long stops = m_reels.game->stops;
    if (m_draw) {
        const long stop = m_draw(reel, stops);
        // A draw outside the reel becomes stop 0: with 22 stops, both -1 and 22 give 0, so no such
        // number reaches the symbol lookup.
        return stop >= 0 && stop < stops ? stop : 0;
    }
    return static_cast<long>(xRand(static_cast<uint32_t>(stops)));
}

CMachineServerBase* CReelServerTable::CreateMachine(long seat)
{
    // When memory runs out this gives null instead of throwing.
    return new (std::nothrow) CReelServerMachine(*this, seat);
}

const TMachineMessage* CReelServerTable::Messages(long* count) const
{
    *count = m_reels.messageCount;
    return m_reels.messages;
}

EMachineAct CReelServerTable::Act(long message, long seat, const long* values)
{
    if (message != 0)
        return ActOwn(message, seat, values);
    static const char* const kOp = "ProcessIncommingData";
    char type[64];
    xUpperName(m_reels.messages[0].name, type, sizeof(type));
    const unsigned long player = SeatPlayer(seat);
    const long bet = values[kSpinBet];
    if (bet < 1 || bet > m_reels.game->maxBet)
        return Refuse(kOp, "incorrect data! (type=%s;bet=%ld;playerId=%lu)", type, bet, player);
    // The client's own count is not taken over, but a negative one is no count.
    if (values[kSpinCredits] < 0)
        return Refuse(kOp, "incorrect data! (type=%s;credits=%ld;playerId=%lu)", type, values[kSpinCredits], player);
    if (values[kSpinHandlePull] < 0 || values[kSpinHandlePull] > 1)
        return Refuse(
            kOp, "incorrect data! (type=%s;handlepull=%ld;playerId=%lu)", type, values[kSpinHandlePull], player);
    // The cast relies on CreateMachine; a derived table that makes its own machines must derive
    // them from CReelServerMachine.
    auto* machine = static_cast<CReelServerMachine*>(Machine(seat));
    const EMachineAct result = machine->Spin(bet, values[kSpinHandlePull]);
    if (result == EMachineAct::Failed)
        return Fail(kOp, "Spin() on machine failed!");
    return result;
}

EMachineAct CReelServerTable::ActOwn(long message, long, const long*)
{
    // Reached when a game lists requests beyond the spin without overriding ActOwn.
    return Fail("ProcessIncommingData", "no handler for request %ld!", message);
}

long CReelServerTable::BrCastSpin(
    long seat, long bet, long credits, long winId, long won, long handlePull, const long* stops)
{
    static const char* const kOp = "BrCastSpin";
    const TReelTableSpec& spec = m_reels;
    return Broadcast(seat, spec.brcSpin, kOp, [&](CCommNode& node) {
        // The && chain fixes the wire order and ends at the first item that cannot be added. stops
        // must hold at least spec.game->reels entries.
        return AddLong(node, kOp, spec.itemBet, bet) && AddLong(node, kOp, spec.itemCredits, credits)
            && AddLong(node, kOp, spec.itemWinId, winId) && AddLong(node, kOp, spec.itemWinAmount, won)
            && AddLong(node, kOp, spec.itemHandlePull, handlePull)
            && AddDouble(node, kOp, Spec().itemVirtualMoney, virtualMoney[seat])
            && AddLongs(node, kOp, spec.itemStops, stops, spec.game->reels);
    });
}
