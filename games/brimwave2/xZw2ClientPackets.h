#pragma once
// The pirate slot client's reading of a machine's spin result: the items of
// the open "SpinnResult" chunk, with every figure beyond the game shown as
// nothing (a bet of 1 to 4, stops on the strip, a known win id and bonus
// id, no negative coins), so that a broken or hostile peer can never put
// the machine into a state the game does not have.

#include "GameTables.h"

class CKCBL;

struct TZw2SpinResult {
    long win = 0; // coins
    long stops[kZw2Reels] = {};
    long winId = kZw2WinNone;
    long bonusId = 0;
    long bonusWin = 0; // coins
    long credits = 0;
    long bet = 1;
    long flags[kZw2Reels] = {}; // the reels' collected bonus items
    long handlePull = 0;
    double virtualMoney = -1.0; // whole cents; -1 when the figure was no amount
};

// A win id the game has: no win, a paying id or the jackpot.
bool xZw2IsWinId(long winId);

// Reads the open chunk's items into `out`; 0 with the error text when one
// is missing.
long xZw2ReadSpinResult(CKCBL& packet, TZw2SpinResult* out);
