/*
 * Takes the bet and time limits from a script and hands them to the table. xJzReadLimits opens the
 * script, reads both lists into a local struct and sends each bet level through CheckLevel, which
 * tests the figures on a temporary CCrapsLimits; the caller's struct is filled after the last
 * check has passed. xJzApplyLimits then passes the arrays on, so it belongs after a read that
 * returned 1.
 */
#include "xCrapsLimitsScript.h"

#include "CCrapsLimits.h"
#include "CCrapsServerTable.h"
#include "common/game/xLimitsScript.h"
#include "corekit/CKCBL.h"
#include "corekit/xErrorf.h"
#include "xCrapsTableText.h"

namespace {

// The minimum and the maximum that each minimum limit stands below.
const long kMinimumPairs[][2] = {
    { kJzMinBet, kJzMaxBet },
    { kJzMinProposition, kJzMaxBet },
};

long CheckLevel(const long* values, long level, const char* path, const char* who)
{
    for (long i = 0; i < kJzLimits; ++i)
        if (values[i] < 0)
            return xErrorf(
                "%s BETLIMITS level %ld holds %ld as limit %ld in %s", who, level + 1, values[i], i + 1, path);
    // A minimum equal to its maximum passes: 5 against 5 is accepted, 6 against 5 ends the read.
    for (const auto& pair : kMinimumPairs)
        if (values[pair[0]] > values[pair[1]])
            return xErrorf("%s BETLIMITS level %ld has a minimum of %ld above its maximum of %ld in %s", who, level + 1,
                values[pair[0]], values[pair[1]], path);
    double amounts[kJzLimits];
    for (long i = 0; i < kJzLimits; ++i)
        amounts[i] = static_cast<double>(values[i]);
    CCrapsLimits limits;
    if (!limits.SetLimits(amounts))
        return xErrorf("%s BETLIMITS level %ld holds limits too large in %s", who, level + 1, path);
    long position = 0;
    TJzTenths largest = 0;
    if (!limits.CheckTravel(&position, &largest))
        return xErrorf("%s BETLIMITS level %ld lets %s reach %.1f, more than a table text carries (%.0f) in %s", who,
            level + 1, kJzPositionNames[position], xJzAmount(largest), xJzAmount(kJzMaxTravelTenths), path);
    return 1;
}

} // namespace

long xJzReadLimits(const char* path, TJzLimitsScript* limits)
{
    static const char* const kWho = "xJzReadLimits:";
    CKCBL script;
    if (!xOpenLimitsScript(script, path, kWho))
        return 0;
    TJzLimitsScript read;
    if (!xReadLimitsLongs(script, "BETLIMITS", read.betLimits, kJzBetLimits, path, kWho))
        return 0;
    if (!xReadLimitsTimeList(script, path, kWho, read.timeLimits, kJzTimeLimits))
        return 0;
    // betLimits is one flat array, so with 17 limits to a level the second level starts at element
    // 17.
    for (long level = 0; level < kJzBetLevels; ++level)
        if (!CheckLevel(read.betLimits + level * kJzLimits, level, path, kWho))
            return 0;
    *limits = read;
    return 1;
}

void xJzApplyLimits(CCrapsServerTable& table, const TJzLimitsScript& limits)
{
    table.SetBetLimits(limits.betLimits);
    table.SetTimeLimits(limits.timeLimits);
}
