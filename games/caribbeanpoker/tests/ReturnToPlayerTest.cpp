// The return to player: worked out exactly by enumeration (with an evaluator
// and pay rules of the test's own) and played by the game's rules in the
// simulation; the two agree within three standard errors for both
// strategies, for the main game and for the jackpot side bet.
#include <gtest/gtest.h>

#include <cmath>

#include "CCaribbeanPokerSimulation.h"
#include "ExactReturn.h"
#include "TableFixture.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/xRandom.h"

namespace {

class CVqReturnTest : public CGlobalsTest {
protected:
    void TearDown() override
    {
        xSetRandomSource(nullptr);
        CGlobalsTest::TearDown();
    }
    static void SetUpTestSuite() { s_exact = new CVqExactReturn; }
    static void TearDownTestSuite()
    {
        delete s_exact;
        s_exact = nullptr;
    }
    static CVqExactReturn* s_exact;
};

CVqExactReturn* CVqReturnTest::s_exact = nullptr;

// Enough hands for a standard error of about 0.004 of an ante.
constexpr long kHands = 250000;

} // namespace

TEST_F(CVqReturnTest, TheEnumerationCountsTheKnownHands)
{
    // A pair or better comes in 1 296 420 of the 2 598 960 hands; the jackpot
    // pays 50 for 5108 flushes, 100 for 3744 full houses, 500 for 624 fours
    // of a kind and for 36 straight flushes, 5000 for 4 royal flushes.
    const TVqExactReturn pair = s_exact->PairOrBetter();
    EXPECT_DOUBLE_EQ(pair.callShare, 1296420.0 / 2598960.0);
    EXPECT_DOUBLE_EQ(pair.jackpotReturn, (50.0 * 5108 + 100.0 * 3744 + 500.0 * 660 + 5000.0 * 4) / 2598960.0);
    const TVqExactReturn best = s_exact->BestWithoutUpCard();
    EXPECT_GT(best.mainReturn, pair.mainReturn);
    EXPECT_GT(best.callShare, pair.callShare);
    // Both near what the game is known for: a house edge of a few per cent.
    EXPECT_GT(pair.mainReturn, 0.9);
    EXPECT_LT(best.mainReturn, 1.0);
}

TEST_F(CVqReturnTest, TheCountingAgreesWithDealerHandsOneByOne)
{
    for (const char* text : { "Kc Qd 7h 4s 2c", "5c 5d 9h 4s 2c", "Ac Kc Qc Jc Tc" }) {
        const std::vector<long> cards = xCardIds(text);
        EXPECT_NEAR(s_exact->CallNet(cards.data()), CVqExactReturn::CallNetByHand(cards.data()), 1e-12) << text;
    }
}

TEST_F(CVqReturnTest, TheSimulationAgreesWithTheEnumeration)
{
    xVqUseExactTables(s_exact);
    // A repeatable source: the check is a fixed sample of the game, the same
    // on every run, so a run never fails by the chance of its deal.
    xSeedRandomizer(20261214);
    xSetRandomSource(xDeterministicRand);
    const struct {
        const char* name;
        TVqStrategy strategy;
        TVqExactReturn exact;
    } kCases[] = {
        { "pair or better", xVqPairOrBetterStrategy, s_exact->PairOrBetter() },
        { "best without the up card", xVqBestWithoutUpCardStrategy, s_exact->BestWithoutUpCard() },
    };
    for (const auto& row : kCases) {
        CCaribbeanPokerSimulation simulation(TVqJackpotValues {}, row.strategy);
        simulation.Play(kHands);
        EXPECT_LT(std::fabs(simulation.Return() - row.exact.mainReturn), 3 * simulation.StandardError())
            << row.name << ": " << simulation.Return() << " against " << row.exact.mainReturn;
        EXPECT_LT(std::fabs(simulation.JackpotReturn() - row.exact.jackpotReturn), 3 * simulation.JackpotStandardError())
            << row.name << ": " << simulation.JackpotReturn() << " against " << row.exact.jackpotReturn;
    }
    xVqUseExactTables(nullptr);
}
