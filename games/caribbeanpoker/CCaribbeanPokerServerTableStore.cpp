// The caribbean stud server table's set-up and its way back: the options of
// a private table and the table's part of the game store.
#include <cmath>
#include <iterator>
#include <vector>

#include "CCaribbeanPokerServerTable.h"
#include "common/CDeck.h"
#include "corekit/CKCBL.h"
#include "corekit/xErrorf.h"
#include "db/CDBConn.h"

namespace {

void PutLe32(uint8_t* at, long value)
{
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(bits >> (8 * i));
}

} // namespace

long ParseTableOptions(CKCBL* packet, long count, long* rejected, void* data)
{
    auto* table = static_cast<CCaribbeanPokerServerTable*>(data);
    *rejected = 0;
    long owner = 0;
    long record[2] = { 0, 0 };
    long betLevel = 0;
    long timeLevel = 0;
    for (long i = 0; i < count; ++i) {
        long group = 0;
        long choice = 0;
        const bool read = packet && packet->GetItem("Cntrl", KLONG, &group, KLONG, &choice, KEND);
        if (packet)
            packet->NextItem(0);
        if (!read)
            continue;
        if (group == kVqGroupTime)
            table->betTimeout = kVqOptionsBetSeconds;
        for (const TVqOptionRow& row : kVqOptionTable) {
            if (row.group != group || row.choice != choice)
                continue;
            switch (row.what) {
            case EVqOption::Owner:
                owner = row.level ? static_cast<long>(table->GetReserveId()) : 0;
                record[0] = row.value1;
                record[1] = row.value2;
                break;
            case EVqOption::BetLevel:
                table->minTable = table->betLimits[row.value1];
                table->maxTable = table->betLimits[row.value2];
                betLevel = row.level;
                break;
            case EVqOption::Time:
                table->decisionTime = table->timeLimits[row.value1];
                timeLevel = row.level;
                break;
            }
        }
    }

    if (table->GetMode()) {
        c2dbTable stored {};
        stored.id = static_cast<int32_t>(table->tableId);
        stored.owner = static_cast<int32_t>(owner);
        const long values[] = { 0, record[0], 1, record[1], betLevel, timeLevel, 0, 0, 0, 0 };
        for (size_t i = 0; i < std::size(values); ++i)
            PutLe32(stored.data + 4 * i, values[i]);
        long ok = 0;
        if (!table->db || !table->db->UpdateTableInfo(table->tableId, &stored, &ok) || !ok) {
            table->LogDbErrors("ParseTableOptions:");
            return 0;
        }
    }
    table->SetTableOwner(static_cast<unsigned long>(owner));
    return 1;
}

long CCaribbeanPokerServerTable::StoreGameData()
{
    long ok = 1;
    for (auto& record : players)
        ok &= record ? record->Store() : 0;
    ok &= SSAddDouble(minTable) & SSAddDouble(maxTable);
    ok &= deck ? deck->Store(this) : 0;
    return ok ? 1 : 0;
}

long CCaribbeanPokerServerTable::RestoreGameData()
{
    // Everything is read into copies and checked before the table takes it.
    std::vector<CCaribbeanPokerServerPlayer> records;
    for (auto& record : players) {
        if (!record)
            return xErrorf("%s", "CCaribbeanPokerServerTable::RestoreGameData: the table is not set up");
        records.push_back(*record);
        if (!records.back().Restore())
            return 0;
    }
    double limits[2] = {};
    for (double& value : limits)
        SSGetDouble(&value);
    if (!std::isfinite(limits[0]) || !std::isfinite(limits[1]) || limits[0] < 0 || limits[0] > limits[1])
        return xErrorf("%s", "CCaribbeanPokerServerTable::RestoreGameData: the stored table values are damaged");
    if (!deck || !deck->ReStore(this))
        return xErrorf("%s", "CCaribbeanPokerServerTable::RestoreGameData: the stored deck does not read back");
    for (long seat = 0; seat <= kVqDealer; ++seat)
        *players[seat] = records[static_cast<size_t>(seat)];
    minTable = limits[0];
    maxTable = limits[1];
    return 1;
}
