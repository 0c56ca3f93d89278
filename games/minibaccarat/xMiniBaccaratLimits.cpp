/*
 * Loads a table's bet and time limits from a script and passes them to the server table. Reading
 * works on a local set that reaches the caller after the last check, so a failed read changes
 * nothing there. Applying is a separate step and tests nothing itself, so it relies on a set that
 * was read successfully.
 */
#include "xMiniBaccaratLimits.h"

#include "CMiniBaccaratServerTable.h"
#include "common/game/xLimitsScript.h"
#include "corekit/CKCBL.h"
#include "corekit/xErrorf.h"

namespace {

// The largest limit a level may hold (as the database's cash).
constexpr long kMaxLimit = 1000000000;

// The order must match the index constants such as kZqtMinTable: CheckLevel uses one index for
// both the value and its name.
const char* const kLimitNames[kZqtLimitsPerLevel]
    = { "MinTable", "MaxTable", "MinPlayer", "MaxPlayer", "MinBanker", "MaxBanker", "MinLoneTie", "MinTie", "MaxTie" };

// Each limit an amount; each spot's minimum (and the table's) not above its
// maximum.
long CheckLevel(const long* level, long number, const char* who)
{
    for (long i = 0; i < kZqtLimitsPerLevel; ++i)
        if (level[i] < 0 || level[i] > kMaxLimit)
            return xErrorf("%s BETLIMITS level %ld: %s %ld is no limit", who, number, kLimitNames[i], level[i]);
    const long kPairs[][2] = { { kZqtMinTable, kZqtMaxTable }, { kZqtMinPlayer, kZqtMaxPlayer },
        { kZqtMinBanker, kZqtMaxBanker }, { kZqtMinTie, kZqtMaxTie } };
    // Equal values pass, so a minimum of 50 with a maximum of 50 fixes the bet.
    for (const auto& pair : kPairs)
        if (level[pair[0]] > level[pair[1]])
            return xErrorf("%s BETLIMITS level %ld: %s %ld above %s %ld", who, number, kLimitNames[pair[0]],
                level[pair[0]], kLimitNames[pair[1]], level[pair[1]]);
    return 1;
}

} // namespace

long xZqtReadLimits(const char* path, TZqtLimits* limits)
{
    static const char* const kWho = "xZqtReadLimits:";
    CKCBL script;
    if (!xOpenLimitsScript(script, path, kWho))
        return 0;
    TZqtLimits read;
    if (!xReadLimitsLongs(script, "BETLIMITS", read.betLimits, kZqtBetLimits, path, kWho))
        return 0;
    // Levels count from 0 here and from 1 in the error text: the values from betLimits[18] on are
    // reported as level 3.
    for (long level = 0; level < kZqtBetLevels; ++level)
        if (!CheckLevel(read.betLimits + level * kZqtLimitsPerLevel, level + 1, kWho))
            return 0;
    if (!xReadLimitsTimeList(script, path, kWho, read.timeLimits, kZqtTimeLimits, &read.optionsTimeOut))
        return 0;
    *limits = read;
    return 1;
}

void xZqtApplyLimits(CMiniBaccaratServerTable& table, const TZqtLimits& limits)
{
    table.SetOptionsTimeOut(limits.optionsTimeOut);
    table.SetBetLimits(limits.betLimits);
    table.SetTimeLimits(limits.timeLimits);
}
