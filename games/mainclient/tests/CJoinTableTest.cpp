/*
 * Takes the join table through its states with a recording view and a scripted server. Start()
 * opens it, Send() plays the server's items as text, Pass() runs the handler once and Sent() takes
 * the packets that the client wrote. A click only files a request; the next pass acts on it and
 * moves on to creating, joining, asking or a notice, and later passes wait there for the server or
 * the view. The last two tests go through JoinTableStep(), which turns the handler's results into
 * client states.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "CJoinTable.h"
#include "CMainClient.h"
#include "JoinTableTestSupport.h"
#include "corekit/SGlobals.h"
#include "corekitcomm/CCommNode.h"

namespace {

// Table ids are this type plus the table's number, so table 3 is 5003.
constexpr long kType = 5000;

std::string CurrentError()
{
    return glb->error.GetError(nullptr);
}

class CJoinTableTest : public CJoinTableNodeTest {
protected:
    void TearDown() override
    {
        // The join table goes while the base fixture's node still stands.
        table.Exit(1);
        CJoinTableNodeTest::TearDown();
    }
    // Three rooms of six tables of five seats.
    void Start(long online, long vip = 0, long vipEnable = 0, double balance = 100.0, long balanceCheck = 1,
               long room = 1)
    {
        setup.gameName = "Blackjack";
        setup.rooms = 3;
        setup.tablesPerRoom = 6;
        setup.seats = 5;
        setup.tableType = kType;
        setup.vipEnable = vipEnable;
        setup.vipLevel = vip;
        setup.userId = 77;
        setup.balance = balance;
        setup.balanceCheck = balanceCheck;
        setup.maxCreateTicks = 100;
        setup.online = online;
        setup.room = room;
        ASSERT_EQ(table.Init(ClientNode(), &view, setup), 1) << CurrentError();
        // Drops what opening the table has sent, so that each test compares only the packets it
        // caused itself.
        Sent();
    }
    TPassResult Pass()
    {
        TPassResult pass;
        pass.result = table.Handler(&pass.done, &pass.tableId, &pass.created);
        return pass;
    }
    // A running table of room 1 with its access option and one seat taken.
    void Running(long number, long access, long seatId)
    {
        // The 1 behind the id marks the table as running, and the second value of Opt is its
        // access. One S follows for each of the five seats: the taken one carries the player's id
        // and is followed by a name, a free one is 0, 0.
        Send("Table = " + std::to_string(kType + number) + ", 1\nOpt = 0, " + std::to_string(access)
             + ", 0, 0, 0, 0, 0, 0, 0\nS = 1, " + std::to_string(seatId)
             + "\nN = \"Ann\"\nS = 0, 0\nS = 0, 0\nS = 0, 0\nS = 0, 0\n");
        // The pass takes the item in; a click before it would still find the table unreported.
        ASSERT_EQ(Pass().result, 1) << CurrentError();
    }

    TJoinTableSetup setup;
    CRecordingJoinView view;
    CJoinTable table;
};

TEST_F(CJoinTableTest, TableNumbersOfTheButtons)
{
    Start(0, 3, 1);
    EXPECT_EQ(table.GetVip(), 1) << "VIP levels above 1 count as 1";
    ASSERT_EQ(table.SetRoom(2), 1);
    // Buttons count from 0 and tables from 1: the six tables of room 1, plus 2 + 1, give 9.
    EXPECT_EQ(table.TableNumber(2), 9);
    ASSERT_EQ(table.SetRoom(0), 1);
    EXPECT_EQ(table.GetRoom(), 0);
    // Room 0, the VIP room, is numbered apart: the same button gives 402 here.
    EXPECT_EQ(table.TableNumber(2), 402);
}

TEST_F(CJoinTableTest, ThePlayerWithoutVipStaysOutOfTheVipRoom)
{
    // VIP is enabled but the player's level is 0, so the room exists and only the player is kept
    // out.
    Start(0, 0, 1);
    table.ClickPreviousRoom();
    ASSERT_EQ(Pass().result, 1);
    EXPECT_EQ(table.GetRoom(), 1);
    EXPECT_EQ(view.notice, kJoinVipWindow);
    EXPECT_EQ(table.GetState(), EJoinState::Notice);
    ASSERT_EQ(Pass().result, 1);
    EXPECT_EQ(table.GetState(), EJoinState::Notice) << "until the notice is answered";
    // The view is asked in every pass, so the notice ends in the first pass after the answer.
    view.noticeAnswered = true;
    ASSERT_EQ(Pass().result, 1);
    EXPECT_EQ(table.GetState(), EJoinState::Idle);
}

TEST_F(CJoinTableTest, RoomButtonsStopAtTheEnds)
{
    Start(0);
    table.ClickNextRoom();
    ASSERT_EQ(Pass().result, 1);
    table.ClickNextRoom();
    ASSERT_EQ(Pass().result, 1);
    EXPECT_EQ(table.GetRoom(), 3);
    // Already in the last room: the click is used up without effect, and the pass still succeeds.
    table.ClickNextRoom();
    ASSERT_EQ(Pass().result, 1);
    EXPECT_EQ(table.GetRoom(), 3);
    // A direct call with a room outside the range is refused with 0, unlike the button, which just
    // does nothing.
    EXPECT_EQ(table.SetRoom(4), 0);
    EXPECT_EQ(table.SetRoom(-1), 0);
}

TEST_F(CJoinTableTest, AFreeTableIsCreatedAndHandedOver)
{
    // With online 0 no table has to be reported by the server; every one counts as free, so a
    // click creates it.
    Start(0);
    ASSERT_EQ(table.ClickTable(2), 1);
    ASSERT_EQ(Pass().result, 1);
    EXPECT_EQ(table.GetState(), EJoinState::Creating);
    EXPECT_EQ(view.waitText, "Creating table...");
    EXPECT_EQ(Sent(), (std::vector<TPacket> { { { "CreateTable", {} }, { "TableId", { "5003" } } } }));
    // A pass without an answer goes on waiting and reports nothing done.
    ASSERT_EQ(Pass().done, 0);
    Send("ProcessCreated\nAnswer = 1\n");
    const TPassResult pass = Pass();
    EXPECT_EQ(pass.result, 1);
    EXPECT_EQ(pass.done, 1);
    EXPECT_EQ(pass.tableId, 5003);
    EXPECT_EQ(pass.created, 1);
    EXPECT_FALSE(view.waitOpen);
}

TEST_F(CJoinTableTest, ARefusedCreationGoesBackToTheRooms)
{
    Start(0);
    ASSERT_EQ(table.ClickTable(0), 1);
    ASSERT_EQ(Pass().result, 1);
    // A refusal is no error: the pass succeeds, closes the wait text and leaves the player in the
    // rooms.
    Send("ProcessCreated\nAnswer = 0\n");
    const TPassResult pass = Pass();
    EXPECT_EQ(pass.done, 0);
    EXPECT_EQ(table.GetState(), EJoinState::Idle);
    EXPECT_FALSE(view.waitOpen);
}

TEST_F(CJoinTableTest, TheWaitEndsOnThe102ndPass)
{
    Start(0);
    ASSERT_EQ(table.ClickTable(0), 1);
    ASSERT_EQ(Pass().result, 1);
    // maxCreateTicks is 100. The pass above, which sends the request, isn't counted; the next 101
    // still wait, and the one after them gives up.
    for (long pass = 1; pass <= 101; ++pass) {
        ASSERT_EQ(Pass().result, 1);
        ASSERT_EQ(table.GetState(), EJoinState::Creating) << "pass " << pass;
    }
    ASSERT_EQ(Pass().result, 1);
    EXPECT_EQ(table.GetState(), EJoinState::Idle);
    EXPECT_FALSE(view.waitOpen);
    EXPECT_EQ(view.events.back(), "wait closed");
}

TEST_F(CJoinTableTest, ASecondClickWaitsForTheFirst)
{
    Start(0);
    // The first click stays filed until a pass takes it. The second one is turned away and must
    // not replace it, so the packet below names 5002 and not 5004.
    ASSERT_EQ(table.ClickTable(1), 1);
    EXPECT_EQ(table.ClickTable(3), 0);
    EXPECT_EQ(CurrentError(), "A table request exists that is pending");
    ASSERT_EQ(Pass().result, 1);
    EXPECT_EQ(Sent(), (std::vector<TPacket> { { { "CreateTable", {} }, { "TableId", { "5002" } } } }));
    EXPECT_EQ(table.ClickTable(9), 0) << "six buttons";
}

TEST_F(CJoinTableTest, AZeroBalanceCreatesNothingWhileTheJoinTableStands)
{
    Start(0, 0, 0, 0.0, 1);
    ASSERT_EQ(table.ClickTable(0), 1);
    // The refusal is a modal message within this one pass: nothing is sent, and the state is idle
    // again when the pass returns.
    ASSERT_EQ(Pass().result, 1);
    EXPECT_EQ(view.events.back(), "modal Casino/You can not create a game with a zero balance./1");
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(table.GetState(), EJoinState::Idle);

    Send("BalanceCheck\nSuccess = 50.0\n");
    ASSERT_EQ(Pass().result, 1);
    EXPECT_DOUBLE_EQ(view.shownBalance, 50.0);
    ASSERT_EQ(table.ClickTable(0), 1);
    ASSERT_EQ(Pass().result, 1);
    EXPECT_EQ(view.events.back(), "modal Casino/You can not create a game with a zero balance./1")
        << "the test keeps the balance the join table opened with";
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(table.GetState(), EJoinState::Idle);
}

TEST_F(CJoinTableTest, WithoutTheBalanceCheckAZeroBalancePlays)
{
    // The same zero balance as above, but the last argument switches the check off, so the table
    // is created.
    Start(0, 0, 0, 0.0, 0);
    ASSERT_EQ(table.ClickTable(0), 1);
    ASSERT_EQ(Pass().result, 1);
    EXPECT_EQ(table.GetState(), EJoinState::Creating);
}

TEST_F(CJoinTableTest, AnOpenRunningTableIsJoined)
{
    // Online, the tables come from the server's reports, so one has to be sent before a click can
    // join it.
    Start(1);
    Running(4, kAccessOpen, 12);
    ASSERT_EQ(table.ClickTable(3), 1);
    ASSERT_EQ(Pass().result, 1);
    EXPECT_EQ(table.GetState(), EJoinState::Joining);
    EXPECT_EQ(view.waitText, "Joining table...");
    EXPECT_EQ(Sent(), (std::vector<TPacket> { { { "JoinTable", {} }, { "TableId", { "5004" } } } }));
    // Joining is answered by "RequestAnswer", creating by "ProcessCreated". The created flag then
    // stays 0, which is how the caller tells the two apart.
    Send("RequestAnswer\nAnswer = 1\n");
    const TPassResult pass = Pass();
    EXPECT_EQ(pass.done, 1);
    EXPECT_EQ(pass.tableId, 5004);
    EXPECT_EQ(pass.created, 0);
}

TEST_F(CJoinTableTest, AReservedTableHoldingThePlayerIsJoinedAtOnce)
{
    Start(1);
    // Seat id 77 is the player's own user id from Start(). Someone already seated there doesn't
    // have to ask, so the request window is skipped.
    Running(2, kAccessReserved, 77);
    ASSERT_EQ(table.ClickTable(1), 1);
    ASSERT_EQ(Pass().result, 1);
    EXPECT_EQ(table.GetState(), EJoinState::Joining);
}

TEST_F(CJoinTableTest, AReservedTableIsAskedForAndTheAnswerComesBack)
{
    Start(1);
    // Seat id 12 is another player, so the table has to be asked for. The states run from Request,
    // while the window is open, over Requested to Joining.
    Running(2, kAccessReserved, 12);
    ASSERT_EQ(table.ClickTable(1), 1);
    ASSERT_EQ(Pass().result, 1);
    EXPECT_EQ(table.GetState(), EJoinState::Request);
    EXPECT_EQ(view.waitText, "") << "no wait text behind the request window";
    ASSERT_EQ(Pass().result, 1);
    EXPECT_EQ(table.GetState(), EJoinState::Request);
    view.request = ERequestWindow::Sent;
    view.requestText = "May I join?";
    ASSERT_EQ(Pass().result, 1);
    EXPECT_EQ(table.GetState(), EJoinState::Requested);
    EXPECT_EQ(view.waitText, "Placing request...");
    EXPECT_EQ(Sent(), (std::vector<TPacket> { { { "RequestJoin", {} }, { "TableId", { "5002", "May I join?" } } } }));
    // This answer says only that the request is on its way; the one that lets the player in is the
    // "RequestAnswer" below. Until then the table must not be handed over.
    Send("RequestPending\nAnswer = 1\n");
    ASSERT_EQ(Pass().result, 1);
    EXPECT_EQ(table.GetState(), EJoinState::Joining);
    view.strings.erase(12002);
    Send("RequestAnswer\nAnswer = 1\n");
    const TPassResult pass = Pass();
    EXPECT_EQ(pass.done, 1);
    EXPECT_EQ(pass.tableId, 5002);
}

TEST_F(CJoinTableTest, TheAcceptedRequestShowsTheInviteText)
{
    Start(1);
    // With string 12002 removed from the view, the wait text expected below can't come from the
    // view's strings. It has to go before the pass that shows the text.
    view.strings.erase(12002);
    Running(2, kAccessReserved, 12);
    ASSERT_EQ(table.ClickTable(1), 1);
    ASSERT_EQ(Pass().result, 1);
    view.request = ERequestWindow::Sent;
    view.requestText = "hi";
    ASSERT_EQ(Pass().result, 1);
    Send("RequestPending\nAnswer = 1\n");
    ASSERT_EQ(Pass().result, 1);
    EXPECT_EQ(view.waitText, "Waiting for invite answer");
}

// One way for a join request to end: what the window reports, the text typed in it, the server's
// reply, and the state and notice expected afterwards. A notice of 0 means that none was opened.
struct TRequestEnd {
    const char* name;
    ERequestWindow window;
    const char* text;
    const char* answer; // after the request went out, or null
    EJoinState state;
    long notice;
};

class CJoinTableRequestTest : public CJoinTableTest, public ::testing::WithParamInterface<TRequestEnd> {};

TEST_P(CJoinTableRequestTest, EndsAsExpected)
{
    const TRequestEnd& c = GetParam();
    Start(1);
    Running(2, kAccessReserved, 12);
    ASSERT_EQ(table.ClickTable(1), 1);
    ASSERT_EQ(Pass().result, 1);
    // Set only after the pass that entered the request state, as the player can answer the window
    // only once it is open.
    view.request = c.window;
    view.requestText = c.text;
    ASSERT_EQ(Pass().result, 1);
    // Without an answer the pass above has already ended the request, and the expected state is
    // checked as it stands.
    if (c.answer) {
        Send(c.answer);
        ASSERT_EQ(Pass().result, 1);
    }
    EXPECT_EQ(table.GetState(), c.state);
    EXPECT_EQ(view.notice, c.notice);
    EXPECT_FALSE(view.waitOpen);
}

// A sent request with an empty text ends like a cancelled one. The names become part of the test
// names, so they must differ and hold no spaces.
INSTANTIATE_TEST_SUITE_P(Requests, CJoinTableRequestTest,
    ::testing::Values(TRequestEnd { "Cancelled", ERequestWindow::Cancelled, "", nullptr, EJoinState::Idle, 0 },
                      TRequestEnd { "EmptyText", ERequestWindow::Sent, "", nullptr, EJoinState::Idle, 0 },
                      TRequestEnd { "OwnerNotAsked", ERequestWindow::Sent, "hi", "RequestPending\nAnswer = 0\n",
                                    EJoinState::Notice, kJoinRefusedWindow }),
    [](const ::testing::TestParamInfo<TRequestEnd>& info) { return info.param.name; });

TEST_F(CJoinTableTest, ARequestWindowThatCannotBeMadeIsFatal)
{
    Start(1);
    Running(2, kAccessReserved, 12);
    ASSERT_EQ(table.ClickTable(1), 1);
    ASSERT_EQ(Pass().result, 1);
    // Unlike a cancelled window, which leads back to the rooms, this makes the handler return 0,
    // the result on which JoinTableStep() ends the client.
    view.request = ERequestWindow::Failed;
    EXPECT_EQ(Pass().result, 0);
}

TEST_F(CJoinTableTest, ARefusedJoinShowsTheNoticeOrGoesBack)
{
    Start(1);
    Running(4, kAccessOpen, 12);
    // When the view can't open the notice, the refusal must still leave the joining state, or the
    // player would be stuck there.
    view.canOpenNotice = false;
    ASSERT_EQ(table.ClickTable(3), 1);
    ASSERT_EQ(Pass().result, 1);
    Send("RequestAnswer\nAnswer = 0\nMessage = \"full\"\n");
    ASSERT_EQ(Pass().result, 1);
    EXPECT_EQ(table.GetState(), EJoinState::Idle);
    view.canOpenNotice = true;
    // The refusal left the table in the list, so the same button can be tried again.
    ASSERT_EQ(table.ClickTable(3), 1);
    ASSERT_EQ(Pass().result, 1);
    // The "Message" item may be absent; the refusal counts without it.
    Send("RequestAnswer\nAnswer = 0\n");
    ASSERT_EQ(Pass().result, 1);
    EXPECT_EQ(table.GetState(), EJoinState::Notice);
    EXPECT_EQ(view.notice, kJoinRefusedWindow);
}

TEST_F(CJoinTableTest, PrivateStartingAndUnreportedTablesAreNotOpened)
{
    Start(1);
    Running(2, kAccessPrivate, 12);
    // State 0 is a table that is just starting. Such an item is complete without options and
    // seats, unlike one with state 1.
    Send("Table = 5003, 0\n");
    ASSERT_EQ(Pass().result, 1);
    // Buttons 1, 2 and 4 are table 2, which is private, table 3, which is starting, and table 5,
    // which was never reported. The clicks are accepted, but the pass drops each without sending
    // anything.
    for (long button : { 1L, 2L, 4L }) {
        ASSERT_EQ(table.ClickTable(button), 1);
        ASSERT_EQ(Pass().result, 1);
        EXPECT_EQ(table.GetState(), EJoinState::Idle) << button;
    }
    EXPECT_TRUE(Sent().empty());
}

TEST_F(CJoinTableTest, ATableNotYetListedIsRefused)
{
    Start(1);
    // Online the tables of a new room are listed once the player stayed there.
    table.ClickNextRoom();
    ASSERT_EQ(Pass().result, 1);
    ASSERT_EQ(table.GetRoom(), 2);
    ASSERT_EQ(table.ClickTable(0), 1);
    // The first button of room 2 is table 7, which isn't listed yet. The pass sets the error text
    // but succeeds, so this doesn't end the client.
    ASSERT_EQ(Pass().result, 1);
    EXPECT_EQ(CurrentError(), "Table doesn't exist");
    EXPECT_EQ(table.GetState(), EJoinState::Idle);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(CJoinTableTest, ExitAndQuitEndTheJoinTable)
{
    Start(0);
    // Quit and exit both finish the handler with table id 0, which sets them apart from a table
    // that was granted.
    view.quit = true;
    TPassResult pass = Pass();
    EXPECT_EQ(pass.done, 1);
    EXPECT_EQ(pass.tableId, 0);
    view.quit = false;
    view.exit = true;
    pass = Pass();
    EXPECT_EQ(pass.done, 1);
    // Exit(0) reports the player back in the lobby. TearDown() calls Exit() once more after this,
    // so a second call has to be possible.
    EXPECT_EQ(table.Exit(0), 1);
    EXPECT_EQ(Sent(), (std::vector<TPacket> { { { "Navigator", { "1" } } } }));
}

TEST_F(CJoinTableTest, ABrokenTableItemEndsTheClient)
{
    Start(1);
    // State 1 without the options and seats that have to follow. The handler returns 0 instead of
    // keeping an incomplete table.
    Send("Table = 5001, 1\n");
    EXPECT_EQ(Pass().result, 0);
    EXPECT_EQ(CurrentError(), "Error in listener handler");
}

TEST_F(CJoinTableTest, TheStepHandsTheTableToTheGame)
{
    // Opens in room 2, so that the room handed back at the end differs from the usual 1.
    Start(0, 0, 0, 100.0, 1, 2);
    long tableId = 0;
    long created = 0;
    long room = 0;
    EXPECT_EQ(JoinTableStep(table, view, &tableId, &created, &room), kStateJoinTableRun);
    ASSERT_EQ(table.ClickTable(5), 1);
    EXPECT_EQ(JoinTableStep(table, view, &tableId, &created, &room), kStateJoinTableRun);
    Send("ProcessCreated\nAnswer = 1\n");
    EXPECT_EQ(JoinTableStep(table, view, &tableId, &created, &room), kStateGame);
    // Button 5 in room 2 is table 6 + 6 = 12, and the type 5000 is added to it.
    EXPECT_EQ(tableId, 5012);
    EXPECT_EQ(created, 1);
    EXPECT_EQ(room, 2);
    EXPECT_TRUE(Sent().size() == 1u) << "the starting game sends no lobby \"Navigator\"";
}

TEST_F(CJoinTableTest, TheStepLeavesForTheLobbyOrEnds)
{
    Start(1);
    long tableId = 0;
    long created = 0;
    long room = 0;
    view.exit = true;
    EXPECT_EQ(JoinTableStep(table, view, &tableId, &created, &room), kStateJoinTableLeave);
    view.exit = false;
    // An item that the handler can't take: the step then shows the modal message and returns the
    // quit state, not the leaving one.
    Send("Seats = 5001\nS = 1\n");
    EXPECT_EQ(JoinTableStep(table, view, &tableId, &created, &room), kStateQuit);
    EXPECT_EQ(view.events.back(),
              "modal Error/Jointable returned error! For security reason the casino will be shutdown./1");
}

}
