// The four-reel machine's line values: the pay table's cases, and every one
// of the 20^4 stop combinations counted by win id against the counts worked
// out in closed form from the strips.
#include <gtest/gtest.h>

#include <array>

#include "ExactReturn.h"
#include "GameTables.h"

namespace {

// One row of the table: symbols[0] to symbols[3] stand for reels 1 to 4, and pays is read at bet -
// 1, so its five entries must cover every bet up to kX3qMaxBet.
struct TLineCase {
    const char* name;
    long symbols[4];
    long winId;
    long pays[5]; // for 1 to 5 coins
};

// Pays are written out for each bet because they need not grow in proportion: four of symbol 0 pay
// 1500 for one coin but 10000 for five, not 7500.
const TLineCase kCases[] = {
    { "symbol 0 on all four reels", { 0, 0, 0, 0 }, 13, { 1500, 3000, 4000, 5000, 10000 } },
    { "symbol 0 on reels 1 to 3", { 0, 0, 0, 5 }, 12, { 500, 1000, 1500, 2000, 2500 } },
    { "symbol 1 on reels 1 to 3, whatever reel 4", { 1, 1, 1, 2 }, 11, { 100, 200, 300, 400, 500 } },
    { "symbol 1 on reels 1 to 3 beside a 1 on reel 4", { 1, 1, 1, 1 }, 11, { 100, 200, 300, 400, 500 } },
    { "four of symbol 5 are four alike, not three", { 5, 5, 5, 5 }, 4, { 5, 10, 15, 20, 25 } },
    { "three of symbol 5", { 5, 5, 5, 4 }, 3, { 4, 8, 12, 16, 20 } },
    { "symbol 5 on reels 1 and 2", { 5, 5, 4, 5 }, 2, { 3, 6, 9, 12, 15 } },
    { "symbol 5 on reel 1", { 5, 4, 5, 5 }, 1, { 2, 4, 6, 8, 10 } },
    { "symbol 5 not on reel 1", { 4, 5, 5, 5 }, 0, { 0, 0, 0, 0, 0 } },
    { "four of symbol 2", { 2, 2, 2, 2 }, 10, { 60, 120, 180, 240, 300 } },
    { "three of symbol 4", { 4, 4, 4, 3 }, 5, { 15, 30, 45, 60, 75 } },
};

} // namespace

TEST(X3qServerMachineTest, LinesPayByTheTable)
{
    for (const TLineCase& line : kCases) {
        for (long bet = 1; bet <= kX3qMaxBet; ++bet) {
            // Starting at -1 makes the losing row count too: its expected 0 is met only if
            // xEvaluateReels writes the amount.
            long won = -1;
            EXPECT_EQ(xEvaluateReels(kX3qGame, line.symbols, bet, &won), line.winId) << line.name;
            EXPECT_EQ(won, line.pays[bet - 1]) << line.name << ", " << bet << " coins";
        }
    }
    long won = -1;
    const long fours[4] = { 0, 0, 0, 0 };
    // The win id follows from the symbols alone, so it is still 13 for a bet out of range; only
    // the amount drops to 0.
    EXPECT_EQ(xEvaluateReels(kX3qGame, fours, 6, &won), 13);
    EXPECT_EQ(won, 0) << "a bet of 6 coins is no bet of this machine";
}

TEST(X3qServerMachineTest, EveryStopCombinationCountsAsTheStripsSay)
{
    std::array<long, kX3qWinIds> counted {};
    long symbols[4];
    for (long a = 0; a < kX3qStops; ++a) {
        symbols[0] = xReelSymbol(kX3qGame, 0, a);
        for (long b = 0; b < kX3qStops; ++b) {
            symbols[1] = xReelSymbol(kX3qGame, 1, b);
            for (long c = 0; c < kX3qStops; ++c) {
                symbols[2] = xReelSymbol(kX3qGame, 2, c);
                for (long d = 0; d < kX3qStops; ++d) {
                    symbols[3] = xReelSymbol(kX3qGame, 3, d);
                    long won = 0;
                    const long id = xEvaluateReels(kX3qGame, symbols, 1, &won);
                    // These two checks must abort the test before the id is used as an index, or a
                    // bad id would write outside counted.
                    ASSERT_GE(id, 0);
                    ASSERT_LT(id, kX3qWinIds);
                    ++counted[static_cast<size_t>(id)];
                }
            }
        }
    }
    const TX3qExactCounts exact = xX3qExactCounts();
    EXPECT_EQ(exact.total, 160000);
    long sum = 0;
    for (long id = 0; id < kX3qWinIds; ++id) {
        EXPECT_EQ(counted[static_cast<size_t>(id)], exact.combinations[static_cast<size_t>(id)]) << "win id " << id;
        sum += counted[static_cast<size_t>(id)];
    }
    EXPECT_EQ(sum, 160000);
    // Symbol 0 stands once on each reel: one combination of four.
    EXPECT_EQ(counted[13], 1);
    // Reels 1 to 3 have one stop each with symbol 0, and reel 4 has 19 of its 20 stops without it:
    // 1 * 1 * 1 * 19.
    EXPECT_EQ(counted[12], 19);
}

TEST(X3qServerMachineTest, TheExactReturnIsTheEnumeratedOne)
{
    // Each bet needs its own pass, since the uneven pays for symbol 0 change the return. Four of
    // them add 1500 / 160000 = 0.009375 at one coin, but 10000 / 800000 = 0.0125 at five.
    for (long bet = 1; bet <= kX3qMaxBet; ++bet) {
        double won = 0;
        long symbols[4];
        for (long a = 0; a < kX3qStops; ++a)
            for (long b = 0; b < kX3qStops; ++b)
                for (long c = 0; c < kX3qStops; ++c)
                    for (long d = 0; d < kX3qStops; ++d) {
                        const long stops[4] = { a, b, c, d };
                        for (long reel = 0; reel < 4; ++reel)
                            symbols[reel] = xReelSymbol(kX3qGame, reel, stops[reel]);
                        long coins = 0;
                        xEvaluateReels(kX3qGame, symbols, bet, &coins);
                        // The sum stays exact in a double, being whole coins far below 2^53, so
                        // the tolerance below only has to absorb rounding in the division and in
                        // xX3qExactReturn.
                        won += static_cast<double>(coins);
                    }
        EXPECT_NEAR(won / (160000.0 * static_cast<double>(bet)), xX3qExactReturn(bet), 1e-12) << bet;
    }
}
