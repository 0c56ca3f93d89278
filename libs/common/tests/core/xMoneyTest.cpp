// Money at the tables: cents and the chip grid, in tables of cases.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/core/xMoney.h"

TEST(xMoneyTest, AmountsRoundToWholeCents)
{
    // 0.125 is exact in binary, so it is a true half cent and must go up to 0.13, while -2.504
    // goes to the nearer -2.5.
    const struct {
        double amount;
        double cents;
    } kCases[] = { { 0, 0 }, { 2.5, 2.5 }, { 0.125, 0.13 }, { 0.1 + 0.2, 0.3 }, { -2.504, -2.5 }, { 1999.999, 2000 } };
    for (const auto& c : kCases)
        EXPECT_DOUBLE_EQ(xCents(c.amount), c.cents) << c.amount;
}

TEST(xMoneyTest, BetsAreWholeChipUnits)
{
    // 0.1 + 0.2 is slightly more than 0.3 as a double, so the grid test needs a tolerance; NaN
    // must count as off the grid.
    const struct {
        double amount;
        double unit;
        bool onGrid;
    } kCases[] = { { 5, 1, true }, { 5.5, 1, false }, { 7.5, 2.5, true }, { 7.6, 2.5, false }, { 0, 1, true },
        { 0.1 + 0.2, 0.1, true }, { std::numeric_limits<double>::quiet_NaN(), 1, false } };
    for (const auto& c : kCases)
        EXPECT_EQ(xOnChipGrid(c.amount, c.unit), c.onGrid) << c.amount << " in units of " << c.unit;
}
