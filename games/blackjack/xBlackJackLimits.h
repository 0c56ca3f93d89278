#pragma once
// The limits script of a blackjack table in play for fun
// ("Xrs/qj_limits.xrs"), items of its "Data" chunk:
//   BETLIMITS = min1, max1, min2, max2, min3, max3   (needed: the bet levels)
//   TIMELIMITS = seconds1, seconds2                  (needed: the decision times)
//   VALIDDOUBLESUMSCOUNT = n                         (absent: every total may double)
//   VALIDDOUBLESUMS = { s1, ..., sn }                (needed with a count)
//   TRIPLESEVENENABLED = TRUE                        (default off)
//   DRAWONSOFT17 = TRUE                              (default off)
//   OPTIONSTIMEOUT = ms                              (default 30000)

#include <cstdint>
#include <vector>

#include "GameTables.h"

class CBlackJackServerTable;

struct TQjLimits {
    long betLimits[kQjBetLimits] = {};
    long timeLimits[kQjTimeLimits] = {};
    std::vector<uint32_t> doubleSums;
    bool tripleSeven = false;
    bool drawOnSoft17 = false;
    long optionsTimeOut = kQjOptionsTimeOutMs;
};

// Reads the script; 1, or 0 with the reason in the current error (a script
// that does not load, has no "Data" chunk, lacks BETLIMITS or TIMELIMITS, or
// whose double sums do not read or are more than the table keeps).
long xQjReadLimits(const char* path, TQjLimits* limits);
// Hands them to the table (before its InitTable).
void xQjApplyLimits(CBlackJackServerTable& table, const TQjLimits& limits);
