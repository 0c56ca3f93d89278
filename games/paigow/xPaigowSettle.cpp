/*
 * Settles a round in plain data, with no table involved. The settlement fills in each hand's
 * result before commission, the commission then reduces the positive ones, and the booking turns
 * one seat's final result into a stake and a payment. They must run in that order, as the
 * commission works on the stored results in place.
 */
#include "xPaigowSettle.h"

#include <algorithm>
#include <cmath>

#include "common/core/xMoney.h"
#include "xPaigowHand.h"

void xQvSettleRound(TQvRound* round)
{
    TQvRound& r = *round;
    const long banker = r.banker;
    for (long hand = 0; hand < kQvHands; ++hand) {
        r.firstResult[hand] = 0;
        r.secondResult[hand] = 0;
        r.win[hand] = 0;
    }
    // A player-banker plays the dealer with his own bet, the dealer's hand
    // in the banker's role.
    if (banker != kQvDealer) {
        const double bet = xCents(r.bet[banker]);
        const long outcome = CompareHands(r.cards[kQvDealer], r.cards[banker], &r.firstResult[banker],
            &r.secondResult[banker]);
        if (outcome == kQvBankerWins) {
            r.win[banker] -= bet;
            r.win[kQvDealer] += bet;
        } else if (outcome == kQvOtherWins) {
            r.win[banker] += bet;
            r.win[kQvDealer] -= bet;
        }
    }
    for (long seat = 0; seat < kQvSeats; ++seat) {
        if (seat == banker || !r.inPlay[seat] || r.bet[seat] <= 0)
            continue;
        const double bet = xCents(r.bet[seat]);
        // A foul hand is never compared: it keeps this outcome, and both its part results stay 0.
        long outcome = kQvBankerWins;
        if (IsValidSplit(r.cards[seat]))
            outcome = CompareHands(r.cards[banker], r.cards[seat], &r.firstResult[seat], &r.secondResult[seat]);
        if (outcome == kQvOtherWins) {
            r.win[seat] = bet;
            r.win[banker] -= bet;
        } else if (outcome == kQvBankerWins) {
            r.win[seat] = -bet;
            r.win[banker] += bet;
        }
    }
    for (double& win : r.win)
        win = xCents(win);
}

void xQvTakeCommission(TQvRound* round)
{
    // In whole cents, so that a half cent (5% of an odd multiple of ten
    // cents) always goes the player's way, whatever the double holds.
    for (double& win : round->win) {
        if (win <= 0)
            continue;
        // A win of 0.30 is 30 cents: 30 * 95 + 50 = 2900, which gives 29 cents for an exact 28.5.
        const long long cents = std::llround(win * 100.0);
        win = static_cast<double>((cents * kQvCommissionKeptPerCent + 50) / 100) / 100.0;
    }
}

TQvBooking xQvBooking(double bet, double win)
{
    TQvBooking booking;
    if (bet <= 0)
        return booking;
    // Bet 10 and win 19 give stake 10, paid 29; a banker's loss of 30 on that bet gives stake 30,
    // paid 0.
    booking.stake = xCents(std::max(bet, -win));
    booking.paid = xCents(std::max(0.0, booking.stake + win));
    return booking;
}
