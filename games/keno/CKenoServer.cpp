// The keno server table: set-up, limits, seats, the game spec and the table
// options.
#include "CKenoServer.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "common/core/xMessagesLog.h"
#include "common/core/xMoney.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/server/CServerCreateTable.h"
#include "common/table/server/xCashBooking.h"
#include "common/table/xTableItems.h"
#include "corekit/CKCBL.h"
#include "corekit/xErrorf.h"
#include "corekitcomm/CCommNode.h"
#include "db/CDBConn.h"
#include "db/c2dbRecords.h"
#include "xKenoPayTable.h"

CKenoServer::CKenoServer() = default;

CKenoServer::~CKenoServer() = default;

void CKenoServer::SetRoundSpeed(const unsigned long* seconds)
{
    // The caller's array must hold at least kQkSpeeds entries, as no length is passed; the play
    // lengths, stake values and pay table are taken in the same way.
    std::copy(seconds, seconds + kQkSpeeds, roundSpeeds);
}

void CKenoServer::SetValueLimits(const double* given)
{
    // Stakes are whole cents.
    for (long index = 0; index < kQkValues; ++index)
        values[index] = xCents(given[index]);
}

void CKenoServer::SetValueDefaultIndex(unsigned long index)
{
    // This index is later handed to each new seat and used to look up values, so one out of range
    // becomes 0 here.
    valueDefaultIndex = index < static_cast<unsigned long>(kQkValues) ? index : 0;
}

void CKenoServer::SetPlayTimes(const unsigned long* rounds)
{
    std::copy(rounds, rounds + kQkPlayLengths, playTimes);
}

void CKenoServer::SetPayTable(const double* amounts)
{
    for (long index = 0; index < kQkPayTableSize; ++index)
        payTable[index] = xCents(amounts[index]);
}

void CKenoServer::SetRoundSpeedIndex(long index)
{
    // An index out of range is ignored and the current speed stays, unlike the default stake
    // index, which falls back to 0.
    if (index >= 0 && index < kQkSpeeds)
        speedIndex = index;
}

// --- set-up ---------------------------------------------------------------------------

long CKenoServer::ServerInit()
{
    if (!draw.Alloc(kQkDrawn))
        return xErrorf("CKenoServer::ServerInit: Unable to allocate the draw.");
    for (long seat = 0; seat < kQkSeats; ++seat) {
        seats[seat].server = this;
        if (!seats[seat].Init(seat))
            return 0;
    }
    // The parser is static and gets this table back through its data pointer.
    if (tableCreator)
        tableCreator->SetParseFunction(this, ParseTableOptions);
    return StartPacketStore();
}

long CKenoServer::ServerExit()
{
    // The last chance for what the database refused so far; what is still
    // refused stays in the messages log.
    RetryOwedCredits();
    for (const TQkOwedCredit& credit : owed)
        xMessagesLog(kQkTableType, "Table %ld: %.2f (code %ld) owed to player %lu could not be booked", tableId,
            credit.amount, credit.code, credit.playerId);
    draw.Free();
    for (CKenoServerPlayer& record : seats)
        record.Exit();
    return 1;
}

// --- seats ----------------------------------------------------------------------------

bool CKenoServer::HasPlayingMark(long seat) const
{
    // HasSeat comes first because the connection is dereferenced right after it.
    return HasSeat(seat) && playerConnection[seat]->playerId != 0 && playerConnection[seat]->playing == 1;
}

long CKenoServer::CreatePlayerGame(long seat, unsigned long)
{
    if (!HasSeat(seat))
        return 0;
    seats[seat].Reset();
    // Set after Reset, which puts the stake index back to 0.
    seats[seat].valueIndex = static_cast<long>(valueDefaultIndex);
    playerConnection[seat]->playing = 1;
    return 1;
}

long CKenoServer::DeletePlayerGame(long seat)
{
    if (!HasSeat(seat))
        return 0;
    CKenoServerPlayer& record = seats[seat];
    const unsigned long player = SeatPlayer(seat);
    // Rounds paid for and not played go back, whatever made the seat go:
    // the stake of a round is only ever kept for a draw the seat took part
    // in. A crashed player's stored ticket keeps them for the restore (or
    // gives them back when it cannot be restored).
    const double left = xCents(values[record.valueIndex] * static_cast<double>(record.playTimes));
    // This must come before Reset, which wipes the rounds and the stake index the refund is worked
    // out from. A stake of 0.50 with 4 rounds left gives back 2.00. Credit's result is not needed:
    // a refused amount is already in the journal, so the seat can be cleared either way.
    if (player && record.playTimes > 0 && left > 0 && !(crashing && roundStored))
        Credit(player, left, kQkCodeRefund, "CKenoServer::DeletePlayerGame:");
    record.Reset();
    playerConnection[seat]->playing = 0;
    ErasePacketsForPlayer(player, 1, 1);
    // Nothing of his is open at this seat any more.
    KeepOpenPlayStored(player);
    return 1;
}

long CKenoServer::ZeroTable()
{
    // The draws run for ever: the table never leaves the game state.
    roundState = kRoundGame;
    return SendChangeClientState(kClientStateGame);
}

double CKenoServer::GetPlayerTotalBet(unsigned long playerId)
{
    // Adds up what is still at stake, not what the plays cost at first: with 1.50 left at one seat
    // and 2.00 at another the result is 3.50. Player id 0 matches no seat and gives 0.
    double sum = 0;
    for (long seat = 0; seat < kQkSeats; ++seat)
        if (playerId && SeatPlayer(seat) == playerId)
            sum += seats[seat].bet;
    return xCents(sum);
}

long CKenoServer::RefundStoredStake(unsigned long playerId, double cash)
{
    const double left = xCents(cash);
    // Nothing to give back counts as success.
    if (!playerId || left <= 0)
        return 1;
    return Credit(playerId, left, kQkCodeRefund, "CKenoServer::RefundStoredStake:");
}

long CKenoServer::IsPlayerPlaying(unsigned long playerId)
{
    // A seat counts only when it has the playing mark and also money at stake or rounds left, so a
    // player who merely sits at the table gives 0.
    for (long seat = 0; seat < kQkSeats; ++seat)
        if (playerId && SeatPlayer(seat) == playerId && HasPlayingMark(seat) && seats[seat].IsPlaying())
            return 1;
    return 0;
}

// --- money ----------------------------------------------------------------------------

long CKenoServer::Credit(unsigned long playerId, double amount, long code, const char* who)
{
    amount = xCents(amount);
    if (amount <= 0 || !playerId)
        return 1;
    // Refunds are booked as wins too, with a stake of 0.0; only the code tells them apart.
    if (xBookPlayer(*this, playerId, -1, { 0.0, 0, amount, code, ECashBooking::Win }, who, nullptr))
        return 1;
    owed.push_back({ playerId, amount, code });
    xMessagesLog(kQkTableType, "Table %ld: %.2f (code %ld) for player %lu kept to be booked later", tableId, amount,
        code, playerId);
    // 0 means not booked yet, not lost: the entry in owed is tried again later, so a caller that
    // repeats the credit on 0 would pay twice.
    return 0;
}

void CKenoServer::RetryOwedCredits()
{
    std::vector<TQkOwedCredit> waiting;
    // Credit appends to owed whatever is refused again, so the loop has to run over a separate
    // list; pushing into the vector being walked would invalidate its iterators. Each entry is
    // tried once a call, and if all three of three are refused, owed holds the same three in the
    // same order.
    waiting.swap(owed);
    for (const TQkOwedCredit& credit : waiting)
        Credit(credit.playerId, credit.amount, credit.code, "CKenoServer::RetryOwedCredits:");
}

// --- game spec and options ------------------------------------------------------------

long CKenoServer::SendGameSpecData()
{
    CCommNode* node = playerNode;
    char text[kQkPayTextSize];
    // The pay table travels as text and is encoded before any item is added, so a failure here
    // leaves the node untouched.
    if (!xQkEncodePayTable(payTable, text, sizeof(text)))
        return 0;
    // Clients get only the chosen speed, not the whole list, but all stake values and play
    // lengths.
    if (!node->NewItem("QkRoundSpeed", KULONG, roundSpeeds[speedIndex], KEND)
        || !node->NewItem("QkValueLimits", KDOUBLEARRAY, kQkValues, values, KEND)
        || !node->NewItem("QkValueDefaultIndex", KULONG, valueDefaultIndex, KEND)
        || !node->NewItem("QkPlayTimes", KULONGARRAY, kQkPlayLengths, playTimes, KEND)
        || !node->NewItem("QkPayTable", KSTRING, text, KEND))
        return xErrorf("CKenoServer::SendGameSpecData: Unable to add the game spec items.");
    return 1;
}

long CKenoServer::ParseTableOptions(CKCBL* packet, long count, long* rejected, void* data)
{
    auto* table = static_cast<CKenoServer*>(data);
    *rejected = 0;
    // These defaults equal access value 111, so a packet without an access option gives a table
    // with no owner and codes 2 and 3.
    unsigned long owner = 0;
    long codes[2] = { 2, 3 };
    long speedCode = 0;
    for (long index = 0; index < count; ++index) {
        long option = 0;
        long value = 0;
        // An unreadable item ends the loop without an error, and the options read so far still
        // count.
        if (!packet->GetItem("Cntrl", KLONG, &option, KLONG, &value, KEND))
            break;
        if (option == kQkOptionAccess) {
            if (value == 111) {
                owner = 0;
                codes[0] = 2;
                codes[1] = 3;
            } else if (value == 112) {
                owner = 0;
                codes[0] = 0;
                codes[1] = 1;
            } else if (value == 113) {
                owner = table->GetReserveId();
                codes[0] = 1;
                codes[1] = 2;
            }
        } else if (option == kQkOptionSpeed && value >= 115 && value <= 117) {
            // Values 115 to 117 become speed index 0 to 2 and stored code 1 to 3, so 116 gives
            // index 1 and code 2. Code 0 is left to mean that no speed was given.
            table->SetRoundSpeedIndex(value - 115);
            speedCode = value - 114;
        }
        if (!packet->NextItem(0))
            break;
    }
    if (table->GetMode()) {
        c2dbTable record {};
        record.id = static_cast<int32_t>(table->tableId);
        record.owner = static_cast<int32_t>(owner);
        // Ten fields of four bytes each, lowest byte first whatever the machine's own order. The
        // speed code is field 4, so it fills bytes 16 to 19, and code 2 is stored as 2, 0, 0, 0.
        // The position of a field in this list is its place in the record.
        const long fields[] = { 0, codes[0], 1, codes[1], speedCode, 0, 0, 0, 0, 0 };
        for (size_t field = 0; field < std::size(fields); ++field)
            for (int byte = 0; byte < 4; ++byte)
                record.data[4 * field + byte] = static_cast<uint8_t>(static_cast<uint32_t>(fields[field]) >> (8 * byte));
        long ok = 0;
        // A missing connection, a failed call and an update that reports not ok are all treated
        // alike: the errors are logged and the owner is not set.
        if (!table->db || !table->db->UpdateTableInfo(table->tableId, &record, &ok) || !ok) {
            table->LogDbErrors("ParseTableOptions [UpdateTableInfo]:");
            return 0;
        }
    }
    table->SetTableOwner(owner);
    return 1;
}
