#pragma once
// What the client table reads of the server's packets, from a seat's
// entered chunk: "WqPlayerTableInfo" (the server's answer to a bet: the
// seat's whole table, or one position and its stake, with "SuccessFlag")
// and "WqPlayerSpin" (a seat's payout and the stakes that won). The
// readers check the form (every item there, a table text decoded whole
// within its own length, a position on the layout, stakes that can stand,
// a payout that is money); what the client does with it is its own
// business.

#include "GameTables.h"

class CKCBL;
class CRouletteLimits;

struct TWqTableInfo {
    long success = 0;
    long wholeTable = 0;
    // One position.
    long position = 0;
    double stake = 0;
    // The whole table.
    double table[kWqTableEntries] = {};
};

struct TWqSpinSeat {
    double payout = 0;
    double winTable[kWqTableEntries] = {};
};

// 1; or 0 with the reason as the current error.
long xWqReadTableInfo(CKCBL& packet, const CRouletteLimits& limits, TWqTableInfo* info);
long xWqReadSpinSeat(CKCBL& packet, const CRouletteLimits& limits, TWqSpinSeat* seat);

// The client takes a seat's table info over: another player's always; his
// own while a restored game is replayed, and when the server refused his bet
// (its book, not the client's, is what stands).
bool xWqTakesTableInfo(bool ownSeat, long success, bool replaying);
