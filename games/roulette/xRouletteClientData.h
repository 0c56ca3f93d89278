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

// A whole spin packet: the "WqPlayerSpin" chunk of each seat that played
// (seats[seat] 1), the number drawn, the wheel's next direction when
// present (else -1) and the history when present.
struct TWqSpin {
    long seats[kWqSeats] = {};
    TWqSpinSeat seat[kWqSeats];
    long number = -1;
    long direction = -1;
    long hasHistory = 0;
    unsigned long history[kWqHistoryLength] = {};
};

// 1; or 0 with the reason as the current error.
long xWqReadTableInfo(CKCBL& packet, const CRouletteLimits& limits, TWqTableInfo* info);
long xWqReadSpinSeat(CKCBL& packet, const CRouletteLimits& limits, TWqSpinSeat* seat);
// From the packet's top: every seat's chunk (a seat twice, or one that is
// no seat, is corrupt), "Number" (a number of a wheel of `pockets`), then
// "WheelDir" and "WinHistoryArray" (numbers of the wheel or empty entries)
// when present. The packet is left at its top, in restart mode.
long xWqReadSpin(CKCBL& packet, const CRouletteLimits& limits, long pockets, TWqSpin* spin);

// The client takes a seat's table info over: another player's always; his
// own while a restored game is replayed, and when the server refused his bet
// (its book, not the client's, is what stands).
bool xWqTakesTableInfo(bool ownSeat, long success, bool replaying);
