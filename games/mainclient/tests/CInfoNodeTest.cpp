/*
 * Checks the client's info node over pairs of communication nodes. A plain CCommNode plays the
 * user process: Deliver() sends one packet from it and returns what the client's Receive() made of
 * it, while ReceiveAll() reads what the client sent the other way. The last test puts a CUPServer
 * in that place, so a balance travels from the database to the client. Both ends of a pair share
 * the name and the id, which is why each further pair needs an id of its own.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CInfoNode.h"
#include "CUPServer.h"
#include "InfoNodeTestSupport.h"
#include "corekit/CKCBL.h"
#include "corekitcomm/CCommNode.h"
#include "db/CDBConn.h"

namespace {

// Both ends of the fixture's pair use this id; the borrowed pair takes the next one, 4243, so that
// it doesn't meet this one.
constexpr unsigned long kTestId = 4242;

class CInfoNodeClientTest : public CInfoNodeTest {
protected:
    void SetUp() override
    {
        CInfoNodeTest::SetUp();
        server = std::make_unique<CCommNode>();
        // The chain stops at the first call that fails, so InitCommNode() runs only on a node with
        // id and names set. The server's end is opened with 2, a client's end further down with 3.
        ASSERT_TRUE(server->SetLog(0) && server->SetId(kTestId) && server->SetName("InfoNode")
                    && server->SetObjName("TestUserProcess") && server->InitCommNode(2));
        ASSERT_EQ(client.Create(kTestId, 0), 1);
    }
    void TearDown() override
    {
        // The server's end goes before the base fixture is torn down; client is a plain member and
        // lives until the fixture object itself is destroyed.
        server.reset();
        CInfoNodeTest::TearDown();
    }

    // The server sends one packet built by fill(); the idle receiver reads it.
    TInfoNodeNews Deliver(const std::function<bool(CKCBL&)>& fill)
    {
        EXPECT_TRUE(SendPacket(*server, fill));
        // A new record for each packet, so that a flag set by one delivery can't be seen in the
        // next.
        TInfoNodeNews news;
        client.Receive(news);
        EXPECT_FALSE(client.GetNode()->IsDataAvailable()) << "one packet a pass, and it was taken";
        return news;
    }

    std::unique_ptr<CCommNode> server;
    CInfoNode client;
};

TEST_F(CInfoNodeClientTest, NothingWaitingReportsNothing)
{
    TInfoNodeNews news;
    // Set beforehand to show that Receive() clears old flags even when no packet is waiting.
    news.haveBalance = true;
    client.Receive(news);
    EXPECT_FALSE(news.haveBalance || news.havePlayerInfo || news.haveUserList || news.haveReferral
                 || news.receiveFailed);
}

TEST_F(CInfoNodeClientTest, OnePacketCanCarryTheBalanceAndTheUserList)
{
    // Two of the four users remain: "Bad" has text where the place number belongs, and "After the
    // list" stands behind the "Table" item. The balance behind them is still found, so reading
    // goes on after the list has ended.
    const TInfoNodeNews news = Deliver([](CKCBL& p) {
        return p.NewItem("UserList", KEND) && p.NewItem("User", KLONG, 1, KSTRING, "Ann", KSTRING, "DEU", KEND)
            && p.NewItem("User", KSTRING, "not a place", KSTRING, "Bad", KSTRING, "", KEND)
            && p.NewItem("User", KLONG, 2001, KSTRING, "Bob", KSTRING, "USA", KEND)
            && p.NewItem("Table", KLONG, 7, KEND)
            && p.NewItem("User", KLONG, 3, KSTRING, "After the list", KSTRING, "", KEND)
            && p.NewItem("BalanceCheck", KEND) && p.NewItem("Success", KDOUBLE, 123.45, KEND);
    });
    EXPECT_TRUE(news.haveBalance);
    EXPECT_DOUBLE_EQ(news.cash, 123.45);
    ASSERT_TRUE(news.haveUserList);
    ASSERT_EQ(news.users.size(), 2u) << "an unreadable user is passed over; another item ends the list";
    EXPECT_STREQ(news.users[0].name, "Ann");
    EXPECT_STREQ(news.users[0].second, "DEU");
    EXPECT_EQ(news.users[0].place, 1);
    EXPECT_STREQ(news.users[1].name, "Bob");
    EXPECT_EQ(news.users[1].place, 2001);
    EXPECT_FALSE(news.havePlayerInfo);
}

TEST_F(CInfoNodeClientTest, AnEmptyUserListEmptiesTheList)
{
    // haveUserList tells an empty list from a packet without one; a caller that looked only at the
    // size of users couldn't tell the two apart.
    const TInfoNodeNews news = Deliver([](CKCBL& p) { return p.NewItem("UserList", KEND); });
    EXPECT_TRUE(news.haveUserList);
    EXPECT_TRUE(news.users.empty());
}

TEST_F(CInfoNodeClientTest, PlayerInfoIsReadWhenAllSixValuesFit)
{
    // Exactly the longest profile that fits; a case below adds one character to it and is refused.
    const std::string profile(256, 'p');
    TInfoNodeNews news = Deliver([&](CKCBL& p) {
        return p.NewItem("PlayerInfo", KLONG, 1, KLONG, 7, KSTRING, "Nick", KLONG, 44, KSTRING, "FRA", KSTRING,
                         profile, KEND);
    });
    ASSERT_TRUE(news.havePlayerInfo);
    EXPECT_EQ(news.playerInfo.gender, 1);
    EXPECT_EQ(news.playerInfo.icon, 7);
    EXPECT_EQ(news.playerInfo.age, 44);
    EXPECT_STREQ(news.playerInfo.nick, "Nick");
    EXPECT_STREQ(news.playerInfo.countryCode, "FRA");
    EXPECT_EQ(std::string(news.playerInfo.profile), profile);

    const std::string longNick(31, 'n');
    struct TCase {
        const char* name;
        std::function<bool(CKCBL&)> fill;
    };
    // The first four spoil the player info by length, count or type, the last two the balance.
    // Both flags are checked for every case, so a spoiled item must not raise the other flag
    // either.
    const TCase unreadable[] = {
        {"nick beyond 30 characters",
         [&](CKCBL& p) {
             return p.NewItem("PlayerInfo", KLONG, 1, KLONG, 7, KSTRING, longNick, KLONG, 44, KSTRING, "FRA",
                              KSTRING, "", KEND);
         }},
        {"profile beyond 256 characters",
         [&](CKCBL& p) {
             return p.NewItem("PlayerInfo", KLONG, 1, KLONG, 7, KSTRING, "N", KLONG, 44, KSTRING, "FRA", KSTRING,
                              profile + "x", KEND);
         }},
        {"five values",
         [](CKCBL& p) { return p.NewItem("PlayerInfo", KLONG, 1, KLONG, 7, KSTRING, "N", KLONG, 44, KSTRING, "F", KEND); }},
        {"age not a number",
         [](CKCBL& p) {
             return p.NewItem("PlayerInfo", KLONG, 1, KLONG, 7, KSTRING, "N", KSTRING, "old", KSTRING, "F", KSTRING,
                              "", KEND);
         }},
        {"balance without its value", [](CKCBL& p) { return p.NewItem("BalanceCheck", KEND); }},
        {"balance that is no number",
         [](CKCBL& p) { return p.NewItem("BalanceCheck", KEND) && p.NewItem("Success", KSTRING, "rich", KEND); }},
    };
    for (const TCase& c : unreadable) {
        news = Deliver(c.fill);
        EXPECT_FALSE(news.havePlayerInfo) << c.name;
        EXPECT_FALSE(news.haveBalance) << c.name;
    }
}

TEST_F(CInfoNodeClientTest, TheReferralAnswerCarriesItsFlagAndText)
{
    // haveReferral says that an answer came, referralSent what it said: a refusal raises the first
    // and leaves the second down.
    TInfoNodeNews news =
        Deliver([](CKCBL& p) { return p.NewItem("ReferAFriend", KBOOL, false, KSTRING, "Unknown address", KEND); });
    ASSERT_TRUE(news.haveReferral);
    EXPECT_FALSE(news.referralSent);
    EXPECT_EQ(news.referralText, "Unknown address");
    news = Deliver([](CKCBL& p) { return p.NewItem("ReferAFriend", KBOOL, true, KSTRING, "", KEND); });
    ASSERT_TRUE(news.haveReferral);
    EXPECT_TRUE(news.referralSent);
}

TEST_F(CInfoNodeClientTest, TheClientsPacketsCarryTheirItems)
{
    // Nothing is read between the sends, so the five packets wait at the server and the comparison
    // below also fixes their order. Each send makes a packet of its own with a single item.
    ASSERT_EQ(client.SendBalanceCheck(), 1);
    ASSERT_EQ(client.SendNavigator(kPlaceInfodesk), 1);
    ASSERT_EQ(client.SendGetPlayerInfo("Rival"), 1);
    ASSERT_EQ(client.SendReferAFriend("Bob", "bob@example.org"), 1);
    ASSERT_EQ(client.SendUserQuit(), 1);
    const std::vector<TPacket> expected = {
        {{"BalanceCheck", {}}},
        {{"Navigator", {"3"}}},
        {{"GetPlayerInfo", {"Rival"}}},
        {{"ReferAFriend", {"Bob", "bob@example.org"}}},
        {{"UserQuit", {}}},
    };
    EXPECT_EQ(ReceiveAll(*server), expected);

    // Neither Create() nor Borrow() was called. Sending then returns 0, while Receive() returns
    // quietly and doesn't count the absent node as a failed read.
    CInfoNode none;
    EXPECT_EQ(none.SendNavigator(kPlaceLobby), 0) << "no node";
    EXPECT_EQ(none.SendBalanceCheck(), 0);
    TInfoNodeNews news;
    none.Receive(news);
    EXPECT_FALSE(news.receiveFailed);
}

TEST_F(CInfoNodeClientTest, ABorrowedNodeIsUsedAndNotOwned)
{
    CCommNode other;
    ASSERT_TRUE(other.SetLog(0) && other.SetId(kTestId + 1) && other.SetName("InfoNode")
                && other.SetObjName("ClientInfoNode") && other.InitCommNode(3));
    CCommNode otherServer;
    ASSERT_TRUE(otherServer.SetLog(0) && otherServer.SetId(kTestId + 1) && otherServer.SetName("InfoNode")
                && otherServer.SetObjName("TestUserProcess") && otherServer.InitCommNode(2));
    {
        // The block ends the borrower's life before the checks below. Its destructor must leave
        // the node open, or SendInit() on it would fail afterwards.
        CInfoNode borrower;
        borrower.Borrow(&other);
        EXPECT_EQ(borrower.GetNode(), &other);
        ASSERT_EQ(borrower.SendNavigator(kPlaceCashier), 1);
    }
    EXPECT_EQ(ReceiveAll(otherServer), (std::vector<TPacket>{{{"Navigator", {"2"}}}}));
    EXPECT_EQ(other.SendInit(), 1) << "the borrowed node outlives the borrower";
}

TEST_F(CInfoNodeClientTest, ASecondClientEndOfTheSameNameAndIdIsRefused)
{
    // The fixture's client already holds this end. A failed Create() must leave no half-made node
    // behind, since the other methods go by whether there is one.
    CInfoNode second;
    EXPECT_EQ(second.Create(kTestId, 0), 0);
    EXPECT_EQ(second.GetNode(), nullptr);
}

// Play for fun: the client's end and the local user process's end pair in
// the process with the id 1111.
TEST_F(CInfoNodeTest, TheForFunEndsPairAndTheIdleReceiverReadsTheBalance)
{
    {
        // The user is stored and the database closed before the user process starts, so the 777.25
        // expected at the end has to come out of the stored record.
        CDBConn db;
        ASSERT_EQ(db.Init(), 1);
        c2dbUser user{};
        std::strcpy(user.userName, "quorvel");
        std::strcpy(user.password, "quillpod");
        long ok = 0;
        ASSERT_EQ(db.CreateUser(&user, 0, 0, 0, &ok), 1);
        // Takes the id from the record that CreateUser() was given, so the user has to be created
        // first.
        ASSERT_EQ(db.SetUserCash(user.id, 777.25, &ok), 1);
        db.Exit();
    }
    CUPServer up;
    ASSERT_EQ(up.Start(111111, kForFunInfoNodeId), 1);
    CInfoNode client;
    ASSERT_EQ(client.Create(kForFunInfoNodeId, 0), 1);
    ASSERT_TRUE(SendPacket(*client.GetNode(), [](CKCBL& p) {
        return p.NewItem("Login", KSTRING, "quorvel", KSTRING, "quillpod", KEND);
    }));
    // The user process works only when Process() is called, so each request needs a call between
    // sending it and reading the answer.
    up.Process();
    // Takes the login's answer off the node. Receive() reads one packet a pass and would otherwise
    // get this one in place of the balance.
    ASSERT_EQ(ReceiveAll(*client.GetNode()).size(), 1u);
    ASSERT_EQ(client.SendBalanceCheck(), 1);
    up.Process();
    TInfoNodeNews news;
    client.Receive(news);
    EXPECT_TRUE(news.haveBalance);
    EXPECT_DOUBLE_EQ(news.cash, 777.25);
    up.Exit();
}

} // namespace
