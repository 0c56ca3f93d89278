/*
 * Writes and reads the items that a client table and its server table exchange over a packet.
 * Builders append one item after another and stop at the first that fails, so a 0 can leave a part
 * of the sequence in the packet. Readers work in two ways: fixed items are searched by keyword,
 * while lists are stepped through, each next item having to carry the expected keyword. A reader
 * and its builder therefore depend on the same order of items and values, and a change to one
 * needs the same change in the other. No state is kept here between calls; the packet's current
 * position carries it all.
 */
#include "common/table/xTableItems.h"

#include <cmath>
#include <cstring>

#include "corekit/CKCBL.h"
#include "corekit/xErrorf.h"
#include "corekit/xKcblText.h"

namespace {

// Puts `who` and a space before the text, or neither when it is null: "Deal" and "Slot" give "Deal
// NewItem 'Slot' failed". Callers return the result directly as their own failure value.
long NewItemFailed(const char* who, const char* label)
{
    return xErrorf("%s%sNewItem '%s' failed", who ? who : "", who ? " " : "", label);
}

long Fail(const char* text)
{
    // The text goes in as an argument and not as the format, so a percent sign in it stays plain
    // text.
    return xErrorf("%s", text);
}

// Steps to the next item, which must carry the keyword; it becomes current.
bool NextIs(CKCBL& packet, const char* keyword)
{
    // The step comes before the comparison: on entry the head item or the previous row must be
    // current, and after a mismatch the packet has already moved on. Upper and lower case are not
    // told apart.
    return packet.NextItem(0) && packet.GetKeyword() && xKcblEqualNoCase(packet.GetKeyword(), keyword);
}

// Copies value `index` of the current item, cut at `limit` characters, into a
// buffer of limit + 1 bytes.
bool CopyText(CKCBL& packet, long index, char* out, size_t limit)
{
    const char* text = packet.GetString(index);
    if (!text || packet.GetDataType(index) == 3)
        return false;
    // strnlen stops at the limit, which leaves room for the terminator: with limit 30, a text of
    // 45 characters keeps its first 30 and the zero lands in out[30].
    const size_t length = strnlen(text, limit);
    std::memcpy(out, text, length);
    out[length] = '\0';
    return true;
}

// NaN and infinity count as unreadable, so the list readers do not hand them to a store callback.
// The target may already have been written when this returns false.
bool ReadCash(CKCBL& packet, long index, double* cash)
{
    return packet.GetDouble(index, cash) && std::isfinite(*cash);
}

} // namespace

long xEnterPlayerChunk(CKCBL& packet, const char* kind, const char* name, unsigned long id, long seat)
{
    if (!kind || !name)
        return 0;
    // This order fixes the value indexes for the receiving side: kind 0, name 1, id 2, seat 3.
    return packet.NewChunk(KSTRING, kind, KSTRING, name, KLONG, id, KLONG, seat, KEND);
}

long xRecvEnterPlayerChunk(CKCBL& packet, const char* kind, const char* name, long* seat, unsigned long* id)
{
    *seat = -1;
    // A null kind or name is treated like an absent chunk, which is no error: the caller tells it
    // from a found one by the seat of -1.
    if (!kind || !name || !packet.FindSubChunk(kind, name))
        return 1;
    // Locals take the values first, so the caller's id stays unchanged and the seat stays -1
    // unless both values read and the chunk was entered.
    long foundSeat = 0;
    unsigned long foundId = 0;
    if (!packet.GetULong(2, &foundId) || !packet.GetLong(3, &foundSeat) || !packet.EnterChunk())
        return 0;
    *id = foundId;
    *seat = foundSeat;
    return 1;
}

// The keyword item carries no value; the id follows as an item of its own. The time-difference,
// answer and exit builders all start with this pair.
long xAddIdRequest(CKCBL& packet, const char* keyword, unsigned long id, const char* who)
{
    if (!packet.NewItem(keyword, KEND))
        return NewItemFailed(who, keyword);
    if (!packet.NewItem(kItemId, KLONG, id, KEND))
        return NewItemFailed(who, kItemId);
    return 1;
}

long xAddTimeDiffRequest(CKCBL& packet, unsigned long id, const char* ticket, const char* who)
{
    if (!xAddIdRequest(packet, kItemRequestTimeDiff, id, who))
        return 0;
    // Without a ticket the item is left out altogether rather than sent empty.
    if (ticket && *ticket && !packet.NewItem(kItemTicket, KSTRING, ticket, KEND))
        return NewItemFailed(who, kItemTicket);
    return 1;
}

long xAddIdAnswer(CKCBL& packet, const char* keyword, unsigned long id, long answer, const char* who)
{
    if (!xAddIdRequest(packet, keyword, id, who))
        return 0;
    // The answer has to follow the id, because xReadIdAnswer searches forward for the id first.
    if (!packet.NewItem(kItemAnswer, KLONG, answer, KEND))
        return NewItemFailed(who, kItemAnswer);
    return 1;
}

long xAddSlotRequest(CKCBL& packet, const char* kind, unsigned long playerId, long slot, const char* who)
{
    if (!xEnterPlayerChunk(packet, kChunkPrivatePlayerData, kind, playerId, 0))
        return NewItemFailed(who, kind);
    // The result is kept until the chunk is closed. Returning at once on failure would leave the
    // packet inside this player's private chunk, and items added later would land there.
    const long added = packet.NewItem(kItemSlot, KLONG, slot, KEND);
    packet.ExitChunk();
    return added ? 1 : NewItemFailed(who, kItemSlot);
}

long xAddRequestAnswer(CKCBL& packet, long requestId, long answer, const char* who)
{
    if (!packet.NewItem(kItemRequestAnswer, KLONG, requestId, KLONG, answer, KEND))
        return NewItemFailed(who, kItemRequestAnswer);
    return 1;
}

namespace {

// keyword, then "Slot", "Id" and the third item.
long AddSeatAnswer(CKCBL& packet, const char* keyword, long seat, unsigned long id, const char* third, long value,
                   const char* who)
{
    // xReadSlotAnswer reads in this same order; only the keyword and the third item differ between
    // a seat's answer and its deallocation.
    if (!packet.NewItem(keyword, KEND))
        return NewItemFailed(who, keyword);
    if (!packet.NewItem(kItemSlot, KLONG, seat, KEND))
        return NewItemFailed(who, kItemSlot);
    if (!packet.NewItem(kItemId, KLONG, id, KEND))
        return NewItemFailed(who, kItemId);
    if (!packet.NewItem(third, KLONG, value, KEND))
        return NewItemFailed(who, third);
    return 1;
}

} // namespace

long xAddSlotAnswer(CKCBL& packet, const char* keyword, long seat, unsigned long id, long answer, const char* who)
{
    return AddSeatAnswer(packet, keyword, seat, id, kItemAnswer, answer, who);
}

long xAddDeallocateSlot(CKCBL& packet, long seat, unsigned long id, long reason, const char* who)
{
    return AddSeatAnswer(packet, kItemDeallocateSlot, seat, id, kItemReason, reason, who);
}

long xAddExit(CKCBL& packet, unsigned long id, const char* who)
{
    return xAddIdRequest(packet, kItemExit, id, who);
}

long xAddJoinRequest(CKCBL& packet, unsigned long ownerId, long requestId, const char* name, const char* reason,
                     const char* who)
{
    if (!xEnterPlayerChunk(packet, kChunkPrivatePlayerData, kChunkJoinRequest, ownerId, 0))
        return NewItemFailed(who, kChunkJoinRequest);
    // The chain records the first failure instead of returning, so that ExitChunk below runs on
    // every path once the chunk is open.
    long result = 1;
    if (!packet.NewItem(kItemRequestId, KLONG, requestId, KEND))
        result = NewItemFailed(who, kItemRequestId);
    else if (!packet.NewItem(kItemName, KSTRING, name ? name : "", KEND))
        result = NewItemFailed(who, kItemName);
    else if (!packet.NewItem(kItemReason, KSTRING, reason ? reason : "", KEND))
        result = NewItemFailed(who, kItemReason);
    packet.ExitChunk();
    return result;
}

long xAddSlotStatusList(CKCBL& packet, const unsigned long* status, long seats, const char* who)
{
    if (!packet.NewItem(kItemSlotAllocStatus, KEND))
        return NewItemFailed(who, kItemSlotAllocStatus);
    // The seat number is not sent: a row's position in the list is its seat, so all seats must be
    // written, free ones included.
    for (long seat = 0; seat < seats; ++seat)
        if (!packet.NewItem(kItemSlotStatus, KLONG, status[seat], KEND))
            return NewItemFailed(who, kItemSlotStatus);
    return 1;
}

long xAddMoneyList(CKCBL& packet, const double* cash, long seats, const std::function<long(long seat)>& afterEach,
                   const char* who)
{
    if (!packet.NewItem(kItemMoney, KEND))
        return NewItemFailed(who, kItemMoney);
    for (long seat = 0; seat < seats; ++seat) {
        if (!packet.NewItem(kItemData, KDOUBLE, cash[seat], KEND))
            return NewItemFailed(who, kItemData);
        // The callback runs between two rows, and xReadMoneyList expects the item after one "D" to
        // be the next "D". When it returns 0 the build ends without an error text from here.
        if (afterEach && !afterEach(seat))
            return 0;
    }
    return 1;
}

long xAddMoneyJoin(CKCBL& packet, long seat, double cash, const char* who)
{
    if (!packet.NewItem(kItemMoneyJoin, KEND))
        return NewItemFailed(who, kItemMoneyJoin);
    // Unlike the rows of the full money list, this single row names its seat, as its position says
    // nothing.
    if (!packet.NewItem(kItemData, KLONG, seat, KDOUBLE, cash, KEND))
        return NewItemFailed(who, kItemData);
    return 1;
}

long xAddSeatList(CKCBL& packet, const char* keyword, const long* values, long seats, const char* who)
{
    if (!packet.NewItem(keyword, KEND))
        return NewItemFailed(who, keyword);
    for (long seat = 0; seat < seats; ++seat)
        if (!packet.NewItem(kItemData, KLONG, values[seat], KEND))
            return NewItemFailed(who, kItemData);
    return 1;
}

long xAddIcon(CKCBL& packet, const TSeatIcon& icon, const char* who)
{
    if (!packet.NewItem(kItemIcon, KEND))
        return NewItemFailed(who, kItemIcon);
    // The name is copied and its last byte forced to zero, so that a field filled to all 31 bytes
    // without a terminator is not read past its end.
    char name[sizeof(icon.name)];
    std::memcpy(name, icon.name, sizeof(name));
    name[sizeof(name) - 1] = '\0';
    if (!packet.NewItem(kItemData, KLONG, icon.seat, KLONG, icon.picture, KLONG, icon.flags, KSTRING, name, KEND))
        return NewItemFailed(who, kItemData);
    return 1;
}

long xAddGameSpec(CKCBL& packet, long maxIdle, double money, const char* who)
{
    // xReadGameSpec looks for the idle time first and then the money, so the two keep this order.
    if (!packet.NewItem(kItemMaxIdle, KLONG, maxIdle, KEND))
        return NewItemFailed(who, kItemMaxIdle);
    if (!packet.NewItem(kItemGameSpecMoney, KDOUBLE, money, KEND))
        return NewItemFailed(who, kItemGameSpecMoney);
    return 1;
}

long xAddNewRound(CKCBL& packet, long betSeconds, unsigned long serverTime, const char* who)
{
    if (!packet.NewItem(kItemCommand, KSTRING, kCommandNewRound, KEND))
        return NewItemFailed(who, "Command");
    if (!packet.NewItem(kItemTimeOut, KLONG, betSeconds, KEND))
        return NewItemFailed(who, "Timeout");
    if (!packet.NewItem(kItemServerTime, KLONG, serverTime, KEND))
        return NewItemFailed(who, "ServerTime");
    return 1;
}

long xAddPlayerSeats(CKCBL& packet, const TPlayerSeatRow* rows, long seats, const char* who)
{
    if (!packet.NewItem(kItemPlayerSeats, KEND))
        return NewItemFailed(who, kItemPlayerSeats);
    for (long seat = 0; seat < seats; ++seat) {
        const TPlayerSeatRow& row = rows[seat];
        // Four values share one item, and xReadPlayerSeats takes them back by position: playing,
        // bet flag, second seat, player id.
        if (!packet.NewItem(kItemSeat, KLONG, row.playing, KLONG, row.betFlag, KLONG, row.secondSeat, KLONG,
                            row.playerId, KEND))
            return NewItemFailed(who, kItemSeat);
    }
    return 1;
}

long xReadIdAnswer(CKCBL& packet, unsigned long* id, long* answer)
{
    if (!packet.GetItem(kItemId, KULONG, id, KEND))
        return Fail("Can't get id");
    if (!packet.GetItem(kItemAnswer, KLONG, answer, KEND))
        return Fail("Can't get answer");
    return 1;
}

long xReadSlot(CKCBL& packet, long* slot)
{
    return packet.GetItem(kItemSlot, KLONG, slot, KEND);
}

long xReadSlotAnswer(CKCBL& packet, const char* thirdItem, long* seat, unsigned long* id, long* value)
{
    // Reading stops at the first missing item, so after a 0 the seat or the id may already have
    // been overwritten.
    return packet.GetItem(kItemSlot, KLONG, seat, KEND) && packet.GetItem(kItemId, KULONG, id, KEND) &&
                   packet.GetItem(thirdItem, KLONG, value, KEND)
               ? 1
               : 0;
}

long xReadJoinRequest(CKCBL& packet, long* requestId, char* name, char* reason)
{
    if (!packet.GetItem(kItemRequestId, KLONG, requestId, KEND))
        return 0;
    // CopyText works on the current item, so FindItem has to make the name current first. It also
    // cuts the text to the caller's buffer.
    if (!packet.FindItem(kItemName) || !CopyText(packet, 0, name, kJoinNameLength))
        return 0;
    if (!packet.FindItem(kItemReason) || !CopyText(packet, 0, reason, kJoinReasonLength))
        return 0;
    return 1;
}

long xReadSlotStatusList(CKCBL& packet, long* status, long seats)
{
    // The null keyword reads the item NextIs has just made current. When a row is missing, the
    // entries before it have already been replaced.
    for (long seat = 0; seat < seats; ++seat)
        if (!NextIs(packet, kItemSlotStatus) || !packet.GetItem(nullptr, KLONG, &status[seat], KEND))
            return Fail("CClientTableBase::CheckAllocStatusData couldn't get slotstatus");
    return 1;
}

long xReadMoneyList(CKCBL& packet, long seats, const std::function<long(long seat, double cash)>& store)
{
    for (long seat = 0; seat < seats; ++seat) {
        double cash = 0;
        if (!NextIs(packet, kItemData) || !ReadCash(packet, 0, &cash))
            return Fail("Can't get money on playernode");
        // Rows take effect as they are read: if seat 3 fails, seats 0 to 2 have already been
        // stored and are not undone.
        if (!store(seat, cash))
            return Fail("Callback failed: Can't get money on playernode");
    }
    return 1;
}

long xReadMoneyJoin(CKCBL& packet, long seats, const std::function<long(long seat, double cash)>& store)
{
    long seat = 0;
    double cash = 0;
    if (!NextIs(packet, kItemData) || !packet.GetLong(0, &seat) || !ReadCash(packet, 1, &cash))
        return Fail("Can't get money (join) on playernode");
    // The seat comes from the packet, so it is checked before the callback may use it as an index:
    // at a table of 7, seats -1 and 7 are skipped and count as success.
    if (seat < 0 || seat >= seats)
        return 1;
    if (!store(seat, cash))
        return Fail("Callback failed: Can't get money (join) on playernode");
    return 1;
}

long xReadThinkList(CKCBL& packet, long* flags, long seats)
{
    // The caller's array needs room for `seats` entries; a list that ends early gives an error
    // after the first ones were filled.
    for (long seat = 0; seat < seats; ++seat)
        if (!NextIs(packet, kItemData) || !packet.GetLong(0, &flags[seat]))
            return Fail("Can't get thinkbubble on playernode");
    return 1;
}

long xReadPlayerIdList(CKCBL& packet, unsigned long* ids, long seats)
{
    for (long seat = 0; seat < seats; ++seat)
        if (!NextIs(packet, kItemData) || !packet.GetULong(0, &ids[seat]))
            return Fail("Can't get player ids on playernode");
    return 1;
}

long xReadIcon(CKCBL& packet, long seats, TSeatIcon* icon, long* inTable)
{
    *inTable = 0;
    // The icon is filled even when its seat lies outside the table, so the seat is no valid index
    // until *inTable is 1.
    if (!NextIs(packet, kItemData) || !packet.GetLong(0, &icon->seat) || !packet.GetLong(1, &icon->picture) ||
        !packet.GetLong(2, &icon->flags) || !CopyText(packet, 3, icon->name, sizeof(icon->name) - 1))
        return Fail("Can't get icon on playernode");
    *inTable = icon->seat >= 0 && icon->seat < seats ? 1 : 0;
    return 1;
}

long xReadServerMsg(CKCBL& packet, char* text)
{
    // On 0 the buffer is left as it was, without a terminator added.
    return CopyText(packet, 0, text, kServerMsgLineLength) ? 1 : 0;
}

long xReadGameSpec(CKCBL& packet, long* maxIdle, double* money)
{
    if (!packet.GetItem(kItemMaxIdle, KLONG, maxIdle, KEND))
        return Fail("Couldn't get max idle time in game spec packet");
    // The money is read through ReadCash so that a value that is not finite is refused. With a
    // null pointer the item is not even looked for, and its absence is no error.
    if (money && (!packet.FindItem(kItemGameSpecMoney) || !ReadCash(packet, 0, money)))
        return Fail("Couldn't get money in game spec packet");
    return 1;
}

long xReadNewRound(CKCBL& packet, long* betSeconds, unsigned long* serverTime)
{
    // The value of "Command" is not checked here; the caller must already know that it is a new
    // round.
    if (!packet.GetItem(kItemTimeOut, KLONG, betSeconds, KEND))
        return Fail("Couldn't extract timeout time in newround");
    if (!packet.GetItem(kItemServerTime, KULONG, serverTime, KEND))
        return Fail("Couldn't extract servertime time in newround");
    return 1;
}

long xReadPlayerSeats(CKCBL& packet, TPlayerSeatRow* rows, long seats)
{
    for (long seat = 0; seat < seats; ++seat) {
        TPlayerSeatRow& row = rows[seat];
        // A 0 part way leaves the earlier rows filled, so the array is complete only after a 1.
        if (!NextIs(packet, kItemSeat) ||
            !packet.GetItem(nullptr, KLONG, &row.playing, KLONG, &row.betFlag, KLONG, &row.secondSeat, KULONG,
                            &row.playerId, KEND))
            return 0;
    }
    return 1;
}
