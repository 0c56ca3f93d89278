/*
 * Carries VIVU documents between the node's own content, the queue kept by the endpoint base, and
 * the receive document m_recv. Sending tries to give a partner in this process the document in
 * binary or as an object, and otherwise writes text that goes through Send, past the send callback
 * and the log. OnArrival lets the receive callback change or drop a packet before it is queued.
 * Receiving and peeking both read into m_recv, so each read replaces what the one before left
 * there. SendInit, Send and RecvIncomingFromComm fail until InitCommNode has opened the end.
 */
#include "corekitcomm/CCommNode.h"

#include <cstring>
#include <memory>
#include <string>

#include "corekit/xErrorf.h"

CCommNode::CCommNode() = default;

CCommNode::~CCommNode() = default;

const char* CCommNode::LogModule() const
{
    // Without an object name the log lines go under the end's name.
    return m_objName.empty() ? GetEndName() : m_objName.c_str();
}

// --- set-up -----------------------------------------------------------------------------

long CCommNode::SetLogFileName(const char* name)
{
    if (!name || !*name)
        return xErrorf("CCommNode::SetLogFileName: no file name");
    m_log.SetFileName(name);
    return 1;
}

long CCommNode::SetLog(long on)
{
    m_log.SetOn(on);
    return 1;
}

long CCommNode::SetId(unsigned long id)
{
    return SetEndId(id);
}

long CCommNode::SetName(const char* name)
{
    return SetEndName(name);
}

long CCommNode::SetName(const char* prefix, long number, long a, long b)
{
    return SetEndName(prefix, nullptr, number, a, b);
}

long CCommNode::SetName(const char* prefix, const char* suffix, long number, long a, long b)
{
    return SetEndName(prefix, suffix, number, a, b);
}

long CCommNode::SetObjName(const char* name)
{
    if (!name)
        return xErrorf("CCommNode::SetObjName: no name");
    m_objName = name;
    return 1;
}

long CCommNode::SetObjName(const char* typeCode, const char* subType)
{
    if (!typeCode || !subType)
        return xErrorf("CCommNode::SetObjName: no name");
    // "qj" and "Client" become "qjClient", with nothing put between them.
    m_objName = std::string(typeCode) + subType;
    return 1;
}

long CCommNode::InitCommNode(long type)
{
    if (!OpenEnd(type))
        return 0;
    // This line is written only if the log was given a file name and switched on before
    // InitCommNode.
    m_log.Write(LogModule(), "node \"%s\" id %lu opened as %s end", GetEndName(), GetEndId(),
        type == kCommServerEnd ? "server" : "client");
    return 1;
}

// --- sending ------------------------------------------------------------------------------

long CCommNode::SendInit()
{
    if (!IsEndOpen())
        return xErrorf("CCommNode::SendInit: node \"%s\" is not initialised", GetEndName());
    // This empties the node's own document only. m_recv keeps the packet last read, so a reply can
    // be built while the request is still being looked at.
    Free();
    return 1;
}

// A node with a link filter goes through the router, where the filter reads
// the text form and cuts what a link may not see.
bool CCommNode::CanSendDocuments(CCommEndpoint** partner)
{
    // The document route bypasses Send, so a send callback or the log would miss the packet. IsOn
    // needs a file name as well as the switch: SetLog(1) alone leaves this route open.
    if (m_sendCallback || m_log.IsOn() || m_linkFilter)
        return false;
    *partner = LocalPartner();
    return *partner && (*partner)->TakesDocuments();
}

long CCommNode::SendVIVUPacket()
{
    CCommEndpoint* partner = nullptr;
    // A document that ExportBinary refuses is no error here; it falls through to the text form
    // below. Session 0 is sent while session indexes are off.
    if (CanSendDocuments(&partner) && ExportBinary(m_binary))
        return SendDocumentTo(partner, m_binary.data(), static_cast<uint32_t>(m_binary.size()),
            m_useSession ? m_session : 0);
    long size = 0;
    if (!ExportSize(&size) || size < 0)
        return xErrorf("CCommNode::SendVIVUPacket: the packet of node \"%s\" cannot be written", GetEndName());
    // One byte more than the text for the closing zero: a size of 10 gives a buffer of 11, and
    // Export is told 11.
    std::string text(static_cast<size_t>(size) + 1, '\0');
    long written = 0;
    if (!Export(text.data(), size + 1, &written, 0))
        return xErrorf("CCommNode::SendVIVUPacket: the packet of node \"%s\" cannot be written", GetEndName());
    // The length sent runs up to the first zero byte, so neither the terminator nor unused room in
    // the buffer goes out.
    return Send(text.c_str(), static_cast<long>(std::strlen(text.c_str())));
}

long CCommNode::HandOverVIVUPacket()
{
    CCommEndpoint* partner = nullptr;
    if (CanSendDocuments(&partner)) {
        // An emptied object is looked for here first, then at the partner, and only then is a new
        // one made.
        std::unique_ptr<CKCBL> document = m_spare ? std::move(m_spare) : partner->TakeSpareDocument();
        if (!document)
            document = std::make_unique<CKCBL>();
        // On success the content has moved into the object, so the result of the send is returned
        // at once and there is nothing left to free.
        if (HandOver(*document))
            return SendDocumentTo(partner, std::move(document), m_useSession ? m_session : 0);
        // The content stayed in this node, so the unused object is kept for the next call and
        // SendVIVUPacket sends the document instead.
        m_spare = std::move(document);
    }
    const long sent = SendVIVUPacket();
    // The document is emptied even when the send failed, so a caller that wants to try again must
    // build it anew.
    Free();
    return sent;
}

long CCommNode::SendPacket(const char* text, long length)
{
    // Null text is accepted only with length 0 and then goes out as an empty packet; null with
    // length 5 is refused.
    if ((!text && length != 0) || length < 0)
        return xErrorf("CCommNode::SendPacket: no text for node \"%s\"", GetEndName());
    return Send(text ? text : "", length);
}

long CCommNode::Send(const char* text, long length)
{
    if (!IsEndOpen())
        return xErrorf("CCommNode: node \"%s\" is not initialised", GetEndName());
    char* data = const_cast<char*>(text);
    long keep = 1;
    if (m_sendCallback) {
        m_sendCallback(this, &data, &length, &keep);
        // The callback's text is checked only when the packet is kept, since a swallowed one is
        // not read any more.
        if (keep && ((!data && length != 0) || length < 0))
            return xErrorf("CCommNode: the send callback of node \"%s\" left no text", GetEndName());
    }
    // A packet swallowed by the callback counts as sent for the caller.
    if (!keep)
        return 1;
    // The index is read after the callback, so a callback that calls NewSessionIndex already
    // changes the index of this packet.
    uint32_t session = m_useSession ? m_session : 0;
    if (!SendToPeer(data ? data : "", static_cast<uint32_t>(length), session))
        return 0;
    m_log.Write(LogModule(), "sent packet of %ld bytes, session %u", length, session);
    return 1;
}

// --- receiving ----------------------------------------------------------------------------

bool CCommNode::TakesDocuments() const
{
    // The partner's CanSendDocuments asks this. The receive callback and the log work on packet
    // text, so either one makes the partner send text; a link filter does not matter here, as it
    // acts on outgoing packets only.
    return !m_recvCallback && !m_log.IsOn();
}

std::unique_ptr<CKCBL> CCommNode::TakeSpareDocument()
{
    // The move leaves m_spare null, so the object has one owner; a null result makes the partner
    // create its own.
    return std::move(m_spare);
}

void CCommNode::OnArrival(TCommPacketPtr& packet, long* keep)
{
    SXPacketCNode* node = packet->GetNode();
    uint32_t session = static_cast<uint32_t>(node->GetNodeSessionIndex());
    // Index 5 after 7 is noted, 5 after 5 is not. The packet goes on either way.
    if (m_debugSession && m_anyArrived && session < m_lastArrivedSession)
        m_log.Write(LogModule(), "session index went back from %u to %u", m_lastArrivedSession, session);
    // Recorded before the callback runs, so a packet the callback swallows still counts as the
    // last one arrived.
    m_lastArrivedSession = session;
    m_anyArrived = true;
    if (m_log.IsOn())
        m_log.Write(LogModule(), "received packet of %ld bytes, session %u", node->GetNodeDataSize(), session);
    if (!m_recvCallback)
        return;
    char* original = node->GetNodeDataPtr();
    long originalLength = node->GetNodeDataSize();
    char* text = original;
    long length = originalLength;
    m_recvCallback(this, &text, &length, keep);
    // The same pointer and length mean the text was left alone or edited in place, and the packet
    // already holds the result. The same pointer with another length, say 12 instead of 20, still
    // needs a new packet.
    if (!*keep || (text == original && length == originalLength))
        return;
    if ((!text && length != 0) || length < 0) {
        xErrorf("CCommNode: the receive callback of node \"%s\" left no text", GetEndName());
        *keep = 0;
        return;
    }
    // Id, session, type and name are taken over from the old packet; only the text differs.
    TCommPacketPtr changed = xCommNewNodePacket(static_cast<uint32_t>(node->GetNodeId()), session, node->GetNodeType(),
        node->GetNodeName(), text ? text : "", static_cast<uint32_t>(length));
    // Without a new packet the arrival is dropped, not queued with the text the callback wanted
    // replaced.
    if (!changed) {
        *keep = 0;
        return;
    }
    // The old packet goes only now, because the callback's text may point into it and had to be
    // copied first.
    packet = std::move(changed);
}

long CCommNode::SetLinkFilter(TCommLinkFilter filter, void* user)
{
    m_linkFilter = filter;
    m_linkFilterUser = user;
    return 1;
}

// Null with skip 0 sends the packet as it is, null with skip 1 sends this destination nothing, and
// a packet returned goes in place of the original.
TCommPacketPtr CCommNode::PacketForLink(SXPacket* packet, uint64_t link, bool* skip)
{
    *skip = false;
    if (!m_linkFilter || GetEndType() != kCommServerEnd)
        return nullptr;
    SXPacketCNode* node = packet->GetNode();
    std::string own;
    if (!m_linkFilter(this, link, node->GetNodeDataPtr(), node->GetNodeDataSize(), &own, m_linkFilterUser))
        return nullptr;
    if (own.empty()) {
        *skip = true;
        return nullptr;
    }
    TCommPacketPtr copy = xCommNewNodePacket(static_cast<uint32_t>(node->GetNodeId()),
        static_cast<uint32_t>(node->GetNodeSessionIndex()), node->GetNodeType(), node->GetNodeName(), own.data(),
        static_cast<uint32_t>(own.size()));
    // Without memory for the copy the destination gets nothing rather than
    // what was not meant for it.
    if (!copy)
        *skip = true;
    return copy;
}

// Reads one packet into m_recv for both receiving and peeking; who names the calling method in the
// error. With a document given, m_binary serves as scratch memory for the copy, so its former
// content is lost.
long CCommNode::ReadIntoRecv(SXPacket* packet, CKCBL* document, uint64_t link, const char* who)
{
    SXPacketCNode* node = packet->GetNode();
    // Session and link are set before the read, so they describe this packet even if it does not
    // read.
    m_recvSession = static_cast<uint32_t>(node->GetNodeSessionIndex());
    m_recvLink = link;
    m_recv.Free();
    // A packet without data reads as an empty document and succeeds.
    const long size = node->GetNodeDataSize();
    // A packet still queued keeps its document: a peek reads a copy of it.
    const long read = document              ? (document->ExportBinary(m_binary)
                                                  && m_recv.ImportBinary(m_binary.data(), static_cast<long>(m_binary.size())))
        : size <= 0                         ? 1
        : packet->IsDocument()              ? m_recv.ImportBinary(node->GetNodeDataPtr(), size)
                                            : m_recv.Import(node->GetNodeDataPtr(), size);
    if (!read) {
        const char* reason = glb ? glb->error.GetError(nullptr) : nullptr;
        // The reason may lie in the current error, which xErrorf is about to replace, so it is
        // copied first.
        std::string copy = reason ? reason : "";
        return xErrorf("CCommNode::%s: the packet of node \"%s\" does not read: %s", who, GetEndName(), copy.c_str());
    }
    return 1;
}

long CCommNode::SetMaxWaitingPerLink(unsigned long packets)
{
    SetMaxQueuedPerLink(packets);
    return 1;
}

long CCommNode::IsDataAvailable()
{
    return QueuedCount() > 0 ? 1 : 0;
}

long CCommNode::RecvVIVUPacket()
{
    if (QueuedCount() == 0)
        return xErrorf("CCommNode::RecvVIVUPacket: no packet waits on node \"%s\"", GetEndName());
    // Link and document belong to the queue entry and must be fetched before QueuePop removes it.
    const uint64_t link = QueueLinkAt(0);
    std::unique_ptr<CKCBL> document = QueueTakeDocumentAt(0);
    TCommPacketPtr packet = QueuePop();
    if (document) {
        SXPacketCNode* node = packet->GetNode();
        m_recvSession = static_cast<uint32_t>(node->GetNodeSessionIndex());
        m_recvLink = link;
        // The content moves into m_recv without an export and import. The emptied object and the
        // packet are then kept for reuse.
        m_recv.TakeOver(*document);
        m_spare = std::move(document);
        KeepSparePacket(std::move(packet));
        return 1;
    }
    // A packet that does not read is gone all the same: it never will.
    return ReadIntoRecv(packet.get(), nullptr, link, "RecvVIVUPacket");
}

void CCommNode::RecvVIVUFree()
{
    // Session index and link of the last read stay readable after this.
    m_recv.Free();
}

// --- peeking --------------------------------------------------------------------------------

long CCommNode::SnoopSetSnooping(long on)
{
    m_snooping = on != 0;
    // Switching peeking off resets the cursor too, and forgets the packet last peeked at.
    m_snoopNext = 0;
    m_haveSnooped = false;
    return 1;
}

long CCommNode::FindSnoopIndex(size_t* index) const
{
    *index = QueueIndexOfSerial(m_snoopNext);
    return *index < QueuedCount() ? 1 : 0;
}

long CCommNode::SnoopIsDataAvailable()
{
    size_t index = 0;
    return m_snooping && FindSnoopIndex(&index) ? 1 : 0;
}

long CCommNode::SnoopRecvVIVUPacket()
{
    if (!m_snooping)
        return xErrorf("CCommNode::SnoopRecvVIVUPacket: peeking is off on node \"%s\"", GetEndName());
    size_t index = 0;
    if (!FindSnoopIndex(&index))
        return xErrorf("CCommNode::SnoopRecvVIVUPacket: no packet to peek at on node \"%s\"", GetEndName());
    uint64_t serial = QueueSerialAt(index);
    // The cursor is a serial, not a position, so it keeps its place when packets leave the queue:
    // after serial 7 it stands at 8, wherever that is. It moves before the read, so a packet that
    // does not read is passed over and can still be deleted.
    m_snoopNext = serial + 1;
    m_snooped = serial;
    m_haveSnooped = true;
    return ReadIntoRecv(QueueAt(index), QueueDocumentAt(index), QueueLinkAt(index), "SnoopRecvVIVUPacket");
}

long CCommNode::SnoopDeletePacket()
{
    if (!m_haveSnooped)
        return xErrorf("CCommNode::SnoopDeletePacket: no packet was peeked at on node \"%s\"", GetEndName());
    // Cleared first, so a second call without a new peek fails.
    m_haveSnooped = false;
    size_t index = QueueIndexOfSerial(m_snooped);
    // The search can land on another packet when the peeked one is gone: if 7 was received and 8
    // is found, the serials differ and 8 stays queued.
    if (index < QueuedCount() && QueueSerialAt(index) == m_snooped)
        QueueRemoveAt(index);
    // Taken already by a receiver in the meantime: nothing left to do.
    return 1;
}

void CCommNode::SnoopFreeVIVU()
{
    m_recv.Free();
}

// --- session indexes and callbacks ----------------------------------------------------------

long CCommNode::SetUseSessionIndex(long on)
{
    m_useSession = on != 0;
    return 1;
}

unsigned long CCommNode::NewSessionIndex()
{
    // The index advances even while session indexes are off, though packets carry it only when
    // they are on. The first call gives 1, and after 4294967295 it wraps to 0.
    return ++m_session;
}

unsigned long CCommNode::GetSessionIndex() const
{
    // The arrival index is set in OnArrival, so it can belong to a packet still queued;
    // GetRecvSessionIndex tells that of the packet last read.
    return m_useSession ? m_session : m_lastArrivedSession;
}

long CCommNode::SetDebugSessionIndex(long on)
{
    m_debugSession = on != 0;
    return 1;
}

long CCommNode::SetPacketCallbackSend(TCommNodeCallback callback)
{
    m_sendCallback = callback;
    return 1;
}

long CCommNode::SetPacketCallbackRecv(TCommNodeCallback callback)
{
    m_recvCallback = callback;
    return 1;
}

// --- packets from the caller -----------------------------------------------------------------

SXPacket* CCommNode::BuildPacket(
    long kind, unsigned long id, const char* name, long type, unsigned long session, const char* text, long length)
{
    if (kind != kCommPacketNode) {
        xErrorf("CCommNode::BuildPacket: packet kind %ld (only node packets, 2, can be built)", kind);
        return nullptr;
    }
    if (length < 0 || (!text && length != 0)) {
        xErrorf("CCommNode::BuildPacket: no text");
        return nullptr;
    }
    // Release hands the memory to the caller; a packet that could not be made comes back as null.
    return xCommNewNodePacket(static_cast<uint32_t>(id), static_cast<uint32_t>(session), type, name, text ? text : "",
        static_cast<uint32_t>(length))
        .release();
}

long CCommNode::RecvIncomingFromComm(SXPacket* packet)
{
    if (!packet)
        return xErrorf("CCommNode::RecvIncomingFromComm: no packet");
    if (!IsEndOpen())
        return xErrorf("CCommNode::RecvIncomingFromComm: node \"%s\" is not initialised", GetEndName());
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(packet);
    // The size is read from the packet's own header at byte 4, so the caller's memory must really
    // hold that many bytes.
    uint32_t size = xCommGet32(bytes + 4);
    // The check comes before GetNode and the name comparison, which read fields inside the packet.
    if (!xCommCheckPacket(bytes, size, kCommHardMaxPacket))
        return 0;
    SXPacketCNode* node = packet->GetNode();
    if (!node)
        return xErrorf("CCommNode::RecvIncomingFromComm: not a node packet");
    // The type must be that of this end: one opened as client, 3, takes only packets of type 3. Id
    // and name must match too.
    if (node->GetNodeType() != GetEndType() || node->GetNodeId() != GetEndId()
        || std::strcmp(node->GetNodeName(), GetEndName()) != 0)
        return xErrorf("CCommNode::RecvIncomingFromComm: the packet is for node \"%s\" id %lu, not for this node",
            node->GetNodeName(), node->GetNodeId());
    // The queue gets a copy, so the caller still owns its packet and must free it.
    TCommPacketPtr copy = xCommCopyPacket(packet);
    if (!copy)
        return 0;
    return Deliver(std::move(copy), nullptr, 0);
}
