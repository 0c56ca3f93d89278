#include "corekitcomm/CCommRouter.h"

#include <algorithm>
#include <cstring>

#include "corekit/xErrorf.h"
#include "corekitcomm/CCommEndpoint.h"
#include "corekitcomm/CCommRemoteClient.h"

CCommRouter& CCommRouter::Get()
{
    // Never destroyed: ends and links may outlive static destruction.
    static CCommRouter* router = new CCommRouter;
    return *router;
}

CCommEndpoint* CCommRouter::Find(const char* name, uint32_t id, long type) const
{
    for (CCommEndpoint* end : m_ends)
        if (end->GetEndType() == type && end->GetEndId() == id && std::strcmp(end->GetEndName(), name) == 0)
            return end;
    return nullptr;
}

long CCommRouter::Register(CCommEndpoint* end)
{
    if (Find(end->GetEndName(), static_cast<uint32_t>(end->GetEndId()), end->GetEndType()))
        return xErrorf("CCommNode::InitCommNode: a %s end of node \"%s\" with id %lu exists already",
            end->GetEndType() == kCommServerEnd ? "server" : "client", end->GetEndName(), end->GetEndId());
    m_ends.push_back(end);
    // Packets that waited for this end, in the order they came; taken out
    // first, because delivering them runs callbacks that may send.
    std::vector<THeld> waiting;
    for (auto it = m_held.begin(); it != m_held.end();) {
        SXPacketCNode* node = it->packet->GetNode();
        if (node->GetNodeType() == end->GetEndType() && node->GetNodeId() == end->GetEndId()
            && std::strcmp(node->GetNodeName(), end->GetEndName()) == 0) {
            m_heldBytes -= static_cast<size_t>(it->packet->GetPacketSize());
            waiting.push_back(std::move(*it));
            it = m_held.erase(it);
        } else {
            ++it;
        }
    }
    for (THeld& held : waiting) {
        if (!end->IsEndOpen())
            break;
        // A link that is gone keeps its number: the packet must not pass for
        // one of this process.
        end->Deliver(std::move(held.packet), HasLink(held.from) ? held.from : nullptr, held.fromLink);
    }
    return 1;
}

void CCommRouter::Unregister(CCommEndpoint* end)
{
    m_ends.erase(std::remove(m_ends.begin(), m_ends.end(), end), m_ends.end());
}

void CCommRouter::AddLink(CCommRemoteClient* link)
{
    if (!HasLink(link))
        m_links.push_back(link);
}

void CCommRouter::RemoveLink(CCommRemoteClient* link)
{
    m_links.erase(std::remove(m_links.begin(), m_links.end(), link), m_links.end());
    for (CCommEndpoint* end : m_ends)
        end->ForgetRoute(link);
    for (THeld& held : m_held)
        if (held.from == link)
            held.from = nullptr;
}

bool CCommRouter::HasLink(const CCommRemoteClient* link) const
{
    return link && std::find(m_links.begin(), m_links.end(), link) != m_links.end();
}

CCommRemoteClient* CCommRouter::ChooseLink(CCommEndpoint* from) const
{
    const std::vector<CCommRemoteClient*>& routes = from->GetRoutes();
    for (auto it = routes.rbegin(); it != routes.rend(); ++it)
        if (HasLink(*it))
            return *it;
    bool fromServer = from->GetEndType() == kCommServerEnd;
    for (auto it = m_links.rbegin(); it != m_links.rend(); ++it)
        if (!(fromServer && (*it)->GetNeverRouteNodeFromServer()))
            return *it;
    return nullptr;
}

long CCommRouter::Route(CCommEndpoint* from, TCommPacketPtr packet)
{
    SXPacketCNode* node = packet->GetNode();
    if (CCommEndpoint* partner
        = Find(node->GetNodeName(), static_cast<uint32_t>(node->GetNodeId()), node->GetNodeType())) {
        if (!partner->Deliver(std::move(packet), nullptr, 0))
            return 0;
        return 1;
    }
    if (from->GetEndType() == kCommServerEnd && from->GetRoutes().size() > 1) {
        // Client ends in several processes: each link gets the packet; a
        // link that fails is broken and drops out on its own.
        long sent = 0;
        std::vector<CCommRemoteClient*> routes = from->GetRoutes();
        for (CCommRemoteClient* link : routes)
            if (HasLink(link) && link->SendNodePacket(packet.get()))
                ++sent;
        if (sent)
            return 1;
    }
    if (CCommRemoteClient* link = ChooseLink(from))
        return link->SendNodePacket(packet.get());
    if (!Hold(std::move(packet), nullptr))
        return xErrorf(
            "CCommNode: node \"%s\" has no partner and %zu packets wait already", from->GetEndName(), m_held.size());
    return 1;
}

long CCommRouter::FromLink(CCommRemoteClient* link, TCommPacketPtr packet)
{
    SXPacketCNode* node = packet->GetNode();
    if (CCommEndpoint* end = Find(node->GetNodeName(), static_cast<uint32_t>(node->GetNodeId()), node->GetNodeType()))
        return end->Deliver(std::move(packet), link, link->GetLinkSerial());
    if (!Hold(std::move(packet), link))
        return xErrorf("Comm: %zu packets for nodes that do not exist wait already", m_held.size());
    return 1;
}

long CCommRouter::Hold(TCommPacketPtr packet, CCommRemoteClient* from)
{
    size_t size = static_cast<size_t>(packet->GetPacketSize());
    if (m_held.size() >= kMaxHeldPackets || m_heldBytes + size > kMaxHeldBytes)
        return 0;
    m_heldBytes += size;
    m_held.push_back(THeld { std::move(packet), from, from ? from->GetLinkSerial() : 0 });
    return 1;
}

void CCommRouter::FreeHeld()
{
    m_held.clear();
    m_heldBytes = 0;
}
