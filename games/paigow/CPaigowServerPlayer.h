#pragma once
// The pai gow server table's record of one hand: a seat's (0 to 4) or the
// dealer's (5). It holds the seven cards (dealt, then set), the bet, the
// house-way and hand-in flags and the hand's results of the round, and the
// rules that belong to one seat: the intake of a bet, the cash read, the
// seat's table information and its one booking.
//
// Money: a seat's round is booked once (DecIncUserCash: the stake against
// what is paid back); a booking the database refuses pays nothing.

#include "GameTables.h"

class CPaigowServerTable;

class CPaigowServerPlayer {
public:
    // table: the owner (not owned); seat 0 to 4, 5 the dealer.
    CPaigowServerPlayer(CPaigowServerTable* table, long seat);

    // Everything of the round back to an empty seat.
    void ResetSeat();
    // What the leaving player has at stake: his bet while the round holds it
    // and has not booked it.
    double Stake() const;

    // A "qvPlayerBet" chunk of this seat, entered in the table node's
    // received packet: checked against the table's limits and the player's
    // cash, answered with the seat's table information. 0 when an item is
    // missing (the player is then crashed).
    long ProcessBet();
    // Clears a bet that cannot play (not final, or below the table minimum),
    // telling everybody.
    long ResetBet();
    // The seat's "qvPlayerTableInfo" chunk; with packetFlag in a packet of
    // its own.
    long SendTableToPlayers(long packetFlag, long success);
    // The player's cash in the database; 0.0 when it cannot be read.
    double GetMoney();
    // Books the round's result (after commission), once: 1 when booked or
    // nothing to book.
    long saveOutcome();

    // The record in the table's variable store, and back (0 when the stored
    // values do not make a record).
    long Store();
    long Restore();

    // Fields.
    long cards[kQvHandCards];
    long dealt[kQvHandCards]; // as dealt, to check the hand that comes back
    long handIn; // the set hand came back or was forced this round
    double win; // the round's result, negative for a loss
    double bet;
    long houseWay; // the house way sets this hand
    long firstResult; // the five-card hand beat the banker's
    long secondResult; // the two-card hand beat the banker's
    long finalFlag; // the bet is final
    long booked; // the round's booking is done (or was refused): nothing more is at stake
    long seatIndex;

private:
    unsigned long PlayerId() const;

    CPaigowServerTable* m_table;
};
