/*
 * A minimal game on the real server table base, a client that bets on it, and the fixture that
 * joins them. The game's hooks mostly record their calls, so tests can see when the base calls
 * them, while its round settles at once unless a test delays or holds it. Start must come before
 * Seat, which needs the open client; SeatInGame does both and then puts the table straight into
 * the game state.
 */
#include "common/testing/ServerTableTestSupport.h"

#include <cstring>

#include "common/table/CPlayerConnection.h"
#include "common/table/xTableItems.h"
#include "corekit/CKCBL.h"
#include "corekit/SGlobals.h"
#include "db/c2dbRecords.h"

// --- the test game ----------------------------------------------------------------------

long CTestServerTable::CreatePlayerGame(long seat, unsigned long)
{
    created.push_back(seat);
    return 1;
}

long CTestServerTable::DeletePlayerGame(long seat)
{
    deleted.push_back(seat);
    return 1;
}

long CTestServerTable::ZeroTable()
{
    ++zeroTables;
    return 1;
}

long CTestServerTable::ServerExit()
{
    ++exits;
    return 1;
}

long CTestServerTable::IsBetInSlot(long seat)
{
    return playerConnection[seat]->betFlag;
}

// With sleepOnce set before the first call and hold off, that call only sleeps; the second sends
// "Settled" with 2, because the sleeping call is counted too, and begins a new round.
long CTestServerTable::GameHandler()
{
    ++gameHandlerCalls;
    if (sleepOnce) {
        ServerSleep(sleepOnce);
        sleepOnce = 0;
        return 1;
    }
    // Success without settling: the round stays open until the test clears hold.
    if (hold)
        return 1;
    if (!(tableNode->SendInit() && tableNode->NewItem("Settled", KLONG, gameHandlerCalls, KEND)
            && tableNode->SendVIVUPacket()))
        return 0;
    return BeginNewRound();
}

long CTestServerTable::SendTableInfo()
{
    return tableNode->SendInit() && tableNode->NewItem("TableInfo", KEND) && tableNode->SendVIVUPacket() ? 1 : 0;
}

long CTestServerTable::CheckIncomingBetData()
{
    if (checkBets)
        return checkBets();
    // The seat starts at -1 and is tested before use, because it indexes playerConnection below.
    long seat = -1;
    unsigned long id = 0;
    if (!RecvEnterPlayerData(tableNode, &seat, &id, "Bet") || seat == -1)
        return 0;
    // The chunk is closed before the check, so a refused bet leaves it read to its end as well.
    RecvExitPlayerData(tableNode);
    // The game's own check: the player of the chunk must be the one asking,
    // and the seat his.
    if (!IsRequestFrom(tableNode, id) || playerConnection[seat]->playerId != id) {
        refusedBets.push_back(std::to_string(seat) + " " + std::to_string(id));
        return 0;
    }
    return SetBetFlag(seat, 1);
}

long CTestServerTable::SlotChanged(long seat)
{
    changed.push_back(seat);
    CPlayerConnection* record = playerConnection[seat];
    // A seat plays only when it has a player and is not reserved; a reserved seat stays out even
    // with a player id.
    record->playing = record->playerId && !record->reservedFor ? 1 : 0;
    return 1;
}

// --- the scripted client --------------------------------------------------------------------

bool CScriptedClient::Bet(unsigned long id, long seat, long amount)
{
    return SendChunk(table, kChunkPlayerData, "Bet", id, seat,
        [=](CCommNode& node) { return node.NewItem("Amount", KLONG, amount, KEND) != 0; });
}

// --- the fixture ------------------------------------------------------------------------------

void CServerTableTest::SetUp()
{
    CTableTest::SetUp();
    local = CreateTestUser("local", kLocalCash);
    playerA = CreateTestUser("anna", kCashA);
    playerB = CreateTestUser("bert", kCashB);
    ASSERT_TRUE(local && playerA && playerB) << "users";
    server.SetLocalPlayer(local);
    server.SetBetTimeout(20);
}

void CServerTableTest::TearDown()
{
    // Only a table that InitTable accepted is exited; a test that never called Start has none to
    // close.
    if (started)
        server.ExitTable();
    CTableTest::TearDown();
}

void CServerTableTest::Start()
{
    ASSERT_EQ(server.InitTable(kTestTableId, 0, 0, 0, 0), 1) << CurrentError();
    // Set before the client opens, so TearDown still exits the table when Open fails.
    started = true;
    ASSERT_TRUE(client.Open()) << CurrentError();
}

void CServerTableTest::Passes(int n)
{
    for (int i = 0; i < n; ++i)
        ASSERT_EQ(server.ServerHandler(), 1) << CurrentError();
}

void CServerTableTest::Seat(std::initializer_list<long> seats)
{
    ASSERT_TRUE(client.RequestTimeDiff(local));
    Passes(1);
    // Each request gets its own pass, so the seats are handled in the order given.
    for (long seat : seats) {
        ASSERT_TRUE(client.SlotRequest(kChunkAllocateSlot, local, seat));
        Passes(1);
    }
}

void CServerTableTest::SeatInGame(long seat)
{
    // Set up before Start, so the table has it from InitTable on; a database the test put there
    // itself is kept.
    if (!server.db)
        server.db = new CFailingDB;
    glb->offlineLog = 1;
    Start();
    Seat({ seat });
    CPlayerConnection& record = *server.playerConnection[seat];
    // The bet and the round state are set by hand, skipping the betting phase and its time-out.
    record.betFlag = 1;
    record.playing = 1;
    server.roundState = kRoundGame;
    client.Take();
}

std::vector<std::string> CServerTableTest::Ids(std::vector<std::string> lines) const
{
    const std::pair<const char*, unsigned long> kIds[] = { { "{L}", local }, { "{A}", playerA }, { "{B}", playerB } };
    // Replaces every mark in every line: with id 7 for playerA, "{A} to {A}" becomes "7 to 7".
    // Searching again from the start ends, because the digits put in never form a mark.
    for (std::string& line : lines)
        for (const auto& [mark, id] : kIds)
            for (size_t at = line.find(mark); at != std::string::npos; at = line.find(mark))
                line.replace(at, std::strlen(mark), std::to_string(id));
    return lines;
}
