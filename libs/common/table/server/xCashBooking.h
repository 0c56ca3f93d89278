#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The one way every game's server table books a player's money: the stake
// (under betCode) against the win (under winCode), in cents, as a settlement
// in one step of the database (DecIncUserCash), or either alone (DecUserCash,
// IncUserCash). The cash log gets the database's own record of it. A seat's
// settlement (CServerTableBase::BookSettlement) and the stake a leaving
// player left behind are booked through it as well.

class CServerTableBase;

enum class ECashBooking { Settle, Stake, Win };

struct TCashBooking {
    double stake = 0;
    long betCode = 0;
    double win = 0;
    long winCode = 0;
    ECashBooking kind = ECashBooking::Settle;
};

// Books for the player at the table. 1 when booked; else 0, the database's
// errors under `who` as the current error, a line in the game's messages log
// naming the table, the seat (none for seat -1), the player and the amounts,
// and the player told `refused` (a dealer's line of his chat; nobody is told
// for null or for no player). What a game does beyond that (a hand stopped,
// a roll voided) is its own.
long xBookPlayer(CServerTableBase& table, unsigned long playerId, long seat, const TCashBooking& booking,
    const char* who, const char* refused);

COMMON_PUBLIC_END
