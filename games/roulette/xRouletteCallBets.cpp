/*
 * Works out which positions a call or neighbour bet covers and adds such a bet to a stake table.
 * Neighbours are taken from the wheel's order and turned into layout positions, which can then be
 * laid in one step that changes the table only if the limits accept the result.
 */
#include "xRouletteCallBets.h"

#include <algorithm>
#include <iterator>

#include "CRouletteLayout.h"
#include "CRouletteLimits.h"

const TWqCallBet* xWqCallBet(long index)
{
    if (index < 0 || index >= kWqCallBets)
        return nullptr;
    return &kWqCallBetTable[index];
}

long xWqNeighbours(long centre, long count, long* numbers)
{
    if (centre < 0 || centre >= kWqEuropeanPockets || count < 1 || count > kWqMaxNeighbours)
        return 0;
    const long* at = std::find(std::begin(kWqWheelOrder), std::end(kWqWheelOrder), centre);
    const long place = static_cast<long>(at - std::begin(kWqWheelOrder));
    const long length = 2 * count + 1;
    // Adding the pocket count before the remainder keeps the index from going negative: with 37
    // pockets, place 0 and count 2 the indices are 35, 36, 0, 1, 2.
    for (long i = 0; i < length; ++i)
        numbers[i] = kWqWheelOrder[(place - count + i + kWqEuropeanPockets) % kWqEuropeanPockets];
    if (std::find(std::begin(kWqReversedCentres), std::end(kWqReversedCentres), centre) != std::end(kWqReversedCentres))
        std::reverse(numbers, numbers + length);
    return length;
}

long xWqNeighbourPositions(long centre, long count, long* positions)
{
    const long length = xWqNeighbours(centre, count, positions);
    const CRouletteLayout& layout = CRouletteLayout::Of(EWqVariant::French);
    // Numbers are replaced by positions in the same buffer, which needs room for 2 * count + 1
    // entries.
    for (long i = 0; i < length; ++i)
        positions[i] = layout.StraightPosition(positions[i]);
    return length;
}

long xWqLayPositions(CRouletteLimits& limits, double* table, const long* positions, long count, double amount,
    double cash, double* total, const char** message)
{
    static const char kNoText[] = "";
    if (message)
        *message = kNoText;
    // The negated test refuses a NaN amount too.
    if (!(amount > 0) || count < 1)
        return 0;
    for (long i = 0; i < count; ++i)
        if (positions[i] < kWqFirstPosition || positions[i] > kWqLastPosition)
            return 0;
    // The stakes are added to a copy, so a refusal leaves the caller's table untouched.
    double laid[kWqTableEntries];
    std::copy(table, table + kWqTableEntries, laid);
    for (long i = 0; i < count; ++i)
        laid[positions[i]] += amount;
    if (!limits.CheckBets(laid, cash, total, 0, message, 0))
        return 0;
    std::copy(laid, laid + kWqTableEntries, table);
    return 1;
}
