#pragma once
// The readers of what the mini baccarat table sends its clients: the coup's
// cards ("zqt_deal"), a seat's bets ("zqt_tableinfo") and a seat's result
// ("zqt_windata"). Each reads the items at the packet's current chunk and
// takes only what the table may send: anything else is refused with the
// given text as the current error, and nothing is written.

#include "CMiniBaccaratRules.h"

class CKCBL;

// "Cards": the banker's three and the player's three card ids; each hand
// has two cards and a third or none (-1).
long xZqtReadDealCards(CKCBL& packet, TZqtCoup* coup, const char* who);
// "Bet1", "Bet2", "Bet3": whole amounts, not below 0.
long xZqtReadSeatBets(CKCBL& chunk, TZqtBets* bets, const char* who);

// A seat's result: what it won and what each spot was paid.
struct TZqtWinData {
    double winAmount = 0;
    long winCondition = 0; // kZqtWinPlayer, kZqtWinBanker or kZqtWinTie
    TZqtBets paid;
};
// "WinAmount", "WinCondition" (else `missing` is the text), then "Bet1",
// "Bet2", "Bet3" as the paid amounts (else `unpaid`): amounts in whole
// cents, not below 0.
long xZqtReadWinData(CKCBL& chunk, TZqtWinData* data, const char* missing, const char* unpaid);
