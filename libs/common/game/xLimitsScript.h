#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// What every game's limits script (xrs/<game>_limits.xrs) holds in its
// "Data" chunk alike: BETLIMITS, (minimum, maximum) pairs of the bet levels,
// TIMELIMITS, the decision times of the two time levels in seconds, and the
// optional OPTIONSTIMEOUT. The game reads its BETLIMITS (their count is its
// own) and its own items between the two calls. The errors begin with `who`.
// A game whose BETLIMITS are not pairs (roulette, craps) reads them with
// xReadLimitsLongs and its times with xReadLimitsTimeList.

class CKCBL;

// The script loaded and entered at its "Data" chunk, restart mode on. 0 with
// "<who> the limits script <path> does not load" or "... has no Data chunk".
long xOpenLimitsScript(CKCBL& script, const char* path, const char* who);

// The first `count` values of the item `key` (a list "KEY = 1, 2, 3"), each a
// whole number. 0 with "<who> <key> missing in <path>" when the item is
// missing, holds fewer or a value that is no whole number ("12.5", "x").
long xReadLimitsLongs(CKCBL& script, const char* key, long* values, long count, const char* path, const char* who);

// The first `count` values of the item `key` as doubles, each a finite
// number. 0 with "<who> <key> missing in <path>" when the item is missing,
// holds fewer or a value that is no number ("x", "inf"). Keno reads its
// stakes and its pay table this way.
long xReadLimitsDoubles(CKCBL& script, const char* key, double* values, long count, const char* path, const char* who);

// TIMELIMITS read into times (`count` of them), each at least a second, and
// OPTIONSTIMEOUT, when there and optionsTimeOut is given, into
// *optionsTimeOut. 0 with "<who> TIMELIMITS missing in <path>" or "<who>
// TIMELIMITS holds <n> seconds".
long xReadLimitsTimeList(
    CKCBL& script, const char* path, const char* who, long* times, long count, long* optionsTimeOut = nullptr);

// TIMELIMITS read into times (two), then every bet pair and time checked, and
// OPTIONSTIMEOUT, when there, into *optionsTimeOut. 0 with "<who> TIMELIMITS
// missing in <path>", "<who> BETLIMITS pair <n> (<min>, <max>) is no limit"
// or "<who> TIMELIMITS holds <n> seconds".
long xReadLimitsTimes(CKCBL& script, const char* path, const char* who, const long* betLimits, long betCount,
    long* times, long* optionsTimeOut);

COMMON_PUBLIC_END
