// Picks by mouse: one number a press, where the press lands, and only a
// picked number once the picks are full.
#include <gtest/gtest.h>

#include "CKenoPickLatch.h"

TEST(CKenoPickLatchTest, APressPicksOnceWhereItLands)
{
    const struct {
        const char* name;
        long mode;
        long number;
        long state;
        long clicked;
    } cases[] = {
        { "any number", CKenoPickLatch::kPickAny, 17, 0, 17 },
        { "a picked one in any mode", CKenoPickLatch::kPickAny, 79, 1, 79 },
        { "full picks, a picked one", CKenoPickLatch::kPickPicked, 4, 1, 4 },
        { "full picks, an unpicked one", CKenoPickLatch::kPickPicked, 4, 0, -1 },
        { "full picks, a hit one", CKenoPickLatch::kPickPicked, 4, 2, -1 },
        { "a board that takes nothing", CKenoPickLatch::kPickNone, 4, 0, -1 },
        { "the background", CKenoPickLatch::kPickAny, -1, 0, -1 },
        { "past the board", CKenoPickLatch::kPickAny, 80, 0, -1 },
    };
    for (const auto& c : cases) {
        CKenoPickLatch latch;
        EXPECT_EQ(latch.Pass(c.mode, c.number, c.state, false), -1) << c.name;
        EXPECT_EQ(latch.Pass(c.mode, c.number, c.state, true), c.clicked) << c.name;
        // Held: nothing more, here or on another number.
        for (int frame = 0; frame < 3; ++frame)
            EXPECT_EQ(latch.Pass(CKenoPickLatch::kPickAny, 30, 0, true), -1) << c.name;
        // Released and pressed again: one more pick.
        EXPECT_EQ(latch.Pass(CKenoPickLatch::kPickAny, 30, 0, false), -1) << c.name;
        EXPECT_EQ(latch.Pass(CKenoPickLatch::kPickAny, 30, 0, true), 30) << c.name;
    }
}
