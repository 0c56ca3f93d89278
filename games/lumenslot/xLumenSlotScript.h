#pragma once
// What the limits script gives every poker reel machine (its "Data" chunk),
// read by the server table and the client alike so that both play the same
// strip:
//   REELSIZE = n                  the stops of a reel (2 to kQ7MaxReelSize)
//   REEL_SYMBOLS = id, id, ...    n card ids (0 to 51); all five reels share it
//   REEL_DELAY = ms               the bound of the reels' random stop delays
//   PAYTABLE = 75 pays            class 0 for 1 to 5 coins, then class 1 ...
// A strip of one stop is refused: a reel that is not held must move on the
// second spin.

#include <vector>

#include "GameTables.h"

class CKCBL;

struct TQ7ReelData {
    std::vector<long> strip;
    long reelDelay = 0;
    // Coins paid by class and coins bet: pays[coins - 1][class].
    long pays[kQ7MaxBet][kQ7Classes] = {};
};

// Reads the script entered at its "Data" chunk. 1, or 0 with "<who> <item>
// ..." in the current error (path names the script in the texts).
long xReadQ7ReelData(CKCBL& script, const char* path, const char* who, TQ7ReelData* out);
// The same from the script's file.
long xLoadQ7ReelData(const char* path, TQ7ReelData* out);
