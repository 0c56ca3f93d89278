#pragma once
// The settlement of a pai gow round, without a table: every hand in play
// against the banker's (a player's or the dealer's), the player-banker's
// hand against the dealer's in the banker's role, the 5% commission on what
// a hand wins, and what one seat's booking takes and pays. The server table
// and the simulation both settle through it.

#include "GameTables.h"

// The hands of one round: 0 to 4 the seats', 5 the dealer's. Cards are set
// hands (positions 0-1 the two-card hand); the results are filled in.
struct TQvRound {
    long cards[kQvHands][kQvHandCards] = {};
    double bet[kQvHands] = {}; // the dealer's is 0
    long inPlay[kQvHands] = {}; // a seat with a player and a bet (or the bank); the dealer always
    long banker = kQvDealer; // 0 to 4 a player banks, 5 the dealer
    // Out: 1 when the hand's five-card (first) or two-card (second) part
    // beat the banker's; the hand's result before commission, negative for
    // a loss.
    long firstResult[kQvHands] = {};
    long secondResult[kQvHands] = {};
    double win[kQvHands] = {};
};

// Settles every hand in play against the banker's hand: a seat's foul
// (its two-card hand above its five-card hand) loses; ties go to the
// banker. A player-banker plays the dealer with his own bet, the dealer in
// the banker's role. The banker's hand must be a valid split (the table
// sets it by the house way when it is not). Results are before commission.
void xQvSettleRound(TQvRound* round);

// Takes the commission: every positive result keeps 95% of itself, in
// whole cents (a half cent stays with the winner).
void xQvTakeCommission(TQvRound* round);

// One seat's single booking of its result (after commission): the stake
// taken and what is paid back. A loss beyond the bet (a player-banker's) is
// taken in full; a push pays the bet back; nothing is booked without a bet.
struct TQvBooking {
    double stake = 0;
    double paid = 0;
};
TQvBooking xQvBooking(double bet, double win);
