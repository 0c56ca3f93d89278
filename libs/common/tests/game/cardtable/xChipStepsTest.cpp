/*
 * Checks which chip comes off a bet next, given the bet's amount.
 */
#include <gtest/gtest.h>

#include "common/game/cardtable/xChipSteps.h"

namespace {

TEST(xChipStepsTest, TakesTheLargestChipThatDividesTheBet)
{
    struct Row {
        double bet;
        long removed;
    };
    // 250 is no multiple of 500 or 100, so 25 is taken; 25.5 counts as 25, and bets below 1 give
    // 0.
    const Row rows[] = {
        { 0, 0 },
        { 0.5, 0 },
        { -5, 0 },
        { 1, 1 },
        { 4, 1 },
        { 5, 5 },
        { 30, 5 },
        { 31, 1 },
        { 50, 25 },
        { 75, 25 },
        { 200, 100 },
        { 250, 25 },
        { 1000, 500 },
        { 1500, 500 },
        { 25.5, 25 },
        { 600, 100 },
    };
    for (const Row& row : rows)
        EXPECT_EQ(xChipToRemove(row.bet), row.removed) << "bet " << row.bet;
}

} // namespace
