// Each bet's house edge: worked out exactly from the dice (with pay rules of
// the test's own) and played by the table's rules in the simulation; the two
// agree within three standard errors for every bet. The long run is the
// benchmark's (bench/craps.cmake); this one is a fixed sample.
#include <gtest/gtest.h>

#include <cmath>

#include "CCrapsSimulation.h"
#include "ExactEdge.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/xRandom.h"

namespace {

class CCrapsSimulationTest : public CGlobalsTest {
protected:
    void TearDown() override
    {
        xSetRandomSource(nullptr);
        CGlobalsTest::TearDown();
    }
};

TJzFraction F(int64_t num, int64_t den)
{
    return TJzFraction { num, den };
}

} // namespace

TEST_F(CCrapsSimulationTest, TheExactEdgesAreTheKnownOnes)
{
    const std::vector<TJzExactEdge> edges = xJzExactEdges(600);
    const struct {
        const char* name;
        TJzFraction edge;
    } kKnown[] = {
        { "Passline", F(7, 495) },
        { "Come", F(7, 495) },
        // Barred on 2: a push is no decision.
        { "Dont pass", F(27, 1925) },
        { "Passline odds", F(0, 1) },
        { "Dont come odds", F(0, 1) },
        { "Big 6", F(1, 11) },
        { "Field", F(1, 18) },
        { "Place win 4", F(1, 15) },
        { "Place win 5", F(1, 25) },
        { "Place win 6", F(1, 66) },
        { "Buy 4", F(1, 30) },
        { "Buy 5", F(3, 100) },
        { "Buy 8", F(3, 110) },
        { "Lay 10", F(1, 60) },
        { "Lay 9", F(1, 50) },
        { "Lay 6", F(1, 44) },
        { "Any 7", F(1, 6) },
        { "Hard 6", F(1, 11) },
        { "Hard 4", F(1, 9) },
        { "Horn 2", F(5, 36) },
        { "Horn 11", F(1, 9) },
        { "Any craps", F(1, 9) },
        { "Horn", F(1, 8) },
        { "C&E Split", F(1, 9) },
        { "7/11 Split", F(5, 36) },
    };
    for (const auto& known : kKnown)
        EXPECT_EQ(xJzExactEdge(edges, known.name).edge, known.edge) << known.name;
    EXPECT_EQ(edges.size(), 44u);
}

TEST_F(CCrapsSimulationTest, RoundingAtTheTenthCountsInTheExactEdge)
{
    // A place 6 of 1 pays 2.1, not 2.1666...: the edge grows from 1/66.
    const TJzExactEdge place = xJzExactEdge(xJzExactEdges(10), "Place win 6");
    EXPECT_EQ(place.edge, F(1, 22));
}

TEST_F(CCrapsSimulationTest, TheSimulationAgreesWithTheExactEdges)
{
    // A repeatable source: the check is a fixed sample of the game, the same
    // on every run, so a run never fails by the chance of its dice.
    xSeedRandomizer(20260711);
    xSetRandomSource(xDeterministicRand);
    CCrapsSimulation simulation;
    simulation.Play(400000);
    const std::vector<TJzExactEdge> exact = xJzExactEdges(600);
    ASSERT_EQ(simulation.Bets().size(), exact.size());
    for (const CCrapsSimulation::TBet& bet : simulation.Bets()) {
        const TJzExactEdge edge = xJzExactEdge(exact, bet.name);
        ASSERT_EQ(edge.name, bet.name) << "no exact edge for " << bet.name;
        EXPECT_GT(bet.net.rounds, 1000) << bet.name;
        if (edge.edge.num == 0) {
            EXPECT_NEAR(bet.Edge(), 0.0, 3 * bet.StandardError() + 1e-12) << bet.name;
            continue;
        }
        EXPECT_LE(std::fabs(bet.Edge() - edge.edge.Value()), 3 * bet.StandardError())
            << bet.name << ": " << bet.Edge() << " against " << edge.edge.Value() << " +- " << bet.StandardError();
    }
}
