// How a blackjack table is set up: its limits script, the local server table
// of play for fun, the options of a private table, the fixed deals of the
// tests, and the plug-in's exports.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "GamePlugin.h"
#include "TableFixture.h"
#include "common/testing/CCheatDeck.h"
#include "common/testing/GameSetupChecks.h"
#include "common/testing/TableGameLoopChecks.h"
#include "corekit/CKCBL.h"
#include "corekit/SGlobals.h"
#include "xBlackJackLimits.h"

namespace {

const std::string kScripts = CASINO_TEST_DATA "/xrs/";
// The limits script the working folder gets from data/.
const std::string kStagedLimits = CASINO_TEST_DATA "/../../../../data/xrs/qj_limits.xrs";
const std::string kStagedOptions = CASINO_TEST_DATA "/../../../../data/xrs/qj_options.xrs";

// A suite name of its own over the shared fixture. It adds no set-up, so a test that needs a
// running table calls Start itself.
class CQjSetupTest : public CQjTableTest {};

} // namespace

TEST_F(CQjSetupTest, TheStagedLimitsScriptReads)
{
    TQjLimits limits;
    ASSERT_EQ(xQjReadLimits(kStagedLimits.c_str(), &limits), 1) << xCurrentErrorText();
    // The six numbers are three pairs of minimum and maximum: 5 to 500, 10 to 1000 and 25 to 2500.
    // An odd index is therefore a maximum, an even one a minimum.
    EXPECT_EQ(std::vector<long>(limits.betLimits, limits.betLimits + kQjBetLimits),
        (std::vector<long> { 5, 500, 10, 1000, 25, 2500 }));
    EXPECT_EQ(std::vector<long>(limits.timeLimits, limits.timeLimits + kQjTimeLimits), (std::vector<long> { 20, 40 }));
    EXPECT_TRUE(limits.doubleSums.empty()) << "any two cards double";
    EXPECT_TRUE(limits.tripleSeven);
    EXPECT_FALSE(limits.drawOnSoft17);
    EXPECT_EQ(limits.optionsTimeOut, 30000);
}

TEST_F(CQjSetupTest, OptionalLimitsFallBackToTheirDefaults)
{
    TQjLimits limits;
    ASSERT_EQ(xQjReadLimits((kScripts + "required_only.xrs").c_str(), &limits), 1) << xCurrentErrorText();
    EXPECT_EQ(limits.betLimits[5], 300);
    EXPECT_EQ(limits.timeLimits[1], 25);
    EXPECT_TRUE(limits.doubleSums.empty());
    EXPECT_FALSE(limits.tripleSeven);
    EXPECT_FALSE(limits.drawOnSoft17);
    EXPECT_EQ(limits.optionsTimeOut, kQjOptionsTimeOutMs);

    // The same object is read into a second time, so the values of this script have to replace
    // those left by the first read: the empty list of sums becomes 10 and 11, and both false rules
    // turn true.
    ASSERT_EQ(xQjReadLimits((kScripts + "every_item.xrs").c_str(), &limits), 1) << xCurrentErrorText();
    EXPECT_EQ(limits.doubleSums, (std::vector<uint32_t> { 10, 11 }));
    EXPECT_TRUE(limits.tripleSeven);
    EXPECT_TRUE(limits.drawOnSoft17);
    EXPECT_EQ(limits.optionsTimeOut, 45000);
}

TEST_F(CQjSetupTest, ABadLimitsScriptIsRefusedWithItsReason)
{
    // Each script is paired with a piece of the error text it must leave. A list that is too short
    // gets the same text as one that is absent. The count 4000000000 is beyond a signed 32-bit
    // number, so a reader that took it as one would see a negative count and miss the upper bound
    // of 32.
    xExpectLimitsScriptsRefused<TQjLimits, long>(kScripts,
        {
            { "missing.xrs", "does not load" },
            { "no_data_chunk.xrs", "has no Data chunk" },
            { "no_betlimits.xrs", "BETLIMITS missing" },
            { "short_betlimits.xrs", "BETLIMITS missing" },
            { "no_timelimits.xrs", "TIMELIMITS missing" },
            { "count_without_sums.xrs", "VALIDDOUBLESUMS does not hold 2 sums" },
            { "fewer_sums_than_count.xrs", "VALIDDOUBLESUMS does not hold 3 sums" },
            { "huge_sum_count.xrs", "VALIDDOUBLESUMSCOUNT 4000000000 is above 32" },
            { "minimum_above_maximum.xrs", "BETLIMITS pair 1 (100, 1) is no limit" },
            { "no_decision_time.xrs", "TIMELIMITS holds 0 seconds" },
        },
        xQjReadLimits, &TQjLimits::optionsTimeOut, 1);
}

TEST_F(CQjSetupTest, TheLocalServerTableOfPlayForFunComesFromTheLimitsScript)
{
    // The creator below is given no path: it reads xrs/qj_limits.xrs under the working folder, so
    // the script must lie there first. copy_file without options throws when its target exists, so
    // the test needs a folder without an earlier copy.
    std::filesystem::create_directories("xrs");
    std::filesystem::copy_file(kScripts + "every_item.xrs", "xrs/qj_limits.xrs");
    const TGameFlags flags = xDecodeGameFlags(kGameFlagCreated | kGameFlagLog);
    // The new variable hides the fixture's member of the same name, and does so already in its own
    // initializer. Without this-> the call would pass the pointer being initialised instead of the
    // player's id.
    CBlackJackServerTable* local = xQjCreateLocalServer(this->local, kQjTestTableId, flags);
    ASSERT_NE(local, nullptr) << xCurrentErrorText();
    EXPECT_EQ(local->betLimits[4], 3);
    EXPECT_EQ(local->timeLimits[0], 15);
    EXPECT_EQ(local->Rules().ValidDoubleSums(), (std::vector<uint32_t> { 10, 11 }));
    EXPECT_TRUE(local->Rules().TripleSeven());
    EXPECT_TRUE(local->Rules().DrawOnSoft17());
    EXPECT_EQ(local->GetOptionsTimeOut(), 45000);
    EXPECT_EQ(local->GetReserveId(), this->local);
    EXPECT_EQ(local->maxTimeOuts, kQjMaxTimeOuts);
    // The log and restore settings come from the flags decoded above, where log is set and restore
    // is not; the limits, rules and options time come from the script.
    EXPECT_EQ(local->logStatus, 1);
    EXPECT_EQ(local->restoreMode, 0);
    EXPECT_EQ(local->betTimeout, kQjBetSeconds);
    EXPECT_EQ(xQjLocalServerPass(*local), 1) << xCurrentErrorText();
    // The table is closed while it still exists and then deleted here, since the creator hands its
    // ownership to the caller.
    local->ExitTable();
    delete local;
}

TEST_F(CQjSetupTest, NoLocalServerTableWithoutItsLimits)
{
    // No script is copied to xrs/ in this test, so reading the limits fails. The creator then
    // returns null instead of a table with default limits, and the reader's reason stays in the
    // error text.
    EXPECT_EQ(xQjCreateLocalServer(local, kQjTestTableId, xDecodeGameFlags(0)), nullptr);
    EXPECT_NE(xCurrentErrorText().find("does not load"), std::string::npos) << xCurrentErrorText();
}

TEST_F(CQjSetupTest, TheGameFlagsDecode)
{
    // 0x3F sets six bits. The VIP level takes bits 4 and 5, so 0x3F >> 4 gives 3, and the four
    // single flags share the bits below.
    const TGameFlags all = xDecodeGameFlags(0x3F);
    EXPECT_EQ(all.realMoney, 1);
    EXPECT_EQ(all.created, 1);
    EXPECT_EQ(all.log, 1);
    EXPECT_EQ(all.restore, 1);
    EXPECT_EQ(all.vipLevel, 3);
    // The shift binds tighter than the or: 2 << 4 is 32, which sets bit 5 alone. Level 2 must come
    // out without touching the real money or created flags.
    const TGameFlags vip2 = xDecodeGameFlags(2 << 4 | kGameFlagRestore);
    EXPECT_EQ(vip2.realMoney, 0);
    EXPECT_EQ(vip2.created, 0);
    EXPECT_EQ(vip2.restore, 1);
    EXPECT_EQ(vip2.vipLevel, 2);
}

TEST_F(CQjSetupTest, TableOptionsChooseTheLimitsTheTimeAndTheOwner)
{
    Start("T9 7 8");
    // The parser is handed no player id, and the owner expected below is the player reserved here,
    // so this has to come before the parse.
    server.SetReserveId(local);
    // Each pair is an option group and the choice made in it. Choice 116 picks the second pair of
    // bet limits given by Start, 10 to 1000, and choice 121 its second time limit, 40 seconds.
    TOptionsAnswer options({ { kQjGroupOwner, 113 }, { kQjGroupBetLevel, 116 }, { kQjGroupTime, 121 } });
    // Starts at a value other than 0, so that the check below proves the parser wrote it.
    long rejected = 7;
    ASSERT_EQ(ParseTableOptions(&options.packet, options.count, &rejected, &server), 1) << xCurrentErrorText();
    EXPECT_EQ(rejected, 0);
    EXPECT_EQ(server.minTable, 10);
    EXPECT_EQ(server.maxTable, 1000);
    EXPECT_EQ(server.decisionTime, 40);
    EXPECT_EQ(server.betTimeout, kQjOptionsBetSeconds);
    EXPECT_EQ(server.tableOwner, local);
    EXPECT_EQ(server.GetTableVipLevel(), 0);
}

TEST_F(CQjSetupTest, UnansweredOptionGroupsLeaveTheDefaults)
{
    Start("T9 7 8");
    // Group 500 does not exist, 999 is no choice of the bet level group, and the time group has no
    // answer at all. None of these fails the parse or counts as a rejection; the affected settings
    // keep their defaults. Owner choice 111 leaves the table without an owner.
    TOptionsAnswer options({ { kQjGroupOwner, 111 }, { 500, 1 }, { kQjGroupBetLevel, 999 } });
    long rejected = 7;
    ASSERT_EQ(ParseTableOptions(&options.packet, options.count, &rejected, &server), 1);
    EXPECT_EQ(rejected, 0);
    EXPECT_EQ(server.minTable, kQjMinTable);
    EXPECT_EQ(server.maxTable, kQjMaxTable);
    EXPECT_EQ(server.decisionTime, kQjDecisionSeconds);
    EXPECT_EQ(server.betTimeout, kQjBetSeconds);
    EXPECT_EQ(server.tableOwner, 0u);
}

TEST_F(CQjSetupTest, TheOptionsScriptNamesItsThreeControlsAndItsWindow)
{
    CKCBL script;
    ASSERT_EQ(script.Load(kStagedOptions.c_str()), 1) << xCurrentErrorText();
    // The reader works from a current position: the main chunk is selected, its "Values" chunk
    // found and then entered before an item can be read by name.
    script.MainChunk();
    ASSERT_TRUE(script.FindSubChunk("Values"));
    ASSERT_TRUE(script.EnterChunk());
    const struct {
        const char* name;
        long id;
        long value;
    } kValues[] = { { "OPTIONCOUNT", 20000, 3 }, { "OPTION1", 20001, kQjGroupOwner },
        { "OPTION2", 20002, kQjGroupBetLevel }, { "OPTION3", 20003, kQjGroupTime } };
    for (const auto& v : kValues) {
        long id = 0;
        long value = 0;
        // Each item holds a control id and a value. The types and the closing KEND tell the call
        // what its arguments are, so both targets must really be long.
        ASSERT_EQ(script.GetItem(v.name, KLONG, &id, KLONG, &value, KEND), 1) << v.name;
        EXPECT_EQ(id, v.id);
        EXPECT_EQ(value, v.value);
    }
    EXPECT_TRUE(xOptionsScriptDefinesEveryChoice(
        kStagedOptions.c_str(), "IDW_QJOPTIONS", kQjOptionTable, std::size(kQjOptionTable)));
}

TEST_F(CQjSetupTest, CheatCardLinesOfOneAndFourteenDealTheTwoAcesByTurns)
{
    // The stream is a temporary: it closes, and so writes its text out, at the end of this
    // statement, before the next one reads the file.
    std::ofstream("qjserver_debugoptions.cfg") << "CheatCard=1\ncheatcard=2\nCheatCard = 14\nCheatCard=99\n";
    const std::vector<long> cards = xReadCheatCards("qjserver_debugoptions.cfg");
    // A line's number less one is the card id: 1 gives 0 and 14 gives 13, the aces of two suits.
    // Spaces around the equals sign do no harm. 99 is read as 98, but no deck has that id, and the
    // deals below pass over it.
    EXPECT_EQ(cards, (std::vector<long> { 0, 13, 98 })) << "the name compares exactly";
    Start("");
    server.SetShoe(new CCheatDeck(cards));
    ASSERT_EQ(server.shoe->Init(kQjShoeDecks, kQjDeckCards), 1);
    for (int round = 0; round < 3; ++round) {
        server.shoe->Shuffle();
        for (long expected : { 0, 13, 0, 13, 0 })
            EXPECT_EQ(server.shoe->GetCard(), expected);
        // A sixth card after the five checked ones makes the count even, so with two cards dealt
        // by turns the next round begins with 0 again.
        server.shoe->GetCard();
    }
}

TEST_F(CQjSetupTest, TheLoopRulesOfBlackjack)
{
    xExpectTableGameLoop(xQjLoopRules(),
        { kGameResultFailed, kGameResultFailed, kTableGameLinkLostText, kGameResultFailed, kTableGameLinkLostText });
}

#ifdef CASINO_GAME_PLUGIN
// Built only when the build names the plug-in's path. The entry must report failure by its result
// and leave a reason that the calling process can read.
TEST_F(CQjSetupTest, ThePlugInExportsItsEntryAndFailsWithItsReasonWithoutAScreen)
{
    TGamePlugIn plugIn;
    ASSERT_TRUE(xOpenGamePlugIn(CASINO_GAME_PLUGIN, "xQjPlugin", &plugIn));
    // A CheatCard line changes nothing in the plug-in; the debug output goes off.
    std::ofstream("qjserver_debugoptions.cfg") << "CheatCard=1\ndebugflag=on\n";
    char name[] = "local";
    EXPECT_EQ(plugIn.entry(static_cast<long>(local), kQjTestTableId, nullptr, nullptr, name, nullptr, nullptr,
                  kGameFlagCreated),
        kGameResultFailed);
    // Without a screen and the table's scripts the client table cannot stand.
    EXPECT_NE(xCurrentErrorText().find("InitTable"), std::string::npos) << xCurrentErrorText();
    EXPECT_EQ(glb->debugLevel, 0u);
}
#endif
