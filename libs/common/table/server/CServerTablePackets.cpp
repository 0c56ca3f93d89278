// The table-node packets of the running round, kept so that a player who
// joins can be shown the round so far, and the filters that give each link
// of the table's nodes what is meant for it.
#include "common/table/server/CServerTableBase.h"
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
    return table->storedPackets.Store(*text ? *text : "", *length);
}

long CServerTableBase::TableNodeLinkFilter(
    CCommNode*, uint64_t link, const char* text, long length, std::string* out, void* data)
{
    const auto* table = static_cast<const CServerTableBase*>(data);
    return CPacketLog::PacketForPlayer(text, length, table->LinkPlayer(link), out);
}

long CServerTableBase::AskerLinkFilter(
    CCommNode*, uint64_t link, const char* text, long length, std::string* out, void* data)
{
    const auto* table = static_cast<const CServerTableBase*>(data);
    if (link == table->m_askerLink && text && length > 0)
        out->assign(text, static_cast<size_t>(length));
    else
        out->clear();
    return 1;
}

long CServerTableBase::SendToAsker(uint64_t link, const char* who, const std::function<long(CKCBL&)>& add)
{
    CCommNode* node = slotAllocNode;
    if (!node || !node->SendInit())
        return xErrorf("%s SendInit failed", who);
    if (!add(*node))
        return 0;
    // The filter stands only for this packet: the node's other packets reach
    // every player and go without their text in this process.
    m_askerLink = link;
    node->SetLinkFilter(AskerLinkFilter, this);
    const long sent = node->SendVIVUPacket();
    node->SetLinkFilter(nullptr, nullptr);
    if (!sent)
        return xErrorf("%s SendVIVUPacket failed", who);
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
    storedPackets.Erase();
    return 1;
}

long CServerTableBase::ErasePacketsForPlayer(unsigned long playerId, long withPlayerData, long withPrivateData)
{
    storedPackets.ErasePacketsForPlayer(playerId, withPlayerData, withPrivateData);
    return 1;
}

long CServerTableBase::ErasePacketsExceptForPlayer(unsigned long playerId, long withPlayerData, long withPrivateData)
{
    storedPackets.ErasePacketsExceptForPlayer(playerId, withPlayerData, withPrivateData);
    return 1;
}
