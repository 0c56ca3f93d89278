// The roulette server table's set-up and its way back: the options of a
// private table and the table's part of the game store.
#include <cmath>
#include <iterator>
#include <vector>

#include "CRouletteServerTable.h"
#include "corekit/xErrorf.h"

// Hands the options packet to xParseTableOptions with a callback for the rows that choose a level
// or a bet time. data must point to the CRouletteServerTable itself, since the cast does not check
// it.
long ParseTableOptions(CKCBL* packet, long count, long* rejected, void* data)
{
    auto* table = static_cast<CRouletteServerTable*>(data);
    *rejected = 0;
    if (table->GetMode()) {
        long vip = 0;
        table->GetCreateVip(&vip);
        table->SetTableVipLevel(vip);
        // The table has one set of limits for everybody.
        if (vip != 0)
            xErrorf("ParseTableOptions: Vip level not supported by game:%ld", vip);
    }
    TTableOptionTargets targets { kWqOptionTable, std::size(kWqOptionTable), -1, 0, nullptr, nullptr, nullptr, nullptr,
        nullptr };
    targets.choose = [table](const TTableOptionRow& row) {
        if (row.what == ETableOption::BetLevel) {
            // Option rows count levels from 1, the table from 0: row level 1 selects limit level 0
            // and, below, betTimes[0].
            table->SetLimitLevel(row.level - 1);
        } else {
            table->SetBetTimeout(table->betTimes[row.level - 1]);
        }
    };
    return xParseTableOptions(packet, count, *table, targets);
}

// Writes the values in the order in which RestoreGameData reads them, so a change to one needs the
// same change in the other. A write that returns 0 clears ok but does not stop the later ones.
long CRouletteServerTable::StoreGameData()
{
    long ok = 1;
    for (const auto& seat : players)
        ok &= seat ? seat->Store() : 0;
    for (double value : { limits.minTable, limits.maxTable, limits.minNr, limits.maxNr, limits.minExtern,
             limits.maxEven, limits.max2to1 })
        ok &= SSAddDouble(value);
    ok &= SSAddLong(limitLevel);
    const unsigned long* entries = history ? history->Entries() : nullptr;
    // Without a history every entry goes out as kWqNoNumber, so the values behind them keep their
    // place.
    for (long i = 0; i < kWqHistoryLength; ++i)
        ok &= SSAddLong(entries ? static_cast<long>(entries[i]) : kWqNoNumber);
    for (double value : limits.extLimits)
        ok &= SSAddDouble(value);
    ok &= SSAddLong(limits.extendedFlag);
    // The wheel goes on turning the way it turned.
    ok &= SSAddLong(wheelDirection);
    return ok ? 1 : 0;
}

namespace {

bool IsLimit(double value)
{
    // Limits are whole amounts: 2.5 fails because its floor is 2.
    return std::isfinite(value) && value >= 0 && value < 1e9 && value == std::floor(value);
}

bool IsStakeLimit(double value)
{
    return IsLimit(value) && value < kWqStakeCeiling;
}

} // namespace

long CRouletteServerTable::RestoreGameData()
{
    static const char* const kWho = "CRouletteServerTable::RestoreGameData:";
    if (!history)
        return xErrorf("%s the table is not set up", kWho);
    // Everything is read into copies and checked before the table takes it.
    std::vector<CRouletteServerPlayer> seats;
    for (const auto& seat : players) {
        if (!seat)
            return xErrorf("%s the table is not set up", kWho);
        // Restore works on a copy of the live seat. The pointer into the vector is used at once,
        // because the next push_back may move the elements.
        seats.push_back(*seat);
        if (!seat->Restore(&seats.back()))
            return 0;
    }
    CRouletteLimits read = limits;
    for (double* value :
        { &read.minTable, &read.maxTable, &read.minNr, &read.maxNr, &read.minExtern, &read.maxEven, &read.max2to1 })
        SSGetDouble(value);
    long level = 0;
    SSGetLong(&level);
    unsigned long entries[kWqHistoryLength] = {};
    for (unsigned long& entry : entries) {
        long value = 0;
        SSGetLong(&value);
        // A negative value cast to unsigned would become a huge number; it is turned into
        // kWqNoNumber + 1 and left to Set to judge.
        entry = value < 0 ? kWqNoNumber + 1 : static_cast<unsigned long>(value);
    }
    for (double& value : read.extLimits)
        SSGetDouble(&value);
    SSGetLong(&read.extendedFlag);
    long direction = 0;
    SSGetLong(&direction);

    // minNr needs no ceiling test of its own: it may not exceed maxNr, which has one.
    bool good = IsLimit(read.minTable) && IsLimit(read.maxTable) && IsLimit(read.minNr) && IsStakeLimit(read.maxNr)
        && IsLimit(read.minExtern) && IsStakeLimit(read.maxEven) && IsStakeLimit(read.max2to1)
        && read.minTable <= read.maxTable && read.minNr <= read.maxNr && level >= 0 && level < kWqLevels
        && (read.extendedFlag == 0 || read.extendedFlag == 1) && (direction == 0 || direction == 1);
    for (double value : read.extLimits)
        good = good && IsStakeLimit(value);
    CRouletteServerHistoryLed restored;
    // The entries are tried on a spare history first, while the table's own is still untouched.
    if (!good || !restored.Set(entries, GetPocketCount()))
        return xErrorf("%s the stored table values are damaged", kWho);

    for (long seat = 0; seat < kWqSeats; ++seat)
        *players[seat] = seats[static_cast<size_t>(seat)];
    limits = read;
    limitLevel = level;
    history->Set(entries, GetPocketCount());
    wheelDirection = direction;
    return 1;
}
