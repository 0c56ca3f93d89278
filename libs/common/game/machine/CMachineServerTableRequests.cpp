// The machine table's requests: one off the table node a pass, checked for
// its link, seat and player, then acted on; the money insert and the
// cash-out that every machine game shares; and the broadcasts.
#include <cstdarg>
#include <cstdio>

#include "common/core/xMoney.h"
#include "common/game/machine/CMachineServerBase.h"
#include "common/game/machine/CMachineServerTable.h"
#include "common/table/xTableItems.h"
#include "corekit/SGlobals.h"
#include "corekit/xErrorf.h"
#include "corekitcomm/CCommNode.h"

namespace {

constexpr long kNameSize = 64;

// Requests a table looks for: the money insert, the game's own, the
// cash-out.
constexpr long kMaxMessages = 16;

} // namespace

// The shared worker of Refuse and Fail. A text longer than the buffer is cut short, and the
// caller, who started the argument list, must also end it.
EMachineAct CMachineServerTable::Say(EMachineAct result, const char* op, const char* format, va_list args)
{
    char text[kErrorTextSize];
    std::vsnprintf(text, sizeof(text), format, args);
    xErrorf("%s::%s(), %s", m_spec.className, op, text);
    return result;
}

// For a request that is the sender's fault: when an act returns this, ProcessIncommingData calls
// RefuseSender and the table carries on.
EMachineAct CMachineServerTable::Refuse(const char* op, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Say(EMachineAct::Refused, op, format, args);
    va_end(args);
    return EMachineAct::Refused;
}

// For trouble on the table's own side, such as a broadcast that cannot be sent:
// ProcessIncommingData answers it with 0 and leaves the sender alone.
EMachineAct CMachineServerTable::Fail(const char* op, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Say(EMachineAct::Failed, op, format, args);
    va_end(args);
    return EMachineAct::Failed;
}

// A link that speaks for no player has the number 0, and then there is nobody to drop.
void CMachineServerTable::RefuseSender(unsigned long sender)
{
    if (sender)
        CrashUser(sender);
}

// Handles at most one packet a call. The result is 1 while the table can go on, which includes
// requests that were ignored or refused; a packet that cannot be received or an act that failed
// ends in the error result.
long CMachineServerTable::ProcessIncommingData()
{
    static const char* const kOp = "ProcessIncommingData";
    CCommNode* node = tableNode;
    if (!node || !node->IsDataAvailable())
        return 1;
    if (!node->RecvVIVUPacket())
        return xErrorf("%s::ProcessIncommingData(), fatal error in TableNode! Unable to recieve pending packet!",
            m_spec.className);
    // Whoever the packet names, it speaks for the player of its link.
    const unsigned long sender = GetRequestPlayer(node);

    long gameCount = 0;
    const TMachineMessage* game = Messages(&gameCount);
    // The requests in the order they are looked for, and each one's place
    // in ActOnRequest's order (the money insert, the game's, the cash-out).
    TMachineMessage all[kMaxMessages];
    long order[kMaxMessages] = {};
    long count = 0;
    // Two of the 16 places are kept for the money insert and the cash-out, which leaves at most 14
    // for the game's own requests.
    const long shown = gameCount < kMaxMessages - 2 ? gameCount : kMaxMessages - 2;
    // The search order may change, but the numbers given to ActOnRequest do not. With three game
    // requests, cash-out first gives the order 4, 0, 1, 2, 3, and cash-out last gives 0, 1, 2, 3,
    // 4.
    if (CashOutFirst()) {
        order[count] = shown + 1;
        all[count++] = m_spec.cashOut;
    }
    order[count] = 0;
    all[count++] = m_spec.moneyInsert;
    for (long index = 0; index < shown; ++index) {
        order[count] = index + 1;
        all[count++] = game[index];
    }
    if (!CashOutFirst()) {
        order[count] = shown + 1;
        all[count++] = m_spec.cashOut;
    }

    TMachineRequest request;
    const EMachineRead read = xReadMachineRequest(*node->GetRecvKCBL(), all, count, &request);
    // The packet is released here, once the request has been read and ahead of the many returns
    // below, so that none of them has to do it.
    node->RecvVIVUFree();

    // Stays empty when no request was recognised, since a negative message must not index the
    // list.
    char type[kNameSize] = "";
    if (request.message >= 0)
        xUpperName(all[request.message].name, type, sizeof(type));
    // An unknown packet is only logged, while one that is recognised but broken also costs the
    // sender his link through RefuseSender.
    switch (read) {
    case EMachineRead::None:
        xErrorf("WARNING: %s::ProcessIncommingData(), unknown packet type?", m_spec.className);
        return 1;
    case EMachineRead::Corrupt:
        // The head did not read, so the text names the player of the link and not the one in the
        // request.
        Refuse(kOp, "unable to read the head of VIVU data! (type=%s;playerId=%lu)", type, sender);
        RefuseSender(sender);
        return 1;
    case EMachineRead::MissingItem: {
        char item[kNameSize];
        xUpperName(all[request.message].items[request.missingItem], item, sizeof(item));
        Refuse(kOp, "unable to get VIVU item! (data=%s;playerId=%lu)", item, request.playerId);
        RefuseSender(sender);
        return 1;
    }
    case EMachineRead::Unclosed:
        Refuse(kOp, "error in exiting VIVU data! (type=%s;playerId=%lu)", type, request.playerId);
        RefuseSender(sender);
        return 1;
    case EMachineRead::Found:
        break;
    }

    // A request for another player, or from a link that speaks for nobody,
    // is not his to make: it is passed over.
    if (request.playerId == 0 || request.playerId != sender) {
        xErrorf("WARNING: %s::ProcessIncommingData(), request of player %lu came on the link of player %lu "
                "(type=%s); ignored",
            m_spec.className, request.playerId, sender, type);
        return 1;
    }
    // The range is checked before SeatPlayer or any act uses the seat as an index.
    if (request.seat < 0 || request.seat >= kMachineSeats) {
        Refuse(kOp, "incorrect data! (type=%s;seat=%ld;playerId=%lu)", type, request.seat, sender);
        RefuseSender(sender);
        return 1;
    }
    // Like a request for another player, this is logged and passed over without dropping the
    // sender.
    if (SeatPlayer(request.seat) != sender) {
        xErrorf("WARNING: %s::ProcessIncommingData(), player %lu does not play machine %ld (type=%s); ignored",
            m_spec.className, sender, request.seat, type);
        return 1;
    }

    // The list position is translated back through order, because ActOnRequest knows only the
    // fixed numbering.
    switch (ActOnRequest(order[request.message], request.seat, request.values)) {
    case EMachineAct::Done:
        return 1;
    case EMachineAct::Refused:
        RefuseSender(sender);
        return 1;
    case EMachineAct::Failed:
        return 0;
    }
    return 0;
}

// Number 0 is the money insert, 1 up to the game's count are its own requests, and the next one is
// the cash-out. With three game requests, 1 reaches Act as 0, 3 reaches it as 2, and 4 cashes out.
EMachineAct CMachineServerTable::ActOnRequest(long message, long seat, const long* values)
{
    long gameCount = 0;
    Messages(&gameCount);
    if (message == 0)
        return ActMoneyInsert(seat, values[0], values[1]);
    if (message >= 1 && message <= gameCount) {
        // Taken once before the act, so that both bet totals and the storing refer to the same
        // player whatever the act does to the seat.
        const unsigned long player = SeatPlayer(seat);
        const double openBefore = GetPlayerTotalBet(player);
        const EMachineAct result = Act(message - 1, seat, values);
        // A play whose stake is booked and whose outcome is still to come
        // (a deal before its draw) is kept stored, as it stands after each
        // request, while it stays open, so that a table process that dies
        // leaves it to be restored.
        const double openAfter = GetPlayerTotalBet(player);
        // A deal that takes the open bet from 0 to 1.25 is stored, and so is the draw that brings
        // it back to 0, which replaces the stored open play with the finished state. A play that
        // starts and ends at 0 needs no storing.
        if (result != EMachineAct::Failed && (openAfter > 0 || openAfter != openBefore))
            KeepOpenPlayStored(player);
        return result;
    }
    if (message == gameCount + 1)
        return ActCashOut(seat, values[0]);
    return Fail("ProcessIncommingData", "unknown request %ld!", message);
}

// The new credits are the total the machine is to hold afterwards, not the amount added to it. All
// checks come before the first change, so a refused insert leaves the seat as it was.
EMachineAct CMachineServerTable::MoneyInsert(long seat, long newCredits, long choice)
{
    static const char* const kOp = "ProcessIncommingData";
    char type[kNameSize];
    xUpperName(m_spec.moneyInsert.name, type, sizeof(type));
    const unsigned long player = SeatPlayer(seat);
    if (newCredits < 0)
        return Refuse(kOp, "incorrect data! (type=%s;credits=%ld;playerId=%lu)", type, newCredits, player);
    // The choice runs from 0 to one below the spec's count; beyond this check it is only passed on
    // to the broadcast.
    if (choice < 0 || choice >= m_spec.moneyChoices)
        return Refuse(kOp, "incorrect data! (type=%s;isBill=%ld;playerId=%lu)", type, choice, player);
    // Without a coin value any number of credits would cost 0.00 and pass the cash check below.
    const double coin = CoinValue();
    if (coin <= 0)
        return Refuse(kOp, "no coin value chosen at this table! (type=%s;playerId=%lu)", type, player);
    // An insert adds credits; a client that counts fewer than the machine
    // holds is out of step with it.
    if (newCredits < credits[seat])
        return Refuse(kOp, "incorrect data! (type=%s;credits=%ld below the machine's %ld;playerId=%lu)", type,
            newCredits, credits[seat], player);
    double cash = 0;
    if (!ReadUserCash(player, &cash, "CMachineServerTable::MoneyInsert:"))
        return Refuse(kOp, "the cash of player %lu cannot be read (type=%s)", player, type);
    // Every machine of the player at this table counts against his cash.
    const double wanted = xCents(coin * static_cast<double>(newCredits));
    // This seat is left out of the sum because the wanted amount replaces what it holds. With
    // 20.00 in cash and 40 credits at 0.25, 10.00 is wanted: 8.00 in another machine still fits,
    // 12.00 does not.
    if (wanted + MoneyInMachines(player, seat) > xCents(cash))
        return Refuse(kOp, "error in money insert data! (playerId=%lu, credits=%ld: %.2f wanted, %.2f in cash)", player,
            newCredits, wanted, xCents(cash));
    // The credits must be set first, because UpDateVirtualMoney counts them, and the broadcast
    // then sends the virtual money it worked out.
    credits[seat] = newCredits;
    UpDateVirtualMoney(seat);
    if (!BrCastMoneyInsert(seat, newCredits, choice))
        return Fail(kOp, "unable to Broadcast MI!");
    return EMachineAct::Done;
}

// The paid count is checked against the credits and shown to the table, but it does not decide
// what leaves: a request for 30 out of 50 credits also empties the machine.
EMachineAct CMachineServerTable::CashOut(long seat, long paid)
{
    static const char* const kOp = "ProcessIncommingData";
    char type[kNameSize];
    xUpperName(m_spec.cashOut.name, type, sizeof(type));
    const unsigned long player = SeatPlayer(seat);
    CMachineServerBase* machine = Machine(seat);
    if (paid < 0 || paid > credits[seat])
        return Refuse(kOp, "incorrect data! (type=%s;credits=%ld;playerId=%lu)", type, paid, player);
    if (!machine || !machine->MayCashOut())
        return Refuse(kOp, "machine in wrong state for a cash-out! (type=%s;playerId=%lu)", type, player);
    // No money moves: every play was booked when it was played. The credits
    // leave the machine, and the next insert starts from none.
    const long shown = CashOutPaid(seat, paid);
    // Cleared only after CashOutPaid has been asked, so that it still finds the credits in place,
    // and before the virtual money is worked out anew.
    credits[seat] = 0;
    UpDateVirtualMoney(seat);
    if (!BrCastCashout(seat, shown))
        return Fail(kOp, "unable to Broadcast CO!");
    return EMachineAct::Done;
}

// --- broadcasts -------------------------------------------------------------------------

long CMachineServerTable::BroadcastOpen(long seat, const char* name, const char* op)
{
    // Starts a packet on the table node and enters the data of the seat's player under the given
    // name. Items can be added only after this has succeeded, and BroadcastClose then finishes and
    // sends the packet.
    CCommNode* node = tableNode;
    char upper[kNameSize];
    xUpperName(name, upper, sizeof(upper));
    if (!node || !node->SendInit())
        return xErrorf("%s::%s(), unable to init VIVU send on tablenode!", m_spec.className, op);
    if (!SendEnterPlayerData(node, seat, SeatPlayer(seat), name))
        return xErrorf("%s::%s(), unable to enter VIVU playerdata '%s'!", m_spec.className, op, upper);
    return 1;
}

// Uses the table node without testing it, so it may be called only after BroadcastOpen has
// succeeded. The player data has to be closed before the packet is sent.
long CMachineServerTable::BroadcastClose(const char* op)
{
    if (!SendExitPlayerData(tableNode))
        return xErrorf("%s::%s(), unable to exit VIVU playerdata!", m_spec.className, op);
    if (!tableNode->SendVIVUPacket())
        return xErrorf("%s::%s(), unable to send VIVU packet on tablenode!", m_spec.className, op);
    return 1;
}

// Returns 1 or reports the item by name, so that callers can chain several additions with && and
// need no error text of their own.
long CMachineServerTable::AddLong(CCommNode& node, const char* op, const char* name, long value)
{
    if (node.NewItem(name, KLONG, value, KEND))
        return 1;
    char upper[kNameSize];
    xUpperName(name, upper, sizeof(upper));
    return xErrorf("%s::%s(), unable to create VIVU item '%s'!", m_spec.className, op, upper);
}

long CMachineServerTable::AddDouble(CCommNode& node, const char* op, const char* name, double value)
{
    if (node.NewItem(name, KDOUBLE, value, KEND))
        return 1;
    char upper[kNameSize];
    xUpperName(name, upper, sizeof(upper));
    return xErrorf("%s::%s(), unable to create VIVU item '%s'!", m_spec.className, op, upper);
}

// Each value has to be written out as an argument of NewItem, so only 3, 4 or 5 values are
// supported. Any other count adds nothing and ends in the error below; a new length needs its own
// case.
long CMachineServerTable::AddLongs(CCommNode& node, const char* op, const char* name, const long* values, long count)
{
    long ok = 0;
    switch (count) {
    case 3:
        ok = node.NewItem(name, KLONG, values[0], KLONG, values[1], KLONG, values[2], KEND);
        break;
    case 4:
        ok = node.NewItem(name, KLONG, values[0], KLONG, values[1], KLONG, values[2], KLONG, values[3], KEND);
        break;
    case 5:
        ok = node.NewItem(
            name, KLONG, values[0], KLONG, values[1], KLONG, values[2], KLONG, values[3], KLONG, values[4], KEND);
        break;
    default:
        break;
    }
    if (ok)
        return 1;
    char upper[kNameSize];
    xUpperName(name, upper, sizeof(upper));
    return xErrorf("%s::%s(), unable to create VIVU item '%s'!", m_spec.className, op, upper);
}

long CMachineServerTable::BrCastMoneyInsert(long seat, long inserted, long choice)
{
    static const char* const kOp = "BrCastMoneyInsert";
    // The request's own item names are used again for the answer, followed by the seat's virtual
    // money. The chain stops at the first item that cannot be added. MoneyInsert must have updated
    // the credits and the virtual money by now.
    return Broadcast(seat, m_spec.brcMoneyInsert, kOp, [&](CCommNode& node) {
        return AddLong(node, kOp, m_spec.moneyInsert.items[0], inserted)
            && AddLong(node, kOp, m_spec.moneyInsert.items[1], choice)
            && AddDouble(node, kOp, m_spec.itemVirtualMoney, virtualMoney[seat]);
    });
}

long CMachineServerTable::BrCastCashout(long seat, long paid)
{
    static const char* const kOp = "BrCastCashout";
    // Sends the count that CashOutPaid returned, which need not be the one the player asked for.
    // The virtual money is not part of this packet.
    return Broadcast(seat, m_spec.brcCashOut, kOp,
        [&](CCommNode& node) { return AddLong(node, kOp, m_spec.cashOut.items[0], paid); });
}
