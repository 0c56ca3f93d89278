/*
 * Tests the base of a game table through a small test game: building and freeing seats and nodes,
 * seat allocation, the timer, and the chunks that server and client exchange. Most tests keep both
 * halves or a single table in one process, where nodes pair by name without a socket; the last one
 * listens on a loopback port and takes a real link. A table must pass InitTable before its seats
 * and nodes are used, and ExitTable brings it down even after a failed start. Errors are read
 * through the shared current error, and every received packet is freed before the next is taken.
 */
#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/table/CPlayerConnection.h"
#include "common/table/xTableItems.h"
#include "common/testing/TableTestSupport.h"
#include "corekit/SGlobals.h"
#include "corekitcomm/CCommNode.h"
#include "corekitcomm/CCommRemoteClient.h"

namespace {

class CTableBaseTest : public CTableTest {};

// Both halves of the test game, set up.
struct THalves {
    CTestTable server{kNodeTypeServer};
    CTestTable client{kNodeTypeClient};

    // The two calls differ only in the second argument, 0 for the server and 1 for the client.
    // Port 0 means that neither half listens.
    bool Init()
    {
        return server.InitTable(kTestTableId, 0, 0, 0, 0) == 1 && client.InitTable(kTestTableId, 1, 0, 0, 0) == 1;
    }
    // Runs also when an ASSERT leaves the test early, and a half whose InitTable failed or was
    // never called must come down here as well.
    ~THalves()
    {
        client.ExitTable();
        server.ExitTable();
    }
};

// The step both moves the work forward and says whether it is done. With a sleep of about a
// millisecond per pass, the default gives up after some four seconds.
bool PumpUntil(const std::function<bool()>& step, int passes = 4000)
{
    for (int i = 0; i < passes; ++i) {
        if (step())
            return true;
        poll(nullptr, 0, 1);
    }
    return false;
}

// Gives an empty string while the file does not exist yet, so it can be polled before the first
// log line is written.
std::string ReadFile(const char* name)
{
    std::ifstream in(name);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

} // namespace

TEST_F(CTableBaseTest, HalvesInOneProcessPairAndExchangePlayerChunks)
{
    THalves t;
    ASSERT_TRUE(t.Init()) << CurrentError();
    TExchange ex;
    long served = 0;
    // The client goes first so that the server finds its request in the same pass. Nothing here
    // waits, so five passes must be enough.
    for (int pass = 0; pass < 5 && !ex.Done(); ++pass) {
        ASSERT_TRUE(ClientPass(t.client, ex)) << CurrentError();
        ASSERT_TRUE(ServerPass(t.server, &served)) << CurrentError();
    }
    ExpectExchanged(ex);
    EXPECT_EQ(served, 1);
    // The server took the seat for the player through the game.
    EXPECT_EQ(t.server.playerConnection[kTestSeat]->playerId, kTestPlayer);
    // The seat was created exactly once, although the loop may run several passes.
    EXPECT_EQ(t.server.created, (std::vector<long>{kTestSeat}));
}

TEST_F(CTableBaseTest, InitTableBuildsSeatsAndNodes)
{
    CTestTable client(kNodeTypeClient);
    // The 1, 7 and 9 must reach the game's own Init in this order, and the 9 is also kept as
    // logFlag.
    ASSERT_EQ(client.InitTable(kTestTableId, 1, 7, 9, 0), 1) << CurrentError();
    EXPECT_EQ(client.initArgs, (std::vector<long>{1, 7, 9}));
    EXPECT_EQ(client.tableId, kTestTableId);
    EXPECT_EQ(client.logFlag, 9);
    EXPECT_EQ(CTableBase::pTableBase, &client);
    for (long seat = 0; seat < kTestSeats; ++seat) {
        ASSERT_NE(client.playerConnection[seat], nullptr);
        EXPECT_EQ(client.playerConnection[seat]->slot, seat);
    }
    std::vector<std::string> names;
    for (CCommNode* node : {client.playerNode, client.tableNode, client.slotStatusNode, client.slotAllocNode}) {
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->GetNodeType(), kNodeTypeClient);
        EXPECT_EQ(node->GetId(), 0u);
        names.push_back(node->GetName());
    }
    // InitTable opens four nodes and leaves this one null.
    EXPECT_EQ(client.reconnectNode, nullptr);
    // Four different names, all made from the type code and the table id.
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_NE(names[i].find("tt"), std::string::npos) << names[i];
        EXPECT_NE(names[i].find("4711"), std::string::npos) << names[i];
        // Compares each name with the ones before it, so every pair is checked once: the third
        // name against the first and second.
        for (size_t j = 0; j < i; ++j)
            EXPECT_NE(names[i], names[j]);
    }
    EXPECT_EQ(client.ExitTable(), 1);
}

TEST_F(CTableBaseTest, InitTableFailures)
{
    {
        CTestTable table(kNodeTypeServer);
        table.initResult = 0;
        EXPECT_EQ(table.InitTable(kTestTableId, 0, 0, 0, 0), 0);
        EXPECT_EQ(CurrentError(), "CTableBase::InitTable: Init failed");
        // Failure of the game's Init comes late, with nodes and seats already built, so ExitTable
        // still has work to do.
        EXPECT_EQ(table.ExitTable(), 1); // a failed table still comes down
        EXPECT_EQ(table.exits, 1);
    }
    {
        // A second server end of the same names cannot open.
        CTestTable first(kNodeTypeServer);
        CTestTable second(kNodeTypeServer);
        ASSERT_EQ(first.InitTable(kTestTableId, 0, 0, 0, 0), 1);
        EXPECT_EQ(second.InitTable(kTestTableId, 0, 0, 0, 0), 0);
        EXPECT_EQ(CurrentError(), "CTableBase::InitTable: playerNode init failed");
        // The game's Init was never called: the nodes are opened before it, and the first one
        // already failed.
        EXPECT_TRUE(second.initArgs.empty());
        second.ExitTable();
        first.ExitTable();
    }
    {
        CTestTable table(kNodeTypeServer);
        // A negative seat count must be refused before a seat array is allocated, and ExitTable
        // then has to cope with the null array.
        table.seats = -1;
        EXPECT_EQ(table.InitTable(kTestTableId, 0, 0, 0, 0), 0);
        EXPECT_EQ(table.playerConnection, nullptr);
        table.ExitTable();
    }
}

TEST_F(CTableBaseTest, CorruptChunksGiveTheirTexts)
{
    THalves t;
    ASSERT_TRUE(t.Init()) << CurrentError();
    struct TCase {
        const char* packet;
        bool privateChunk;
        const char* error;
    };
    // Seats run from 0 to 2, so 3 is the first number past the end. The other cases have a seat
    // that is no number, is missing, is negative or is far too large, and one has an id that is no
    // number.
    const TCase kCases[] = {
        {"{ = PlayerData, Bet, 41, x\n}\n", false, "CTableBase::RecvEnterPlayerData: VIVU data was corrupt"},
        {"{ = PlayerData, Bet, 41\n}\n", false, "CTableBase::RecvEnterPlayerData: VIVU data was corrupt"},
        {"{ = PlayerData, Bet, 41, 3\n}\n", false, "CTableBase::RecvEnterPlayerData: VIVU data was corrupt"},
        {"{ = PlayerData, Bet, 41, -2\n}\n", false, "CTableBase::RecvEnterPlayerData: VIVU data was corrupt"},
        {"{ = PrivatePlayerData, Bet, no, 1\n}\n", true,
         "CTableBase::RecvEnterPrivatePlayerData: VIVU data was corrupt"},
        {"{ = PrivatePlayerData, Bet, 41, 99\n}\n", true,
         "CTableBase::RecvEnterPrivatePlayerData: VIVU data was corrupt"},
    };
    for (const TCase& c : kCases) {
        SCOPED_TRACE(c.packet);
        // Sends the text as it stands, because a chunk built by the table's own send methods would
        // not be corrupt. The length leaves out the closing zero.
        ASSERT_EQ(t.server.tableNode->SendPacket(c.packet, static_cast<long>(std::strlen(c.packet))), 1);
        ASSERT_EQ(t.client.tableNode->IsDataAvailable(), 1);
        ASSERT_EQ(t.client.tableNode->RecvVIVUPacket(), 1) << CurrentError();
        // Starts at a value other than -1, so the check below proves that the failing call itself
        // set the seat to -1.
        long seat = 7;
        unsigned long id = 0;
        const long result = c.privateChunk ? t.client.RecvEnterPrivatePlayerData(t.client.tableNode, &seat, &id, "Bet")
                                           : t.client.RecvEnterPlayerData(t.client.tableNode, &seat, &id, "Bet");
        EXPECT_EQ(result, 0);
        EXPECT_EQ(seat, -1);
        EXPECT_EQ(CurrentError(), c.error);
        // Frees the packet before the next case receives its own on the same node.
        t.client.tableNode->RecvVIVUFree();
    }
}

TEST_F(CTableBaseTest, AllocateSlot)
{
    CTestTable table(kNodeTypeServer);
    ASSERT_EQ(table.InitTable(kTestTableId, 0, 0, 0, 0), 1);
    // Points into the table's own array, so changes show up here at once; it must not be used
    // after ExitTable, which frees the seats.
    CPlayerConnection** seats = table.playerConnection;

    EXPECT_EQ(table.AllocateSlot(0, 41), 1);
    EXPECT_EQ(seats[0]->secondSeat, 0);
    // A second seat of the same player: the flag on the new seat only.
    EXPECT_EQ(table.AllocateSlot(1, 41), 1);
    EXPECT_EQ(seats[1]->secondSeat, 1);
    EXPECT_EQ(seats[0]->secondSeat, 0);
    // Taken by another player.
    EXPECT_EQ(table.AllocateSlot(1, 42), 0);
    EXPECT_EQ(CurrentError(), "CTableBase::AllocateSlot: AllocateConnection failed");
    EXPECT_EQ(seats[1]->playerId, 41u);

    // A seat reserved for the player does not count as held, and he gets it
    // back with 2.
    table.DeallocateSlot(1);
    // Seat 1 was given up just before, so this reserved seat is the player's only one when he asks
    // for seat 2.
    ASSERT_EQ(seats[0]->ReserveConnection(41, 10), 1);
    EXPECT_EQ(table.AllocateSlot(2, 41), 1);
    EXPECT_EQ(seats[2]->secondSeat, 0);
    // Seat 2 is now held by the same player, so seat 0 comes back with the second-seat flag
    // although it was his first.
    EXPECT_EQ(table.AllocateSlot(0, 41), 2);
    EXPECT_EQ(seats[0]->reservedFor, 0u);
    EXPECT_EQ(seats[0]->secondSeat, 1);

    // The game refusing the seat undoes it.
    table.DeallocateSlot(2);
    // Makes the test game turn down the next player, after the seat itself has already been taken.
    table.refuseSeats = 1;
    EXPECT_EQ(table.AllocateSlot(2, 43), 0);
    EXPECT_EQ(CurrentError(), "CTableBase::AllocateSlot: CreatePlayer failed");
    EXPECT_EQ(seats[2]->playerId, 0u);

    // Both ends of the range: 3 is one past the last seat and -1 is below the first.
    EXPECT_EQ(table.AllocateSlot(3, 43), 0);
    EXPECT_EQ(table.AllocateSlot(-1, 43), 0);
    EXPECT_EQ(table.DeallocateSlot(3), 1); // ignored
    // Only the two explicit calls appear. Undoing the refused seat adds no entry, and neither does
    // the ignored seat 3.
    EXPECT_EQ(table.deleted, (std::vector<long>{1, 2}));
    table.ExitTable();
}

TEST_F(CTableBaseTest, ExitTableFreesSeatsNodesAndReturnsExit)
{
    CTestTable table(kNodeTypeServer);
    ASSERT_EQ(table.InitTable(kTestTableId, 0, 0, 0, 0), 1);
    ASSERT_EQ(table.AllocateSlot(1, 41), 1);
    // An unusual value shows that ExitTable hands back the result of the game's own exit instead
    // of a fixed 1.
    table.exitResult = 7;
    EXPECT_EQ(table.ExitTable(), 7);
    EXPECT_EQ(table.exits, 1);
    EXPECT_EQ(table.deleted, (std::vector<long>{0, 1, 2})); // every seat goes through DeallocateSlot
    EXPECT_EQ(table.playerConnection, nullptr);
    EXPECT_EQ(table.playerNode, nullptr);
    EXPECT_EQ(table.tableNode, nullptr);
    EXPECT_EQ(table.slotStatusNode, nullptr);
    EXPECT_EQ(table.slotAllocNode, nullptr);
    // The names are free again.
    CTestTable again(kNodeTypeServer);
    EXPECT_EQ(again.InitTable(kTestTableId, 0, 0, 0, 0), 1) << CurrentError();
    again.ExitTable();
}

TEST_F(CTableBaseTest, TimerAndRestoreMode)
{
    CTestTable table(kNodeTypeClient);
    table.SetTimeoutTime(5000, 8000);
    EXPECT_EQ(table.frozenTime, 8000u);
    // A frozen time of -1 keeps the old one: timeoutTime becomes 3000 while frozenTime stays at
    // 8000.
    table.SetTimeoutTime(3000, -1);
    EXPECT_EQ(table.timeoutTime, 3000u);
    EXPECT_EQ(table.frozenTime, 8000u);
    table.StartTimer();
    FakeClock::Advance(1000);
    EXPECT_EQ(table.TimeLeft(), 2000);
    FakeClock::Advance(2500);
    // By now 3500 of the 3000 are used up. The result is not held at 0 but goes negative, so a
    // caller sees how late it is.
    EXPECT_EQ(table.TimeLeft(), -500);
    // Across the clock's wrap.
    FakeClock::Set(0xFFFFFF00u);
    table.StartTimer();
    FakeClock::Set(0x100u);
    // From 0xFFFFFF00 to 0x100 an unsigned 32-bit difference is 0x200, or 512, so 2488 are left.
    // Comparing the two clock values directly would go wrong here.
    EXPECT_EQ(table.TimeLeft(), 3000 - 0x200);

    // A leftover phase shows that entering restore mode starts again from phase 0. The timer is
    // frozen for as long as the mode is on.
    table.restorePhase = 2;
    EXPECT_EQ(table.SetRestoreMode(1), 1);
    EXPECT_EQ(table.restoreMode, 1);
    EXPECT_EQ(table.restorePhase, 0);
    EXPECT_EQ(table.timerFrozen, 1);
    EXPECT_EQ(table.SetRestoreMode(0), 1);
    EXPECT_EQ(table.timerFrozen, 0);
}

TEST_F(CTableBaseTest, BetFlagsAreCleared)
{
    CTestTable table(kNodeTypeServer);
    ASSERT_EQ(table.InitTable(kTestTableId, 0, 0, 0, 0), 1);
    for (long seat = 0; seat < kTestSeats; ++seat)
        table.playerConnection[seat]->betFlag = 1;
    // Clears the flag on every seat, including these, which no player has taken.
    EXPECT_EQ(table.ZeroPlayerBetFlags(), 1);
    for (long seat = 0; seat < kTestSeats; ++seat)
        EXPECT_EQ(table.playerConnection[seat]->betFlag, 0);
    table.ExitTable();
}

TEST_F(CTableBaseTest, EnableButtonAndAccountSumChunks)
{
    THalves t;
    ASSERT_TRUE(t.Init()) << CurrentError();
    // Both packets wait in the client's node in the order sent, and each RecvVIVUPacket below
    // takes one of them.
    ASSERT_EQ(t.server.Server_SendEnableButton(2, 41, 5), 1);
    ASSERT_EQ(t.server.Server_SendAccountSum(1, 42, 125.5), 1);
    CCommNode* node = t.client.tableNode;
    long seat = -5;
    unsigned long id = 0;
    long value = 0;
    double amount = 0;

    ASSERT_EQ(node->RecvVIVUPacket(), 1);
    EXPECT_EQ(t.client.Client_RecvEnableButton(&seat, &id, &value), 1);
    EXPECT_EQ(seat, 2);
    EXPECT_EQ(id, 41u);
    EXPECT_EQ(value, 5);
    node->RecvVIVUFree();

    ASSERT_EQ(node->RecvVIVUPacket(), 1);
    // Not in this packet: seat 0, nothing read.
    value = 99;
    // A missing chunk is not an error: the call still returns 1, and value keeps the 99 it had.
    EXPECT_EQ(t.client.Client_RecvEnableButton(&seat, &id, &value), 1);
    EXPECT_EQ(seat, 0);
    EXPECT_EQ(value, 99);
    // The search for the button has moved the read position, so it is set back to the first item
    // of the main chunk before the next search.
    node->GetRecvKCBL()->MainChunk();
    node->GetRecvKCBL()->FirstItem();
    EXPECT_EQ(t.client.Client_RecvAccountSum(&seat, &id, &amount), 1);
    EXPECT_EQ(seat, 1);
    EXPECT_EQ(id, 42u);
    // 125.5 has an exact binary form, so comparing the doubles for equality is sound.
    EXPECT_EQ(amount, 125.5);
    node->RecvVIVUFree();

    // The header with id 42 and seat 1 is valid, so it is the amount, which is no number, that
    // makes the call fail.
    const char* bad = "{ = PrivatePlayerData, AccountSum, 42, 1\n    AccountSum = much\n}\n";
    ASSERT_EQ(t.server.tableNode->SendPacket(bad, static_cast<long>(std::strlen(bad))), 1);
    ASSERT_EQ(node->RecvVIVUPacket(), 1);
    EXPECT_EQ(t.client.Client_RecvAccountSum(&seat, &id, &amount), 0);
    EXPECT_EQ(CurrentError(), "CTableBase::Client_RecvAccountSum: VIVU data was corrupt");
    node->RecvVIVUFree();
}

TEST_F(CTableBaseTest, TickCommsWithoutLinksIsAlwaysWell)
{
    CTestTable table(kNodeTypeServer);
    ASSERT_EQ(table.InitTable(kTestTableId, 0, 0, 0, 0), 1);
    EXPECT_EQ(table.listenServer, nullptr);
    // A table that has never had a link reports success each time; the test below gets 0 only by
    // losing one.
    EXPECT_EQ(table.TickComms(), 1);
    EXPECT_EQ(table.TickComms(), 1);
    table.ExitTable();
}

TEST_F(CTableBaseTest, ListeningTableTakesLinksLogsTheirPacketsAndDropsLostOnes)
{
    // The port is picked beforehand because InitTable takes it as an argument, and 0 would mean
    // not listening at all.
    const uint16_t port = FreeLoopbackPort();
    ASSERT_NE(port, 0);
    CTestTable table(kNodeTypeServer);
    ASSERT_EQ(table.InitTable(kTestTableId, 0, 0, 0, port), 1) << CurrentError();
    ASSERT_NE(table.listenServer, nullptr);

    CCommRemoteClient link;
    ASSERT_TRUE(link.SetRemoteLocation("127.0.0.1", port) && link.SetPacketTypes(0, 1) && link.Startup() &&
                link.Connect())
        << link.GetErrorMessage();
    // Both ends live in this one thread, so every pass has to move the table and the connecting
    // link. Waiting for only one of them would stall the other.
    ASSERT_TRUE(PumpUntil([&] {
        EXPECT_EQ(table.TickComms(), 1);
        link.NonBlockedConnectHandler();
        return link.IsConnected() && table.comms.GetNumNodes() == 1;
    })) << link.GetErrorMessage();

    // A node without a partner here goes over a link: the accepted link logs it.
    CCommNode lonely;
    ASSERT_TRUE(lonely.SetName("LonelyNode") && lonely.InitCommNode(kNodeTypeClient));
    ASSERT_TRUE(lonely.SendInit() && lonely.NewItem("Ping", KLONG, 1, KEND) && lonely.SendVIVUPacket());
    // The link sends the packet and the table receives and logs it, so the name in the log file
    // shows that it went the whole way.
    ASSERT_TRUE(PumpUntil([&] {
        table.TickComms();
        link.NonBlockedHandler();
        return ReadFile("messages.log").find("Name: LonelyNode") != std::string::npos;
    }));
    const std::string log = ReadFile("messages.log");
    EXPECT_NE(log.find("TableId "), std::string::npos) << log;
    EXPECT_NE(log.find(" 4711: Name: LonelyNode Id: 0 Session: 0 Data: Ping = 1"), std::string::npos) << log;

    // The peer goes: the link is dropped, and with it the last one the pass fails.
    link.Disconnect();
    // Starts at 1 so that only a failing TickComms ends the wait, and it lives outside the lambda,
    // which sets it by reference.
    long result = 1;
    EXPECT_TRUE(PumpUntil([&] {
        result = table.TickComms();
        return result == 0;
    }));
    EXPECT_EQ(table.comms.GetNumNodes(), 0);
    table.ExitTable();
    // ExitTable also takes down the listening server and clears its pointer.
    EXPECT_EQ(table.listenServer, nullptr);
}
