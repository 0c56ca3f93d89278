// The return to player: worked out exactly by enumeration (with an evaluator
// and pay rules of the test's own) and played by the game's rules in the
// simulation; the two agree within three standard errors for both
// strategies, for the main game and for the jackpot side bet. The game's own
// pays, outcome by outcome and class by class (the call's table, the staged
// script's jackpot wins), give the enumeration's exact figures.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "CCaribbeanPokerRules.h"
#include "CCaribbeanPokerSimulation.h"
#include "ExactReturn.h"
#include "TableFixture.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/xRandom.h"
#include "xCaribbeanPokerLimits.h"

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

const std::string kStagedLimits = CASINO_TEST_DATA "/../../../../data/xrs/vq_limits.xrs";
const char* const kClassNames[kVqCategories] = { "nothing", "ace and king", "pair", "two pairs", "three of a kind",
    "straight", "flush", "full house", "four of a kind", "straight flush", "royal flush" };

// Dealer hands that meet each seat hand: C(47,5).
constexpr double kDealerHands = 1533939;

// The main return of a strategy's called classes, each outcome paid by the
// game's own rule for an ante of 10 (no payout limit); a folded hand loses
// its ante.
double MainReturnByTheGame(const std::array<TVqCalledClass, kVqCategories>& calls)
{
    constexpr double kAnte = 10;
    double net = 0;
    double called = 0;
    for (long category = 0; category < kVqCategories; ++category) {
        const TVqCalledClass& c = calls[static_cast<size_t>(category)];
        const auto netOf = [category](EVqOutcome outcome) {
            const TVqCallWin win = CCaribbeanPokerRules::CallWin(outcome, category, kAnte, 0);
            return (win.anteWin + win.betWin - 3 * kAnte) / kAnte;
        };
        net += (c.notQualified * netOf(EVqOutcome::DealerNotQualified) + c.seatAhead * netOf(EVqOutcome::SeatAhead)
                   + c.ties * netOf(EVqOutcome::Tie) + c.dealerAhead * netOf(EVqOutcome::DealerAhead))
            / kDealerHands;
        called += c.hands;
    }
    net -= CVqExactReturn::kHands - called;
    return 1 + net / CVqExactReturn::kHands;
}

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

TEST_F(CVqReturnTest, TheGamesCallPaysOnEveryOutcomeOfEveryClassReturnTheExactFigures)
{
    const struct {
        const char* name;
        const std::array<TVqCalledClass, kVqCategories>& calls;
        TVqExactReturn exact;
        double figure;
    } kCases[] = {
        // A house edge of 5.47 % of the ante, and 5.31 % at best without
        // looking at the dealer's card.
        { "pair or better", s_exact->PairOrBetterCalls(), s_exact->PairOrBetter(), 0.9453283 },
        { "best without the up card", s_exact->BestCalls(), s_exact->BestWithoutUpCard(), 0.9468732 },
    };
    for (const auto& row : kCases) {
        double hands = 0;
        for (const TVqCalledClass& c : row.calls) {
            EXPECT_DOUBLE_EQ(c.notQualified + c.seatAhead + c.ties + c.dealerAhead, c.hands * kDealerHands) << row.name;
            hands += c.hands;
        }
        EXPECT_DOUBLE_EQ(hands / CVqExactReturn::kHands, row.exact.callShare) << row.name;
        const double byTheGame = MainReturnByTheGame(row.calls);
        EXPECT_NEAR(byTheGame, row.exact.mainReturn, 1e-12) << row.name;
        EXPECT_NEAR(byTheGame, row.figure, 5e-7) << row.name;
    }
}

TEST_F(CVqReturnTest, TheStagedScriptsJackpotPaysEachHandClassItsExactShare)
{
    TVqLimits limits;
    ASSERT_EQ(xVqReadLimits(kStagedLimits.c_str(), &limits), 1) << xCurrentErrorText();
    const TVqJackpotValues& values = limits.jackpot;
    ASSERT_GT(values.jackpotBet, 0);
    double won = 0;
    for (long category = 0; category < kVqCategories; ++category) {
        const double win = CCaribbeanPokerRules::JackpotWin(category, values.startValue, values) / values.jackpotBet;
        EXPECT_EQ(win, CVqExactReturn::JackpotWin(category)) << kClassNames[category];
        won += s_exact->PairOrBetterCalls()[static_cast<size_t>(category)].hands * win;
    }
    // Every hand that can win the jackpot is called; the others lose the side bet.
    const double byTheScript = won / CVqExactReturn::kHands;
    EXPECT_NEAR(byTheScript, s_exact->PairOrBetter().jackpotReturn, 1e-12);
    EXPECT_NEAR(byTheScript, s_exact->BestWithoutUpCard().jackpotReturn, 1e-12);
    // 50 for 5108 flushes, 100 for 3744 full houses, 500 for 624 fours of a
    // kind and for 36 straight flushes, 5000 for 4 royal flushes.
    EXPECT_DOUBLE_EQ(byTheScript, 979800.0 / 2598960.0);
}
