#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// What every game's limits script (xrs/<game>_limits.xrs) holds in its
// "Data" chunk alike: BETLIMITS, the limits of the bet levels, TIMELIMITS,
// the times of the time levels in seconds, and the optional OPTIONSTIMEOUT.
// The game reads its BETLIMITS (their count and layout are its own) and its
// own items between the calls. The errors begin with `who`.

class CKCBL;

// The script loaded and entered at its "Data" chunk, restart mode on. 0 with
// "<who> the limits script <path> does not load" or "... has no Data chunk".
long xOpenLimitsScript(CKCBL& script, const char* path, const char* who);

// The first `count` values of the item ("NAME = v1, v2, ...") as whole
// numbers: 1, or 0 when the item is missing, holds fewer values or one that
// is no whole number.
long xReadLimitsList(CKCBL& script, const char* name, long* values, long count);

// TIMELIMITS read into times (`count` of them, each at least one second) and
// OPTIONSTIMEOUT, when there, into *optionsTimeOut. 0 with "<who> TIMELIMITS
// missing in <path>" or "<who> TIMELIMITS holds <n> seconds".
long xReadTimeLimits(CKCBL& script, const char* path, const char* who, long* times, long count, long* optionsTimeOut);

// For the games whose BETLIMITS are (minimum, maximum) pairs, one a level,
// and two time levels: every pair checked, then xReadTimeLimits of two. 0
// with "<who> BETLIMITS pair <n> (<min>, <max>) is no limit" or its errors.
long xReadLimitsTimes(CKCBL& script, const char* path, const char* who, const long* betLimits, long betCount,
    long* times, long* optionsTimeOut);

COMMON_PUBLIC_END
