#include "ExactReturn.h"

#include <cstddef>

namespace {

constexpr long kStops = 22;
// Stops of each symbol 0 to 6 on the strip.
constexpr long kCount[7] = { 11, 2, 3, 2, 2, 1, 1 };
// Pays for 1, 2 and 3 coins by win id.
constexpr long kPays[10][3] = {
    { 0, 0, 0 },
    { 2, 4, 6 },
    { 4, 8, 12 },
    { 4, 8, 12 },
    { 10, 20, 30 },
    { 10, 20, 30 },
    { 25, 50, 75 },
    { 50, 100, 150 },
    { 250, 500, 750 },
    { 1000, 2000, 5000 },
};

long Cube(long n)
{
    return n * n * n;
}

} // namespace

TVzExactCounts xVzExactCounts()
{
    TVzExactCounts counts;
    counts.total = Cube(kStops);
    // Three alike: symbols 1 to 6 give win ids 4 to 9.
    for (long symbol = 1; symbol <= 6; ++symbol)
        counts.combinations[static_cast<size_t>(symbol + 3)] = Cube(kCount[symbol]);
    // A line of symbols 2, 3 and 4 that is not three alike.
    const long mixed = kCount[2] + kCount[3] + kCount[4];
    counts.combinations[3] = Cube(mixed) - Cube(kCount[2]) - Cube(kCount[3]) - Cube(kCount[4]);
    // Symbol 1 on exactly two reels, on exactly one.
    const long others = kStops - kCount[1];
    counts.combinations[2] = 3 * kCount[1] * kCount[1] * others;
    counts.combinations[1] = 3 * kCount[1] * others * others;
    long paying = 0;
    for (long id = 1; id < 10; ++id)
        paying += counts.combinations[static_cast<size_t>(id)];
    counts.combinations[0] = counts.total - paying;
    return counts;
}

double xVzExactReturn(long bet)
{
    const TVzExactCounts counts = xVzExactCounts();
    double won = 0;
    for (long id = 0; id < 10; ++id)
        won += static_cast<double>(counts.combinations[static_cast<size_t>(id)])
            * static_cast<double>(kPays[id][bet - 1]);
    return won / (static_cast<double>(counts.total) * static_cast<double>(bet));
}
