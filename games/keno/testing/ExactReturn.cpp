/*
 * Weighs each paying hit count by its hypergeometric chance, giving the mean and deviation of one
 * round's return per unit staked.
 */
#include "ExactReturn.h"

#include <cmath>

namespace {

// n choose k as a double (exact for the sizes of keno).
double Choose(long n, long k)
{
    if (k < 0 || k > n)
        return 0;
    long double result = 1;
    // Multiplying before dividing keeps each step a whole number: Choose(5, 2) goes 1, 4, 10.
    for (long i = 1; i <= k; ++i)
        result = result * static_cast<long double>(n - k + i) / static_cast<long double>(i);
    return static_cast<double>(result);
}

} // namespace

double xQkHitChance(long picks, long hits)
{
    const long board = 80;
    const long drawn = 20;
    return Choose(picks, hits) * Choose(board - picks, drawn - hits) / Choose(board, drawn);
}

TQkExactReturn xQkExactReturn(const double* payTable, const double* values, long valueIndex, long picks)
{
    const double stake = values[valueIndex];
    double mean = 0;
    double square = 0;
    // Starts at 1 because the table has no entry for 0 hits, which adds nothing to either sum.
    for (long hits = 1; hits <= picks; ++hits) {
        // Entry valueIndex * 100 + (picks - 1) * 10 + (hits - 1).
        const double multiple = payTable[valueIndex * 100 + (picks - 1) * 10 + (hits - 1)] / stake;
        const double chance = xQkHitChance(picks, hits);
        mean += chance * multiple;
        square += chance * multiple * multiple;
    }
    return { mean, std::sqrt(square - mean * mean) };
}
