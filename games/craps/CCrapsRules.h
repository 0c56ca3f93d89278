#pragma once
// The rules of craps that need no table: the roll codes, the true odds, the
// rounding of wins, and the settlement of one seat's bets for one roll (what
// each of the 66 bets does, which bets leave the table, where the "Come" and
// "Dont come" bets travel). The server table's seat records settle through
// it, and so does the simulation.
//
// Amounts are tenths (GameTables.h): every pay is exact, rounded down to the
// tenth, so that what is booked is what a table text carries.

#include "GameTables.h"

// One roll as a seat's settlement sees it.
struct TJzRoll {
    long die1 = 0;
    long die2 = 0;
    long comeOut = 1; // 1: a come-out roll
    long point = 0; // 0, or 4, 5, 6, 8, 9, 10
    long Sum() const { return die1 + die2; }
};

// Which bets work on a come-out roll (the seat's choice with its final bets).
struct TJzWorking {
    long buy = 0;
    long place = 0;
    long comeOdds = 0;
    long hard = 0;
};

// A seat's bets and what the last roll did to them.
struct TJzSeatBook {
    TJzTenths bets[kJzPositions] = {};
    // The bets as they stood when the dice last rolled (the bet check
    // compares new tables with them).
    TJzTenths oldBets[kJzPositions] = {};
    // The last roll's win table: tenths won (stake included) or a code.
    TJzTenths wins[kJzPositions] = {};
    // By number 0-12: a "Come" ("Dont come") bet moved to that number's point
    // and stands there.
    long comeFlags[13] = {};
    long dontComeFlags[13] = {};
    TJzWorking working;
    // 2 a position won, 1 a position lost or returned: the table's pause.
    long chipsToMove = 0;
    // What the last roll gave back (stakes included) and the stakes that left
    // the table won or lost; returned stakes are in neither.
    TJzTenths winAmount = 0;
    TJzTenths looseAmount = 0;
};

class CCrapsRules {
public:
    // The roll's code (1-15, the hard ways apart; 0 for no roll).
    static long GetRollCode(long die1, long die2);
    // 2, 1.5 and 1.2 for 4 and 10, 5 and 9, 6 and 8; 0 for any other number.
    static TJzRatio GetTrueOddsFactor(long number);
    // The stake times the factor, rounded down to the tenth.
    static TJzTenths RoundDownToTenth(TJzTenths stake, TJzRatio factor);
    // The offset 0-5 of a point number, -1 for any other.
    static long PointOffset(long number);
    // The come point (don't come point) position of a point number, -1 for
    // any other.
    static long ComePointOf(long number);

    // What the roll does to the bet B at the position (B above 0): a win
    // (tenths back, stake included) or kJzNoDecision, kJzLost, kJzReturned.
    static TJzTenths WinValue(const TJzSeatBook& book, long position, const TJzRoll& roll);
    // Settles the seat for the roll: the win table, the come flags, the win
    // and loose amounts and the chips to move; decided bets leave the bet
    // table (returned ones too) and a standing "Come" or "Dont come" bet moves
    // to the point rolled.
    static void CalcWin(TJzSeatBook& book, const TJzRoll& roll);

    // The most a bet at the position can give back, stake included, as a
    // factor of the stake.
    static TJzRatio MaxReturn(long position);
};
