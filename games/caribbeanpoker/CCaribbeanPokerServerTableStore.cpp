// The caribbean stud server table's set-up and its way back: the options of
// a private table and the table's part of the game store.
#include <cmath>
#include <iterator>
#include <vector>

#include "CCaribbeanPokerServerTable.h"
#include "common/cards/CDeck.h"
#include "corekit/CKCBL.h"
#include "corekit/xErrorf.h"
#include "db/CDBConn.h"

long ParseTableOptions(CKCBL* packet, long count, long* rejected, void* data)
{
    auto* table = static_cast<CCaribbeanPokerServerTable*>(data);
    *rejected = 0;
    // The VIP level plays no part at this game's tables.
    const TTableOptionTargets targets { kVqOptionTable, std::size(kVqOptionTable), kVqGroupTime,
        kVqOptionsBetSeconds, table->betLimits, table->timeLimits, &table->minTable, &table->maxTable,
        &table->decisionTime };
    return xParseTableOptions(packet, count, *table, targets);
}

long CCaribbeanPokerServerTable::StoreGameData()
{
    long ok = players.Store();
    ok &= SSAddDouble(minTable) & SSAddDouble(maxTable);
    ok &= deck ? deck->Store(this) : 0;
    return ok ? 1 : 0;
}

long CCaribbeanPokerServerTable::RestoreGameData()
{
    // Everything is read into copies and checked before the table takes it.
    std::vector<CCaribbeanPokerServerPlayer> records;
    if (!players.RestoreCopies(&records, "CCaribbeanPokerServerTable::RestoreGameData:"))
        return 0;
    double limits[2] = {};
    for (double& value : limits)
        SSGetDouble(&value);
    if (!std::isfinite(limits[0]) || !std::isfinite(limits[1]) || limits[0] < 0 || limits[0] > limits[1])
        return xErrorf("%s", "CCaribbeanPokerServerTable::RestoreGameData: the stored table values are damaged");
    if (!deck || !deck->ReStore(this))
        return xErrorf("%s", "CCaribbeanPokerServerTable::RestoreGameData: the stored deck does not read back");
    players.Take(records);
    minTable = limits[0];
    maxTable = limits[1];
    return 1;
}

long CCaribbeanPokerServerTable::RestoreGameAlterationCallback()
{
    // The returning player's replay gave him the crashed table's decision
    // time, long run out: the decision is told again with the time the table
    // now gives him.
    if (roundState != kRoundGame || gameState != kVqStateDecisions)
        return 1;
    return AnnounceRestoredDecision(VQGETTIMEOUTTIME, decisionTime, VQDECIDE,
        static_cast<unsigned long>(decisionTime + kVqDecisionGraceSeconds) * 1000);
}
