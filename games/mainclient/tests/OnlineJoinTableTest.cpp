// Two players' join tables against the loopback user processes, one a
// player, sharing one table world: each side is the program's connection
// (its own link and information node), a login and the join table with its
// listener and table requests; the fake clock moves with the main loop.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "CConnect.h"
#include "CJoinTable.h"
#include "CPeerTables.h"
#include "CUPServer.h"
#include "ConnectTestSupport.h"
#include "JoinTableTestSupport.h"
#include "common/table/xTableItems.h"
#include "corekit/xHandler.h"
#include "corekitcomm/CCommNode.h"

namespace {

constexpr long kGame = 1;
// A table's id is the type plus its number: table 1 of this game is 1000 + 1 = 1001.
constexpr long kType = kGame * 1000;
constexpr const char* kTypeCode = "MQJ";
constexpr long kSeats = 5;
// Bounds each wait, so an answer that stays out fails the test instead of hanging it.
constexpr long kMaxPasses = 400;

// Texts of the packets that reached player B's node, in order.
std::vector<std::string> s_arrivedAtB;

// Copies the text by its length, because the buffer belongs to the caller and is not counted on to
// end in a zero.
long RecordArrival(CCommNode*, char** text, long* length, long*)
{
    s_arrivedAtB.emplace_back(*text, static_cast<size_t>(*length));
    return 1;
}

// One player: his connection, his account and his join table.
struct TPlayerSide {
    CConnect connect;
    long id = 0;
    CRecordingJoinView view;
    // Is given the node of connect and a pointer to view, so it is declared after both and
    // destroyed before them.
    std::unique_ptr<CJoinTable> table;
    // Outlives table: RunUntil resets a finished join table, and the tests then read the table id
    // from here.
    TPassResult last;

    CCommNode* Node() { return connect.GetNode(); }
    // Needs an open join table. The pointer leads into the table's own list, so look it up again
    // after each pass; null means the list does not hold that number.
    const TTableInfo* Table(long number) const
    {
        for (const TTableInfo& info : table->GetTables())
            if (info.number == number)
                return &info;
        return nullptr;
    }
    // One row a user: Ann@0 is at the join table, Ann@1* has a seat at table 1.
    std::vector<std::string> Users() const
    {
        std::vector<std::string> rows;
        for (const TGameUser& user : table->GetUsers())
            rows.push_back(std::string(user.name) + "@" + std::to_string(user.table) + (user.seated ? "*" : ""));
        return rows;
    }
};

class COnlineJoinTableTest : public CConnectTest {
protected:
    void SetUp() override
    {
        CConnectTest::SetUp();
        // The list is a global and may still hold the packets of the test before.
        s_arrivedAtB.clear();
        tables = std::make_shared<CPeerTables>();
        ASSERT_TRUE(tables->AddGame(kGame, kTypeCode, kSeats));
        // Both user processes work on the same tables object; that is how a step of one player
        // reaches the other.
        user.ShareTables(tables);
        second.ShareTables(tables);
        // The base class serves only casino and user in a pass, so the second user process is
        // served from this hook, which has to be in place before Bob connects.
        onPass = [this](long) { second.Pass(); };
        StartPeers();
        ASSERT_TRUE(second.Listen()) << Error();
        ann.id = CreateAccount("ann", "s3cret-Pw", "Ann");
        bob.id = CreateAccount("bob", "an0ther-Pw", "Bob");
        ConnectAndLogIn(ann, user, "ann", "s3cret-Pw");
        ConnectAndLogIn(bob, second, "bob", "an0ther-Pw");
        // Set after the login, so the login's own packets are not recorded.
        ASSERT_EQ(bob.Node()->SetPacketCallbackRecv(RecordArrival), 1);
    }
    void TearDown() override
    {
        // The join tables end first, while their nodes and the user processes are still up.
        for (TPlayerSide* side : { &ann, &bob })
            if (side->table)
                side->table->Exit(0);
        ownerNode.reset();
        second.Stop();
        CConnectTest::TearDown();
    }

    void ConnectAndLogIn(TPlayerSide& side, CUserProcessPeer& process, const char* name, const char* password)
    {
        // The casino's script names one user process at a time. Overwriting the entry just before
        // Connect sends Ann to user and Bob to second, so the order of these two steps matters.
        casino.Script().userProcess = "UserProcess=127.0.0.1:" + std::to_string(process.Port());
        ASSERT_EQ(Connect(side.connect), 1) << Error();
        CCommNode* node = side.Node();
        ASSERT_TRUE(node->SendInit() && node->NewItem("Login", KSTRING, name, KSTRING, password, KEND)
            && node->SendVIVUPacket());
        bool answered = false;
        for (long pass = 0; pass < kMaxPasses && !answered; ++pass) {
            xHandler();
            if (!node->IsDataAvailable() || !node->RecvVIVUPacket())
                continue;
            CKCBL* packet = node->GetRecvKCBL();
            packet->MainChunk();
            packet->FirstItem();
            // Both items must be in the same packet; any other packet is read, freed and passed
            // over.
            answered = packet->FindItem("Login") && packet->FindItem("Success");
            node->RecvVIVUFree();
        }
        ASSERT_TRUE(answered) << name << " is not logged in";
        ASSERT_EQ(process.UserProcess()->GetUserId(), side.id);
    }

    // The player enters the game's join table, as the program does when he
    // picks the game or comes back from a table.
    void OpenJoinTable(TPlayerSide& side)
    {
        if (side.table)
            side.table->Exit(1);
        side.table = std::make_unique<CJoinTable>();
        TJoinTableSetup setup;
        setup.gameName = "Blackjack";
        setup.rooms = 3;
        setup.tablesPerRoom = 6;
        setup.seats = kSeats;
        setup.tableType = kType;
        setup.userId = side.id;
        setup.balance = 100.0;
        setup.balanceCheck = 1;
        setup.maxCreateTicks = 100;
        setup.online = 1;
        setup.room = 1;
        ASSERT_EQ(side.table->Init(side.Node(), &side.view, setup), 1) << Error();
    }

    // Main-loop passes, each followed by the open join tables' handlers,
    // until done holds; false when it never did.
    bool RunUntil(const std::function<bool()>& done)
    {
        for (long pass = 0; pass < kMaxPasses; ++pass) {
            // Asked before each pass, so a condition that holds already costs no pass.
            if (done())
                return true;
            // Runs the wait step too, where the peers answer and the clock moves.
            xHandler();
            for (TPlayerSide* side : { &ann, &bob })
                if (side->table) {
                    TPassResult& result = side->last;
                    // A result of 0 is a failure of the join table and ends the wait at once; the
                    // caller then prints Error().
                    result.result = side->table->Handler(&result.done, &result.tableId, &result.created);
                    if (!result.result)
                        return false;
                    if (result.done) {
                        // A table to launch: the join table ends as the program ends it.
                        side->table->Exit(result.tableId ? 1 : 0);
                        // The tests wait for this null. A condition that calls Table() on a side
                        // must therefore check the pointer first if that side may be finishing.
                        side->table.reset();
                    }
                }
        }
        return done();
    }

    static bool IsFree(const TPlayerSide& side, long number)
    {
        // No join table and a list that lacks the table both count as not free.
        const TTableInfo* info = side.table ? side.Table(number) : nullptr;
        return info && info->state == kTableFree;
    }

    // Ann opens table 1 of room 1 and is sent to it.
    void AnnCreatesTableOne()
    {
        // Bob's list is waited for as well when he has a join table, so that a later change to
        // running is a real change for him.
        ASSERT_TRUE(RunUntil([&] { return IsFree(ann, 1) && (!bob.table || IsFree(bob, 1)); })) << Error();
        // Clicks count from 0 within the room, table numbers from 1.
        ASSERT_EQ(ann.table->ClickTable(0), 1);
        ASSERT_TRUE(RunUntil([&] { return !ann.table; })) << Error();
        EXPECT_EQ(ann.last.tableId, kType + 1);
        EXPECT_EQ(ann.last.created, 1);
        // The creator gets the first seat; 0 is an empty one.
        EXPECT_EQ(tables->SeatIds(kType + 1), (std::vector<long> { ann.id, 0, 0, 0, 0 }));
    }

    // The owner's client end of the table's seat-allocation node.
    void OpenOwnerNode()
    {
        // The name is put together from the type code, the suffix and the table id, here 1001, so
        // the node belongs to table 1 alone.
        ownerNode = std::make_unique<CCommNode>();
        ASSERT_TRUE(ownerNode->SetId(0) && ownerNode->SetName(kTypeCode, kSlotAllocNodeSuffix, kType + 1, 0, 0)
            && ownerNode->SetObjName(kTypeCode, "Client") && ownerNode->InitCommNode(3));
        ownerNode->GetRecvKCBL()->RestartMode(0);
    }

    // Ann opens reserved table 1; Bob asks to be let in, and the request
    // reaches Ann's side.
    void BobAsksAtAnnsReservedTable()
    {
        // Entry 1 is the access. The options are meant for tables opened later, so they are set
        // before Ann's click.
        const long reserved[CPeerTables::kOptionCount] = { 0, kAccessReserved, 0, 0, 0, 0, 0, 0, 0 };
        tables->SetNewTableOptions(reserved);
        OpenJoinTable(ann);
        OpenJoinTable(bob);
        AnnCreatesTableOne();
        OpenOwnerNode();
        ASSERT_TRUE(RunUntil([&] {
            // Bob's click has to meet a table that his own list shows as running and reserved;
            // while it still shows as free, a click means creating it.
            const TTableInfo* info = bob.Table(1);
            return info && info->state == kTableRunning && info->options[1] == kAccessReserved;
        })) << Error();
        // The view plays the request window: with Sent it hands over the text at the next poll, so
        // both are set before the click.
        bob.view.request = ERequestWindow::Sent;
        bob.view.requestText = "Room for one more?";
        ASSERT_EQ(bob.table->ClickTable(0), 1);
        ASSERT_TRUE(RunUntil([&] { return ownerNode->IsDataAvailable() != 0; })) << Error();
        EXPECT_EQ(bob.table->GetState(), EJoinState::Joining) << "the request is placed";
    }
    bool ArrivedAtB(const char* item, const char* text) const
    {
        for (const std::string& arrived : s_arrivedAtB)
            if (arrived.find(item) != std::string::npos && arrived.find(text) != std::string::npos)
                return true;
        return false;
    }

    std::shared_ptr<CPeerTables> tables;
    CUserProcessPeer second;
    TPlayerSide ann;
    TPlayerSide bob;
    std::unique_ptr<CCommNode> ownerNode;
};

TEST_F(COnlineJoinTableTest, EachPlayerSeesTheOthersSeatTakenAndFreedAgain)
{
    OpenJoinTable(ann);
    OpenJoinTable(bob);
    ASSERT_TRUE(RunUntil([&] { return bob.Users().size() == 2; })) << Error();
    EXPECT_EQ(bob.Users(), (std::vector<std::string> { "Ann@0", "Bob@0" }));

    AnnCreatesTableOne();
    ASSERT_TRUE(RunUntil([&] {
        const TTableInfo* info = bob.Table(1);
        return info && info->state == kTableRunning && info->seats[0].code != 0;
    })) << Error();
    const TTableInfo& running = *bob.Table(1);
    EXPECT_EQ(running.seats[0].id, ann.id);
    EXPECT_STREQ(running.seats[0].name, "Ann");
    // Gender 1, icon 2 of the account: code - 1 = 2 * 256 + 1.
    EXPECT_EQ(running.seats[0].code, 2 * 256 + 1 + 1);
    EXPECT_EQ(running.seats[1].code, 0);
    EXPECT_EQ(bob.Users(), (std::vector<std::string> { "Bob@0", "Ann@1*" }));
    EXPECT_TRUE(IsFree(bob, 2)) << "the other tables stay free";

    // Ann's game ends: she is back at the join table, and her seat is free.
    OpenJoinTable(ann);
    ASSERT_TRUE(RunUntil([&] { return IsFree(bob, 1); })) << Error();
    EXPECT_EQ(bob.Table(1)->seats[0].code, 0);
    EXPECT_EQ(tables->OpenTables(), 0u);
    ASSERT_TRUE(RunUntil([&] { return IsFree(ann, 1); })) << Error();
    EXPECT_EQ(bob.Users(), (std::vector<std::string> { "Ann@0", "Bob@0" }));

    // Bob takes the free table himself; Ann sees him there.
    ASSERT_EQ(bob.table->ClickTable(0), 1);
    ASSERT_TRUE(RunUntil([&] { return !bob.table; })) << Error();
    EXPECT_EQ(bob.last.tableId, kType + 1);
    // Checks the seat's id, so that a leftover of Ann's own game cannot satisfy the wait.
    ASSERT_TRUE(RunUntil([&] {
        const TTableInfo* info = ann.Table(1);
        return info && info->state == kTableRunning && info->seats[0].id == bob.id;
    })) << Error();
}

TEST_F(COnlineJoinTableTest, AnOpenTableIsJoinedInTheNextFreeSeat)
{
    OpenJoinTable(ann);
    OpenJoinTable(bob);
    AnnCreatesTableOne();
    ASSERT_TRUE(RunUntil([&] {
        const TTableInfo* info = bob.Table(1);
        return info && info->state == kTableRunning;
    })) << Error();
    ASSERT_EQ(bob.table->ClickTable(0), 1);
    ASSERT_TRUE(RunUntil([&] { return !bob.table; })) << Error();
    EXPECT_EQ(bob.last.tableId, kType + 1);
    // Same table id as for a creator, but created is 0, because the table was open already.
    EXPECT_EQ(bob.last.created, 0);
    EXPECT_EQ(tables->SeatIds(kType + 1), (std::vector<long> { ann.id, bob.id, 0, 0, 0 }));
}

struct TRequestCase {
    const char* name;
    long answer;
};

void PrintTo(const TRequestCase& c, std::ostream* os)
{
    *os << c.name;
}

class COnlineRequestTest : public COnlineJoinTableTest, public ::testing::WithParamInterface<TRequestCase> { };

TEST_P(COnlineRequestTest, TheOwnerOfAReservedTableAnswersARequest)
{
    BobAsksAtAnnsReservedTable();

    // Ann's side reads the request as a running table hands it on.
    ASSERT_EQ(ownerNode->RecvVIVUPacket(), 1);
    // Refers to the node's own receive list, so the values are copied out before RecvVIVUFree.
    CKCBL& packet = *ownerNode->GetRecvKCBL();
    packet.MainChunk();
    packet.FirstItem();
    long seat = -1;
    unsigned long owner = 0;
    ASSERT_EQ(xRecvEnterPlayerChunk(packet, kChunkPrivatePlayerData, kChunkJoinRequest, &seat, &owner), 1);
    EXPECT_EQ(owner, static_cast<unsigned long>(ann.id));
    long request = 0;
    char name[kJoinNameLength + 1] = {};
    char reason[kJoinReasonLength + 1] = {};
    ASSERT_EQ(xReadJoinRequest(packet, &request, name, reason), 1);
    ownerNode->RecvVIVUFree();
    EXPECT_EQ(request, bob.id);
    EXPECT_STREQ(name, "Bob");
    EXPECT_STREQ(reason, "Room for one more?");

    const TRequestCase& answer = GetParam();
    // The request number read above goes back as it came; it is Bob's user id and names the player
    // the answer is for.
    ASSERT_TRUE(ownerNode->SendInit() && xAddRequestAnswer(*ownerNode, request, answer.answer, "test")
        && ownerNode->SendVIVUPacket());
    // Yes seats Bob without another click: his join table ends with the table id, and he takes the
    // seat next to Ann.
    if (answer.answer) {
        ASSERT_TRUE(RunUntil([&] { return !bob.table; })) << Error();
        EXPECT_EQ(bob.last.tableId, kType + 1);
        EXPECT_EQ(bob.last.created, 0);
        EXPECT_EQ(tables->SeatIds(kType + 1), (std::vector<long> { ann.id, bob.id, 0, 0, 0 }));
        return;
    }
    // No keeps him at the join table: first the refusal window, and only when it is answered the
    // idle state.
    ASSERT_TRUE(RunUntil([&] { return bob.view.notice == kJoinRefusedWindow; })) << Error();
    EXPECT_EQ(bob.table->GetState(), EJoinState::Notice);
    EXPECT_TRUE(ArrivedAtB("RequestAnswer", "The owner of the table did not let you in."))
        << "the refusal text reaches Bob";
    EXPECT_EQ(tables->SeatIds(kType + 1), (std::vector<long> { ann.id, 0, 0, 0, 0 }));
    bob.view.noticeAnswered = true;
    ASSERT_TRUE(RunUntil([&] { return bob.table->GetState() == EJoinState::Idle; })) << Error();
}

TEST_F(COnlineJoinTableTest, ARequestIsRefusedWhenTheTableClosesBeforeTheAnswer)
{
    BobAsksAtAnnsReservedTable();
    // Ann's game ends before she answers: she is back at the join table.
    OpenJoinTable(ann);
    ASSERT_TRUE(RunUntil([&] { return bob.view.notice == kJoinRefusedWindow; })) << Error();
    // Ann has sent no answer; the waiting request is refused for her once the table is gone.
    EXPECT_TRUE(ArrivedAtB("RequestAnswer", "The table is not open."));
    EXPECT_EQ(tables->OpenTables(), 0u);
    // A late answer of hers changes nothing.
    ASSERT_TRUE(
        ownerNode->SendInit() && xAddRequestAnswer(*ownerNode, bob.id, 1, "test") && ownerNode->SendVIVUPacket());
    bob.view.noticeAnswered = true;
    // The pointer is checked first, because a late yes that did count would end Bob's join table,
    // and GetState() would then be called on null.
    ASSERT_TRUE(RunUntil([&] { return bob.table && bob.table->GetState() == EJoinState::Idle && IsFree(bob, 1); }))
        << Error();
    EXPECT_NE(bob.table, nullptr) << "Bob stays at the join table";
}

// The names become part of the test names, so each must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Answers, COnlineRequestTest,
    ::testing::Values(TRequestCase { "Yes", 1 }, TRequestCase { "No", 0 }),
    [](const ::testing::TestParamInfo<TRequestCase>& info) { return info.param.name; });

} // namespace

namespace {

struct TRefusalCase {
    const char* name;
    long access; // of Ann's table 1
    const char* request;
    long tableId;
    const char* answer;
    const char* message;
};

void PrintTo(const TRefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

class COnlineRefusalTest : public COnlineJoinTableTest, public ::testing::WithParamInterface<TRefusalCase> { };

TEST_P(COnlineRefusalTest, IsAnsweredWithItsReason)
{
    const TRefusalCase& c = GetParam();
    const long options[CPeerTables::kOptionCount] = { 0, c.access, 0, 0, 0, 0, 0, 0, 0 };
    tables->SetNewTableOptions(options);
    OpenJoinTable(ann);
    AnnCreatesTableOne();
    // Bob opens no join table in this test. His packets are written by hand on his node, so each
    // case chooses its own request and table id.
    CCommNode* node = bob.Node();
    ASSERT_TRUE(node->SendInit() && node->NewItem("Navigator", KLONG, kGame, KLONG, 1L, KLONG, 6L, KEND)
        && node->SendVIVUPacket());
    ASSERT_TRUE(node->SendInit() && node->NewItem(c.request, KEND)
        && node->NewItem("TableId", KLONG, c.tableId, KSTRING, "hello", KEND) && node->SendVIVUPacket());
    const auto answered = [&] {
        for (const std::string& text : s_arrivedAtB)
            if (text.find(c.answer) != std::string::npos)
                return true;
        return false;
    };
    ASSERT_TRUE(RunUntil(answered)) << Error();
    // Every recorded packet with the answer's name is checked, so a second one that granted the
    // request would fail the test.
    for (const std::string& text : s_arrivedAtB)
        if (text.find(c.answer) != std::string::npos) {
            EXPECT_NE(text.find(std::string("Answer = 0")), std::string::npos) << text;
            EXPECT_NE(text.find(c.message), std::string::npos) << text;
        }
    // The refused request has changed nothing: Ann sits alone and hers is still the only open
    // table.
    EXPECT_EQ(tables->SeatIds(kType + 1), (std::vector<long> { ann.id, 0, 0, 0, 0 }));
    EXPECT_EQ(tables->OpenTables(), 1u);
}

// The ids choose the case: 1001 is Ann's table, 1002 one that nobody has opened, and 9001 lies
// outside the one game that was added.
INSTANTIATE_TEST_SUITE_P(Requests, COnlineRefusalTest,
    ::testing::Values(TRefusalCase { "CreateAnOpenTable", kAccessOpen, "CreateTable", kType + 1, "ProcessCreated",
                          "The table is already open." },
        TRefusalCase { "CreateInAGameWithoutTables", kAccessOpen, "CreateTable", 9001, "ProcessCreated",
            "This game has no tables." },
        TRefusalCase {
            "JoinATableNotOpen", kAccessOpen, "JoinTable", kType + 2, "RequestAnswer", "The table is not open." },
        TRefusalCase { "JoinAReservedTableUninvited", kAccessReserved, "JoinTable", kType + 1, "RequestAnswer",
            "The owner of the table has not let you in." },
        TRefusalCase {
            "JoinAPrivateTable", kAccessPrivate, "JoinTable", kType + 1, "RequestAnswer", "The table is private." },
        TRefusalCase {
            "AskAtAPrivateTable", kAccessPrivate, "RequestJoin", kType + 1, "RequestPending", "The table is private." },
        TRefusalCase { "AskAtAnOpenTable", kAccessOpen, "RequestJoin", kType + 1, "RequestPending",
            "The table is open to everybody, join it." }),
    [](const ::testing::TestParamInfo<TRefusalCase>& info) { return info.param.name; });

} // namespace
