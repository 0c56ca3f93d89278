/*
 * Keeps the tables of a set of games, who sits at them and who waits to be let in, and tells the
 * clients about it. Requests come in through Serve and ServeTable, for players known from Attach
 * until Detach; the owners' answers to join requests come in through Pass, which has to be called
 * regularly. Both ways lead to Seat and Leave, which change the seats and send the news to the
 * players in that game. Leave closes a table with its last player, which can happen in the middle
 * of other methods, so some of these look the table up again afterwards.
 */
#include "CPeerTables.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "CProcessManagerPeer.h"
#include "CUPServer.h"
#include "common/table/xTableItems.h"
#include "corekit/CKCBL.h"
#include "corekitcomm/CCommNode.h"

namespace {

// Table numbers are 1 to 999 within a game; the VIP tables from 400.
constexpr long kMaxTableNumber = 999;
constexpr long kFirstVipTable = 400;
// Names in the table items hold up to 29 characters.
constexpr size_t kMaxName = 29;

constexpr long kNavigatorLobby = 1;

const char* const kTableOpen = "The table is already open.";
const char* const kNoTable = "The table is not open.";
const char* const kTableFull = "The table is full.";
const char* const kTablePrivate = "The table is private.";
const char* const kNotAdmitted = "The owner of the table has not let you in.";
const char* const kNotReserved = "The table is open to everybody, join it.";
const char* const kNoOwner = "The owner of the table is not there.";
const char* const kAlreadyAsked = "Your request waits for the owner's answer.";
const char* const kRefused = "The owner of the table did not let you in.";
const char* const kUnknownGame = "This game has no tables.";

// Positions the packet at the item; searches start at its first item.
bool FindFromStart(CKCBL* packet, const char* keyword)
{
    packet->MainChunk();
    packet->FirstItem();
    return packet->FindItem(keyword) != 0;
}

// The "TableId" that follows the request item, and its text when asked for.
bool RequestTableId(CKCBL* packet, const char* request, long* id, std::string* text = nullptr)
{
    // The search for TableId goes on from the request item just found, so the id belongs to that
    // request and not to one before it.
    if (!FindFromStart(packet, request) || !packet->FindItem("TableId") || !packet->GetLong(0, id))
        return false;
    if (text && packet->GetNumStrings() > 1 && packet->GetDataType(1) == 2)
        *text = std::string(packet->GetString(1), strnlen(packet->GetString(1), CPeerTables::kMaxRequestText));
    return true;
}

long NumberOf(long tableId)
{
    // A table id is the game times 1000 plus the number: 12034 is table 34 of game 12, and 12000
    // stands for the game outside its tables.
    return tableId % 1000;
}

long GameOfId(long tableId)
{
    return tableId / 1000;
}

} // namespace

CPeerTables::CPeerTables() = default;

CPeerTables::~CPeerTables() = default;

bool CPeerTables::AddGame(long game, const char* code, long seats)
{
    if (game < 1 || !code || !code[0] || seats < 1 || seats > kMaxSeats)
        return false;
    m_games[game] = TGame { code, seats };
    return true;
}

void CPeerTables::SetNewTableOptions(const long (&options)[kOptionCount])
{
    std::copy(std::begin(options), std::end(options), std::begin(m_newOptions));
}

void CPeerTables::Attach(CUPServer* up)
{
    // The order number grows with each new player and sorts the user list in Navigate; attaching a
    // known player changes nothing.
    if (!m_players.count(up))
        m_players[up].order = ++m_attached;
}

void CPeerTables::Detach(CUPServer* up)
{
    if (!m_players.count(up))
        return;
    // Leave and LeaveGame look the player up in m_players, so his entry is erased last. LeaveGame
    // would otherwise put him back with an empty entry.
    Leave(up);
    LeaveGame(up);
    // Requests of the player that wait, and those before an owner, are gone.
    for (auto& [id, table] : m_tables) {
        std::erase_if(table.requests, [&](const TRequest& request) { return request.from == up; });
        // The owner was being asked about this player; clearing the question lets AskOwner go on
        // with the next in the queue.
        if (table.askedFrom == up) {
            table.asked = 0;
            table.askedFrom = nullptr;
            AskOwner(table);
        }
    }
    m_players.erase(up);
}

// --- requests ---------------------------------------------------------------------------

void CPeerTables::Serve(CUPServer* up, CKCBL* request)
{
    if (!m_players.count(up) || !up->IsLoggedIn())
        return;
    // One packet may hold several requests: each test starts again at the first item, and the
    // packet is left at the item found, from where Navigate reads its values.
    if (FindFromStart(request, "Navigator"))
        Navigate(up, request);
    long tableId = 0;
    std::string text;
    if (RequestTableId(request, "RequestJoin", &tableId, &text))
        Request(up, tableId, text.c_str());
    if (FindFromStart(request, "UserQuit")) {
        Leave(up);
        LeaveGame(up);
    }
}

void CPeerTables::ServeTable(CUPServer* up, CKCBL* request)
{
    if (!m_players.count(up) || !up->IsLoggedIn())
        return;
    long tableId = 0;
    if (RequestTableId(request, "JoinTable", &tableId))
        Join(up, tableId);
    if (RequestTableId(request, "CreateTable", &tableId))
        Create(up, tableId);
}

void CPeerTables::Navigate(CUPServer* up, CKCBL* request)
{
    long values[3] = {};
    const long count = request->GetNumStrings();
    for (long i = 0; i < std::min(count, 3L); ++i)
        if (!request->GetLong(i, &values[i]))
            return;
    // The client is back at a join table or in the lobby: his game is over.
    Leave(up);
    if (count == 1 && values[0] == kNavigatorLobby) {
        LeaveGame(up);
        return;
    }
    const long game = values[0];
    const long room = values[1];
    const long perRoom = values[2];
    if (count != 3 || !m_games.count(game) || perRoom < 1 || perRoom > kMaxTablesPerRoom || room < 0
        || room > kMaxTableNumber / perRoom)
        return;
    EnterGame(up, game);
    // With 20 tables a room, room 3 starts at (3 - 1) * 20 + 1 = 41 and runs to 60; room 0 would
    // start at -19 and is raised to 1, so it shows the same tables as room 1.
    const long first = std::max(1L, (room - 1) * perRoom + 1);
    for (long number = first; number < first + perRoom && number <= kMaxTableNumber; ++number)
        SendTableTo(up, game * 1000 + number);
    // The first VIP tables come along whichever room was asked for: 400 to 419 at 20 a room.
    for (long number = kFirstVipTable; number < kFirstVipTable + perRoom; ++number)
        SendTableTo(up, game * 1000 + number);
    // EnterGame has run by now, so the player finds himself in the list as well. Sorting by attach
    // order gives a meaningful sequence, as the players are keyed by pointer.
    std::vector<std::pair<long, CUPServer*>> listed;
    for (const auto& [player, where] : m_players)
        if (where.game == game)
            listed.emplace_back(where.order, player);
    std::sort(listed.begin(), listed.end());
    SendTo(up, [&](CCommNode& node) {
        node.NewItem("UserList", KEND);
        for (const auto& [order, player] : listed) {
            const long table = m_players[player].table;
            node.NewItem("User", KLONG, table ? table : game * 1000, KSTRING, Nick(player).c_str(), KEND);
        }
    });
}

void CPeerTables::Create(CUPServer* up, long tableId)
{
    const TGame* game = GameOf(tableId);
    // A closed table's process may still be letting its players go: its id
    // is not given to another table before it has ended.
    std::erase_if(m_closing, [](const std::unique_ptr<CTableProcess>& process) { return !process->Running(); });
    // m_tables no longer knows a closed table, so its process in m_closing is what shows that the
    // id is still in use.
    const bool stillRunning = std::any_of(m_closing.begin(), m_closing.end(),
        [tableId](const std::unique_ptr<CTableProcess>& process) { return process->TableId() == tableId; });
    const char* refusal = !game ? kUnknownGame : m_tables.count(tableId) || stillRunning ? kTableOpen : nullptr;
    auto made = std::unique_ptr<CCommNode>(refusal ? nullptr : new (std::nothrow) CCommNode);
    if (!refusal
        && !(made && made->SetLog(0) && made->SetId(0)
            && made->SetName(game->code.c_str(), kSlotAllocNodeSuffix, tableId, 0, 0)
            && made->SetObjName(game->code.c_str(), "Server") && made->InitCommNode(2)))
        refusal = kNoTable;
    if (refusal) {
        SendTo(up, [&](CCommNode& node) { Answer(node, "ProcessCreated", 0, refusal); });
        return;
    }
    // The process is started before the player leaves his present table, so a failed start leaves
    // him where he is. Without table processes the pointer stays null and the table opens without
    // one.
    auto process = m_processes ? std::make_unique<CTableProcess>() : nullptr;
    if (process
        && !process->Start(m_setup, GameOfId(tableId), game->code, tableId,
            m_reserveForCreator ? up->GetUserId() : 0, false, ManagerPass())) {
        SendTo(up, [&](CCommNode& node) { Answer(node, "ProcessCreated", 0, kNoTable); });
        return;
    }
    made->GetRecvKCBL()->RestartMode(0);
    Leave(up);
    TTable& table = m_tables[tableId];
    table.process = std::move(process);
    table.id = tableId;
    std::copy(std::begin(m_newOptions), std::end(m_newOptions), std::begin(table.options));
    table.seats.resize(static_cast<size_t>(game->seats));
    table.owner = up;
    // Kept for Pass, which takes answers to join requests from this link and no other.
    table.ownerLink = up->GetNode()->GetRecvLink();
    table.slotAlloc = std::move(made);
    // The answer goes before the table's news: the client waits for it.
    SendTo(up, [&](CCommNode& node) { Grant(up, node, "ProcessCreated", tableId); });
    // State 0 announces the id; Seat follows with state 1, the options and the seats. State 2 is
    // sent for a table that is not open.
    SendToGame(GameOfId(tableId), [&](CCommNode& node) { node.NewItem("Table", KLONG, tableId, KLONG, 0L, KEND); });
    Seat(up, table);
}

void CPeerTables::Join(CUPServer* up, long tableId)
{
    auto found = m_tables.find(tableId);
    const char* refusal = nullptr;
    if (found == m_tables.end()) {
        refusal = kNoTable;
    } else {
        const TTable& table = found->second;
        // Option 1 is the access: 2 turns everybody away, 1 lets in who already has a seat, and
        // other values let in anybody while a seat is free. A player admitted by the owner gets
        // his seat in Answered, so a JoinTable he sends after that passes here.
        const long access = table.options[1];
        const bool seated = std::any_of(
            table.seats.begin(), table.seats.end(), [&](const TSeat& seat) { return seat.id == up->GetUserId(); });
        if (access == 2)
            refusal = kTablePrivate;
        else if (access == 1 && !seated)
            refusal = kNotAdmitted;
        else if (!seated
            && std::none_of(table.seats.begin(), table.seats.end(), [](const TSeat& seat) { return seat.code == 0; }))
            refusal = kTableFull;
    }
    if (refusal) {
        SendTo(up, [&](CCommNode& node) { Answer(node, "RequestAnswer", 0, refusal); });
        return;
    }
    // Already there: he gets the grant once more, but no Leave and Seat, as Leave would free his
    // seat and close the table if he was alone.
    if (m_players[up].table == tableId) {
        SendTo(up, [&](CCommNode& node) { Grant(up, node, "RequestAnswer", tableId); });
        return;
    }
    // The table left here is another one than tableId, so found stays valid even when Leave erases
    // that one.
    Leave(up);
    SendTo(up, [&](CCommNode& node) { Grant(up, node, "RequestAnswer", tableId); });
    Seat(up, found->second);
}

void CPeerTables::Request(CUPServer* up, long tableId, const char* text)
{
    auto found = m_tables.find(tableId);
    const char* refusal = nullptr;
    if (found == m_tables.end()) {
        refusal = kNoTable;
    } else {
        const TTable& table = found->second;
        const long id = up->GetUserId();
        // The owner must be at this very table, for he has to answer. A player has one request per
        // table, found by his id either as the open question or in the queue.
        if (table.options[1] == 2)
            refusal = kTablePrivate;
        else if (table.options[1] != 1)
            refusal = kNotReserved;
        else if (!table.owner || m_players[table.owner].table != tableId)
            refusal = kNoOwner;
        else if (table.asked == id
            || std::any_of(table.requests.begin(), table.requests.end(),
                [&](const TRequest& request) { return request.playerId == id; }))
            refusal = kAlreadyAsked;
    }
    // Sent before the request is queued, since AskOwner may answer at once with RequestAnswer,
    // which has to come second.
    SendTo(up, [&](CCommNode& node) { Answer(node, "RequestPending", refusal ? 0 : 1, refusal); });
    if (refusal)
        return;
    found->second.requests.push_back(TRequest { up, up->GetUserId(), text });
    AskOwner(found->second);
}

void CPeerTables::AskOwner(TTable& table)
{
    // asked holds the player id of the one question before the owner, 0 when there is none. A
    // question sent sets it and ends the loop; one that cannot be sent is refused and the next is
    // tried, so a failing link empties the queue instead of blocking it.
    while (table.asked == 0 && !table.requests.empty()) {
        const TRequest request = table.requests.front();
        table.requests.pop_front();
        CCommNode* node = table.slotAlloc.get();
        const bool sent = table.owner && node && node->SendInit()
            && xAddJoinRequest(*node, static_cast<unsigned long>(table.owner->GetUserId()), request.playerId,
                Nick(request.from).c_str(), request.text.c_str(), "CPeerTables::AskOwner")
            && node->SendVIVUPacket();
        if (sent) {
            table.asked = request.playerId;
            table.askedFrom = request.from;
        } else {
            SendTo(request.from, [&](CCommNode& answer) { Answer(answer, "RequestAnswer", 0, kNoOwner); });
        }
    }
}

void CPeerTables::Pass()
{
    std::erase_if(m_closing, [](const std::unique_ptr<CTableProcess>& process) { return !process->Running(); });
    // Answering may close a table: collect the answers first.
    struct TAnswer {
        long table;
        long request;
        long answer;
    };
    std::vector<TAnswer> answers;
    for (auto& [id, table] : m_tables) {
        // A restored table has no seat-allocation node here.
        if (!table.slotAlloc)
            continue;
        CCommNode& node = *table.slotAlloc;
        while (node.IsDataAvailable()) {
            if (!node.RecvVIVUPacket())
                break;
            CKCBL* packet = node.GetRecvKCBL();
            long request = 0;
            long answer = 0;
            // Only the owner's link speaks for the owner.
            if (node.GetRecvLink() == table.ownerLink && FindFromStart(packet, kItemRequestAnswer)
                && packet->GetLong(0, &request) && packet->GetLong(1, &answer))
                answers.push_back(TAnswer { id, request, answer });
            node.RecvVIVUFree();
        }
    }
    for (const TAnswer& answer : answers) {
        // Looked up by id each time, since an earlier answer may have made a player leave and
        // thereby closed this table.
        auto found = m_tables.find(answer.table);
        if (found != m_tables.end())
            Answered(found->second, answer.request, answer.answer);
    }
}

void CPeerTables::Answered(TTable& table, long requestId, long answer)
{
    // An answer to no request of this table is passed over.
    if (table.asked == 0 || requestId != table.asked)
        return;
    CUPServer* from = table.askedFrom;
    table.asked = 0;
    table.askedFrom = nullptr;
    // Copied because Leave below may erase the table: that happens when the player asking was the
    // only one seated here.
    const long tableId = table.id;
    if (from && m_players.count(from)) {
        const bool room
            = std::any_of(table.seats.begin(), table.seats.end(), [](const TSeat& seat) { return seat.code == 0; });
        const char* refusal = !answer ? kRefused : !room ? kTableFull : nullptr;
        SendTo(from, [&](CCommNode& node) {
            if (refusal)
                Answer(node, "RequestAnswer", 0, refusal);
            else
                Grant(from, node, "RequestAnswer", tableId);
        });
        if (!refusal) {
            Leave(from);
            auto still = m_tables.find(tableId);
            if (still == m_tables.end())
                return;
            Seat(from, still->second);
        }
    }
    auto still = m_tables.find(tableId);
    if (still != m_tables.end())
        AskOwner(still->second);
}

// --- seats and players ------------------------------------------------------------------

bool CPeerTables::Seat(CUPServer* up, TTable& table)
{
    // Code 0 marks a free seat and the lowest one is taken; SeatTaken corrects it when the player
    // sits elsewhere.
    auto free = std::find_if(table.seats.begin(), table.seats.end(), [](const TSeat& seat) { return seat.code == 0; });
    if (free == table.seats.end())
        return false;
    free->code = SeatCode(up);
    free->id = up->GetUserId();
    free->name = Nick(up);
    const long game = GameOfId(table.id);
    TPlayer& player = m_players[up];
    // A player already in this game is listed at game * 1000 and has to be taken from there first:
    // for table 12034 the players get UserLeft 12000, then UserConnected 12034. One from another
    // game leaves that through LeaveGame, which tells the players there.
    const bool looking = player.game == game;
    if (!looking)
        LeaveGame(up);
    // Set before the news goes out, so the player gets it too.
    player.game = game;
    player.table = table.id;
    const std::string name = Nick(up);
    const long from = game * 1000;
    if (looking)
        SendToGame(game, [&](CCommNode& node) { node.NewItem("UserLeft", KLONG, from, KSTRING, name.c_str(), KEND); });
    SendToGame(
        game, [&](CCommNode& node) { node.NewItem("UserConnected", KLONG, table.id, KSTRING, name.c_str(), KEND); });
    SendToGame(game, [&](CCommNode& node) { AddTableItems(node, table); });
    return true;
}

void CPeerTables::SeatTaken(long tableId, long seat, long playerId)
{
    auto found = m_tables.find(tableId);
    if (found == m_tables.end() || playerId == 0)
        return;
    TTable& table = found->second;
    if (seat < 0 || static_cast<size_t>(seat) >= table.seats.size())
        return;
    auto held = std::find_if(table.seats.begin(), table.seats.end(),
        [&](const TSeat& taken) { return taken.code != 0 && taken.id == playerId; });
    TSeat& target = table.seats[static_cast<size_t>(seat)];
    if (held == table.seats.end() || &*held == &target)
        return;
    // The two entries change places, so nobody is lost: with player 7 on seat 0 and player 9 on
    // seat 3, a call for seat 3 and player 7 leaves 9 on seat 0. With a free target the player's
    // old seat becomes the free one.
    std::swap(*held, target);
    const long game = GameOfId(tableId);
    SendToGame(game, [&](CCommNode& node) {
        node.NewItem("Seats", KLONG, tableId, KEND);
        AddSeatItems(node, table);
    });
}

void CPeerTables::Leave(CUPServer* up)
{
    auto player = m_players.find(up);
    if (player == m_players.end() || player->second.table == 0)
        return;
    const long tableId = player->second.table;
    const long game = GameOfId(tableId);
    // Cleared before anything is sent, so a second Leave returns early and a LeaveGame that
    // follows reports him at game * 1000.
    player->second.table = 0;
    auto found = m_tables.find(tableId);
    if (found == m_tables.end())
        return;
    TTable& table = found->second;
    for (TSeat& seat : table.seats)
        if (seat.id == up->GetUserId() && seat.code != 0)
            seat = TSeat {};
    // Ownership does not pass to another player; Request then refuses with kNoOwner while the
    // others play on.
    const bool ownerLeft = table.owner == up;
    if (ownerLeft)
        table.owner = nullptr;
    const std::string name = Nick(up);
    SendToGame(game, [&](CCommNode& node) { node.NewItem("UserLeft", KLONG, tableId, KSTRING, name.c_str(), KEND); });
    if (player->second.game == game)
        SendToGame(game,
            [&](CCommNode& node) { node.NewItem("UserConnected", KLONG, game * 1000, KSTRING, name.c_str(), KEND); });
    const bool empty
        = std::all_of(table.seats.begin(), table.seats.end(), [](const TSeat& seat) { return seat.code == 0; });
    if (!empty) {
        SendToGame(game, [&](CCommNode& node) {
            node.NewItem("Seats", KLONG, tableId, KEND);
            AddSeatItems(node, table);
        });
        // Nobody is left to answer the requests.
        if (ownerLeft)
            RefuseWaiting(table, kNoOwner);
        return;
    }
    // Nobody is left: the table closes, and what waits for it is refused.
    // Its process ends by itself once it has let its players go (a round
    // left unfinished is stored first).
    RefuseWaiting(table, kNoTable);
    // The process object outlives its table here until the process has ended; Create checks this
    // list, and both Create and Pass clear it.
    if (table.process)
        m_closing.push_back(std::move(table.process));
    m_tables.erase(found);
    SendToGame(game, [&](CCommNode& node) { node.NewItem("Table", KLONG, tableId, KLONG, 2L, KEND); });
}

void CPeerTables::RunTablesInProcesses(const TTableProcessSetup& setup, bool reserveForCreator)
{
    m_setup = setup;
    m_processes = true;
    m_reserveForCreator = reserveForCreator;
}

long CPeerTables::TablePort(const char* nodeName, long* tableId) const
{
    if (!nodeName)
        return 0;
    const std::string name = nodeName;
    for (const auto& [id, table] : m_tables) {
        const TGame* game = GameOf(id);
        if (!table.process || !game || name.compare(0, game->code.size(), game->code) != 0)
            continue;
        // The name has to begin with the game's code and end with the id, and the length test
        // keeps the two from overlapping. With code AB and id 12034, AB12034 and AB:x12034 match,
        // while ABC12034 does not, as a colon must follow the code.
        const std::string number = std::to_string(id);
        const size_t rest = game->code.size();
        if (name.size() < rest + number.size() || name.compare(name.size() - number.size(), number.size(), number))
            continue;
        // The code is followed by the id at once or by a suffix of its own.
        if (name.size() != rest + number.size() && name[rest] != ':')
            continue;
        if (tableId)
            *tableId = id;
        return table.process->Port();
    }
    return 0;
}

long CPeerTables::TableOf(CUPServer* up) const
{
    auto found = m_players.find(up);
    return found == m_players.end() ? 0 : found->second.table;
}

bool CPeerTables::RestoreTable(CUPServer* up, long tableId, std::string* reason)
{
    const TGame* game = GameOf(tableId);
    auto found = m_tables.find(tableId);
    if (!m_processes || !game) {
        *reason = kNoTable;
        return false;
    }
    // The table may still deal to others: a second table of that id is
    // none of theirs.
    if (found != m_tables.end()
        && std::any_of(found->second.seats.begin(), found->second.seats.end(),
            [&](const TSeat& seat) { return seat.code != 0 && seat.id != up->GetUserId(); })) {
        *reason = kTableOpen;
        return false;
    }
    // Started while the old table still stands, so a failure leaves the player's seat as it was.
    auto process = std::make_unique<CTableProcess>();
    if (!process->Start(m_setup, GameOfId(tableId), game->code, tableId, up->GetUserId(), true, ManagerPass())) {
        *reason = process->Error();
        return false;
    }
    if (found != m_tables.end()) {
        // Leaving may close the table, as nobody else sits at it, which would make found invalid.
        Leave(up);
        found = m_tables.find(tableId);
    }
    if (found == m_tables.end()) {
        // slotAlloc stays null here, which is why Pass skips the table; nobody can ask to join
        // either, since Request refuses at access 2.
        TTable& table = m_tables[tableId];
        table.id = tableId;
        table.seats.resize(static_cast<size_t>(game->seats));
        // A restored table is the player's alone.
        table.options[1] = 2;
        table.owner = up;
        found = m_tables.find(tableId);
    }
    found->second.process = std::move(process);
    Seat(up, found->second);
    return true;
}

bool CPeerTables::SettleStoredRound(CUPServer* up, long tableId, std::string* reason)
{
    const TGame* game = GameOf(tableId);
    if (!m_processes || !game) {
        *reason = kNoTable;
        return false;
    }
    CTableProcess settling;
    if (!settling.Settle(m_setup, GameOfId(tableId), game->code, tableId, up->GetUserId(), ManagerPass())) {
        *reason = settling.Error();
        return false;
    }
    return true;
}

std::function<void()> CPeerTables::ManagerPass() const
{
    // The pointer is copied into the callback, so it does not depend on this object; without a
    // manager the callback does nothing.
    CProcessManagerPeer* manager = m_manager;
    return [manager] {
        if (manager)
            manager->Pass();
    };
}

const CTableProcess* CPeerTables::ProcessOf(long tableId) const
{
    auto found = m_tables.find(tableId);
    // Null for an unknown table and for one without a process. The object stays owned by the
    // table, so the pointer is not to be kept past its closing.
    return found == m_tables.end() ? nullptr : found->second.process.get();
}

void CPeerTables::RefuseWaiting(TTable& table, const char* reason)
{
    std::vector<CUPServer*> waiting;
    if (table.askedFrom)
        waiting.push_back(table.askedFrom);
    for (const TRequest& request : table.requests)
        waiting.push_back(request.from);
    // Cleared before the refusals go out, so a late answer from the owner finds no open question
    // and is passed over in Answered.
    table.asked = 0;
    table.askedFrom = nullptr;
    table.requests.clear();
    for (CUPServer* from : waiting)
        if (m_players.count(from))
            SendTo(from, [&](CCommNode& node) { Answer(node, "RequestAnswer", 0, reason); });
}

void CPeerTables::EnterGame(CUPServer* up, long game)
{
    TPlayer& player = m_players[up];
    if (player.game == game)
        return;
    LeaveGame(up);
    player.game = game;
    const std::string name = Nick(up);
    SendToGame(
        game, [&](CCommNode& node) { node.NewItem("UserConnected", KLONG, game * 1000, KSTRING, name.c_str(), KEND); });
}

void CPeerTables::LeaveGame(CUPServer* up)
{
    TPlayer& player = m_players[up];
    const long game = player.game;
    if (game == 0)
        return;
    // Cleared before sending, so the player does not get the news of his own leaving; the place
    // reported is his table if he still has one.
    player.game = 0;
    const long at = player.table ? player.table : game * 1000;
    const std::string name = Nick(up);
    SendToGame(game, [&](CCommNode& node) { node.NewItem("UserLeft", KLONG, at, KSTRING, name.c_str(), KEND); });
}

// --- packets ----------------------------------------------------------------------------

template <class TAdd> void CPeerTables::SendTo(CUPServer* up, TAdd add)
{
    CCommNode* node = up ? up->GetNode() : nullptr;
    // A send that fails is the client's loss, as with every answer of the
    // user process.
    if (!node || !node->SendInit())
        return;
    add(*node);
    node->SendVIVUPacket();
}

template <class TAdd> void CPeerTables::SendToGame(long game, TAdd add)
{
    // add runs once per player and fills a packet for each, so it must give the same items every
    // time and leave m_players alone.
    for (const auto& [up, player] : m_players)
        if (player.game == game)
            SendTo(up, add);
}

void CPeerTables::SendTableTo(CUPServer* up, long tableId)
{
    auto found = m_tables.find(tableId);
    SendTo(up, [&](CCommNode& node) {
        if (found != m_tables.end())
            AddTableItems(node, found->second);
        else
            node.NewItem("Table", KLONG, tableId, KLONG, 2L, KEND);
    });
}

void CPeerTables::AddTableItems(CCommNode& node, const TTable& table)
{
    const long* o = table.options;
    node.NewItem("Table", KLONG, table.id, KLONG, 1L, KEND);
    node.NewItem("Opt", KLONG, o[0], KLONG, o[1], KLONG, o[2], KLONG, o[3], KLONG, o[4], KLONG, o[5], KLONG, o[6],
        KLONG, o[7], KLONG, o[8], KEND);
    AddSeatItems(node, table);
}

void CPeerTables::AddSeatItems(CCommNode& node, const TTable& table)
{
    // Each seat gives an S item, so its place in the sequence is the seat number; N follows taken
    // seats only. Three seats with the middle one taken give S, S, N, S.
    for (const TSeat& seat : table.seats) {
        node.NewItem("S", KLONG, seat.code, KLONG, seat.id, KEND);
        if (seat.code != 0)
            node.NewItem("N", KSTRING, seat.name.c_str(), KEND);
    }
}

void CPeerTables::Answer(CCommNode& node, const char* item, long answer, const char* message)
{
    node.NewItem(item, KEND);
    node.NewItem("Answer", KLONG, answer, KEND);
    if (message)
        node.NewItem("Message", KSTRING, message, KEND);
}

void CPeerTables::Grant(CUPServer* up, CCommNode& node, const char* item, long tableId)
{
    // The seat's ticket, when the user process issues them (its key set).
    Answer(node, item, 1, nullptr);
    up->AddTableTicket(&node, tableId);
}

// --- helpers ----------------------------------------------------------------------------

const CPeerTables::TGame* CPeerTables::GameOf(long tableId) const
{
    if (tableId < 1000 || NumberOf(tableId) < 1)
        return nullptr;
    auto found = m_games.find(GameOfId(tableId));
    return found != m_games.end() ? &found->second : nullptr;
}

long CPeerTables::SeatCode(const CUPServer* up)
{
    // Values out of range fall back to gender 2 and icon 0. The 1 added keeps the code of a taken
    // seat above 0, the mark of a free one: icon 3 and gender 1 give 3 * 256 + 1 + 1 = 770.
    const long gender = up->GetGender() >= 0 && up->GetGender() < 256 ? up->GetGender() : 2;
    const long icon = up->GetIcon() >= 0 && up->GetIcon() < 65536 ? up->GetIcon() : 0;
    return icon * 256 + gender + 1;
}

std::string CPeerTables::Nick(const CUPServer* up)
{
    return up->GetNick().substr(0, kMaxName);
}

std::vector<long> CPeerTables::SeatIds(long tableId) const
{
    // The index is the seat number, with 0 for a free seat; an unknown table gives an empty list.
    std::vector<long> ids;
    auto found = m_tables.find(tableId);
    if (found != m_tables.end())
        for (const TSeat& seat : found->second.seats)
            ids.push_back(seat.code ? seat.id : 0);
    return ids;
}
