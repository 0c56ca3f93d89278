#pragma once
// A player's "WqPlayerBet" request as the server table reads it from the
// request's chunk: either his whole bet table as the codec's text ("bet",
// "TableLen", "finalFlag"), or one position and the stake that shall stand
// on it ("index", "bet"). The reader checks the form of the request (every
// item there, the text decoded whole within its own length, the position on
// the layout, the final flag a flag); whether the stakes may stand is the
// limits' business.

#include "GameTables.h"

class CKCBL;
class CRouletteLimits;

struct TWqBetRequest {
    long wholeTable = 0;
    // One position.
    long index = 0;
    double stake = 0;
    // The whole table.
    long final = 0;
    double table[kWqTableEntries] = {};
};

// Reads the request from the entered chunk of packet, the codec of limits
// decoding a table. 1; or 0 with the reason as the current error (a
// request that does not read is corrupt).
long xWqReadBetRequest(CKCBL& packet, const CRouletteLimits& limits, TWqBetRequest* request);
