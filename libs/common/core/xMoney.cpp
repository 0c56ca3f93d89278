/*
 * Rounds through whole cents and tests chip multiples by division.
 */
#include "common/core/xMoney.h"

#include <cmath>

double xCents(double amount)
{
    return std::round(amount * 100.0) / 100.0;
}

bool xOnChipGrid(double amount, double unit)
{
    const double units = amount / unit;
    // Division is inexact: 0.3 / 0.1 falls just below 3, which the tolerance accepts.
    return std::fabs(units - std::round(units)) < 1e-9;
}
