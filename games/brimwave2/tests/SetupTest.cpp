// The pirate slot's limits script, the local server table of play for fun,
// and the creator's options that choose the coin value.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "CVzMachineServerTable.h"
#include "GamePlugin.h"
#include "common/game/machine/xMachineLimits.h"
#include "common/testing/ServerTableHarness.h"
#include "common/testing/TableGameLoopChecks.h"
#include "corekit/gui/CResData.h"

namespace {

// The working folder's scripts, as the source holds them (the path is made
// by its words: the game keeps no test data folder to walk through).
const std::string kDataXrs =
    (std::filesystem::path(CASINO_TEST_DATA) / "../../../../data/xrs").lexically_normal().string() + "/";

using CZw2SetupTest = CServerTableHarness;

} // namespace

TEST_F(CZw2SetupTest, TheLimitsScriptGivesFourCoinValues)
{
    TMachineLimits limits;
    ASSERT_EQ(xReadMachineLimits((kDataXrs + "zw2_limits.xrs").c_str(), true, &limits), 1) << xCurrentErrorText();
    const double expected[] = { 0.25, 0.5, 1.0, 5.0 };
    for (long index = 0; index < 4; ++index)
        EXPECT_DOUBLE_EQ(limits.coinValues[index], expected[index]);
    EXPECT_EQ(limits.optionsTimeOut, 30000);
}

TEST_F(CZw2SetupTest, TheLocalServerReadsTheLimitsScript)
{
    std::filesystem::create_directory("xrs");
    std::filesystem::copy_file(kDataXrs + "zw2_limits.xrs", "xrs/zw2_limits.xrs");
    const unsigned long player = xCreateTestUser("local", 100);
    const TGameFlags flags = xDecodeGameFlags(kGameFlagCreated);
    CVzMachineServerTable* server = xZw2CreateLocalServer(player, 1090005, flags);
    ASSERT_NE(server, nullptr) << xCurrentErrorText();
    EXPECT_DOUBLE_EQ(server->coinValues[3], 5.0);
    EXPECT_EQ(server->maxTimeOuts, kMachineMaxTimeOuts);
    EXPECT_EQ(server->GetReserveId(), player);
    EXPECT_EQ(server->GetBetLogID(), 150);
    EXPECT_EQ(server->GetWinLogID(), 151);
    EXPECT_EQ(server->GetSlotCount(), 4);
    EXPECT_STREQ(server->GetTableType(), "MZW");
    // No coin value yet: no mega jackpot.
    EXPECT_EQ(server->coinIndex, -1);
    EXPECT_DOUBLE_EQ(server->GetMegaJPSize(), 0.0);
    server->ExitTable();
    delete server;

    std::filesystem::remove("xrs/zw2_limits.xrs");
    EXPECT_EQ(xZw2CreateLocalServer(player, 1090005, flags), nullptr);
    EXPECT_NE(xCurrentErrorText().find("zw2_limits.xrs"), std::string::npos) << xCurrentErrorText();
}

TEST_F(CZw2SetupTest, TheLoopRulesOfPirateSlot)
{
    xExpectTableGameLoop(xMachineLoopRules(kZw2Entry),
        { kGameResultFailed, kGameResultFailed, nullptr, kGameResultFailed, kMachineLostLinkText });
}

// The lobby, the join table, the welcome on the news line and the cabinets'
// and title panel's pictures all call the game by one name.
TEST_F(CZw2SetupTest, TheGameGoesByOneNameEverywhereThePlayerReadsIt)
{
    CResData lobby;
    ASSERT_EQ(lobby.Load((kDataXrs + "zw2_lobby.xrs").c_str()), 1) << xCurrentErrorText();
    const char* name = lobby.GetResString(10000, nullptr);
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, "Pirate's Gold");
    CResData main;
    ASSERT_EQ(main.Load((kDataXrs + "zw2_main.xrs").c_str()), 1) << xCurrentErrorText();
    const char* welcome = main.GetResString(10200, nullptr);
    ASSERT_NE(welcome, nullptr);
    EXPECT_NE(std::string(welcome).find(name), std::string::npos) << welcome;
    // The pictures' recipes write the name in capitals (its apostrophe the
    // typographic one), and no other.
    const std::string pics = kDataXrs + "../pics/pirate/";
    for (const char* file : { "cabinet.svg", "titlepanel.svg", "drawings.py" }) {
        std::ifstream in(pics + file);
        ASSERT_TRUE(in.good()) << file;
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_NE(text.str().find("PIRATE&#8217;S GOLD"), std::string::npos) << file;
        EXPECT_EQ(text.str().find("BRIMWAVE"), std::string::npos) << file;
    }
}
