// The table's pay table returns 90 % to 95 % for every pick count at every
// stake, worked out exactly from the hypergeometric odds; the production
// rules played headless agree with it within three standard errors.
#include <gtest/gtest.h>

#include <cmath>

#include "CKenoSimulation.h"
#include "ExactReturn.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/xRandom.h"
#include "xKenoPayTable.h"

namespace {

class CKenoExactReturnTest : public CGlobalsTest { };

} // namespace

TEST_F(CKenoExactReturnTest, TheOddsOfTheHitsAddUpToOne)
{
    for (long picks = 1; picks <= 10; ++picks) {
        double sum = 0;
        for (long hits = 0; hits <= picks; ++hits)
            sum += xQkHitChance(picks, hits);
        EXPECT_NEAR(sum, 1.0, 1e-12) << picks;
    }
    // All ten of ten come once in 8 911 711 draws.
    EXPECT_NEAR(1 / xQkHitChance(10, 10), 8911711.18, 0.5);
    EXPECT_NEAR(xQkHitChance(2, 2), 190.0 / 3160.0, 1e-15);
}

TEST_F(CKenoExactReturnTest, EveryPickCountReturnsNinetyToNinetyFivePercent)
{
    double table[kQkPayTableSize];
    xQkDefaultPayTable(table);
    for (long value = 0; value < kQkValues; ++value)
        for (long picks = 2; picks <= 10; ++picks) {
            const double mean = xQkExactReturn(table, kQkDefaultValues, value, picks).mean;
            EXPECT_GE(mean, 0.90) << value << " " << picks;
            EXPECT_LE(mean, 0.95) << value << " " << picks;
        }
}

TEST_F(CKenoExactReturnTest, TheSimulationAgreesWithTheExactReturn)
{
    double table[kQkPayTableSize];
    xQkDefaultPayTable(table);
    // A fixed sequence of draws: nine pick counts at three standard errors
    // would otherwise miss now and then by chance alone.
    xSetRandomSource(xDeterministicRand);
    xSeedRandomizer(7640);
    CKenoSimulation simulation(table, kQkDefaultValues, 1);
    const long played = simulation.Play(100000);
    xSetRandomSource(nullptr);
    ASSERT_EQ(played, 1);
    for (unsigned long picks = 2; picks <= 10; ++picks) {
        const TReturnSums& sums = simulation.Return(picks);
        const TQkExactReturn exact = xQkExactReturn(table, kQkDefaultValues, 1, static_cast<long>(picks));
        // The exact deviation, not the sample's: a run without a top prize
        // would understate it.
        const double error = exact.deviation / std::sqrt(static_cast<double>(sums.rounds));
        EXPECT_LE(std::fabs(sums.Mean() - exact.mean), 3 * error) << picks << " picks: " << sums.Mean();
    }
}
