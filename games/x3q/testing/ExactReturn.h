#pragma once
// The four-reel slot's outcomes counted in closed form from how often each
// symbol stands on each strip (nothing of the game's code): how many of the
// 20^4 stop combinations give each win id, and the exact return per coin
// for each bet, for the tests and the benchmark to hold the machine against.

#include <array>

struct TX3qExactCounts {
    std::array<long, 14> combinations {}; // win ids 0 to 13
    long total = 0;
};

TX3qExactCounts xX3qExactCounts();
// The mean of the coins won per coin bet, for 1 to 5 coins.
double xX3qExactReturn(long bet);
