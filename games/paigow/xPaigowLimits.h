#pragma once
// The limits script of a pai gow table in play for fun ("xrs/qv_limits.xrs"),
// items of its "Data" chunk, all needed:
//   BETLIMITS = min1, max1, min2, max2, min3, max3   (the three bet levels)
//   TIMELIMITS = seconds1, seconds2                  (the hand-setting times)
//   PLAYER_MAY_BANK = TRUE or FALSE                  (a player may hold the bank)

#include "GameTables.h"

class CPaigowServerTable;

struct TQvLimits {
    long betLimits[kQvBetLimits] = {};
    long timeLimits[kQvTimeLimits] = {};
    long playerMayBank = 1;
};

// Reads the script; 1, or 0 with the reason in the current error (a script
// that does not load, has no "Data" chunk, lacks an item or holds limits
// that are none; a missing PLAYER_MAY_BANK reads "Missing limits variable
// 'PLAYER_MAY_BANK'.\n").
long xQvReadLimits(const char* path, TQvLimits* limits);
// Hands them to the table (before its InitTable).
void xQvApplyLimits(CPaigowServerTable& table, const TQvLimits& limits);
