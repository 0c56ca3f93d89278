#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// Money at the tables: amounts rounded to cents, and bets on the chip grid.

// The amount rounded to whole cents.
double xCents(double amount);
// The amount is a whole number of chip units (unit > 0).
bool xOnChipGrid(double amount, double unit);

COMMON_PUBLIC_END
