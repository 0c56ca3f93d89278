// The pirate slot's return: the exact return worked out from the odds and
// the bonus chain, the machine's pays held to the table it is worked out
// from, and the machine's rules played headless, which agree within three
// standard errors.
#include <gtest/gtest.h>

#include <cmath>

#include "CZw2Simulation.h"
#include "ExactReturn.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/xRandom.h"
#include "xZw2Outcome.h"

namespace {

class CZw2SimulationTest : public CGlobalsTest {
protected:
    void TearDown() override
    {
        xSetRandomSource(nullptr);
        CGlobalsTest::TearDown();
    }
};

} // namespace

TEST(Zw2ExactReturnTest, TheChancesAddUpAndTheBonusChainIsSlow)
{
    double sum = 0;
    for (long id = 100; id <= 123; ++id)
        sum += xZw2ExactChance(id);
    EXPECT_NEAR(sum, 1.0, 1e-12);
    EXPECT_NEAR(xZw2ExactChance(101), 14285714.0 / 100000001.0, 1e-15);
    EXPECT_EQ(xZw2ExactChance(114), 0.0);
    // X comes about once in 17 spins and Y clears a reel about once in 90:
    // a bonus comes about once in a hundred spins.
    const TZw2Exact exact = xZw2ExactReturn(1, 1.0);
    EXPECT_NEAR(exact.bonusRate, 0.010075, 0.000005);
    // 90.14 % for one to three coins; the mega jackpot adds 1.6 points at a
    // coin of 0.25 and nothing at 5, where it is 4000 coins as the line pays.
    EXPECT_NEAR(exact.returnPerCoin, 0.901429, 0.000001);
    EXPECT_NEAR(xZw2ExactReturn(4, 0.25).returnPerCoin, 0.917429, 0.000001);
    EXPECT_NEAR(xZw2ExactReturn(4, 5.0).returnPerCoin, 0.901429, 0.000001);
    // The return per coin is the same for one to three coins; the fourth
    // coin adds the mega jackpot's share, more at a higher coin value.
    for (long coins = 2; coins <= 3; ++coins)
        EXPECT_NEAR(xZw2ExactReturn(coins, 1.0).returnPerCoin, exact.returnPerCoin, 1e-12);
    EXPECT_GT(xZw2ExactReturn(4, 0.25).returnPerCoin, exact.returnPerCoin);
}

// The machine pays every win id and every bonus at every bet as the table
// the exact return is worked out from, whose figures are pinned above. The
// played return cannot stand for this: a pay of a rare win one fifth too
// low moves it by less than three of its standard errors.
TEST(Zw2ExactReturnTest, TheMachinePaysTheExactReturnsTableEntryByEntry)
{
    for (long coins = 1; coins <= kZw2MaxBet; ++coins) {
        for (long id = kZw2WinNone; id <= kZw2WinJackpot; ++id)
            EXPECT_EQ(xZw2Pay(id, coins), xZw2ExactPay(id, coins)) << "win id " << id << " at " << coins << " coins";
        for (long bonus = 1; bonus <= kZw2BonusIds; ++bonus)
            EXPECT_EQ(xZw2BonusCoins(bonus, coins), xZw2ExactBonusCoins(bonus, coins))
                << "bonus " << bonus << " at " << coins << " coins";
    }
}

TEST_F(CZw2SimulationTest, ThePlayedReturnMeetsTheExactOneWithinThreeStandardErrors)
{
    // A repeatable source: the check is a fixed sample of the game, the same
    // on every run, so a run never fails by the chance of its spins.
    xSeedRandomizer(20261215);
    xSetRandomSource(xDeterministicRand);
    constexpr long kSpins = 500000;
    for (long coins = 1; coins <= kZw2MaxBet; ++coins) {
        SCOPED_TRACE(coins);
        CZw2Simulation simulation(coins, 1.0);
        for (long spin = 0; spin < kSpins; ++spin)
            simulation.Spin();
        const TZw2Exact exact = xZw2ExactReturn(coins, 1.0);
        EXPECT_NEAR(simulation.Return(), exact.returnPerCoin, 3 * simulation.StandardError());
        const double bonusRate = static_cast<double>(simulation.Bonuses()) / static_cast<double>(kSpins);
        // The bonus count is binomial-like: its rate within five of its
        // own standard errors.
        EXPECT_NEAR(bonusRate, exact.bonusRate, 5 * std::sqrt(exact.bonusRate / static_cast<double>(kSpins)));
    }
}
