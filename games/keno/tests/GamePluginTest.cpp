// The keno plug-in's entry: the local server table of play for fun built
// from the working folder's limits script, none without it, and the
// exported entry failing with its reason where no table can stand.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "GamePlugin.h"
#include "TableFixture.h"
#include "common/game/xTableGameLoop.h"
#include "common/testing/GameSetupChecks.h"
#include "common/testing/TableGameLoopChecks.h"
#include "corekit/SGlobals.h"

namespace {

class CKenoGamePluginTest : public CKenoTableFixture {
protected:
    // The staged limits script where the plug-in looks for it.
    static void UseStagedLimits()
    {
        std::filesystem::create_directories("xrs");
        std::filesystem::copy_file(std::string(CASINO_STAGE_DIR) + "/" + kQkLimitsScript, kQkLimitsScript,
            std::filesystem::copy_options::overwrite_existing);
    }
};

} // namespace

TEST_F(CKenoGamePluginTest, TheLocalServerTableComesFromTheLimitsScript)
{
    UseStagedLimits();
    const TGameFlags flags = xDecodeGameFlags(kGameFlagCreated | kGameFlagLog);
    CKenoServer* table = xQkCreateLocalServer(local, 7620, flags);
    ASSERT_NE(table, nullptr) << xCurrentErrorText();
    EXPECT_EQ(table->roundSpeeds[0], kQkDefaultRoundSpeeds[0]);
    EXPECT_EQ(table->values[2], kQkDefaultValues[2]);
    EXPECT_EQ(table->playTimes[1], kQkDefaultPlayTimes[1]);
    EXPECT_EQ(table->GetReserveId(), local);
    EXPECT_EQ(table->maxTimeOuts, kQkMaxTimeOuts);
    EXPECT_EQ(table->logStatus, 1);
    EXPECT_EQ(table->ServerHandler(), 1) << xCurrentErrorText();
    table->ExitTable();
    delete table;
}

TEST_F(CKenoGamePluginTest, NoLocalServerTableWithoutItsLimitsScript)
{
    EXPECT_EQ(xQkCreateLocalServer(local, 7621, xDecodeGameFlags(0)), nullptr);
    EXPECT_FALSE(xCurrentErrorText().empty());
}

TEST_F(CKenoGamePluginTest, TheLoopRulesOfKeno)
{
    xExpectTableGameLoop(xQkLoopRules(),
        { kGameResultFailed, kGameResultFailed, kTableGameLinkLostText, kGameResultFailed, kTableGameLinkLostText });
}

#ifdef CASINO_GAME_PLUGIN
TEST_F(CKenoGamePluginTest, ThePlugInExportsItsEntryAndFailsWithItsReasonWithoutItsScripts)
{
    TGamePlugIn plugIn;
    ASSERT_TRUE(xOpenGamePlugIn(CASINO_GAME_PLUGIN, "xQkPlugin", &plugIn));
    char name[] = "local";
    EXPECT_EQ(
        plugIn.entry(static_cast<long>(local), 7622, nullptr, nullptr, name, nullptr, nullptr, kGameFlagCreated),
        kGameResultFailed);
    EXPECT_FALSE(xCurrentErrorText().empty());
}
#endif
