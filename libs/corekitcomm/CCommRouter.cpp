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
    TellLinks(end, true);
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
    auto it = std::find(m_ends.begin(), m_ends.end(), end);
    if (it == m_ends.end())
        return;
    m_ends.erase(it);
    TellLinks(end, false);
}

void CCommRouter::TellLinks(CCommEndpoint* end, bool opened)
{
    // Only client ends: a server end finds its partners by them, while a
    // client end has one partner and reaches it by what it heard or by the
    // newest link.
    if (end->GetEndType() != kCommClientEnd)
        return;
    for (CCommRemoteClient* link : m_links)
        link->SendEndNotice(static_cast<uint32_t>(end->GetEndId()), end->GetEndType(), end->GetEndName(), opened);
}

void CCommRouter::AddLink(CCommRemoteClient* link)
{
    if (HasLink(link))
        return;
    m_links.push_back(link);
    // The peer hears of the client ends open here before anything else.
    for (CCommEndpoint* end : m_ends)
        if (end->GetEndType() == kCommClientEnd)
            link->SendEndNotice(static_cast<uint32_t>(end->GetEndId()), end->GetEndType(), end->GetEndName(), true);
}

void CCommRouter::RemoveLink(CCommRemoteClient* link)
{
    m_links.erase(std::remove(m_links.begin(), m_links.end(), link), m_links.end());
    m_peerClients.erase(link);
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

std::vector<CCommRemoteClient*> CCommRouter::PartnerLinks(CCommEndpoint* from) const
{
    std::vector<CCommRemoteClient*> links;
    for (CCommRemoteClient* link : from->GetRoutes())
        if (HasLink(link))
            links.push_back(link);
    const TEndKey key(static_cast<uint32_t>(from->GetEndId()), from->GetEndName());
    for (CCommRemoteClient* link : m_links) {
        auto known = m_peerClients.find(link);
        if (known != m_peerClients.end() && known->second.count(key)
            && std::find(links.begin(), links.end(), link) == links.end())
            links.push_back(link);
    }
    return links;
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
    if (from->GetEndType() == kCommServerEnd) {
        // Client ends in several processes: each link to one gets the
        // packet; a link that fails is broken and drops out on its own.
        std::vector<CCommRemoteClient*> links = PartnerLinks(from);
        if (!links.empty()) {
            long sent = 0;
            for (CCommRemoteClient* link : links)
                if (HasLink(link) && link->SendNodePacket(packet.get()))
                    ++sent;
            return sent ? 1 : 0;
        }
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

long CCommRouter::NoticeFromLink(CCommRemoteClient* link, SXPacketCNode* notice)
{
    if (!notice || notice->GetNodeType() != kCommClientEnd || !HasLink(link))
        return 1;
    TEndKey key(static_cast<uint32_t>(notice->GetNodeId()), notice->GetNodeName());
    if (notice->GetNodeSessionIndex() == 1) {
        std::set<TEndKey>& known = m_peerClients[link];
        if (known.size() >= kMaxKnownEndsPerLink && !known.count(key))
            return 0;
        known.insert(std::move(key));
        return 1;
    }
    auto known = m_peerClients.find(link);
    if (known != m_peerClients.end())
        known->second.erase(key);
    // The partner over there is gone: what it sent no longer shows the way.
    if (CCommEndpoint* server = Find(notice->GetNodeName(), key.first, kCommServerEnd))
        server->ForgetRoute(link);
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
