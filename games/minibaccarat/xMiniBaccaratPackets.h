#pragma once
// The readers of what a mini baccarat client sends its table: a seat's bets
// ("BaPlayerBet") and the cut card's place ("zqt_cutconf"). Each reads the
// items of a chunk the table has entered in the received packet, and takes
// only what a client may send: anything else is refused.

#include "CMiniBaccaratRules.h"

class CKCBL;

// "Bet1", "Bet2", "Bet3" (tie, banker, player) and "finalFlag". 0 with
// "<who> GetItem 'Bet' failed" or "<who> GetItem 'finalFlag' failed" when one
// is missing, or "<who> ..." naming the value when a bet is no amount on the
// chip grid or the flag is neither 0 nor 1.
long xZqtReadBetRequest(CKCBL& chunk, TZqtBets* bets, long* final, const char* who);

// "Index": 1 with the cut card's place, 0 to 312; 0 when it is missing or
// out of the shoe.
long xZqtReadCutIndex(CKCBL& chunk, long* index);
