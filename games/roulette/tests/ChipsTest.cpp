// The chips of a stack: the largest chips first, the player's on top of the
// other seats', the jitter, and a stack cut before it leaves its column.
#include <gtest/gtest.h>

#include <vector>

#include "corekit/testing/TestGlobals.h"
#include "xRouletteChips.h"

namespace {

using xWqChipsTest = CGlobalsTest;

std::vector<long> Faces(double stake)
{
    long counts[kWqChipFaces] = {};
    xWqChipFaceCounts(stake, counts);
    return std::vector<long>(counts, counts + kWqChipFaces);
}

} // namespace

TEST_F(xWqChipsTest, AStakeIsLaidInTheLargestChips)
{
    EXPECT_EQ(Faces(0), (std::vector<long> { 0, 0, 0, 0, 0 }));
    EXPECT_EQ(Faces(1), (std::vector<long> { 1, 0, 0, 0, 0 }));
    EXPECT_EQ(Faces(30), (std::vector<long> { 0, 1, 1, 0, 0 }));
    EXPECT_EQ(Faces(636.75), (std::vector<long> { 1, 2, 1, 1, 1 }));
    EXPECT_EQ(Faces(0.5), (std::vector<long> { 0, 0, 0, 0, 0 }));
    EXPECT_EQ(Faces(-5), (std::vector<long> { 0, 0, 0, 0, 0 }));
}

TEST_F(xWqChipsTest, ThePlayersChipsAreDrawnLastAndOnTop)
{
    // 1 from seat 0, 5 from seat 1 (the player's), 25 from seat 2.
    const double stakes[kWqSeats] = { 1, 5, 25, 0 };
    long markerX = 0;
    long markerY = 0;
    const std::vector<TWqChip> chips = xWqStackChips(400, 300, stakes, 1, 20, 14, 10, 8, &markerX, &markerY);
    ASSERT_EQ(chips.size(), 3u);
    EXPECT_EQ(chips[0].seat, 0);
    EXPECT_EQ(chips[0].face, 0);
    EXPECT_EQ(chips[1].seat, 2);
    EXPECT_EQ(chips[1].face, 2);
    EXPECT_EQ(chips[2].seat, 1);
    EXPECT_EQ(chips[2].face, 1);
    // Each chip three pixels above the one below, nudged by the jitter:
    // hx = 11, hy = 8.
    EXPECT_EQ(chips[0].x, 400 - 1 - 11 + 1);
    EXPECT_EQ(chips[0].y, 300 - 0 - 8 + 1);
    EXPECT_EQ(chips[1].x, 400 - 0 - 11 + 1);
    EXPECT_EQ(chips[2].y, 300 - 6 - 8 + 1);
    EXPECT_EQ(markerY, 300 - 9 - 8);
    EXPECT_EQ(markerX, 400 - xWqChipJitter(3) - 10);
}

TEST_F(xWqChipsTest, TheJitterRepeatsAndATallStackIsCut)
{
    EXPECT_EQ(xWqChipJitter(0), 1);
    EXPECT_EQ(xWqChipJitter(1), 0);
    EXPECT_EQ(xWqChipJitter(4), 1);
    EXPECT_EQ(xWqChipJitter(29), 1);
    EXPECT_EQ(xWqChipJitter(30), xWqChipJitter(1));
    EXPECT_EQ(xWqChipJitter(100), xWqChipJitter(100 - 29));
    const double stakes[kWqSeats] = { 499, 499, 499, 499 };
    long markerX = 0;
    long markerY = 0;
    const std::vector<TWqChip> chips = xWqStackChips(400, 300, stakes, 3, 20, 14, 10, 8, &markerX, &markerY);
    EXPECT_EQ(static_cast<long>(chips.size()), kWqMaxStackChips);
    EXPECT_EQ(chips.front().seat, 0);
}
