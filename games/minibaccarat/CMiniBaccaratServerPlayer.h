#pragma once
// The mini baccarat server table's record of one seat: its three bets (tie,
// banker, player), whether the player finished his bet, and once the coup is
// dealt what was booked for it. It takes the seat's bet requests, writes its
// table information and its result, and keeps itself in the game store. The
// table owns one per seat and a spare.
//
// Money: a seat's coup is settled by exactly one booking (the bets that play
// against what they win), made before anybody sees the cards. A booking the
// database refuses voids the seat's coup: it neither costs nor pays, its
// result shows nothing won, and the player is told.

#include "CMiniBaccaratRules.h"

class CMiniBaccaratServerTable;

class CMiniBaccaratServerPlayer {
public:
    // table: the owning table (not owned); seat 0 to 5, 6 the spare.
    CMiniBaccaratServerPlayer(CMiniBaccaratServerTable* table, long seat);

    // Zeroes the bets, the final flag and the coup's result.
    void ResetSeat();
    // The three bets' sum, kept in totalBet.
    double TotalBet();
    // What the seat has bet that is not settled yet (0 once its coup was
    // booked or voided).
    double Pending() const;

    // A "BaPlayerBet" chunk of this seat, entered in the table node's
    // received packet. 0 (the player's crash path) when the chunk does not
    // read or holds no amounts; a bet that breaks the limits or is not
    // covered is refused without changing the record, and 1.
    long GetIncomingBets();
    // The seat's "zqt_tableinfo" chunk; with packetFlag in a packet of its own.
    long SendTableToPlayers(long packetFlag, long success);
    // Books the seat's final bets for the outcome (once a coup): 1 when there
    // was nothing to book or it was booked, 0 when the database refused (the
    // coup void for the seat, the player told).
    long Settle(long outcome);
    // The seat's "zqt_windata" chunk in the packet being built: what was
    // booked for it (all 0 when nothing was).
    long SendWin(long outcome);

    // The record in the table's variable store, and back (0 when the stored
    // values do not make a record; nothing changes then).
    long Store();
    long Restore();

    // Fields, in order.
    TZqtBets bets; // "Bet1" tie, "Bet2" banker, "Bet3" player
    double totalBet;
    long seatIndex;
    long finalFlag; // the "finalFlag" of the last accepted bet
    // The coup's booking: settled once it was tried, booked when it went
    // through; result is what it came to.
    long settled;
    long booked;
    TZqtSettlement result;

private:
    unsigned long PlayerId() const;

    CMiniBaccaratServerTable* m_table;
};
