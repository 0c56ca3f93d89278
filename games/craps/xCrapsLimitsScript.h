#pragma once
// The limits script of a craps table in play for fun ("Xrs/jz_limits.xrs"),
// items of its "Data" chunk:
//   BETLIMITS = 51 whole numbers   three levels of the 17 table limits
//   TIMELIMITS = 3 whole numbers   the bet times (seconds) of the three choices
// Every level is checked when the script is read: no limit below 0, no
// minimum above its maximum, and no bet the level allows whose largest win a
// table text could not carry.

#include "GameTables.h"

class CCrapsServerTable;

struct TJzLimitsScript {
    long betLimits[kJzBetLimits] = {};
    long timeLimits[kJzTimeLimits] = {};
};

// Reads the script; 1, or 0 with the reason in the current error.
long xJzReadLimits(const char* path, TJzLimitsScript* limits);
// Hands them to the table (before its InitTable).
void xJzApplyLimits(CCrapsServerTable& table, const TJzLimitsScript& limits);
