// The French table's call-bet and neighbour windows without the windows:
// the amount changed only to one the limits pass, the bet laid on the
// player's table as a whole, and the texts the windows show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CRouletteCallBetForm.h"
#include "CRouletteLayout.h"
#include "CRouletteLimits.h"
#include "corekit/testing/TestGlobals.h"

namespace {

using CRouletteCallBetFormTest = CGlobalsTest;

constexpr long kVoisins = 0;
constexpr long kOrphelinsPlein = 2;

// MinTable 5, MaxTable 500, MinNr 1, MaxNr 100, inside splits and more up to
// 100.
CRouletteLimits TestLimits()
{
    CRouletteLimits limits;
    limits.SetLayout(&CRouletteLayout::Of(EWqVariant::French));
    limits.minTable = 5;
    limits.maxTable = 500;
    limits.minExtern = 2;
    limits.minNr = 1;
    limits.maxNr = 100;
    limits.max2to1 = 100;
    limits.maxEven = 100;
    return limits;
}

} // namespace

TEST_F(CRouletteCallBetFormTest, VoisinsDuZeroOfFiveLaysTwoChipsOnTheDoublesAndShowsNineChipsForFortyFive)
{
    CRouletteLimits limits = TestLimits();
    CRouletteCallBetForm form(EWqCallForm::Announce);
    form.Open();
    double bets[kWqTableEntries] = {};
    ASSERT_EQ(form.Choose(kVoisins, bets, 1000, limits), 1);
    ASSERT_EQ(form.Up(5, bets, 1000, limits), 1);
    EXPECT_EQ(form.AmountText(), "$5");
    EXPECT_EQ(form.ChipsText(), "9");
    EXPECT_EQ(form.TotalText(), "$45");
    EXPECT_EQ(form.Description().substr(0, 15), "0/2/3 (2 chips)");
    double total = 0;
    const char* message = nullptr;
    ASSERT_EQ(form.Lay(bets, 1000, limits, &total, &message), 1);
    EXPECT_EQ(total, 45);
    EXPECT_EQ(bets[191], 10);
    EXPECT_EQ(bets[135], 10);
    for (long p : { 50, 78, 102, 110, 160 })
        EXPECT_EQ(bets[p], 5) << p;
}

TEST_F(CRouletteCallBetFormTest, TheAmountChangesOnlyToOneThatPassesAndAnotherCallBetMayDropItToNothing)
{
    CRouletteLimits limits = TestLimits();
    limits.maxTable = 60;
    CRouletteCallBetForm form(EWqCallForm::Announce);
    form.Open();
    double bets[kWqTableEntries] = {};
    ASSERT_EQ(form.Choose(kVoisins, bets, 1000, limits), 1);
    ASSERT_EQ(form.Up(5, bets, 1000, limits), 1);
    // 9 chips of 10 is 90, above the table's maximum of 60: it stays 5.
    EXPECT_EQ(form.Up(5, bets, 1000, limits), 0);
    EXPECT_EQ(form.Amount(), 5);
    // Orphelins en plein with 5 (40) passes: the amount stays.
    ASSERT_EQ(form.Choose(kOrphelinsPlein, bets, 1000, limits), 1);
    EXPECT_EQ(form.Amount(), 5);
    ASSERT_EQ(form.Up(2, bets, 1000, limits), 1);
    EXPECT_EQ(form.Amount(), 7);
    // Voisins with 7 is 63: refused, the amount falls to 0.
    ASSERT_EQ(form.Choose(kVoisins, bets, 1000, limits), 1);
    EXPECT_EQ(form.Amount(), 0);
    // Down takes it to 0 at the most, and a chip of nothing does nothing.
    ASSERT_EQ(form.Up(5, bets, 1000, limits), 1);
    EXPECT_EQ(form.Down(25, bets, 1000, limits), 1);
    EXPECT_EQ(form.Amount(), 0);
    EXPECT_EQ(form.Up(0, bets, 1000, limits), 0);
    EXPECT_EQ(form.Choose(36, bets, 1000, limits), 0);
    EXPECT_EQ(form.Index(), kVoisins);
    // What stands on the table counts: 20 on 17 leaves room for 40 more.
    bets[94] = 20;
    ASSERT_EQ(form.Up(5, bets, 1000, limits), 0);
}

TEST_F(CRouletteCallBetFormTest, ABetTheLimitsRefuseIsNotLaidAtAll)
{
    CRouletteLimits limits = TestLimits();
    CRouletteCallBetForm form(EWqCallForm::Announce);
    form.Open();
    double bets[kWqTableEntries] = {};
    double total = 0;
    const char* message = nullptr;
    EXPECT_EQ(form.Lay(bets, 1000, limits, &total, &message), 0) << "an amount of nothing";
    ASSERT_EQ(form.Up(25, bets, 1000, limits), 1);
    // Cash of 100 cannot carry 9 chips of 25.
    EXPECT_EQ(form.Lay(bets, 100, limits, &total, &message), 0);
    EXPECT_EQ(limits.LastMessage(), EWqLimitMessage::NotEnoughMoney);
    for (double stake : bets)
        EXPECT_EQ(stake, 0);
}

TEST_F(CRouletteCallBetFormTest, TheNeighbourBetLaysTheCentreAndItsNeighboursAsTheWheelOrdersThem)
{
    CRouletteLimits limits = TestLimits();
    const CRouletteLayout& layout = CRouletteLayout::Of(EWqVariant::French);
    struct TCase {
        long centre;
        long count;
        std::vector<long> numbers;
        std::string text;
    };
    const TCase cases[] = {
        { 0, 2, { 3, 26, 0, 32, 15 }, "3,26,0,32,15" },
        { 7, 3, { 22, 18, 29, 7, 28, 12, 35 }, "22,18,29,7,28,12,35" },
        { 5, 1, { 24, 5, 10 }, "24,5,10" },
    };
    for (const TCase& c : cases) {
        CRouletteCallBetForm form(EWqCallForm::Neighbours);
        form.Open();
        ASSERT_EQ(form.SetCentre(c.centre), 1);
        ASSERT_EQ(form.SetNeighbours(c.count), 1);
        EXPECT_EQ(form.NeighbourText(c.count), c.text);
        double bets[kWqTableEntries] = {};
        ASSERT_EQ(form.Up(5, bets, 1000, limits), 1);
        EXPECT_EQ(form.ChipsText(), std::to_string(2 * c.count + 1));
        EXPECT_EQ(form.TotalText(), "$" + std::to_string(5 * (2 * c.count + 1)));
        double total = 0;
        const char* message = nullptr;
        ASSERT_EQ(form.Lay(bets, 1000, limits, &total, &message), 1);
        for (long n : c.numbers)
            EXPECT_EQ(bets[layout.StraightPosition(n)], 5) << c.centre << ": " << n;
        EXPECT_EQ(total, 5.0 * static_cast<double>(c.numbers.size()));
    }
    CRouletteCallBetForm form(EWqCallForm::Neighbours);
    EXPECT_EQ(form.SetCentre(37), 0);
    EXPECT_EQ(form.SetNeighbours(5), 0);
    EXPECT_EQ(form.SetNeighbours(0), 0);
    EXPECT_EQ(form.Centre(), 0);
    EXPECT_EQ(form.Neighbours(), 1);
}
