// The one entry of every game plug-in, on the five-seat test game: what the
// game describes of itself reaches the frame (its client table, its local
// server table made for that client, its loop rules, the VIP level it plays,
// a table id it refuses) and the host's debug settings come back to a game
// that puts them back.
#include <gtest/gtest.h>

#include <string>

#include "common/game/xGamePlugin.h"
#include "common/testing/CTestGame.h"
#include "common/testing/ServerTableTestSupport.h"
#include "corekit/SGlobals.h"
#include "corekit/xErrorf.h"

namespace {

using xGamePluginTest = CServerTableTest;

// A client table of the test game that notes its VIP level when it starts
// and leaves at its first pass.
class CLeavingClient : public CTestGameClient {
public:
    explicit CLeavingClient(long* vip)
        : m_vip(vip)
    {
        botMode = 1;
        wantExit = 1;
    }
    long ClientInit() override
    {
        *m_vip = vipLevel;
        return CTestGameClient::ClientInit();
    }

private:
    long* m_vip;
};

} // namespace

TEST_F(xGamePluginTest, TheGameDescribedIsWhatTheEntryRuns)
{
    // Created by a player of VIP level 2 (flag bits 4-5), played by a game
    // that plays the level and by one that does not.
    const long flags = kGameFlagCreated | (2L << kGameFlagVipShift);
    for (const bool playsVip : { true, false }) {
        SCOPED_TRACE(playsVip ? "plays the VIP level" : "does not");
        long vip = -1;
        long tableMade = 0;
        CClientTableBase* client = nullptr;
        CClientTableBase* serverFor = nullptr;
        int rules = 0;
        TGamePlugin game;
        game.playsVipLevel = playsVip;
        game.makeClient = [&](long tableId) -> CClientTableBase* {
            tableMade = tableId;
            client = new CLeavingClient(&vip);
            return client;
        };
        game.makeLocalServer = [&](CClientTableBase& made, unsigned long playerId, long tableId,
                                   const TGameFlags& decoded) -> CServerTableBase* {
            serverFor = &made;
            auto* server = new CTestGameServer;
            return xStartLocalServer(server, playerId, tableId, decoded, 4) ? server : nullptr;
        };
        game.loopRules = [&](CClientTableBase&) {
            ++rules;
            return TTableGameLoopRules {};
        };
        char name[] = "local";
        EXPECT_EQ(xRunGamePlugin(
                      game, static_cast<long>(local), kTestTableId, nullptr, nullptr, name, nullptr, nullptr, flags),
            kGameResultLeft)
            << CurrentError();
        EXPECT_EQ(tableMade, kTestTableId);
        EXPECT_EQ(serverFor, client);
        EXPECT_EQ(rules, 1);
        EXPECT_EQ(vip, playsVip ? 2 : 0);
    }
}

TEST_F(xGamePluginTest, ARefusedTableOrNoClientTableEndsAsAFailure)
{
    char name[] = "local";
    int made = 0;
    TGamePlugin game;
    game.makeClient = [&made](long) -> CClientTableBase* {
        ++made;
        return nullptr;
    };
    game.acceptTable = [](long tableId) -> long { return xErrorf("no game at table %ld", tableId); };
    EXPECT_EQ(
        xRunGamePlugin(game, static_cast<long>(local), 77, nullptr, nullptr, name, nullptr, nullptr, kGameFlagCreated),
        kGameResultFailed);
    EXPECT_EQ(CurrentError(), "no game at table 77");
    EXPECT_EQ(made, 0) << "nothing is made for a refused table";

    game.acceptTable = {};
    EXPECT_EQ(
        xRunGamePlugin(game, static_cast<long>(local), 77, nullptr, nullptr, name, nullptr, nullptr, kGameFlagCreated),
        kGameResultFailed);
    EXPECT_EQ(CurrentError(), "xMain: No memory for the client table");
    EXPECT_EQ(made, 1);
}

TEST_F(xGamePluginTest, TheHostsDebugSettingsComeBackToAGameThatPutsThemBack)
{
    char name[] = "local";
    for (const bool restores : { true, false }) {
        SCOPED_TRACE(restores ? "puts them back" : "leaves them off");
        glb->stdDebug = 1;
        glb->debugLevel = 3;
        TGamePlugin game;
        game.restoresHostDebug = restores;
        EXPECT_EQ(xRunGamePlugin(game, static_cast<long>(local), kTestTableId, nullptr, nullptr, name, nullptr, nullptr,
                      kGameFlagCreated),
            kGameResultFailed);
        EXPECT_EQ(glb->stdDebug, restores ? 1 : 0);
        EXPECT_EQ(glb->debugLevel, restores ? 3u : 0u);
    }
    glb->stdDebug = 0;
    glb->debugLevel = 0;
}
