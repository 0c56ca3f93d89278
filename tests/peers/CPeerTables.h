#pragma once
// The table world that loopback user processes share: the open tables of
// every game with their options and seats, the players looking at each
// game's join table, and the join requests for reserved tables. Each
// player's user process (CUserProcessPeer, one CUPServer each) takes part
// with its node; what one player does reaches every other player of the
// game on his own node, as the casino's user processes tell their players.
//
// Items served (after login), on the player's information node:
//   "Navigator" game room tablesPerRoom  the player looks at a room of a game:
//                                        he leaves the table he sat at, gets
//                                        a "Table" packet for each table of
//                                        the room and of the VIP room and a
//                                        "UserList"; the game's other players
//                                        get "UserConnected"
//   "Navigator" 1                        back in the lobby: "UserLeft" to the
//                                        game's players
//   "CreateTable", "TableId" id          "ProcessCreated" "Answer"; a created
//                                        table is running at once with the
//                                        creator in its first seat
//   "JoinTable", "TableId" id            "RequestAnswer" "Answer"; the player
//                                        takes the first free seat
//   "RequestJoin", "TableId" id text     "RequestPending" "Answer"; the owner
//                                        of the reserved table is asked, and
//                                        his answer comes back to the player
//                                        as "RequestAnswer"
//   "UserQuit"                           the player leaves table and game
// Every refusal carries "Message"; a granted seat carries the player's
// "Ticket" for the table when his user process has a ticket key
// (CUPServer::SetTicketKey). Seat changes go to every player of the
// game as "Seats" (or "Table" with state 0, 1, 2 when a table opens or
// closes) and as "UserLeft"/"UserConnected" moves between tables, table
// number 0 standing for the join table itself.
//
// The table's owner hears of a request the way a running table tells him:
// on the table's seat-allocation node (the game's table-type code,
// ":slotAllocNode" and the table id; its server end is held here) as a
// private "JoinRequest" chunk, and answers there with "RequestAnswer"
// (request id, answer), from the link he created the table on. Requests wait
// in turn, one before the owner at a time.
//
// The world seats the players the user process grants a seat to, and frees
// the seat when the player's client is back at a join table or in the lobby,
// quits, or his user process ends. Without table processes no game's server
// table runs; with them (RunTablesInProcesses) every table opened is run by
// a table process of its own (CTableProcess.h), started when the table
// opens and ended when it closes, which the players' user processes reach
// through their relays (CTableRelay.h, TablePort). The owner's answers to
// join requests are then the table process's, which takes none: a reserved
// table of a table process admits nobody else.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CTableProcess.h"

class CCommNode;
class CKCBL;
class CProcessManagerPeer;
class CUPServer;

class CPeerTables {
public:
    static constexpr long kOptionCount = 9;
    static constexpr long kMaxSeats = 10;
    static constexpr long kMaxTablesPerRoom = 10;
    static constexpr long kMaxRequestText = 100;

    CPeerTables();
    ~CPeerTables();
    CPeerTables(const CPeerTables&) = delete;
    CPeerTables& operator=(const CPeerTables&) = delete;

    // A game whose tables can be opened: its number (table type / 1000), the
    // table-type code of its table nodes and its seats per table. False for a
    // number below 1, an empty code or a seat count outside 1 to kMaxSeats.
    bool AddGame(long game, const char* code, long seats);
    // The options o0 to o8 of the tables opened from now on (o1 the access:
    // 0 open, 1 reserved, 2 private). All 0 at first.
    void SetNewTableOptions(const long (&options)[kOptionCount]);
    // Every table opened from now on runs in a table process started with
    // the setup; reserved for its creator (who then sets its options, as a
    // created table's client does) unless reserveForCreator is false.
    void RunTablesInProcesses(const TTableProcessSetup& setup, bool reserveForCreator = true);
    const TTableProcessSetup* ProcessSetup() const { return m_processes ? &m_setup : nullptr; }
    // The port of the table process that serves a node of that name (the
    // table's code, an optional ":suffix", the table id), with the table id;
    // 0 when none does.
    long TablePort(const char* nodeName, long* tableId) const;
    // The table process of an open table; null when it has none.
    const CTableProcess* ProcessOf(long tableId) const;
    // The process manager its table processes report to (not owned; set
    // before RunTablesInProcesses' tables open): it knows whose rounds wait
    // for a restore.
    void SetManager(CProcessManagerPeer* manager) { m_manager = manager; }
    CProcessManagerPeer* Manager() const { return m_manager; }
    // The table the player sits at; 0 when none.
    long TableOf(CUPServer* up) const;
    // Opens the table again in a table process that restores the player's
    // stored round, with him in it; false with the reason when the table is
    // open with other players or its process does not start.
    bool RestoreTable(CUPServer* up, long tableId, std::string* reason);
    // The player gave up the round stored for him at the table: the game's
    // table process settles it by the game's rule and deletes its records;
    // false with the reason when it could not.
    bool SettleStoredRound(CUPServer* up, long tableId, std::string* reason);

    // A player's user process takes part until Detach (which frees his seat
    // and tells the others).
    void Attach(CUPServer* up);
    void Detach(CUPServer* up);

    // The items of a received packet (hooks of the user process).
    void Serve(CUPServer* up, CKCBL* request);
    void ServeTable(CUPServer* up, CKCBL* request);
    // Reads the owners' answers; once a pass.
    void Pass();

    // For the tests: the ids of the players seated at a table (0 for an empty
    // seat); empty when the table is not open.
    std::vector<long> SeatIds(long tableId) const;
    // The table's own word on where a player sits (its table process took
    // him at that seat): he is shown there, and whoever the casino had put
    // there until then takes his former place. A seat out of range, a
    // player the table does not hold here, or a seat freed (player 0) change
    // nothing: the casino keeps a player at the table until he leaves it.
    void SeatTaken(long tableId, long seat, long playerId);
    size_t OpenTables() const { return m_tables.size(); }

private:
    struct TSeat {
        long code = 0;
        long id = 0;
        std::string name;
    };
    struct TRequest {
        CUPServer* from = nullptr;
        long playerId = 0;
        std::string text;
    };
    struct TTable {
        long id = 0;
        long options[kOptionCount] = {};
        std::vector<TSeat> seats;
        CUPServer* owner = nullptr;
        uint64_t ownerLink = 0;
        // The seat-allocation node's server end.
        std::unique_ptr<CCommNode> slotAlloc;
        std::deque<TRequest> requests;
        // The request before the owner (its player id; 0: none).
        long asked = 0;
        CUPServer* askedFrom = nullptr;
        // Its table process, when tables run in processes.
        std::unique_ptr<CTableProcess> process;
    };
    struct TGame {
        std::string code;
        long seats = 0;
    };
    struct TPlayer {
        long game = 0; // the game whose join table he looks at; 0: none
        long table = 0; // the table id he sits at; 0: none
        long order = 0; // players are listed in the order they came
    };

    void Navigate(CUPServer* up, CKCBL* request);
    void Create(CUPServer* up, long tableId);
    void Join(CUPServer* up, long tableId);
    void Request(CUPServer* up, long tableId, const char* text);
    void Answered(TTable& table, long requestId, long answer);
    void AskOwner(TTable& table);
    // Answers every request that waits for the table with the reason.
    void RefuseWaiting(TTable& table, const char* reason);

    // Seats the player in the table's first free seat; false when it is full.
    bool Seat(CUPServer* up, TTable& table);
    // Frees the player's seat; the table closes when nobody is left.
    void Leave(CUPServer* up);
    void EnterGame(CUPServer* up, long game);
    void LeaveGame(CUPServer* up);

    // Sends the items added by add in one packet on the player's node.
    template <class TAdd> void SendTo(CUPServer* up, TAdd add);
    template <class TAdd> void SendToGame(long game, TAdd add);
    void SendTableTo(CUPServer* up, long tableId);
    static void AddTableItems(CCommNode& node, const TTable& table);
    static void AddSeatItems(CCommNode& node, const TTable& table);
    static void Answer(CCommNode& node, const char* item, long answer, const char* message);
    // A granted answer, with the player's table ticket when his user process
    // issues them.
    static void Grant(CUPServer* up, CCommNode& node, const char* item, long tableId);

    const TGame* GameOf(long tableId) const;
    // A pass of the process manager, while a table process starts.
    std::function<void()> ManagerPass() const;
    static long SeatCode(const CUPServer* up);
    static std::string Nick(const CUPServer* up);

    std::map<long, TGame> m_games;
    std::map<long, TTable> m_tables; // by table id
    std::map<CUPServer*, TPlayer> m_players;
    long m_newOptions[kOptionCount] = {};
    bool m_processes = false;
    // Processes of closed tables, until they end.
    std::vector<std::unique_ptr<CTableProcess>> m_closing;
    CProcessManagerPeer* m_manager = nullptr;
    bool m_reserveForCreator = true;
    TTableProcessSetup m_setup;
    long m_attached = 0;
};
