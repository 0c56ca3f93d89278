#pragma once
// The client table's four seat records and what the player does to them:
// chips laid and taken off the layout, checked against the table's limits
// before anything is sent; the finish, which cleans a table the limits
// refuse; the previous round's bet laid again; and what the server says of
// every seat (its tables and the spin's wins). Plain data, no window: the
// client table draws and sends what these calls decide.
//
// Stakes and money are the table's money; every stake that changes here is
// one the limits passed (or the server sent), and each total is in whole
// cents.

#include <string>

#include "GameTables.h"

class CRouletteLimits;

// One seat of the table as the client keeps it.
struct TWqClientSeat {
    double bets[kWqTableEntries] = {};
    double previousBets[kWqTableEntries] = {};
    double winTable[kWqTableEntries] = {}; // the stakes that won the last spin
    double payout = 0; // of the last spin
    double total = 0;
    double previousTotal = 0;
    double returned = 0; // the winning stakes that came back
};

// A mouse button on the layout.
enum class EWqButton { None = 0, Left = 1, Right = 2 };

// What a click on the layout did.
enum class EWqClick {
    Nothing, // no position, no chip, nothing to take off, or the button held since the last chip
    Laid, // the stake changed and passed the limits: send it
    Refused, // the limits refused it; the table is as it was, the message says why
};

class CRouletteClientSeats {
public:
    CRouletteClientSeats();

    TWqClientSeat& Seat(long seat) { return m_seats[Clamp(seat)]; }
    const TWqClientSeat& Seat(long seat) const { return m_seats[Clamp(seat)]; }

    // A new round: each seat's bets, win table, payout, totals of this round
    // and returned stakes cleared; the previous round's table stays.
    void NewRound();
    // A seat taken or left: its record of this round cleared.
    void ClearSeat(long seat);

    // The mouse over `position` (0 for none) with `button` down. A button
    // pressed again lays or takes off one chip (the left lays `chip`, the
    // right takes off the chip CChipStack::ChipToTakeOff names); a button
    // still held since the last chip does nothing. On Laid *stake is the position's new stake and the seat's
    // total the checked one; on Refused *message is the limits' message.
    EWqClick Click(long seat, long position, EWqButton button, double chip, double cash, CRouletteLimits& limits,
        double* stake, const char** message);

    // The player's bets finished: the table checked as finished; refused, it
    // is cleaned (*cleaned set, *message the first fault). Then the table
    // and its total become the previous round's. The stakes that may stand
    // stay in the seat's bets: these are what is sent.
    void Finish(long seat, double cash, CRouletteLimits& limits, bool* cleaned, std::string* message);
    // The old-bet buttons are offered: the player has laid nothing this
    // round, no spin is showing, and the previous round's total is above 0
    // and not above his cash.
    bool OldBetOffered(long seat, bool betChanged, bool spinShowing, double cash) const;
    // The previous round's table and total become this round's.
    void PutOldBet(long seat);
    // This round's table and total become the previous round's, as a finish
    // makes them.
    void KeepAsPrevious(long seat);

    // A seat's whole table from the server: the positions whose stakes
    // changed go to changed (count written; up to kWqTableEntries), the
    // total becomes the table's sum.
    long TakeTable(long seat, const double* table, long* changed);
    // One position's stake from the server; 1 when it changed.
    long TakeStake(long seat, long position, double stake);
    // The spin's result of a seat: its payout and winning stakes.
    void TakeSpin(long seat, double payout, const double* winTable);

    // The money the seat shows: its cash less what stands on the layout,
    // in whole cents.
    double CashShown(long seat, double cash) const;

private:
    static long Clamp(long seat) { return seat < 0 ? 0 : seat >= kWqSeats ? kWqSeats - 1 : seat; }

    TWqClientSeat m_seats[kWqSeats];
    bool m_pressed;
};
