// The table-node packets of the running round, kept so that a player who
// joins can be shown the round so far.
#include <cstring>
#include <new>

#include "common/CServerTableBase.h"
#include "corekit/xErrorf.h"
#include "corekitcomm/CCommNode.h"

long CServerTableBase::SendPacketCallback(CCommNode* node, char** text, long* length, long* keep)
{
    *keep = 1;
    CServerTableBase* table = pServerTable;
    // Only the last table's own node: with two tables in the process, the
    // other table's packets are not this round's.
    if (!table || table->tableNode != node || table->storePackets != 1 || *length < 0 || (!*text && *length > 0))
        return 1;
    auto* entry = new (std::nothrow) TStoredPacket{nullptr, *length};
    char* copy = new (std::nothrow) char[static_cast<size_t>(*length) + 1];
    if (!entry || !copy) {
        delete entry;
        delete[] copy;
        return xErrorf("%s", "CServerTableBase::SendPacketCallback: Can't allocate memory for packet in log");
    }
    if (*length > 0)
        std::memcpy(copy, *text, static_cast<size_t>(*length));
    copy[*length] = '\0';
    entry->text = copy;
    if (!table->packetLog.InsertLast(entry)) {
        delete[] copy;
        delete entry;
        return xErrorf("%s", "CServerTableBase::SendPacketCallback: Can't allocate memory for packet in log");
    }
    return 1;
}

long CServerTableBase::StartPacketStore()
{
    storePackets = 1;
    return 1;
}

long CServerTableBase::StopPacketStore()
{
    storePackets = 0;
    return 1;
}

long CServerTableBase::ErasePackets()
{
    for (packetLog.First(); packetLog.Exists(); packetLog.Next()) {
        auto* entry = static_cast<TStoredPacket*>(packetLog.Get());
        delete[] entry->text;
        delete entry;
    }
    packetLog.KillAll();
    return 1;
}
