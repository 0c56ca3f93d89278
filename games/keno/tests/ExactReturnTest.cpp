// The table's pay table returns its own exact figure for every pick count at
// every stake, worked out from the hypergeometric odds; the production rules
// played headless agree with it within three standard errors.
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

// The return of each row of the table, picks by picks, at every stake value:
// the chance of each count of hits by the hypergeometric law, counted here
// in whole numbers, times what the row pays for it per staked. Every row
// returns its own figure, so one wrong entry of any row at any value fails.
TEST_F(CKenoExactReturnTest, EveryRowReturnsItsExactFigureAtEveryValue)
{
    const auto choose = [](unsigned long long n, unsigned long long k) {
        // C(80, 20) fits 64 bits; its steps on the way need more.
        unsigned __int128 result = 1;
        for (unsigned long long i = 1; i <= k; ++i)
            result = result * (n - k + i) / i;
        return static_cast<unsigned long long>(result);
    };
    const double draws = static_cast<double>(choose(kQkNumbers, kQkDrawn));
    // Won per staked, one to ten picks.
    const double kRows[kQkMaxPicks + 1] = { 0, 0, 0.9018987342, 0.9157740993, 0.9190176912, 0.9256566219,
        0.9332344870, 0.9289407138, 0.9171429923, 0.9196408000, 0.9165715465 };
    double table[kQkPayTableSize];
    xQkDefaultPayTable(table);
    for (long value = 0; value < kQkValues; ++value)
        for (unsigned long picks = 1; picks <= kQkMaxPicks; ++picks) {
            double won = 0;
            for (unsigned long hits = 0; hits <= picks; ++hits) {
                const double ways = static_cast<double>(choose(picks, hits))
                    * static_cast<double>(choose(kQkNumbers - picks, kQkDrawn - hits));
                won += ways / draws * xQkPay(table, value, picks, hits);
            }
            EXPECT_NEAR(won / kQkDefaultValues[value], kRows[picks], 1e-10)
                << picks << " picks at " << kQkDefaultValues[value];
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
