#pragma once
// The roulette layout worked out again from its description, for the tests
// and the benchmark, without the game's tables: the numbers each position
// covers (the number grid's rows of three, the columns, dozens and even
// chances by their rules, the zero area of each wheel), what a position pays
// (36 div numbers covered, the stake included) and la partage; from them the
// exact house edge of each family of bets, every position of a family
// staked alike.

#include <vector>

#include "CRouletteSimulation.h"

struct TWqExactPosition {
    long position;
    std::vector<long> numbers; // 37 is the American 00
};

// The positions of the variant with what they cover, in rising order.
std::vector<TWqExactPosition> xWqExactPositions(EWqVariant variant);
// What one unit on a position covering n numbers returns when one of them
// comes: 36 div n.
long xWqExactReturn(long covered);
// The family a position belongs to, by how many numbers it covers.
EWqFamily xWqExactFamily(long covered);

// The exact edge of every family: 1 minus the mean return of a unit on one
// of its positions, each alike; 0 for a family the variant does not have.
struct TWqExactEdges {
    double edge[kWqFamilies] = {};
    long positions[kWqFamilies] = {};
};
TWqExactEdges xWqExactEdges(EWqVariant variant, bool laPartage);
