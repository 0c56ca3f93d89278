#include "common/game/xLimitsScript.h"

#include "corekit/CKCBL.h"
#include "corekit/xErrorf.h"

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
    bool read = script.FindItem(key) && script.GetNumStrings() >= count;
    for (long i = 0; read && i < count; ++i)
        read = script.GetLong(i, &values[i]) != 0;
    if (!read)
        return xErrorf("%s %s missing in %s", who, key, path);
    return 1;
}

namespace {

long CheckTimes(const long* times, long count, const char* who)
{
    for (long level = 0; level < count; ++level)
        if (times[level] < 1)
            return xErrorf("%s TIMELIMITS holds %ld seconds", who, times[level]);
    return 1;
}

} // namespace

long xReadLimitsTimeList(CKCBL& script, const char* path, const char* who, long* times, long count)
{
    return xReadLimitsLongs(script, "TIMELIMITS", times, count, path, who) && CheckTimes(times, count, who);
}

long xReadLimitsTimes(CKCBL& script, const char* path, const char* who, const long* bet, long betCount, long* times,
    long* optionsTimeOut)
{
    if (!xReadLimitsLongs(script, "TIMELIMITS", times, 2, path, who))
        return 0;
    for (int level = 0; level < betCount / 2; ++level)
        if (bet[2 * level] < 0 || bet[2 * level] > bet[2 * level + 1])
            return xErrorf("%s BETLIMITS pair %d (%ld, %ld) is no limit", who, level + 1, bet[2 * level],
                bet[2 * level + 1]);
    if (!CheckTimes(times, 2, who))
        return 0;
    long timeOut = 0;
    if (script.GetItem("OPTIONSTIMEOUT", KLONG, &timeOut, KEND))
        *optionsTimeOut = timeOut;
    return 1;
}
