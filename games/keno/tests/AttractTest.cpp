// The light running over a free seat's board: where it is at given steps,
// that it snakes through neighbouring numbers only, and that one run
// lights every number equally before it starts again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

#include "GameTables.h"
#include "xKenoAttract.h"

namespace {

std::set<unsigned long> LitAt(uint32_t step)
{
    std::set<unsigned long> lit;
    for (unsigned long index = 0; index < kQkNumbers + 5; ++index)
        if (xQkAttractLit(step, index))
            lit.insert(index);
    return lit;
}

// Board neighbours: side by side in a row, or one above the other.
bool Neighbours(unsigned long a, unsigned long b)
{
    const long ra = static_cast<long>(a / 10), ca = static_cast<long>(a % 10);
    const long rb = static_cast<long>(b / 10), cb = static_cast<long>(b % 10);
    return std::labs(ra - rb) + std::labs(ca - cb) == 1;
}

TEST(CKenoAttractTest, TheRunSnakesAlongTheRowsAndStartsAgain)
{
    struct TCase {
        uint32_t step;
        std::set<unsigned long> lit; // indexes (number - 1)
    };
    const TCase cases[] = {
        { 0, { 0 } },
        { 3, { 0, 1, 2, 3 } },
        { 9, { 4, 5, 6, 7, 8, 9 } },
        // Into the second row at its right end, running left.
        { 10, { 5, 6, 7, 8, 9, 19 } },
        { 12, { 7, 8, 9, 19, 18, 17 } },
        // The head at the last number of the path (number 71), the tail
        // leaving, the board dark, then the run again from number 1.
        { 79, { 70, 71, 72, 73, 74, 75 } },
        { 84, { 70 } },
        { 85, {} },
        { kQkAttractSteps, { 0 } },
        { 3 * kQkAttractSteps + 10, { 5, 6, 7, 8, 9, 19 } },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(LitAt(c.step), c.lit) << c.step;
}

TEST(CKenoAttractTest, EveryStepLightsAChainOfNeighboursAndARunLightsEachNumberAlike)
{
    std::vector<unsigned long> times(kQkNumbers, 0);
    for (uint32_t step = 0; step < kQkAttractSteps; ++step) {
        const std::set<unsigned long> lit = LitAt(step);
        EXPECT_LE(lit.size(), kQkAttractLength) << step;
        for (unsigned long index : lit) {
            EXPECT_LT(index, kQkNumbers) << step;
            ++times[index];
            // No lit number stands alone.
            if (lit.size() > 1)
                EXPECT_TRUE(std::any_of(lit.begin(), lit.end(), [&](unsigned long other) {
                    return Neighbours(index, other);
                })) << step << " " << index;
        }
    }
    for (unsigned long index = 0; index < kQkNumbers; ++index)
        EXPECT_EQ(times[index], kQkAttractLength) << index;
    // The path is the board's numbers, each once.
    std::set<unsigned long> path;
    for (unsigned long place = 0; place < kQkNumbers; ++place) {
        path.insert(xQkAttractPathIndex(place));
        if (place > 0)
            EXPECT_TRUE(Neighbours(xQkAttractPathIndex(place - 1), xQkAttractPathIndex(place))) << place;
    }
    EXPECT_EQ(path.size(), kQkNumbers);
}

} // namespace
