// The creator's options dialog on an off-screen screen: the client table in
// create mode shows the test game's options window, the player's choice
// goes to the server table of this process, and its answer ends the
// handshake; cancelling leaves the table.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "common/table/client/CClientCreateTable.h"
#include "common/testing/CScriptedDB.h"
#include "common/testing/CScriptedTableClient.h"
#include "common/testing/CTestGame.h"
#include "common/testing/PanelTestSupport.h"
#include "corekit/SGlobals.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/testing/TestGlobals.h"
#include "corekitcomm/xComm.h"

namespace {

// Server and client are both initialised with this id, which makes them two halves of one table.
constexpr long kTableId = 78;
// The stake and private constants are control ids in the options window; kLow and kHigh are values
// the stake control can select, and the selected one arrives at the server as its options level.
constexpr long kStake = 1;
constexpr long kLow = 2;
constexpr long kHigh = 3;
constexpr long kPrivate = 4;

// Holds both halves of the table in one process. Nothing runs in the background: packets and state
// changes move only when RunUntil calls the handlers.
class CClientCreateTableTest : public CPanelFixture {
protected:
    void SetUp() override
    {
        CPanelFixture::SetUp();
        ASSERT_EQ(xCommStartup(glb, sglb), 1);
        glb->offlineLog = 1;
        player = xCreateTestUser("Cleo", 100.0);
        ASSERT_NE(player, 0u);
        // The table is reserved for the creator before it is initialised; accepted options later
        // set reserveId back to 0.
        server.SetReserveId(player);
        server.SetLocalPlayer(player);
        ASSERT_EQ(server.InitTable(kTableId, 0, 0, 0, 0), 1) << xCurrentErrorText();
        client = std::make_unique<CTestGameClient>();
        client->SetPlayerId(player);
        ASSERT_EQ(client->InitTable(kTableId, 0, 0, 0, 0), 1) << xCurrentErrorText();
        client->SetCreateMode(1);
        ASSERT_NE(client->tableCreator, nullptr);
        client->tableCreator->SetOptionsFile(CASINO_TEST_DATA "/xrs/tg_options.xrs");
    }
    void TearDown() override
    {
        // gtest calls TearDown even after a fatal failure in SetUp, which may have stopped before
        // the client was made. The client leaves first, then the server, and communication closes
        // last because both halves use it.
        if (client)
            client->ExitTable();
        client.reset();
        server.ExitTable();
        xCommClosedown();
        CPanelFixture::TearDown();
    }

    ::testing::AssertionResult RunUntil(const std::function<bool()>& until, int limit)
    {
        // The condition is tested before each pass and once more after the last. A limit of 100
        // passes at 50 ms gives the handshake five seconds of fake time.
        for (int i = 0; i < limit; ++i) {
            if (until())
                return ::testing::AssertionSuccess();
            if (server.ServerHandler() != 1)
                return ::testing::AssertionFailure() << "server: " << xCurrentErrorText();
            if (client->ClientHandler() != 1)
                return ::testing::AssertionFailure() << "client: " << xCurrentErrorText();
            FakeClock::Advance(50);
        }
        return until() ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "not reached";
    }
    // Call this only while the options window is up, that is, after createState has reached 2.
    CControlBase* Control(long id) { return client->tableCreator->optionsDialog.GetCtrl(id); }

    unsigned long player = 0;
    CTestGameServer server;
    std::unique_ptr<CTestGameClient> client;
};

TEST_F(CClientCreateTableTest, TheChosenOptionsReachTheServerAndOpenTheTable)
{
    ASSERT_TRUE(RunUntil([&] { return client->tableCreator->createState == 2; }, 100));
    // The window shows the script's choices: the first stake, not private.
    ASSERT_NE(Control(kStake), nullptr);
    EXPECT_EQ(Control(kStake)->GetSelected(), kLow);
    EXPECT_EQ(Control(kPrivate)->GetState(), 7);
    // The player takes the high stake and makes the table private.
    Control(kStake)->SetSelected(kHigh);
    Control(kPrivate)->SetState(6);
    // Stands in for the click on the accept button. The callback itself moves createState to 3,
    // while the server's answer needs further passes.
    CClientCreateTable::OptionsWinCallback(2, 110, CClientCreateTable::kAcceptButton, 0, client->tableCreator);
    EXPECT_EQ(client->tableCreator->createState, 3);
    // createMode falls to 0 however the handshake ends, so the checks on the server and on
    // leaveSent are what prove that the options were accepted.
    ASSERT_TRUE(RunUntil([&] { return client->createMode == 0; }, 100));
    EXPECT_EQ(server.optionsParsed, 1);
    EXPECT_EQ(server.optionsLevel, kHigh);
    EXPECT_EQ(server.reserveId, 0u);
    EXPECT_EQ(client->leaveSent, 0);
    // The window and its script are gone with the handshake.
    EXPECT_EQ(client->tableCreator->optionsScript, nullptr);
}

TEST_F(CClientCreateTableTest, CancellingTheOptionsLeavesTheTable)
{
    ASSERT_TRUE(RunUntil([&] { return client->tableCreator->createState == 2; }, 100));
    CClientCreateTable::OptionsWinCallback(2, 110, CClientCreateTable::kCancelButton, 0, client->tableCreator);
    ASSERT_TRUE(RunUntil([&] { return client->WantExit() != 0; }, 100));
    EXPECT_EQ(client->leaveSent, 1);
    // The choice never went out, so the server has parsed nothing.
    EXPECT_EQ(server.optionsParsed, 0);
    EXPECT_EQ(client->tableCreator->optionsScript, nullptr);
}

TEST_F(CClientCreateTableTest, AnOptionsScriptWithoutTheWindowEndsTheHandshake)
{
    // Replaces the file from SetUp before the first pass, while no script has been loaded yet.
    client->tableCreator->SetOptionsFile("xrs/panel.xrs");
    ASSERT_TRUE(RunUntil([&] { return client->createMode == 0; }, 100));
    // Ending the handshake this way also sends a leave, in contrast to the accepted case, where
    // leaveSent stays 0.
    EXPECT_EQ(client->leaveSent, 1);
    EXPECT_EQ(server.optionsParsed, 0);
}

} // namespace
