// The cash-out's coins: a coin falls, clinks once as it lands, hops through
// half a sine and goes; the end comes one frame later. A coin at a tray's
// end bounces back at half its speed; the wait between coins never equals
// the frame interval.
#include <gtest/gtest.h>

#include <cmath>

#include "CCashout.h"
#include "corekit/testing/TestGlobals.h"

namespace {

class CCashoutTest : public ::testing::Test {
protected:
    void Make(CCashout::TParams params = {})
    {
        cashout.Create(
            params, [this] { ++ends; }, [this] { ++clinks; });
    }

    CTestGlobals globals;
    CCashout cashout;
    long ends = 0;
    long clinks = 0;
};

TEST_F(CCashoutTest, NothingStartsBeforeCreateOrWithoutCoins)
{
    EXPECT_EQ(cashout.Start(3), 0);
    Make();
    EXPECT_EQ(cashout.Start(0), 0);
    EXPECT_EQ(cashout.Start(-2), 0);
}

TEST_F(CCashoutTest, OneCoinFallsClinksHopsHalfASineAndGoesThenTheEndComes)
{
    CCashout::TParams params;
    params.fallSpeed = 10;
    params.trayHeight = 60;
    params.hopHeight = 20;
    params.angleStep = 0.5f;
    params.frameHeight = 20;
    Make(params);
    ASSERT_EQ(cashout.Start(1), 1);
    ASSERT_EQ(cashout.Coins().size(), 1u);
    // The first tick ran at the start: the coin came in from above.
    EXPECT_EQ(cashout.Coins()[0].y, -20 + 10);
    long lastY = cashout.Coins()[0].y;
    long falls = 0;
    while (!cashout.Coins().empty() && cashout.Coins()[0].clinked == 0) {
        cashout.FrameTick();
        if (cashout.Coins()[0].clinked == 0) {
            EXPECT_EQ(cashout.Coins()[0].y, lastY + 10);
            ++falls;
        }
        lastY = cashout.Coins()[0].y;
    }
    EXPECT_EQ(falls, 7); // from y -10 down to the floor at 60, ten pixels a frame
    EXPECT_EQ(clinks, 1);
    // The hop: never below the floor, as high as the hop at the top.
    long highest = 60;
    long hops = 0;
    while (!cashout.Coins().empty()) {
        EXPECT_LE(cashout.Coins()[0].y, 60);
        highest = std::min(highest, cashout.Coins()[0].y);
        cashout.FrameTick();
        ++hops;
    }
    EXPECT_EQ(hops, 6); // angles 0.5 to 3.0, then gone past pi
    EXPECT_LE(highest, 60 - 19);
    EXPECT_EQ(clinks, 1);
    EXPECT_EQ(ends, 0);
    cashout.FrameTick();
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(cashout.IsRunning());
}

TEST_F(CCashoutTest, ACoinAtTheLeftEndMovingLeftBouncesBackAtHalfItsSpeed)
{
    CCashout::TParams params;
    params.trayHeight = 5;
    params.fallSpeed = 30;
    Make(params);
    cashout.AddCoinAt(0, -6);
    cashout.FrameTick(); // y 10: landed
    ASSERT_EQ(cashout.Coins().size(), 1u);
    EXPECT_EQ(cashout.Coins()[0].xSpeed, 3);
    EXPECT_EQ(cashout.Coins()[0].x, 3);
    // At the right end, moving right: back to the left at half the speed.
    cashout.ClearCoins();
    cashout.AddCoinAt(params.trayWidth - params.frameWidth, 5);
    cashout.FrameTick();
    EXPECT_EQ(cashout.Coins()[0].xSpeed, -2);
}

TEST_F(CCashoutTest, TheWaitBetweenCoinsIsDrawnWithinItsRangeAndNeverTheFrameInterval)
{
    CCashout::TParams params;
    params.coinDelayMin = 40;
    params.coinDelayMax = 40;
    params.frameInterval = 40;
    Make(params);
    EXPECT_EQ(cashout.DrawCoinInterval(), 41);
    params.coinDelayMax = 140;
    params.frameInterval = 30;
    Make(params);
    cashout.SetDraw([] { return 32767L; });
    EXPECT_EQ(cashout.DrawCoinInterval(), 140);
    cashout.SetDraw([] { return 0L; });
    EXPECT_EQ(cashout.DrawCoinInterval(), 40);
}

TEST_F(CCashoutTest, EveryCoinOfACashOutFallsAndTheEndComesOnce)
{
    Make();
    ASSERT_EQ(cashout.Start(5), 1);
    for (int tick = 0; tick < 400 && ends == 0; ++tick) {
        if (tick % 3 == 0)
            cashout.CoinTick();
        cashout.FrameTick();
    }
    EXPECT_EQ(cashout.GetCoinsDropped(), 5);
    EXPECT_EQ(clinks, 5);
    EXPECT_EQ(ends, 1);
}

} // namespace
