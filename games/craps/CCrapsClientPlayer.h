#pragma once
// The craps client table's record of one seat: its bet table, the bets it
// saved for the rebet, the win table of the last roll and what the digest of
// that win table leaves for the settlement on the table (which chips go back
// to the player, which to the bank, which "Come" and "Dont come" bets move).
// The client table owns one per seat. Amounts are doubles in money units, as
// the table texts bring them.

#include "GameTables.h"

class CClientTableBase;

// Ends the lists of paid and lost positions.
constexpr long kJzListEnd = 999;

class CCrapsClientPlayer {
public:
    CCrapsClientPlayer();

    // Binds the record to its table (not owned) and seat and clears it.
    long Init(CClientTableBase* table, long seat);
    void SaveBets();
    void RestoreBets();
    // The round's fields and both bet tables.
    void ClearBets();
    // The wins, the paid and lost totals, the loose amount and the first
    // state word.
    void ClearRound();
    // Reads the win table for the dice: fills the paid and lost positions and
    // totals and the come moves; a returned bet's win value becomes its bet
    // (its chips go back).
    void DigestWins(long die1, long die2);
    // What the roll of the undigested win table brings the seat: the wins
    // less their stakes, less the lost bets. False when no bet of the seat
    // was won or lost.
    bool RollResult(double* net) const;

    // Fields, in order.
    CClientTableBase* table;
    long seat;
    double bets[kJzPositions];
    double savedBets[kJzPositions];
    double wins[kJzPositions];
    long paidPositions[kJzPositions + 1];
    long lostPositions[kJzPositions + 1];
    double receivedWins[kJzPositions];
    double paidTotal;
    double lostTotal;
    double winAmount;
    double totalBet;
    double looseAmount;
    double savedTotalBet;
    double comeMoveAmount;
    double dontComeMoveAmount;
    long comeMoveTarget; // 5-10, 0 for none
    long dontComeMoveTarget; // 18-23, 0 for none
    long stateWords[2];
};
