/*
 * Opens a game's limits script and reads its numbers, refusing bad ones with an error that begins
 * with the caller's `who`. The script is first loaded and entered at "Data", since the readers
 * look up their keys in the chunk the script then stands in. The list readers fill the caller's
 * arrays, and the two time readers build on the long reader, then share one check of the times.
 */
#include "common/game/xLimitsScript.h"

#include <cmath>

#include "corekit/CKCBL.h"
#include "corekit/xErrorf.h"

namespace {

// Stores the optional time-out only after every time has passed; without the item *optionsTimeOut
// keeps the caller's value.
long CheckTimes(CKCBL& script, const char* who, const long* times, long count, long* optionsTimeOut)
{
    for (long level = 0; level < count; ++level)
        if (times[level] < 1)
            return xErrorf("%s TIMELIMITS holds %ld seconds", who, times[level]);
    long timeOut = 0;
    if (optionsTimeOut && script.GetItem("OPTIONSTIMEOUT", KLONG, &timeOut, KEND))
        *optionsTimeOut = timeOut;
    return 1;
}

} // namespace

long xOpenLimitsScript(CKCBL& script, const char* path, const char* who)
{
    if (!script.Load(path))
        return xErrorf("%s the limits script %s does not load", who, path);
    script.MainChunk();
    script.RestartMode(1);
    if (!script.FindSubChunk("Data") || !script.EnterChunk())
        return xErrorf("%s the limits script %s has no Data chunk", who, path);
    return 1;
}

long xReadLimitsLongs(CKCBL& script, const char* key, long* values, long count, const char* path, const char* who)
{
    // Extra values in the list are ignored. On a failure part way, the values already read stay in
    // the caller's array, so it counts only after a 1.
    bool read = script.FindItem(key) && script.GetNumStrings() >= count;
    for (long i = 0; read && i < count; ++i) {
        // "12.5" reads as a long of 12: only a value that is the same as a
        // double is a whole number.
        double exact = 0;
        read = script.GetLong(i, &values[i]) && script.GetDouble(i, &exact) && exact == static_cast<double>(values[i]);
    }
    if (!read)
        return xErrorf("%s %s missing in %s", who, key, path);
    return 1;
}

long xReadLimitsDoubles(CKCBL& script, const char* key, double* values, long count, const char* path, const char* who)
{
    bool read = script.FindItem(key) && script.GetNumStrings() >= count;
    for (long i = 0; read && i < count; ++i)
        read = script.GetDouble(i, &values[i]) && std::isfinite(values[i]);
    if (!read)
        return xErrorf("%s %s missing in %s", who, key, path);
    return 1;
}

long xReadLimitsTimeList(
    CKCBL& script, const char* path, const char* who, long* times, long count, long* optionsTimeOut)
{
    if (!xReadLimitsLongs(script, "TIMELIMITS", times, count, path, who))
        return 0;
    return CheckTimes(script, who, times, count, optionsTimeOut);
}

long xReadLimitsTimes(
    CKCBL& script, const char* path, const char* who, const long* bet, long betCount, long* times, long* optionsTimeOut)
{
    if (!xReadLimitsLongs(script, "TIMELIMITS", times, 2, path, who))
        return 0;
    // Equal limits pass: (5, 5) is a pair, (10, 5) is not. With an odd betCount the division drops
    // the last value, so 5 values check two pairs.
    for (int level = 0; level < betCount / 2; ++level)
        if (bet[2 * level] < 0 || bet[2 * level] > bet[2 * level + 1])
            return xErrorf(
                "%s BETLIMITS pair %d (%ld, %ld) is no limit", who, level + 1, bet[2 * level], bet[2 * level + 1]);
    return CheckTimes(script, who, times, 2, optionsTimeOut);
}
