// What the server table keeps on the clients: every seat's money, think
// bubble, player id and icon on the player node, and the seat status list on
// the seat-status node.
#include <functional>
#include <vector>

#include "common/table/CPlayerConnection.h"
#include "common/table/server/CServerTableBase.h"
#include "common/table/xTableItems.h"
#include "corekit/xErrorf.h"
#include "corekitcomm/CCommNode.h"
#include "db/CDBConn.h"

namespace {

// One list on the player node: to everybody, or for one player inside a
// private "PlNode" chunk. `op` names the sending operation in the texts.
long SendPlayerList(
    CServerTableBase& table, const char* op, unsigned long playerId, const std::function<long(CCommNode&)>& add)
{
    // SendPlayerList opens and closes the packet itself; the callers' lambdas add the items in
    // between. A null node is reported the same way as a failed SendInit.
    CCommNode* node = table.playerNode;
    if (!node || !node->SendInit())
        return xErrorf("CServerTableBase::%s: playerNode SendInit failed", op);
    // A playerId of 0 means everybody, so no private chunk is opened. The chunk has to be entered
    // before add runs, or the list would lie outside it.
    if (playerId && !table.SendEnterPrivatePlayerData(node, 0, playerId, kChunkPlNode))
        return xErrorf(
            "CServerTableBase::%s: playerNode SendEnterPrivatePlayerData failed for playerId: %lu", op, playerId);
    // add has already reported its own error text, so nothing more is logged here. The packet is
    // given up without SendVIVUPacket.
    if (!add(*node))
        return 0;
    // The chunk is closed after the last item and before the packet goes out, under the same
    // condition that opened it.
    if (playerId && !table.SendExitPrivatePlayerData(node))
        return xErrorf(
            "CServerTableBase::%s: playerNode SendExitPrivatePlayerData failed for playerId: %lu", op, playerId);
    if (!node->SendVIVUPacket())
        return xErrorf("CServerTableBase::%s: playerNode SendVIVUPacket failed for playerId: %lu", op, playerId);
    return 1;
}

} // namespace

// With seat -1 the whole list goes out as an 'M' item and one amount per seat. With a single seat
// it is an 'MJ' item with the seat number and its amount. Either way the cash is read from the
// database before the packet is begun.
long CServerTableBase::SendMoneyData(long seat, unsigned long playerId)
{
    if (seat != -1 && !HasSeat(seat))
        return xErrorf("CServerTableBase::AddPlayerMoneyData: Slot is invalid: %ld", seat);
    // The cash of each seat comes first; a player whose cash cannot be read
    // is handed on as crashed once the list is out.
    const long seats = SeatCount();
    // The index is the seat number. A free seat or a failed read keeps 0.0, so the list stays
    // complete: with seat 1 of three free, the amounts could be 50, 0, 20, and each still stands
    // at its seat's place.
    std::vector<double> cash(static_cast<size_t>(seats), 0.0);
    std::vector<unsigned long> crashed;
    for (long s = 0; s < seats; ++s) {
        if (seat != -1 && s != seat)
            continue;
        const CPlayerConnection* record = playerConnection[s];
        if (record->SlotStatus() == kSlotStatusFree)
            continue;
        long ok = 0;
        double amount = 0;
        // Three things count as a failed read: no database, a call that returns 0, and a call that
        // succeeds but leaves ok at 0. The loop goes on, so the other seats still get their
        // amounts.
        if (!db || !db->GetUserCash(static_cast<long>(record->playerId), &amount, &ok) || !ok) {
            LogDbErrors("CServerTableBase::AddPlayerMoneyData:");
            crashed.push_back(record->playerId);
            continue;
        }
        cash[static_cast<size_t>(s)] = amount;
    }
    // The lambda captures by reference, which holds because SendPlayerList runs it before
    // returning.
    const long sent = SendPlayerList(*this, "SendMoneyData", playerId, [&](CCommNode& node) -> long {
        if (seat == -1) {
            if (!node.NewItem(kItemMoney, KEND))
                return xErrorf("%s", "CServerTableBase::AddPlayerMoneyData: New item 'M' failed");
            for (long s = 0; s < seats; ++s) {
                if (!node.NewItem(kItemData, KDOUBLE, cash[static_cast<size_t>(s)], KEND))
                    return xErrorf("%s", "CServerTableBase::AddPlayerMoneyData: New item 'D' failed");
                // The callback follows the seat's own 'D' item. If it fails, the list is abandoned
                // and not sent.
                if (!AddPlayerMoneyCallback(s))
                    return xErrorf("%s", "CServerTableBase::AddPlayerMoneyData: callback failed");
            }
            return 1;
        }
        if (!node.NewItem(kItemMoneyJoin, KEND))
            return xErrorf("%s", "CServerTableBase::AddPlayerMoneyData: New item 'MJ' failed");
        // The seat number has to go along here, because a single item has no position in a list
        // that could tell it.
        if (!node.NewItem(kItemData, KLONG, seat, KDOUBLE, cash[static_cast<size_t>(seat)], KEND))
            return xErrorf("%s", "CServerTableBase::AddPlayerMoneyData: New item 'D' on moneyjoin failed");
        if (!AddPlayerMoneyCallback(seat))
            return xErrorf("%s", "CServerTableBase::AddPlayerMoneyData: callback failed on moneyjoin");
        return 1;
    });
    // This runs whether or not the list could be sent. The return value is that of the sending
    // alone, so a failed cash read by itself does not make the method return 0.
    for (unsigned long player : crashed)
        CrashUser(player);
    return sent;
}

// Sends one flag per seat in seat order behind a 'T' item; SetBetFlag, RoundTableInfo and
// BeginNewRound call it with 0 for everybody.
long CServerTableBase::SendThinkBubbles(unsigned long playerId)
{
    if (!thinkFlags)
        return xErrorf("%s", "CServerTableBase::SendThinkBubbles: The table is not set up");
    return SendPlayerList(*this, "SendThinkBubbles", playerId, [this](CCommNode& node) -> long {
        if (!node.NewItem(kItemThink, KEND))
            return xErrorf("%s", "CServerTableBase::AddThinkBubbleData: New item 'T' failed");
        for (long seat = 0; seat < SeatCount(); ++seat) {
            // A free seat is shown without a bubble whatever its stored flag says. The array
            // itself is left as it is.
            const long flag = playerConnection[seat]->SlotStatus() == kSlotStatusFree ? 0 : thinkFlags[seat];
            if (!node.NewItem(kItemData, KLONG, flag, KEND))
                return xErrorf("%s", "CServerTableBase::AddThinkBubbleData: New item 'D' failed");
        }
        return 1;
    });
}

long CServerTableBase::SendPlayerIds(unsigned long playerId)
{
    return SendPlayerList(*this, "SendPlayerIds", playerId, [this](CCommNode& node) -> long {
        if (!node.NewItem(kItemPlayerIds, KEND))
            return xErrorf("%s", "CServerTableBase::AddPlayerIdData: New item 'PI' failed");
        for (long seat = 0; seat < SeatCount(); ++seat) {
            const CPlayerConnection* record = playerConnection[seat];
            // A reserved seat already carries a player id in its record, but goes out as 0, the
            // same as a seat without a player.
            const unsigned long id = record->reservedFor ? 0 : record->playerId;
            if (!node.NewItem(kItemData, KLONG, id, KEND))
                return xErrorf("%s", "CServerTableBase::AddPlayerIdData: New item 'D' failed");
        }
        return 1;
    });
}

// Unlike the lists by position, this sends one seat per packet, so a caller that wants all seats
// has to loop, as SendPlayerNodeReconnectData does.
long CServerTableBase::SendIconData(long seat, unsigned long playerId)
{
    if (!HasSeat(seat) || !picIndexes || !slotsex)
        return xErrorf("CServerTableBase::AddIconData: Slot is invalid: %ld", seat);
    return SendPlayerList(*this, "SendIconData", playerId, [this, seat](CCommNode& node) -> long {
        if (!node.NewItem(kItemIcon, KEND))
            return xErrorf("%s", "CServerTableBase::AddIconData: New item 'IC' failed");
        const CPlayerConnection* record = playerConnection[seat];
        // The second-seat bit is worked out from the record at each sending and is not stored in
        // slotsex. After secondSeat changes, the icon must be sent again for clients to see it.
        const long flags = slotsex[seat] | (record->secondSeat ? kIconFlagSecondSeat : 0);
        if (!node.NewItem(
                kItemData, KLONG, seat, KLONG, picIndexes[seat], KLONG, flags, KSTRING, record->userName, KEND))
            return xErrorf("%s", "CServerTableBase::AddIconData: New item 'D' failed");
        return 1;
    });
}

// Takes no player id: the list goes out on slotStatusNode with no private chunk, also when it is
// sent because one player reconnects.
long CServerTableBase::SendSlotStatusData()
{
    CCommNode* node = slotStatusNode;
    if (!node || !node->SendInit())
        return xErrorf("%s", "CServerTableBase::SendSlotStatusData: slotStatusNode SendInit failed");
    // The extra element keeps the vector from being empty, so data() points at real storage even
    // with no seats. The list call still gets the true seat count.
    std::vector<unsigned long> status(static_cast<size_t>(SeatCount()) + 1, 0);
    for (long seat = 0; seat < SeatCount(); ++seat)
        status[static_cast<size_t>(seat)] = playerConnection[seat]->SlotStatus();
    if (!xAddSlotStatusList(*node, status.data(), SeatCount(), "CServerTableBase::SendSlotStatusData:"))
        return 0;
    if (!node->SendVIVUPacket())
        return xErrorf("%s", "CServerTableBase::SendSlotStatusData: slotStatusNode SendVIVUPacket failed");
    // Nothing is sent to the manager at this point; the call marks the join data as pending, and
    // ManagerPass sends the trigger later.
    if (!SendJoinTableData())
        return xErrorf("%s", "CServerTableBase::SendSlotStatusData: SendJoinTableData failed");
    return 1;
}

// The first failure ends the sequence with 0, but packets sent before it are already out.
long CServerTableBase::SendPlayerNodeReconnectData(unsigned long playerId)
{
    if (!SendSlotStatusData())
        return 0;
    if (!SendMoneyData(-1, playerId) || !SendThinkBubbles(playerId) || !SendPlayerIds(playerId))
        return 0;
    // Status is read afresh here, after SendMoneyData may have crashed players. Free seats are
    // skipped.
    for (long seat = 0; seat < SeatCount(); ++seat)
        if (playerConnection[seat]->SlotStatus() != kSlotStatusFree && !SendIconData(seat, playerId))
            return 0;
    return 1;
}

long CServerTableBase::SendJoinTableTrig()
{
    // Outside mode 1 there is nobody to tell, and that counts as success.
    if (mode == 1)
        return ManagerCommand("DbStatTrig");
    return 1;
}

long CServerTableBase::SendJoinTableData()
{
    // A flag, not a counter: several calls before the next trigger lead to one command.
    // ManagerPass clears it.
    joinDataPending = 1;
    return 1;
}
