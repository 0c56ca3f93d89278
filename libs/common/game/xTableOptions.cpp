/*
 * Turns the answered option pairs of a packet into changes on one table by looking each pair up in
 * the game's rows. Bet and time rows write through the target pointers at once, or go to the
 * choose callback; the owner is only collected and is set last. When the table's mode is nonzero,
 * the choices are first packed into a record and stored, and a failed store returns before the
 * owner changes.
 */
#include "common/game/xTableOptions.h"

#include <iterator>

#include "common/table/server/CServerTableBase.h"
#include "corekit/CKCBL.h"
#include "db/CDBConn.h"

namespace {

void PutLe32(uint8_t* at, long value)
{
    // Shifting fixes the byte order whatever the machine's own: 0x01020304 is written as 04 03 02
    // 01.
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(bits >> (8 * i));
}

} // namespace

long xParseTableOptions(CKCBL* packet, long count, CServerTableBase& table, const TTableOptionTargets& targets)
{
    long owner = 0;
    long record[2] = { 0, 0 };
    long betLevel = 0;
    long timeLevel = 0;
    for (long i = 0; i < count; ++i) {
        long group = 0;
        long choice = 0;
        const bool read = packet && packet->GetItem("Cntrl", KLONG, &group, KLONG, &choice, KEND);
        // The item is stepped over even when it could not be read, so the next turn sees a new
        // one.
        if (packet)
            packet->NextItem(0);
        if (!read)
            continue;
        if (targets.timeGroup >= 0 && group == targets.timeGroup)
            table.betTimeout = targets.optionsBetSeconds;
        for (size_t r = 0; r < targets.rowCount; ++r) {
            const TTableOptionRow& row = targets.rows[r];
            if (row.group != group || row.choice != choice)
                continue;
            if (row.what != ETableOption::Owner && targets.choose) {
                targets.choose(row);
                (row.what == ETableOption::BetLevel ? betLevel : timeLevel) = row.level;
                continue;
            }
            switch (row.what) {
            case ETableOption::Owner:
                owner = row.level ? static_cast<long>(table.GetReserveId()) : 0;
                record[0] = row.value1;
                record[1] = row.value2;
                break;
            case ETableOption::BetLevel:
                *targets.minTable = targets.betLimits[row.value1];
                *targets.maxTable = targets.betLimits[row.value2];
                betLevel = row.level;
                break;
            case ETableOption::Time:
                *targets.decisionTime = targets.timeLimits[row.value1];
                timeLevel = row.level;
                break;
            }
        }
    }

    if (table.GetMode()) {
        c2dbTable stored {};
        stored.id = static_cast<int32_t>(table.tableId);
        stored.owner = static_cast<int32_t>(owner);
        // Ten slots of four bytes each: record[1] is slot 3 and lands at bytes 12 to 15.
        const long values[] = { 0, record[0], 1, record[1], betLevel, timeLevel, 0, 0, 0, 0 };
        for (size_t i = 0; i < std::size(values); ++i)
            PutLe32(stored.data + 4 * i, values[i]);
        long ok = 0;
        if (!table.db || !table.db->UpdateTableInfo(table.tableId, &stored, &ok) || !ok) {
            table.LogDbErrors("ParseTableOptions:");
            return 0;
        }
    }
    table.SetTableOwner(static_cast<unsigned long>(owner));
    return 1;
}
