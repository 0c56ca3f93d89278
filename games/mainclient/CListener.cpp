/*
 * Keeps two caller-owned lists, the tables of the current room and the game's users, in step with
 * packets snooped on a node. SetGameName and SetSizes must succeed with non-zero sizes before
 * Init, which attaches the lists, turns snooping on, sends the first "Navigator" and starts the
 * timer. SetRoom only sets a countdown; TimerHandler runs it down and raises m_refresh, and
 * Handler then swaps the room's tables. Handler also passes waiting packets to ReadPacket, which
 * edits the lists. Exit ends the session and empties the table list.
 */
#include "CListener.h"

#include <algorithm>
#include <cstring>

#include "corekit/CKCBL.h"
#include "corekitcomm/CCommNode.h"
#include "corekit/xErrorf.h"

namespace {

// Compares without regard to case, for the letters A to Z only; other bytes must match exactly.
bool SameKeyword(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b) {
        const char x = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a - 'A' + 'a') : *a;
        const char y = (*b >= 'A' && *b <= 'Z') ? static_cast<char>(*b - 'A' + 'a') : *b;
        if (x != y)
            return false;
    }
    // The loop stops at the shorter string's end, so this is true only if both ended together: "S"
    // does not match "Seats".
    return *a == *b;
}

// The item named keyword, searched from the start of the packet.
bool FindFromStart(CKCBL* packet, const char* keyword)
{
    packet->MainChunk();
    if (!packet->FirstItem())
        return false;
    do {
        if (SameKeyword(packet->GetKeyword(), keyword))
            return true;
    } while (packet->NextItem(0));
    return false;
}

// The next item named keyword behind the current one, without going round.
bool FindForward(CKCBL* packet, const char* keyword)
{
    // The packet keeps its position on the item found, so callers read its fields next and a
    // further call goes on behind it. A failed search has used up the rest of the items.
    while (packet->NextItem(0))
        if (SameKeyword(packet->GetKeyword(), keyword))
            return true;
    return false;
}

}

// Sets state, options and seats but leaves the number alone, so an entry stays findable after it
// is cleared.
void ClearTable(TTableInfo& table, long seats, long state)
{
    table.state = state;
    std::fill(std::begin(table.options), std::end(table.options), 0);
    table.seats.assign(static_cast<size_t>(seats), TTableSeat{});
}

// out must have room for kTableNameSize bytes. Longer names are cut to kTableNameSize - 1, so
// names to be compared must both have gone through here.
void CopyTableName(char* out, const char* name)
{
    const size_t length = std::min(std::strlen(name), static_cast<size_t>(kTableNameSize - 1));
    std::memcpy(out, name, length);
    out[length] = '\0';
}

CListener::~CListener()
{
    RemoveAllTimers();
}

long CListener::SetGameName(const char* name)
{
    m_gameName = name ? name : "";
    return 1;
}

// Checks all three values before storing any, so a refused call leaves the old sizes. Zero passes
// here but is refused by Init. Ordinary table numbers stay below kFirstVipTable, which lets
// Refresh tell the two kinds apart by number.
long CListener::SetSizes(long tables, long tablesPerRoom, long seats)
{
    if (tablesPerRoom < 0 || tablesPerRoom > kMaxRoomTables)
        return xErrorf("CListener::SetSizes: %ld tables per room", tablesPerRoom);
    if (seats < 0 || seats > kMaxTableSeats)
        return xErrorf("CListener::SetSizes: %ld seats per table", seats);
    if (tables < 0 || tables > kFirstVipTable - 1)
        return xErrorf("CListener::SetSizes: %ld tables", tables);
    m_tables = tables;
    m_tablesPerRoom = tablesPerRoom;
    m_seats = seats;
    return 1;
}

TTableInfo* CListener::FindTable(TTableList& tables, long number)
{
    for (TTableInfo& table : tables)
        if (table.number == number)
            return &table;
    return nullptr;
}

long CListener::Init(CCommNode* node, TTableList* tables, TGameUserList* users, long tableType, long online,
                     long /*logOn*/, long room)
{
    if (!m_tables)
        return xErrorf("Number of tables not set");
    if (!m_tablesPerRoom)
        return xErrorf("Number of tables per room not set");
    if (!m_seats)
        return xErrorf("Number of seats not set");
    if (m_gameName.empty())
        return xErrorf("Game name not set");
    if (!node || !tables || !users)
        return xErrorf("CListener::Init: No node or lists");
    m_node = node;
    Attach(tables, users, tableType, online, room);
    m_node->SnoopSetSnooping(1);
    if (!SendNavigator())
        return xErrorf("CListener::Init: Couldn't send \"Navigator\"");
    m_countdown = 0;
    m_refresh = 0;
    m_started = true;
    return AddTimer(kTickMs) ? 1 : xErrorf("CListener::Init: No timer");
}

// Adds the room's tables and one room's worth of tables numbered from kFirstVipTable. Entries
// already in the list are kept as they are.
void CListener::Attach(TTableList* tables, TGameUserList* users, long tableType, long online, long room)
{
    m_list = tables;
    m_users = users;
    m_tableType = tableType;
    m_online = online;
    m_room = room;
    AddRoomTables(m_room);
    for (long i = 0; i < m_tablesPerRoom; ++i)
        if (!FindTable(*m_list, kFirstVipTable + i)) {
            TTableInfo table;
            table.number = kFirstVipTable + i;
            ClearTable(table, m_seats, m_online ? kTableUnknown : kTableFree);
            m_list->push_back(std::move(table));
        }
}

void CListener::AddRoomTables(long room)
{
    // With 20 tables per room, room 3 starts at (3 - 1) * 20 + 1 = 41 and covers 41 to 60. Room 0
    // would give -19 and is raised to 1, so it gets the same tables as room 1.
    const long first = std::max(1L, (room - 1) * m_tablesPerRoom + 1);
    for (long number = first; number < first + m_tablesPerRoom; ++number)
        if (!FindTable(*m_list, number)) {
            TTableInfo table;
            table.number = number;
            ClearTable(table, m_seats, m_online ? kTableUnknown : kTableFree);
            m_list->push_back(std::move(table));
        }
}

long CListener::SendNavigator()
{
    return m_node->SendInit()
        && m_node->NewItem("Navigator", KLONG, m_tableType / 1000, KLONG, m_room, KLONG, m_tablesPerRoom, KEND)
        && m_node->SendVIVUPacket();
}

long CListener::SendLobbyNavigator()
{
    return m_node->SendInit() && m_node->NewItem("Navigator", KLONG, 1, KEND) && m_node->SendVIVUPacket();
}

long CListener::SetRoom(long room)
{
    // Whole rooms only: 110 tables at 20 per room give 5 rooms. Without sizes the count is 0 and
    // only room 0 is accepted.
    const long rooms = m_tablesPerRoom ? m_tables / m_tablesPerRoom : 0;
    if (room < 0 || room > rooms)
        return xErrorf("CListener::SetRoom: No room %ld", room);
    if (room != m_room) {
        m_room = room;
        // A further change starts the countdown again, so several quick changes lead to one
        // refresh, for the last room chosen.
        m_countdown = m_online ? kOnlineTicks : kForFunTicks;
    }
    return 1;
}

void CListener::TimerHandler(unsigned long /*interval*/)
{
    // Zero means no countdown is running. From 3, the third tick raises the flag; the list work
    // and the sending are left to Handler.
    if (m_countdown > 0 && --m_countdown == 0)
        m_refresh = 1;
}

void CListener::Refresh()
{
    const long low = (m_room - 1) * m_tablesPerRoom + 1;
    const long high = m_room * m_tablesPerRoom;
    // For room 3 with 20 tables per room, 41 to 60 stay and other ordinary tables go. Tables from
    // kFirstVipTable up stay in every room. This runs before AddRoomTables, which then fills in
    // only the missing numbers.
    std::erase_if(*m_list, [&](const TTableInfo& table) {
        return (table.number < low || table.number > high) && table.number < kFirstVipTable;
    });
    AddRoomTables(m_room);
    // A send that fails is repeated by the next room change; the lists stay.
    SendNavigator();
    m_refresh = 0;
}

long CListener::Handler(long* changed)
{
    *changed = 0;
    if (!m_started)
        return xErrorf("CListener::Handler: Not started");
    if (m_refresh) {
        Refresh();
        // Online, fresh entries stand at kTableUnknown and the packets read below report the
        // change; for fun they are kTableFree at once, so the change is reported here.
        if (!m_online)
            *changed = 1;
    }
    // Every packet that waits is looked at in the same pass: the join table
    // takes what is left on the node right after, and a table change must not
    // go with it.
    while (m_node->SnoopIsDataAvailable()) {
        if (!m_node->SnoopRecvVIVUPacket())
            return xErrorf("Couldn't recv packet from infonode");
        bool taken = false;
        const long result = ReadPacket(m_node->GetRecvKCBL(), changed, &taken);
        // Only packets that ReadPacket recognised are removed; others stay on the node for the
        // join table. The snooped copy is freed before the result is tested, so a failed read
        // frees it too.
        if (taken)
            m_node->SnoopDeletePacket();
        m_node->SnoopFreeVIVU();
        if (!result)
            return 0;
    }
    return 1;
}

// The blocks are tried in turn, each searching from the packet's start, so one packet may carry
// several kinds of item. A failed block stops the later ones, but the packet still counts as
// taken.
long CListener::ReadPacket(CKCBL* packet, long* changed, bool* taken)
{
    *taken = false;
    long result = 1;

    if (FindFromStart(packet, "Seats")) {
        long id = 0;
        if (packet->GetLong(0, &id)) {
            // Ids on the wire are offset by the table type: with type 3000, id 3012 is table 12.
            if (TTableInfo* table = FindTable(*m_list, id - m_tableType)) {
                if (!ReadSeats(packet, *table))
                    result = 0;
                // Done even after a failed read, because the seats before the failing one have
                // already been overwritten.
                UpdateSeated();
            }
        }
        *changed = 1;
        *taken = true;
    }
    if (result && FindFromStart(packet, "Table")) {
        *changed = 1;
        long id = 0;
        long state = 0;
        TTableInfo* table = nullptr;
        if (packet->GetLong(0, &id) && packet->GetLong(1, &state))
            table = FindTable(*m_list, id - m_tableType);
        if (!table) {
            // The rest of the packet is not looked at.
            *taken = true;
            return 1;
        }
        // State 0 keeps the old seats and options, 1 brings new ones and 2 empties them. Any other
        // value leaves the table unchanged.
        if (state == 0) {
            table->state = kTableStarting;
        } else if (state == 1) {
            // Read into a local array first, so an incomplete "Opt" leaves the table's state and
            // options untouched.
            long o[9] = {};
            if (!FindForward(packet, "Opt")
                || !packet->GetItem(nullptr, KLONG, &o[0], KLONG, &o[1], KLONG, &o[2], KLONG, &o[3], KLONG, &o[4],
                                    KLONG, &o[5], KLONG, &o[6], KLONG, &o[7], KLONG, &o[8], KEND)) {
                result = xErrorf("Couldn't get table data");
            } else {
                table->state = kTableRunning;
                std::copy(std::begin(o), std::end(o), std::begin(table->options));
                // The packet stands on "Opt" here, so the seats are looked for behind it.
                if (!ReadSeats(packet, *table))
                    result = 0;
                UpdateSeated();
            }
        } else if (state == 2) {
            ClearTable(*table, m_seats, kTableFree);
        }
        *taken = true;
    }
    if (result && FindFromStart(packet, "UserList")) {
        *changed = 1;
        m_users->clear();
        while (FindForward(packet, "User")) {
            long id = 0;
            const char* name = packet->GetString(1);
            // An entry without id or name is skipped and the rest of the list is still read.
            if (!packet->GetLong(0, &id) || !name)
                continue;
            if (static_cast<long>(m_users->size()) >= kMaxGameUsers)
                break;
            TGameUser user;
            CopyTableName(user.name, name);
            user.table = id - m_tableType;
            m_users->push_back(user);
        }
        UpdateSeated();
        // Later inserts rely on this order by table. Users of the same table keep the packet's
        // order.
        std::stable_sort(m_users->begin(), m_users->end(),
                         [](const TGameUser& a, const TGameUser& b) { return a.table < b.table; });
        *taken = true;
    }
    if (result && FindFromStart(packet, "UserConnected")) {
        *changed = 1;
        TGameUser user;
        if (ReadIdAndName(packet, &user.table, user.name)
            && std::none_of(m_users->begin(), m_users->end(),
                            [&](const TGameUser& u) { return std::strcmp(u.name, user.name) == 0; })
            && static_cast<long>(m_users->size()) < kMaxGameUsers) {
            // Inserts before the first user with an equal or higher table, which keeps the order:
            // a newcomer at table 3 among 1, 3, 3, 5 goes in second place. A name already listed
            // is ignored.
            auto at = std::find_if(m_users->begin(), m_users->end(),
                                   [&](const TGameUser& u) { return u.table >= user.table; });
            m_users->insert(at, user);
        }
        *taken = true;
    }
    if (result && FindFromStart(packet, "UserLeft")) {
        *changed = 1;
        long number = 0;
        char name[kTableNameSize] = {};
        if (ReadIdAndName(packet, &number, name)) {
            if (TTableInfo* table = FindTable(*m_list, number))
                for (TTableSeat& seat : table->seats)
                    if (std::strcmp(seat.name, name) == 0) {
                        seat.code = 0;
                        seat.name[0] = '\0';
                    }
            // The user is removed by name alone, even when the table is not in the list.
            auto at = std::find_if(m_users->begin(), m_users->end(),
                                   [&](const TGameUser& u) { return std::strcmp(u.name, name) == 0; });
            if (at != m_users->end())
                m_users->erase(at);
        }
        *taken = true;
    }
    return result;
}

// number and name are written only when both fields were read.
bool CListener::ReadIdAndName(CKCBL* packet, long* number, char* name)
{
    long id = 0;
    const char* text = packet->GetString(1);
    if (!packet->GetLong(0, &id) || !text)
        return false;
    *number = id - m_tableType;
    CopyTableName(name, text);
    return true;
}

// Expects the packet on the item in front of the seats. Either no "S" follows, which empties the
// seats and succeeds, or there must be one for every seat, each with a non-zero code followed by
// its "N". On failure the seats already read keep their new values.
long CListener::ReadSeats(CKCBL* packet, TTableInfo& table)
{
    table.seats.resize(static_cast<size_t>(m_seats));
    // Where the seat items begin: behind the item that named the table.
    TKCBLKeyword* start = packet->GetCurKeyword();
    if (!FindForward(packet, "S")) {
        for (TTableSeat& seat : table.seats)
            seat = TTableSeat{};
        return 1;
    }
    // Back to the item that named the table, then seat by seat.
    packet->MainChunk();
    // The probe above has moved past the first "S"; without going back, seat 0 would get the
    // second one's data.
    packet->FirstItem();
    while (packet->GetCurKeyword() != start && packet->NextItem(0)) {
    }
    for (TTableSeat& seat : table.seats) {
        long code = 0;
        long id = 0;
        if (!FindForward(packet, "S") || !packet->GetLong(0, &code) || !packet->GetLong(1, &id))
            return xErrorf("Couldn't get slotstatus");
        seat.code = code;
        seat.id = id;
        if (code != 0) {
            const char* name = nullptr;
            if (!FindForward(packet, "N") || !(name = packet->GetString(0)))
                return xErrorf("Couldn't get username");
            CopyTableName(seat.name, name);
        } else {
            seat.name[0] = '\0';
        }
    }
    return 1;
}

// Must run after seats or the whole user list change. A user whose table is not listed counts as
// not seated, and the test on name[0] keeps an empty name from matching an empty seat.
void CListener::UpdateSeated()
{
    for (TGameUser& user : *m_users) {
        user.seated = 0;
        if (const TTableInfo* table = FindTable(*m_list, user.table))
            for (const TTableSeat& seat : table->seats)
                if (std::strcmp(seat.name, user.name) == 0 && user.name[0]) {
                    user.seated = 1;
                    break;
                }
    }
}

// A non-zero launching leaves out the lobby "Navigator". Can be called before Init, hence the
// pointer tests. The sizes stay, but the game name must be set again before the next Init.
long CListener::Exit(long launching)
{
    if (m_started && !launching)
        SendLobbyNavigator();
    RemoveAllTimers();
    m_gameName.clear();
    if (m_list)
        m_list->clear();
    if (m_node)
        m_node->SnoopSetSnooping(0);
    m_started = false;
    return 1;
}
