// How a pai gow table is set up: its limits script, the local server table
// of play for fun, the options of a private table, and the entry's ends
// (a script that fails, a local server table that fails in a round).
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "GamePlugin.h"
#include "TableFixture.h"
#include "common/game/xTableGameLoop.h"
#include "common/testing/CTestGame.h"
#include "common/testing/GameSetupChecks.h"
#include "common/testing/TableGameLoopChecks.h"
#include "xPaigowLimits.h"

namespace {

// CASINO_TEST_DATA has to expand to a string literal, because the compiler joins it to the path
// text beside it. kScripts holds the test's own scripts, while the two staged paths climb out of
// the test data to data/xrs.
const std::string kScripts = CASINO_TEST_DATA "/xrs/";
const std::string kStagedLimits = CASINO_TEST_DATA "/../../../../data/xrs/qv_limits.xrs";
const std::string kStagedOptions = CASINO_TEST_DATA "/../../../../data/xrs/qv_options.xrs";

class CQvSetupTest : public CQvTableTest {
protected:
    void InstallLimits(const char* file)
    {
        std::filesystem::create_directories("xrs");
        // copy_file without options throws when the target exists, so a test can install one
        // script only, in a working directory that has no xrs/qv_limits.xrs yet.
        std::filesystem::copy_file(kScripts + file, "xrs/qv_limits.xrs");
    }
};

} // namespace

TEST_F(CQvSetupTest, TheStagedLimitsScriptReads)
{
    TQvLimits limits;
    ASSERT_EQ(xQvReadLimits(kStagedLimits.c_str(), &limits), 1) << xCurrentErrorText();
    // The limits lie flat as minimum and maximum by turns, so these six numbers are the bet levels
    // 5-200, 10-500 and 25-1000.
    EXPECT_EQ(std::vector<long>(limits.betLimits, limits.betLimits + kQvBetLimits),
        (std::vector<long> { 5, 200, 10, 500, 25, 1000 }));
    EXPECT_EQ(std::vector<long>(limits.timeLimits, limits.timeLimits + kQvTimeLimits), (std::vector<long> { 30, 60 }));
    EXPECT_EQ(limits.playerMayBank, 1);
}

TEST_F(CQvSetupTest, ABadLimitsScriptIsRefusedWithItsReason)
{
    // Each row gives a script and the text its refusal has to leave, so rewording an error in the
    // reader means changing the row here as well.
    xExpectLimitsScriptsRefused<TQvLimits, long>(kScripts,
        {
            { "missing.xrs", "does not load" },
            { "no_data_chunk.xrs", "has no Data chunk" },
            { "short_betlimits.xrs", "BETLIMITS missing" },
            { "no_timelimits.xrs", "TIMELIMITS missing" },
            { "minimum_above_maximum.xrs", "BETLIMITS pair 2 (300, 200) is no limit" },
            { "no_player_may_bank.xrs", "Missing limits variable 'PLAYER_MAY_BANK'.\n" },
        },
        xQvReadLimits, &TQvLimits::playerMayBank, 7);
}

TEST_F(CQvSetupTest, TheLocalServerTableOfPlayForFunComesFromTheLimitsScript)
{
    // The script has to be in place before the table is created: xQvCreateLocalServer is given no
    // path and reports a bad script only through its null result and the error text.
    InstallLimits("every_item.xrs");
    const TGameFlags flags = xDecodeGameFlags(kGameFlagCreated | kGameFlagLog);
    CPaigowServerTable* table = xQvCreateLocalServer(local, kQvTestTableId, flags);
    ASSERT_NE(table, nullptr) << xCurrentErrorText();
    // Index 5 is the maximum of the third bet level. The 400 here, the time 50 and the 0 for
    // playerMayBank all differ from the staged script's 1000, 60 and 1, which shows that the
    // installed file was read.
    EXPECT_EQ(table->GetBetLimit(5), 400);
    EXPECT_EQ(table->GetTimeLimit(1), 50);
    EXPECT_EQ(table->playerMayBank, 0);
    EXPECT_EQ(table->GetReserveId(), local);
    EXPECT_EQ(table->maxTimeOuts, kQvMaxTimeOuts);
    EXPECT_EQ(table->logStatus, 1);
    EXPECT_EQ(table->betTimeout, kQvBetSeconds);
    EXPECT_EQ(table->GetOptionsTimeOut(), 30000);
    EXPECT_EQ(table->minTable, kQvMinTable);
    EXPECT_EQ(table->maxTable, kQvMaxTable);
    EXPECT_EQ(table->ServerHandler(), 1) << xCurrentErrorText();
    // The test owns the table and has to leave it before deleting it. The checks above are
    // EXPECTs, which do not return early, so a failed one still reaches this cleanup.
    table->ExitTable();
    delete table;
}

TEST_F(CQvSetupTest, WithoutPlayerMayBankThereIsNoLocalServerTable)
{
    InstallLimits("no_player_may_bank.xrs");
    EXPECT_EQ(xQvCreateLocalServer(local, kQvTestTableId, xDecodeGameFlags(0)), nullptr);
    EXPECT_EQ(xCurrentErrorText(), "Missing limits variable 'PLAYER_MAY_BANK'.\n");
}

TEST_F(CQvSetupTest, TheEntryWithoutAClientTableFails)
{
    EXPECT_EQ(xRunGameWithClient(
                  xQvPlugin(), []() -> CClientTableBase* { return nullptr; }, local, kQvTestTableId, kGameFlagCreated),
        kGameResultFailed);
    EXPECT_NE(xCurrentErrorText().find("No memory for the client table"), std::string::npos) << xCurrentErrorText();
}

TEST_F(CQvSetupTest, AServerTableThatFailsInARoundEndsTheGameAsAFailure)
{
    Start("");
    // A table state the round machine does not know makes its pass fail.
    server.roundState = kRoundGame;
    server.gameState = 99;
    CTestGameClient client;
    EXPECT_EQ(xRunTableGame(client, &server, nullptr, 0, xQvLoopRules()), kGameResultFailed);
    EXPECT_NE(xCurrentErrorText().find("GameHandler failed"), std::string::npos) << xCurrentErrorText();
    // The server belongs to the fixture and outlives this body, so it gets a known state back. The
    // checks before this are EXPECTs so that the line runs even when they fail.
    server.gameState = kQvStateStart;
}

TEST_F(CQvSetupTest, TheLoopRulesOfPaiGow)
{
    xExpectTableGameLoop(xQvLoopRules(),
        { kGameResultFailed, kGameResultFailed, kTableGameLinkLostText, kGameResultFailed, kTableGameLinkLostText });
}

TEST_F(CQvSetupTest, TableOptionsChooseTheLimitsTheTimeAndTheOwner)
{
    Start("");
    // The answers carry only choice 113 and no user id, so the reserve id is set before parsing;
    // tableOwner is expected to come out as this same id.
    server.SetReserveId(local);
    TOptionsAnswer options({ { kQvGroupOwner, 113 }, { kQvGroupBetLevel, 117 }, { kQvGroupTime, 121 } });
    // Starting from 7 makes the later check for 0 prove that the parser wrote the count itself.
    long rejected = 7;
    ASSERT_EQ(ParseTableOptions(&options.packet, options.count, &rejected, &server), 1) << xCurrentErrorText();
    EXPECT_EQ(rejected, 0);
    // Choice 117 takes the third bet level, entries 4 and 5 of the flat limits, and betSign 2 is
    // that level's index from zero. Choice 116, used further down, gives 10-500 and betSign 1 in
    // the same way.
    EXPECT_EQ(server.minTable, 25);
    EXPECT_EQ(server.maxTable, 1000);
    EXPECT_EQ(server.betSign, 2);
    EXPECT_EQ(server.handTime, 60);
    // The bet time stays whatever time is chosen.
    EXPECT_EQ(server.betTimeout, kQvBetSeconds);
    EXPECT_EQ(server.tableOwner, local);
}

TEST_F(CQvSetupTest, UnansweredOptionGroupsLeaveTheDefaults)
{
    Start("");
    // Group 500 is passed over without counting as rejected, bet level choice 118 keeps the
    // default minimum and maximum, and owner choice 111 leaves the table without an owner.
    TOptionsAnswer options({ { kQvGroupOwner, 111 }, { 500, 1 }, { kQvGroupBetLevel, 118 } });
    long rejected = 7;
    ASSERT_EQ(ParseTableOptions(&options.packet, options.count, &rejected, &server), 1);
    EXPECT_EQ(rejected, 0);
    EXPECT_EQ(server.minTable, kQvMinTable);
    EXPECT_EQ(server.maxTable, kQvMaxTable);
    EXPECT_EQ(server.betSign, 0);
    EXPECT_EQ(server.tableOwner, 0u);
}

TEST_F(CQvSetupTest, TheGameSpecDataNamesTheLimitsAndTheBetSign)
{
    Start("");
    TOptionsAnswer options({ { kQvGroupBetLevel, 116 } });
    long rejected = 0;
    ASSERT_EQ(ParseTableOptions(&options.packet, options.count, &rejected, &server), 1);
    Seat({ 2 });
    // The result is dropped on purpose: this reads away what seating sent, so the lines taken
    // after the trigger belong to the game spec data.
    Player();
    ASSERT_EQ(server.TrigSendGameSpecData(local), 1) << xCurrentErrorText();
    const std::vector<std::string> lines = Player();
    EXPECT_FALSE(xQvKeep(lines, { "MinTable 10.000000; MaxTable 500.000000; BetSign 1" }).empty())
        << ::testing::PrintToString(lines);
}

TEST_F(CQvSetupTest, TheOptionsScriptNamesItsControlsAndItsWindow)
{
    // The option table in the code and the staged script have to agree, so a new choice needs a
    // change in both.
    EXPECT_TRUE(xOptionsScriptDefinesEveryChoice(kStagedOptions.c_str(), "IDW_QVOPTIONS", kQvOptionTable, kQvOptionRows));
}
