// The cash-out's coins: a coin falls, clinks once as it lands, hops through
// half a sine and goes; the end comes one frame later. A coin at a tray's
// end bounces back at half its speed; the wait between coins never equals
// the frame interval.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CCashout.h"
#include "corekit/gui/CResData.h"
#include "corekit/testing/TestGlobals.h"
#include "common/testing/CurrentError.h"

namespace {

// Drives CCashout by hand, with no window: the tests call FrameTick for movement and CoinTick for
// the next coin, then compare the coin list, the return values and two counters fed by the
// callbacks. Create must come before Start, and a repeated Create brings new parameters into
// force. The fixture's tests share one setup helper, while the table test at the end needs no
// running cash-out, because it only reads script items into a TParams.
class CCashoutTest : public ::testing::Test {
protected:
    // Takes the parameters by value, so a test that edits its own copy afterwards changes nothing
    // until it calls Make again. The first callback counts ends and the second counts clinks;
    // swapping them would mix up the two counters.
    void Make(CCashout::TParams params = {})
    {
        cashout.Create(
            params, [this] { ++ends; }, [this] { ++clinks; });
    }

    // Declared before the cash-out, so it is constructed first and destroyed last.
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
    // The coin reaches 60 without a clink and clinks on the following tick, so that last tick is
    // not counted as a fall. Indexing the list straight after FrameTick relies on the coin
    // outliving the tick it clinks in.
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
    // The angle nearest the top is 1.5, where 20 * sin(1.5) is about 19.9. The bound of 19 leaves
    // room for the cut to whole pixels.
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
    // A shallow tray and a fast fall make the coin land within one tick, so the bounce can be
    // checked right after it.
    params.trayHeight = 5;
    params.fallSpeed = 30;
    Make(params);
    cashout.AddCoinAt(0, -6);
    cashout.FrameTick(); // y 10: landed
    ASSERT_EQ(cashout.Coins().size(), 1u);
    EXPECT_EQ(cashout.Coins()[0].xSpeed, 3);
    // The turn comes before the move: -6 becomes 3, and the coin then goes from 0 to 3 in the same
    // tick.
    EXPECT_EQ(cashout.Coins()[0].x, 3);
    // At the right end, moving right: back to the left at half the speed.
    cashout.ClearCoins();
    // The largest x at which the whole coin still lies inside the tray.
    cashout.AddCoinAt(params.trayWidth - params.frameWidth, 5);
    cashout.FrameTick();
    // Half of 5 is cut toward zero, hence -2 and not -3.
    EXPECT_EQ(cashout.Coins()[0].xSpeed, -2);
}

TEST_F(CCashoutTest, TheWaitBetweenCoinsIsDrawnWithinItsRangeAndNeverTheFrameInterval)
{
    CCashout::TParams params;
    params.coinDelayMin = 40;
    params.coinDelayMax = 40;
    params.frameInterval = 40;
    Make(params);
    // With both limits at 40 the draw can only be 40, which equals the frame interval, so one is
    // added even though 41 lies above the maximum.
    EXPECT_EQ(cashout.DrawCoinInterval(), 41);
    params.coinDelayMax = 140;
    params.frameInterval = 30;
    Make(params);
    cashout.SetDraw([] { return 32767L; });
    // Both ends of the range can be drawn. The draw is scaled and not reduced by a remainder:
    // 32767 % 101 is 43, which would give 83 here and not 140.
    EXPECT_EQ(cashout.DrawCoinInterval(), 140);
    cashout.SetDraw([] { return 0L; });
    EXPECT_EQ(cashout.DrawCoinInterval(), 40);
}

TEST_F(CCashoutTest, EveryCoinOfACashOutFallsAndTheEndComesOnce)
{
    Make();
    ASSERT_EQ(cashout.Start(5), 1);
    // Start drops the first coin itself, so the CoinTicks at ticks 0, 3, 6 and 9 bring the other
    // four. The limit of 400 makes a missing end fail the checks below instead of looping forever.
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

namespace {

// Each row is a small script read by ReadItems. The CASHOUT item names the coin's own item first,
// then gives the wait range, fall speed, x base and spread, hop height, angle step and x speed
// limit; the coin's item gives picture, frame size, frame count, frames per row and interval.
TEST(CCashoutItemsTest, TheScriptsItemsGiveTheCoinsNumbersOrAreRefused)
{
    CTestGlobals globals;
    struct TCase {
        const char* name;
        const char* items;
        const char* error; // null: read
    };
    const TCase cases[] = {
        { "good", "CASHOUT = Coin, 40, 110, 10, 5, 200, 26, 0.25, 6\n Coin = strip, 32, 30, 8, 4, 45\n", nullptr },
        { "no cash-out item", "Coin = strip, 32, 30, 8, 4, 45\n", "CCashout::Create():Unable to get cashout data" },
        { "no angle step", "CASHOUT = Coin, 40, 110, 10, 5, 200, 26\n Coin = strip, 32, 30, 8, 4, 45\n",
            "CCashout::Create():Unable to get cashout data" },
        { "no coin item", "CASHOUT = Other, 40, 110, 10, 5, 200, 26, 0.25, 6\n Coin = strip, 32, 30, 8, 4, 45\n",
            "CCashout::Create(): Unable to find SingleCoinAnim data" },
        { "a coin of no width", "CASHOUT = Coin, 40, 110, 10, 5, 200, 26, 0.25, 6\n Coin = strip, 0, 30, 8, 4, 45\n",
            "CCashout::Create(): the items of \"CASHOUT\" cannot drop a coin." },
        { "coins that never fall", "CASHOUT = Coin, 40, 110, 0, 5, 200, 26, 0.25, 6\n Coin = strip, 32, 30, 8, 4, 45\n",
            "CCashout::Create(): the items of \"CASHOUT\" cannot drop a coin." },
        { "a wait range upside down",
            "CASHOUT = Coin, 110, 40, 10, 5, 200, 26, 0.25, 6\n Coin = strip, 32, 30, 8, 4, 45\n",
            "CCashout::Create(): the items of \"CASHOUT\" cannot drop a coin." },
        { "a hop that never ends", "CASHOUT = Coin, 40, 110, 10, 5, 200, 26, 0, 6\n Coin = strip, 32, 30, 8, 4, 45\n",
            "CCashout::Create(): the items of \"CASHOUT\" cannot drop a coin." },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh script for each row, so that an item left from an earlier row cannot satisfy a
        // lookup that should fail.
        CResData script;
        std::string text = std::string("; script\n{ = Data\n ") + c.items + "}\n";
        ASSERT_EQ(script.Import(text.data()), 1);
        CCashout::TParams params;
        // Set before the read, so that an overwrite by ReadItems would show.
        params.trayWidth = 77;
        std::string picture;
        const long read = CCashout::ReadItems(script, "CASHOUT", &params, &picture);
        if (c.error) {
            EXPECT_EQ(read, 0);
            EXPECT_EQ(CurrentError(), std::string(c.error));
            continue;
        }
        ASSERT_EQ(read, 1) << CurrentError();
        EXPECT_EQ(picture, "strip");
        EXPECT_EQ(params.coinDelayMin, 40);
        EXPECT_EQ(params.coinDelayMax, 110);
        EXPECT_EQ(params.fallSpeed, 10);
        EXPECT_EQ(params.xBase, 5);
        EXPECT_EQ(params.xSpread, 200);
        EXPECT_EQ(params.hopHeight, 26);
        EXPECT_FLOAT_EQ(params.angleStep, 0.25f);
        EXPECT_EQ(params.xSpeedLimit, 6);
        EXPECT_EQ(params.frameWidth, 32);
        EXPECT_EQ(params.frameHeight, 30);
        EXPECT_EQ(params.frameCount, 8);
        EXPECT_EQ(params.framesPerRow, 4);
        EXPECT_EQ(params.frameInterval, 45u);
        // The tray is the window's, not the script's.
        EXPECT_EQ(params.trayWidth, 77);
    }
}

} // namespace
