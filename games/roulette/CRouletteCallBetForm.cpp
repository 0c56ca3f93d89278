/*
 * Keeps the choice and the amount of a call bet being made up, and changes the amount by trial.
 * Positions turns the current choice into a list of layout positions; the chip count, the trial,
 * the laying and the total text all start from that list. TryAmount is the gate through which
 * Choose, Up and Down change the amount. The player's table is not kept here: the caller passes
 * stakes and cash to each call that needs them, and only Lay writes to those stakes.
 */
#include "CRouletteCallBetForm.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "CRouletteLimits.h"
#include "xRouletteCallBets.h"

namespace {

std::string Dollars(double amount)
{
    char text[64];
    std::snprintf(text, sizeof(text), "$%.0lf", amount);
    return text;
}

} // namespace

CRouletteCallBetForm::CRouletteCallBetForm(EWqCallForm form)
    : m_form(form)
    , m_index(0)
    , m_amount(0)
    , m_neighbours(1)
    , m_centre(0)
{
}

void CRouletteCallBetForm::Open()
{
    m_amount = 0;
    m_index = 0;
    m_neighbours = 1;
    m_centre = 0;
}

long CRouletteCallBetForm::Positions(long* positions) const
{
    if (m_form == EWqCallForm::Neighbours)
        return xWqNeighbourPositions(m_centre, m_neighbours, positions);
    const TWqCallBet* bet = xWqCallBet(m_index);
    if (!bet)
        return 0;
    std::copy(bet->positions, bet->positions + bet->chips, positions);
    return bet->chips;
}

long CRouletteCallBetForm::Chips() const
{
    // Sized for either form: up to 2 * 4 + 1 = 9 neighbour positions, or the chips of one call
    // bet.
    long positions[2 * kWqMaxNeighbours + 1 + kWqMaxCallChips];
    return Positions(positions);
}

long CRouletteCallBetForm::TryAmount(
    double amount, double fallback, const double* bets, double cash, CRouletteLimits& limits)
{
    long positions[2 * kWqMaxNeighbours + 1 + kWqMaxCallChips];
    const long count = Positions(positions);
    double laid[kWqTableEntries];
    // The trial works on a copy, so the caller's stakes stay as they are whether the bet passes or
    // not.
    std::copy(bets, bets + kWqTableEntries, laid);
    double total = 0;
    const char* message = nullptr;
    // An amount of 0 lays nothing and always stands.
    if (amount == 0 || xWqLayPositions(limits, laid, positions, count, amount, cash, &total, &message)) {
        const long changed = amount != m_amount;
        m_amount = amount;
        return changed;
    }
    // Up and Down give the current amount as fallback, so a refusal changes nothing and returns 0;
    // Choose gives 0.
    const long changed = fallback != m_amount;
    m_amount = fallback;
    return changed;
}

long CRouletteCallBetForm::Choose(long index, const double* bets, double cash, CRouletteLimits& limits)
{
    if (m_form != EWqCallForm::Announce || !xWqCallBet(index))
        return 0;
    // The index is set first because TryAmount finds the positions through it. The result is 1
    // even when the amount falls to 0, since the choice itself was taken.
    m_index = index;
    TryAmount(m_amount, 0, bets, cash, limits);
    return 1;
}

long CRouletteCallBetForm::SetCentre(long centre)
{
    if (centre < 0 || centre >= kWqEuropeanPockets)
        return 0;
    m_centre = centre;
    return 1;
}

long CRouletteCallBetForm::SetNeighbours(long count)
{
    if (count < 1 || count > kWqMaxNeighbours)
        return 0;
    m_neighbours = count;
    return 1;
}

long CRouletteCallBetForm::Up(double chip, const double* bets, double cash, CRouletteLimits& limits)
{
    // A NaN or infinite chip would spoil the amount, and a negative one would turn up into down.
    if (!std::isfinite(chip) || chip <= 0)
        return 0;
    return TryAmount(m_amount + chip, m_amount, bets, cash, limits);
}

long CRouletteCallBetForm::Down(double chip, const double* bets, double cash, CRouletteLimits& limits)
{
    if (!std::isfinite(chip) || chip <= 0)
        return 0;
    // With an amount of 5 and a chip of 25 this tries 0, not -20, and 0 passes without a check.
    return TryAmount(std::max(m_amount - chip, 0.0), m_amount, bets, cash, limits);
}

long CRouletteCallBetForm::Lay(
    double* bets, double cash, CRouletteLimits& limits, double* total, const char** message) const
{
    long positions[2 * kWqMaxNeighbours + 1 + kWqMaxCallChips];
    const long count = Positions(positions);
    return xWqLayPositions(limits, bets, positions, count, m_amount, cash, total, message);
}

std::string CRouletteCallBetForm::AmountText() const
{
    return Dollars(m_amount);
}

std::string CRouletteCallBetForm::ChipsText() const
{
    return std::to_string(Chips());
}

std::string CRouletteCallBetForm::TotalText() const
{
    return Dollars(m_amount * static_cast<double>(Chips()));
}

std::string CRouletteCallBetForm::Description() const
{
    const TWqCallBet* bet = m_form == EWqCallForm::Announce ? xWqCallBet(m_index) : nullptr;
    return bet ? bet->description : "";
}

// The count comes from the caller and not from m_neighbours, so the lists for all four counts can
// be shown around the same centre.
std::string CRouletteCallBetForm::NeighbourText(long count) const
{
    long numbers[2 * kWqMaxNeighbours + 1];
    const long length = xWqNeighbours(m_centre, count, numbers);
    std::string text;
    for (long i = 0; i < length; ++i) {
        if (i)
            text += ',';
        text += std::to_string(numbers[i]);
    }
    return text;
}
