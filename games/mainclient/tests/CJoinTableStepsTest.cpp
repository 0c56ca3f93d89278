/*
 * Drives the client's join-table states one step at a time against a user process whose answers
 * each test writes itself. Run() performs the step of the state it is given and returns the next
 * one: opening leads to running, running repeats while the table stands, and leaving leads to the
 * lobby. Heads() returns what the client has sent since the last call and so also empties the
 * queue, which the order of the checks relies on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CInfoNode.h"
#include "CJoinTable.h"
#include "CJoinTableSteps.h"
#include "CMainClient.h"
#include "ClientTestSupport.h"
#include "corekit/CKCBL.h"
#include "corekit/SGlobals.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/xHandler.h"
#include "corekitcomm/CCommNode.h"
#include "xClientSystem.h"

namespace {

// The client's join-table states against a scripted user process.
class CJoinTableStepsTest : public CClientTest {
protected:
    void SetUp() override
    {
        CClientTest::SetUp();
        server = std::make_unique<CCommNode>();
        ASSERT_TRUE(server->SetLog(0) && server->SetId(kForFunInfoNodeId) && server->SetName("InfoNode")
                    && server->SetObjName("ScriptedUserProcess") && server->InitCommNode(2));
        client = std::make_unique<CMainClient>();
        client->SetMode(kModeForFun);
        ASSERT_EQ(client->GetInfoNode().Create(kForFunInfoNodeId, 0), 1);
        TJoinPlayer player;
        player.nick = "Quorvel";
        player.balance = 120.0;
        player.userId = 77;
        // Has to be set before a join table is opened: the 120.0 is the balance its panel starts
        // with.
        steps.SetPlayer(player);
    }
    void TearDown() override
    {
        // Also runs after tests that have already left or gone on to a game. A join table still
        // standing has to go before the client and the server are destroyed.
        steps.Step(*client, kStateJoinTableLeave);
        client.reset();
        server.reset();
        CClientTest::TearDown();
    }
    std::vector<std::string> Heads()
    {
        // Keeps the first item's keyword and its first value only. A "Navigator" with the value 1
        // becomes "Navigator 1", while later items, such as the table id behind "CreateTable", are
        // dropped.
        std::vector<std::string> heads;
        for (const TPacket& packet : ReceiveAll(*server))
            heads.push_back(packet.empty() ? "" : packet[0].keyword + (packet[0].values.empty() ? "" : " " + packet[0].values[0]));
        return heads;
    }
    unsigned long Run(unsigned long state)
    {
        xHandler();
        return steps.Step(*client, state);
    }

    std::unique_ptr<CCommNode> server;
    std::unique_ptr<CMainClient> client;
    CJoinTableSteps steps;
};

TEST_F(CJoinTableStepsTest, WithoutAGameTheJoinTableIsLeftAtOnce)
{
    // SetGame() was not called, so opening has nothing to show and goes straight to leaving.
    // Leaving still asks for the balance, though no table ever stood.
    EXPECT_EQ(Run(kStateJoinTableOpen), kStateJoinTableLeave);
    EXPECT_EQ(Run(kStateJoinTableLeave), kStateLobby);
    EXPECT_FALSE(steps.IsOpen());
    EXPECT_EQ(Heads(), (std::vector<std::string> { "BalanceCheck" }));
}

TEST_F(CJoinTableStepsTest, ACreatedTableGoesToTheGameOfItsLobby)
{
    // The lobby script decides both numbers. With table type 1000 the client reports "Navigator 1"
    // and the third table is 1003; with type 2000 they are "Navigator 2" and 2003.
    const struct {
        const char* script;
        const char* navigator;
        long tableId;
    } cases[] = {
        { "xrs/qj_lobby.xrs", "Navigator 1", 1003 },
        { "xrs/vq_lobby.xrs", "Navigator 2", 2003 },
    };
    // Both rounds use the same steps and client, so the second one also covers opening a join
    // table after a game has started from the first.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        steps.SetGame(c.script);
        ASSERT_EQ(Run(kStateJoinTableOpen), kStateJoinTableRun) << glb->error.GetError(nullptr);
        EXPECT_EQ(Heads(), (std::vector<std::string> { c.navigator })) << "the game's table type / 1000, room 1";
        // Releases the third table's button, which gives the 3 at the end of both expected ids.
        steps.GetView()->Event(kGuiReleased, kJoinTableWindow, 122, 0);
        EXPECT_EQ(Run(kStateJoinTableRun), kStateJoinTableRun);
        EXPECT_EQ(Heads(), (std::vector<std::string> { "CreateTable" }));
        ASSERT_TRUE(SendPacket(*server, [](CKCBL& node) {
            return node.NewItem("ProcessCreated", KEND) && node.NewItem("Answer", KLONG, 1, KEND);
        }));
        // The step that returns the game state has already taken the join table down; no leaving
        // step comes between.
        EXPECT_EQ(Run(kStateJoinTableRun), kStateGame);
        EXPECT_EQ(client->GetTableId(), c.tableId);
        EXPECT_EQ(steps.GetCreated(), 1);
        EXPECT_FALSE(steps.IsOpen());
        EXPECT_TRUE(Heads().empty()) << "a starting game sends no lobby \"Navigator\"";
    }
}

TEST_F(CJoinTableStepsTest, TheBalanceShowsInTheClientsCurrency)
{
    std::string script = StagedScript("mc_main.xrs");
    const std::string pattern = "IDS_CURRENCY = 10080, \"$%s\"";
    // Has to hold before the replacement: with npos as its position, replace() would throw and
    // hide the real cause.
    ASSERT_NE(script.find(pattern), std::string::npos);
    script.replace(script.find(pattern), pattern.size(), "IDS_CURRENCY = 10080, \"%s EUR\"");
    OwnScriptFolder("mc_main.xrs", script);
    // Freed and loaded again so that the client reads the staged script with the other currency.
    FreeClientScripts();
    ASSERT_EQ(LoadClientScripts(), 1) << glb->error.GetError(nullptr);
    steps.SetGame("xrs/qj_lobby.xrs");
    ASSERT_EQ(Run(kStateJoinTableOpen), kStateJoinTableRun) << glb->error.GetError(nullptr);
    // The balance is first written with two decimals and then put in place of %s.
    EXPECT_STREQ(steps.GetView()->GetWindow()->GetTextBuffer(202, 0), "120.00 EUR");
}

// The balance answer after a game reaches the join table while it stands:
// the client's cash record follows it, so that the next join table (after
// the next game) and the infodesk start from it, not from the cash before.
TEST_F(CJoinTableStepsTest, ABalanceAnswerAtTheJoinTableReachesTheClientsRecord)
{
    client->GetLoginRecord().cash = 120.0;
    steps.SetGame("xrs/qj_lobby.xrs");
    ASSERT_EQ(Run(kStateJoinTableOpen), kStateJoinTableRun) << glb->error.GetError(nullptr);
    Heads();
    // Zero is among the values because it is a real balance and must not be taken for a pass
    // without an answer.
    for (double cash : { 87.5, 0.0 }) {
        ASSERT_TRUE(SendPacket(*server, [cash](CKCBL& node) {
            return node.NewItem("BalanceCheck", KEND) && node.NewItem("Success", KDOUBLE, cash, KEND);
        }));
        EXPECT_EQ(Run(kStateJoinTableRun), kStateJoinTableRun);
        EXPECT_DOUBLE_EQ(client->GetLoginRecord().cash, cash);
    }
    // A pass without an answer leaves the record alone (the lobby's idle
    // receiver may have set it meanwhile).
    client->GetLoginRecord().cash = 33.0;
    // 33.0 is neither the last answer, 0.0, nor the opening balance, 120.0, so a write of either
    // would show.
    EXPECT_EQ(Run(kStateJoinTableRun), kStateJoinTableRun);
    EXPECT_DOUBLE_EQ(client->GetLoginRecord().cash, 33.0);
}

TEST_F(CJoinTableStepsTest, TheLobbyButtonLeavesTheJoinTable)
{
    steps.SetGame("xrs/qj_lobby.xrs");
    ASSERT_EQ(Run(kStateJoinTableOpen), kStateJoinTableRun) << glb->error.GetError(nullptr);
    // Takes off the "Navigator 1" sent on opening, so the one expected at the end is the one sent
    // on the way out.
    Heads();
    steps.GetView()->GetPanel().Event(kGuiReleased, kPanelButtonsWindow, kPanelExit);
    EXPECT_EQ(Run(kStateJoinTableRun), kStateJoinTableLeave);
    EXPECT_EQ(Run(kStateJoinTableLeave), kStateLobby);
    EXPECT_EQ(Heads(), (std::vector<std::string> { "Navigator 1", "BalanceCheck" }));
}

TEST_F(CJoinTableStepsTest, ABrokenItemEndsTheClientWithTheJoinTableTakenDown)
{
    steps.SetGame("xrs/qj_lobby.xrs");
    ASSERT_EQ(Run(kStateJoinTableOpen), kStateJoinTableRun) << glb->error.GetError(nullptr);
    Heads();
    // The second number, 1, announces a running table, whose options and seats have to follow.
    // None do, so the item can't be read, and the step ends the client instead of going on with
    // half a table.
    ASSERT_TRUE(SendPacket(*server, [](CKCBL& node) { return node.NewItem("Table", KLONG, 1001, KLONG, 1, KEND) != 0; }));
    EXPECT_EQ(Run(kStateJoinTableRun), kStateQuit);
    EXPECT_FALSE(steps.IsOpen());
    EXPECT_TRUE(Heads().empty()) << "the client's quit tells the user process";
}

}
