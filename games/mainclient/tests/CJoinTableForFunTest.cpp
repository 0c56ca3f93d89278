/*
 * Plays the join table against a CUPServer in the same process instead of scripted answers.
 * SetUp() stores a user, starts the user process and logs in through the client's node, which the
 * join table then uses as well. Pass() lets the user process work before the table's handler, so
 * what the handler sends in one pass is answered in the next at the earliest.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CInfoNode.h"
#include "CJoinTable.h"
#include "CMainClient.h"
#include "CUPServer.h"
#include "JoinTableTestSupport.h"
#include "corekit/CKCBL.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CTimer.h"
#include "corekit/testing/TestGlobals.h"
#include "db/CDBConn.h"
#include "db/c2dbRecords.h"

namespace {

// Play for fun: the join table talks to the local user process, which
// passes "Navigator" over, sends no table items and grants every table.
class CJoinTableForFunTest : public CInfoNodeTest {
protected:
    void SetUp() override
    {
        CInfoNodeTest::SetUp();
        ASSERT_EQ(db.Init(), 1);
        c2dbUser user {};
        std::strcpy(user.userName, "quorvel");
        std::strcpy(user.password, "quillpod");
        std::strcpy(user.nick, "Quorvel");
        long ok = 0;
        ASSERT_EQ(db.CreateUser(&user, 0, 0, 0, &ok), 1);
        ASSERT_EQ(up.Start(111111, kForFunInfoNodeId), 1);
        ASSERT_EQ(client.Create(kForFunInfoNodeId, 0), 1);
        ASSERT_TRUE(SendPacket(*client.GetNode(), [](CKCBL& packet) {
            return packet.NewItem("Login", KSTRING, "quorvel", KSTRING, "quillpod", KEND) != 0;
        }));
        up.Process();
        // The login's answer is taken off here, as the join table reads from the same node and
        // would meet it first.
        ReceiveAll(*client.GetNode());
        ASSERT_EQ(up.IsLoggedIn(), 1);
    }
    void TearDown() override
    {
        // Taken down in the reverse order of use: the join table first, then the user process it
        // talks to, then the database.
        table.Exit(1);
        up.Exit();
        db.Exit();
        CInfoNodeTest::TearDown();
    }
    TPassResult Pass()
    {
        up.Process();
        TPassResult pass;
        pass.result = table.Handler(&pass.done, &pass.tableId, &pass.created);
        return pass;
    }

    CDBConn db;
    CUPServer up;
    CInfoNode client;
    CRecordingJoinView view;
    CJoinTable table;
};

TEST_F(CJoinTableForFunTest, EveryTableIsFreeAndTheChosenOneIsGranted)
{
    // The number of rooms is left unset on purpose; the three rooms checked below are the
    // fallback.
    TJoinTableSetup setup;
    setup.gameName = "Blackjack";
    setup.tablesPerRoom = 6;
    setup.seats = 5;
    setup.tableType = 1000;
    setup.userId = up.GetUserId();
    setup.balance = 5000.0;
    setup.balanceCheck = 1;
    ASSERT_EQ(table.Init(client.GetNode(), &view, setup), 1) << glb->error.GetError(nullptr);
    EXPECT_EQ(table.GetRooms(), 3) << "three rooms when the script names none";
    ASSERT_EQ(Pass().result, 1);
    ASSERT_EQ(table.GetTables().size(), 12u);
    for (const TTableInfo& info : table.GetTables())
        EXPECT_EQ(info.state, kTableFree) << info.number;

    // A room change is shown after one tick; the "Navigator" goes unanswered.
    table.ClickNextRoom();
    ASSERT_EQ(Pass().result, 1);
    xUpdateObjTimers();
    // The clock is a fake one and moves by exactly one listener tick, so the test doesn't depend
    // on real time.
    FakeClock::Advance(CListener::kTickMs);
    xUpdateObjTimers();
    TPassResult pass = Pass();
    EXPECT_EQ(pass.done, 0);
    EXPECT_EQ(table.GetRoom(), 2);
    // Table 8 is the second of room 2: six tables of room 1, plus 2.
    EXPECT_NE(CListener::FindTable(table.GetTables(), 8), nullptr);

    // The balance asked for while the join table is open is shown.
    ASSERT_TRUE(SendPacket(*client.GetNode(), [](CKCBL& packet) { return packet.NewItem("BalanceCheck", KEND) != 0; }));
    // One pass is enough: the user process answers the packet first, and the handler reads the
    // answer right after.
    ASSERT_EQ(Pass().result, 1);
    EXPECT_DOUBLE_EQ(view.shownBalance, 5000.0);

    ASSERT_EQ(table.ClickTable(1), 1);
    ASSERT_EQ(Pass().result, 1);
    ASSERT_EQ(table.GetState(), EJoinState::Creating);
    // The user process serves one packet a pass; the "Navigator"s come first.
    for (long i = 0; i < 10 && !pass.done; ++i)
        pass = Pass();
    EXPECT_EQ(pass.result, 1);
    EXPECT_EQ(pass.done, 1);
    // Buttons count from 0, so button 1 in room 2 is table 6 + 2 = 8, and the table type 1000 is
    // added to it.
    EXPECT_EQ(pass.tableId, 1008);
    EXPECT_EQ(pass.created, 1);
}

}
