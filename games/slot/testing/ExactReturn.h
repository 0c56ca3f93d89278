#pragma once
// The three-reel slot's outcomes counted in closed form from the symbols'
// counts on the strip (nothing of the game's code): how many of the 22^3
// stop combinations give each win id, and the exact return per coin for
// each bet, for the tests and the benchmark to hold the machine against.

#include <array>

struct TVzExactCounts {
    // Combinations of each win id 0 to 9.
    std::array<long, 10> combinations {};
    long total = 0;
};

TVzExactCounts xVzExactCounts();
// The mean of the coins won per coin bet, for 1 to 3 coins.
double xVzExactReturn(long bet);
