// The client's arithmetic without a table: the click map's spots, the cut
// card along the cut line and the index and depth it gives, and the dealer's
// calls of the deal and the result.
#include <gtest/gtest.h>

#include <vector>

#include "xMiniBaccaratClientRules.h"

namespace {

using TCall = std::vector<long>;

long Say(long n)
{
    return kZqtSampleNumbers + n;
}

TEST(ClientRulesTest, ClickMapValuesNameTheSpots)
{
    const long rows[][2] = {
        { -1, -1 },
        { 0, -1 },
        { 1, kZqtSpotTie },
        { 2, kZqtSpotBanker },
        { 3, kZqtSpotPlayer },
        { 4, -1 },
        { 255, -1 },
    };
    for (const auto& row : rows)
        EXPECT_EQ(xZqtSpotFromMap(row[0]), row[1]) << "value " << row[0];
}

TEST(ClientRulesTest, TheCutCardFollowsTheLineAndNamesItsShoePosition)
{
    const TZqtCutLine line { 20, 100, 332, 40 };
    struct Row {
        long mouseX;
        long x;
        long y;
        long index;
    };
    const Row rows[] = {
        { -50, 20, 100, 0 }, // left of the line: its start
        { 20, 20, 100, 0 }, { 21, 21, 100, 1 }, { 176, 176, 70, 156 }, // the middle
        { 331, 331, 40, 311 }, { 332, 332, 40, 312 }, { 900, 332, 40, 312 }, // right of the line: its end
    };
    for (const Row& row : rows) {
        const TZqtCutPoint point = xZqtCutPointAt(line, row.mouseX);
        EXPECT_EQ(point.x, row.x) << "mouse " << row.mouseX;
        EXPECT_EQ(point.y, row.y) << "mouse " << row.mouseX;
        EXPECT_EQ(xZqtCutIndexAt(point.t), row.index) << "mouse " << row.mouseX;
    }
    // A line drawn right to left runs the same way from its start.
    const TZqtCutLine backwards { 332, 40, 20, 100 };
    EXPECT_EQ(xZqtCutIndexAt(xZqtCutPointAt(backwards, 332).t), 0);
    EXPECT_EQ(xZqtCutIndexAt(xZqtCutPointAt(backwards, 20).t), 312);
    // A line without width has one place.
    const TZqtCutPoint flat = xZqtCutPointAt({ 50, 10, 50, 90 }, 70);
    EXPECT_EQ(flat.x, 50);
    EXPECT_EQ(flat.y, 10);
    EXPECT_EQ(xZqtCutIndexAt(flat.t), 0);
}

TEST(ClientRulesTest, CutIndexesFromTheServerAreShownWithinTheShoe)
{
    struct Row {
        long index;
        long shown;
        double depth;
    };
    const Row rows[] = {
        { -5, 10, 2 * (1 - 10.0 / 312) },
        { 0, 10, 2 * (1 - 10.0 / 312) }, // the cutter let his time run out
        { 10, 10, 2 * (1 - 10.0 / 312) },
        { 156, 156, 1.0 },
        { 302, 302, 2 * (1 - 302.0 / 312) },
        { 312, 302, 2 * (1 - 302.0 / 312) },
        { 100000, 302, 2 * (1 - 302.0 / 312) },
    };
    for (const Row& row : rows) {
        EXPECT_EQ(xZqtShownCutIndex(row.index), row.shown) << "index " << row.index;
        EXPECT_DOUBLE_EQ(xZqtCutDepth(row.index), row.depth) << "index " << row.index;
    }
}

TEST(ClientRulesTest, TheCutSwapsTheDecksPartsAtTheCutCard)
{
    // A deck of half thickness 0.5 on each side of the split (1 in all per
    // side, 2 cards' worth of the block's own depth): the part before the
    // cut card holds index / 312 of it, the part behind the rest.
    const double half = 0.5;
    const double whole = 4 * half;
    for (long index : { 10L, 100L, 156L, 250L, 302L }) {
        SCOPED_TRACE(index);
        const TZqtCutMoves moves = xZqtCutMoves(xZqtCutDepth(index), half);
        const double first = whole * static_cast<double>(index) / 312.0;
        const double second = whole - first;
        // Before: side by side, the first part left of the split.
        EXPECT_NEAR(moves.firstFrom + first / 2, 0.0, 1e-12);
        EXPECT_NEAR(moves.secondFrom - second / 2, 0.0, 1e-12);
        // After: they have changed sides and still touch at the split.
        EXPECT_NEAR(moves.firstTo - first / 2, 0.0, 1e-12);
        EXPECT_NEAR(moves.secondTo + second / 2, 0.0, 1e-12);
        // The whole deck leaves from where the two parts now lie together.
        EXPECT_NEAR(moves.whole, (first - second) / 2, 1e-12);
    }
}

TEST(ClientRulesTest, TheDealerCallsTheFirstFourCards)
{
    struct Row {
        long player;
        long banker;
        bool playerDraws;
        bool bankerDraws;
        TCall call;
    };
    const Row rows[] = {
        { 5, 4, true, true, { kZqtSamplePlayerTotal, Say(5), kZqtSampleBankerTotal, Say(4), kZqtSamplePlayerDraws } },
        { 6, 3, false, true, { kZqtSamplePlayerTotal, Say(6), kZqtSampleBankerTotal, Say(3), kZqtSampleBankerDraws } },
        { 7, 7, false, false, { kZqtSamplePlayerTotal, Say(7), kZqtSampleBankerTotal, Say(7) } },
        { 8, 9, false, false,
            { kZqtSamplePlayerTotal, kZqtSampleNatural, Say(8), kZqtSampleBankerTotal, kZqtSampleNatural, Say(9) } },
        { 0, 0, true, false, { kZqtSamplePlayerTotal, Say(0), kZqtSampleBankerTotal, Say(0), kZqtSamplePlayerDraws } },
    };
    for (const Row& row : rows)
        EXPECT_EQ(xZqtDealCall(row.player, row.banker, row.playerDraws, row.bankerDraws), row.call)
            << row.player << " against " << row.banker;
}

TEST(ClientRulesTest, TheDealerCallsTheResultInBothVoiceModes)
{
    struct Row {
        long player;
        long banker;
        bool playerNatural;
        bool bankerNatural;
        bool chinese;
        TCall call;
    };
    const Row rows[] = {
        // A tie: the number and the tie.
        { 7, 7, false, false, false, { Say(7), kZqtSampleTie } },
        { 7, 7, false, false, true, { Say(7), kZqtSampleTie } },
        // The banker wins; with a natural; over the player's natural.
        { 0, 3, false, false, false, { kZqtSampleBankerWins, Say(3), kZqtSampleOver, Say(0) } },
        { 2, 9, false, true, false, { kZqtSampleBankerNatural, Say(9), kZqtSampleOver, Say(2) } },
        { 8, 9, true, true, false, { kZqtSampleBankerNatural, Say(9), kZqtSampleOver, kZqtSampleNatural, Say(8) } },
        // The player wins, with and without naturals.
        { 6, 5, false, false, false, { kZqtSamplePlayerWins, Say(6), kZqtSampleOver, Say(5) } },
        { 8, 3, true, false, false, { kZqtSamplePlayerNatural, Say(8), kZqtSampleOver, Say(3) } },
        { 9, 8, true, true, false, { kZqtSamplePlayerNatural, Say(9), kZqtSampleOver, kZqtSampleNatural, Say(8) } },
        // Chinese mode: who won, nothing else.
        { 0, 3, false, false, true, { kZqtSampleBankerWins } },
        { 2, 9, false, true, true, { kZqtSampleBankerWins } },
        { 8, 3, true, false, true, { kZqtSamplePlayerWins } },
    };
    for (const Row& row : rows)
        EXPECT_EQ(xZqtResultCall(row.player, row.banker, row.playerNatural, row.bankerNatural, row.chinese), row.call)
            << row.player << " against " << row.banker << (row.chinese ? " (chinese)" : "");
}

} // namespace
