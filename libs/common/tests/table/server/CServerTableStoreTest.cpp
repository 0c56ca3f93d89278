// The server table's game store: the replay to a joining client, the crash
// store that a process manager's command writes, and the restore of a crashed
// round in a new table, with the five-seat test game and the scripted client
// ends of this process's player.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/cards/CDeck.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/CProcessClient.h"
#include "common/table/server/xCashBooking.h"
#include "common/table/xTableItems.h"
#include "common/testing/CScriptedDB.h"
#include "common/testing/FakeProcessManager.h"
#include "common/testing/ServerTableTestSupport.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/testing/TestGlobals.h"
#include "corekitcomm/CCommRemoteClient.h"
#include "corekitcomm/testing/LoopbackPort.h"
#include "db/CDBConn.h"

namespace {

// The test game with a part of its own in the variable store.
class CStoringServerTable : public CTestServerTable {
public:
    long StoreGameData() override { return SSAddLong(gameRound) && SSAddDouble(pot) && SSAddString(note.c_str()); }
    long RestoreGameData() override
    {
        char text[32] = {};
        const long ok = SSGetLong(&gameRound) & SSGetDouble(&pot) & SSGetString(text, sizeof(text));
        note = text;
        ++restores;
        return ok;
    }
    double GetPlayerTotalBet(unsigned long) override { return totalBet; }
    bool KeepsOpenPlaysStored() const override { return keepsOpen; }
    long RestoreGameAlterationCallback() override
    {
        ++alterations;
        return 1;
    }
    long SendGameSpecData() override { return playerNode->NewItem("Limits", KLONG, 5, KEND); }
    long RefundStoredStake(unsigned long playerId, double cash) override
    {
        // The records are gone before the stake is settled.
        refunds.push_back({ playerId, cash, StoredAtSettlement(playerId) });
        return 1;
    }
    static bool StoredAtSettlement(unsigned long playerId)
    {
        CDBConn db;
        long exists = 0;
        const bool read = db.Init() && db.CheckExistingRaw(static_cast<long>(playerId), "pendingCash", 1, &exists);
        db.Exit();
        return !read || exists;
    }
    struct TRefund {
        unsigned long playerId;
        double cash;
        bool stillStored;
    };

    long gameRound = 0;
    double pot = 0;
    std::string note;
    double totalBet = 0;
    // The game keeps its open plays stored, as a machine does.
    bool keepsOpen = false;
    long restores = 0;
    long alterations = 0;
    std::vector<TRefund> refunds;
};

// Every packet of the client ends, the reconnect node's among them, in the
// order they came.
std::vector<std::string> s_arrived;
struct TLabel {
    const CCommNode* node;
    const char* label;
};
std::vector<TLabel> s_labels;

long Record(CCommNode* node, char** text, long* length, long* keep)
{
    *keep = 0;
    const char* label = "?";
    for (const TLabel& entry : s_labels)
        if (entry.node == node)
            label = entry.label;
    s_arrived.push_back(std::string(label) + ": " + SummarizePacket(*text, *length));
    return 1;
}

// The raw records of a player in the working folder's c2dbraw.db.
struct TStoredRecords {
    long packets = 0;
    std::string varStore;
    bool haveVarStore = false;
    bool havePendingCash = false;
    bool haveTableId = false;
    double pendingCash = 0;
    long storedTableId = 0;
};

bool ReadRecord(CDBConn& db, unsigned long player, const char* identifier, long key2, std::string* data)
{
    void* block = nullptr;
    long length = 0;
    long ok = 0;
    if (!db.ReadRaw(static_cast<long>(player), identifier, key2, &block, &length, &ok) || !ok)
        return false;
    data->assign(static_cast<const char*>(block), static_cast<size_t>(length));
    xFreeMem(block, __FILE__, __LINE__);
    return true;
}

TStoredRecords StoredRecords(unsigned long player)
{
    CDBConn db;
    TStoredRecords records;
    long ok = 0;
    db.CountRaw(static_cast<long>(player), "reconnectLog", &records.packets, &ok);
    records.haveVarStore = ReadRecord(db, player, "varStore", 0, &records.varStore);
    std::string data;
    if (ReadRecord(db, player, "pendingCash", 1, &data) && data.size() == 8) {
        records.havePendingCash = true;
        std::memcpy(&records.pendingCash, data.data(), 8);
    }
    if (ReadRecord(db, player, "tableId", 2, &data) && data.size() == 4) {
        records.haveTableId = true;
        int32_t id = 0;
        std::memcpy(&id, data.data(), 4);
        records.storedTableId = id;
    }
    while (TDBError* error = db.GetNextError())
        delete error;
    return records;
}

void WriteVarStore(unsigned long player, const std::string& bytes)
{
    CDBConn db;
    long ok = 0;
    db.DeleteRaw(static_cast<long>(player), "varStore", 0, &ok);
    ok = 0;
    ASSERT_EQ(db.WriteRaw(static_cast<long>(player), kTestTableId, "varStore", 0, bytes.data(),
                  static_cast<long>(bytes.size()), &ok),
        1);
    ASSERT_EQ(ok, 1);
}

// A link of another process to the table on the port, held until a byte
// comes on `quit`: 0 then, else the step that failed.
// The child learns its port only once the parent's table listens on it, so
// no other process (or the other case's child) can have taken it meanwhile;
// a word on the pipe at any time, or the pipe closing, sends it home (the
// parent has seen the link come by then, so the link going is what it waits for).
int HoldLinkUntilTold(int quit)
{
    long port = 0;
    if (read(quit, &port, sizeof(port)) != static_cast<ssize_t>(sizeof(port)))
        return 12;
    const auto told = [quit] {
        pollfd ready { quit, POLLIN, 0 };
        return poll(&ready, 1, 1) > 0;
    };
    CCommRemoteClient link;
    bool connected = false;
    for (int attempt = 0; attempt < 200 && !connected; ++attempt) {
        connected = link.SetRemoteLocation("127.0.0.1", port) && link.SetPacketTypes(0, 1) && link.Startup()
            && link.Connect();
        for (int pass = 0; connected && pass < 5000 && !link.IsConnected(); ++pass) {
            connected = link.NonBlockedConnectHandler() != 0;
            if (told())
                return 0;
        }
        connected = connected && link.IsConnected();
        if (!connected) {
            link.Disconnect();
            if (told())
                return 0;
            poll(nullptr, 0, 20);
        }
    }
    if (!connected)
        return 10;
    for (;;) {
        if (told())
            return 0;
        if (!link.NonBlockedHandler())
            return 11;
    }
}

class CServerTableStoreTest : public CTableTest {
protected:
    void SetUp() override
    {
        CTableTest::SetUp();
        local = CreateTestUser("local", 100);
        playerA = CreateTestUser("anna", 50);
        ASSERT_TRUE(local && playerA);
        s_arrived.clear();
        s_labels = { { &client.player, "player" }, { &client.table, "table" }, { &client.status, "status" },
            { &client.alloc, "alloc" }, { &reconnect, "reconnect" } };
    }
    void TearDown() override
    {
        if (server)
            server->ExitTable();
        server.reset();
        s_labels.clear();
        CTableTest::TearDown();
    }

    // A new table (the last one taken down first); restore mode for the
    // local player when asked; listening on the port when one is given.
    // Opens the client ends the first time.
    void NewTable(bool restore, long managerFlag = 0, long keepOthers = 0, long port = 0)
    {
        if (server)
            server->ExitTable();
        server = std::make_unique<CStoringServerTable>();
        server->SetLocalPlayer(local);
        server->SetBetTimeout(20);
        if (managerFlag)
            server->SetManagerIPPort("127.0.0.1", managerPort);
        server->keepOthersOnRestore = keepOthers;
        if (restore) {
            server->SetReserveId(local);
            server->SetRestoreMode(1);
            // The restored round stays in the game's part.
            server->hold = 1;
        }
        ASSERT_EQ(server->InitTable(kTestTableId, managerFlag, 0, 0, port), 1) << CurrentError();
        if (!clientOpen) {
            ASSERT_TRUE(client.Open()) << CurrentError();
            for (CCommNode* node : { &client.player, &client.table, &client.status, &client.alloc })
                node->SetPacketCallbackRecv(Record);
            reconnect.SetId(local);
            ASSERT_TRUE(reconnect.SetName(kGameType, kTestTableId, 0, 0)
                && reconnect.SetObjName(kGameType, kSubTypeClient) && reconnect.InitCommNode(kNodeTypeClient)
                && reconnect.SetPacketCallbackRecv(Record));
            clientOpen = true;
        }
    }

    void Passes(int n)
    {
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(server->ServerHandler(), 1) << CurrentError();
    }

    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        taken.swap(s_arrived);
        return taken;
    }

    // The lines of one node, in order.
    static std::vector<std::string> Of(const std::vector<std::string>& lines, const std::string& label)
    {
        std::vector<std::string> of;
        for (const std::string& line : lines)
            if (line.compare(0, label.size() + 2, label + ": ") == 0)
                of.push_back(line.substr(label.size() + 2));
        return of;
    }

    std::string Id(const char* format) const
    {
        std::string text = format;
        for (size_t at = text.find("{L}"); at != std::string::npos; at = text.find("{L}"))
            text.replace(at, 3, std::to_string(local));
        for (size_t at = text.find("{A}"); at != std::string::npos; at = text.find("{A}"))
            text.replace(at, 3, std::to_string(playerA));
        return text;
    }

    // The local player takes seat 2; the round runs into the game's part,
    // which holds. Returns the table-node packets of that round.
    std::vector<std::string> PlayIntoTheGame(int rounds = 1)
    {
        EXPECT_TRUE(client.RequestTimeDiff(local));
        Passes(1);
        EXPECT_TRUE(client.SlotRequest(kChunkAllocateSlot, local, 2));
        Passes(1);
        std::vector<std::string> table;
        for (int round = 0; round < rounds; ++round) {
            server->hold = round + 1 < rounds ? 0 : 1;
            Take();
            Passes(1); // the round's start
            EXPECT_TRUE(client.Bet(local, 2, 10));
            Passes(3); // bets, time-outs, table information
            EXPECT_EQ(server->roundState, kRoundGame);
            table = Of(Take(), "table");
            Passes(1); // the game: "Settled" and a new round, or held
            for (const std::string& line : Of(Take(), "table"))
                table.push_back(line);
        }
        return table;
    }

    bool SendOnTable(const char* item)
    {
        return client.table.SendInit() && client.table.NewItem(item, KEND) && client.table.SendVIVUPacket();
    }
    bool RequestReconnect(unsigned long id)
    {
        return client.alloc.SendInit() && xAddIdRequest(client.alloc, kItemRequestReconnect, id, nullptr)
            && client.alloc.SendVIVUPacket();
    }

    unsigned long local = 0;
    unsigned long playerA = 0;
    long managerPort = 0;
    CScriptedClient client;
    CCommNode reconnect;
    bool clientOpen = false;
    std::unique_ptr<CStoringServerTable> server;
};

} // namespace

TEST_F(CServerTableStoreTest, AClientJoiningMidRoundGetsThatRoundOnceThenReconnectEnd)
{
    NewTable(false);
    // Round 1 is settled; round 2 runs into the game's part.
    const std::vector<std::string> round = PlayIntoTheGame(2);
    ASSERT_EQ(round.front(), "ChangeClientState 1");
    ASSERT_EQ(round.back(), "TableInfo");

    ASSERT_TRUE(RequestReconnect(local));
    Passes(1);
    const std::vector<std::string> lines = Take();
    // The round's table-node packets, in order, each once, and nothing of
    // round 1; then the end.
    std::vector<std::string> expected = round;
    expected.push_back("ReconnectEnd");
    EXPECT_EQ(Of(lines, "reconnect"), expected);
    EXPECT_EQ(Of(lines, "alloc"), (std::vector<std::string> { Id("RequestReconnectAnswer; Id {L}; Answer 1") }));
    EXPECT_EQ(Of(lines, "table"), (std::vector<std::string> { Id("Hello {L}") }));
    // The join's order: answer, game data, replay, seats and player lists,
    // "Hello", "ReconnectEnd".
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], Id("alloc: RequestReconnectAnswer; Id {L}; Answer 1"));
    EXPECT_EQ(lines[1], Id("player: {PrivatePlayerData GameSpec {L} 0: maxIdle 1; Money 100.000000; Limits 5}"));
    EXPECT_EQ(lines[2], "reconnect: ChangeClientState 1");
    EXPECT_EQ(lines[2 + round.size()].substr(0, 8), "status: ");
    EXPECT_EQ(lines[lines.size() - 2], Id("table: Hello {L}"));
    EXPECT_EQ(lines.back(), "reconnect: ReconnectEnd");
    EXPECT_EQ(server->reconnectNode, nullptr);

    // A later join gets the same round, now with the earlier "Hello".
    ASSERT_TRUE(RequestReconnect(local));
    Passes(1);
    expected.insert(expected.end() - 1, Id("Hello {L}"));
    EXPECT_EQ(Of(Take(), "reconnect"), expected);
}

// A newcomer's client joins as every client table starts (the time
// difference, then "RequestReconnect") before it asks for a seat: the seats
// taken before him come with the join, each with its player's icon, so that
// he sees who sits there at a table whose round never stops (keno, the
// machines) as well as at one that waits for bets; his own seat's icon then
// goes to everybody.
TEST_F(CServerTableStoreTest, ANewcomerIsToldEverySeatTakenBeforeHimWithItsIcon)
{
    NewTable(false);
    ASSERT_EQ(server->SendAllocateSlot(0, playerA), 1) << CurrentError();
    ASSERT_EQ(server->SendAllocateSlot(4, playerA), 1) << CurrentError();
    ASSERT_TRUE(client.RequestTimeDiff(local));
    Passes(1);
    Take();
    ASSERT_TRUE(RequestReconnect(local));
    Passes(1);
    std::vector<std::string> lines = Take();
    EXPECT_EQ(Of(lines, "status"),
        (std::vector<std::string> { "SlotAllocStatus; SlotStatus 1; SlotStatus 0; SlotStatus 0; SlotStatus 0; SlotStatus 1" }));
    std::vector<std::string> icons;
    for (const std::string& line : Of(lines, "player"))
        if (line.find(": IC;") != std::string::npos)
            icons.push_back(line);
    // Her second seat carries the second-seat flag (4) beside her value 2.
    EXPECT_EQ(icons,
        (std::vector<std::string> { Id("{PrivatePlayerData PlNode {L} 0: IC; D 0 4 2 anna}"),
            Id("{PrivatePlayerData PlNode {L} 0: IC; D 4 4 6 anna}") }));

    ASSERT_TRUE(client.SlotRequest(kChunkAllocateSlot, local, 2));
    Passes(1);
    lines = Of(Take(), "player");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "IC; D 2 5 2 local"), lines.end())
        << ::testing::PrintToString(lines);
}

TEST_F(CServerTableStoreTest, AJoiningPlayerIsNotReplayedAnotherPlayersPrivateChunks)
{
    NewTable(false);
    PlayIntoTheGame(1);
    // A deal of this round: a hand face down for everybody and privately for
    // its player, for the joining player and for another.
    const auto deal = [](unsigned long player, long seat) {
        CKCBL doc;
        EXPECT_TRUE(xEnterPlayerChunk(doc, kChunkPlayerData, "Cards", player, seat));
        EXPECT_TRUE(doc.NewItem("Cards", KLONG, 100L, KEND));
        EXPECT_TRUE(doc.ExitChunk());
        EXPECT_TRUE(xEnterPlayerChunk(doc, kChunkPrivatePlayerData, "PrivateCards", player, seat));
        EXPECT_TRUE(doc.NewItem("Cards", KLONG, 7L + seat, KEND));
        EXPECT_TRUE(doc.ExitChunk());
        return xPacketText(doc);
    };
    const unsigned long other = local + 1;
    for (const std::string& text : { deal(other, 3), deal(local, 1) })
        ASSERT_EQ(server->storedPackets.Store(text.c_str(), static_cast<long>(text.size())), 1);

    ASSERT_TRUE(RequestReconnect(local));
    Passes(1);
    const std::vector<std::string> replayed = Of(Take(), "reconnect");
    const std::string others = "{PlayerData Cards " + std::to_string(other) + " 3: Cards 100}";
    EXPECT_NE(std::find(replayed.begin(), replayed.end(), others), replayed.end()) << "the face-down hand stays";
    EXPECT_NE(std::find(replayed.begin(), replayed.end(),
                  Id("{PlayerData Cards {L} 1: Cards 100}; {PrivatePlayerData PrivateCards {L} 1: Cards 8}")),
        replayed.end());
    for (const std::string& line : replayed)
        EXPECT_EQ(line.find("PrivateCards " + std::to_string(other)), std::string::npos) << line;
}

TEST_F(CServerTableStoreTest, AJoinForAnotherPlayerOrWithoutAnIdIsRefused)
{
    NewTable(false);
    PlayIntoTheGame();
    ASSERT_TRUE(RequestReconnect(playerA));
    Passes(1);
    EXPECT_NE(CurrentError().find("RequestReconnect for player"), std::string::npos) << CurrentError();
    ASSERT_TRUE(
        client.alloc.SendInit() && client.alloc.NewItem(kItemRequestReconnect, KEND) && client.alloc.SendVIVUPacket());
    Passes(1);
    EXPECT_EQ(CurrentError(),
        "CServerTableBase::CheckForClientRequests: slotAllocNode GetItem id failed for RequestReconnect");
    EXPECT_TRUE(Take().empty());
}

TEST_F(CServerTableStoreTest, TheManagersCrashCommandStoresTheRoundAndANewTableRestoresIt)
{
    CFakeProcessManager manager;
    ASSERT_TRUE(manager.Listen());
    managerPort = manager.Port();
    const std::string sep = "\xA3";
    ASSERT_TRUE(manager.Start({
        Expect("TableProcessID:5"),
        Expect("UserConnected" + sep + std::to_string(local) + sep + "local" + sep),
        Expect("Go"),
        Send("ServerMsg" + sep + "Welcome" + sep),
        Send("RemoveCrashedUser" + sep + std::to_string(local) + sep),
    }));

    NewTable(false, 5);
    ASSERT_NE(server->processClient, nullptr);
    EXPECT_EQ(server->GetMode(), 1);
    std::vector<std::string> round = PlayIntoTheGame();
    server->gameRound = 7;
    server->pot = 12.5;
    server->note = "two pairs";
    server->totalBet = 10.004;
    server->gameState = 3;
    // The round waits 20 s for the player, who is gone: his time runs out.
    server->SetTimeoutTime(20000, -1);
    server->StartTimer();
    FakeClock::Advance(25000);
    ASSERT_LT(server->TimeLeft(), 0);
    const size_t storedCount = server->storedPackets.GetCount();
    ASSERT_EQ(storedCount, round.size());

    // The manager's commands come once the table says so.
    ASSERT_TRUE(server->processClient->SendData("Go"));
    for (int pass = 0; pass < 20000 && server->playerConnection[2]->playerId != 0; ++pass) {
        Passes(1);
        poll(nullptr, 0, 1);
    }
    ASSERT_EQ(server->playerConnection[2]->playerId, 0u) << CurrentError();
    const std::vector<std::string> crashed = Take();
    EXPECT_EQ(Of(crashed, "player").front(), "ServerMsg Welcome");
    EXPECT_EQ(Of(crashed, "alloc"),
        (std::vector<std::string> { Id("DeallocateSlot; Slot 2; Id {L}; Reason 0"), Id("Exit; Id {L}") }));

    TStoredRecords records = StoredRecords(local);
    EXPECT_EQ(records.packets, static_cast<long>(storedCount));
    EXPECT_TRUE(records.haveVarStore);
    EXPECT_TRUE(records.havePendingCash);
    EXPECT_EQ(records.pendingCash, 10.0);
    EXPECT_TRUE(records.haveTableId);
    EXPECT_EQ(records.storedTableId, kTestTableId);

    server->ExitTable();
    server.reset();
    EXPECT_EQ(manager.Wait(), 0);

    // The returning player's new table.
    NewTable(true);
    EXPECT_EQ(server->storedPackets.GetCount(), storedCount);
    ASSERT_TRUE(client.RequestTimeDiff(local));
    Passes(1);
    Take();
    ASSERT_TRUE(RequestReconnect(local));
    Passes(1);
    const std::vector<std::string> lines = Take();
    std::vector<std::string> expected = { Id("PlayerSeats; S 0 0 0 0; S 0 0 0 0; S 1 1 0 {L}; S 0 0 0 0; S 0 0 0 0") };
    for (const std::string& line : round)
        expected.push_back(line);
    expected.push_back("ReconnectEnd");
    EXPECT_EQ(Of(lines, "reconnect"), expected);
    EXPECT_EQ(lines.front(), Id("alloc: RequestReconnectAnswer; Id {L}; Answer 1"));
    EXPECT_EQ(
        lines[1], "status: SlotAllocStatus; SlotStatus 0; SlotStatus 0; SlotStatus 1; SlotStatus 0; SlotStatus 0");
    EXPECT_EQ(Of(lines, "table"), (std::vector<std::string> { Id("Hello {L}") }));
    EXPECT_EQ(server->restorePhase, 1);
    const CPlayerConnection& seat = *server->playerConnection[2];
    EXPECT_EQ(seat.playerId, local);
    EXPECT_EQ(seat.playing, 1);
    EXPECT_EQ(seat.betFlag, 1);
    EXPECT_STREQ(seat.userName, "local");
    EXPECT_EQ(server->gameRound, 7);
    EXPECT_EQ(server->pot, 12.5);
    EXPECT_EQ(server->note, "two pairs");

    // The client sends its "ReconnectEnd" back; the restore applies.
    ASSERT_TRUE(SendOnTable(kItemReconnectEnd));
    Passes(1);
    EXPECT_EQ(server->restorePhase, 2);
    EXPECT_EQ(server->alterations, 0);
    Passes(1);
    EXPECT_EQ(server->restorePhase, 0);
    EXPECT_EQ(server->alterations, 1);
    EXPECT_EQ(server->roundState, kRoundGame);
    EXPECT_EQ(server->gameState, 3);
    EXPECT_EQ(server->reserveId, 0u);
    EXPECT_EQ(server->roundEnabled, 1);
    EXPECT_EQ(server->restoreMode, 0);
    // He came back to decide: the round gives him its whole time again
    // rather than timing him out on the crashed table's clock.
    FakeClock::Advance(1000);
    EXPECT_EQ(server->TimeLeft(), 19000);
    records = StoredRecords(local);
    EXPECT_EQ(records.packets, 0);
    EXPECT_FALSE(records.haveVarStore || records.havePendingCash || records.haveTableId);

    // What the manager heard, among its triggers.
    const std::vector<std::string> heard = manager.Received();
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard[0], "TableProcessID:5");
    for (const std::string& line : { Id("UserConnected|{L}|local|"), std::string("Go|"), std::string("DbSeatTrig|") })
        EXPECT_NE(std::find(heard.begin(), heard.end(), line), heard.end()) << line;
}

// A table whose links have all gone waits a while for one to come back, then
// goes down. A player with money in the round is crashed before it goes: the
// manager hears of it and his round is stored for a restore. A seated
// player with nothing at stake is only let go.
TEST_F(CServerTableStoreTest, ATableWhoseLinksAllWentCrashesWhoPlaysBeforeItGoesDown)
{
    // One table a case, each with a link of a child process; the children
    // come before any node of this process: they must not inherit one.
    struct TCase {
        bool playing;
        long port = 0;
        pid_t child = -1;
        int quit = -1;
    };
    TCase cases[] = { { true }, { false } };
    for (TCase& one : cases) {
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        one.child = fork();
        ASSERT_GE(one.child, 0);
        if (one.child == 0) {
            // Only the parent may hold a write end, or a child would never
            // see its pipe close when the parent goes.
            for (const TCase& other : cases)
                if (other.quit >= 0)
                    close(other.quit);
            close(ends[1]);
            _exit(HoldLinkUntilTold(ends[0]));
        }
        close(ends[0]);
        one.quit = ends[1];
    }
    for (TCase& one : cases) {
        SCOPED_TRACE(one.playing ? "playing" : "seated only");
        // What the last case's manager heard is not this one's.
        std::remove("manager.txt");
        CFakeProcessManager manager;
        ASSERT_TRUE(manager.Listen());
        managerPort = manager.Port();
        ASSERT_TRUE(manager.Start({ Expect("TableProcessID:5") }));
        one.port = FreeLoopbackPort();
        ASSERT_NE(one.port, 0);
        NewTable(false, 5, 0, one.port);
        ASSERT_EQ(write(one.quit, &one.port, sizeof(one.port)), static_cast<ssize_t>(sizeof(one.port)));
        PlayIntoTheGame();
        server->totalBet = 10;
        if (one.playing)
            server->playingIds.insert(local);
        for (int pass = 0; pass < 20000 && server->comms.GetNumNodes() == 0; ++pass) {
            Passes(1);
            poll(nullptr, 0, 1);
        }
        ASSERT_EQ(server->comms.GetNumNodes(), 1) << "the link never came";
        ASSERT_EQ(write(one.quit, "q", 1), 1);
        int status = 0;
        ASSERT_EQ(waitpid(one.child, &status, 0), one.child);
        one.child = -1;
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        for (int pass = 0; pass < 20000 && !server->commsDead; ++pass) {
            Passes(1);
            poll(nullptr, 0, 1);
        }
        ASSERT_EQ(server->commsDead, 1);

        // While it waits, nobody is crashed.
        Passes(3);
        EXPECT_EQ(server->playerConnection[2]->playerId, local);
        EXPECT_FALSE(StoredRecords(local).haveVarStore);
        FakeClock::Advance(10001);
        EXPECT_EQ(server->ServerHandler(), 0);
        EXPECT_EQ(CurrentError(), "CServerTableBase::ServerHandler: All comms are dead. Going down!");
        const TStoredRecords records = StoredRecords(local);
        EXPECT_EQ(records.haveVarStore, one.playing);
        EXPECT_EQ(records.havePendingCash, one.playing);
        if (one.playing) {
            EXPECT_EQ(records.pendingCash, 10.0);
        }
        server->ExitTable();
        server.reset();
        EXPECT_EQ(manager.Wait(), 0);
        const std::vector<std::string> heard = manager.Received();
        EXPECT_EQ(std::find(heard.begin(), heard.end(), Id("UserCrashed|{L}|local|")) != heard.end(), one.playing)
            << ::testing::PrintToString(heard);
        // The next case starts from an empty store.
        CDBConn db;
        long ok = 0;
        for (const char* record : { "varStore", "pendingCash", "tableId", "reconnectLog" })
            db.DeleteRawAnyKey2(static_cast<long>(local), record, &ok);
        while (TDBError* error = db.GetNextError())
            delete error;
    }
    for (TCase& one : cases) {
        close(one.quit);
        if (one.child > 0)
            waitpid(one.child, nullptr, 0);
    }
}

TEST_F(CServerTableStoreTest, DamagedOrTruncatedStoresFailTheRestoreAndAreSettledOnce)
{
    NewTable(false);
    PlayIntoTheGame();
    server->totalBet = 7.5;
    ASSERT_EQ(server->StoreCrashedPlayer(local, 16), 1) << CurrentError();
    const std::string good = StoredRecords(local).varStore;
    // 5 seats of five longs and a name, 5 x 3 longs, 9 longs, the game's
    // part (4 + 8 + the note's zero), 4 longs.
    ASSERT_EQ(good.size(), 5 * 20 + 5 + 6 /* "local" */ - 1 + 5 * 12 + 36 + 13 + 16);
    const size_t seat2 = 2 * 20 + 2; // the third seat starts after two empty names
    const size_t table = good.size() - 16 - 13 - 36;

    struct TCase {
        const char* what;
        std::function<std::string(std::string)> change;
        const char* error;
    };
    const std::vector<TCase> cases = {
        { "three bytes", [](std::string s) { return s.substr(0, 3); }, "ends early" },
        { "cut inside a name", [&](std::string s) { return s.substr(0, seat2 + 22); }, "ends early" },
        { "cut before the timer", [&](std::string s) { return s.substr(0, s.size() - 16); }, "ends early" },
        { "one byte short", [](std::string s) { return s.substr(0, s.size() - 1); }, "ends early" },
        { "a byte too many", [](std::string s) { return s + '\0'; }, "1 bytes more" },
        { "playing flag 7",
            [&](std::string s) {
                s[seat2] = 7;
                return s;
            },
            "seats of player" },
        { "another player's seat",
            [&](std::string s) {
                s[seat2 + 16] ^= 1;
                return s;
            },
            "no seat of player" },
        { "sleeping 2",
            [&](std::string s) {
                s[table + 12] = 2;
                return s;
            },
            "table values" },
        { "round state 9",
            [](std::string s) {
                s[s.size() - 8] = 9;
                return s;
            },
            "round state 9" },
        { "the game's text without its end",
            [&](std::string s) { return s.substr(0, table + 36 + 12) + std::string(100, 'x'); }, "game's part" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        WriteVarStore(local, c.change(good));
        NewTable(true);
        // The reason, as the restore step gives it...
        EXPECT_EQ(server->RestoreServerPlayerConnections(), 0);
        EXPECT_NE(CurrentError().find(c.error), std::string::npos) << CurrentError();
        for (long s = 0; s < kGameSeats; ++s)
            EXPECT_EQ(server->playerConnection[s]->playerId, 0u);
        // ...and the returning player's join, which fails the pass.
        ASSERT_TRUE(client.RequestTimeDiff(local));
        Passes(1);
        Take();
        ASSERT_TRUE(RequestReconnect(local));
        EXPECT_EQ(server->ServerHandler(), 0);
        EXPECT_EQ(CurrentError(), "CServerTableBase::ServerHandler: CheckClientRequests failed");
        // He is refused at once, nothing was replayed, the seats stay
        // empty; the round is settled by the game once (the money the
        // store held: only the first store holds any, the later ones are
        // a damaged game part alone) and its records are gone, so that it
        // is never offered or refused again.
        const std::vector<std::string> lines = Take();
        EXPECT_EQ(Of(lines, "alloc"), (std::vector<std::string> { Id("RequestReconnectAnswer; Id {L}; Answer 0") }));
        EXPECT_TRUE(Of(lines, "reconnect").empty());
        for (long s = 0; s < kGameSeats; ++s)
            EXPECT_EQ(server->playerConnection[s]->playerId, 0u);
        const TStoredRecords after = StoredRecords(local);
        EXPECT_FALSE(after.haveVarStore || after.havePendingCash || after.haveTableId);
        ASSERT_EQ(server->refunds.size(), 1u);
        EXPECT_EQ(server->refunds[0].playerId, local);
        EXPECT_EQ(server->refunds[0].cash, &c == &cases[0] ? 7.5 : 0.0);
        EXPECT_FALSE(server->refunds[0].stillStored) << "settled while its records could settle it again";
        EXPECT_EQ(server->restorePhase, 0);
    }

    // No "varStore" record at all.
    CDBConn db;
    long ok = 0;
    db.DeleteRaw(static_cast<long>(local), "varStore", 0, &ok);
    NewTable(true);
    EXPECT_EQ(server->RestoreServerPlayerConnections(), 0);
    EXPECT_NE(CurrentError().find("No stored game of player"), std::string::npos) << CurrentError();
    ASSERT_TRUE(client.RequestTimeDiff(local));
    Passes(1);
    ASSERT_TRUE(RequestReconnect(local));
    EXPECT_EQ(server->ServerHandler(), 0);
}

TEST_F(CServerTableStoreTest, ARestoreWithoutStoredPacketsReplaysNothingAndStillCompletes)
{
    NewTable(false);
    PlayIntoTheGame();
    server->ErasePackets();
    ASSERT_EQ(server->StoreCrashedPlayer(local, 0), 1) << CurrentError();
    EXPECT_EQ(StoredRecords(local).packets, 0);

    NewTable(true);
    ASSERT_TRUE(client.RequestTimeDiff(local));
    Passes(1);
    ASSERT_TRUE(RequestReconnect(local));
    Passes(1);
    EXPECT_EQ(Of(Take(), "reconnect"),
        (std::vector<std::string> {
            Id("PlayerSeats; S 0 0 0 0; S 0 0 0 0; S 1 1 0 {L}; S 0 0 0 0; S 0 0 0 0"), "ReconnectEnd" }));
    // Only the client's "ReconnectEnd" ends the wait.
    ASSERT_TRUE(SendOnTable("Something"));
    Passes(1);
    EXPECT_EQ(server->restorePhase, 1);
    ASSERT_TRUE(SendOnTable(kItemReconnectEnd));
    Passes(2);
    EXPECT_EQ(server->restorePhase, 0);
    EXPECT_FALSE(StoredRecords(local).haveVarStore);
}

TEST_F(CServerTableStoreTest, OtherPlayersSeatsAndChunksGoUnlessKeptForTheRestore)
{
    for (long keep : { 0, 1 }) {
        SCOPED_TRACE(keep);
        NewTable(false);
        ASSERT_TRUE(client.RequestTimeDiff(local));
        Passes(1);
        ASSERT_EQ(server->SendAllocateSlot(0, playerA), 1) << CurrentError();
        ASSERT_TRUE(client.SlotRequest(kChunkAllocateSlot, local, 2));
        Passes(2);
        // One packet with both players' chunks, one with A's alone.
        CCommNode& node = *server->tableNode;
        ASSERT_TRUE(node.SendInit() && server->SendEnterPlayerData(&node, 0, playerA, "Cards")
            && node.NewItem("Card", KLONG, 1, KEND) && server->SendExitPlayerData(&node)
            && server->SendEnterPrivatePlayerData(&node, 2, local, "Cards") && node.NewItem("Card", KLONG, 2, KEND)
            && server->SendExitPrivatePlayerData(&node) && node.SendVIVUPacket());
        ASSERT_TRUE(node.SendInit() && server->SendEnterPrivatePlayerData(&node, 0, playerA, "Cards")
            && node.NewItem("Card", KLONG, 3, KEND) && server->SendExitPrivatePlayerData(&node)
            && node.SendVIVUPacket());
        ASSERT_EQ(server->StoreCrashedPlayer(local, 100), 1) << CurrentError();

        NewTable(true, 0, keep);
        ASSERT_TRUE(client.RequestTimeDiff(local));
        Passes(1);
        Take();
        ASSERT_TRUE(RequestReconnect(local));
        Passes(1);
        const std::vector<std::string> replay = Of(Take(), "reconnect");
        ASSERT_GE(replay.size(), 3u);
        EXPECT_EQ(replay.front(),
            keep ? Id("PlayerSeats; S 1 0 0 {A}; S 0 0 0 0; S 1 0 0 {L}; S 0 0 0 0; S 0 0 0 0")
                 : Id("PlayerSeats; S 0 0 0 0; S 0 0 0 0; S 1 0 0 {L}; S 0 0 0 0; S 0 0 0 0"));
        EXPECT_EQ(replay[replay.size() - 2],
            keep ? Id("{PlayerData Cards {A} 0: Card 1}; {PrivatePlayerData Cards {L} 2: Card 2}")
                 : Id("{PrivatePlayerData Cards {L} 2: Card 2}"));
        // Only the returning player's seat is held once the seats are sent.
        EXPECT_EQ(server->playerConnection[0]->playerId, 0u);
        EXPECT_EQ(server->playerConnection[2]->playerId, local);
        ASSERT_TRUE(SendOnTable(kItemReconnectEnd));
        Passes(2);
        EXPECT_EQ(server->restorePhase, 0);
    }
}

TEST_F(CServerTableStoreTest, ACrashStoreNeverWritesOverAStoredGameThatWaits)
{
    NewTable(false);
    PlayIntoTheGame();
    ASSERT_EQ(server->StoreCrashedPlayer(local, 100), 1) << CurrentError();
    const TStoredRecords first = StoredRecords(local);
    server->totalBet = 99;
    EXPECT_EQ(server->StoreCrashedPlayer(local, 100), 0);
    EXPECT_NE(CurrentError().find("waits already"), std::string::npos) << CurrentError();
    const TStoredRecords after = StoredRecords(local);
    EXPECT_EQ(after.varStore, first.varStore);
    EXPECT_EQ(after.pendingCash, first.pendingCash);
    EXPECT_EQ(after.packets, first.packets);
}

// The manager offers the round it is told of: "UserCrashed" comes once the
// round is stored whole, and never for a store that could not be made (a
// stored game of his that waits already); the player is let go either way.
TEST_F(CServerTableStoreTest, TheManagerIsToldOfACrashOnlyOnceItsRoundIsStored)
{
    struct TCase {
        const char* name;
        bool earlierStoreWaits;
    };
    for (const TCase& one : { TCase { "stored", false }, TCase { "refused", true } }) {
        SCOPED_TRACE(one.name);
        std::remove("manager.txt");
        CFakeProcessManager manager;
        ASSERT_TRUE(manager.Listen());
        managerPort = manager.Port();
        ASSERT_TRUE(manager.Start({ Expect("TableProcessID:5") }));
        NewTable(false, 5);
        PlayIntoTheGame();
        server->totalBet = 10;
        CDBConn db;
        ASSERT_TRUE(db.Init());
        long ok = 0;
        const char earlier[] = "an earlier round";
        if (one.earlierStoreWaits) {
            ASSERT_TRUE(db.WriteRaw(static_cast<long>(local), 99, "varStore", 0, earlier, sizeof(earlier), &ok) && ok);
        }
        const TStoredRecords before = StoredRecords(local);
        server->CrashUser(local);
        EXPECT_EQ(server->playerConnection[2]->playerId, 0u) << "the crashed player keeps his seat";
        const TStoredRecords after = StoredRecords(local);
        if (one.earlierStoreWaits) {
            EXPECT_EQ(after.varStore, before.varStore) << "the waiting store was written over";
            EXPECT_FALSE(after.havePendingCash || after.haveTableId);
        } else {
            EXPECT_TRUE(after.haveVarStore && after.havePendingCash && after.haveTableId);
        }
        server->ExitTable();
        server.reset();
        EXPECT_EQ(manager.Wait(), 0);
        const std::vector<std::string> heard = manager.Received();
        EXPECT_EQ(std::find(heard.begin(), heard.end(), Id("UserCrashed|{L}|local|")) != heard.end(),
            !one.earlierStoreWaits)
            << ::testing::PrintToString(heard);
        for (const char* record : { "varStore", "pendingCash", "tableId", "reconnectLog" })
            db.DeleteRawAnyKey2(static_cast<long>(local), record, &ok);
        while (TDBError* error = db.GetNextError())
            delete error;
    }
}

// A play whose stake is booked before it settles stays stored while it is
// open, without a word to the manager (the player is still there): written
// when money is open, written again when it changes, gone once nothing is
// open. A crash takes its place with a store of its own, which is announced;
// a table without a manager keeps nothing.
TEST_F(CServerTableStoreTest, AnOpenPlayIsKeptStoredWhileItIsOpenAndACrashTakesItsPlace)
{
    std::remove("manager.txt");
    CFakeProcessManager manager;
    ASSERT_TRUE(manager.Listen());
    managerPort = manager.Port();
    ASSERT_TRUE(manager.Start({ Expect("TableProcessID:5") }));
    NewTable(false, 5);
    PlayIntoTheGame();
    struct TStep {
        const char* name;
        double open;
    };
    for (const TStep& step : { TStep { "open", 10 }, TStep { "changed", 4 }, TStep { "settled", 0 },
             TStep { "open again", 7 } }) {
        SCOPED_TRACE(step.name);
        server->totalBet = step.open;
        EXPECT_EQ(server->KeepOpenPlayStored(local), 1) << CurrentError();
        const TStoredRecords records = StoredRecords(local);
        EXPECT_EQ(records.haveVarStore, step.open > 0);
        EXPECT_EQ(records.haveTableId, step.open > 0);
        EXPECT_EQ(records.havePendingCash, step.open > 0);
        if (step.open > 0) {
            EXPECT_EQ(records.pendingCash, step.open);
            EXPECT_EQ(records.storedTableId, kTestTableId);
        }
    }
    // The crash stores the round again, over the open play's store.
    server->totalBet = 3;
    server->CrashUser(local);
    EXPECT_EQ(server->playerConnection[2]->playerId, 0u) << "the crashed player keeps his seat";
    const TStoredRecords crashed = StoredRecords(local);
    EXPECT_TRUE(crashed.haveVarStore && crashed.haveTableId);
    EXPECT_EQ(crashed.pendingCash, 3);
    server->ExitTable();
    server.reset();
    EXPECT_EQ(manager.Wait(), 0);
    const std::vector<std::string> heard = manager.Received();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), Id("UserCrashed|{L}|local|")), 1)
        << ::testing::PrintToString(heard);
    CDBConn db;
    ASSERT_TRUE(db.Init());
    long ok = 0;
    for (const char* record : { "varStore", "pendingCash", "tableId", "reconnectLog" })
        db.DeleteRawAnyKey2(static_cast<long>(local), record, &ok);
    while (TDBError* error = db.GetNextError())
        delete error;
}

// A restored open play (a machine's deal still to be drawn) is stored as it
// stands: a table that dies right after the restore, before the play
// changes, leaves it whole to be restored again, and its next change or its
// end replaces or deletes the store as ever. A round game books nothing
// before its settlement: its restored round is not stored again.
TEST_F(CServerTableStoreTest, ARestoredOpenPlayStaysStoredUntilItsNextChange)
{
    for (const bool keepsOpen : { true, false }) {
        SCOPED_TRACE(keepsOpen ? "an open play" : "a round game's round");
        std::remove("manager.txt");
        {
            CFakeProcessManager manager;
            ASSERT_TRUE(manager.Listen());
            managerPort = manager.Port();
            ASSERT_TRUE(manager.Start({ Expect("TableProcessID:5") }));
            NewTable(false, 5);
            server->keepsOpen = keepsOpen;
            PlayIntoTheGame();
            server->gameRound = 4;
            server->totalBet = 10;
            server->CrashUser(local);
            ASSERT_TRUE(StoredRecords(local).haveTableId);
            server->ExitTable();
            server.reset();
            EXPECT_EQ(manager.Wait(), 0);
        }
        // Restored, then its table dies before anything changes; restored
        // again from what the first restore left.
        for (int restore = 1; restore <= 2; ++restore) {
            SCOPED_TRACE("restore " + std::to_string(restore));
            CFakeProcessManager manager;
            ASSERT_TRUE(manager.Listen());
            managerPort = manager.Port();
            ASSERT_TRUE(manager.Start({ Expect("TableProcessID:5") }));
            NewTable(true, 5);
            server->keepsOpen = keepsOpen;
            server->totalBet = 10;
            ASSERT_TRUE(client.RequestTimeDiff(local));
            Passes(1);
            ASSERT_TRUE(RequestReconnect(local));
            Passes(1);
            ASSERT_EQ(server->restorePhase, 1);
            EXPECT_EQ(server->gameRound, 4);
            ASSERT_TRUE(SendOnTable(kItemReconnectEnd));
            Passes(2);
            ASSERT_EQ(server->restorePhase, 0);
            const TStoredRecords kept = StoredRecords(local);
            EXPECT_EQ(kept.haveVarStore, keepsOpen);
            EXPECT_EQ(kept.haveTableId, keepsOpen);
            if (keepsOpen) {
                EXPECT_EQ(kept.pendingCash, 10.0);
                EXPECT_EQ(kept.storedTableId, kTestTableId);
            }
            if (restore == 2 || !keepsOpen) {
                // The play ends: nothing of it stays stored.
                server->totalBet = 0;
                EXPECT_EQ(server->KeepOpenPlayStored(local), 1) << CurrentError();
                EXPECT_FALSE(StoredRecords(local).haveVarStore);
                EXPECT_FALSE(StoredRecords(local).haveTableId);
            }
            server->ExitTable();
            server.reset();
            EXPECT_EQ(manager.Wait(), 0);
            Take();
            if (!keepsOpen)
                break;
        }
    }
}

namespace {

// The files of the working folder's database as a process killed at the
// hook's moment leaves them: copied aside at that moment, put back after.
const char* const kDatabaseFiles[] = { "c2user.db", "c2dbraw.db", "c2user.jnl", "offline.log" };
EStakeMoment s_killAt = EStakeMoment::Stored;
bool s_killed = false;

void KillAt(EStakeMoment moment)
{
    if (moment != s_killAt || s_killed)
        return;
    s_killed = true;
    for (const char* file : kDatabaseFiles) {
        std::error_code error;
        std::filesystem::remove(std::string(file) + ".killed", error);
        if (std::filesystem::exists(file))
            std::filesystem::copy_file(file, std::string(file) + ".killed", error);
    }
}

void PutBackWhatTheKillLeft()
{
    for (const char* file : kDatabaseFiles) {
        const std::string left = std::string(file) + ".killed";
        std::error_code error;
        std::filesystem::remove(file, error);
        if (std::filesystem::exists(left))
            std::filesystem::rename(left, file, error);
    }
}

} // namespace

// A table process that dies while an open play's stake is booked: once the
// play is stored and before the stake is booked, or once it is booked and
// before the play is stored again. Either way a store stands, which is never
// played on but settled once: the stake given back when the player's cash
// shows it taken, nothing when it shows it untouched. Without a kill the
// play's next store replaces the marked one; a refused stake leaves nothing.
TEST_F(CServerTableStoreTest, ATableThatDiesAtAStakesBookingLeavesNoBookingOrABookingWithItsStore)
{
    struct TCase {
        const char* name;
        bool killed;
        EStakeMoment at;
        double stake;
    };
    const TCase cases[] = {
        { "killed before the booking", true, EStakeMoment::Stored, 2.5 },
        { "killed after the booking", true, EStakeMoment::Booked, 2.5 },
        { "played on", false, EStakeMoment::Stored, 2.5 },
        { "refused", false, EStakeMoment::Stored, 1e6 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove("manager.txt");
        const double cash = xTestUserCash(local);
        {
            CFakeProcessManager manager;
            ASSERT_TRUE(manager.Listen());
            managerPort = manager.Port();
            ASSERT_TRUE(manager.Start({ Expect("TableProcessID:5") }));
            NewTable(false, 5);
            server->keepsOpen = true;
            PlayIntoTheGame();
            s_killAt = c.at;
            s_killed = false;
            if (c.killed)
                xSetStakeBookingHook(KillAt);
            const long booked
                = xBookPlayer(*server, local, 2, { c.stake, 200, 0.0, 0, ECashBooking::Stake }, "test:", nullptr);
            xSetStakeBookingHook(nullptr);
            EXPECT_EQ(booked, c.stake < 1000 ? 1 : 0);
            // The game stores its play as the booking changed it.
            server->totalBet = booked ? c.stake : 0;
            if (booked)
                EXPECT_EQ(server->KeepOpenPlayStored(local), 1) << CurrentError();
            server->ExitTable();
            server.reset();
            EXPECT_EQ(manager.Wait(), 0);
        }
        if (c.killed) {
            ASSERT_TRUE(s_killed);
            PutBackWhatTheKillLeft();
        }
        const bool stakeTaken = c.stake < 1000 && (!c.killed || c.at == EStakeMoment::Booked);
        EXPECT_EQ(xTestUserCash(local), stakeTaken ? cash - c.stake : cash);
        const TStoredRecords left = StoredRecords(local);
        EXPECT_EQ(left.haveVarStore && left.haveTableId, c.stake < 1000) << "no booking without its store";
        if (c.stake >= 1000)
            continue;

        // The returning player's table.
        NewTable(true);
        server->keepsOpen = true;
        ASSERT_TRUE(client.RequestTimeDiff(local));
        Passes(1);
        Take();
        ASSERT_TRUE(RequestReconnect(local));
        if (!c.killed) {
            // His play as the booking left it comes back.
            Passes(1);
            EXPECT_EQ(server->restorePhase, 1) << CurrentError();
            EXPECT_EQ(Of(Take(), "alloc").front(), Id("RequestReconnectAnswer; Id {L}; Answer 1"));
            server->ExitTable();
            server.reset();
            CDBConn db;
            long ok = 0;
            for (const char* record : { "varStore", "pendingCash", "tableId", "reconnectLog" })
                db.DeleteRawAnyKey2(static_cast<long>(local), record, &ok);
            while (TDBError* error = db.GetNextError())
                delete error;
            continue;
        }
        EXPECT_EQ(server->ServerHandler(), 0);
        EXPECT_EQ(Of(Take(), "alloc"), (std::vector<std::string> { Id("RequestReconnectAnswer; Id {L}; Answer 0") }));
        ASSERT_EQ(server->refunds.size(), 1u);
        EXPECT_EQ(server->refunds[0].cash, c.at == EStakeMoment::Booked ? c.stake : 0.0);
        const TStoredRecords after = StoredRecords(local);
        EXPECT_FALSE(after.haveVarStore || after.havePendingCash || after.haveTableId);
    }
}

TEST_F(CServerTableStoreTest, WithoutAManagerACrashChangesNothing)
{
    NewTable(false);
    PlayIntoTheGame();
    Take();
    EXPECT_EQ(server->CrashUser(local), 1);
    EXPECT_EQ(server->playerConnection[2]->playerId, local);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(StoredRecords(local).packets, 0);
    EXPECT_FALSE(StoredRecords(local).haveVarStore);
    // Nor is an open play kept stored: nobody would look for it.
    server->totalBet = 10;
    EXPECT_EQ(server->KeepOpenPlayStored(local), 1);
    EXPECT_FALSE(StoredRecords(local).haveVarStore);
}

TEST_F(CServerTableStoreTest, GamesReadTheStoreBackByValueAsWell)
{
    NewTable(false);
    CDeck shoe;
    ASSERT_EQ(shoe.Init(2, 52), 1);
    shoe.GetCard();
    ASSERT_EQ(server->InitVarStore(8), 1);
    ASSERT_EQ(shoe.Store(server.get()), 1);
    ASSERT_EQ(server->SSAddDouble(2.5), 1);
    server->variableStore.Rewind();
    CDeck back;
    ASSERT_EQ(back.Init(2, 52), 1);
    ASSERT_EQ(back.ReStore(server.get()), 1) << CurrentError();
    EXPECT_EQ(back.GetNumCardsLeft(), 103);
    EXPECT_EQ(server->SSGetDouble(), 2.5);
    EXPECT_FALSE(server->variableStore.Failed());
    EXPECT_EQ(server->SSGetLong(), 0);
    EXPECT_TRUE(server->variableStore.Failed());
}

TEST_F(CServerTableStoreTest, TheManagersJoinRequestQuitAndEndReachTheTable)
{
    CFakeProcessManager manager;
    ASSERT_TRUE(manager.Listen());
    managerPort = manager.Port();
    const std::string sep = "\xA3";
    const std::string a = std::to_string(playerA);
    ASSERT_TRUE(manager.Start({
        Expect("TableProcessID:6"),
        Expect("Go"),
        Send("RequestPermission" + sep + a + sep + "let me in" + sep),
        Expect("RequestAnswer" + sep + a + sep + "1" + sep),
        Send("UserQuit" + sep + std::to_string(local) + sep),
        Send("DieYouBastard"),
    }));
    NewTable(false, 6);
    PlayIntoTheGame();
    ASSERT_EQ(server->SetTableOwner(local), 1);
    ASSERT_TRUE(server->processClient->SendData("Go"));

    // Runs passes until a line arrives (kept in `seen`) or the table stops.
    std::vector<std::string> seen;
    const auto passUntil = [&](const std::string& line) {
        for (int pass = 0; pass < 20000; ++pass) {
            if (std::find(seen.begin(), seen.end(), line) != seen.end())
                return true;
            if (!server->ServerHandler())
                return false;
            for (const std::string& arrived : Take())
                seen.push_back(arrived);
            poll(nullptr, 0, 1);
        }
        return false;
    };
    // The request goes to the table's owner, whose answer goes back.
    ASSERT_TRUE(
        passUntil(Id("alloc: {PrivatePlayerData JoinRequest {L} 0: RequestId {A}; Name anna; Reason let me in}")))
        << CurrentError();
    EXPECT_EQ(server->requestId, static_cast<long>(playerA));
    ASSERT_TRUE(client.alloc.SendInit() && xAddRequestAnswer(client.alloc, static_cast<long>(playerA), 1, nullptr)
        && client.alloc.SendVIVUPacket());
    // The manager's quit for the player, then its end of the table.
    ASSERT_TRUE(passUntil(Id("alloc: Exit; Id {L}"))) << CurrentError();
    EXPECT_EQ(server->requestId, 0);
    EXPECT_FALSE(passUntil("never"));
    EXPECT_EQ(CurrentError(),
        "CServerTableBase::ServerHandler: We aren't allowed to run by ProcessClient! NORMAL TERMINATION!");
    server->ExitTable();
    server.reset();
    EXPECT_EQ(manager.Wait(), 0);
}
