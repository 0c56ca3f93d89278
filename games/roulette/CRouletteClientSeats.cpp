/*
 * Applies each change to a seat's stakes and keeps the seat's total in step with them. The
 * player's own changes go through Click, which tries one chip against the limits, and Finish,
 * which settles the whole table and copies it as the previous round's. Stakes from the server are
 * taken over by TakeTable and TakeStake without a limits check. NewRound leaves the previous
 * round's copy alone, so OldBetOffered and PutOldBet can use it later. One pressed flag serves all
 * the seats.
 */
#include "CRouletteClientSeats.h"

#include <algorithm>
#include <cmath>

#include "CRouletteLimits.h"
#include "common/core/xMoney.h"
#include "common/table/panel/CChipStack.h"

CRouletteClientSeats::CRouletteClientSeats()
    : m_pressed(false)
{
}

void CRouletteClientSeats::NewRound()
{
    for (long seat = 0; seat < kWqSeats; ++seat)
        ClearSeat(seat);
}

void CRouletteClientSeats::ClearSeat(long seat)
{
    TWqClientSeat& record = Seat(seat);
    std::fill(std::begin(record.bets), std::end(record.bets), 0.0);
    std::fill(std::begin(record.winTable), std::end(record.winTable), 0.0);
    record.payout = 0;
    record.total = 0;
    record.returned = 0;
}

EWqClick CRouletteClientSeats::Click(long seat, long position, EWqButton button, double chip, double cash,
    CRouletteLimits& limits, double* stake, const char** message)
{
    if (button == EWqButton::None) {
        m_pressed = false;
        return EWqClick::Nothing;
    }
    if (m_pressed)
        return EWqClick::Nothing;
    // The press is used up before the position is looked at, so a button pressed off the layout
    // and dragged onto it lays nothing until it has been let go.
    m_pressed = true;
    if (position < kWqFirstPosition || position > kWqLastPosition)
        return EWqClick::Nothing;
    TWqClientSeat& record = Seat(seat);
    const double old = record.bets[position];
    double amount = 0;
    if (button == EWqButton::Left)
        amount = std::isfinite(chip) && chip > 0 ? chip : 0;
    else
        amount = -static_cast<double>(CChipStack::ChipToTakeOff(old));
    // Zero means an unusable chip on the left button or nothing to take off on the right.
    if (amount == 0)
        return EWqClick::Nothing;
    // The stake is written first because CheckBets judges the whole table. With 10 here and a chip
    // of 5, the table is checked with 15 and goes back to 10 when refused.
    record.bets[position] = old + amount;
    double total = 0;
    if (!limits.CheckBets(record.bets, cash, &total, 0, message, 0)) {
        record.bets[position] = old;
        return EWqClick::Refused;
    }
    record.total = xCents(total);
    *stake = record.bets[position];
    return EWqClick::Laid;
}

void CRouletteClientSeats::Finish(long seat, double cash, CRouletteLimits& limits, bool* cleaned, std::string* message)
{
    TWqClientSeat& record = Seat(seat);
    double total = 0;
    const char* text = nullptr;
    *cleaned = false;
    message->clear();
    if (!limits.CheckBets(record.bets, cash, &total, 1, &text, 0)) {
        // The message lives in the limits' buffer, which the next check
        // overwrites.
        *message = text ? text : "";
        *cleaned = true;
        limits.CleanBets(record.bets, cash, &total, 1, &text);
        // The total stored below is read after this second check, so it belongs to the cleaned
        // stakes; message already holds the first fault.
        limits.CheckBets(record.bets, cash, &total, 1, &text, 0);
    }
    record.total = xCents(total);
    KeepAsPrevious(seat);
}

void CRouletteClientSeats::KeepAsPrevious(long seat)
{
    TWqClientSeat& record = Seat(seat);
    std::copy(std::begin(record.bets), std::end(record.bets), record.previousBets);
    record.previousTotal = record.total;
}

bool CRouletteClientSeats::OldBetOffered(long seat, bool betChanged, bool spinShowing, double cash) const
{
    const TWqClientSeat& record = Seat(seat);
    // Both sides are in whole cents, so a previous total equal to the cash still counts as
    // affordable.
    return !betChanged && !spinShowing && record.previousTotal > 0 && record.previousTotal <= xCents(cash);
}

void CRouletteClientSeats::PutOldBet(long seat)
{
    TWqClientSeat& record = Seat(seat);
    std::copy(std::begin(record.previousBets), std::end(record.previousBets), record.bets);
    record.total = record.previousTotal;
}

long CRouletteClientSeats::TakeTable(long seat, const double* table, long* changed)
{
    TWqClientSeat& record = Seat(seat);
    long count = 0;
    double sum = 0;
    for (long entry = 0; entry < kWqTableEntries; ++entry) {
        sum += table[entry];
        // The comparison has to come before the entry is overwritten, or no change would be found.
        if (record.bets[entry] != table[entry])
            changed[count++] = entry;
        record.bets[entry] = table[entry];
    }
    record.total = xCents(sum);
    return count;
}

long CRouletteClientSeats::TakeStake(long seat, long position, double stake)
{
    if (position < kWqFirstPosition || position > kWqLastPosition)
        return 0;
    TWqClientSeat& record = Seat(seat);
    if (record.bets[position] == stake)
        return 0;
    // Only the difference is applied: a total of 30 with this stake going from 5 to 15 becomes 40.
    // The old stake must still be in the record here, so it is replaced afterwards.
    record.total = xCents(record.total - record.bets[position] + stake);
    record.bets[position] = stake;
    return 1;
}

void CRouletteClientSeats::TakeSpin(long seat, double payout, const double* winTable)
{
    TWqClientSeat& record = Seat(seat);
    record.payout = xCents(payout);
    double returned = 0;
    for (long entry = 0; entry < kWqTableEntries; ++entry) {
        record.winTable[entry] = winTable[entry];
        // The winning stakes are summed apart from the payout. The seat's bets and total are not
        // touched, so CashShown still deducts the stakes.
        returned += winTable[entry];
    }
    record.returned = xCents(returned);
}

double CRouletteClientSeats::CashShown(long seat, double cash) const
{
    return xCents(cash - Seat(seat).total);
}
