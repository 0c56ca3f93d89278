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

long xReadLimitsTimes(CKCBL& script, const char* path, const char* who, const long* bet, long betCount, long* times,
    long* optionsTimeOut)
{
    if (!script.GetItem("TIMELIMITS", KLONG, &times[0], KLONG, &times[1], KEND))
        return xErrorf("%s TIMELIMITS missing in %s", who, path);
    for (int level = 0; level < betCount / 2; ++level)
        if (bet[2 * level] < 0 || bet[2 * level] > bet[2 * level + 1])
            return xErrorf("%s BETLIMITS pair %d (%ld, %ld) is no limit", who, level + 1, bet[2 * level],
                bet[2 * level + 1]);
    for (int level = 0; level < 2; ++level)
        if (times[level] < 1)
            return xErrorf("%s TIMELIMITS holds %ld seconds", who, times[level]);
    long timeOut = 0;
    if (script.GetItem("OPTIONSTIMEOUT", KLONG, &timeOut, KEND))
        *optionsTimeOut = timeOut;
    return 1;
}
