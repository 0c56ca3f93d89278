#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The seat records of a game's server table: one per seat and, after them,
// `Extra` more (the dealer's at index `Seats`; a game without a dealer has
// none), owned. It is the table's `players` field and
// reads like the array it replaces (players[seat]->..., a range-for over all
// records); the table's operations on whole seats call it.
//
// A record type gives ResetSeat(), Store(), Restore() (the game store's
// record, 0 when it does not read back), SendTableToPlayers(packetFlag,
// success), a `finalFlag` and is copyable.

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#include "common/table/server/CServerTableBase.h"
#include "corekit/xErrorf.h"
#include "corekitcomm/CCommNode.h"

template <class TRecord, long Seats, long Extra = 1> class TServerSeats {
public:
    using TSlot = std::unique_ptr<TRecord>;
    static constexpr long kRecords = Seats + Extra;

    TSlot& operator[](long index) { return m_records[index]; }
    const TSlot& operator[](long index) const { return m_records[index]; }
    TSlot* begin() { return m_records; }
    TSlot* end() { return m_records + kRecords; }
    const TSlot* begin() const { return m_records; }
    const TSlot* end() const { return m_records + kRecords; }

    // Every record made by `make` (index); 0 with `noMemory` as the error
    // when one is not.
    template <class TMake> long Create(TMake make, const char* noMemory)
    {
        for (long index = 0; index < kRecords; ++index) {
            m_records[index].reset(make(index));
            if (!m_records[index])
                return xErrorf("%s", noMemory);
        }
        return 1;
    }
    void Free()
    {
        for (TSlot& record : m_records)
            record.reset();
    }

    // CreatePlayerGame: the record starts empty. Also the dealer's.
    long ResetSeat(long index)
    {
        if (m_records[index])
            m_records[index]->ResetSeat();
        return 1;
    }
    // DeletePlayerGame: what the leaving player has at stake (`stake`, a
    // record's operation) stays behind for the table to book; the record
    // starts empty.
    long Leave(CServerTableBase& table, long seat, double (TRecord::*stake)() const)
    {
        if (!m_records[seat])
            return 1;
        table.KeepLeftStake(seat, (m_records[seat].get()->*stake)());
        m_records[seat]->ResetSeat();
        return 1;
    }
    // SlotChanged: the seat taken into the round (CServerTableBase::SeatIntoRound).
    long SeatIntoRound(CServerTableBase& table, long seat, long betCode, long winCode, const char* who)
    {
        return table.SeatIntoRound(seat, betCode, winCode, who, [this, seat] { ResetSeat(seat); });
    }
    // ZeroTable: every seat through the table's SlotChanged, then the dealer's
    // record reset.
    long ZeroSeats(CServerTableBase& table)
    {
        for (long seat = 0; seat < Seats; ++seat)
            table.SlotChanged(seat);
        return Extra > 0 ? ResetSeat(Seats) : 1;
    }
    // SendTableInfo: one packet on the table node with the table information
    // chunk of every occupied seat (the record's SendTableToPlayers(0, 1));
    // the errors begin with `who`.
    long SendTableInfo(CServerTableBase& table, const char* who)
    {
        CCommNode* node = table.tableNode;
        if (!node->SendInit())
            return xErrorf("%s SendInit failed", who);
        for (long seat = 0; seat < Seats; ++seat)
            if (table.SeatPlayer(seat) && !m_records[seat]->SendTableToPlayers(0, 1))
                return xErrorf("%s SendTableToPlayers failed", who);
        if (!node->SendVIVUPacket())
            return xErrorf("%s SendVIVUPacket failed", who);
        return 1;
    }
    // The seats whose bet is final.
    long CountFinalBets() const
    {
        long count = 0;
        for (long seat = 0; seat < Seats; ++seat)
            if (m_records[seat] && m_records[seat]->finalFlag)
                ++count;
        return count;
    }

    // The game store: every record in order; 0 when one is missing or fails.
    long Store() const
    {
        long ok = 1;
        for (const TSlot& record : m_records)
            ok &= record ? record->Store() : 0;
        return ok;
    }
    // The stored records read into copies, none taken yet: 0 when one does
    // not read back, or "<who> the table is not set up" when a record is
    // missing.
    long RestoreCopies(std::vector<TRecord>* copies, const char* who) const
    {
        copies->clear();
        for (const TSlot& record : m_records) {
            if (!record)
                return xErrorf("%s the table is not set up", who);
            copies->push_back(*record);
            if (!copies->back().Restore())
                return 0;
        }
        return 1;
    }
    // The copies of RestoreCopies taken over.
    void Take(const std::vector<TRecord>& copies)
    {
        for (long index = 0; index < kRecords; ++index)
            *m_records[index] = copies[static_cast<size_t>(index)];
    }

private:
    TSlot m_records[kRecords];
};

COMMON_PUBLIC_END
