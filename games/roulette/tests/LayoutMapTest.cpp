// The layout map of our table picture: every position of each variant can
// be clicked where its chips stand, a click in a field or on a line finds
// the position a player means, and the map holds nothing else.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "CRouletteLayout.h"
#include "CRouletteLayoutMap.h"
#include "corekit/testing/TestGlobals.h"

namespace {

using CRouletteLayoutMapTest = CGlobalsTest;

// A variant added to the game has to join this list too, or the loops over the variants below pass
// it by.
const EWqVariant kVariants[] = { EWqVariant::American, EWqVariant::European, EWqVariant::French };

// The middle of the number's field, and of the lines around it.
long CellX(long number)
{
    // The numbers run up a column of three and then on to the right: 17 stands in column (17 - 1)
    // / 3 = 5, counted from 0.
    return kWqGridLeft + ((number - 1) / 3) * kWqCellWidth + kWqCellWidth / 2;
}
long CellY(long number)
{
    // y grows downwards, so the remainder is turned over: 1 gives row 2 at the bottom, 2 gives row
    // 1, and 3 gives row 0 at the top.
    return kWqGridTop + (2 - (number - 1) % 3) * kWqCellHeight + kWqCellHeight / 2;
}

} // namespace

TEST_F(CRouletteLayoutMapTest, EveryPositionOfEachVariantIsOnTheMapWhereItsChipsStand)
{
    for (EWqVariant variant : kVariants) {
        const CRouletteLayout& layout = CRouletteLayout::Of(variant);
        const CRouletteLayoutMap& map = CRouletteLayoutMap::Of(variant);
        // The set drops duplicates, so equal sizes mean that no position is listed twice.
        std::set<long> ordered(map.DrawingOrder(), map.DrawingOrder() + map.Count());
        EXPECT_EQ(static_cast<size_t>(map.Count()), ordered.size());
        long positions = 0;
        for (long p = kWqFirstPosition; p <= kWqLastPosition; ++p) {
            long x = 0;
            long y = 0;
            if (!layout.Has(p)) {
                EXPECT_EQ(map.ChipFoot(p, &x, &y), 0) << p;
                EXPECT_EQ(ordered.count(p), 0u) << p;
                continue;
            }
            ++positions;
            ASSERT_EQ(map.ChipFoot(p, &x, &y), 1) << p;
            // ChipFoot and PositionAt must agree: the point where the chips stand leads back to
            // the same position, even where the areas of neighbouring bets lie close together.
            EXPECT_EQ(map.PositionAt(x, y), p) << p << " at " << x << "," << y;
            EXPECT_EQ(ordered.count(p), 1u) << p;
        }
        // With the checks in the loop this makes the drawing order exactly the variant's
        // positions, with no entry left over for a number out of range.
        EXPECT_EQ(map.Count(), positions);
        // Positions 32 to 192 are 161 numbers. The variants with a single zero lack 183, 184, 188
        // and 190, which leaves 157.
        EXPECT_EQ(positions, variant == EWqVariant::American ? 161 : 157);
        // The map holds no position the variant lacks.
        std::vector<unsigned char> pixels(kWqMapWidth * kWqMapHeight);
        // Render writes one byte a pixel, a position or 0 for none, so the numbers of the
        // positions have to stay below 256.
        map.Render(pixels.data());
        long foreign = 0;
        for (unsigned char value : pixels)
            foreign += value && !layout.Has(value);
        EXPECT_EQ(foreign, 0);
        EXPECT_EQ(map.PositionAt(-5, 10), 0);
        EXPECT_EQ(map.PositionAt(10, 10), 0);
        EXPECT_EQ(map.PositionAt(799, 599), 0);
    }
}

TEST_F(CRouletteLayoutMapTest, AClickFindsTheFieldOrTheLineThePlayerMeans)
{
    const CRouletteLayoutMap& map = CRouletteLayoutMap::Of(EWqVariant::European);
    // Half a field from a number's middle is the line beside it: CellX + w lies between two
    // columns, CellY - h between a number and the one above it, and both together give the corner.
    const long h = kWqCellHeight / 2;
    const long w = kWqCellWidth / 2;
    struct TCase {
        const char* name;
        long x;
        long y;
        long position;
    };
    // A full column of three numbers takes 12 positions. 17 is the second number of column 5, so
    // it has 32 + 5 * 12 + 2 = 94; its split with 20 is 100 and the corner above that is 101.
    const TCase cases[] = {
        { "17", CellX(17), CellY(17), 94 },
        { "1", CellX(1), CellY(1), 32 },
        { "36", CellX(36), CellY(36), 168 },
        { "1/2", CellX(1), CellY(1) - h, 33 },
        { "2/3", CellX(2), CellY(2) - h, 35 },
        { "1/4", CellX(1) + w, CellY(1), 38 },
        { "1/2/4/5", CellX(1) + w, CellY(1) - h, 39 },
        // A line's bet is taken a finger's width off the line, not only on it.
        { "17/20 eight pixels short of the line", CellX(17) + w - 8, CellY(17), 100 },
        { "17/18/20/21 seven pixels into 17", CellX(17) + w - 7, CellY(17) - h + 7, 101 },
        { "street 1-3", CellX(1), kWqGridBottom, 37 },
        { "six line 1-6", CellX(1) + w, kWqGridBottom, 43 },
        { "street 34-36", CellX(34), kWqGridBottom, 169 },
        { "0", kWqGridLeft - kWqZeroWidth / 2, CellY(2), 182 },
        { "0/1", kWqGridLeft, CellY(1), 186 },
        { "0/2", kWqGridLeft, CellY(2), 189 },
        { "0/3", kWqGridLeft, CellY(3), 192 },
        { "0/1/2", kWqGridLeft, CellY(1) - h, 187 },
        { "0/2/3", kWqGridLeft, CellY(2) - h, 191 },
        { "0/1/2/3", kWqGridLeft, kWqGridBottom, 185 },
        { "column of 1", kWqGridRight + 10, CellY(1), 170 },
        { "column of 3", kWqGridRight + 10, CellY(3), 172 },
        { "first dozen", CellX(1), kWqGridBottom + kWqDozenHeight / 2, 173 },
        { "third dozen", CellX(36), kWqGridBottom + kWqDozenHeight / 2, 175 },
        { "low", CellX(1), kWqGridBottom + kWqDozenHeight + 10, 176 },
        { "red", CellX(13), kWqGridBottom + kWqDozenHeight + 10, 178 },
        { "high", CellX(36), kWqGridBottom + kWqDozenHeight + 10, 181 },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(map.PositionAt(c.x, c.y), c.position) << c.name;

    const CRouletteLayoutMap& american = CRouletteLayoutMap::Of(EWqVariant::American);
    // 3 * h is one and a half fields, the middle of the three rows, where the fields of 0 and 00
    // meet. On the line to the grid 0/2 lies below that point, 00/2 above it and 0/00/2 on it. So
    // 189 is 0/00/2 here but 0/2 on the European table.
    const TCase zeros[] = {
        { "0", kWqGridLeft - 20, CellY(1), 182 },
        { "00", kWqGridLeft - 20, CellY(3), 184 },
        { "0/00", kWqGridLeft - 20, kWqGridTop + 3 * h, 183 },
        { "0/2", kWqGridLeft, kWqGridTop + 3 * h + 12, 188 },
        { "00/2", kWqGridLeft, kWqGridTop + 3 * h - 12, 190 },
        { "0/00/2", kWqGridLeft, kWqGridTop + 3 * h, 189 },
        { "00/3", kWqGridLeft, CellY(3), 192 },
        { "0/00/1/2/3", kWqGridLeft, kWqGridBottom, 185 },
    };
    for (const TCase& c : zeros)
        EXPECT_EQ(american.PositionAt(c.x, c.y), c.position) << c.name;
}

TEST_F(CRouletteLayoutMapTest, EachNumbersFieldIsWhereAClickLaysItsStraightUpAndTheLitNumbersAreThoseABetCovers)
{
    for (EWqVariant variant : kVariants) {
        const CRouletteLayout& layout = CRouletteLayout::Of(variant);
        const CRouletteLayoutMap& map = CRouletteLayoutMap::Of(variant);
        // The loop runs to the American count for each variant, so a smaller wheel is also asked
        // for a number it lacks, and NumberField must answer 0.
        for (long number = 0; number < kWqAmericanPockets; ++number) {
            long left = 0, top = 0, width = 0, height = 0;
            const long has = map.NumberField(number, &left, &top, &width, &height);
            ASSERT_EQ(has, number < layout.Pockets() ? 1 : 0) << number;
            if (!has)
                continue;
            EXPECT_EQ(map.PositionAt(left + width / 2, top + height / 2), layout.StraightPosition(number))
                << static_cast<int>(variant) << " " << number;
        }
    }
    // The corner 17/18/20/21 covers the four fields that meet at its point.
    const CRouletteLayoutMap& map = CRouletteLayoutMap::Of(EWqVariant::European);
    const CRouletteLayout& layout = CRouletteLayout::Of(EWqVariant::European);
    long left = 0, top = 0, width = 0, height = 0;
    ASSERT_EQ(map.NumberField(17, &left, &top, &width, &height), 1);
    // Two pixels inside the upper right corner of 17 is near enough to both lines to mean the
    // corner bet.
    const long corner = map.PositionAt(left + width - 2, top + 2);
    std::set<long> covered;
    for (long number = 0; number < layout.Pockets(); ++number)
        if (layout.Covers(corner, number))
            covered.insert(number);
    // Comparing whole sets shows a number covered too many as well as one missing.
    EXPECT_EQ(covered, (std::set<long> { 17, 18, 20, 21 }));
}
