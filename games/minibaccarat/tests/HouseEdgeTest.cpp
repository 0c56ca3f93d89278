// The house edge of each bet: worked out exactly for a full six-deck shoe by
// enumeration of the coup's card compositions (with a tableau and pay table
// of the test's own), and played by the game's rules in the simulation; the
// two agree within three standard errors.
#include <gtest/gtest.h>

#include <cmath>

#include "CMiniBaccaratSimulation.h"
#include "ExactEdge.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/xRandom.h"

namespace {

class CZqtHouseEdgeTest : public CGlobalsTest {
protected:
    void TearDown() override
    {
        xSetRandomSource(nullptr);
        CGlobalsTest::TearDown();
    }
};

// Enough coups for a standard error of about 0.0025 on the banker bet.
constexpr long kCoups = 150000;

} // namespace

TEST_F(CZqtHouseEdgeTest, TheEnumerationGivesTheKnownOddsOfSixDecks)
{
    const TZqtExactOdds odds = xZqtExactOdds(6);
    EXPECT_NEAR(odds.player + odds.banker + odds.tie, 1.0, 1e-12);
    // The figures the game is known for with six decks.
    EXPECT_NEAR(odds.bankerEdge, 0.010558, 5e-7);
    EXPECT_NEAR(odds.playerEdge, 0.012374, 5e-7);
    EXPECT_NEAR(odds.tieEdge, 0.144382, 5e-7);
    EXPECT_GT(odds.compositions, 100000);
}

TEST_F(CZqtHouseEdgeTest, TheEnumerationGivesTheKnownOddsOfEightDecks)
{
    const TZqtExactOdds odds = xZqtExactOdds(8);
    EXPECT_NEAR(odds.bankerEdge, 0.010579, 5e-7);
    EXPECT_NEAR(odds.playerEdge, 0.012351, 5e-7);
    EXPECT_NEAR(odds.tieEdge, 0.143596, 5e-7);
}

TEST_F(CZqtHouseEdgeTest, TheSimulationAgreesWithTheEnumeration)
{
    // A repeatable source: the check is a fixed sample of the game, the same
    // on every run, so a run never fails by the chance of its deal.
    xSeedRandomizer(20261215);
    xSetRandomSource(xDeterministicRand);
    CMiniBaccaratSimulation simulation;
    ASSERT_EQ(simulation.Play(kCoups), 1);
    const TZqtExactOdds exact = xZqtExactOdds(6);
    const struct {
        const char* name;
        long spot;
        double edge;
    } kBets[] = {
        { "tie", kZqtSpotTie, exact.tieEdge },
        { "banker", kZqtSpotBanker, exact.bankerEdge },
        { "player", kZqtSpotPlayer, exact.playerEdge },
    };
    for (const auto& bet : kBets) {
        const double error = simulation.StandardError(bet.spot);
        EXPECT_GT(error, 0) << bet.name;
        EXPECT_LT(std::fabs(simulation.Edge(bet.spot) - bet.edge), 3 * error)
            << bet.name << ": " << simulation.Edge(bet.spot) << " against " << bet.edge;
    }
    EXPECT_EQ(simulation.Wins(kZqtWinPlayer) + simulation.Wins(kZqtWinBanker) + simulation.Wins(kZqtWinTie), kCoups);
}
