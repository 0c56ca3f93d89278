/*
 * Checks the time left of a turn: what the clock difference has beyond 7000 ms comes off the
 * total, so 30000 with 9000 leaves 28000, and results below zero become 0.
 */
#include <gtest/gtest.h>

#include "common/table/client/xTurnTime.h"

TEST(xTurnTimeTest, TheFirstSevenSecondsOfClockDifferenceAreForgiven)
{
    struct {
        long total;
        long diff;
        long left;
    } cases[] = {
        { 30000, 0, 30000 },
        { 30000, 6999, 30000 },
        { 30000, 7000, 30000 },
        { 30000, 9000, 28000 },
        { 30000, -5000, 30000 },
        { 20000, 40000, 0 },
        { 0, 8000, 0 },
        { -1, 0, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(xTurnTimeLeftMs(c.total, c.diff), c.left) << c.total << " " << c.diff;
}
