#pragma once
// The exact return of keno tickets, worked out from the hypergeometric odds
// of the hits and a pay table, apart from the production code: what the
// simulation's figures are held against.

#include "GameTables.h"

// The chance that a ticket of `picks` numbers has `hits` of the 20 drawn of
// 80.
double xQkHitChance(long picks, long hits);

// Won per staked of a ticket of `picks` numbers at value index v, and the
// standard deviation of one round's return.
struct TQkExactReturn {
    double mean = 0;
    double deviation = 0;
};
TQkExactReturn xQkExactReturn(const double* payTable, const double* values, long valueIndex, long picks);
