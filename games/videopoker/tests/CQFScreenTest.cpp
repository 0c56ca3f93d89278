// The lamps of a video poker machine's picture at each of its places: the
// bet's column of the pay table, the win flash (win ids 0 and 1 pay
// nothing), the hold lamps of the cards the place shows, and what the
// picture reports to its machine.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "CQFClientMachine.h"
#include "CQFScreen.h"
#include "corekit/testing/TestGlobals.h"

namespace {

class CQfScreenTest : public CGlobalsTest, public CMachineScreenSite {
protected:
    void SetUp() override
    {
        CGlobalsTest::SetUp();
        const long moneyIn[4] = { 10602, 10602, 10603, 10603 };
        screen = std::make_unique<CQFScreen>(this, 2, nullptr, 2, moneyIn, moneyIn, [] { return nullptr; });
    }
    void TearDown() override
    {
        screen.reset();
        CGlobalsTest::TearDown();
    }

    CDialog* GetScreenDialog() override { return nullptr; }
    long SetControlVisible(long id, long show) override
    {
        lamps[id] = show;
        return 1;
    }
    long IsControlVisible(long id) override { return lamps.count(id) ? lamps[id] : 0; }
    long IsReplaying() override { return 0; }
    long PlayMachineSample(CSampleContainer*, long, long, long, long, long) override { return 1; }
    long PlayButtonSound() override { return 1; }
    long IsOwnMachine(long machine) override { return machine == 2 ? 1 : 0; }
    long GetMachineCoins(long) override { return 0; }
    long GetMachineBet(long) override { return bet; }
    long MachineReport(long, long id) override
    {
        reports.push_back(id);
        return 1;
    }
    long MachineUpdateButtons(long) override { return 1; }

    // The ids among `ids` that are lit.
    std::vector<long> Lit(const std::vector<long>& ids)
    {
        std::vector<long> lit;
        for (long id : ids)
            if (IsControlVisible(id))
                lit.push_back(id);
        return lit;
    }
    static std::vector<long> Range(long from, long to)
    {
        std::vector<long> ids;
        for (long id = from; id <= to; ++id)
            ids.push_back(id);
        return ids;
    }

    std::unique_ptr<CQFScreen> screen;
    std::map<long, long> lamps;
    std::vector<long> reports;
    long bet = 0;
};

TEST_F(CQfScreenTest, TheBetLightsItsColumnOnEachPlace)
{
    const std::vector<long> all = { 301, 302, 303, 304, 305, 323, 324, 325, 328 };
    struct TCase {
        long placement;
        long bet;
        std::vector<long> lit;
    };
    const TCase cases[] = {
        { kScreenMiddle, 1, { 301 } },
        { kScreenMiddle, 5, { 305 } },
        { kScreenMiddle, 0, {} },
        { kScreenLeft, 4, { 324 } },
        // The left neighbour shows only its columns 3 to 5, the right one only its first.
        { kScreenLeft, 2, {} },
        { kScreenRight, 1, { 328 } },
        { kScreenRight, 3, {} },
    };
    for (const TCase& c : cases) {
        bet = c.bet;
        screen->SetPosition(c.placement);
        EXPECT_EQ(Lit(all), c.lit) << "place " << c.placement << ", bet " << c.bet;
        screen->SetPosition(kScreenOffWindow);
        EXPECT_EQ(Lit(all), std::vector<long> {}) << "place " << c.placement << " left";
    }
}

TEST_F(CQfScreenTest, AWinFlashesAndAHandThatPaysNothingFlashesNone)
{
    screen->SetPosition(kScreenMiddle);
    for (long win : { kQfWinJacksOrBetter, kQfWinRoyalFlush }) {
        lamps[311] = lamps[319] = 1;
        screen->ShowWin(win);
        EXPECT_TRUE(screen->IsWinFlashing()) << win;
        // The last hand's lamp goes out before the new one blinks.
        EXPECT_EQ(Lit(Range(311, 319)), std::vector<long> {}) << win;
    }
    for (long none : { kQfWinNone, 1L }) {
        screen->ShowWin(none);
        EXPECT_FALSE(screen->IsWinFlashing()) << none;
    }
}

TEST_F(CQfScreenTest, HoldLampsFollowTheHoldsOfTheCardsThePlaceShows)
{
    struct TCase {
        long placement;
        std::vector<long> lit;
    };
    // Cards 0 and 4 held (17).
    const TCase cases[] = {
        { kScreenMiddle, { 162, 166 } },
        // The left neighbour's lamps 167, 168, 169 stand over cards 4, 3, 2.
        { kScreenLeft, { 167 } },
        // The right neighbour's lamps 170, 171, 172 stand over cards 2, 1, 0.
        { kScreenRight, { 172 } },
    };
    const std::vector<long> all = Range(162, 172);
    for (const TCase& c : cases) {
        screen->SetPosition(c.placement);
        screen->ShowHolds(0x11);
        EXPECT_EQ(Lit(all), c.lit) << "place " << c.placement;
        EXPECT_EQ(screen->GetHolds(), 0x11);
        screen->ShowHolds(0);
        EXPECT_EQ(Lit(all), std::vector<long> {}) << "place " << c.placement;
    }
    // A machine that moves takes its lamps along.
    screen->SetPosition(kScreenMiddle);
    screen->ShowHolds(0x08);
    EXPECT_EQ(Lit(all), std::vector<long> { 163 });
    screen->SetPosition(kScreenRight);
    EXPECT_EQ(Lit(all), std::vector<long> { 171 });
    screen->SetPosition(kScreenOffWindow);
    EXPECT_EQ(Lit(all), std::vector<long> {});
}

TEST_F(CQfScreenTest, AToggledHoldLightsItsLampAndTheDealHandsTheHoldsOverOnce)
{
    screen->SetPosition(kScreenMiddle);
    screen->ToggleHold(1);
    screen->ToggleHold(3);
    screen->ToggleHold(3);
    EXPECT_EQ(Lit(Range(162, 166)), std::vector<long> { 163 });
    EXPECT_EQ(screen->GetHolds(), 0x08);
    // Five kept cards (the draw) take the holds and clear the screen's.
    const long keep[5] = { -1, -1, -1, -1, -1 };
    screen->DealCards(keep, 0, 0);
    EXPECT_EQ(screen->GetHolds(), 0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(CQfScreenTest, CardsThatHaveTurnedAreReportedAsTheCardsAndNotAsACashOut)
{
    const long hand[5] = { 9, 48, 14, 29, 47 };
    screen->DealCards(hand, 1, 1);
    EXPECT_EQ(reports, std::vector<long> { kQfReportCardsTurned });
}

} // namespace
