// The server table's seats: the requests of this process's player in one
// table of cases, forged requests, booking failures and bad packets.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/table/CPlayerConnection.h"
#include "common/table/xTableItems.h"
#include "common/testing/ServerTableTestSupport.h"
#include "corekit/SGlobals.h"

namespace {

class CServerTableSeatsTest : public CServerTableTest {
protected:
    unsigned long Id(char who) const { return who == 'L' ? local : who == 'A' ? playerA : who == 'B' ? playerB : 0; }
    // One letter a seat: '.' free, 'L', 'A', 'B' held, 'l' reserved for L.
    std::string Seats(CServerTableBase& table) const
    {
        std::string seats;
        for (long seat = 0; seat < kGameSeats; ++seat) {
            const CPlayerConnection& record = *table.playerConnection[seat];
            const char who = record.playerId == local ? 'L'
                : record.playerId == playerA          ? 'A'
                : record.playerId == playerB          ? 'B'
                                                      : '.';
            seats += record.reservedFor && who == 'L' ? 'l' : who;
        }
        return seats;
    }
};

std::string Status(const char* seats)
{
    std::string line = "status: SlotAllocStatus";
    for (const char* s = seats; *s; ++s)
        line += std::string("; SlotStatus ") + (*s == 'r' ? "{L}" : std::string(1, *s));
    return line;
}

struct TSeatCase {
    const char* name;
    std::vector<std::pair<long, char>> before; // seats taken before, in order
    std::function<void(CTestServerTable&, unsigned long local, unsigned long b)> adjust;
    const char* kind; // the request, null for none
    char named; // whose id the request carries
    long slot;
    std::vector<std::string> expected;
    const char* seatsAfter;
    char ownerAfter = 0;
    const char* error = nullptr; // part of the current error afterwards
    int passes = 1;
};

} // namespace

TEST_F(CServerTableSeatsTest, SeatRequestsOfTheLocalPlayer)
{
    const char* const T = "player: T; D ";
    const TSeatCase kCases[] = {
        { "take a free seat", {}, nullptr, kChunkAllocateSlot, 'L', 3,
            { "alloc: AllocateSlotAnswer; Slot 3; Id {L}; Answer 1", "player: MJ; D 3 100.000000",
                std::string(T) + "0; D 0; D 0; D 1; D 0", "player: IC; D 3 5 2 local", Status("00010") },
            "...L." },
        { "take a seat another player holds", { { 1, 'A' } }, nullptr, kChunkAllocateSlot, 'L', 1,
            { "alloc: AllocateSlotAnswer; Slot 1; Id {L}; Answer 0", "player: MJ; D 1 50.000000",
                std::string(T) + "0; D 1; D 0; D 0; D 0", "player: IC; D 1 4 2 anna", Status("01000") },
            ".A...", 0, "AllocateConnection failed" },
        { "any seat takes the lowest free one", { { 0, 'A' }, { 1, 'B' } }, nullptr, kChunkAllocateSlot, 'L', kSlotAny,
            { "alloc: AllocateSlotAnswer; Slot 2; Id {L}; Answer 1", "player: MJ; D 2 100.000000",
                std::string(T) + "1; D 1; D 1; D 0; D 0", "player: IC; D 2 5 2 local", Status("11100") },
            "ABL.." },
        { "any seat at a full table is not answered", { { 0, 'A' }, { 1, 'B' }, { 2, 'A' }, { 3, 'B' }, { 4, 'A' } },
            nullptr, kChunkAllocateSlot, 'L', kSlotAny, {}, "ABABA" },
        { "a seat outside the table is not answered", {}, nullptr, kChunkAllocateSlot, 'L', kGameSeats, {}, "....." },
        { "a second seat carries the second-seat flag", { { 0, 'L' } }, nullptr, kChunkAllocateSlot, 'L', 4,
            { "alloc: AllocateSlotAnswer; Slot 4; Id {L}; Answer 1", "player: MJ; D 4 100.000000",
                std::string(T) + "1; D 0; D 0; D 0; D 1", "player: IC; D 4 5 6 local", Status("10001") },
            "L...L" },
        { "free one's own seat", { { 2, 'L' } }, nullptr, kChunkDeAllocateSlot, 'L', 2,
            { "alloc: DeallocateSlot; Slot 2; Id {L}; Reason 0", Status("00000") }, "....." },
        { "free another player's seat", { { 2, 'A' } }, nullptr, kChunkDeAllocateSlot, 'L', 2, {}, "..A.." },
        { "leave the table", { { 0, 'L' }, { 1, 'A' }, { 3, 'L' } }, nullptr, kChunkDeAllocateSlot, 'L', kSlotLeave,
            { "alloc: Exit; Id {L}", Status("11010"), "alloc: DeallocateSlot; Slot 0; Id {L}; Reason 0",
                Status("01010"), "alloc: DeallocateSlot; Slot 3; Id {L}; Reason 0", Status("01000") },
            ".A..." },
        { "leave with money at stake: crashed (nothing without a manager), seats still freed", { { 0, 'L' } },
            [](CTestServerTable& t, unsigned long l, unsigned long) { t.playingIds.insert(l); }, kChunkDeAllocateSlot,
            'L', kSlotLeave, { "alloc: DeallocateSlot; Slot 0; Id {L}; Reason 0", Status("00000") }, "....." },
        { "reserve one's own seat", { { 2, 'L' } }, nullptr, kChunkReserveSlot, 'L', 2,
            { "alloc: ReserveSlotAnswer; Slot 2; Id {L}; Answer 1", "player: MJ; D 2 100.000000",
                std::string(T) + "0; D 0; D 1; D 0; D 0", "player: IC; D 2 5 2 local", Status("00r00") },
            "..l.." },
        { "reserve another player's seat", { { 2, 'A' } }, nullptr, kChunkReserveSlot, 'L', 2,
            { "alloc: ReserveSlotAnswer; Slot 2; Id {L}; Answer 0", "player: MJ; D 2 50.000000",
                std::string(T) + "0; D 0; D 1; D 0; D 0", "player: IC; D 2 4 2 anna", Status("00100") },
            "..A..", 0, "User hasn't got this seat" },
        { "take back a reserved seat", { { 2, 'L' } },
            [](CTestServerTable& t, unsigned long l, unsigned long) {
                t.SetReservedTimeOut(5);
                t.SendReserveSlot(2, l);
            },
            kChunkAllocateSlot, 'L', 2,
            { "alloc: AllocateSlotAnswer; Slot 2; Id {L}; Answer 1", "player: MJ; D 2 100.000000",
                std::string(T) + "0; D 0; D 1; D 0; D 0", "player: IC; D 2 5 2 local", Status("00100") },
            "..L.." },
        { "a reservation runs out after its passes", { { 2, 'L' } },
            [](CTestServerTable& t, unsigned long l, unsigned long) {
                t.SetReservedTimeOut(2);
                t.SendReserveSlot(2, l);
            },
            nullptr, 0, 0, { "alloc: DeallocateSlot; Slot 2; Id {L}; Reason 0", Status("00000") }, ".....", 0, nullptr,
            2 },
        { "the leaving owner hands the table to the lowest seat", { { 3, 'A' }, { 1, 'B' }, { 0, 'L' } },
            [](CTestServerTable& t, unsigned long l, unsigned long) { t.SetTableOwner(l); }, kChunkDeAllocateSlot, 'L',
            kSlotLeave,
            { "alloc: Exit; Id {L}", Status("11010"), "alloc: DeallocateSlot; Slot 0; Id {L}; Reason 0",
                Status("01010") },
            ".B.A.", 'B' },
        { "a table whose owner is gone goes to the next player seated", {},
            [](CTestServerTable& t, unsigned long, unsigned long b) { t.SetTableOwner(b); }, kChunkAllocateSlot, 'L', 0,
            { "alloc: AllocateSlotAnswer; Slot 0; Id {L}; Answer 1", "player: MJ; D 0 100.000000",
                std::string(T) + "1; D 0; D 0; D 0; D 0", "player: IC; D 0 5 2 local", Status("10000") },
            "L....", 'L' },
        { "forged: a seat for another player", {}, nullptr, kChunkAllocateSlot, 'A', 2, {}, ".....", 0,
            "refused: it came on the link of player" },
        { "forged: another player leaves", { { 1, 'A' } }, nullptr, kChunkDeAllocateSlot, 'A', kSlotLeave, {}, ".A...",
            0, "refused" },
        { "forged: another player's seat freed", { { 1, 'A' } }, nullptr, kChunkDeAllocateSlot, 'A', 1, {}, ".A...", 0,
            "refused" },
        { "forged: another player's seat reserved", { { 1, 'A' } }, nullptr, kChunkReserveSlot, 'A', 1, {}, ".A...", 0,
            "refused" },
    };
    ASSERT_TRUE(client.Open());
    for (const TSeatCase& c : kCases) {
        SCOPED_TRACE(c.name);
        CTestServerTable table;
        table.SetLocalPlayer(local);
        ASSERT_EQ(table.InitTable(kTestTableId, 0, 0, 0, 0), 1) << CurrentError();
        table.roundEnabled = 0; // the seats alone, without rounds
        for (const auto& [seat, who] : c.before)
            ASSERT_EQ(table.SendAllocateSlot(seat, Id(who)), 1) << CurrentError();
        if (c.adjust)
            c.adjust(table, local, playerB);
        client.Take();
        glb->error.Clear();
        if (c.kind) {
            ASSERT_TRUE(client.SlotRequest(c.kind, Id(c.named), c.slot));
        }
        for (int pass = 0; pass < c.passes; ++pass)
            ASSERT_EQ(table.ServerHandler(), 1) << CurrentError();
        EXPECT_EQ(client.Take(), Ids(c.expected));
        EXPECT_EQ(Seats(table), c.seatsAfter);
        if (c.ownerAfter) {
            EXPECT_EQ(table.tableOwner, Id(c.ownerAfter));
        }
        if (c.error) {
            EXPECT_NE(CurrentError().find(c.error), std::string::npos) << CurrentError();
        }
        table.ExitTable();
    }
}

TEST_F(CServerTableSeatsTest, ClockRequestSaysWhoseTheLinkIs)
{
    Start();
    server.roundEnabled = 0;
    // The link of this process speaks for the local player only.
    ASSERT_TRUE(client.RequestTimeDiff(playerA));
    Passes(1);
    EXPECT_TRUE(client.Take().empty());
    EXPECT_NE(CurrentError().find("RequestTimeDiff for player"), std::string::npos) << CurrentError();
    EXPECT_EQ(server.timeDiffServers.GetNumNodes(), 0);

    // A client that starts its measurement again gets a fresh server.
    for (int time = 0; time < 2; ++time) {
        ASSERT_TRUE(client.RequestTimeDiff(local));
        Passes(1);
        EXPECT_EQ(client.Take(), Ids({ "alloc: RequestTimeDiffAnswer; Id {L}; Answer 1" }));
        EXPECT_EQ(server.timeDiffServers.GetNumNodes(), 1);
    }
    EXPECT_EQ(server.GetRequestPlayer(server.slotAllocNode), local);

    // A measurement that nobody finishes ends with its server's time-out.
    FakeClock::Advance(60001);
    Passes(1);
    EXPECT_EQ(server.timeDiffServers.GetNumNodes(), 0);
}

TEST_F(CServerTableSeatsTest, LeavingATableStillReservedForItsCreator)
{
    server.SetReserveId(local);
    Start();
    ASSERT_TRUE(client.RequestTimeDiff(local));
    Passes(1);
    client.Take();
    // Any other seat request waits while the table is reserved.
    ASSERT_TRUE(client.SlotRequest(kChunkDeAllocateSlot, local, 2));
    Passes(1);
    EXPECT_TRUE(client.Take().empty());
    EXPECT_TRUE(server.slotAllocNode->IsDataAvailable());
    // Leaving in somebody else's name is refused; his own leave is answered.
    ASSERT_TRUE(client.SlotRequest(kChunkDeAllocateSlot, playerA, kSlotLeave));
    Passes(1);
    EXPECT_TRUE(client.Take().empty());
    EXPECT_NE(CurrentError().find("refused"), std::string::npos) << CurrentError();
    ASSERT_TRUE(client.SlotRequest(kChunkDeAllocateSlot, local, kSlotLeave));
    Passes(1);
    EXPECT_EQ(client.Take(), Ids({ "alloc: Exit; Id {L}", Status("00000") }));
    // With money at stake he is crashed instead, which without a process
    // manager does nothing.
    server.playingIds.insert(local);
    ASSERT_TRUE(client.SlotRequest(kChunkDeAllocateSlot, local, kSlotLeave));
    Passes(1);
    EXPECT_TRUE(client.Take().empty());
}

TEST_F(CServerTableSeatsTest, LinkWithoutALocalPlayerIsTheFirstClockRequester)
{
    server.SetLocalPlayer(0);
    Start();
    server.roundEnabled = 0; // the seats alone
    ASSERT_TRUE(client.SlotRequest(kChunkAllocateSlot, playerB, 0));
    Passes(1);
    EXPECT_TRUE(client.Take().empty()) << "nobody's link yet";
    ASSERT_TRUE(client.RequestTimeDiff(playerB));
    ASSERT_TRUE(client.RequestTimeDiff(playerA));
    ASSERT_TRUE(client.SlotRequest(kChunkAllocateSlot, playerA, 0));
    ASSERT_TRUE(client.SlotRequest(kChunkAllocateSlot, playerB, 1));
    Passes(2);
    EXPECT_EQ(client.Take(),
        Ids({ "alloc: RequestTimeDiffAnswer; Id {B}; Answer 1", "alloc: AllocateSlotAnswer; Slot 1; Id {B}; Answer 1",
            "player: MJ; D 1 70.000000", "player: T; D 0; D 1; D 0; D 0; D 0", "player: IC; D 1 4 2 bert",
            Status("01000") }));
}

TEST_F(CServerTableSeatsTest, ForgedBetIsNotTaken)
{
    Start();
    Seat({ 0 });
    ASSERT_EQ(server.SendAllocateSlot(1, playerA), 1);
    Passes(2);
    ASSERT_EQ(server.roundState, kRoundBets);
    ASSERT_TRUE(client.Bet(playerA, 1, 10));
    ASSERT_TRUE(client.Bet(local, 1, 10)); // his own id, another's seat
    Passes(2);
    EXPECT_EQ(server.refusedBets,
        (std::vector<std::string> { "1 " + std::to_string(playerA), "1 " + std::to_string(local) }));
    EXPECT_EQ(server.playerConnection[1]->betFlag, 0);
    EXPECT_EQ(server.roundState, kRoundBets);
}

TEST_F(CServerTableSeatsTest, BadPacketsAreDroppedAndTheTableGoesOn)
{
    Start();
    ASSERT_TRUE(client.RequestTimeDiff(local));
    Passes(1);
    client.Take();
    struct TCase {
        const char* name;
        std::function<bool()> send;
        const char* error;
    };
    auto raw = [this](CCommNode& node, const char* text) {
        return node.SendPacket(text, static_cast<long>(std::strlen(text))) == 1;
    };
    const TCase kCases[] = {
        { "a packet that does not read", [&] { return raw(client.alloc, "Slot \"never ends\n"); },
            "SnoopRecvVIVUPacket failed" },
        { "a clock request without its id", [&] { return raw(client.alloc, "RequestTimeDiff\n"); },
            "GetItem id failed for RequestTimeDiff" },
        { "a seat request without its seat",
            [&] {
                return client.alloc.SendInit()
                    && xEnterPlayerChunk(client.alloc, kChunkPrivatePlayerData, kChunkAllocateSlot, local, 0)
                    && client.alloc.NewItem("Seat", KLONG, 1, KEND) && client.alloc.ExitChunk()
                    && client.alloc.SendVIVUPacket();
            },
            "GetItem 'Slot' failed on ALLOCATESLOT" },
        { "a seat chunk whose seat is outside the table",
            [&] { return raw(client.alloc, "{ = PrivatePlayerData, AllocateSlot, 1, 99\n Slot = 1\n}\n"); },
            "VIVU data was corrupt" },
    };
    for (const TCase& c : kCases) {
        SCOPED_TRACE(c.name);
        glb->error.Clear();
        ASSERT_TRUE(c.send());
        Passes(2);
        EXPECT_NE(CurrentError().find(c.error), std::string::npos) << CurrentError();
        EXPECT_TRUE(client.Take().empty());
        EXPECT_FALSE(server.slotAllocNode->IsDataAvailable());
    }
    // Betting: a table-node packet that does not read.
    ASSERT_TRUE(client.SlotRequest(kChunkAllocateSlot, local, 0));
    Passes(3);
    ASSERT_EQ(server.roundState, kRoundBets);
    ASSERT_TRUE(raw(client.table, "Bet \"never ends\n"));
    Passes(1);
    EXPECT_EQ(CurrentError(), "CServerTableBase::ServerHandler: tableNode RecvVIVUPacket failed");
    ASSERT_TRUE(client.Bet(local, 0, 10));
    Passes(1);
    EXPECT_EQ(server.roundState, kRoundTimeOuts) << "the next packet is read as ever";
}

// --- booking through the database ------------------------------------------------------------

TEST_F(CServerTableSeatsTest, SeatThatCannotBeBookedIsRefused)
{
    struct TCase {
        const char* name;
        void (*fail)(CFailingDB&);
        const char* error;
    };
    const TCase kCases[] = {
        { "the player's record does not read", [](CFailingDB& db) { db.failUserInfo = true; },
            "CServerTableBase::SendAllocateSlot: db call returned error:GetUserInfo:Unable to find the user "
            "specified" },
        { "the seat cannot be written", [](CFailingDB& db) { db.failUpdateSeat = true; },
            "CServerTableBase::SendAllocateSlot: db call returned error:UpdateSeat: seat 2 of table" },
    };
    ASSERT_TRUE(client.Open());
    for (const TCase& c : kCases) {
        SCOPED_TRACE(c.name);
        CTestServerTable table;
        table.SetLocalPlayer(local);
        auto* db = new CFailingDB;
        table.db = db;
        ASSERT_EQ(table.InitTable(kTestTableId, 0, 0, 0, 0), 1) << CurrentError();
        c.fail(*db);
        client.Take();
        ASSERT_TRUE(client.SlotRequest(kChunkAllocateSlot, local, 2));
        ASSERT_EQ(table.ServerHandler(), 1) << CurrentError();
        EXPECT_EQ(client.Take(),
            Ids({ "alloc: AllocateSlotAnswer; Slot 2; Id {L}; Answer 0", "player: MJ; D 2 0.000000",
                "player: T; D 0; D 0; D 0; D 0; D 0", "player: IC; D 2 0 0 ", Status("00000") }));
        EXPECT_NE(CurrentError().find(c.error), std::string::npos) << CurrentError();
        EXPECT_EQ(table.playerConnection[2]->playerId, 0u);
        EXPECT_EQ(table.created, (std::vector<long> { 2 }));
        EXPECT_EQ(table.deleted, (std::vector<long> { 2 })) << "the game's seat is taken down again";
        EXPECT_TRUE(table.changed.empty()) << "the game never saw the seat granted";
        EXPECT_EQ(table.roundState, kRoundIdle);
        table.ExitTable();
    }
}

TEST_F(CServerTableSeatsTest, CashThatCannotBeReadIsSentAsNothing)
{
    auto* db = new CFailingDB;
    server.db = db;
    Start();
    db->failCash = true;
    Seat({ 1 });
    // The seat is still granted; its money reads as nothing.
    EXPECT_EQ(client.Take(),
        Ids({ "alloc: RequestTimeDiffAnswer; Id {L}; Answer 1", "alloc: AllocateSlotAnswer; Slot 1; Id {L}; Answer 1",
            "player: MJ; D 1 0.000000", "player: T; D 0; D 1; D 0; D 0; D 0", "player: IC; D 1 5 2 local",
            Status("01000"), "player: M; D 0.000000; D 0.000000; D 0.000000; D 0.000000; D 0.000000",
            "player: T; D 0; D 1; D 0; D 0; D 0" }));
    EXPECT_NE(CurrentError().find("CServerTableBase::AddPlayerMoneyData: db call returned error:GetUserCash:"),
        std::string::npos)
        << CurrentError();
    EXPECT_EQ(server.playerConnection[1]->playerId, local);
}

TEST_F(CServerTableSeatsTest, SeatWhoseSwapCannotBeWrittenIsFreedOnTheClientsToo)
{
    auto* db = new CFailingDB;
    server.db = db;
    server.SetMaxTimeOuts(3);
    Start();
    Seat({ 0, 2 });
    Passes(2);
    ASSERT_TRUE(client.Bet(local, 2, 10));
    Passes(1);
    FakeClock::Advance(30001);
    Passes(1);
    ASSERT_EQ(server.roundState, kRoundTimeOuts);
    client.Take();
    db->failSeats = { 2 };
    Passes(1);
    EXPECT_EQ(client.Take(),
        Ids({ "player: IC; D 0 5 6 local", "player: IC; D 2 5 2 local",
            "alloc: DeallocateSlot; Slot 2; Id {L}; Reason 0", Status("10000"),
            "alloc: DeallocateSlot; Slot 0; Id {L}; Reason 0", Status("00000") }));
    EXPECT_NE(CurrentError().find("db call returned error:UpdateSeat"), std::string::npos) << CurrentError();
}

TEST_F(CServerTableSeatsTest, ExitSignalAsksTheDatabaseAndTellsTheClients)
{
    Start();
    server.roundEnabled = 0;
    ASSERT_EQ(server.SendExitSignal(playerA), 1);
    // The file database answers the exit-signal calls with 0 and no error.
    EXPECT_EQ(client.Take(), Ids({ "alloc: Exit; Id {A}", Status("00000") }));
}

TEST_F(CServerTableSeatsTest, JoiningPlayerGetsTheSeatsInPrivateLists)
{
    Start();
    server.roundEnabled = 0;
    server.SetReservedTimeOut(5);
    ASSERT_EQ(server.SendAllocateSlot(0, local), 1);
    ASSERT_EQ(server.SendAllocateSlot(2, playerA), 1);
    ASSERT_EQ(server.SendReserveSlot(2, playerA), 1);
    client.Take();
    ASSERT_EQ(server.SendPlayerNodeReconnectData(local), 1) << CurrentError();
    const std::string chunk = "player: {PrivatePlayerData PlNode {L} 0: ";
    EXPECT_EQ(client.Take(),
        Ids({ "status: SlotAllocStatus; SlotStatus 1; SlotStatus 0; SlotStatus {A}; SlotStatus 0; SlotStatus 0",
            chunk + "M; D 100.000000; D 0.000000; D 50.000000; D 0.000000; D 0.000000}",
            chunk + "T; D 1; D 0; D 1; D 0; D 0}", chunk + "PI; D {L}; D 0; D 0; D 0; D 0}",
            chunk + "IC; D 0 5 2 local}", chunk + "IC; D 2 4 2 anna}" }));
}

TEST_F(CServerTableSeatsTest, ALeaveWhoseAnswersFindNoWayEndsOnlyThatPlayersSeats)
{
    // A player who sends his leave and drops his link at once: what the
    // table sends him after it has no way to go. Here the seat-allocation
    // end of the player takes one packet and refuses the next, as a route
    // that failed does.
    Start();
    server.roundEnabled = 0;
    Seat({ 0, 2 });
    client.Take();
    client.alloc.SetPacketCallbackRecv(nullptr);
    client.alloc.SetMaxWaitingPerLink(1);
    ASSERT_TRUE(client.SlotRequest(kChunkDeAllocateSlot, local, kSlotLeave));
    EXPECT_EQ(server.ServerHandler(), 1) << CurrentError();
    EXPECT_NE(CurrentError().find("SendDeallocateSlot"), std::string::npos) << CurrentError();
    EXPECT_EQ(Seats(server), ".....");
    // The table goes on: the next pass is a pass like any other.
    EXPECT_EQ(server.ServerHandler(), 1) << CurrentError();
}
