/*
 * Drives a server table in one process with a scripted game, a scripted client and a database
 * whose calls can be made to fail. The game's hooks note their calls in members for the tests to
 * read. Client requests leave through its nodes, Passes lets the server handle them, and packets
 * received on those nodes reach RecordArrival, which turns each into a text line that Take hands
 * over. The recording state is global, so one client records at a time. SetUp makes the users;
 * Start must then open the table before Passes or Seat is used.
 */
#include "ServerTableTestSupport.h"

#include <cstring>

#include "common/CPlayerConnection.h"
#include "common/xTableItems.h"
#include "corekit/CKCBL.h"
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

long CTestServerTable::GameHandler()
{
    ++gameHandlerCalls;
    // A sleep takes the place of settling for one call; clearing the value lets the next call go
    // on to the hold check.
    if (sleepOnce) {
        ServerSleep(sleepOnce);
        sleepOnce = 0;
        return 1;
    }
    // While hold is set, the call reports success without settling, so no new round begins from
    // here.
    if (hold)
        return 1;
    // The number sent counts the calls that slept or were held too: one sleep, two held calls and
    // then a settling call send 4.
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
    // -1 stands for "no seat", since 0 could be a real one; a chunk that leaves it unchanged is
    // not a bet.
    long seat = -1;
    unsigned long id = 0;
    if (!RecvEnterPlayerData(tableNode, &seat, &id, "Bet") || seat == -1)
        return 0;
    // The chunk is left before the check, so that a refused bet and an accepted one both leave the
    // packet at the same level.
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
    // A seat plays when it has a player and no reservation: player 17 with reservedFor 0 gives 1,
    // with reservedFor 17 it gives 0.
    record->playing = record->playerId && !record->reservedFor ? 1 : 0;
    return 1;
}

// --- the scripted client --------------------------------------------------------------------

namespace {

// Not owned: the constructor sets it and the destructor clears it. The packet callback is a plain
// function and finds the client through it.
CScriptedClient* s_client = nullptr;
std::vector<std::string> s_arrived;

// Appends the items from the current position on, joined by "; ", and calls itself for nested
// chunks. A chunk shows its values but not its keyword: values a and b around an item X of 5 read
// "{a b: X 5}".
void WalkChunk(CKCBL& packet, std::string& out)
{
    bool first = true;
    for (bool more = packet.ItemExists() != 0; more; more = packet.NextItem(0) != 0) {
        TKCBLKeyword* item = packet.GetCurKeyword();
        if (!item)
            break;
        if (!first)
            out += "; ";
        first = false;
        if (item->subChunk) {
            out += "{";
            for (long i = 0; i < item->numValues; ++i)
                out += (i ? " " : "") + std::string(item->values[i]);
            out += ": ";
            // ExitChunk belongs to a successful EnterChunk and brings the walk back to the outer
            // level, where NextItem goes on. A chunk that cannot be entered shows as "{a: }".
            if (packet.EnterChunk()) {
                WalkChunk(packet, out);
                packet.ExitChunk();
            }
            out += "}";
            continue;
        }
        out += item->keyword;
        for (long i = 0; i < item->numValues; ++i)
            out += " " + std::string(item->values[i]);
    }
}

long RecordArrival(CCommNode* node, char** text, long* length, long* keep)
{
    *keep = 0;
    // Packets that come in while no scripted client exists are dropped, yet answered with the same
    // 1 as recorded ones.
    if (!s_client)
        return 1;
    // Nodes are told apart by address; "alloc" is the fallback for one that is none of the other
    // three.
    const char* label = node == &s_client->player ? "player"
        : node == &s_client->table                ? "table"
        : node == &s_client->status               ? "status"
                                                  : "alloc";
    s_arrived.push_back(std::string(label) + ": " + SummarizePacket(*text, *length));
    return 1;
}

bool OpenNode(CCommNode& node, const char* suffix)
{
    node.SetLog(0);
    node.SetId(0);
    // A null suffix selects the name without one, which Open uses for the table's own node.
    const bool named
        = suffix ? node.SetName(kGameType, suffix, kTestTableId, 0, 0) : node.SetName(kGameType, kTestTableId, 0, 0);
    return named && node.SetObjName(kGameType, kSubTypeClient) && node.InitCommNode(kNodeTypeClient)
        && node.SetPacketCallbackRecv(RecordArrival);
}

bool Send(CCommNode& node, const std::function<bool(CCommNode&)>& add)
{
    // Stops at the first failure, so a packet whose items could not be added is not sent.
    return node.SendInit() && add(node) && node.SendVIVUPacket();
}

} // namespace

std::string SummarizePacket(const char* text, long length)
{
    CKCBL packet;
    if (!packet.Import(text, length))
        return "<unreadable>";
    // WalkChunk starts at the current item, so the position is first set to the start of the main
    // chunk.
    packet.MainChunk();
    packet.FirstItem();
    std::string out;
    WalkChunk(packet, out);
    return out;
}

CScriptedClient::CScriptedClient()
{
    // The newest client takes over the recording and starts with an empty list; lines not yet
    // taken from an earlier one are lost.
    s_client = this;
    s_arrived.clear();
}

CScriptedClient::~CScriptedClient()
{
    // An older client destroyed after a newer one was made must not switch off the newer one's
    // recording.
    if (s_client == this)
        s_client = nullptr;
}

bool CScriptedClient::Open()
{
    return OpenNode(player, kPlayerNodeSuffix) && OpenNode(table, nullptr) && OpenNode(status, kSlotStatusNodeSuffix)
        && OpenNode(alloc, kSlotAllocNodeSuffix);
}

bool CScriptedClient::RequestTimeDiff(unsigned long id)
{
    return Send(alloc, [id](CCommNode& node) { return xAddIdRequest(node, kItemRequestTimeDiff, id, nullptr) != 0; });
}

bool CScriptedClient::SlotRequest(const char* kind, unsigned long id, long slot)
{
    return Send(alloc, [=](CCommNode& node) { return xAddSlotRequest(node, kind, id, slot, nullptr) != 0; });
}

// Does not check that the id holds the seat, so a test can bet on another player's seat and look
// for it in refusedBets.
bool CScriptedClient::Bet(unsigned long id, long seat, long amount)
{
    return Send(table, [=](CCommNode& node) {
        return xEnterPlayerChunk(node, kChunkPlayerData, "Bet", id, seat) && node.NewItem("Amount", KLONG, amount, KEND)
            && node.ExitChunk();
    });
}

std::vector<std::string> CScriptedClient::Take()
{
    std::vector<std::string> taken;
    // The swap leaves the shared list empty, so each line is handed out once.
    taken.swap(s_arrived);
    return taken;
}

// --- the database ---------------------------------------------------------------------------

unsigned long CreateTestUser(const char* nick, double cash)
{
    CDBConn db;
    if (!db.Init())
        return 0;
    // Zeroed first: strncpy stops one byte short of each field, and the zero left there ends a
    // name that fills it.
    c2dbUser user {};
    std::strncpy(user.userName, nick, sizeof(user.userName) - 1);
    std::strncpy(user.nick, nick, sizeof(user.nick) - 1);
    std::strncpy(user.password, "secret", sizeof(user.password) - 1);
    // Derived from the name so that a test can predict it: "local" gives 5, "anna" gives 4.
    user.icon = static_cast<int32_t>(std::strlen(nick)); // the picture index
    user.gender = 2; // the seat picture value
    long ok = 0;
    // A step counts as done when both its return value and ok say so. The cash comes second
    // because it needs the id of the new user.
    const bool made = db.CreateUser(&user, 0, 0, 0, &ok) && ok && db.SetUserCash(user.id, cash, &ok) && ok;
    db.Exit();
    return made ? static_cast<unsigned long>(user.id) : 0;
}

long CFailingDB::GetUserInfo(long userId, c2dbUser** buffer, long* ok)
{
    if (!failUserInfo)
        return CDBConn::GetUserInfo(userId, buffer, ok);
    xDBHandleError("GetUserInfo:Unable to find the user specified id=%ld", userId);
    *ok = 0;
    return 0;
}

long CFailingDB::GetUserCash(long userId, double* cash, long* ok)
{
    if (!failCash)
        return CDBConn::GetUserCash(userId, cash, ok);
    xDBHandleError("GetUserCash:Unable to find user: id=%ld", userId);
    *ok = 0;
    return 0;
}

long CFailingDB::UpdateSeat(long tableId, long seat, long playerId)
{
    // Noted before the failure is decided, so refused writes are listed too, as "table seat
    // player".
    updates.push_back(std::to_string(tableId) + " " + std::to_string(seat) + " " + std::to_string(playerId));
    // failUpdateSeat fails the write for any seat, failSeats just for the seats it holds.
    if (!failUpdateSeat && !failSeats.count(seat))
        return CDBConn::UpdateSeat(tableId, seat, playerId);
    xDBHandleError("UpdateSeat: seat %ld of table %ld cannot be written", seat, tableId);
    return 0;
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
    if (started)
        server.ExitTable();
    CTableTest::TearDown();
}

void CServerTableTest::Start()
{
    ASSERT_EQ(server.InitTable(kTestTableId, 0, 0, 0, 0), 1) << CurrentError();
    // Set before the client opens, so that TearDown still exits the table when opening the client
    // fails.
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
    for (long seat : seats) {
        // Each seat is asked for in its own packet with its own server pass, so the requests are
        // handled in the order given.
        ASSERT_TRUE(client.SlotRequest(kChunkAllocateSlot, local, seat));
        Passes(1);
    }
}

std::vector<std::string> CServerTableTest::Ids(std::vector<std::string> lines) const
{
    // Expected lines can be written before the ids are known: with playerA 12, "Bet {A} 3" becomes
    // "Bet 12 3". The replacement holds no brace, so the search for a mark comes to an end.
    const std::pair<const char*, unsigned long> kIds[] = { { "{L}", local }, { "{A}", playerA }, { "{B}", playerB } };
    for (std::string& line : lines)
        for (const auto& [mark, id] : kIds)
            for (size_t at = line.find(mark); at != std::string::npos; at = line.find(mark))
                line.replace(at, std::strlen(mark), std::to_string(id));
    return lines;
}
