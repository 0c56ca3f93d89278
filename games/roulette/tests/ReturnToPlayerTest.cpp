// The house edge of every family of bets on every table: worked out exactly
// from the positions' coverage (by the test support's own description of
// the layout, not the game's tables) and played by the game's rules in the
// simulation; the two agree within three standard errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "CRouletteSimulation.h"
#include "ExactEdges.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/xRandom.h"

namespace {

class CWqReturnTest : public CGlobalsTest {
protected:
    void TearDown() override
    {
        xSetRandomSource(nullptr);
        CGlobalsTest::TearDown();
    }
};

// Enough spins for a standard error of about 0.01 of a straight-up's stake.
constexpr long kSpins = 400000;

struct TTableCase {
    const char* name;
    EWqVariant variant;
    bool laPartage;
};

const TTableCase kTables[] = {
    { "American", EWqVariant::American, false },
    { "European", EWqVariant::European, false },
    { "European with la partage", EWqVariant::European, true },
    { "French with la partage", EWqVariant::French, true },
};

} // namespace

TEST_F(CWqReturnTest, TheExactEdgesAreTheKnownOnes)
{
    const double american = 2.0 / 38;
    const double european = 1.0 / 37;
    const double partage = 0.5 / 37;
    const TWqExactEdges a = xWqExactEdges(EWqVariant::American, false);
    for (EWqFamily family : { EWqFamily::Straight, EWqFamily::Split, EWqFamily::Street, EWqFamily::Corner,
             EWqFamily::SixLine, EWqFamily::ColumnDozen, EWqFamily::EvenChance })
        EXPECT_NEAR(a.edge[static_cast<long>(family)], american, 1e-12) << xWqFamilyName(family);
    // The five-number bet pays 6 to 1 for 5 numbers of 38.
    EXPECT_NEAR(a.edge[static_cast<long>(EWqFamily::FiveNumber)], 3.0 / 38, 1e-12);
    EXPECT_EQ(a.positions[static_cast<long>(EWqFamily::Straight)], 38);
    EXPECT_EQ(a.positions[static_cast<long>(EWqFamily::Split)], 57 + 5);

    const TWqExactEdges e = xWqExactEdges(EWqVariant::European, false);
    EXPECT_NEAR(e.edge[static_cast<long>(EWqFamily::EvenChance)], european, 1e-12);
    EXPECT_EQ(e.positions[static_cast<long>(EWqFamily::FiveNumber)], 0);
    EXPECT_EQ(e.positions[static_cast<long>(EWqFamily::Straight)], 37);
    const TWqExactEdges ep = xWqExactEdges(EWqVariant::European, true);
    EXPECT_NEAR(ep.edge[static_cast<long>(EWqFamily::EvenChance)], european - partage, 1e-12);
    EXPECT_NEAR(ep.edge[static_cast<long>(EWqFamily::ColumnDozen)], european - partage, 1e-12);
    EXPECT_NEAR(ep.edge[static_cast<long>(EWqFamily::Straight)], european, 1e-12);
    const TWqExactEdges fp = xWqExactEdges(EWqVariant::French, true);
    EXPECT_NEAR(fp.edge[static_cast<long>(EWqFamily::EvenChance)], european - partage, 1e-12);
    EXPECT_NEAR(fp.edge[static_cast<long>(EWqFamily::ColumnDozen)], european, 1e-12);
}

TEST_F(CWqReturnTest, TheSimulationAgreesWithTheExactEdges)
{
    // A repeatable source: the check is a fixed sample of the game, the same
    // on every run, so a run never fails by the chance of its spins.
    xSeedRandomizer(20261215);
    xSetRandomSource(xDeterministicRand);
    for (const TTableCase& table : kTables) {
        SCOPED_TRACE(table.name);
        CRouletteSimulation simulation(table.variant, table.laPartage ? 1 : 0);
        simulation.Play(kSpins);
        const TWqExactEdges exact = xWqExactEdges(table.variant, table.laPartage);
        for (long f = 0; f < kWqFamilies; ++f) {
            const auto family = static_cast<EWqFamily>(f);
            EXPECT_EQ(simulation.Stakes(family), exact.positions[f]) << xWqFamilyName(family);
            if (!exact.positions[f])
                continue;
            const double error = simulation.StandardError(family);
            EXPECT_GT(error, 0) << xWqFamilyName(family);
            EXPECT_LE(std::fabs(simulation.Edge(family) - exact.edge[f]), 3 * error)
                << xWqFamilyName(family) << ": " << simulation.Edge(family) << " against " << exact.edge[f];
        }
    }
}

// Every position of every table, one by one: the numbers for which the
// game's layout pays it are those the test support's own layout says it
// covers, and a unit on it returns what covering them is worth (36 div the
// numbers covered, the stake included, for each of them) over the wheel's
// pockets. One position paying or covering wrong fails here by its number.
TEST_F(CWqReturnTest, EveryPositionReturnsWhatItsNumbersAreWorth)
{
    for (EWqVariant variant : { EWqVariant::American, EWqVariant::European, EWqVariant::French }) {
        const CRouletteLayout& layout = CRouletteLayout::Of(variant);
        const long pockets = layout.Pockets();
        double returned[kWqLastPosition + 1] = {};
        std::vector<long> paidOn[kWqLastPosition + 1];
        for (long number = 0; number < pockets; ++number)
            layout.Returns(number, 0, [&](long position, double perUnit, bool) {
                ASSERT_GE(position, kWqFirstPosition);
                ASSERT_LE(position, kWqLastPosition);
                returned[position] += perUnit;
                paidOn[position].push_back(number);
            });
        bool exact[kWqLastPosition + 1] = {};
        for (const TWqExactPosition& position : xWqExactPositions(variant)) {
            SCOPED_TRACE(testing::Message() << "variant " << static_cast<int>(variant) << ", position "
                                            << position.position);
            exact[position.position] = true;
            std::vector<long> numbers = position.numbers;
            std::sort(numbers.begin(), numbers.end());
            EXPECT_EQ(paidOn[position.position], numbers);
            const auto covered = static_cast<long>(numbers.size());
            EXPECT_NEAR(returned[position.position] / static_cast<double>(pockets),
                static_cast<double>(xWqExactReturn(covered) * covered) / static_cast<double>(pockets), 1e-12);
        }
        // No position of the game's own beyond them.
        for (long position = kWqFirstPosition; position <= kWqLastPosition; ++position)
            EXPECT_EQ(layout.Has(position), exact[position])
                << "variant " << static_cast<int>(variant) << ", position " << position;
    }
}
