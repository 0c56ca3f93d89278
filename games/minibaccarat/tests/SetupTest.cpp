// How a mini baccarat table is set up: its limits script, the local server
// table of play for fun, the options of a private table, and the game's
// entry around its client table.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <iterator>
#include <vector>

#include "GamePlugin.h"
#include "TableFixture.h"
#include "common/game/xTableGameLoop.h"
#include "common/testing/CTestGame.h"
#include "common/testing/GameSetupChecks.h"
#include "common/testing/TableGameLoopChecks.h"
#include "corekit/SGlobals.h"
#include "xMiniBaccaratLimits.h"

namespace {

// The macro is a string literal that the compiler joins with the text beside it, so it has to be
// defined without a trailing slash. Each script in this folder stands for one good or faulty case.
const std::string kScripts = CASINO_TEST_DATA "/xrs/";
// Climbs four folders from the test data to the staged scripts. Moving either folder breaks the
// tests that read these two files.
const std::string kStagedLimits = CASINO_TEST_DATA "/../../../../data/xrs/zqt_limits.xrs";
const std::string kStagedOptions = CASINO_TEST_DATA "/../../../../data/xrs/zqt_options.xrs";

// Adds two helpers to the table fixture: one puts a chosen limits script where the game looks for
// it, the other turns a table's limits into a list that can be compared with a slice of the
// script's values.
class CZqtSetupTest : public CZqtTableTest {
protected:
    // The limits script of the working folder, as the plug-in finds it.
    static void UseLimits(const char* file)
    {
        std::filesystem::create_directories("xrs");
        // The target may already be there from an earlier test. Without overwrite_existing the
        // copy would throw instead of replacing it.
        std::filesystem::copy_file(
            kScripts + file, "xrs/zqt_limits.xrs", std::filesystem::copy_options::overwrite_existing);
    }
    // Lists the nine limits in the order a level has in betLimits, so level n, counted from 0, can
    // be compared with the entries from n * 9 on. The order here must stay that of the script. The
    // casts drop any fraction.
    static std::vector<long> Level(const TZqtTableLimits& l)
    {
        return { static_cast<long>(l.minTable), static_cast<long>(l.maxTable), static_cast<long>(l.minPlayer),
            static_cast<long>(l.maxPlayer), static_cast<long>(l.minBanker), static_cast<long>(l.maxBanker),
            static_cast<long>(l.minLoneTie), static_cast<long>(l.minTie), static_cast<long>(l.maxTie) };
    }
};

} // namespace

TEST_F(CZqtSetupTest, TheStagedLimitsScriptReads)
{
    TZqtLimits limits;
    ASSERT_EQ(xZqtReadLimits(kStagedLimits.c_str(), &limits), 1) << xCurrentErrorText();
    // Compares the levels as one run of values, so a limit that slipped into its neighbour's place
    // shows up as well as a wrong amount.
    EXPECT_EQ(std::vector<long>(limits.betLimits, limits.betLimits + kZqtBetLimits),
        std::vector<long>(kZqtTestBetLimits, kZqtTestBetLimits + kZqtBetLimits));
    EXPECT_EQ(
        std::vector<long>(limits.timeLimits, limits.timeLimits + kZqtTimeLimits), (std::vector<long> { 15, 20, 30 }));
    EXPECT_EQ(limits.optionsTimeOut, 30000);
    // A table before its limits arrive holds those of the first level.
    EXPECT_EQ(std::vector<long>(limits.betLimits, limits.betLimits + kZqtLimitsPerLevel),
        std::vector<long>(kZqtDefaultLimits, kZqtDefaultLimits + kZqtLimitsPerLevel));
}

TEST_F(CZqtSetupTest, EveryItemOfTheLimitsScriptIsTaken)
{
    TZqtLimits limits;
    ASSERT_EQ(xZqtReadLimits((kScripts + "every_item.xrs").c_str(), &limits), 1) << xCurrentErrorText();
    // With nine limits to a level, 18 = 2 * 9 + 0 is the third level's MinTable and 26 = 2 * 9 + 8
    // its MaxTie: the first and last values of the last level.
    EXPECT_EQ(limits.betLimits[18], 50);
    EXPECT_EQ(limits.betLimits[26], 1000);
    EXPECT_EQ(
        std::vector<long>(limits.timeLimits, limits.timeLimits + kZqtTimeLimits), (std::vector<long> { 10, 25, 45 }));
    EXPECT_EQ(limits.optionsTimeOut, 45000);
    // The same struct is read into again and still holds 45000 from the script before. The reader
    // therefore has to set the default itself when the item is missing, not just leave the field
    // alone.
    ASSERT_EQ(xZqtReadLimits((kScripts + "required_only.xrs").c_str(), &limits), 1) << xCurrentErrorText();
    EXPECT_EQ(limits.optionsTimeOut, kZqtOptionsTimeOutMs);
}

TEST_F(CZqtSetupTest, ABadLimitsScriptIsRefusedWithItsReason)
{
    // Each row pairs a script with a part of the error it must cause. An absent list, a short one
    // and one with a word in it all give the same "missing" text, while a bad value is named with
    // its level, counted from 1, and its amount.
    xExpectLimitsScriptsRefused<TZqtLimits, long>(kScripts,
        {
            { "missing.xrs", "does not load" },
            { "no_data_chunk.xrs", "has no Data chunk" },
            { "no_betlimits.xrs", "BETLIMITS missing" },
            { "short_betlimits.xrs", "BETLIMITS missing" },
            { "word_in_limits.xrs", "BETLIMITS missing" },
            { "no_timelimits.xrs", "TIMELIMITS missing" },
            { "two_timelimits.xrs", "TIMELIMITS missing" },
            { "no_bet_time.xrs", "TIMELIMITS holds 0 seconds" },
            { "maximum_below_minimum.xrs", "BETLIMITS level 2: MinPlayer 10 above MaxPlayer 5" },
            { "tie_maximum_below_minimum.xrs", "BETLIMITS level 3: MinTie 600 above MaxTie 500" },
            { "negative_limit.xrs", "BETLIMITS level 3: MinLoneTie -25 is no limit" },
            { "huge_limit.xrs", "BETLIMITS level 1: MaxTable 2000000000 is no limit" },
        },
        xZqtReadLimits, &TZqtLimits::optionsTimeOut, 1);
}

TEST_F(CZqtSetupTest, TheLocalServerTableOfPlayForFunComesFromTheLimitsScript)
{
    // The script must be in place before the table is created, because the creating function is
    // given no path.
    UseLimits("every_item.xrs");
    const TGameFlags flags = xDecodeGameFlags(kGameFlagCreated | kGameFlagLog);
    CMiniBaccaratServerTable* table = xZqtCreateLocalServer(local, kZqtTestTableId, flags);
    ASSERT_NE(table, nullptr) << xCurrentErrorText();
    EXPECT_EQ(table->betLimits[18], 50);
    EXPECT_EQ(table->timeLimits[2], 45);
    // The first level holds until the options choose one.
    EXPECT_EQ(Level(table->limits), std::vector<long>(table->betLimits, table->betLimits + kZqtLimitsPerLevel));
    // betSign is the level counted from 0, so 0 goes with the first nine limits compared above.
    EXPECT_EQ(table->betSign, 0);
    EXPECT_EQ(table->GetOptionsTimeOut(), 45000);
    EXPECT_EQ(table->GetReserveId(), local);
    EXPECT_EQ(table->maxTimeOuts, kZqtMaxTimeOuts);
    EXPECT_EQ(table->logStatus, 1);
    EXPECT_EQ(table->betTimeout, kZqtBetSeconds);
    EXPECT_EQ(table->gameState, kZqtStateStart);
    // One pass right after creation shows that the table can run without any further setup by its
    // caller.
    EXPECT_EQ(table->ServerHandler(), 1) << xCurrentErrorText();
    // The caller owns the table it was given: it first leaves it through ExitTable and then
    // deletes it.
    table->ExitTable();
    delete table;
}

TEST_F(CZqtSetupTest, NoLocalServerTableWithoutItsTimeLimits)
{
    UseLimits("no_timelimits.xrs");
    // A script that is refused gives no table at all, not one with defaults, and the reader's
    // reason is still in the error text.
    EXPECT_EQ(xZqtCreateLocalServer(local, kZqtTestTableId, xDecodeGameFlags(0)), nullptr);
    EXPECT_NE(xCurrentErrorText().find("TIMELIMITS missing"), std::string::npos) << xCurrentErrorText();
}

TEST_F(CZqtSetupTest, ATableWithoutLimitsHoldsTheFirstLevelsDefaults)
{
    CMiniBaccaratServerTable table;
    EXPECT_EQ(Level(table.limits), std::vector<long>(kZqtDefaultLimits, kZqtDefaultLimits + kZqtLimitsPerLevel));
    // Written out as plain amounts, so that a change to kZqtDefaultLimits fails here too; the
    // comparison above would follow it unnoticed.
    EXPECT_EQ(table.limits.minTable, 5);
    EXPECT_EQ(table.limits.maxTable, 500);
    EXPECT_EQ(table.betSign, 0);
}

TEST_F(CZqtSetupTest, TableOptionsChooseTheLevelTheBetTimeAndTheOwner)
{
    const struct {
        long level; // choice of group 118
        long time; // choice of group 119
        long betSign;
        long seconds;
    } kCases[] = {
        { 115, 120, 0, 15 },
        { 116, 121, 1, 20 },
        { 117, 122, 2, 30 },
    };
    Start("");
    // Choice 113 of the owner group is expected to make the reserved user the owner, so the
    // reserve id is set before any options are parsed.
    server.SetReserveId(local);
    // All rows go through the same server, so each must replace the level and time that the row
    // before it left.
    for (const auto& row : kCases) {
        TOptionsAnswer options(
            { { kZqtGroupOwner, 113 }, { kZqtGroupBetLevel, row.level }, { kZqtGroupTime, row.time } });
        // Starts at a value that is not expected, so a 0 afterwards proves that the parser wrote
        // it.
        long rejected = 7;
        ASSERT_EQ(ParseTableOptions(&options.packet, options.count, &rejected, &server), 1) << xCurrentErrorText();
        EXPECT_EQ(rejected, 0);
        EXPECT_EQ(server.betSign, row.betSign);
        // For choice 116 betSign is 1, and the slice runs from entry 9 up to, but not including,
        // entry 18.
        EXPECT_EQ(Level(server.limits),
            std::vector<long>(kZqtTestBetLimits + row.betSign * kZqtLimitsPerLevel,
                kZqtTestBetLimits + (row.betSign + 1) * kZqtLimitsPerLevel));
        EXPECT_EQ(server.betTimeout, row.seconds);
        EXPECT_EQ(server.tableOwner, local);
    }
}

TEST_F(CZqtSetupTest, UnansweredOptionGroupsLeaveTheDefaults)
{
    Start("");
    // 40 is a bet time that no choice gives, so the value checked below can only come from the
    // parser.
    server.SetBetTimeout(40);
    // Group 119 with an unknown choice still sets the bet time to 15 s.
    TOptionsAnswer options({ { kZqtGroupOwner, 111 }, { 500, 1 }, { kZqtGroupBetLevel, 119 }, { kZqtGroupTime, 123 } });
    long rejected = 7;
    ASSERT_EQ(ParseTableOptions(&options.packet, options.count, &rejected, &server), 1);
    // Neither the unknown group 500 nor the choices that do not belong to their groups count as
    // rejected; they fall back quietly.
    EXPECT_EQ(rejected, 0);
    EXPECT_EQ(server.betSign, 0);
    EXPECT_EQ(Level(server.limits), std::vector<long>(kZqtTestBetLimits, kZqtTestBetLimits + kZqtLimitsPerLevel));
    EXPECT_EQ(server.betTimeout, kZqtOptionsBetSeconds);
    EXPECT_EQ(server.tableOwner, 0u);
}

TEST_F(CZqtSetupTest, AVipTableSaysTheGameHasNoVipLevelsAndTakesTheOneSetOfLevels)
{
    Start("");
    server.SetReserveId(local);
    // Under a process manager, at a table of the VIP rooms (400 to 499).
    const long tableId = server.tableId;
    server.mode = 1;
    server.tableId = 1450;
    db->vipLevel = 2;
    TOptionsAnswer options({ { kZqtGroupOwner, 113 }, { kZqtGroupBetLevel, 116 }, { kZqtGroupTime, 122 } });
    long rejected = 7;
    const long parsed = ParseTableOptions(&options.packet, options.count, &rejected, &server);
    // The error text is copied at once, before later calls could replace it, and is checked only
    // after the server is restored.
    const std::string error = xCurrentErrorText();
    const long vip = server.GetTableVipLevel();
    // Restored before the first ASSERT below, since a failing ASSERT leaves the test at once and
    // would hand the teardown a server with a changed mode and id.
    server.mode = 0;
    server.tableId = tableId;
    ASSERT_EQ(parsed, 1) << error;
    EXPECT_NE(error.find("ParseTableOptions: Vip level not supported by game:2"), std::string::npos) << error;
    EXPECT_EQ(vip, 2);
    // The second level of the only block of limits.
    EXPECT_EQ(server.betSign, 1);
    EXPECT_EQ(Level(server.limits),
        std::vector<long>(kZqtTestBetLimits + kZqtLimitsPerLevel, kZqtTestBetLimits + 2 * kZqtLimitsPerLevel));
    EXPECT_EQ(server.betTimeout, kZqtTestTimeLimits[2]);
    // The table's record: the owner, its access values, the bet and time
    // levels.
    ASSERT_EQ(db->tableRecords.size(), 1u);
    const c2dbTable& record = db->tableRecords[0];
    EXPECT_EQ(record.id, 1450);
    EXPECT_EQ(static_cast<unsigned long>(record.owner), local);
    std::vector<int32_t> values(6);
    // Copies the bytes out instead of casting the pointer, which avoids any question of alignment.
    // The last two values count from 1: choice 116 is the second bet level, hence 2, and choice
    // 122 the third time level, hence 3.
    std::memcpy(values.data(), record.data, 6 * sizeof(int32_t));
    EXPECT_EQ(values, (std::vector<int32_t> { 0, 1, 1, 2, 2, 3 }));
}

TEST_F(CZqtSetupTest, TheGameDataCarriesTheChosenLevel)
{
    Start("");
    // ChooseBetLevel counts from 1 but betSign from 0: level 2 gives betSign 1 and the limits from
    // entry 9 on, as checked below.
    server.ChooseBetLevel(2);
    CCommNode& node = *server.playerNode;
    ASSERT_TRUE(node.SendInit());
    ASSERT_EQ(server.SendGameSpecData(), 1) << xCurrentErrorText();
    const char* const kNames[kZqtLimitsPerLevel] = { "MinTable", "MaxTable", "MinPlayer", "MaxPlayer", "MinBanker",
        "MaxBanker", "MinLoneTie", "MinTie", "MaxTie" };
    std::vector<long> sent;
    // Goes back to the first item before reading. The lookups only move forward, so they have to
    // start ahead of MinTable.
    node.MainChunk();
    node.FirstItem();
    for (const char* name : kNames) {
        double value = -1;
        // In this order: each is found after the one before.
        ASSERT_TRUE(node.GetItem(name, KDOUBLE, &value, KEND)) << name;
        sent.push_back(static_cast<long>(value));
    }
    long betSign = -1;
    // Looked up after the nine limits, so BetSign also has to follow them in the data.
    ASSERT_TRUE(node.GetItem("BetSign", KLONG, &betSign, KEND));
    EXPECT_EQ(
        sent, std::vector<long>(kZqtTestBetLimits + kZqtLimitsPerLevel, kZqtTestBetLimits + 2 * kZqtLimitsPerLevel));
    EXPECT_EQ(betSign, 1);
}

TEST_F(CZqtSetupTest, TheOptionsScriptNamesItsControlsAndItsWindow)
{
    // Holds the compiled option table against the staged script, so the two have to be changed
    // together.
    EXPECT_TRUE(xOptionsScriptDefinesEveryChoice(
        kStagedOptions.c_str(), "IDW_ZQTOPTIONS", kZqtOptionTable, std::size(kZqtOptionTable)));
}

// The entry runs the common frame around whatever client table it is given;
// the table framework's test game stands in for the game's own here, and
// leaves at its first pass.
TEST_F(CZqtSetupTest, TheEntryBuildsTheLocalServerTableAndEndsWithTheClientsWish)
{
    UseLimits("required_only.xrs");
    bool made = false;
    const long result = xRunGameWithClient(
        xZqtPlugin(),
        [&made]() -> CClientTableBase* {
            // The test never deletes the client: whoever calls this function takes it over.
            auto* client = new CTestGameClient;
            client->botMode = 1;
            client->wantExit = 1;
            made = true;
            return client;
        },
        local, kZqtTestTableId, kGameFlagCreated);
    // Shows that the client came from the function passed in, which the result alone would not
    // tell.
    EXPECT_TRUE(made);
    EXPECT_EQ(result, kGameResultLeft) << xCurrentErrorText();
}

TEST_F(CZqtSetupTest, TheEntryFailsWithoutItsTables)
{
    const auto exiting = []() -> CClientTableBase* {
        auto* client = new CTestGameClient;
        client->botMode = 1;
        client->wantExit = 1;
        return client;
    };
    // No client table.
    EXPECT_EQ(
        xRunGameWithClient(
            xZqtPlugin(), []() -> CClientTableBase* { return nullptr; }, local, kZqtTestTableId, kGameFlagCreated),
        kGameResultFailed);
    // No limits script was set up here either, yet the error names the client table: the client is
    // made before the local server table.
    EXPECT_EQ(xCurrentErrorText(), "xMain: No memory for the client table");
    // No limits script for the local server table.
    EXPECT_EQ(xRunGameWithClient(xZqtPlugin(), exiting, local, kZqtTestTableId, kGameFlagCreated), kGameResultFailed);
    EXPECT_NE(xCurrentErrorText().find("does not load"), std::string::npos) << xCurrentErrorText();
    // Real money without the link to the user process.
    EXPECT_EQ(xRunGameWithClient(xZqtPlugin(), exiting, local, kZqtTestTableId, kGameFlagCreated | kGameFlagRealMoney),
        kGameResultFailed);
}

TEST_F(CZqtSetupTest, AFailingServerPassEndsTheGameAsAFailure)
{
    Start("");
    // A cycle state the table does not know makes its pass fail.
    server.roundState = kRoundGame;
    server.gameState = 9;
    CTestGameClient client;
    // The loop must turn the failed pass into a failed game and not go on with the next pass.
    EXPECT_EQ(xRunTableGame(client, &server, nullptr, 0, xZqtLoopRules()), kGameResultFailed);
    EXPECT_NE(xCurrentErrorText().find("GameHandler failed"), std::string::npos) << xCurrentErrorText();
    // Called directly to see the handler's own message. It also shows that the failed pass left
    // the unknown state as it was.
    EXPECT_EQ(server.GameHandler(), 0);
    EXPECT_EQ(xCurrentErrorText(), "CMiniBaccaratServerTable::GameHandler: Default case reached!");
    // Puts back a state the table knows before the fixture takes the server down.
    server.gameState = kZqtStateStart;
}

TEST_F(CZqtSetupTest, TheLoopRulesOfMiniBaccarat)
{
    // Mini baccarat has no results or texts of its own here: each result is the plain failure and
    // both texts are the framework's.
    xExpectTableGameLoop(xZqtLoopRules(),
        { kGameResultFailed, kGameResultFailed, kTableGameLinkLostText, kGameResultFailed, kTableGameLinkLostText });
}
