// The exact analysis of the poker reel machine held against brute force (each
// hold's expectation counted stop by stop with the game's own classifier and
// pays), the script's pay table against the machine's written here, the
// exact return of the best holds on the limits script's reels and pay table
// for every bet pinned, and the game's own reels played with those holds
// agreeing with it. (The long simulation runs in the benchmark,
// bench/lumenslot.)
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "CMLSlotHandCalc.h"
#include "CMLSlotSimulation.h"
#include "LumenExactAnalysis.h"
#include "common/testing/CCheatDeck.h"
#include "common/testing/CurrentError.h"
#include "corekit/testing/ProcessGlobals.h"
#include "corekit/xRandom.h"
#include "xLumenSlotScript.h"

namespace {

const std::string kStagedLimits = CASINO_TEST_DATA "/../../../../data/xrs/q7_limits.xrs";

// The mean pay of a hold over every second spin, stop by stop: each reel not
// held goes to each of its other stops.
double BruteForce(const std::vector<long>& strip, const long* firstStops, long flags, const double* pays)
{
    const long size = static_cast<long>(strip.size());
    long stops[5];
    double sum = 0;
    double count = 0;
    auto walk = [&](auto& self, long reel) -> void {
        if (reel == 5) {
            long ids[5];
            for (long r = 0; r < 5; ++r)
                ids[r] = strip[static_cast<size_t>(stops[r])];
            sum += pays[CMLSlotHandCalc::Classify(ids)];
            count += 1;
            return;
        }
        if (flags & (1L << reel)) {
            stops[reel] = firstStops[reel];
            self(self, reel + 1);
            return;
        }
        for (long stop = 0; stop < size; ++stop) {
            if (stop == firstStops[reel])
                continue;
            stops[reel] = stop;
            self(self, reel + 1);
        }
    };
    walk(walk, 0);
    return sum / count;
}

// Pays a coin of one bet of the script.
std::vector<double> PaysPerCoin(const TQ7ReelData& data, long coins)
{
    std::vector<double> pays(kQ7Classes);
    for (long c = 0; c < kQ7Classes; ++c)
        pays[static_cast<size_t>(c)] = static_cast<double>(data.pays[coins - 1][c]) / static_cast<double>(coins);
    return pays;
}

class CQ7ExactTest : public ::testing::Test {
protected:
    void SetUp() override { m_own = !glb && xMakeGlobals(); }
    void TearDown() override
    {
        xSetRandomSource(nullptr);
        if (m_own)
            xDestroyGlobals();
    }

private:
    bool m_own = false;
};

} // namespace

TEST_F(CQ7ExactTest, EveryHoldsExpectationMatchesBruteForce)
{
    // 0 Ac, 1 Ad, 2 Kh, 3 Kh, 4 Qs, 5 9d, 6 9d, 7 8c, 8 Tc, 9 Jc.
    const std::vector<long> strip = xCardIds("Ac Ad Kh Kh Qs 9d 9d 8c Tc Jc");
    const CQ7ExactAnalysis analysis(strip);
    double pays[kQ7Classes];
    for (long c = 0; c < kQ7Classes; ++c)
        pays[c] = static_cast<double>(c * c + 1);
    const long samples[][5] = {
        { 0, 1, 4, 5, 7 },
        { 2, 3, 2, 3, 2 },
        { 5, 6, 5, 8, 9 },
        { 0, 9, 4, 2, 8 },
    };
    for (const auto& first : samples) {
        long cards[5];
        for (long r = 0; r < 5; ++r)
            cards[r] = strip[static_cast<size_t>(first[r])];
        for (long flags : { 0L, 1L, 3L, 10L, 21L, 30L, 31L }) {
            const double exact = analysis.HoldValue(cards, flags, pays);
            EXPECT_NEAR(exact, BruteForce(strip, first, flags, pays), 1e-9) << first[0] << " flags " << flags;
        }
    }
}

// The pays a coin of the machine's table, class by class (nothing, two pairs,
// three of a kind, two identical pairs, straight, flush, three identical,
// full house, four of a kind, identical full house, four identical, straight
// flush, five of a kind, royal flush, five identical cards); five coins pay
// the five identical cards 1500.
const double kPerCoin[kQ7Classes] = { 0, 0, 1, 1, 1, 1, 1, 2, 3, 4, 6, 10, 12, 40, 200 };
constexpr double kFiveIdenticalAtFive = 1500;

// The exact return of the best holds on the script's reels and pays, a coin:
// one to four coins alike, five coins with their top prize.
double ExactFigure(long coins)
{
    return coins == kQ7MaxBet ? 0.964736 : 0.957975;
}

TEST_F(CQ7ExactTest, TheScriptPaysTheMachinesTableEntryByEntry)
{
    TQ7ReelData data;
    ASSERT_EQ(xLoadQ7ReelData(kStagedLimits.c_str(), &data), 1) << xCurrentErrorText();
    for (long coins = 1; coins <= kQ7MaxBet; ++coins)
        for (long c = 0; c < kQ7Classes; ++c) {
            const double expected
                = coins == kQ7MaxBet && c == kQ7Classes - 1 ? kFiveIdenticalAtFive : kPerCoin[c] * coins;
            EXPECT_EQ(static_cast<double>(data.pays[coins - 1][c]), expected) << "class " << c << " at " << coins;
        }
}

TEST_F(CQ7ExactTest, TheBestHoldsOfTheScriptReturnTheirExactFigureAndTheReelsAgree)
{
    TQ7ReelData data;
    ASSERT_EQ(xLoadQ7ReelData(kStagedLimits.c_str(), &data), 1) << xCurrentErrorText();
    const CQ7ExactAnalysis analysis(data.strip);
    std::vector<double> analysed;
    CQ7ExactAnalysis::TBest best;
    for (long coins = 1; coins <= kQ7MaxBet; ++coins) {
        const std::vector<double> pays = PaysPerCoin(data, coins);
        // Bets that pay alike a coin play alike.
        if (pays != analysed) {
            best = analysis.Analyse(pays.data());
            analysed = pays;
        }
        std::printf("q7 exact return of the best holds at %ld coins: %.6f\n", coins, best.exactReturn);
        EXPECT_NEAR(best.exactReturn, ExactFigure(coins), 5e-7) << coins << " coins";
        if (coins != 1 && coins != kQ7MaxBet)
            continue;
        // The game's reels, draws and evaluator with those holds.
        xSetRandomSource(xDeterministicRand);
        xSeedRandomizer(7400 + coins);
        CMLSlotSimulation simulation(
            data, coins, [&](const long* cards) { return analysis.HoldOf(best, cards); });
        for (long hand = 0; hand < 200000; ++hand)
            simulation.PlayHand();
        xSetRandomSource(nullptr);
        EXPECT_LT(std::fabs(simulation.Return() - best.exactReturn), 3 * simulation.StandardError())
            << coins << " coins: " << simulation.Return() << " +- " << simulation.StandardError();
    }
}
