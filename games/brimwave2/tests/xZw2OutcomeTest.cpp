// The pirate slot's outcome engine: every draw's win id and the widths of
// the ranges, the bonus ranges, stops that show exactly their win id, the
// bonus flags and the bonus chain.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "Zw2Draws.h"
#include "xZw2Outcome.h"
#include "corekit/xRandom.h"

namespace {

// The numbers given in turn, then the framework's.
struct TScript {
    std::deque<uint32_t> values;
    uint32_t operator()(uint32_t bound)
    {
        if (values.empty())
            return xRand(bound);
        const uint32_t value = values.front();
        values.pop_front();
        return value < bound ? value : 0;
    }
};

// What three stops show, valued without the engine's tables: the win id
// whose picture they are.
long Shown(const long* stops)
{
    long a = 0;
    long x = 0;
    long y = 0;
    long j = 0;
    std::map<char, long> kinds;
    for (long reel = 0; reel < 3; ++reel) {
        switch (stops[reel]) {
        case 0:
        case 14:
            ++a;
            break;
        case 10:
            ++x;
            break;
        case 18:
            ++y;
            break;
        case 4:
            ++j;
            break;
        case 2:
        case 12:
            ++kinds['B'];
            break;
        case 6:
        case 16:
            ++kinds['C'];
            break;
        case 8:
        case 20:
            ++kinds['D'];
            break;
        default:
            break;
        }
    }
    const long mixed = kinds['B'] + kinds['C'] + kinds['D'];
    if (a > 0)
        return x + y == 0 ? 100 + a : -1;
    if (x > 0)
        return y == 0 ? 107 + x : -1;
    if (y > 0)
        return 110 + y;
    if (j == 3)
        return 123;
    if (mixed == 3) {
        if (kinds['C'] == 3)
            return 105;
        if (kinds['B'] == 3)
            return 106;
        if (kinds['D'] == 3)
            return 107;
        return 104;
    }
    return 100;
}

const long kAllIds[] = { 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 123 };

} // namespace

TEST(Zw2OutcomeTest, EveryDrawHasOneWinIdAndEachRangeIsTheScaleOverItsOdds)
{
    // Widths by win id over all 100 000 001 draws.
    std::map<long, long> counts;
    long last = -1;
    long runStart = 0;
    for (long draw = 0; draw <= kZw2DrawScale; ++draw) {
        const long id = xZw2WinIdOfDraw(draw);
        if (id != last) {
            if (last != -1)
                counts[last] += draw - runStart;
            last = id;
            runStart = draw;
        }
    }
    counts[last] += kZw2DrawScale + 1 - runStart;
    const std::map<long, long> odds = { { 101, 7 }, { 102, 35 }, { 103, 150 }, { 104, 35 }, { 105, 150 },
        { 106, 750 }, { 107, 1500 }, { 108, 20 }, { 109, 220 }, { 110, 2000 }, { 111, 100 }, { 112, 1000 },
        { 113, 10000 }, { 123, 250000 } };
    long paying = 0;
    for (const auto& [id, oneIn] : odds) {
        EXPECT_EQ(counts[id], 100000000 / oneIn) << id;
        paying += counts[id];
    }
    EXPECT_EQ(counts[100], 100000001 - paying);
    EXPECT_EQ(counts.size(), odds.size() + 1);
}

TEST(Zw2OutcomeTest, TheRangesEdges)
{
    const std::pair<long, long> edges[] = { { 0, 100 }, { 1, 101 }, { 14285714, 101 }, { 14285715, 102 },
        { 28147874, 113 }, { 28147875, 123 }, { 28148274, 123 }, { 28148275, 100 }, { 100000000, 100 } };
    for (const auto& [draw, id] : edges)
        EXPECT_EQ(xZw2WinIdOfDraw(draw), id) << draw;
}

TEST(Zw2OutcomeTest, EveryBonusDrawIsABonusAndTheHigherIdTakesItsBound)
{
    const std::pair<long, long> edges[] = { { 0, 1 }, { 30500000, 1 }, { 30500001, 2 }, { 97166666, 2 },
        { 97166667, 3 }, { 99166666, 3 }, { 99166667, 4 }, { 100000000, 4 } };
    for (const auto& [draw, id] : edges)
        EXPECT_EQ(xZw2BonusIdOfDraw(draw), id) << draw;
    for (long draw = 0; draw <= kZw2DrawScale; draw += 9973) {
        const long id = xZw2BonusIdOfDraw(draw);
        ASSERT_GE(id, 1) << draw;
        ASSERT_LE(id, 4) << draw;
    }
}

TEST(Zw2OutcomeTest, TheStopsShowExactlyTheirWinId)
{
    for (long id : kAllIds) {
        SCOPED_TRACE(id);
        for (int round = 0; round < 400; ++round) {
            long stops[3];
            long flags[3] = { 0, 0, 0 };
            xZw2BuildStops(xRand, id, stops, flags);
            for (long stop : stops) {
                ASSERT_GE(stop, 0);
                ASSERT_LT(stop, kZw2Stops);
            }
            ASSERT_EQ(Shown(stops), id) << stops[0] << " " << stops[1] << " " << stops[2];
        }
    }
}

TEST(Zw2OutcomeTest, AMixedThreeNeverShowsOneKindAndTheFillsRedrawWhatWouldPay)
{
    // 104: three C (kind 0) are drawn first and drawn again; then C, B, D.
    TScript mixed { { 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 2, 1 } };
    long stops[3];
    long flags[3] = {};
    xZw2BuildStops(mixed, 104, stops, flags);
    EXPECT_EQ(std::vector<long>(stops, stops + 3), (std::vector<long> { 16, 2, 20 }));
    EXPECT_TRUE(mixed.values.empty());
    // A no-win: an A (0), then X (10), three of B/C/D (2 6 8) and three J
    // are refused whole before 4 4 1 is taken.
    TScript none { { xZw2Fill(0, 1, 1), xZw2Fill(1, 10, 1), xZw2Fill(2, 6, 8), xZw2Fill(4, 4, 4), xZw2Fill(4, 4, 1) } };
    xZw2BuildStops(none, 100, stops, flags);
    EXPECT_EQ(std::vector<long>(stops, stops + 3), (std::vector<long> { 4, 4, 1 }));
    EXPECT_TRUE(none.values.empty());
    // Beside one A two of B/C/D are allowed.
    TScript one { { 1, 1, xZw2Fill(2, 6) } };
    xZw2BuildStops(one, 101, stops, flags);
    EXPECT_EQ(std::vector<long>(stops, stops + 3), (std::vector<long> { 2, 14, 6 }));
}

TEST(Zw2OutcomeTest, XSetsAndYClearsOnlyTheirOwnReelsFlag)
{
    long flags[3] = { 0, 0, 0 };
    long stops[3];
    TScript script { { 1, xZw2Fill(1, 1) } }; // X on reel 2; blanks
    xZw2BuildStops(script, 108, stops, flags);
    EXPECT_EQ(stops[1], kZw2StopX);
    EXPECT_EQ(std::vector<long>(flags, flags + 3), (std::vector<long> { 0, 1, 0 }));
    TScript two { { 1, 1 } }; // reel 2 stays open: X on reels 1 and 3
    xZw2BuildStops(two, 109, stops, flags);
    EXPECT_EQ(std::vector<long>(flags, flags + 3), (std::vector<long> { 1, 1, 1 }));
    TScript clear { { 0, xZw2Fill(1, 1) } }; // Y on reel 1
    xZw2BuildStops(clear, 111, stops, flags);
    EXPECT_EQ(stops[0], kZw2StopY);
    EXPECT_EQ(std::vector<long>(flags, flags + 3), (std::vector<long> { 0, 1, 1 }));
}

TEST(Zw2OutcomeTest, TheBonusChainCollectsAcrossSpinsAndStartsAgain)
{
    long flags[3] = { 0, 0, 0 };
    TZw2Spin spin;
    // Two X (reel 3 open), a no-win, then an X on reel 3: the bonus, drawn
    // as a small chest, pays 150 coins at three coins and clears the flags.
    TScript script { { kDrawTwoX, 2, 1, kDrawNoWin, xZw2Fill(1, 1, 1), kDrawOneX, 2, xZw2Fill(1, 1), kDrawBonus3 } };
    xZw2PlaySpin(script, 3, flags, &spin);
    EXPECT_EQ(spin.winId, 109);
    EXPECT_EQ(spin.bonusId, 0);
    EXPECT_EQ(xZw2FlagBits(flags), 3);
    xZw2PlaySpin(script, 3, flags, &spin);
    EXPECT_EQ(spin.winId, 100);
    EXPECT_EQ(xZw2FlagBits(flags), 3);
    xZw2PlaySpin(script, 3, flags, &spin);
    EXPECT_EQ(spin.winId, 108);
    EXPECT_EQ(spin.bonusId, 3);
    EXPECT_EQ(spin.bonusCoins, 150);
    EXPECT_EQ(xZw2FlagBits(flags), 0);
    EXPECT_TRUE(script.values.empty());
    // Three X bring the bonus at once.
    TScript three { { 27000000, 5 } };
    xZw2PlaySpin(three, 1, flags, &spin);
    EXPECT_EQ(spin.winId, 110);
    EXPECT_EQ(spin.bonusId, 1);
    EXPECT_EQ(spin.bonusCoins, 5);
    EXPECT_EQ(xZw2FlagBits(flags), 0);
}

TEST(Zw2OutcomeTest, ThreeJPayTheLineUpToThreeCoinsAndTheMegaJackpotAtFour)
{
    const long pays[] = { 1000, 2000, 3000 };
    for (long coins = 1; coins <= 4; ++coins) {
        long flags[3] = {};
        TZw2Spin spin;
        TScript script { { 28148274 } };
        xZw2PlaySpin(script, coins, flags, &spin);
        EXPECT_EQ(spin.winId, 123);
        EXPECT_EQ(std::vector<long>(spin.stops, spin.stops + 3), (std::vector<long> { 4, 4, 4 }));
        EXPECT_EQ(spin.pay, coins < 4 ? pays[coins - 1] : 0) << coins;
        EXPECT_EQ(spin.megaJackpot, coins == 4) << coins;
    }
}

TEST(Zw2OutcomeTest, TheMegaJackpotIsNeverBelowThreeCoinsLinePay)
{
    const std::pair<double, double> cases[] = { { 0.25, 5000 }, { 0.5, 5000 }, { 1.0, 5000 }, { 1.25, 5000 },
        { 1.26, 5040 }, { 5.0, 20000 }, { 0, 0 } };
    for (const auto& [coin, mega] : cases) {
        EXPECT_DOUBLE_EQ(xZw2MegaJackpot(coin), mega) << coin;
        if (coin > 0) {
            EXPECT_GT(xZw2MegaJackpot(coin), 3000 * coin) << coin;
        }
    }
}
