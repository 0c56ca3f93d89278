// The line rules of the slots on a small game of three reels: rules tried in
// order, a line prefix, a count anywhere on the line, a set of symbols.
#include <gtest/gtest.h>

#include <iterator>

#include "common/game/machine/xReelPays.h"

namespace {

const long kStrip[4] = { 0, 1, 2, 3 };
const TReelPayRow kRows[] = {
    { 7, EReelRule::Line, 3, 3, { 100, 200 } },
    { 6, EReelRule::AllInSet, (1 << 1) | (1 << 2), 3, { 10, 20 } },
    { 5, EReelRule::Line, 3, 2, { 5, 10 } },
    { 4, EReelRule::Count, 0, 2, { 2, 4 } },
};
const TReelGame kGame = { 3, 4, { kStrip, kStrip, kStrip }, kRows, static_cast<long>(std::size(kRows)), 2 };

struct TCase {
    long symbols[3];
    long winId;
    long pays[2];
};

const TCase kCases[] = {
    { { 3, 3, 3 }, 7, { 100, 200 } }, // the first rule that the line meets
    { { 3, 3, 1 }, 5, { 5, 10 } }, // the first two reels
    { { 1, 3, 3 }, 0, { 0, 0 } }, // not from reel 1
    { { 1, 2, 2 }, 6, { 10, 20 } },
    { { 1, 2, 3 }, 0, { 0, 0 } },
    { { 0, 2, 0 }, 4, { 2, 4 } }, // two anywhere
    { { 0, 0, 0 }, 4, { 2, 4 } }, // at least two
    { { 0, 1, 2 }, 0, { 0, 0 } },
};

} // namespace

TEST(xReelPaysTest, TheFirstRuleTheLineMeetsPaysForTheBet)
{
    for (const TCase& line : kCases) {
        for (long bet = 1; bet <= 2; ++bet) {
            long won = -1;
            EXPECT_EQ(xEvaluateReels(kGame, line.symbols, bet, &won), line.winId)
                << line.symbols[0] << line.symbols[1] << line.symbols[2];
            EXPECT_EQ(won, line.pays[bet - 1]);
        }
        long won = -1;
        xEvaluateReels(kGame, line.symbols, 3, &won);
        EXPECT_EQ(won, 0) << "3 coins are beyond the game's bet";
    }
    EXPECT_EQ(xReelSymbol(kGame, 2, 3), 3);
}
