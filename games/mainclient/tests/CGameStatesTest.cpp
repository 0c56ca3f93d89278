/*
 * Runs a plugin game through CGameStates::Game() and reads back the call it was given from
 * game_call.txt. The fixture points the program folder at the test plugins and resets the quit
 * flag around each test. Every case has its own client and steps, so only the mode and the created
 * flag differ.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CGameStates.h"
#include "CMainClient.h"
#include "CProgramSteps.h"
#include "ClientTestSupport.h"
#include "corekit/ansi/xShell.h"
#include "corekit/xHandler.h"

namespace {

class CGameStatesTest : public CClientTest {
protected:
    void SetUp() override
    {
        CClientTest::SetUp();
        xSetProgramFolder(MC_TEST_PLUGINS);
        xSetUserWantToQuit(0);
    }
    void TearDown() override
    {
        xSetUserWantToQuit(0);
        xSetProgramFolder(nullptr);
        CClientTest::TearDown();
    }
};

// The join table's created flag reaches the game's flags word; for real
// money it is the game's bit 1, for fun that bit is always set.
TEST_F(CGameStatesTest, TheCreatedFlagOfTheJoinTableReachesTheGame)
{
    // Real money with created 1 gives 3, bits 0 and 1; created 0 leaves 1.
    const struct {
        long mode;
        long created;
        const char* flags;
    } cases[] = {
        { kModeRealMoney, 1, "3" },
        { kModeRealMoney, 0, "1" },
        { kModeForFun, 1, "2" },
        { kModeForFun, 0, "2" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.created);
        CProgramSteps steps;
        CGameStates games;
        CMainClient client;
        client.SetMode(c.mode);
        client.SetTableId(1001);
        client.SetJoinTableMusic(nullptr);
        // Lines left by the case before must not be taken for this call's.
        std::remove("game_call.txt");
        std::remove("game_result.txt");
        EXPECT_EQ(games.Game(client, steps, "mcplugingame", c.created), static_cast<unsigned long>(kStateJoinTable));
        const std::vector<std::string> call = FileLines("game_call.txt");
        ASSERT_EQ(call.size(), 9u);
        EXPECT_EQ(call[1], "1001");
        EXPECT_EQ(call[7], c.flags);
        EXPECT_EQ(client.GetJoinTableMusic(), "music/lobby.mid") << "back at the join table to the lobby's music";
    }
}

} // namespace
