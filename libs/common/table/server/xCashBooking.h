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
// A stake (ECashBooking::Stake) of a game that keeps its open plays stored
// is stored with the play first (CServerTableBase::StoreBeforeStake), so
// that a table process that dies at any moment leaves either no booking or
// a booking with its store; a refused stake puts the store back.
long xBookPlayer(CServerTableBase& table, unsigned long playerId, long seat, const TCashBooking& booking,
    const char* who, const char* refused);

// Test support: the moments of a stake's booking at which a process that
// dies leaves the most behind. The hook (null: none) is called at each.
enum class EStakeMoment { Stored, Booked };
void xSetStakeBookingHook(void (*hook)(EStakeMoment));

COMMON_PUBLIC_END
