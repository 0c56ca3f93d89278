// How a roulette table is set up: the limits scripts, the local server
// table of play for fun of each variant, the plug-in's exports and the
// variant its table id chooses, and roulette's departures from the frame's
// loop.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "CFrenchRouletteClientTable.h"
#include "CRouletteClientTable.h"
#include "GamePlugin.h"
#include "TableFixture.h"
#include "common/game/xTableGameLoop.h"
#include "common/testing/GameSetupChecks.h"
#include "common/testing/TableGameLoopChecks.h"
#include "corekit/SGlobals.h"
#include "corekit/xErrorf.h"
#include "xRouletteLimits.h"

namespace {

// CASINO_TEST_DATA has to be a string literal, since the folder is joined to it at compile time.
// These scripts are written for the tests; the ones under kStaged are the staged limits
// themselves.
const std::string kScripts = CASINO_TEST_DATA "/xrs/";
const std::string kStaged = CASINO_TEST_DATA "/../../../../data/xrs/";

// Adds nothing to the American fixture but gives these tests a suite name of their own.
class CWqSetupTest : public CWqAmericanTest { };

// Copies an array into a vector so that EXPECT_EQ compares and prints its elements. Two bare
// pointers would be compared by address. The caller must pass a count the array really holds.
std::vector<long> Values(const long* values, long count)
{
    return std::vector<long>(values, values + count);
}

} // namespace

TEST_F(CWqSetupTest, TheStagedLimitsScriptsRead)
{
    const struct {
        const char* file;
        // The expected single zero payback. Only the French script switches it on.
        long partage;
    } kRows[] = { { "wq_limits.xrs", 0 }, { "euro_limits.xrs", 0 }, { "fwq_limits.xrs", 1 } };
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.file);
        TWqLimits limits;
        ASSERT_EQ(xWqReadLimits((kStaged + row.file).c_str(), &limits), 1) << xCurrentErrorText();
        // The first seven values are level 1, in the order MinTable, MaxTable, MinNr, MaxNr,
        // MinExtern, MaxEven, Max2to1. A straight bet may thus be 1 to 25 on a table of 5 to 500.
        EXPECT_EQ(Values(limits.betLimits, 7), (std::vector<long> { 5, 500, 1, 25, 5, 250, 200 }));
        EXPECT_EQ(limits.hasExtBetLimits, 1);
        EXPECT_EQ(Values(limits.betTimes, 3), (std::vector<long> { 20, 30, 45 }));
        EXPECT_EQ(limits.singleZeroPayback, row.partage);
        // In milliseconds, so 30 seconds, while the bet times above are whole seconds.
        EXPECT_EQ(limits.optionsTimeOut, 30000);
    }
}

TEST_F(CWqSetupTest, OptionalItemsFallBackToTheirDefaults)
{
    TWqLimits limits;
    // This script holds just the required items, so the values checked next come from the reader's
    // defaults.
    ASSERT_EQ(xWqReadLimits((kScripts + "required_only.xrs").c_str(), &limits), 1) << xCurrentErrorText();
    EXPECT_EQ(limits.hasExtBetLimits, 0);
    EXPECT_EQ(limits.singleZeroPayback, 0);
    EXPECT_EQ(limits.optionsTimeOut, kWqOptionsTimeOutMs);
    // Three levels of seven values each make 21, so index 20 is the last one, Max2to1 of level 3.
    // Reading it shows that the whole array arrived.
    EXPECT_EQ(limits.betLimits[20], 800);
    // The same struct is read into again, so the defaults left by the first script must all give
    // way to the values of the second.
    ASSERT_EQ(xWqReadLimits((kScripts + "every_item.xrs").c_str(), &limits), 1) << xCurrentErrorText();
    EXPECT_EQ(Values(limits.extBetLimits, kWqExtBetLimits), Values(kWqTestExtLimits, kWqExtBetLimits));
    EXPECT_EQ(limits.hasExtBetLimits, 1);
    EXPECT_EQ(limits.singleZeroPayback, 1);
    EXPECT_EQ(limits.optionsTimeOut, 45000);
    EXPECT_EQ(Values(limits.betTimes, 3), (std::vector<long> { 15, 25, 35 }));
}

TEST_F(CWqSetupTest, ABadLimitsScriptIsRefusedWithItsReason)
{
    // An item of the wrong shape, such as too few values or a fraction, is reported as missing,
    // the same as one that is absent. Levels and limits in these messages count from 1, so "limit
    // 5" of EXTBETLIMITS is index 4. The 15 numbers there are five for each of three levels. 4096
    // is the first stake refused as too large, which is why a limit of exactly 4096 fails too.
    xExpectLimitsScriptsRefused<TWqLimits, long>(kScripts,
        {
            { "missing.xrs", "does not load" },
            { "no_data_chunk.xrs", "has no Data chunk" },
            { "no_betlimits.xrs", "BETLIMITS missing" },
            { "short_betlimits.xrs", "BETLIMITS missing" },
            { "fraction_limit.xrs", "BETLIMITS missing" },
            { "no_timelimits.xrs", "TIMELIMITS missing" },
            { "two_timelimits.xrs", "TIMELIMITS missing" },
            { "zero_seconds.xrs", "TIMELIMITS holds 0 seconds" },
            { "negative_limit.xrs", "BETLIMITS level 2: MinNr -2 is no amount" },
            { "minimum_above_maximum.xrs", "BETLIMITS level 3: MinNr 500 is above MaxNr 400" },
            { "huge_straight.xrs", "BETLIMITS level 3: MaxNr 4096 allows a stake of 4096 or more" },
            { "huge_even_chance.xrs", "BETLIMITS level 1: MaxEven 5000 allows a stake of 4096 or more" },
            { "huge_six_line.xrs", "EXTBETLIMITS level 3: limit 5 (4100) allows a stake of 4096 or more" },
            { "short_extbetlimits.xrs", "does not hold 15 whole numbers" },
        },
        xWqReadLimits, &TWqLimits::optionsTimeOut, 1);
}

TEST_F(CWqSetupTest, TheLocalServerTableOfEachVariantComesFromItsLimitsScript)
{
    // The folder is made as xrs while the table asks for Xrs/, so where the file system tells case
    // apart the lookup has to bridge the difference.
    std::filesystem::create_directories("xrs");
    std::filesystem::copy_file(kScripts + "every_item.xrs", "xrs/every_item.xrs");
    const struct {
        EWqVariant variant;
        const char* type;
        // All three variants read the same script, which sets the payback to 1. The American table
        // still answers 0, so the variant has the last word over the script.
        long partage;
    } kRows[] = { { EWqVariant::American, "MWQ", 0 }, { EWqVariant::European, "MEURO", 1 },
        { EWqVariant::French, "MFWQ", 1 } };
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.type);
        const TGameFlags flags = xDecodeGameFlags(kGameFlagCreated | kGameFlagLog);
        CRouletteServerTable* table
            = xWqCreateLocalServer(row.variant, "Xrs/every_item.xrs", local, xWqTestTableId(row.variant), flags);
        ASSERT_NE(table, nullptr) << xCurrentErrorText();
        EXPECT_STREQ(table->GetTableType(), row.type);
        EXPECT_EQ(Values(table->betLimits, kWqBetLimits), Values(kWqTestBetLimits, kWqBetLimits));
        EXPECT_EQ(table->hasExtBetLimits, 1);
        EXPECT_EQ(table->limits.extendedFlag, 1);
        EXPECT_EQ(Values(table->betTimes, 3), (std::vector<long> { 15, 25, 35 }));
        EXPECT_EQ(table->GetSingleZeroPayback(), row.partage);
        EXPECT_EQ(table->GetOptionsTimeOut(), 45000);
        // The local player who opened the table is the one it is reserved for.
        EXPECT_EQ(table->GetReserveId(), local);
        EXPECT_EQ(table->maxTimeOuts, kWqMaxTimeOuts);
        EXPECT_EQ(table->logStatus, 1);
        // One pass of the handler shows that the new table can run, not just that its values were
        // copied.
        EXPECT_EQ(table->ServerHandler(), 1) << xCurrentErrorText();
        // The caller owns the table: it is left first and deleted after, before the next variant's
        // table is made.
        table->ExitTable();
        delete table;
    }
    // A script that does not load yields no table at all, so there is nothing to delete here; the
    // reason is left in the error text.
    EXPECT_EQ(xWqCreateLocalServer(EWqVariant::French, "Xrs/none.xrs", local, 1100001, xDecodeGameFlags(0)), nullptr);
    EXPECT_NE(xCurrentErrorText().find("does not load"), std::string::npos) << xCurrentErrorText();
}

TEST_F(CWqSetupTest, TheServerVariantsAnswerTheirOperations)
{
    CRouletteServerTable american;
    CEuroserverRouletteServerTable european;
    CFrenchserverRouletteServerTable french;
    const struct {
        CRouletteServerTable* table;
        const char* name;
        // 36 numbers with 0 and 00 make 38 pockets; with a single 0 they make 37.
        long pockets;
        const char* debug;
        const char* limits;
        // The first id of the variant's range. The plug-in test starts its tables a little above
        // it, as with 1010005 over 1010000.
        long base;
        // The answers of three calls in a row. The French wheel turns the other way each time,
        // starting with 1; the others stay at 0. The sequence holds only for a table that has not
        // spun yet, so the tables are made fresh for this test.
        std::vector<long> directions;
    } kRows[] = {
        { &american, "Roulette", 38, "wqserver_debugoptions.cfg", "wq_limits.xrs", 1010000, { 0, 0, 0 } },
        { &european, "EuroRoulette", 37, "euroserver_debugoptions.cfg", "euro_limits.xrs", 2010000, { 0, 0, 0 } },
        { &french, "French Roulette", 37, "fwqserver_debugoptions.cfg", "fwq_limits.xrs", 1100000, { 1, 0, 1 } },
    };
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.name);
        EXPECT_STREQ(row.table->GetGameName(), row.name);
        EXPECT_EQ(row.table->GetPocketCount(), row.pockets);
        EXPECT_STREQ(row.table->GetDebugOptionsFile(), row.debug);
        EXPECT_STREQ(row.table->GetLimitsFile(), row.limits);
        EXPECT_EQ(row.table->GetBaseTableId(), row.base);
        // Every table is told to pay back, but only those with 37 pockets take it. With 38 the
        // setting stays 0.
        row.table->SetSingleZeroPayback(1);
        EXPECT_EQ(row.table->GetSingleZeroPayback(), row.pockets == 37 ? 1 : 0);
        std::vector<long> directions;
        for (int i = 0; i < 3; ++i)
            directions.push_back(row.table->NextWheelDirection());
        EXPECT_EQ(directions, row.directions);
    }
}

TEST_F(CWqSetupTest, TheClientVariantsAnswerTheirOperations)
{
    const struct {
        EWqVariant variant;
        const char* main;
        const char* options;
        // drop0 and drop1 are the answers for the arguments 0 and 1. Only the French client tells
        // them apart, with 40 and 60 frames.
        long pockets, spin, drop0, drop1;
    } kRows[] = {
        { EWqVariant::American, "xrs/wq_main.xrs", "Xrs/wq_options.xrs", 38, 19, 36, 36 },
        { EWqVariant::European, "xrs/euro_main.xrs", "Xrs/euro_options.xrs", 37, 19, 36, 36 },
        { EWqVariant::French, "xrs/fwq_main.xrs", "Xrs/fwq_options.xrs", 37, 31, 40, 60 },
    };
    for (const auto& row : kRows) {
        // The caller owns the new client and deletes it at the end of the row.
        CRouletteClientTable* client = xWqNewClientTable(row.variant);
        ASSERT_NE(client, nullptr);
        EXPECT_EQ(client->Variant().variant, row.variant);
        EXPECT_STREQ(client->GetMainScript(), row.main);
        EXPECT_STREQ(client->GetOptionsScript(), row.options);
        EXPECT_EQ(client->GetPocketCount(), row.pockets);
        EXPECT_EQ(client->GetSpinFrameCount(), row.spin);
        EXPECT_EQ(client->GetDropFrameCount(0), row.drop0);
        EXPECT_EQ(client->GetDropFrameCount(1), row.drop1);
        // From here on the answers are the same for each variant, so they are written out instead
        // of taking a column.
        EXPECT_EQ(client->GetStraightPosition(0), 182);
        EXPECT_EQ(client->GetTablePictureId(), 10300);
        EXPECT_EQ(client->GetLayoutMapId(), 10301);
        EXPECT_EQ(client->GetSlotCount(), kWqSeats);
        delete client;
    }
}

TEST_F(CWqSetupTest, AFailingLocalServerEndsTheGameAsAFailure)
{
    Start({});
    // The server is put in the middle of a round at step 9, which its handler does not know, so
    // the first pass of the loop fails.
    server.roundState = kRoundGame;
    server.gameState = 9;
    CRouletteClientTable client;
    EXPECT_EQ(xRunTableGame(client, &server, nullptr, 0, xWqLoopRules(client)), kGameResultFailed);
    // The result alone does not say what failed; the text shows that it was the handler and not
    // the set-up.
    EXPECT_NE(xCurrentErrorText().find("GameHandler failed"), std::string::npos) << xCurrentErrorText();
    // Puts a real step back, so that whatever still uses the table when the test ends does not
    // meet step 9.
    server.gameState = kWqStepSpin;
}

TEST_F(CWqSetupTest, TheLoopRulesOfRoulette)
{
    CRouletteClientTable american;
    xExpectTableGameLoop(xWqLoopRules(american),
        { kGameResultFailed, kGameResultLeft, nullptr, kGameResultLeft,
            "You were disconnected. Please restart the casino and replay the game from the crashed location!" });
    // The French table's windows have their pass before the client table's.
    CFrenchRouletteClientTable french;
    // Only the presence of the hook is checked; it is not called here. The cast is written out so
    // that the hook is tested as a truth value.
    ASSERT_TRUE(static_cast<bool>(xWqLoopRules(french).beforeClient));
}

#ifdef CASINO_GAME_PLUGIN
TEST_F(CWqSetupTest, ThePlugInChoosesTheVariantByTheTableId)
{
    TGamePlugIn plugIn;
    ASSERT_TRUE(xOpenGamePlugIn(CASINO_GAME_PLUGIN, "xWqPlugin", &plugIn));
    char name[] = "local";
    // Only the table id and the flags matter to these checks, so the other arguments are fixed
    // here.
    const auto run = [&](long tableId, long flags) {
        return plugIn.entry(static_cast<long>(local), tableId, nullptr, nullptr, name, nullptr, nullptr, flags);
    };
    // A table id of no variant ends before any table exists.
    for (long tableId : { 1009999L, 1020000L, 3010000L, 0L }) {
        // 1009999 is one below the first American id, and 1020000 is ten thousand above it, so the
        // range is tested on both sides.
        EXPECT_EQ(run(tableId, kGameFlagCreated), kGameResultFailed) << tableId;
        EXPECT_NE(xCurrentErrorText().find("Illegal variant of game"), std::string::npos) << xCurrentErrorText();
    }
    // Every variant's table starts; this build stops at its client table.
    for (long tableId : { 1010005L, 2010005L, 1100005L }) {
        // Overwrites the last error. Without it the InitTable text of the previous id could
        // satisfy the check below even if this run reported nothing.
        xErrorf("%s", "before");
        // The result is the same as for an illegal id; only the error text shows that the variant
        // was accepted and the start got further.
        EXPECT_EQ(run(tableId, kGameFlagCreated), kGameResultFailed);
        EXPECT_NE(xCurrentErrorText().find("InitTable"), std::string::npos) << xCurrentErrorText();
    }
    // A table the player created is restored like any other: the entry goes
    // on to the table instead of refusing the flags together.
    xErrorf("%s", "before");
    EXPECT_EQ(run(2010005, kGameFlagCreated | kGameFlagRestore), kGameResultFailed);
    EXPECT_NE(xCurrentErrorText().find("InitTable"), std::string::npos) << xCurrentErrorText();
}
#endif
