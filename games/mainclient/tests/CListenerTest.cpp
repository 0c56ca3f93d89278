/*
 * Drives a CListener through a client node while the test plays the user process: Start sets the
 * name and sizes and calls Init, Send puts packets on the node, Pass lets the listener read them
 * and Sent returns what the listener sent. The listener fills the fixture's tables and users
 * lists, which the checks read directly. Table numbers travel with the game type added, so 5003 in
 * a packet is table 3 and 5000 is table 0. A room change also needs Ticks, because the listener
 * holds it back until its timer has run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CListener.h"
#include "JoinTableTestSupport.h"
#include "corekit/SGlobals.h"
#include "corekitcomm/CCommNode.h"

namespace {

constexpr long kType = 5000;

std::string CurrentError()
{
    return glb->error.GetError(nullptr);
}

class CListenerTest : public CJoinTableNodeTest {
protected:
    // Three rooms of four tables of four seats; room 1 shown.
    void Start(long online, long room = 1)
    {
        // Both setters must come before Init, which fails without either. Twelve tables at four a
        // room give the three rooms. A failed ASSERT leaves this helper, not the test that called
        // it.
        ASSERT_EQ(listener.SetGameName("Blackjack"), 1);
        ASSERT_EQ(listener.SetSizes(12, 4, 4), 1);
        ASSERT_EQ(listener.Init(ClientNode(), &tables, &users, kType, online, 0, room), 1) << CurrentError();
        // Reading the opening packet here uses it up, so later calls of Sent show just what the
        // test itself caused.
        const std::vector<TPacket> sent = Sent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0], (TPacket { { "Navigator", { "5", std::to_string(room), "4" } } }));
    }
    long Pass(long* changed = nullptr)
    {
        long local = 0;
        return listener.Handler(changed ? changed : &local);
    }
    void Ticks(long n)
    {
        for (long i = 0; i < n; ++i)
            listener.TimerHandler(CListener::kTickMs);
    }
    std::vector<long> Numbers() const
    {
        std::vector<long> numbers;
        for (const TTableInfo& table : tables)
            numbers.push_back(table.number);
        return numbers;
    }
    std::vector<std::string> UserRows() const
    {
        // A row reads name@table, with a star for a seated user: Ann on a seat of table 3 gives
        // Ann@3*, Cy at that table without a seat gives Cy@3.
        std::vector<std::string> rows;
        for (const TGameUser& user : users)
            rows.push_back(std::string(user.name) + "@" + std::to_string(user.table) + (user.seated ? "*" : ""));
        return rows;
    }

    CListener listener;
    TTableList tables;
    TGameUserList users;
};

TEST_F(CListenerTest, StartNeedsTheSizesAndTheName)
{
    CListener bare;
    // With sizes and name both unset the error is about the tables, so the sizes are checked
    // first.
    EXPECT_EQ(bare.Init(ClientNode(), &tables, &users, kType, 1, 0, 1), 0);
    EXPECT_EQ(CurrentError(), "Number of tables not set");
    ASSERT_EQ(bare.SetSizes(12, 4, 4), 1);
    EXPECT_EQ(bare.Init(ClientNode(), &tables, &users, kType, 1, 0, 1), 0);
    EXPECT_EQ(CurrentError(), "Game name not set");
    EXPECT_EQ(bare.SetSizes(12, 7, 4), 0) << "seven tables do not fit the window";
    EXPECT_EQ(bare.SetSizes(12, 4, 11), 0);
}

TEST_F(CListenerTest, StartMakesTheRoomsAndTheVipRecords)
{
    Start(1, 2);
    // Room 2 begins at table 1 * 4 + 1 = 5 and ends at 8; the four VIP records follow.
    EXPECT_EQ(Numbers(), (std::vector<long> { 5, 6, 7, 8, 400, 401, 402, 403 }));
    for (const TTableInfo& table : tables) {
        EXPECT_EQ(table.state, kTableUnknown) << "online a table is unknown until reported";
        EXPECT_EQ(table.seats.size(), 4u);
    }
}

TEST_F(CListenerTest, ForFunTheTablesAreFreeAndARoomChangeShowsAfterOneTick)
{
    Start(0);
    EXPECT_EQ(tables[0].state, kTableFree);
    ASSERT_EQ(listener.SetRoom(2), 1);
    long changed = 0;
    ASSERT_EQ(Pass(&changed), 1);
    // Before a tick the move is merely noted: this pass neither reports a change nor sends a
    // packet.
    EXPECT_EQ(changed, 0);
    EXPECT_TRUE(Sent().empty());
    Ticks(1);
    ASSERT_EQ(Pass(&changed), 1);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(Sent(), (std::vector<TPacket> { { { "Navigator", { "5", "2", "4" } } } }));
    // The records of room 1 are gone and those of room 2 stand at the end, so the VIP records now
    // come first.
    EXPECT_EQ(Numbers(), (std::vector<long> { 400, 401, 402, 403, 5, 6, 7, 8 }));
}

TEST_F(CListenerTest, OnlineOnlyTheRoomThePlayerStaysInIsTold)
{
    Start(1);
    ASSERT_EQ(listener.SetRoom(2), 1);
    Ticks(3);
    ASSERT_EQ(listener.SetRoom(1), 1);
    // The second SetRoom starts the wait again: eight ticks have passed since the first move but
    // five since the last, and the sixth releases it. Room 2 is therefore not sent at all.
    Ticks(5);
    ASSERT_EQ(Pass(), 1);
    EXPECT_TRUE(Sent().empty()) << "still within 1.2 s of the last move";
    Ticks(1);
    // Starts at 1 so that the 0 below proves Handler writes the flag even when it has no change to
    // report.
    long changed = 1;
    ASSERT_EQ(Pass(&changed), 1);
    EXPECT_EQ(changed, 0) << "online the user process's answer is the change";
    EXPECT_EQ(Sent(), (std::vector<TPacket> { { { "Navigator", { "5", "1", "4" } } } }));
    EXPECT_EQ(listener.SetRoom(4), 0) << "three rooms";
}

TEST_F(CListenerTest, ARunningTableBringsItsOptionsAndSeats)
{
    Start(1);
    Send("UserList\nUser = 5003, \"Ann\"\nUser = 5000, \"Bob\"\nUser = 5003, \"Cy\"\n");
    // An S item holds a seat's code and id. A code other than 0 is followed by an N item with the
    // name, a code of 0 is not, so these items make four seats.
    Send("Table = 5003, 1\nOpt = 4, 1, 2, 3, 4, 5, 6, 7, 8\nS = 258, 77\nN = \"Ann\"\nS = 0, 0\nS = 3, 78\n"
         "N = \"Dee\"\nS = 0, 0\n");
    long changed = 0;
    ASSERT_EQ(Pass(&changed), 1) << CurrentError();
    EXPECT_EQ(changed, 1);
    const TTableInfo* table = CListener::FindTable(tables, 3);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->state, kTableRunning);
    EXPECT_EQ(std::vector<long>(table->options, table->options + 9), (std::vector<long> { 4, 1, 2, 3, 4, 5, 6, 7, 8 }));
    EXPECT_EQ(table->seats[0].code, 258);
    EXPECT_EQ(table->seats[0].id, 77);
    EXPECT_STREQ(table->seats[0].name, "Ann");
    EXPECT_EQ(table->seats[1].code, 0);
    EXPECT_STREQ(table->seats[2].name, "Dee");
    // Ann counts as seated because her name is on a seat of table 3. Dee has a seat but no User
    // item, and so no row.
    EXPECT_EQ(UserRows(), (std::vector<std::string> { "Bob@0", "Ann@3*", "Cy@3" }));
    EXPECT_FALSE(ClientNode()->IsDataAvailable()) << "the listener took its packets";
}

TEST_F(CListenerTest, TableStatesStartAndClose)
{
    Start(1);
    // The second value of a Table item picks the state: 0 is starting, 1 is running and brings
    // options and seats, 2 closes the table and wipes both.
    Send("Table = 5002, 0\n");
    ASSERT_EQ(Pass(), 1);
    EXPECT_EQ(CListener::FindTable(tables, 2)->state, kTableStarting);
    Send("Table = 5002, 1\nOpt = 1, 2, 0, 0, 0, 0, 0, 0, 0\nS = 1, 9\nN = \"Eve\"\n"
         "S = 0, 0\nS = 0, 0\nS = 0, 0\n");
    ASSERT_EQ(Pass(), 1) << CurrentError();
    EXPECT_EQ(CListener::FindTable(tables, 2)->options[1], kAccessPrivate);
    Send("Table = 5002, 2\n");
    ASSERT_EQ(Pass(), 1);
    const TTableInfo* closed = CListener::FindTable(tables, 2);
    EXPECT_EQ(closed->state, kTableFree);
    EXPECT_EQ(closed->options[1], 0);
    EXPECT_EQ(closed->seats[0].code, 0);
    EXPECT_STREQ(closed->seats[0].name, "");
}

TEST_F(CListenerTest, SeatsWithoutAnySeatItemEmptyTheTable)
{
    Start(1);
    Send("Seats = 5001\nS = 1, 5\nN = \"Flo\"\nS = 0, 0\nS = 0, 0\nS = 0, 0\n");
    ASSERT_EQ(Pass(), 1) << CurrentError();
    EXPECT_STREQ(CListener::FindTable(tables, 1)->seats[0].name, "Flo");
    // A packet with no S item at all is valid and clears the seats, while a list that starts and
    // stops short is an error, as TwoSeatsOfFour shows.
    Send("Seats = 5001\n");
    ASSERT_EQ(Pass(), 1);
    EXPECT_EQ(CListener::FindTable(tables, 1)->seats[0].code, 0);
    EXPECT_EQ(CListener::FindTable(tables, 1)->seats[0].id, 0);
}

struct TBadPacket {
    // Becomes part of the test's name, where GoogleTest accepts letters, digits and underscores
    // only.
    const char* name;
    const char* text;
    const char* error;
};

class CListenerBadTest : public CListenerTest, public ::testing::WithParamInterface<TBadPacket> {};

TEST_P(CListenerBadTest, IsRefusedWithItsText)
{
    Start(1);
    Send(GetParam().text);
    EXPECT_EQ(Pass(), 0);
    EXPECT_EQ(CurrentError(), GetParam().error);
}

// The texts fail in turn at the missing third S, at the missing N after code 1, at a string where
// the code belongs, at the missing Opt, and at an Opt with 2 of its 9 values.
INSTANTIATE_TEST_SUITE_P(Packets, CListenerBadTest,
    ::testing::Values(TBadPacket { "TwoSeatsOfFour", "Seats = 5001\nS = 0, 0\nS = 0, 0\n", "Couldn't get slotstatus" },
                      TBadPacket { "SeatWithoutName", "Seats = 5001\nS = 1, 4\nS = 0, 0\n", "Couldn't get username" },
                      TBadPacket { "SeatCodeNotANumber", "Seats = 5001\nS = \"x\", 4\n", "Couldn't get slotstatus" },
                      TBadPacket { "RunningWithoutOptions", "Table = 5001, 1\nS = 0, 0\n", "Couldn't get table data" },
                      TBadPacket { "ShortOptions", "Table = 5001, 1\nOpt = 1, 2\n", "Couldn't get table data" }),
    [](const ::testing::TestParamInfo<TBadPacket>& info) { return info.param.name; });

TEST_F(CListenerTest, ItemsForTablesWithoutRecordsAndBrokenUserItemsArePassedOver)
{
    Start(1);
    // Table 999 has no record, so its missing Opt is no error here, unlike in
    // RunningWithoutOptions. The 4000 below lies under the game type, and its short S item is
    // skipped too.
    Send("Table = 5999, 1\n");
    Send("Seats = 4000\nS = 1\n");
    // Taking 5000 from the lowest 32-bit number overflows a 32-bit long, so this value must be
    // passed over and not end up as some table's number.
    Send("Table = -2147483648, 2\n");
    Send("UserConnected = 5001\n");
    Send("UserList\nUser = 5001\nUser = \"x\", \"y\"\nUser = 5002, \"Gus\"\n");
    ASSERT_EQ(Pass(), 1) << CurrentError();
    EXPECT_EQ(UserRows(), (std::vector<std::string> { "Gus@2" }));
    for (const TTableInfo& table : tables)
        EXPECT_EQ(table.state, kTableUnknown);
}

TEST_F(CListenerTest, UserListSortsByTableKeepingTheItemOrder)
{
    Start(1);
    Send("UserList\nUser = 5005, \"A\"\nUser = 5000, \"B\"\nUser = 5005, \"C\"\n");
    ASSERT_EQ(Pass(), 1);
    EXPECT_EQ(UserRows(), (std::vector<std::string> { "B@0", "A@5", "C@5" }));
}

TEST_F(CListenerTest, ConnectedAndLeftUsers)
{
    Start(1);
    Send("UserList\nUser = 5000, \"A\"\nUser = 5004, \"B\"\n");
    Send("UserConnected = 5002, \"C\"\n");
    // A is already listed at table 0, and this item must not move the row to table 9.
    Send("UserConnected = 5009, \"A\"\n");
    long changed = 0;
    ASSERT_EQ(Pass(&changed), 1);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(UserRows(), (std::vector<std::string> { "A@0", "C@2", "B@4" })) << "a known name changes nothing";
    Send("Seats = 5004\nS = 1, 3\nN = \"B\"\nS = 0, 0\nS = 0, 0\nS = 0, 0\n");
    ASSERT_EQ(Pass(), 1);
    EXPECT_EQ(UserRows(), (std::vector<std::string> { "A@0", "C@2", "B@4*" }));
    Send("UserLeft = 5004, \"B\"\n");
    ASSERT_EQ(Pass(), 1);
    EXPECT_EQ(UserRows(), (std::vector<std::string> { "A@0", "C@2" }));
    const TTableInfo* table = CListener::FindTable(tables, 4);
    EXPECT_EQ(table->seats[0].code, 0);
    EXPECT_STREQ(table->seats[0].name, "");
    EXPECT_EQ(table->seats[0].id, 3) << "the id stays";
}

TEST_F(CListenerTest, LongNamesAreCut)
{
    Start(1);
    const std::string longName(80, 'n');
    Send("UserConnected = 5001, \"" + longName + "\"\n");
    ASSERT_EQ(Pass(), 1);
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(std::string(users[0].name), longName.substr(0, 29));
}

TEST_F(CListenerTest, OtherPacketsStayForTheOtherReaders)
{
    Start(1);
    // Sent first, so the listener has to get past this packet to the UserConnected behind it and
    // still leave it on the node.
    Send("BalanceCheck\nSuccess = 12.5\n");
    Send("UserConnected = 5001, \"Hal\"\n");
    ASSERT_EQ(Pass(), 1);
    EXPECT_EQ(users.size(), 1u);
    ASSERT_TRUE(ClientNode()->IsDataAvailable());
    ASSERT_TRUE(ClientNode()->RecvVIVUPacket());
    EXPECT_TRUE(ClientNode()->GetRecvKCBL()->FindItem("BalanceCheck"));
    ClientNode()->RecvVIVUFree();
    EXPECT_FALSE(ClientNode()->IsDataAvailable());
}

TEST_F(CListenerTest, LeavingForTheLobbyTellsTheUserProcess)
{
    Start(1);
    EXPECT_EQ(listener.Exit(0), 1);
    EXPECT_EQ(Sent(), (std::vector<TPacket> { { { "Navigator", { "1" } } } }));
    EXPECT_TRUE(tables.empty());
}

TEST_F(CListenerTest, AStartingGameSendsNothing)
{
    Start(1);
    EXPECT_EQ(listener.Exit(1), 1);
    EXPECT_TRUE(Sent().empty());
}

}
