// The craps plug-in's entry: it runs the common frame on the client table
// it is given and the local server table built from the limits script; a
// table the player created is restored like any other; the host's debug
// output and level, which the entry switches off for the game, are the
// host's again when the game ends; and a table that fails ends the stay as
// craps ends it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "GamePlugin.h"
#include "TableFixture.h"
#include "common/game/xGameFlags.h"
#include "common/testing/CTestGame.h"
#include "common/testing/GameSetupChecks.h"
#include "common/testing/TableGameLoopChecks.h"
#include "corekit/SGlobals.h"

namespace {

class CJzPluginTest : public CJzTableTest {
protected:
    void SetUp() override
    {
        CJzTableTest::SetUp();
        // The limits script where the entry reads it.
        std::filesystem::create_directory("Xrs");
        std::filesystem::copy_file(std::string(CASINO_STAGE_DIR) + "/xrs/jz_limits.xrs", "Xrs/jz_limits.xrs");
    }
    // A client table of the framework's test game that leaves at its first
    // pass.
    static CClientTableBase* Leaving()
    {
        auto* client = new CTestGameClient;
        client->botMode = 1;
        client->wantExit = 1;
        return client;
    }
    using TJzClientMaker = std::function<CClientTableBase*()>;
    // The plug-in's entry on craps with the client table `maker` makes.
    long Run(const TJzClientMaker& maker, long flags)
    {
        return xRunGameWithClient(xJzPlugin(), maker, local, kJzTestTableId, flags);
    }
};

TEST_F(CJzPluginTest, TheEntryRunsTheTablesAndEndsWithTheClientsWish)
{
    EXPECT_EQ(Run(Leaving, kGameFlagCreated), kGameResultLeft) << xCurrentErrorText();
    // A table the player created is restored after a crash as well.
    EXPECT_EQ(Run(Leaving, kGameFlagCreated | kGameFlagRestore), kGameResultLeft) << xCurrentErrorText();
}

TEST_F(CJzPluginTest, TheHostsDebugSettingsComeBackWhateverTheEnd)
{
    for (const bool withClient : { true, false }) {
        glb->stdDebug = 1;
        glb->debugLevel = 3;
        const long result = Run(withClient ? TJzClientMaker(Leaving) : TJzClientMaker([] { return nullptr; }),
            kGameFlagCreated);
        EXPECT_EQ(result, withClient ? kGameResultLeft : kGameResultFailed);
        EXPECT_EQ(glb->stdDebug, 1);
        EXPECT_EQ(glb->debugLevel, 3u);
    }
    EXPECT_EQ(xCurrentErrorText(), "xMain: No memory for the client table");
}

TEST_F(CJzPluginTest, TheLoopRulesOfCraps)
{
    xExpectTableGameLoop(xJzLoopRules(),
        { kGameResultFailed, kGameResultLeft, nullptr, kGameResultLeft,
            "You were disconnected. Please restart the casino and replay the game from the crashed location!" });
}

// The entry runs its loop by craps' rules: a client table that fails ends
// the stay as if the player left, without a box.
TEST_F(CJzPluginTest, AClientTableThatFailsEndsTheStayAsIfThePlayerLeft)
{
    std::vector<std::string> boxes;
    const long result = Run(
        [&]() -> CClientTableBase* {
            auto* client = new CLoopProbeClient;
            client->passResult = 0;
            client->boxLog = &boxes;
            return client;
        },
        kGameFlagCreated);
    EXPECT_EQ(result, kGameResultLeft) << xCurrentErrorText();
    EXPECT_EQ(boxes, std::vector<std::string> {});
}

} // namespace
