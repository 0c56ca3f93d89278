// The exact analyser of video poker held against brute force: for sample
// dealt hands, each hold's expectation counted draw by draw with the game's
// own evaluator and pays. (Its whole analysis of every hand runs in the
// benchmark, bench/videopoker.)
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "ExactAnalysis.h"
#include "GameTables.h"
#include "common/cards/CPokerCalc.h"
#include "common/testing/CCheatDeck.h"
#include "xVideoPokerRules.h"

namespace {

// The mean coins per coin of a hold, every draw of the 47 cards counted.
double BruteForce(const std::vector<long>& dealt, long flags, long bet)
{
    CPokerCalc calc;
    std::vector<long> rest;
    for (long card = 0; card < 52; ++card)
        if (std::find(dealt.begin(), dealt.end(), card) == dealt.end())
            rest.push_back(card);
    std::vector<long> open;
    for (long i = 0; i < 5; ++i)
        if (!(flags & xQfHoldBit(i)))
            open.push_back(i);
    const size_t draws = open.size();
    double sum = 0;
    long count = 0;
    std::vector<size_t> pick(draws);
    std::function<void(size_t, size_t)> walk = [&](size_t depth, size_t from) {
        if (depth == draws) {
            long hand[5];
            std::copy(dealt.begin(), dealt.end(), hand);
            for (size_t i = 0; i < draws; ++i)
                hand[open[i]] = rest[pick[i]];
            sum += static_cast<double>(xQfWonCoins(xQfEvaluateHand(calc, hand), bet));
            ++count;
            return;
        }
        for (size_t i = from; i < rest.size(); ++i) {
            pick[depth] = i;
            walk(depth + 1, i + 1);
        }
    };
    walk(0, 0);
    return sum / static_cast<double>(count) / static_cast<double>(bet);
}

struct TSample {
    const char* cards;
    long flags;
};

const TSample kSamples[] = {
    { "Ac Kc Qc Jc 2d", 0x1e }, // four to the royal flush
    { "Jd Jc 2h 5s 8c", 0x18 }, // a high pair
    { "Td Jc Qh 3s 3c", 0x03 }, // a low pair
    { "5h 6h 7h 8h Ks", 0x1e }, // four to a straight flush
    { "Ad Kh 9s 4c 2d", 0x18 }, // two high cards
    { "9d 9c 9h 4s 4c", 0x1f }, // a dealt full house
    { "2d 3d 9c Jh Ks", 0x07 }, // three cards drawn to ... nothing much
};

// Counted once for the tests of this file.
const CQfExactAnalysis& Analysis()
{
    static const CQfExactAnalysis analysis;
    return analysis;
}

} // namespace

TEST(QfExactAnalysisTest, HoldValuesAreThoseOfEveryDraw)
{
    const CQfExactAnalysis& analysis = Analysis();
    for (const TSample& sample : kSamples) {
        const std::vector<long> dealt = xCardIds(sample.cards);
        ASSERT_EQ(dealt.size(), 5u);
        double values[32];
        analysis.HoldValues(dealt.data(), EQfPays::PerCoinBelowFive, values);
        EXPECT_NEAR(values[sample.flags], BruteForce(dealt, sample.flags, 1), 1e-9) << sample.cards;
        analysis.HoldValues(dealt.data(), EQfPays::FiveCoins, values);
        EXPECT_NEAR(values[sample.flags], BruteForce(dealt, sample.flags, 5), 1e-9) << sample.cards;
    }
    // The analyser's own counts of every final hand.
    const long* counts = analysis.ClassCounts();
    EXPECT_EQ(counts[10], 4);
    EXPECT_EQ(counts[2], 337920);
}

TEST(QfExactAnalysisTest, TheBestHoldKeepsWhatPays)
{
    const CQfExactAnalysis& analysis = Analysis();
    double value = 0;
    const std::vector<long> royal = xCardIds("Tc Jc Qc Kc Ac");
    EXPECT_EQ(analysis.BestHold(royal.data(), EQfPays::FiveCoins, &value), 0x1f);
    EXPECT_DOUBLE_EQ(value, 1000);
    // Four to the royal flush beat the high pair of jacks they hold.
    const std::vector<long> four = xCardIds("Tc Jc Qc Kc Jd");
    EXPECT_EQ(analysis.BestHold(four.data(), EQfPays::PerCoinBelowFive, &value), 0x1e);
    const std::vector<long> pair = xCardIds("Jd Jc 2h 5s 8c");
    EXPECT_EQ(analysis.BestHold(pair.data(), EQfPays::PerCoinBelowFive, &value), 0x18);
    // An index names the same hand whatever the order of its cards.
    long back[5];
    CQfExactAnalysis::HandOf(CQfExactAnalysis::HandIndex(four.data()), back);
    std::vector<long> sorted = four;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::vector<long>(back, back + 5), sorted);
    EXPECT_EQ(CQfExactAnalysis::HandIndex(sorted.data()), CQfExactAnalysis::HandIndex(four.data()));
}

// The game's pay table is the analyser's, entry by entry at every bet, and
// the best play of that table returns 93.7293 % a coin at one to four coins
// and 95.4828 % at five (where the royal flush pays 1000 a coin): one wrong
// entry of the game's table, or of the analyser's, fails here.
TEST(QfExactAnalysisTest, TheGamePaysTheAnalysersTableWhoseBestPlayReturnsItsFigure)
{
    const CQfExactAnalysis& analysis = Analysis();
    for (long bet = 1; bet <= kQfMaxBet; ++bet) {
        const EQfPays table = bet == kQfMaxBet ? EQfPays::FiveCoins : EQfPays::PerCoinBelowFive;
        for (long handClass = 0; handClass < kQfClasses; ++handClass)
            EXPECT_EQ(static_cast<double>(xQfWonCoins(handClass, bet)),
                CQfExactAnalysis::Pay(handClass, table) * static_cast<double>(bet))
                << "class " << handClass << " at " << bet << " coins";
    }
    const struct {
        EQfPays table;
        double figure;
    } kReturns[] = { { EQfPays::PerCoinBelowFive, 0.937293 }, { EQfPays::FiveCoins, 0.954828 } };
    for (const auto& expected : kReturns)
        EXPECT_NEAR(analysis.Analyse(expected.table).exactReturn, expected.figure, 5e-7);
}
