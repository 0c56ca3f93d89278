#pragma once
// The French table's call bets and neighbour bets as the positions they lay
// on the layout: each is a list of positions, one chip of the bet's amount
// on each (a position listed twice gets two), laid as a whole or not at all.
// The French client table offers them in its windows; what reaches the
// server is the ordinary bet table.

#include "GameTables.h"

class CRouletteLimits;

// The call bet of list entry `index` (0 to 35), or null.
const TWqCallBet* xWqCallBet(long index);

// The 2c + 1 numbers of a neighbour bet on `centre` (0 to 36) with c (1 to
// 4) neighbours on each side, in the order they are shown: the c numbers
// before the centre in the wheel's order, the centre and the c after it, the
// other way round for the centres of kWqReversedCentres. How many were
// written; 0 for a centre or count of none.
long xWqNeighbours(long centre, long count, long* numbers);
// The straight-up positions of those numbers.
long xWqNeighbourPositions(long centre, long count, long* positions);

// Adds `amount` to the table on each of the positions (count of them) and
// checks the table as still being laid against cash. 1 and the table holds
// the bet (*total the table's total); 0 and the table as it was, *message
// the check's message. A bet of nothing or of no positions is refused.
long xWqLayPositions(CRouletteLimits& limits, double* table, const long* positions, long count, double amount,
    double cash, double* total, const char** message);
