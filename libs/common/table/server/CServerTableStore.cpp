// The server table's game store: the variable store and the raw records of a
// crashed player's round ("varStore", "pendingCash", "tableId",
// "reconnectLog"), the replay of the running round to every client that
// starts, and the restore of a crashed round for its returning player.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "common/core/xMessagesLog.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/server/CServerTableBase.h"
#include "common/table/xTableItems.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"
#include "corekitcomm/CCommNode.h"
#include "db/CDBConn.h"

namespace {

// A record is found by its identifier and its second key together. Changing either one makes
// records already in the database unreachable for the restore and for the deletion.
constexpr const char* kRawVarStore = "varStore";
constexpr const char* kRawPendingCash = "pendingCash";
constexpr const char* kRawTableId = "tableId";
constexpr const char* kRawReconnectLog = "reconnectLog";
constexpr long kKey2VarStore = 0;
constexpr long kKey2PendingCash = 1;
constexpr long kKey2TableId = 2;
// The packets of the log are numbered from here: packet 0 has second key 3, and packet 5 has 8.
// The numbers below are taken by the other three records.
constexpr long kKey2FirstPacket = 3;

constexpr const char* kWhoRequests = "CServerTableBase::CheckForClientRequests:";

// The values of the table after the game's part of the store.
constexpr int kTableValues = 9;

std::string CurrentErrorText()
{
    // The text is returned as a string of its own, so it survives later errors. With no globals or
    // no text it is empty, never null.
    const char* text = glb ? glb->error.GetError(nullptr) : nullptr;
    return text ? text : "";
}

bool IsFlag(long value)
{
    return value == 0 || value == 1;
}

void Put32(uint8_t* p, uint32_t value)
{
    // The lowest byte goes first whatever the machine's own order: 0x01020304 is written as 04 03
    // 02 01. Get32 reads in the same order.
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t Get32(const uint8_t* p)
{
    uint32_t value = 0;
    // Each byte is widened to 32 unsigned bits before the shift. As a plain int, a top byte of
    // 0x80 or more would be shifted into the sign.
    for (int i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(p[i]) << (8 * i);
    return value;
}

// Frees a block that the database handed out.
struct TDbBlock {
    // ReadRaw fills this pointer in place, and the destructor releases it on every way out of the
    // reading method. The type must not be copied, or two owners would free the same block.
    void* data = nullptr;
    ~TDbBlock()
    {
        if (data)
            xFreeMem(data, __FILE__, __LINE__);
    }
};

} // namespace

// --- the variable store -------------------------------------------------------------

long CServerTableBase::InitVarStore(long bytes)
{
    // The store keeps values by position, not by name. Whatever is added must be read back with
    // the same types in the same order, which binds StoreServer to RestoreServerPlayerConnections
    // and StoreGameData to RestoreGameData.
    return variableStore.Init(bytes);
}

long CServerTableBase::SSAddLong(long value)
{
    return variableStore.AddLong(value);
}

long CServerTableBase::SSAddDouble(double value)
{
    return variableStore.AddDouble(value);
}

long CServerTableBase::SSAddString(const char* text)
{
    return variableStore.AddString(text);
}

long CServerTableBase::SSGetLong(long* value)
{
    return variableStore.GetLong(value);
}

long CServerTableBase::SSGetDouble(double* value)
{
    return variableStore.GetDouble(value);
}

long CServerTableBase::SSGetLong()
{
    // This form has no way to report a failure: a value that cannot be read comes back as 0 unless
    // the store wrote something. A reader that must know asks variableStore.Failed() afterwards,
    // as the restore does.
    long value = 0;
    variableStore.GetLong(&value);
    return value;
}

double CServerTableBase::SSGetDouble()
{
    double value = 0;
    variableStore.GetDouble(&value);
    return value;
}

long CServerTableBase::SSGetString(char* buffer, long size)
{
    return variableStore.GetString(buffer, size);
}

long CServerTableBase::StoreServer()
{
    // The store is laid out as six values per seat, then three more per seat, nine table values,
    // the game's own part and four values of the timer and round. A table with five seats writes
    // 30 + 15 + 9 = 54 values before the game's part.
    if (!playerConnection || !thinkFlags || !picIndexes || !slotsex)
        return xErrorf("%s", "CServerTableBase::StoreServer: The table is not set up");
    long ok = 1;
    for (long seat = 0; seat < SeatCount(); ++seat) {
        const CPlayerConnection* record = playerConnection[seat];
        ok &= SSAddLong(record->playing);
        ok &= SSAddLong(record->betFlag);
        ok &= SSAddLong(record->timeOuts);
        ok &= SSAddLong(record->secondSeat);
        // The id passes through a signed long and is cast back to 32 unsigned bits on the restore.
        // Where long has 32 bits, player 3000000000 is held as -1294967296 and comes back as
        // 3000000000.
        ok &= SSAddLong(static_cast<long>(record->playerId));
        ok &= SSAddString(record->userName);
    }
    for (long seat = 0; seat < SeatCount(); ++seat) {
        ok &= SSAddLong(thinkFlags[seat]);
        ok &= SSAddLong(picIndexes[seat]);
        ok &= SSAddLong(slotsex[seat]);
    }
    // SetTableValues and the checks of the restore use these values by index, so this order must
    // change in all of them together, along with kTableValues.
    const long values[kTableValues] = { betTimeout, halfwayTime, halfwayDone, sleeping, mode, tableVipLevel,
        static_cast<long>(tableOwner), storePackets, maxTimeOuts };
    for (long value : values)
        ok &= SSAddLong(value);
    // Up to here failures are only collected in `ok`. The game's part is not begun after one,
    // because its values would stand at the wrong place.
    if (!ok)
        return 0;
    if (!StoreGameData())
        return xErrorf("%s", "CServerTableBase::StoreServer: StoreGameData failed");
    // The timer and the round state come after the game's part, so the restore can read them only
    // when RestoreGameData has consumed exactly what StoreGameData wrote.
    ok &= SSAddLong(static_cast<long>(timeoutTime));
    ok &= SSAddLong(static_cast<long>(timerStart));
    ok &= SSAddLong(roundState);
    ok &= SSAddLong(gameState);
    return ok;
}

// --- the crash store ------------------------------------------------------------------

long CServerTableBase::SaveVarStore(unsigned long playerId)
{
    if (!variableStore.IsAllocated())
        return xErrorf("%s", "CServerTableBase::SaveVarStore: NULL POINTER encountered in var store!!!");
    long ok = 0;
    // Both the call itself and the `ok` it hands back must be good. The same double test stands at
    // the other raw record calls.
    const long written = db
        && db->WriteRaw(static_cast<long>(playerId), tableId, kRawVarStore, kKey2VarStore, variableStore.Data(),
            variableStore.Length(), &ok)
        && ok;
    // The store is freed whether or not the write succeeded, so another attempt needs a newly
    // built store.
    variableStore.Free();
    if (!written) {
        LogDbErrors("CServerTableBase::SaveVarStore:");
        return 0;
    }
    return 1;
}

long CServerTableBase::SaveReconnectLog(unsigned long playerId)
{
    // Each packet gets its index as part of its key, which lets the restore read the log back in
    // order without any list. The first failure stops the loop; packets already written stay until
    // DeleteStoredRecords removes them under any number.
    for (size_t i = 0; i < storedPackets.GetCount(); ++i) {
        const std::string& text = storedPackets.Get(i);
        long ok = 0;
        if (!db
            || !db->WriteRaw(static_cast<long>(playerId), tableId, kRawReconnectLog,
                kKey2FirstPacket + static_cast<long>(i), text.data(), static_cast<long>(text.size()), &ok)
            || !ok) {
            LogDbErrors("CServerTableBase::SaveReconnectLog:");
            return 0;
        }
    }
    return 1;
}

long CServerTableBase::SavePendingCashAndTableId(unsigned long playerId)
{
    // Whole cents, as every amount is booked.
    const double cash = std::round(GetPlayerTotalBet(playerId) * 100.0) / 100.0;
    uint64_t bits = 0;
    std::memcpy(&bits, &cash, sizeof(bits));
    uint8_t cashBytes[8];
    // The low half of the double goes first, then the high half. SettleUnrestorableRound puts them
    // together in the same order and accepts only a record of 8 bytes.
    Put32(cashBytes, static_cast<uint32_t>(bits));
    Put32(cashBytes + 4, static_cast<uint32_t>(bits >> 32));
    uint8_t idBytes[4];
    Put32(idBytes, static_cast<uint32_t>(tableId));

    long result = 1;
    long ok = 0;
    if (!db
        || !db->WriteRaw(
            static_cast<long>(playerId), tableId, kRawPendingCash, kKey2PendingCash, cashBytes, sizeof(cashBytes), &ok)
        || !ok) {
        LogDbErrors("CServerTableBase::SavePendingCashAndTableId:");
        result = 0;
    }
    ok = 0;
    if (!db
        || !db->WriteRaw(static_cast<long>(playerId), tableId, kRawTableId, kKey2TableId, idBytes, sizeof(idBytes), &ok)
        || !ok) {
        LogDbErrors("CServerTableBase::SavePendingCashAndTableId:");
        result = 0;
    }
    return result;
}

// --- the restore ----------------------------------------------------------------------

long CServerTableBase::LoadVarStore()
{
    TDbBlock block;
    long length = 0;
    long ok = 0;
    // The record is looked up by player, with no table id in the call, so the table that restores
    // a game need not be the one that wrote it.
    if (!db || !db->ReadRaw(static_cast<long>(reserveId), kRawVarStore, kKey2VarStore, &block.data, &length, &ok)
        || !ok) {
        LogDbErrors("CServerTableBase::LoadVarStore:");
        return xErrorf("CServerTableBase::LoadVarStore: No stored game of player %lu can be read", reserveId);
    }
    return variableStore.Load(block.data, length);
}

long CServerTableBase::LoadAndFilterReconnectLog()
{
    static const char* const kWho = "CServerTableBase::LoadAndFilterReconnectLog:";
    // The old log goes first, and a failure while packets are being read empties it again. The log
    // is thus never left with part of a stored round.
    storedPackets.Erase();
    long count = 0;
    long ok = 0;
    if (!db || !db->CountRaw(static_cast<long>(reserveId), kRawReconnectLog, &count, &ok) || !ok) {
        LogDbErrors(kWho);
        return xErrorf("%s Couldn't count the stored packets", kWho);
    }
    // A log of this table never holds more than one bounded round.
    if (count < 0 || static_cast<size_t>(count) > CPacketLog::kMaxPackets)
        return xErrorf("%s %ld stored packets are more than a round holds", kWho, count);
    for (long i = 0; i < count; ++i) {
        TDbBlock block;
        long length = 0;
        ok = 0;
        // The keys are expected without gaps: a count of 4 reads the second keys 3 to 6. One
        // missing packet fails the whole load, since a replay with a hole would show a different
        // round.
        if (!db->ReadRaw(
                static_cast<long>(reserveId), kRawReconnectLog, kKey2FirstPacket + i, &block.data, &length, &ok)
            || !ok) {
            LogDbErrors(kWho);
            storedPackets.Erase();
            return xErrorf("%s Stored packet %ld of %ld cannot be read", kWho, i + 1, count);
        }
        // A record of length 0 may come without a block, so an empty text is passed in place of a
        // null pointer.
        if (!storedPackets.Store(length > 0 ? static_cast<const char*>(block.data) : "", length)) {
            storedPackets.Erase();
            return xErrorf("%s No memory for packetlog entry", kWho);
        }
    }
    storedPackets.ErasePacketsExceptForPlayer(reserveId, keepOthersOnRestore ? 0 : 1, 1);
    return 1;
}

long CServerTableBase::RestoreServerPlayerConnections()
{
    static const char* const kWho = "CServerTableBase::RestoreServerPlayerConnections:";
    if (!playerConnection || !thinkFlags || !picIndexes || !slotsex)
        return xErrorf("%s The table is not set up", kWho);
    // The work goes in stages: load, look for a stake mark, read, check, put in place, let the
    // game read its part, then read the timer. Until the seats are written a failure needs no
    // undoing; after that it goes through putBack.
    if (!LoadVarStore())
        return 0;
    TStakeMark mark;
    // The mark stands at the end of a store whose stake may or may not have been booked. Refusing
    // it here sends ReplayRound to SettleUnrestorableRound, which compares the player's cash to
    // decide.
    if (ReadStakeMark(variableStore.Data(), variableStore.Length(), &mark))
        return xErrorf("%s The play of player %lu stopped at the booking of its stake of %.2f: it is settled, not "
                       "played on",
            kWho, reserveId, mark.stake);

    // Everything of the table is read and checked before any of it is put
    // back: a store that does not read whole leaves the seats as they are.
    struct TSeat {
        long playing, betFlag, timeOuts, secondSeat, playerId;
        char name[kUserNameLength + 1];
        long think, picture, flags;
    };
    const long seats = SeatCount();
    // The store does not carry its number of seats. The values are read by this table's
    // SeatCount(), which must equal that of the table that wrote them, or every later value is
    // read from the wrong place.
    std::vector<TSeat> stored(static_cast<size_t>(seats));
    for (TSeat& seat : stored) {
        SSGetLong(&seat.playing);
        SSGetLong(&seat.betFlag);
        SSGetLong(&seat.timeOuts);
        SSGetLong(&seat.secondSeat);
        SSGetLong(&seat.playerId);
        SSGetString(seat.name, sizeof(seat.name));
    }
    for (TSeat& seat : stored) {
        SSGetLong(&seat.think);
        SSGetLong(&seat.picture);
        SSGetLong(&seat.flags);
    }
    long values[kTableValues] = {};
    for (long& value : values)
        SSGetLong(&value);
    // The single reads above are not tested one by one; this one question covers them all. It must
    // come before the checks, which would otherwise judge values that were never read.
    if (variableStore.Failed())
        return xErrorf(
            "%s The stored game of player %lu ends early (%ld bytes)", kWho, reserveId, variableStore.Length());
    bool his = false;
    for (const TSeat& seat : stored) {
        if (!IsFlag(seat.playing) || !IsFlag(seat.betFlag) || !IsFlag(seat.secondSeat) || seat.timeOuts < 0
            || !IsFlag(seat.think))
            return xErrorf("%s The stored seats of player %lu are damaged", kWho, reserveId);
        // Both ids are compared as 32 unsigned bits, because a stored id can come back negative
        // where long has 32 bits.
        his |= static_cast<uint32_t>(seat.playerId) == static_cast<uint32_t>(reserveId);
    }
    if (!his)
        return xErrorf("%s The stored game holds no seat of player %lu", kWho, reserveId);
    // The indexes follow the order in StoreServer: 0 is betTimeout and 8 is maxTimeOuts, neither
    // of which may be negative, while 2, 3, 4 and 7 are halfwayDone, sleeping, mode and
    // storePackets, which must be 0 or 1.
    if (values[0] < 0 || !IsFlag(values[2]) || !IsFlag(values[3]) || !IsFlag(values[4]) || !IsFlag(values[7])
        || values[8] < 0)
        return xErrorf("%s The stored table values of player %lu are damaged", kWho, reserveId);

    // What the table held, put back when the rest of the store fails.
    std::vector<CPlayerConnection> heldSeats;
    std::vector<long> heldArrays;
    for (long seat = 0; seat < seats; ++seat) {
        heldSeats.push_back(*playerConnection[seat]);
        // Three numbers are kept per seat in one row, so those of seat 2 are at 6, 7 and 8.
        // putBack reads them with the same arithmetic.
        heldArrays.insert(heldArrays.end(), { thinkFlags[seat], picIndexes[seat], slotsex[seat] });
    }
    const long heldValues[kTableValues] = { betTimeout, halfwayTime, halfwayDone, sleeping, mode, tableVipLevel,
        static_cast<long>(tableOwner), storePackets, maxTimeOuts };
    const auto putBack = [&] {
        for (long seat = 0; seat < seats; ++seat) {
            *playerConnection[seat] = heldSeats[static_cast<size_t>(seat)];
            thinkFlags[seat] = heldArrays[static_cast<size_t>(seat) * 3];
            picIndexes[seat] = heldArrays[static_cast<size_t>(seat) * 3 + 1];
            slotsex[seat] = heldArrays[static_cast<size_t>(seat) * 3 + 2];
        }
        SetTableValues(heldValues);
    };

    for (long seat = 0; seat < seats; ++seat) {
        const TSeat& from = stored[static_cast<size_t>(seat)];
        CPlayerConnection* record = playerConnection[seat];
        record->playing = from.playing;
        record->betFlag = from.betFlag;
        record->timeOuts = from.timeOuts;
        record->secondSeat = from.secondSeat;
        record->playerId = static_cast<uint32_t>(from.playerId);
        // Reservations are not part of the store. They are cleared so that a seat of the restored
        // round does not count as merely reserved or run out on an old countdown.
        record->reservedFor = 0;
        record->reserveCountdown = 0;
        record->SetUserName(from.name);
        thinkFlags[seat] = from.think;
        picIndexes[seat] = from.picture;
        slotsex[seat] = from.flags;
    }
    // When the others are kept, their seats stay filled for now: the game's restore and the seat
    // rows for the client still see them, and ReplayRound empties them afterwards.
    if (!keepOthersOnRestore)
        EmptyOtherPlayersSeats(reserveId);
    SetTableValues(values);

    // The seats and table values are already in place when the game reads its part. Failed() is
    // asked too, because a game may use the short read forms, which report nothing.
    if (!RestoreGameData() || variableStore.Failed()) {
        putBack();
        return xErrorf("%s The game's part of the stored game of player %lu does not read back", kWho, reserveId);
    }
    // In the order of StoreServer these are timeoutTime, timerStart, roundState and gameState.
    long timer[4] = {};
    for (long& value : timer)
        SSGetLong(&value);
    if (variableStore.Failed()) {
        putBack();
        return xErrorf(
            "%s The stored game of player %lu ends early (%ld bytes)", kWho, reserveId, variableStore.Length());
    }
    if (timer[2] < kRoundIdle || timer[2] > kRoundGame) {
        putBack();
        return xErrorf("%s The stored round state %ld is none", kWho, timer[2]);
    }
    // The store must be used up exactly. With the cursor at 400 and a length of 408, the 8 bytes
    // left over show that the reading does not match what was written, even though no single read
    // failed.
    if (variableStore.Cursor() != variableStore.Length()) {
        putBack();
        return xErrorf("%s The stored game of player %lu holds %ld bytes more than the table reads", kWho, reserveId,
            variableStore.Length() - variableStore.Cursor());
    }
    // The timer and states are only set aside here. RestorePass applies them when the client has
    // ended its replay, so that the player's time does not run while he is still being sent the
    // round.
    m_restoredTimer
        = TRestoredTimer { static_cast<uint32_t>(timer[0]), static_cast<uint32_t>(timer[1]), timer[2], timer[3] };
    return 1;
}

long CServerTableBase::DeleteRestore()
{
    // This works on reserveId, so it must run before RestorePass clears that id.
    return DeleteStoredRecords(reserveId);
}

long CServerTableBase::DeleteStoredRecords(unsigned long playerId)
{
    static const char* const kWho = "CServerTableBase::DeleteRestore:";
    if (!db)
        return xErrorf("%s The table has no database", kWho);
    const long key = static_cast<long>(playerId);
    long result = 1;
    long ok = 0;
    // The table id first: written last, it is what says the store is whole,
    // and a store that is going must never look whole (a process that dies
    // half way leaves no round to be offered).
    const struct {
        const char* identifier;
        long key2;
    } records[]
        = { { kRawTableId, kKey2TableId }, { kRawVarStore, kKey2VarStore }, { kRawPendingCash, kKey2PendingCash } };
    if (!db->DeleteRaw(key, records[0].identifier, records[0].key2, &ok) || !ok) {
        LogDbErrors(kWho);
        result = 0;
    }
    // Every record of the log, whatever its number.
    ok = 0;
    // Removing the packets by identifier alone also clears a log that was only partly written, for
    // which a count could not be relied on.
    if (!db->DeleteRawAnyKey2(key, kRawReconnectLog, &ok) || !ok) {
        LogDbErrors(kWho);
        result = 0;
    }
    for (const auto& record : { records[1], records[2] }) {
        // The flag is reset before each call, or the success of an earlier deletion could pass for
        // the result of this one. A failure is remembered, and the remaining records are still
        // deleted.
        ok = 0;
        if (!db->DeleteRaw(key, record.identifier, record.key2, &ok) || !ok) {
            LogDbErrors(kWho);
            result = 0;
        }
    }
    return result;
}

bool CServerTableBase::ReadStakeMark(const uint8_t* data, long length, TStakeMark* mark)
{
    // The mark is the tail of the store: the stake at offset 0, the cash before it at offset 8,
    // and the tag at offset 16. A store that is too short, or has another tag, simply has no mark,
    // and the caller's structure is left unchanged.
    if (!data || length < kStakeMarkBytes)
        return false;
    const uint8_t* at = data + length - kStakeMarkBytes;
    if (Get32(at + 16) != static_cast<uint32_t>(kStakeMarkTag))
        return false;
    double values[2] = {};
    for (int i = 0; i < 2; ++i) {
        const uint64_t bits = Get32(at + 8 * i) | (static_cast<uint64_t>(Get32(at + 8 * i + 4)) << 32);
        std::memcpy(&values[i], &bits, sizeof(double));
    }
    // The finite test is needed beside the comparison, because a value that is not a number would
    // pass `<= 0` as false. The stake must be above zero; the cash before it has no such limit.
    if (!std::isfinite(values[0]) || !std::isfinite(values[1]) || values[0] <= 0)
        return false;
    *mark = TStakeMark { values[0], values[1] };
    return true;
}

long CServerTableBase::RefundStoredStake(unsigned long, double)
{
    // Nothing is booked here: both arguments are ignored and the settlement counts as done.
    return 1;
}

long CServerTableBase::SettleUnrestorableRound(unsigned long playerId)
{
    static const char* const kWho = "CServerTableBase::SettleUnrestorableRound:";
    // The amount is gathered from the pending cash and the stake mark, the records are deleted,
    // and only then is the refund called. Each return before the deletion leaves the stored game
    // for another attempt.
    if (!db || !playerId)
        return xErrorf("%s The table has no database", kWho);
    // The money of the round as the store wrote it; a record that does not
    // read (or reads as no amount) holds nothing to give back.
    double cash = 0;
    TDbBlock block;
    long length = 0;
    long ok = 0;
    if (db->ReadRaw(static_cast<long>(playerId), kRawPendingCash, kKey2PendingCash, &block.data, &length, &ok) && ok
        && length == 8 && block.data) {
        const auto* bytes = static_cast<const uint8_t*>(block.data);
        const uint64_t bits = Get32(bytes) | (static_cast<uint64_t>(Get32(bytes + 4)) << 32);
        std::memcpy(&cash, &bits, sizeof(cash));
        // An infinite amount, one that is not a number or a negative one counts as zero, so a
        // damaged record cannot put a false sum into the refund.
        if (!std::isfinite(cash) || cash < 0)
            cash = 0;
    }
    LogDbErrors(kWho);
    // A play stopped at its stake's booking: the player's cash tells
    // whether the stake was taken (it goes back) or not (nothing does).
    TDbBlock store;
    long storeLength = 0;
    TStakeMark mark;
    ok = 0;
    if (db->ReadRaw(static_cast<long>(playerId), kRawVarStore, kKey2VarStore, &store.data, &storeLength, &ok) && ok
        && store.data && ReadStakeMark(static_cast<const uint8_t*>(store.data), storeLength, &mark)) {
        double now = 0;
        // Without the present cash it cannot be told whether the stake was taken. Returning before
        // the deletion keeps the records that a later attempt needs.
        if (!ReadUserCash(playerId, &now, kWho))
            return xErrorf("%s The cash of player %lu does not read; his stored play is kept for a later settlement",
                kWho, playerId);
        // The amounts are compared in whole cents, so tiny errors of the doubles do not matter.
        // With 100.00 before, a stake of 5.00 and 95.00 now, 500 equals 500 and 5.00 is added.
        // With 100.00 now nothing was taken and nothing is added; with 97.00 the 300 fits neither
        // case and is only logged.
        const long long taken = std::llround(mark.cashBefore * 100.0) - std::llround(now * 100.0);
        const long long stake = std::llround(mark.stake * 100.0);
        if (taken == stake) {
            cash += mark.stake;
        } else if (taken != 0) {
            // Other bookings came between: which of them is the stake
            // cannot be told from the cash alone.
            xMessagesLog(GetTableType(),
                "Table %ld player %lu: a play stopped at the booking of its stake of %.2f, and his cash moved by "
                "%.2f since; nothing is given back for it (see the cash log)",
                tableId, playerId, mark.stake, static_cast<double>(taken) / 100.0);
        }
    }
    LogDbErrors(kWho);
    // The records go first: a store still standing is settled by a later
    // attempt, a settled one must never be settled again.
    if (!DeleteStoredRecords(playerId))
        return xErrorf(
            "%s The stored game of player %lu could not be deleted; it is kept for a later settlement", kWho, playerId);
    // Pending cash and stake are summed and rounded once more to cents: 10.00 and a taken stake of
    // 5.00 give 15.00. The result of the refund becomes the result of the settlement.
    return RefundStoredStake(playerId, std::round(cash * 100.0) / 100.0);
}

void CServerTableBase::SetTableValues(const long* values)
{
    // The caller must pass kTableValues entries in the order StoreServer writes them. The restore
    // uses this both for the stored values and to put the earlier ones back.
    betTimeout = values[0];
    halfwayTime = values[1];
    halfwayDone = values[2];
    sleeping = values[3];
    mode = values[4];
    tableVipLevel = values[5];
    tableOwner = static_cast<uint32_t>(values[6]);
    storePackets = values[7];
    maxTimeOuts = values[8];
}

void CServerTableBase::EmptyOtherPlayersSeats(unsigned long playerId)
{
    for (long seat = 0; seat < SeatCount(); ++seat) {
        CPlayerConnection* record = playerConnection[seat];
        // Empty seats and every seat of the given player are left alone. For the others only the
        // table's memory is cleared: nothing is booked in the database and no news is sent from
        // here.
        if (record->playerId == 0 || record->playerId == playerId)
            continue;
        record->DeallocateConnection();
        record->userName[0] = '\0';
        thinkFlags[seat] = 0;
        picIndexes[seat] = 0;
        slotsex[seat] = 0;
    }
}

long CServerTableBase::RestorePass()
{
    // Phase 1 waits for the client's end of the replay, phase 2 completes the restore, and any
    // other phase does nothing. ReplayRound sets phase 1. Each call does one step, so the
    // completion runs on the call after the one that received the end.
    if (restorePhase == 1) {
        if (!tableNode->IsDataAvailable())
            return 1;
        if (!tableNode->RecvVIVUPacket())
            return xErrorf("%s", "CServerTableBase::WaitForReconnectEnd: tableNode RecvVIVUPacket failed");
        CKCBL& packet = *tableNode->GetRecvKCBL();
        packet.MainChunk();
        packet.FirstItem();
        // Only the returning player's client ends his replay.
        if (packet.FindItem(kItemReconnectEnd) && IsRequestFrom(tableNode, reserveId))
            restorePhase = 2;
        // Packets that arrive before the end of the replay are received and dropped, so no play
        // can act on a round whose timer and state are not set yet.
        tableNode->RecvVIVUFree();
        return 1;
    }
    if (restorePhase != 2)
        return 1;
    // The stored start is a moment of the crashed table, long past when the
    // player comes back (most often the crash was his time running out):
    // kept, it would time him out at once and play his hand as abandoned.
    // The round takes up again where it asked him, with its whole time.
    timeoutTime = m_restoredTimer.timeoutTime;
    // The timer starts after timeoutTime is set and before the states are put back; the game's
    // callback comes last and so finds all of them in place.
    StartTimer();
    roundState = m_restoredTimer.roundState;
    gameState = m_restoredTimer.gameState;
    RestoreGameAlterationCallback();
    const unsigned long returned = reserveId;
    // An open play (a deal still to be drawn, draws of a ticket still to
    // come) is what the records hold, byte for byte: they stay as its store
    // until its next change writes them again. Deleted and written anew,
    // a table that died in between would leave nothing of a booked stake.
    const bool keepStored = processClient && saveReconnect && KeepsOpenPlaysStored() && IsPlayerSeated(returned)
        && GetPlayerTotalBet(returned) > 0;
    // The player is noted here in place of the deletion, so the table still knows that records of
    // his stand in the database.
    if (keepStored)
        m_openPlayStores.insert(returned);
    else
        DeleteRestore();
    variableStore.Free();
    restorePhase = 0;
    // Cleared only after DeleteRestore, which finds the records through this id.
    reserveId = 0;
    roundEnabled = 1;
    // The restore is over: the timer runs again, and a player who joins now
    // gets the ordinary replay.
    SetRestoreMode(0);
    return 1;
}

// --- the join replay ------------------------------------------------------------------

long CServerTableBase::TrigSendGameSpecData(unsigned long playerId)
{
    if (!playerId)
        return xErrorf("%s", "CServerTableBase::TrigSendGameSpecData: Missing player id.");
    double money = 0;
    long ok = 0;
    bool crash = false;
    // When the cash cannot be read the packet still goes out, with a balance of 0, and the player
    // is handed on as crashed afterwards. The return value can therefore be 1 for a player who has
    // just been crashed.
    if (!db || !db->GetUserCash(static_cast<long>(playerId), &money, &ok) || !ok) {
        LogDbErrors("CServerTableBase::TrigSendGameSpecData:");
        money = 0;
        crash = true;
    }
    CCommNode* node = playerNode;
    long result = 0;
    if (!node || !node->SendInit())
        xErrorf("%s", "CServerTableBase::TrigSendGameSpecData: Unable to init gamespec send");
    else if (!SendEnterPrivatePlayerData(node, 0, playerId, kChunkGameSpec))
        xErrorf("%s", "CServerTableBase::TrigSendGameSpecData: Failed to enter private player data.");
    else if (!node->NewItem(kItemMaxIdle, KLONG, maxTimeOuts, KEND))
        xErrorf("%s", "CServerTableBase::TrigSendGameSpecData: Can't add maxIdle time");
    else if (!node->NewItem(kItemGameSpecMoney, KDOUBLE, money, KEND))
        xErrorf("%s", "CServerTableBase::TrigSendGameSpecData: Can't add money");
    else {
        // SendGameSpecData takes no argument and adds its items to the packet opened above. The
        // player it is for must be set before the call.
        gameSpecPlayer = playerId;
        SendGameSpecData();
        if (!SendExitPrivatePlayerData(node))
            xErrorf("%s", "CServerTableBase::TrigSendGameSpecData: Failed to exit private data chunk.");
        else if (!node->SendVIVUPacket())
            xErrorf("%s", "CServerTableBase::TrigSendGameSpecData: Can't send packet on gamespec send");
        else
            result = 1;
    }
    // A player whose money cannot be read is handed on as crashed once his
    // table data is out.
    if (crash)
        CrashUser(playerId);
    return result;
}

long CServerTableBase::SendPlayerSeats()
{
    CCommNode* node = reconnectNode;
    if (!node || !node->SendInit())
        return xErrorf("%s", "CServerTableBase::SendPlayerSeats: reconnectNode SendInit failed");
    // One row more than there are seats keeps the vector from being empty, so data() is a usable
    // pointer even with no seats. The count passed on leaves the spare row out.
    std::vector<TPlayerSeatRow> rows(static_cast<size_t>(SeatCount()) + 1);
    for (long seat = 0; seat < SeatCount(); ++seat) {
        const CPlayerConnection* record = playerConnection[seat];
        rows[static_cast<size_t>(seat)]
            = TPlayerSeatRow { record->playing, record->betFlag, record->secondSeat, record->playerId };
    }
    if (!xAddPlayerSeats(*node, rows.data(), SeatCount(), "CServerTableBase::SendPlayerSeats: reconnectNode"))
        return 0;
    if (!node->SendVIVUPacket())
        return xErrorf("%s", "CServerTableBase::SendPlayerSeats: reconnectNode SendVIVUPacket failed");
    return 1;
}

long CServerTableBase::ReplayToJoiningPlayer()
{
    CCommNode* node = slotAllocNode;
    CKCBL& packet = *node->GetRecvKCBL();
    packet.MainChunk();
    packet.FirstItem();
    unsigned long id = 0;
    const bool read = packet.FindItem(kItemRequestReconnect) && packet.GetItem(kItemId, KULONG, &id, KEND);
    // The id, the owner and the link are all read before the packet is freed and deleted, because
    // they describe the packet the node is holding.
    const unsigned long owner = GetRequestPlayer(node);
    const uint64_t link = RecvLink(node);
    node->SnoopFreeVIVU();
    node->SnoopDeletePacket();
    if (!read) {
        xErrorf("%s slotAllocNode GetItem id failed for RequestReconnect", kWhoRequests);
        return 1;
    }
    // The link must already be bound to this player, which happens in StartTimeDiff. A client that
    // asks for the replay before its time request was accepted is refused here, and the table goes
    // on.
    if (id == 0 || owner != id) {
        xErrorf(
            "%s RequestReconnect for player %lu refused: it came on the link of player %lu", kWhoRequests, id, owner);
        return 1;
    }
    if (restoreMode && id != reserveId) {
        xErrorf("%s RequestReconnect for player %lu refused: the table restores the game of player %lu", kWhoRequests,
            id, reserveId);
        return 1;
    }
    const long result = ReplayRound(id, link);
    // The node serves a single replay. It is deleted here for every result, which is why
    // ReplayRound can return from any step without clearing it up.
    delete reconnectNode;
    reconnectNode = nullptr;
    return result;
}

long CServerTableBase::ReplayRound(unsigned long playerId, uint64_t link)
{
    const auto answer = [this, playerId, link](long value) {
        return SendToAsker(link, "CServerTableBase::CheckForClientRequests: slotAllocNode", [playerId, value](CKCBL& packet) {
            return xAddIdAnswer(packet, kItemRequestReconnectAnswer, playerId, value,
                "CServerTableBase::CheckForClientRequests: slotAllocNode");
        });
    };
    // The stored game is read back before the player is let in: one that
    // does not read is refused to him at once, where a yes would leave his
    // client waiting for a replay that never comes.
    if (restoreMode && !RestoreServerPlayerConnections()) {
        // The reason is taken first, since the settlement and the answer can set errors of their
        // own before it is reported.
        const std::string reason = CurrentErrorText();
        // A store that does not read back never will: it is settled now,
        // or it would be offered (and refused) at every login and block
        // every later store of his. The player hears no only then, so that
        // the balance his casino asks for next shows the settlement.
        SettleUnrestorableRound(playerId);
        answer(kAnswerNo);
        xHandler();
        return xErrorf("%s Couldn't restore the stored game: %s", kWhoRequests, reason.c_str());
    }
    if (!answer(kAnswerYes))
        return xErrorf("%s SendReconnectAnswer failed", kWhoRequests);
    xHandler();

    // Any earlier node is deleted before the member gets the new one. From here on the member owns
    // it, so the early returns below leak nothing.
    delete reconnectNode;
    reconnectNode = new (std::nothrow) CCommNode;
    CCommNode* node = reconnectNode;
    if (!node)
        return xErrorf("%s No memory for reconnectNode", kWhoRequests);
    node->SetId(playerId);
    if (logFileName)
        node->SetLogFileName(logFileName);
    node->SetLog(logStatus);
    const char* type = GetTableType();
    if (!node->SetName(type, tableId, 0, 0))
        return xErrorf("%s Couldn't set name for reconnectNode", kWhoRequests);
    if (!node->SetObjName(type, kSubTypeServer))
        return xErrorf("%s Couldn't set obj name for reconnectNode", kWhoRequests);
    if (!node->InitCommNode(kNodeTypeServer))
        return xErrorf("%s Couldn't init reconnectNode", kWhoRequests);
    node->GetRecvKCBL()->RestartMode(0);

    // An ordinary join gets the game data first and the player node's data after the log. A
    // restore sends the player node's data first and the seats before the log, because the client
    // has to rebuild a table that it no longer shares with anyone.
    if (!restoreMode) {
        if (!TrigSendGameSpecData(playerId)) {
            xErrorf("%s Couldn't trig game spec data", kWhoRequests);
            // In an ordinary join only this player is lost and the table goes on with 1. In a
            // restore the same failure returns 0, as the table has no other round to continue.
            CrashUser(playerId);
            return 1;
        }
    } else {
        if (!SendPlayerNodeReconnectData(playerId))
            return 0;
        if (!TrigSendGameSpecData(playerId)) {
            xErrorf("%s Couldn't trig game spec data on restore", kWhoRequests);
            CrashUser(playerId);
            return 0;
        }
        if (!SendPlayerSeats()) {
            xErrorf("%s Couldn't send player seats on restore", kWhoRequests);
            CrashUser(playerId);
            return 0;
        }
        // The seat rows sent just before still show the other players. Only after that are their
        // seats emptied here, as the round goes on without them.
        if (keepOthersOnRestore)
            EmptyOtherPlayersSeats(playerId);
    }

    for (size_t i = 0; i < storedPackets.GetCount(); ++i) {
        // The joining player sees the round as his own link saw it: no other
        // player's private chunks.
        std::string own;
        const bool edited = CPacketLog::PacketForPlayer(
            storedPackets.Get(i).c_str(), static_cast<long>(storedPackets.Get(i).size()), playerId, &own);
        const std::string& text = edited ? own : storedPackets.Get(i);
        // If the packet was edited and nothing remains, it held only chunks of other players and
        // is skipped. An unedited packet is sent as it was stored.
        if (edited && own.empty())
            continue;
        if (!node->SendInit())
            return xErrorf("%s Can't init send for reconnectNode", kWhoRequests);
        if (!node->SendPacket(text.c_str(), static_cast<long>(text.size())))
            return xErrorf("%s Can't send packet to reconnectNode", kWhoRequests);
    }

    if (!restoreMode) {
        if (!SendPlayerNodeReconnectData(playerId))
            return 0;
        xHandler();
    }

    if (!tableNode->SendInit())
        return xErrorf("%s tableNode SendInit failed", kWhoRequests);
    if (!tableNode->NewItem(kItemHello, KLONG, playerId, KEND))
        return xErrorf("%s tableNode NewItem 'Hello' failed", kWhoRequests);
    if (!tableNode->SendVIVUPacket())
        return xErrorf("%s tableNode SendVIVUPacket failed", kWhoRequests);
    if (!node->SendInit())
        return xErrorf("%s reconnectNode SendInit failed", kWhoRequests);
    // This item closes the replay and must follow all the packets. In a restore the client answers
    // with the same item on tableNode, which is what RestorePass waits for.
    if (!node->NewItem(kItemReconnectEnd, KEND))
        return xErrorf("%s reconnectNode NewItem 'ReconnectEnd' failed", kWhoRequests);
    if (!node->SendVIVUPacket())
        return xErrorf("%s reconnectNode SendVIVUPacket failed", kWhoRequests);
    xHandler();
    xHandler();

    // Set only when everything has been sent: a replay that failed half way leaves the phase as it
    // was, so RestorePass does not wait for an end from it.
    if (restoreMode)
        restorePhase = 1;
    return 1;
}
