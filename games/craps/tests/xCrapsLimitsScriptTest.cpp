// How a craps table is set up: its limits script (each level checked against
// what a table text carries) and the options of a private table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TableFixture.h"
#include "common/testing/GameSetupChecks.h"
#include "xCrapsLimitsScript.h"

namespace {

const std::string kScripts = CASINO_TEST_DATA "/xrs/";
const std::string kStagedLimits = CASINO_TEST_DATA "/../../../../data/xrs/jz_limits.xrs";

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class CJzSetupTest : public CJzTableTest { };

} // namespace

TEST_F(CJzSetupTest, TheStagedLimitsScriptReadsAndEveryLevelTravels)
{
    TJzLimitsScript limits;
    ASSERT_EQ(xJzReadLimits(kStagedLimits.c_str(), &limits), 1) << xCurrentErrorText();
    EXPECT_EQ(
        std::vector<long>(limits.timeLimits, limits.timeLimits + kJzTimeLimits), (std::vector<long> { 20, 30, 45 }));
    // The limits lie in one flat array, level after level: a bare index is the first level, and
    // adding kJzLimits or twice that reaches the second or third.
    EXPECT_EQ(limits.betLimits[kJzMinBet], 1);
    EXPECT_EQ(limits.betLimits[kJzLimits + kJzMaxBet], 500);
    EXPECT_EQ(limits.betLimits[2 * kJzLimits + kJzMaxCESplit], 500);
}

TEST_F(CJzSetupTest, ABadLimitsScriptIsRefusedWithItsReason)
{
    // Each reason is only a part of the expected error text, which is why it is searched for below
    // and not compared whole.
    const struct {
        const char* file;
        const char* reason;
    } kBad[] = {
        { "missing.xrs", "does not load" },
        { "no_data_chunk.xrs", "has no Data chunk" },
        { "no_betlimits.xrs", "BETLIMITS missing" },
        { "short_betlimits.xrs", "BETLIMITS missing" },
        { "short_timelimits.xrs", "TIMELIMITS missing" },
        { "no_bet_time.xrs", "TIMELIMITS holds 0 seconds" },
        { "negative_limit.xrs", "BETLIMITS level 3 holds -25 as limit 12" },
        { "minimum_above_maximum.xrs", "BETLIMITS level 1 has a minimum of 200 above its maximum of 100" },
        { "horn_beyond_a_text.xrs", "BETLIMITS level 2 lets Horn 2 reach 18600.0, more than a table text carries" },
        { "odds_beyond_a_text.xrs",
            "BETLIMITS level 3 lets Passline odds reach 18000.0, more than a table text carries" },
    };
    for (const auto& row : kBad) {
        TJzLimitsScript limits;
        // A marker value: a refused script must leave the caller's limits untouched, so 77 has to
        // be there after the failed read.
        limits.timeLimits[0] = 77;
        EXPECT_EQ(xJzReadLimits((kScripts + row.file).c_str(), &limits), 0) << row.file;
        EXPECT_NE(xCurrentErrorText().find(row.reason), std::string::npos) << row.file << ": " << xCurrentErrorText();
        EXPECT_EQ(limits.timeLimits[0], 77) << row.file;
    }
}

TEST_F(CJzSetupTest, TheScriptsLimitsReachTheTable)
{
    TJzLimitsScript limits;
    ASSERT_EQ(xJzReadLimits((kScripts + "three_levels.xrs").c_str(), &limits), 1) << xCurrentErrorText();
    // A bare table is enough here, since the limits are read straight back without starting a
    // round.
    CCrapsServerTable table;
    xJzApplyLimits(table, limits);
    EXPECT_EQ(table.GetBetLimit(kJzLimits + kJzMaxHorn2And12), 25);
    EXPECT_EQ(table.GetTimeLimit(2), 30);
}

TEST_F(CJzSetupTest, TheOptionsChooseTheOwnerTheBetLevelAndTheBetTime)
{
    // The fixture's three levels are identical, so a change of level would not show. Maximums of
    // 300 and 400 tell the second and third apart, and read back in tenths as 3000 and 4000.
    long levels[kJzBetLimits];
    std::copy(kJzTestBetLimits, kJzTestBetLimits + kJzBetLimits, levels);
    levels[kJzLimits + kJzMaxBet] = 300;
    levels[2 * kJzLimits + kJzMaxBet] = 400;
    Start([&levels](CCrapsServerTable& table) { table.SetBetLimits(levels); });
    // The owner choice is checked against this id: 113 makes the local player the owner, while 111
    // further down leaves the owner at 0.
    server.SetReserveId(local);
    const long betTimeout = server.betTimeout;
    // Choice 116 selects bet level 1, counted from 0, and 122 the last of the three bet times, 45
    // seconds.
    TOptionsAnswer options({ { kJzGroupOwner, 113 }, { kJzGroupBetLevel, 116 }, { kJzGroupTime, 122 } });
    // Starts at a value other than 0, so that the check below proves the parser wrote it.
    long rejected = 7;
    ASSERT_EQ(ParseTableOptions(&options.packet, options.count, &rejected, &server), 1) << xCurrentErrorText();
    EXPECT_EQ(rejected, 0);
    EXPECT_EQ(server.betLevel, 1);
    EXPECT_EQ(server.limits.Limit(kJzMaxBet), 3000);
    EXPECT_EQ(server.betTimeout, 45);
    EXPECT_EQ(server.tableOwner, local);

    // The pair with group 500 sits ahead of the bet level on purpose: parsing must still succeed
    // and go on to apply level 2.
    TOptionsAnswer others({ { kJzGroupOwner, 111 }, { 500, 1 }, { kJzGroupBetLevel, 117 }, { kJzGroupTime, 125 } });
    // Undoes the 45 seconds of the first answer, so that the later check compares with the time
    // the table started with.
    server.betTimeout = betTimeout;
    ASSERT_EQ(ParseTableOptions(&others.packet, others.count, &rejected, &server), 1);
    EXPECT_EQ(server.betLevel, 2);
    EXPECT_EQ(server.limits.Limit(kJzMaxBet), 4000);
    // A time choice that is none leaves the bet time as it was.
    EXPECT_EQ(server.betTimeout, betTimeout);
    EXPECT_EQ(server.tableOwner, 0u);
}

// Looks at a table fresh from its constructor, without Start, so nothing from the fixture's limits
// can hide a wrong default.
TEST_F(CJzSetupTest, TheTableStartsWithTheDefaultLimitsAndTheFirstOptions)
{
    CCrapsServerTable table;
    double limits[kJzLimits];
    table.limits.GetLimits(limits);
    // Both arrays are copied into vectors because comparing the arrays themselves would compare
    // addresses.
    EXPECT_EQ(std::vector<double>(limits, limits + kJzLimits),
        std::vector<double>(kJzDefaultLimits, kJzDefaultLimits + kJzLimits));
    EXPECT_EQ(table.gameState, kJzStateNewGame);
    EXPECT_EQ(table.comeOutRoll, 1);
    EXPECT_EQ(table.newShooterWanted, 1);
    // The shooter is a seat number, as PlayRoll uses it, so -1 means that no seat has the dice
    // yet.
    EXPECT_EQ(table.shooter, -1);
    EXPECT_EQ(table.GetSlotCount(), 4);
    EXPECT_STREQ(table.GetTableType(), "MJZ");
}
