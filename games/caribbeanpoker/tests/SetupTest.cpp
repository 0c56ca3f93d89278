// How a caribbean stud table is set up: its limits script, the local server
// table of play for fun with its local jackpot, the options of a private
// table, and the plug-in's exports.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "CCaribbeanPokerClientTable.h"
#include "GamePlugin.h"
#include "TableFixture.h"
#include "common/game/xTableGameLoop.h"
#include "common/testing/GameSetupChecks.h"
#include "common/testing/TableGameLoopChecks.h"
#include "corekit/CKCBL.h"
#include "corekit/SGlobals.h"
#include "xCaribbeanPokerLimits.h"

namespace {

// Checks how a table gets its settings, from script to running table. A limits script is read into
// TVqLimits, xVqCreateLocalServer builds a table from such a script, and ParseTableOptions lays a
// player's choices over a table that already has its limits. Failures are checked by return value
// and by the reason left in xCurrentErrorText. The tests that create a local table first put a
// script where the creation looks for it, in xrs under the working directory.
const std::string kScripts = CASINO_TEST_DATA "/xrs/";
// The staged scripts are the ones in the data folder of the source tree, while kScripts holds
// variants written for these tests.
const std::string kStagedLimits = CASINO_TEST_DATA "/../../../../data/xrs/vq_limits.xrs";
const std::string kStagedOptions = CASINO_TEST_DATA "/../../../../data/xrs/vq_options.xrs";

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class CVqSetupTest : public CVqTableTest {};

} // namespace

TEST_F(CVqSetupTest, TheStagedLimitsScriptReads)
{
    TVqLimits limits;
    ASSERT_EQ(xVqReadLimits(kStagedLimits.c_str(), &limits), 1) << xCurrentErrorText();
    // The four values are two pairs of minimum and maximum: 5 to 100 and 10 to 200.
    EXPECT_EQ(std::vector<long>(limits.betLimits, limits.betLimits + kVqBetLimits),
        (std::vector<long> { 5, 100, 10, 200 }));
    EXPECT_EQ(std::vector<long>(limits.timeLimits, limits.timeLimits + kVqTimeLimits), (std::vector<long> { 20, 40 }));
    EXPECT_EQ(limits.optionsTimeOut, 30000);
    EXPECT_EQ(limits.jackpot.startValue, 5000);
    EXPECT_EQ(limits.jackpot.payoutLimit, 25000);
}

TEST_F(CVqSetupTest, OptionalLimitsFallBackToTheirDefaults)
{
    // This script holds only what the reader insists on, so the values checked below come from the
    // reader's defaults.
    TVqLimits limits;
    ASSERT_EQ(xVqReadLimits((kScripts + "required_only.xrs").c_str(), &limits), 1) << xCurrentErrorText();
    EXPECT_EQ(limits.optionsTimeOut, kVqOptionsTimeOutMs);
    EXPECT_EQ(limits.jackpot.startValue, 5000);
    EXPECT_EQ(limits.jackpot.payoutLimit, 25000);
    EXPECT_EQ(limits.jackpot.winFlush, 50);
    EXPECT_EQ(limits.jackpot.winFullHouse, 100);
    EXPECT_EQ(limits.jackpot.winFourOfAKind, 500);
    EXPECT_EQ(limits.jackpot.jackpotBet, 1);

    // The same structure is filled a second time, so a value the reader failed to take from the
    // script would still show the default of the first read.
    ASSERT_EQ(xVqReadLimits((kScripts + "every_item.xrs").c_str(), &limits), 1) << xCurrentErrorText();
    EXPECT_EQ(limits.betLimits[3], 75);
    EXPECT_EQ(limits.timeLimits[1], 25);
    EXPECT_EQ(limits.optionsTimeOut, 45000);
    EXPECT_EQ(limits.jackpot.startValue, 12345.5);
    // A limit written as 0 stays 0 and is not mistaken for a missing item, which would give 25000.
    EXPECT_EQ(limits.jackpot.payoutLimit, 0);
    EXPECT_EQ(limits.jackpot.winFlush, 75);
    EXPECT_EQ(limits.jackpot.winFullHouse, 150);
    EXPECT_EQ(limits.jackpot.winFourOfAKind, 750);
    EXPECT_EQ(limits.jackpot.jackpotBet, 2);
}

TEST_F(CVqSetupTest, ABadLimitsScriptIsRefusedWithItsReason)
{
    // Each script is paired with a part of the reason it must be refused with. A list that is too
    // short is reported like one that is missing, the pair (100, 1) fails because its minimum is
    // above its maximum, and 1e+300 is refused although a double can hold it.
    xExpectLimitsScriptsRefused<TVqLimits, long>(kScripts,
        {
            { "missing.xrs", "does not load" },
            { "no_data_chunk.xrs", "has no Data chunk" },
            { "no_betlimits.xrs", "BETLIMITS missing" },
            { "short_betlimits.xrs", "BETLIMITS missing" },
            { "no_timelimits.xrs", "TIMELIMITS missing" },
            { "minimum_above_maximum.xrs", "BETLIMITS pair 1 (100, 1) is no limit" },
            { "no_decision_time.xrs", "TIMELIMITS holds 0 seconds" },
            { "negative_jackpot_win.xrs", "WIN_FLUSH -50 is no amount" },
            { "huge_jackpot.xrs", "JACKPOT_STARTVALUE 1e+300 is no amount" },
        },
        xVqReadLimits, &TVqLimits::optionsTimeOut, 1);
}

TEST_F(CVqSetupTest, TheLocalServerTableOfPlayForFunComesFromTheLimitsScript)
{
    std::filesystem::create_directories("xrs");
    // copy_file without an overwrite option fails when the target exists, so the working directory
    // must not still hold the script of another test.
    std::filesystem::copy_file(kScripts + "every_item.xrs", "xrs/vq_limits.xrs");
    // The log flag is what the check of logStatus below looks for.
    const TGameFlags flags = xDecodeGameFlags(kGameFlagCreated | kGameFlagLog);
    CCaribbeanPokerServerTable* table = xVqCreateLocalServer(local, kVqTestTableId, flags);
    ASSERT_NE(table, nullptr) << xCurrentErrorText();
    EXPECT_EQ(table->betLimits[3], 75);
    EXPECT_EQ(table->timeLimits[0], 15);
    EXPECT_EQ(table->localJackpot, 1);
    EXPECT_EQ(table->GetMegaJPSize(), 12345.5);
    EXPECT_EQ(table->jackpot.jackpotBet, 2);
    EXPECT_EQ(table->GetOptionsTimeOut(), 45000);
    // The table is reserved for the player who creates it.
    EXPECT_EQ(table->GetReserveId(), local);
    EXPECT_EQ(table->maxTimeOuts, kVqMaxTimeOuts);
    EXPECT_EQ(table->logStatus, 1);
    EXPECT_EQ(table->betTimeout, kVqBetSeconds);
    // One pass shows that the table can run with what the script gave it, not merely that its
    // fields are filled.
    EXPECT_EQ(table->ServerHandler(), 1) << xCurrentErrorText();
    // The caller owns the table that was created: it is first closed with ExitTable and then
    // deleted.
    table->ExitTable();
    delete table;
}

TEST_F(CVqSetupTest, WithOnlyTheNeededLimitsTheJackpotStandsAt5000)
{
    std::filesystem::create_directories("xrs");
    std::filesystem::copy_file(kScripts + "required_only.xrs", "xrs/vq_limits.xrs");
    CCaribbeanPokerServerTable* table = xVqCreateLocalServer(local, kVqTestTableId, xDecodeGameFlags(0));
    ASSERT_NE(table, nullptr) << xCurrentErrorText();
    EXPECT_EQ(table->GetMegaJPSize(), 5000);
    // The flush pays the default of 50, which shows that the jackpot's amounts have reached the
    // seats as well as the table.
    EXPECT_EQ(table->players[0]->PayJackpot(WIN_FLUSH), 50);
    EXPECT_EQ(table->jackpot.payoutLimit, 25000);
    EXPECT_EQ(table->jackpot.jackpotBet, 1);
    table->ExitTable();
    delete table;
}

TEST_F(CVqSetupTest, NoLocalServerTableWithoutItsTimeLimits)
{
    std::filesystem::create_directories("xrs");
    std::filesystem::copy_file(kScripts + "no_timelimits.xrs", "xrs/vq_limits.xrs");
    // A script that cannot be read gives no table at all, and the reader's own reason is still
    // there for the caller to show.
    EXPECT_EQ(xVqCreateLocalServer(local, kVqTestTableId, xDecodeGameFlags(0)), nullptr);
    EXPECT_NE(xCurrentErrorText().find("TIMELIMITS missing"), std::string::npos) << xCurrentErrorText();
}

TEST_F(CVqSetupTest, AFailingServerPassEndsTheGameAsAFailure)
{
    Start("");
    // A table state the round machine does not know makes its pass fail.
    server.roundState = kRoundGame;
    server.gameState = 4;
    CCaribbeanPokerClientTable client;
    // The loop must turn the failed pass into a failed game and keep the error text of the handler
    // that failed.
    EXPECT_EQ(xRunTableGame(client, &server, nullptr, 0, xVqLoopRules()), kGameResultFailed);
    EXPECT_NE(xCurrentErrorText().find("GameHandler failed"), std::string::npos) << xCurrentErrorText();
    // The table goes back to a known state before the fixture finishes with it.
    server.gameState = kVqStateDeal;
}

TEST_F(CVqSetupTest, TableOptionsChooseTheLimitsTheTimeAndTheOwner)
{
    Start("");
    // The owner is taken from the reservation, so it has to be set before the options are read.
    server.SetReserveId(local);
    // Choice 116 picks the second pair of bet limits, 10 to 200, and choice 121 the second
    // decision time, 40 seconds. Choice 113 makes the player for whom the table is reserved its
    // owner.
    TOptionsAnswer options({ { kVqGroupOwner, 113 }, { kVqGroupBetLevel, 116 }, { kVqGroupTime, 121 } });
    // Starts at a value other than 0, so that the 0 checked afterwards must have been written by
    // the call.
    long rejected = 7;
    ASSERT_EQ(ParseTableOptions(&options.packet, options.count, &rejected, &server), 1) << xCurrentErrorText();
    EXPECT_EQ(rejected, 0);
    EXPECT_EQ(server.minTable, 10);
    EXPECT_EQ(server.maxTable, 200);
    EXPECT_EQ(server.decisionTime, 40);
    EXPECT_EQ(server.betTimeout, kVqOptionsBetSeconds);
    EXPECT_EQ(server.tableOwner, local);
}

TEST_F(CVqSetupTest, UnansweredOptionGroupsLeaveTheDefaults)
{
    Start("");
    // Owner choice 111 sets no owner, group 500 is not one of the table's groups, and 117 changes
    // no bet limit. None of them counts as an error or as a rejection; the table simply keeps what
    // it had.
    TOptionsAnswer options({ { kVqGroupOwner, 111 }, { 500, 1 }, { kVqGroupBetLevel, 117 } });
    long rejected = 7;
    ASSERT_EQ(ParseTableOptions(&options.packet, options.count, &rejected, &server), 1);
    EXPECT_EQ(rejected, 0);
    EXPECT_EQ(server.minTable, kVqMinTable);
    EXPECT_EQ(server.maxTable, kVqMaxTable);
    EXPECT_EQ(server.decisionTime, kVqDecisionSeconds);
    EXPECT_EQ(server.betTimeout, kVqBetSeconds);
    EXPECT_EQ(server.tableOwner, 0u);
}

TEST_F(CVqSetupTest, TheOptionsScriptNamesItsControlsAndItsWindow)
{
    EXPECT_TRUE(xOptionsScriptDefinesEveryChoice(
        kStagedOptions.c_str(), "IDW_VQOPTIONS", kVqOptionTable, std::size(kVqOptionTable)));
}

TEST_F(CVqSetupTest, TheLoopRulesOfCaribbeanStud)
{
    xExpectTableGameLoop(xVqLoopRules(),
        { kGameResultFailed, kGameResultFailed, kTableGameLinkLostText, kGameResultFailed, kTableGameLinkLostText });
}

#ifdef CASINO_GAME_PLUGIN
// Without its scripts the entry stops at the client table's start, before
// the local server table (whose limits script is tested above).
TEST_F(CVqSetupTest, ThePlugInExportsItsEntryAndStopsWithoutItsScripts)
{
    TGamePlugIn plugIn;
    ASSERT_TRUE(xOpenGamePlugIn(CASINO_GAME_PLUGIN, "xVqPlugin", &plugIn));
    // The entry takes the name as a writable character pointer, which a string literal cannot be
    // passed as.
    char name[] = "local";
    EXPECT_EQ(plugIn.entry(static_cast<long>(local), kVqTestTableId, nullptr, nullptr, name, nullptr, nullptr,
                  kGameFlagCreated),
        kGameResultFailed);
    EXPECT_NE(xCurrentErrorText().find("InitTable"), std::string::npos) << xCurrentErrorText();
}
#endif
