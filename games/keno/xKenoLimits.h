#pragma once
// The limits script of a keno table in play for fun (its "Data" chunk):
//   ROUNDSPEED = s0, s1, s2        seconds between draws, per speed index
//   VALUES = v0, v1, v2            the stake of one round, per value index
//   VALUEDEFAULTINDEX = i          the value index a new player starts with
//   PLAYTIMES = r0, r1, r2         the rounds of one play, per play index
//   PAYTABLE = 300 amounts         (value, picks, hits), see GameTables.h
//   OPTIONSTIMEOUT = ms            optional, 30000 when absent
//   SHOWOTHERUSERSCASH = 0 or 1    optional: the clients see other players' cash

#include "GameTables.h"

class CKenoServer;

// A play is at most this many rounds; a round at most an hour apart.
constexpr unsigned long kQkMaxPlayTimes = 1000;
constexpr unsigned long kQkMaxRoundSpeed = 3600;
// A stake of one round is at most this much.
constexpr double kQkMaxValue = 10000;

struct TQkLimits {
    unsigned long roundSpeeds[kQkSpeeds] = {};
    double values[kQkValues] = {};
    unsigned long valueDefaultIndex = 0;
    unsigned long playTimes[kQkPlayLengths] = {};
    double payTable[kQkPayTableSize] = {};
    long optionsTimeOut = kQkDefaultOptionsTimeOut;
    bool showOtherCash = false;
};

// Reads and checks the script: 1, or 0 with the reason in the current error
// (a script that does not load, a missing key, a speed of 0 or above an
// hour, a stake that is not whole cents from 0.01 to kQkMaxValue, a default
// index above 2, a play of 0 or more than kQkMaxPlayTimes rounds, a pay
// amount that is not whole cents from 0 to 65535.5, a negative time-out).
long xQkReadLimits(const char* path, TQkLimits* limits);
// The limits given to the table (before InitTable).
void xQkApplyLimits(CKenoServer& table, const TQkLimits& limits);
