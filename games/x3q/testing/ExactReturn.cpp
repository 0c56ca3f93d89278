#include "ExactReturn.h"

#include <cstddef>

namespace {

constexpr long kStops = 20;
constexpr long kSymbols = 6;
const long kStrips[4][kStops] = {
    { 0, 4, 5, 3, 1, 4, 3, 2, 1, 4, 2, 5, 1, 4, 3, 2, 5, 4, 3, 4 },
    { 0, 2, 5, 3, 2, 5, 2, 1, 5, 4, 3, 2, 5, 2, 1, 5, 4, 2, 5, 2 },
    { 0, 4, 5, 3, 4, 3, 4, 3, 5, 3, 1, 4, 2, 3, 5, 3, 4, 3, 4, 3 },
    { 0, 5, 2, 3, 3, 5, 3, 4, 3, 5, 4, 2, 3, 5, 3, 4, 3, 5, 3, 2 },
};
// Win ids of four alike and of three alike on reels 1 to 3, by symbol (0:
// none).
constexpr long kFourAlike[kSymbols] = { 13, 0, 10, 8, 6, 4 };
constexpr long kThreeAlike[kSymbols] = { 12, 11, 9, 7, 5, 3 };
// Pays for 1 to 5 coins by win id.
constexpr long kPays[14][5] = {
    { 0, 0, 0, 0, 0 },
    { 2, 4, 6, 8, 10 },
    { 3, 6, 9, 12, 15 },
    { 4, 8, 12, 16, 20 },
    { 5, 10, 15, 20, 25 },
    { 15, 30, 45, 60, 75 },
    { 20, 40, 60, 80, 100 },
    { 25, 50, 75, 100, 125 },
    { 30, 60, 90, 120, 150 },
    { 40, 80, 120, 160, 200 },
    { 60, 120, 180, 240, 300 },
    { 100, 200, 300, 400, 500 },
    { 500, 1000, 1500, 2000, 2500 },
    { 1500, 3000, 4000, 5000, 10000 },
};

} // namespace

TX3qExactCounts xX3qExactCounts()
{
    long count[4][kSymbols] = {};
    for (long reel = 0; reel < 4; ++reel)
        for (long stop = 0; stop < kStops; ++stop)
            ++count[reel][kStrips[reel][stop]];
    TX3qExactCounts counts;
    counts.total = kStops * kStops * kStops * kStops;
    for (long symbol = 0; symbol < kSymbols; ++symbol) {
        const long three = count[0][symbol] * count[1][symbol] * count[2][symbol];
        const long four = three * count[3][symbol];
        if (kFourAlike[symbol])
            counts.combinations[static_cast<size_t>(kFourAlike[symbol])] += four;
        // Three alike where reel 4 does not make it four (a symbol without a
        // four-alike line cannot stand on reel 4 anyway).
        counts.combinations[static_cast<size_t>(kThreeAlike[symbol])]
            += kFourAlike[symbol] ? three * (kStops - count[3][symbol]) : three * kStops;
    }
    // Symbol 5 on reels 1 and 2 but not 3; on reel 1 but not 2.
    counts.combinations[2] = count[0][5] * count[1][5] * (kStops - count[2][5]) * kStops;
    counts.combinations[1] = count[0][5] * (kStops - count[1][5]) * kStops * kStops;
    long paying = 0;
    for (long id = 1; id < 14; ++id)
        paying += counts.combinations[static_cast<size_t>(id)];
    counts.combinations[0] = counts.total - paying;
    return counts;
}

double xX3qExactReturn(long bet)
{
    const TX3qExactCounts counts = xX3qExactCounts();
    double won = 0;
    for (long id = 0; id < 14; ++id)
        won += static_cast<double>(counts.combinations[static_cast<size_t>(id)])
            * static_cast<double>(kPays[id][bet - 1]);
    return won / (static_cast<double>(counts.total) * static_cast<double>(bet));
}
