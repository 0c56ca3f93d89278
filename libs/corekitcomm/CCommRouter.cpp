/*
 * Carries node packets between ends by two entries: Route takes what a local end sends, FromLink
 * what a link brings. Both look first for an open end with the name, id and kind written in the
 * packet; only Route may then choose a link, and either may leave the packet in m_held. Register
 * hands held packets to the end they name, while RemoveLink and ExpireHeld discard them. The
 * counts in m_shares and m_heldBytesOfLinks mirror m_held, so an entry leaves the queue only after
 * Unshare, except in FreeHeld, which resets all three.
 */
#include "corekitcomm/CCommRouter.h"

#include <algorithm>
#include <cstring>

#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"
#include "corekitcomm/CCommEndpoint.h"
#include "corekitcomm/CCommRemoteClient.h"
#include "corekitcomm/xCommState.h"

CCommRouter& CCommRouter::Get()
{
    // Never destroyed: ends and links may outlive static destruction.
    static CCommRouter* router = new CCommRouter;
    return *router;
}

// The name, id and kind are those of the end looked for. Register refuses a second end with the
// same three, so the first match is the only one.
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
    // The end enters the table before any held packet is delivered, so that callbacks run by those
    // deliveries can already find it.
    m_ends.push_back(end);
    ++m_endsGeneration;
    TellLinks(end, true);
    ExpireHeld();
    // Packets that waited for this end, in the order they came; taken out
    // first, because delivering them runs callbacks that may send.
    std::vector<THeld> waiting;
    for (auto it = m_held.begin(); it != m_held.end();) {
        SXPacketCNode* node = it->packet->GetNode();
        if (node->GetNodeType() == end->GetEndType() && node->GetNodeId() == end->GetEndId()
            && std::strcmp(node->GetNodeName(), end->GetEndName()) == 0) {
            // Comes before the move, because Unshare reads the size from the packet still in the
            // entry.
            Unshare(*it);
            waiting.push_back(std::move(*it));
            it = m_held.erase(it);
        } else {
            ++it;
        }
    }
    for (THeld& held : waiting) {
        // A delivery can close the end. The packets left in the vector are then dropped; they are
        // already out of m_held and its counts.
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
    // An end that is not in the table changes nothing, so a repeated call sends the peers no
    // second closing notice.
    if (it == m_ends.end())
        return;
    m_ends.erase(it);
    ++m_endsGeneration;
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
    // The link leaves the table first, so HasLink already denies it during the rest. Afterwards no
    // route, known client end or held entry refers to it.
    m_links.erase(std::remove(m_links.begin(), m_links.end(), link), m_links.end());
    m_peerClients.erase(link);
    for (CCommEndpoint* end : m_ends)
        end->ForgetRoute(link);
    // What the link brought for ends that never came goes with it.
    for (auto it = m_held.begin(); it != m_held.end();) {
        if (it->from == link) {
            Unshare(*it);
            it = m_held.erase(it);
        } else {
            ++it;
        }
    }
}

bool CCommRouter::HasLink(const CCommRemoteClient* link) const
{
    return link && std::find(m_links.begin(), m_links.end(), link) != m_links.end();
}

// Tries the routes the end has learned, from the back of its list, and then the newest link.
// GetNeverRouteNodeFromServer bars a link to a server end only in that second search; a learned
// route is used regardless.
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
    // Only client ends are recorded in m_peerClients, so id and name are enough to recognise the
    // partner of a server end.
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
        bool skip = false;
        // PacketForLink may give a packet to use in place of the original, or set skip, which
        // counts as success with nothing delivered. Serial 0 stands for this process.
        TCommPacketPtr own = from->PacketForLink(packet.get(), 0, &skip);
        if (skip)
            return 1;
        if (!partner->Deliver(own ? std::move(own) : std::move(packet), nullptr, 0))
            return 0;
        return 1;
    }
    if (from->GetEndType() == kCommServerEnd) {
        // Client ends in several processes: each link to one gets the
        // packet; a link that fails is broken and drops out on its own.
        std::vector<CCommRemoteClient*> links = PartnerLinks(from);
        if (!links.empty()) {
            long sent = 0;
            for (CCommRemoteClient* link : links) {
                // The list is a copy, so a link that left the table while an earlier one was being
                // sent to is passed over before its pointer is used.
                if (!HasLink(link))
                    continue;
                bool skip = false;
                TCommPacketPtr own = from->PacketForLink(packet.get(), link->GetLinkSerial(), &skip);
                // One success is enough: with three links of which two fail, sent is 1 and Route
                // returns 1. If all fail it returns 0, and the packet is not held.
                if (skip || link->SendNodePacket(own ? own.get() : packet.get()))
                    ++sent;
            }
            return sent ? 1 : 0;
        }
    }
    // Reached by client ends, and by server ends for which no partner link is known; the packet
    // goes over one link only.
    if (CCommRemoteClient* link = ChooseLink(from)) {
        bool skip = false;
        TCommPacketPtr own = from->PacketForLink(packet.get(), link->GetLinkSerial(), &skip);
        return skip ? 1 : link->SendNodePacket(own ? own.get() : packet.get());
    }
    // Held for a partner that opens in this process.
    bool skip = false;
    if (TCommPacketPtr own = from->PacketForLink(packet.get(), 0, &skip))
        packet = std::move(own);
    if (skip)
        return 1;
    if (!Hold(std::move(packet), nullptr))
        return xErrorf("CCommNode: node \"%s\" has no partner and %zu packets of this process wait already",
            from->GetEndName(), HeldCountFrom(0));
    return 1;
}

// A packet from a link is delivered here or held in that link's share; it is never passed on to
// another link.
long CCommRouter::FromLink(CCommRemoteClient* link, TCommPacketPtr packet)
{
    SXPacketCNode* node = packet->GetNode();
    if (CCommEndpoint* end = Find(node->GetNodeName(), static_cast<uint32_t>(node->GetNodeId()), node->GetNodeType()))
        return end->Deliver(std::move(packet), link, link->GetLinkSerial());
    if (!Hold(std::move(packet), link))
        return xErrorf("Comm: %zu packets of this link for nodes that do not exist wait already",
            HeldCountFrom(link->GetLinkSerial()));
    return 1;
}

long CCommRouter::NoticeFromLink(CCommRemoteClient* link, SXPacketCNode* notice)
{
    // Such notices are ignored with 1, so they do not cost the peer its link. Requiring a
    // registered link also means RemoveLink will later erase the entry made below.
    if (!notice || notice->GetNodeType() != kCommClientEnd || !HasLink(link))
        return 1;
    TEndKey key(static_cast<uint32_t>(notice->GetNodeId()), notice->GetNodeName());
    if (notice->GetNodeSessionIndex() == 1) {
        std::set<TEndKey>& known = m_peerClients[link];
        // A name already known passes even when the set is full: with 4096 ends known, repeating
        // one returns 1, while a new one returns 0.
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
    // Runs before the share is looked up, because expiry may erase an emptied share and would
    // leave the reference below dangling.
    ExpireHeld();
    const TCommLimits& limits = xCommState().limits;
    const uint64_t source = from ? from->GetLinkSerial() : 0;
    const size_t size = static_cast<size_t>(packet->GetPacketSize());
    TShare& share = m_shares[source];
    // A byte limit may be filled exactly: with a limit of 1000 and 900 held, a packet of 100 is
    // kept and one of 101 refused. The total over all links does not restrict this process's own
    // packets.
    if (share.packets >= limits.heldPacketsPerSource || share.bytes + size > limits.heldBytesPerSource
        || (from && m_heldBytesOfLinks + size > limits.heldBytesOfLinks)) {
        // The lookup may just have created this share; a refused source must not leave an empty
        // entry behind.
        if (share.packets == 0)
            m_shares.erase(source);
        return 0;
    }
    ++share.packets;
    share.bytes += size;
    if (from)
        m_heldBytesOfLinks += size;
    m_held.push_back(THeld { std::move(packet), from, source, static_cast<uint32_t>(xGetTime()) });
    return 1;
}

// Subtracts what Hold added, reading the size from the packet again, so a packet must keep its
// size while it is held.
void CCommRouter::Unshare(const THeld& held)
{
    const size_t size = static_cast<size_t>(held.packet->GetPacketSize());
    auto share = m_shares.find(held.fromLink);
    if (share != m_shares.end()) {
        --share->second.packets;
        share->second.bytes -= size;
        if (share->second.packets == 0)
            m_shares.erase(share);
    }
    if (held.fromLink != 0)
        m_heldBytesOfLinks -= size;
}

void CCommRouter::ExpireHeld()
{
    const uint32_t now = static_cast<uint32_t>(xGetTime());
    const uint32_t lifetime = xCommState().limits.heldLifetimeMs;
    // The front entry is the oldest, so the first one still within its lifetime ends the search.
    // The unsigned difference stays right when the 32-bit clock wraps.
    while (!m_held.empty() && static_cast<uint32_t>(now - m_held.front().since) > lifetime) {
        Unshare(m_held.front());
        m_held.pop_front();
    }
}

size_t CCommRouter::HeldCountFrom(uint64_t fromLink) const
{
    auto share = m_shares.find(fromLink);
    return share == m_shares.end() ? 0 : share->second.packets;
}

void CCommRouter::FreeHeld()
{
    m_held.clear();
    m_shares.clear();
    m_heldBytesOfLinks = 0;
}
