// The return of a seat that sets its hand by the house way against the
// dealer's bank, played headless by the table's own deal, settlement,
// commission and booking: a known figure of the game, worked out apart from
// this code (the house way on both sides, ties to the bank, 5 % commission
// on a win), is 97.23 % a unit bet with 40.4 % of the hands pushing. The
// sample is fixed, so a run never fails by chance; a wrong commission, a
// tie paid or a settlement the wrong way round moves the figures well beyond
// three standard errors.
#include <gtest/gtest.h>

#include <cmath>

#include "CPaigowSimulation.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/xRandom.h"

namespace {

class CQvReturnTest : public CGlobalsTest {
protected:
    void TearDown() override
    {
        xSetRandomSource(nullptr);
        CGlobalsTest::TearDown();
    }
};

constexpr long kHands = 300000;
constexpr double kReturn = 1 - 0.0277;
constexpr double kPushes = 0.404;

} // namespace

TEST_F(CQvReturnTest, TheHouseWayAgainstTheBankReturnsTheKnownFigure)
{
    xSeedRandomizer(20261218);
    xSetRandomSource(xDeterministicRand);
    CPaigowSimulation simulation;
    simulation.Play(kHands);
    ASSERT_EQ(simulation.Hands(), kHands);
    EXPECT_LE(std::fabs(simulation.Return() - kReturn), 3 * simulation.StandardError())
        << simulation.Return() << " +- " << simulation.StandardError();
    const double pushError = std::sqrt(kPushes * (1 - kPushes) / kHands);
    EXPECT_LE(std::fabs(simulation.PushRate() - kPushes), 3 * pushError) << simulation.PushRate();
}
