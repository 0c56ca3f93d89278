#pragma once
// The model of one poker reel machine's player, as the client and the
// server both know it: the seat, the coins in the machine, the player's
// money outside it, the bet and the bet before it, the last result, whether
// the seat plays, and where the round stands (0 before its first spin, 1
// while the second may follow).
//
// Money: credits are whole coins; cash is dollars, -1 while not yet read.

class CMLSlotPlayer {
public:
    // The seat kept, everything else back to an empty machine.
    void SetSeat(long seatNumber);
    // No credits, no bet, no result, cash unknown; the seat and the spin
    // cash stay.
    void Reset();
    // A bet of 0 first moves the bet in force to the old bet.
    void SetBet(long coins);

    long seat = -1;
    long credits = 0;
    double cash = -1.0;
    // The cash read at the last valued spin.
    double spinCash = 0.0;
    long bet = 0;
    long oldBet = 0;
    long winId = 0;
    long winAmount = 0;
    long playing = 0;
    long spinState = 0;
};
