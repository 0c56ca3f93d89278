#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The limits script of a machine table in play for fun (its "Data" chunk):
//   BETLIMITS = v0, v1, v2, v3   (needed: the four coin values, in money)
//   OPTIONSTIMEOUT = ms          (optional; a game may not read it)
// and the making of the local server table from it.

#include "common/game/xGameFlags.h"

class CKCBL;
class CMachineServerTable;

struct TMachineLimits {
    double coinValues[4] = {};
    long optionsTimeOut = 30000; // ms
};

// Coin values are whole cents from one cent up to this.
constexpr double kMachineMaxCoinValue = 10000.0;
// A local machine table drops a seat after this many time-outs.
constexpr long kMachineMaxTimeOuts = 2;

// The panel's chips that put money in (the fifth is never offered) and the
// most a chip may be worth.
constexpr long kMachineChips = 4;
constexpr float kMachineMaxChipValue = 100000.0f;

// The money of the panel's chips 1 to 4 from a main script entered at its
// "Data" chunk: "ChipValues = a, b, c, d" in dollars, each above 0 and above
// the one before, at most kMachineMaxChipValue. The panel's pictures are the
// same for every game (1, 5, 25, 100 and 500), so the script must give what
// they show. 1 with out[] filled, or 0 with "<who> ..." in the current error
// and out[] untouched.
long xReadMachineChipValues(CKCBL& script, const char* who, float out[kMachineChips]);

// Reads the script; readOptionsTimeOut says whether OPTIONSTIMEOUT counts.
// 1, or 0 with the reason in the current error (a script that does not
// load, has no "Data" chunk, lacks BETLIMITS or holds a coin value that is
// not a whole number of cents from 0.01 to kMachineMaxCoinValue, or a
// negative options time-out).
long xReadMachineLimits(const char* path, bool readOptionsTimeOut, TMachineLimits* limits);

// Play for fun: the game's table (made by the caller; null: no memory) set
// up from the limits script at `path`, reserved for the player and
// initialised for the table. 1, or 0 with the reason in the current error;
// the table is then taken down and deleted.
long xStartMachineLocalServer(CMachineServerTable* server, const char* path, bool readOptionsTimeOut,
    unsigned long playerId, long tableId, const TGameFlags& flags);

COMMON_PUBLIC_END
