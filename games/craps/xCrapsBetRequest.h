#pragma once
// A player's bet request as the craps server table reads it from his
// "JzPlayerBet" chunk, checked before anything of it is used: either one
// position's new amount ("index", "bet"), or the whole bet table ("bet" as a
// table text, "TableLen", "finalFlag" and, for a final table, the four
// working flags).

#include "CCrapsRules.h"
#include "GameTables.h"

class CKCBL;

struct TJzBetRequest {
    bool single = false;
    // One position: its index and amount; amountOk is false when "bet" is no
    // amount a bet can be (not a number, below 0, off the tenth, or more than
    // a table text carries), which refuses the change.
    long index = -1;
    TJzTenths amount = 0;
    bool amountOk = false;
    // The whole table (tenths or the codes a text carries), its final flag
    // (0 or 1) and, with a final table, the working flags.
    TJzTenths table[kJzPositions] = {};
    long final = 0;
    TJzWorking working;
};

// Reads the request from the chunk the packet is in. 1, or 0 with the
// reason in the current error when it is bad data (an item missing or
// unreadable, an index outside 0-65, a table text that does not hold all 66
// positions): its sender is then dropped.
long xJzReadBetRequest(CKCBL& chunk, TJzBetRequest* request);
