// The three-reel machine's line values: the pay table's cases, and every one
// of the 22^3 stop combinations counted by win id against the counts worked
// out in closed form from the strip.
#include <gtest/gtest.h>

#include <array>

#include "ExactReturn.h"
#include "GameTables.h"

namespace {

// Stops are positions on the strip, not symbols: { 21, 21, 21 } is the line of three symbols 6.
// The pays are indexed by bet - 1.
struct TLineCase {
    const char* name;
    long stops[3];
    long winId;
    long pays[3]; // for 1, 2 and 3 coins
};

// Two rules show in the near pairs: three alike go before the mixed line, so { 3, 13, 19 } is win
// id 5 and not 3, and symbol 1 pays wherever it lies, so { 1, 3, 5 } is win id 1 although { 1, 3,
// 0 } pays nothing.
const TLineCase kCases[] = {
    { "three of symbol 6", { 21, 21, 21 }, 9, { 1000, 2000, 5000 } },
    { "three of symbol 5", { 11, 11, 11 }, 8, { 250, 500, 750 } },
    { "a mixed line of 3, 2 and 4", { 1, 3, 7 }, 3, { 4, 8, 12 } },
    { "three of symbol 2 are three alike, not mixed", { 3, 13, 19 }, 5, { 10, 20, 30 } },
    { "symbol 1 on two reels", { 5, 17, 0 }, 2, { 4, 8, 12 } },
    { "symbol 1 on one reel", { 5, 0, 0 }, 1, { 2, 4, 6 } },
    { "symbol 1 on the third reel alone", { 0, 0, 5 }, 1, { 2, 4, 6 } },
    { "three of symbol 1", { 5, 17, 5 }, 4, { 10, 20, 30 } },
    { "a mixed pair with a blank", { 1, 3, 0 }, 0, { 0, 0, 0 } },
    { "symbol 1 beside a mixed pair", { 1, 3, 5 }, 1, { 2, 4, 6 } },
    { "blanks", { 0, 2, 4 }, 0, { 0, 0, 0 } },
};

long Evaluate(const long* stops, long bet, long* won)
{
    long symbols[3];
    for (long reel = 0; reel < 3; ++reel)
        symbols[reel] = xReelSymbol(kVzGame, reel, stops[reel]);
    return xEvaluateReels(kVzGame, symbols, bet, won);
}

} // namespace

TEST(VzServerMachineTest, LinesPayByTheTable)
{
    for (const TLineCase& line : kCases) {
        for (long bet = 1; bet <= kVzMaxBet; ++bet) {
            // No line pays -1, so an amount that was never written fails even on the blanks, where
            // 0 is expected.
            long won = -1;
            EXPECT_EQ(Evaluate(line.stops, bet, &won), line.winId) << line.name;
            EXPECT_EQ(won, line.pays[bet - 1]) << line.name << ", " << bet << " coins";
        }
    }
}

TEST(VzServerMachineTest, ABetBeyondTheMachinePaysNothing)
{
    const long stops[3] = { 21, 21, 21 };
    for (long bet : { 0L, 4L, -1L }) {
        long won = -1;
        // The win id follows from the symbols alone: it stays 9 for 0, 4 or -1 coins, and just the
        // amount drops to 0.
        EXPECT_EQ(Evaluate(stops, bet, &won), 9);
        EXPECT_EQ(won, 0) << bet;
    }
}

TEST(VzServerMachineTest, EveryStopCombinationCountsAsTheStripSays)
{
    std::array<long, kVzWinIds> counted {};
    long combinations = 0;
    for (long a = 0; a < kVzStops; ++a)
        for (long b = 0; b < kVzStops; ++b)
            for (long c = 0; c < kVzStops; ++c) {
                const long stops[3] = { a, b, c };
                long won = 0;
                const long id = Evaluate(stops, 1, &won);
                // Both checks end the test before the id becomes an index; an id outside the range
                // would write beyond the array.
                ASSERT_GE(id, 0);
                ASSERT_LT(id, kVzWinIds);
                ++counted[static_cast<size_t>(id)];
                ++combinations;
            }
    const TVzExactCounts exact = xVzExactCounts();
    EXPECT_EQ(combinations, 10648);
    EXPECT_EQ(exact.total, 10648);
    for (long id = 0; id < kVzWinIds; ++id)
        EXPECT_EQ(counted[static_cast<size_t>(id)], exact.combinations[static_cast<size_t>(id)]) << "win id " << id;
    // The counts themselves: three of symbol 6 once, the mixed line 300
    // times, symbol 1 on two reels 240 and on one 2400 times.
    EXPECT_EQ(counted[9], 1);
    EXPECT_EQ(counted[3], 300);
    // Symbol 1 is on 2 of the 22 stops, so two reels give 3 * 2 * 2 * 20 = 240 lines and one reel
    // alone 3 * 2 * 20 * 20 = 2400.
    EXPECT_EQ(counted[2], 240);
    EXPECT_EQ(counted[1], 2400);
}

TEST(VzServerMachineTest, TheExactReturnIsTheEnumeratedOne)
{
    for (long bet = 1; bet <= kVzMaxBet; ++bet) {
        double won = 0;
        for (long a = 0; a < kVzStops; ++a)
            for (long b = 0; b < kVzStops; ++b)
                for (long c = 0; c < kVzStops; ++c) {
                    const long stops[3] = { a, b, c };
                    long coins = 0;
                    Evaluate(stops, bet, &coins);
                    won += static_cast<double>(coins);
                }
        // Each combination weighs the same, so the return is the coins won over the coins staked,
        // 10648 * bet. The top line adds 5000 / 31944 at three coins, about 0.157, against 1000 /
        // 10648 at one, about 0.094.
        const double enumerated = won / (10648.0 * static_cast<double>(bet));
        EXPECT_NEAR(enumerated, xVzExactReturn(bet), 1e-12) << bet;
    }
    // Three coins pay the top line more than three times one coin's.
    EXPECT_GT(xVzExactReturn(3), xVzExactReturn(1));
}
