// Keno's limits script: the staged one reads and holds the table's own pay
// table, and every damaged one is refused with its reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CKenoServer.h"
#include "common/testing/CScriptedTableClient.h"
#include "common/testing/GameSetupChecks.h"
#include "corekit/testing/TestGlobals.h"
#include "xKenoLimits.h"
#include "xKenoPayTable.h"

namespace {

// Adjacent string literals are joined at compile time, so CASINO_TEST_DATA has to be a literal
// itself. The closing slash lets a bare script name follow directly.
const std::string kScripts = CASINO_TEST_DATA "/xrs/";
// Climbs four folders from the test data to the source tree's data/xrs, so it reads the limits
// script kept there, not a copy among the test data.
const std::string kStagedLimits = CASINO_TEST_DATA "/../../../../data/xrs/qk_limits.xrs";

class CKenoLimitsTest : public CGlobalsTest { };

} // namespace

TEST_F(CKenoLimitsTest, TheStagedScriptHoldsTheTablesOwnLimits)
{
    TQkLimits limits;
    // An assertion rather than an expectation: after a failed read the comparisons below would
    // work on limits that were never filled.
    ASSERT_EQ(xQkReadLimits(kStagedLimits.c_str(), &limits), 1) << xCurrentErrorText();
    double payTable[kQkPayTableSize];
    xQkDefaultPayTable(payTable);
    // Copied into vectors because == on two arrays would compare their addresses. The doubles must
    // match exactly, with no tolerance.
    EXPECT_EQ(std::vector<double>(limits.payTable, limits.payTable + kQkPayTableSize),
        std::vector<double>(payTable, payTable + kQkPayTableSize));
    EXPECT_EQ(std::vector<double>(limits.values, limits.values + kQkValues),
        std::vector<double>(kQkDefaultValues, kQkDefaultValues + kQkValues));
    EXPECT_EQ(std::vector<unsigned long>(limits.playTimes, limits.playTimes + kQkPlayLengths),
        std::vector<unsigned long>(kQkDefaultPlayTimes, kQkDefaultPlayTimes + kQkPlayLengths));
    EXPECT_EQ(std::vector<unsigned long>(limits.roundSpeeds, limits.roundSpeeds + kQkSpeeds),
        std::vector<unsigned long>(kQkDefaultRoundSpeeds, kQkDefaultRoundSpeeds + kQkSpeeds));
    EXPECT_EQ(limits.valueDefaultIndex, kQkDefaultValueIndex);
    EXPECT_EQ(limits.optionsTimeOut, 30000);
    EXPECT_FALSE(limits.showOtherCash);

    CKenoServer table;
    xQkApplyLimits(table, limits);
    EXPECT_EQ(table.values[2], 2.0);
    // The index takes the value's index, the picks and the hits: at value index 1, ten hits of ten
    // picks pay 25000.
    EXPECT_EQ(table.payTable[xQkPayIndex(1, 10, 10)], 25000.0);
    EXPECT_EQ(table.GetOptionsTimeOut(), 30000);
}

TEST_F(CKenoLimitsTest, DamagedScriptsAreRefused)
{
    // Each script is paired with the reason expected for it. A list that is too short or holds a
    // non-number counts as missing, while a number out of range is quoted, as 1.005 is for not
    // being whole cents.
    xExpectLimitsScriptsRefused(kScripts,
        {
            { "missing.xrs", "does not load" },
            { "no_data_chunk.xrs", "has no Data chunk" },
            { "no_roundspeed.xrs", "ROUNDSPEED missing" },
            { "roundspeed_zero.xrs", "ROUNDSPEED holds 0" },
            { "values_off_cents.xrs", "VALUES holds 1.005" },
            { "values_zero.xrs", "VALUES holds 0.000000" },
            { "values_short.xrs", "VALUES missing" },
            { "default_index_3.xrs", "VALUEDEFAULTINDEX holds 3" },
            { "playtimes_zero.xrs", "PLAYTIMES holds 0" },
            { "playtimes_huge.xrs", "PLAYTIMES holds 1001" },
            { "paytable_negative.xrs", "PAYTABLE entry 11 holds -7.5" },
            { "paytable_too_large.xrs", "PAYTABLE entry 11 holds 65536" },
            { "paytable_short.xrs", "PAYTABLE missing" },
            { "paytable_not_a_number.xrs", "PAYTABLE missing" },
            { "timeout_negative.xrs", "OPTIONSTIMEOUT holds -1" },
        },
        xQkReadLimits, &TQkLimits::valueDefaultIndex, 7ul);
}
