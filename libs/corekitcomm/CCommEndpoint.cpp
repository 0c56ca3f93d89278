/*
 * Runs one named end of a node from opening to closing: it registers with the router, sends to the
 * opposite end and queues what arrives. Ordinary data goes through CCommRouter::Route, while
 * documents go straight to the partner's Deliver. Deliver runs the arrival hook and then stores
 * the packet in a ring, whose byte total and per-link counts have to change together with it. Name
 * and id cannot be set while the end is open, since lookups in the router use them.
 */
#include "corekitcomm/CCommEndpoint.h"

#include <algorithm>
#include <string>

#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"
#include "corekit/xLoopRest.h"
#include "corekitcomm/CCommRouter.h"

CCommEndpoint::CCommEndpoint() = default;

CCommEndpoint::~CCommEndpoint()
{
    CloseEnd();
}

long CCommEndpoint::SetEndName(const char* name)
{
    if (m_open)
        return xErrorf("%s::SetName: the node is open already", EndClassName());
    if (!xCommCheckNodeName(name))
        return 0;
    m_name = name;
    return 1;
}

long CCommEndpoint::SetEndName(const char* prefix, const char* suffix, long number, long a, long b)
{
    if (!prefix)
        return xErrorf("%s::SetName: no name", EndClassName());
    std::string name = prefix;
    if (suffix)
        name += suffix;
    name += std::to_string(number);
    // A zero value adds nothing: 0 and 5 append ":5", just as 5 and 0 do.
    for (long value : { a, b }) {
        if (value != 0) {
            name += ':';
            name += std::to_string(value);
        }
    }
    return SetEndName(name.c_str());
}

long CCommEndpoint::SetEndId(unsigned long id)
{
    if (m_open)
        return xErrorf("%s::SetId: the node is open already", EndClassName());
    m_id = static_cast<uint32_t>(id);
    return 1;
}

long CCommEndpoint::OpenEnd(long type)
{
    if (type != kCommServerEnd && type != kCommClientEnd)
        return xErrorf("%s::InitCommNode: unknown node end %ld (2 server, 3 client)", EndClassName(), type);
    if (m_name.empty())
        return xErrorf("%s::InitCommNode: the node has no name", EndClassName());
    if (m_open)
        return xErrorf("%s::InitCommNode: node \"%s\" is open already", EndClassName(), m_name.c_str());
    // Set before Register because waiting packets are delivered inside that call, and a hook that
    // answers one needs the end open for SendToPeer. A refused registration puts both back.
    m_type = type;
    m_open = true;
    if (!CCommRouter::Get().Register(this)) {
        m_open = false;
        m_type = 0;
        return 0;
    }
    return 1;
}

// May be called on an end that is not open; then it only empties routes and queue. m_nextSerial is
// not reset, so queue numbers go on growing if the end opens again.
void CCommEndpoint::CloseEnd()
{
    if (m_open)
        CCommRouter::Get().Unregister(this);
    m_open = false;
    m_routes.clear();
    ClearQueue();
    m_queueBytes = 0;
    m_queuedLocal = 0;
    m_queuedPerLink.clear();
}

long CCommEndpoint::SendToPeer(const void* data, uint32_t length, uint32_t session)
{
    if (!m_open)
        return xErrorf("%s: node \"%s\" is not initialised", EndClassName(), m_name.c_str());
    long forEnd = m_type == kCommServerEnd ? kCommClientEnd : kCommServerEnd;
    TCommPacketPtr packet = xCommNewNodePacket(m_id, session, forEnd, m_name.c_str(), data, length);
    if (!packet)
        return 0;
    return CCommRouter::Get().Route(this, std::move(packet));
}

CCommEndpoint* CCommEndpoint::LocalPartner() const
{
    if (!m_open)
        return nullptr;
    // Every packet asks: the table is searched again only after an end
    // opened or closed somewhere.
    const CCommRouter& router = CCommRouter::Get();
    // The generation is compared before m_partner is used, so a pointer to an end closed since is
    // not followed. A null result is remembered as well, so a missing partner costs one search per
    // generation.
    if (m_partnerGeneration != router.EndsGeneration()) {
        m_partner = router.Find(m_name.c_str(), m_id, m_type == kCommServerEnd ? kCommClientEnd : kCommServerEnd);
        m_partnerGeneration = router.EndsGeneration();
    }
    return m_partner;
}

long CCommEndpoint::SendDocumentTo(CCommEndpoint* partner, const void* data, uint32_t length, uint32_t session)
{
    if (!m_open || !partner || !partner->TakesDocuments())
        return xErrorf("%s: node \"%s\" has no partner here that takes documents", EndClassName(), m_name.c_str());
    TCommPacketPtr packet = xCommNewDocumentPacket(m_id, session, partner->GetEndType(), m_name.c_str(), data, length);
    if (!packet)
        return 0;
    return partner->Deliver(std::move(packet), nullptr, 0);
}

long CCommEndpoint::SendDocumentTo(CCommEndpoint* partner, std::unique_ptr<CKCBL> document, uint32_t session)
{
    if (!m_open || !partner || !partner->TakesDocuments() || !document)
        return xErrorf("%s: node \"%s\" has no partner here that takes documents", EndClassName(), m_name.c_str());
    // The partner's kept packet is renewed when that works, otherwise a new one is allocated.
    // Either way it has no data of its own; the content travels in the document beside it.
    TCommPacketPtr packet = partner->TakeSparePacket();
    if (!xCommRenewDocumentPacket(packet.get(), m_id, session, partner->GetEndType(), m_name.c_str()))
        packet = xCommNewDocumentPacket(m_id, session, partner->GetEndType(), m_name.c_str(), nullptr, 0);
    if (!packet)
        return 0;
    return partner->Deliver(std::move(packet), nullptr, 0, std::move(document));
}

// Leaves *keep as it is, so by default Deliver queues the packet unchanged.
void CCommEndpoint::OnArrival(TCommPacketPtr&, long*) { }

TCommPacketPtr CCommEndpoint::PacketForLink(SXPacket*, uint64_t, bool* skip)
{
    *skip = false;
    return nullptr;
}

// Returns 1 for a packet that was queued, swallowed or null, and 0 when a bound refuses it. The
// route is learned first, so it stays known even if the packet is then swallowed or dropped.
long CCommEndpoint::Deliver(
    TCommPacketPtr packet, CCommRemoteClient* from, uint64_t fromLink, std::unique_ptr<CKCBL> document)
{
    if (!packet)
        return 1;
    if (from)
        LearnRoute(from);
    long keep = 1;
    OnArrival(packet, &keep);
    if (!keep || !packet)
        return 1;
    // Measured after the hook, which may have replaced the packet. QueueRemoveAt subtracts the
    // size it reads at removal, so a packet must not change size while it is queued.
    size_t size = static_cast<size_t>(packet->GetPacketSize());
    if (m_queuedCount >= kMaxQueuedPackets || m_queueBytes + size > kMaxQueuedBytes)
        return xErrorf("%s: node \"%s\" holds %zu packets (%zu bytes) nobody took; packet dropped", EndClassName(),
            m_name.c_str(), m_queuedCount, m_queueBytes);
    if (m_maxPerLink && QueuedFromLink(fromLink) >= m_maxPerLink)
        return xErrorf("%s: node \"%s\" holds %zu packets from one sender nobody took; packet dropped",
            EndClassName(), m_name.c_str(), m_maxPerLink);
    // Has to come before Queued is called for the new slot: its mask needs a ring that is not
    // empty, and a full ring would hand back the oldest packet's slot.
    if (m_queuedCount == m_ring.size())
        GrowRing();
    m_queueBytes += size;
    ++CountOf(fromLink);
    TQueued& slot = Queued(m_queuedCount++);
    slot.packet = std::move(packet);
    slot.serial = m_nextSerial++;
    slot.link = fromLink;
    slot.document = std::move(document);
    // The main loop does not rest while packets come or go: whoever reads
    // this queue takes a packet a pass.
    xNoteLoopWork();
    return 1;
}

SXPacket* CCommEndpoint::QueueFront()
{
    return m_queuedCount == 0 ? nullptr : Queued(0).packet.get();
}

TCommPacketPtr CCommEndpoint::QueuePop()
{
    return QueueRemoveAt(0);
}

SXPacket* CCommEndpoint::QueueAt(size_t index)
{
    return index < m_queuedCount ? Queued(index).packet.get() : nullptr;
}

TCommPacketPtr CCommEndpoint::QueueRemoveAt(size_t index)
{
    if (index >= m_queuedCount)
        return nullptr;
    TQueued& removed = Queued(index);
    // Packet and link are taken out now because closing the gap overwrites this slot. A document
    // not fetched with QueueTakeDocumentAt before this point is destroyed with the removal.
    TCommPacketPtr packet = std::move(removed.packet);
    const uint64_t link = removed.link;
    removed.document.reset();
    if (link == 0) {
        --m_queuedLocal;
    } else {
        auto counted = m_queuedPerLink.find(link);
        // Dropping the entry at zero keeps the map down to links that have packets waiting.
        if (counted != m_queuedPerLink.end() && --counted->second == 0)
            m_queuedPerLink.erase(counted);
    }
    // Removing the oldest packet only advances the start, which wraps: in a ring of 8, slot 7 is
    // followed by (7 + 1) & 7 = 0.
    if (index == 0) {
        m_queuedFirst = (m_queuedFirst + 1) & (m_ring.size() - 1);
    } else {
        // The later packets close the gap, in their order.
        for (size_t i = index; i + 1 < m_queuedCount; ++i)
            Queued(i) = std::move(Queued(i + 1));
    }
    --m_queuedCount;
    // A drained flood gives its slots back; a queue that stays short keeps them.
    if (m_queuedCount == 0 && m_ring.size() > kKeptRingSlots)
        ClearQueue();
    m_queueBytes -= static_cast<size_t>(packet->GetPacketSize());
    xNoteLoopWork();
    return packet;
}

// Sizes run 8, 16, 32 and so on, as the mask in Queued needs a power of two. The packets are laid
// out from slot 0 in queue order, which is why the start returns to 0.
void CCommEndpoint::GrowRing()
{
    std::vector<TQueued> ring(m_ring.empty() ? kFirstRingSlots : 2 * m_ring.size());
    for (size_t i = 0; i < m_queuedCount; ++i)
        ring[i] = std::move(Queued(i));
    m_ring = std::move(ring);
    m_queuedFirst = 0;
}

void CCommEndpoint::ClearQueue()
{
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<TQueued>().swap(m_ring);
    m_queuedFirst = 0;
    m_queuedCount = 0;
}

size_t& CCommEndpoint::CountOf(uint64_t link)
{
    // The map creates a zero count for a link's first packet. QueuedFromLink searches with find
    // instead, so merely asking leaves no entry behind.
    return link == 0 ? m_queuedLocal : m_queuedPerLink[link];
}

size_t CCommEndpoint::QueuedFromLink(uint64_t link) const
{
    if (link == 0)
        return m_queuedLocal;
    auto counted = m_queuedPerLink.find(link);
    return counted == m_queuedPerLink.end() ? 0 : counted->second;
}

// A binary search that relies on numbers rising from front to back, which removal preserves by
// moving later packets up in order. With 4, 7 and 9 queued, asking for 5 gives position 1.
size_t CCommEndpoint::QueueIndexOfSerial(uint64_t serial) const
{
    size_t low = 0;
    size_t high = m_queuedCount;
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        if (Queued(middle).serial < serial)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

// Moves a known link to the back, so the list runs from least to most recently heard: A, B becomes
// B, A after a packet from A. At kMaxRoutes a new link pushes out the front one.
void CCommEndpoint::LearnRoute(CCommRemoteClient* link)
{
    auto known = std::find(m_routes.begin(), m_routes.end(), link);
    if (known != m_routes.end())
        m_routes.erase(known);
    else if (m_routes.size() >= kMaxRoutes)
        m_routes.erase(m_routes.begin());
    m_routes.push_back(link);
}

// The list holds plain pointers and owns no link, so a link must be forgotten here before its
// object goes away. A link that is not listed changes nothing.
void CCommEndpoint::ForgetRoute(const CCommRemoteClient* link)
{
    m_routes.erase(std::remove(m_routes.begin(), m_routes.end(), link), m_routes.end());
}
