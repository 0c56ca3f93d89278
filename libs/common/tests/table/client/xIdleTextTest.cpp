/*
 * Checks the sentence that tells a player how many rounds he sat out. xIdleRoundsText sets the
 * number between a leading and a closing text, and uses the singular closing text instead when the
 * count is exactly 1 and a non-empty one was given.
 */
#include <gtest/gtest.h>

#include "common/table/client/xIdleText.h"

namespace {

TEST(xIdleTextTest, OneRoundTakesTheSingularWhereTheScriptHasOne)
{
    struct TCase {
        long rounds;
        const char* afterOne;
        const char* shown;
    };
    const TCase cases[] = {
        { 1, " round and lost your seat.", "You have sat out 1 round and lost your seat." },
        { 2, " round and lost your seat.", "You have sat out 2 rounds and lost your seat." },
        { 0, " round and lost your seat.", "You have sat out 0 rounds and lost your seat." },
        { 11, " round and lost your seat.", "You have sat out 11 rounds and lost your seat." },
        // A script without the singular keeps its one text.
        { 1, "", "You have sat out 1 rounds and lost your seat." },
        { 1, nullptr, "You have sat out 1 rounds and lost your seat." },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(xIdleRoundsText("You have sat out ", c.rounds, " rounds and lost your seat.", c.afterOne), c.shown)
            << c.rounds;
    // Null texts count as empty, so nothing but the number is left.
    EXPECT_EQ(xIdleRoundsText(nullptr, 3, nullptr, nullptr), "3");
}

} // namespace
