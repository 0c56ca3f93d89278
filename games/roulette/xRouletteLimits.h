#pragma once
// The limits script of a roulette table in play for fun (the variant's
// "Xrs/<variant>_limits.xrs"), items of its "Data" chunk:
//   BETLIMITS = 21 whole numbers   (needed: three levels of MinTable,
//                                   MaxTable, MinNr, MaxNr, MinExtern,
//                                   MaxEven, Max2to1)
//   EXTBETLIMITS = 15 whole numbers (three levels of the most on one split,
//                                   street, corner, (none), six line; there:
//                                   the table checks by bet group)
//   TIMELIMITS = 3 seconds         (needed: the bet times the options offer)
//   SINGLEZEROPAYBACK = TRUE/FALSE (la partage; default off)
//   OPTIONSTIMEOUT = ms            (default 30000)
// Every limit is a whole amount, not negative; no minimum lies above its
// maximum; and since a stake travels in 14 bits of quarter units, no
// maximum of one stake may reach 4096.

#include "GameTables.h"

class CRouletteServerTable;

struct TWqLimits {
    long betLimits[kWqBetLimits] = {};
    long extBetLimits[kWqExtBetLimits] = {};
    long hasExtBetLimits = 0;
    long betTimes[kWqTimeLimits] = {};
    long singleZeroPayback = 0;
    long optionsTimeOut = kWqOptionsTimeOutMs;
};

// Reads the script; 1, or 0 with the reason in the current error (nothing
// of *limits changes then).
long xWqReadLimits(const char* path, TWqLimits* limits);
// Hands them to the table, before its InitTable.
void xWqApplyLimits(CRouletteServerTable& table, const TWqLimits& limits);
