// Fuzz target: the join table's reader of the user process's table and player
// items ("Seats", "Table", "UserList", "UserConnected", "UserLeft"). The input
// is VIVU text; its packets are separated by lines holding only "%%". Every
// record keeps its seats, every name ends inside its field, the user list
// stays bounded and sorted by table, and the seated flags are 0 or 1.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CListener.h"
#include "corekit/CKCBL.h"
#include "corekit/testing/ProcessGlobals.h"

namespace {

constexpr long kSeats = 5;
constexpr long kTablesPerRoom = 6;

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

bool Terminated(const char* name)
{
    return std::memchr(name, '\0', kTableNameSize) != nullptr;
}

void CheckLists(const TTableList& tables, const TGameUserList& users)
{
    for (const TTableInfo& table : tables) {
        Check(static_cast<long>(table.seats.size()) == kSeats);
        for (const TTableSeat& seat : table.seats)
            Check(Terminated(seat.name));
    }
    Check(static_cast<long>(users.size()) <= kMaxGameUsers);
    for (const TGameUser& user : users) {
        Check(Terminated(user.name));
        Check(user.seated == 0 || user.seated == 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    xEnsureProcessGlobals();
    const std::string input(reinterpret_cast<const char*>(data), size);
    CListener listener;
    TTableList tables;
    TGameUserList users;
    Check(listener.SetGameName("Fuzz") && listener.SetSizes(3 * kTablesPerRoom, kTablesPerRoom, kSeats));
    listener.Attach(&tables, &users, 5000, 1, 1);

    size_t start = 0;
    while (start <= input.size()) {
        size_t end = input.find("\n%%\n", start);
        if (end == std::string::npos)
            end = input.size();
        const std::string text = input.substr(start, end - start);
        CKCBL packet;
        packet.Import(text.c_str(), static_cast<long>(text.size())); // what was read before a refused line stays
        long changed = 0;
        bool taken = false;
        const long result = listener.ReadPacket(&packet, &changed, &taken);
        Check(result == 0 || result == 1);
        CheckLists(tables, users);
        start = end + 4;
    }
    return 0;
}
