#pragma once
// The limits script of a mini baccarat table in play for fun
// ("xrs/zqt_limits.xrs"), items of its "Data" chunk:
//   BETLIMITS = 27 whole numbers   (needed: three bet levels of nine, in the
//                                   order MinTable, MaxTable, MinPlayer,
//                                   MaxPlayer, MinBanker, MaxBanker,
//                                   MinLoneTie, MinTie, MaxTie)
//   TIMELIMITS = s1, s2, s3        (needed: the three bet times, seconds)
//   OPTIONSTIMEOUT = ms            (default 30000)

#include "GameTables.h"

class CMiniBaccaratServerTable;

struct TZqtLimits {
    long betLimits[kZqtBetLimits] = {};
    long timeLimits[kZqtTimeLimits] = {};
    long optionsTimeOut = kZqtOptionsTimeOutMs;
};

// Reads the script; 1, or 0 with the reason in the current error (a script
// that does not load, has no "Data" chunk, lacks BETLIMITS or TIMELIMITS, or
// holds a level whose limits are no amounts or whose minimum lies above its
// maximum).
long xZqtReadLimits(const char* path, TZqtLimits* limits);
// Hands them to the table (before its InitTable).
void xZqtApplyLimits(CMiniBaccaratServerTable& table, const TZqtLimits& limits);
