#pragma once
// The navigator listener of a game's join table. It tells the player's user
// process which room of which game the player is looking at ("Navigator")
// and keeps two lists current from what the user process sends on the
// InfoNode: the tables of the shown room and of the VIP room, with their
// state, options and seats, and the players of the game with the table each
// sits at. It reads the node by snooping, so the packets it does not take
// stay for the node's other readers (the table requests, the balance).
//
// Items read (each looked for from the start of a snooped packet):
//   "Seats" id            then per seat "S" code id [, "N" name when code != 0]
//   "Table" id state      state 0 starting, 1 running ("Opt" o0..o8, seats), 2 closed
//   "UserList"            then "User" id name, one per player
//   "UserConnected" id name, "UserLeft" id name
// Every number from the user process is checked before it picks a record;
// a table id that names no record of the lists is passed over.
//
// Room changes reach the user process only after the player stayed in the
// room a while (6 ticks of 200 ms online, 1 tick in play for fun), so
// flicking through the rooms sends nothing.

#include <string>
#include <vector>

#include "corekit/ansi/CTimer.h"

class CCommNode;
class CKCBL;

// Most seats a table of the join table can have, and most tables a room
// shows (the join table window has six table buttons).
constexpr long kMaxTableSeats = 10;
constexpr long kMaxRoomTables = 6;
// Most players the game's user list holds; further "User" items are passed over.
constexpr long kMaxGameUsers = 5000;
// Names of the lists hold up to 29 characters.
constexpr long kTableNameSize = 30;
// The VIP tables are numbered from here.
constexpr long kFirstVipTable = 400;
// Table numbers are 1 to 999.
constexpr long kMaxTableNumber = 999;

// Table states.
constexpr long kTableFree = 0;
constexpr long kTableStarting = 1;
constexpr long kTableRunning = 2;
constexpr long kTableUnknown = 3;

// Access options (option 1).
constexpr long kAccessOpen = 0;
constexpr long kAccessReserved = 1;
constexpr long kAccessPrivate = 2;

struct TTableSeat {
    // 0 for an empty seat; else code - 1 = icon index * 256 + gender.
    long code = 0;
    long id = 0;
    char name[kTableNameSize] = {};
};

struct TTableInfo {
    long number = 0;
    long state = kTableUnknown;
    long options[9] = {};
    std::vector<TTableSeat> seats;
};

struct TGameUser {
    char name[kTableNameSize] = {};
    long table = 0;
    long seated = 0;
};

using TTableList = std::vector<TTableInfo>;
using TGameUserList = std::vector<TGameUser>;

class CListener : public CTimer {
public:
    static constexpr unsigned long kTickMs = 200;
    static constexpr long kOnlineTicks = 6;
    static constexpr long kForFunTicks = 1;

    CListener() = default;
    ~CListener() override;

    // Before Init. 1, or 0 with the reason in the current error for sizes
    // the join table window cannot show.
    long SetGameName(const char* name);
    long SetSizes(long tables, long tablesPerRoom, long seats);
    // node, tables and users: borrowed, live until Exit. 1 on success.
    long Init(CCommNode* node, TTableList* tables, TGameUserList* users, long tableType, long online, long logOn,
              long room);
    long SetRoom(long room);
    // One pass: *changed is 1 when the lists changed. 0 on a fatal error.
    long Handler(long* changed);
    // Tells the user process the player is back in the lobby unless a game
    // is starting; 1.
    long Exit(long launching);

    void TimerHandler(unsigned long interval) override;

    long GetRoom() const { return m_room; }

    // The lists and the records of the room and the VIP room, without a node
    // (Init does this first).
    void Attach(TTableList* tables, TGameUserList* users, long tableType, long online, long room);
    // Reads one packet's items into the lists: 1, or 0 on a fatal error;
    // *taken is 1 when the packet held an item of the listener.
    long ReadPacket(CKCBL* packet, long* changed, bool* taken);
    // The record of a table number, or null.
    static TTableInfo* FindTable(TTableList& tables, long number);
    static const TTableInfo* FindTable(const TTableList& tables, long number)
    {
        return FindTable(const_cast<TTableList&>(tables), number);
    }

private:
    void AddRoomTables(long room);
    long SendNavigator();
    long SendLobbyNavigator();
    long ReadSeats(CKCBL* packet, TTableInfo& table);
    void UpdateSeated();
    bool ReadIdAndName(CKCBL* packet, long* number, char* name);
    void Refresh();

    long m_room = 0;
    long m_tables = 0;
    long m_tablesPerRoom = 0;
    long m_seats = 0;
    std::string m_gameName;
    long m_online = 0;
    long m_tableType = 0;
    CCommNode* m_node = nullptr;
    TTableList* m_list = nullptr;
    TGameUserList* m_users = nullptr;
    long m_countdown = 0;
    long m_refresh = 0;
    bool m_started = false;
};

// Clears a table record: free, no options, every seat empty.
void ClearTable(TTableInfo& table, long seats, long state);
// Copies a name cut to the lists' width.
void CopyTableName(char* out, const char* name);
