// The games' set-up test support: the options answer packet and the options
// script check, on the test game's options script.
#include <gtest/gtest.h>

#include <iterator>

#include "common/testing/GameSetupChecks.h"

namespace {

const char* const kScript = CASINO_TEST_DATA "/xrs/tg_options.xrs";

} // namespace

TEST(GameSetupChecksTest, OptionsAnswerHoldsTheCountThenOnePairAnItem)
{
    TOptionsAnswer answer({ { 1, 2 }, { 4, 1 } });
    EXPECT_EQ(answer.count, 2);
    long count = 0;
    ASSERT_EQ(answer.packet.GetItem("OptionsAnswer", KLONG, &count, KEND), 1);
    EXPECT_EQ(count, 2);
    long pairs[2][2] = {};
    for (auto& pair : pairs) {
        ASSERT_TRUE(answer.packet.NextItem(0));
        ASSERT_EQ(answer.packet.GetItem("Cntrl", KLONG, &pair[0], KLONG, &pair[1], KEND), 1);
    }
    EXPECT_EQ(pairs[0][0], 1);
    EXPECT_EQ(pairs[0][1], 2);
    EXPECT_EQ(pairs[1][0], 4);
    EXPECT_EQ(pairs[1][1], 1);
}

TEST(GameSetupChecksTest, OptionsScriptMustNameTheWindowAndDefineEveryChoice)
{
    const TTableOptionRow kOffered[] = { { 1, 2, ETableOption::BetLevel, 1, 0, 1 },
        { 1, 3, ETableOption::BetLevel, 2, 2, 3 } };
    EXPECT_TRUE(xOptionsScriptDefinesEveryChoice(kScript, "IDW_TGOPTIONS", kOffered, std::size(kOffered)));

    // The choice no button offers, another window, no script at all.
    const TTableOptionRow kRefused[] = { { 1, 9, ETableOption::BetLevel, 3, 4, 5 } };
    EXPECT_FALSE(xOptionsScriptDefinesEveryChoice(kScript, "IDW_TGOPTIONS", kRefused, std::size(kRefused)));
    EXPECT_FALSE(xOptionsScriptDefinesEveryChoice(kScript, "IDW_QJOPTIONS", kOffered, std::size(kOffered)));
    EXPECT_FALSE(xOptionsScriptDefinesEveryChoice(
        CASINO_TEST_DATA "/xrs/missing.xrs", "IDW_TGOPTIONS", kOffered, std::size(kOffered)));
}
