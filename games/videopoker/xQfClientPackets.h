#pragma once
// Video poker's broadcasts as the client reads them: the first deal, the
// holds and the final deal of one machine, from the player-data chunk the
// caller has entered. What reads is mended into what a machine can show: a
// bet of 1 to 5 coins, no negative credits or wins, cards of the deck or
// none (-1), a win id of the pay table or none, the five hold bits; money
// outside the machine that is no amount is marked as unknown (-1).

#include "GameTables.h"

class CKCBL;

struct TQfDealFirst {
    long bet = 0;
    long credits = 0;
    long winId = 0;
    long cards[kQfHandCards] = { -1, -1, -1, -1, -1 };
};

struct TQfDealFinal {
    long credits = 0;
    long winId = 0;
    long winAmount = 0;
    double money = -1; // the player's money outside the machine
    long cards[kQfHandCards] = { -1, -1, -1, -1, -1 };
};

// 1, or 0 with the missing item named in the current error.
long xQfReadDealFirst(CKCBL& packet, TQfDealFirst* deal);
long xQfReadDealFinal(CKCBL& packet, TQfDealFinal* deal);
long xQfReadHolds(CKCBL& packet, long* holds);
