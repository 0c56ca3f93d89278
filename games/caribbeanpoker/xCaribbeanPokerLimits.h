#pragma once
// The limits script of a caribbean stud table in play for fun
// ("Xrs/vq_limits.xrs"), items of its "Data" chunk:
//   BETLIMITS = min1, max1, min2, max2   (needed: the bet levels)
//   TIMELIMITS = seconds1, seconds2      (needed: the decision times)
//   OPTIONSTIMEOUT = ms                  (default 30000)
//   JACKPOT_STARTVALUE, PAYOUTLIMIT, WIN_FLUSH, WIN_FULLHOUSE,
//   WIN_FOUROFAKIND, JACKPOTBET          (doubles; defaults in TVqJackpotValues)

#include "GameTables.h"

class CCaribbeanPokerServerTable;

struct TVqLimits {
    long betLimits[kVqBetLimits] = {};
    long timeLimits[kVqTimeLimits] = {};
    long optionsTimeOut = kVqOptionsTimeOutMs;
    TVqJackpotValues jackpot;
};

// Reads the script; 1, or 0 with the reason in the current error (a script
// that does not load, has no "Data" chunk, lacks BETLIMITS or TIMELIMITS, or
// holds limits or jackpot values that are no amounts).
long xVqReadLimits(const char* path, TVqLimits* limits);
// Hands them to the table (before its InitTable). The local jackpot is play
// for fun's alone: the caller of a for-fun table turns it on.
void xVqApplyLimits(CCaribbeanPokerServerTable& table, const TVqLimits& limits);
