// The frame of a machine game's entry on the framework's test game: what a
// real-money game without a link says, which VIP level reaches the client
// table, and a local server that cannot be made.
#include <gtest/gtest.h>

#include "common/core/TServerMsg.h"
#include "common/game/machine/xMachineGameEntry.h"
#include "common/testing/CTestGame.h"
#include "common/testing/PanelTestSupport.h"
#include "common/testing/TableTestSupport.h"
#include "corekit/SGlobals.h"
#include "corekitcomm/xComm.h"

namespace {

class xMachineGameEntryTest : public CPanelFixture {
protected:
    void SetUp() override
    {
        CPanelFixture::SetUp();
        ASSERT_EQ(xCommStartup(glb, sglb), 1);
    }
    void TearDown() override
    {
        xCommClosedown();
        CPanelFixture::TearDown();
    }
    TTableGameHost Host()
    {
        TTableGameHost host;
        host.playerId = 5;
        host.tableId = 81;
        host.userName = name;
        host.serverMsg = &record;
        return host;
    }

    char name[8] = "Ann";
    TServerMsg record {};
};

} // namespace

TEST_F(xMachineGameEntryTest, ARealMoneyGameWithoutItsLinkFailsSayingSo)
{
    const TMachineGameEntry entry { "Running on remote server but got no g_pCommObj!", false };
    const long result = xRunMachineGameEntry(
        new CTestGameClient, Host(), xDecodeGameFlags(kGameFlagRealMoney | kGameFlagCreated), entry, {});
    EXPECT_EQ(result, kGameResultFailed);
    EXPECT_EQ(CurrentError(), "Running on remote server but got no g_pCommObj!");
}

TEST_F(xMachineGameEntryTest, OnlyAGameThatPlaysItGivesTheVipLevelToItsClientTable)
{
    for (const bool keeps : { true, false }) {
        auto* client = new CTestGameClient;
        long seen = -1;
        const TMachineGameEntry entry { kMachineMissingLinkText, keeps };
        // The local server is made after the client table stands; it cannot
        // be made here, which ends the game as a failure.
        const long result = xRunMachineGameEntry(client, Host(),
            xDecodeGameFlags(kGameFlagCreated | (3L << kGameFlagVipShift)), entry, [&]() -> CServerTableBase* {
                seen = client->vipLevel;
                return nullptr;
            });
        EXPECT_EQ(result, kGameResultFailed);
        EXPECT_EQ(seen, keeps ? 3 : 0);
    }
}
