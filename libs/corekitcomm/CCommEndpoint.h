#pragma once
#include "corekit/xExport.h"
COREKITCOMM_PUBLIC_BEGIN
// One end of a named node: the part of a comm node (and of the time-
// difference client and server) that is named, paired and queued. Ends of
// the same name and id and of opposite kinds (server end 2, client end 3)
// pair up: in this process when both exist here, otherwise across links. A
// client end sends over the link its packets last came on. A server end, which
// may have client ends in several processes, sends over every link whose peer
// has its partner: the partner's packets came on it, or the peer told of the
// partner when it opened (the library tells the peer of every link of each
// client end that opens or closes, so a client end that never sends is
// reached all the same). An end with no partner known anywhere sends over the
// newest link that carries node packets and does not refuse the guess
// (CCommRemoteClient::SetNeverRouteNode_From_Server); with none, its packets
// are held until the partner opens here.
//
// Packets reach an end whole, once and in the order they were sent. A packet
// is delivered the moment it arrives (inside the sender's call in this
// process, inside the link's handler across a link): the end's receive hook
// runs first and may swallow it, then it joins the end's queue.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "corekit/CKCBL.h"
#include "corekitcomm/SXPacket.h"

class CCommRemoteClient;

class CCommEndpoint {
public:
    CCommEndpoint();
    CCommEndpoint(const CCommEndpoint&) = delete;
    CCommEndpoint& operator=(const CCommEndpoint&) = delete;
    virtual ~CCommEndpoint();

    // Names: prefix, suffix and number joined ("qj" ":playerNode" 7 gives
    // "qj:playerNode7"); the two further values, when not 0, follow as
    // ":value". Only before the end is opened.
    long SetEndName(const char* name);
    long SetEndName(const char* prefix, const char* suffix, long number, long a, long b);
    const char* GetEndName() const { return m_name.c_str(); }
    long SetEndId(unsigned long id);
    unsigned long GetEndId() const { return m_id; }
    long GetEndType() const { return m_type; }

    // Registers the end (kCommServerEnd or kCommClientEnd); packets that
    // waited for it are delivered now. Refused while an end of the same
    // name, id and kind exists in the process.
    long OpenEnd(long type);
    void CloseEnd();
    bool IsEndOpen() const { return m_open; }

    // Sends data to the other end, stamped with the session index.
    long SendToPeer(const void* data, uint32_t length, uint32_t session);
    // The other end when it is open in this process, else null.
    CCommEndpoint* LocalPartner() const;
    // Hands a document in its binary form (CKCBL::ExportBinary) to the other
    // end in this process, which must take documents.
    long SendDocumentTo(CCommEndpoint* partner, const void* data, uint32_t length, uint32_t session);
    // Hands a whole document (given up by the sender) to the other end in
    // this process, which must take documents; it waits beside its packet
    // (QueueDocumentAt) until the receiver takes it.
    long SendDocumentTo(CCommEndpoint* partner, std::unique_ptr<CKCBL> document, uint32_t session);
    // Whether packets for this end may come as documents instead of text:
    // only an end that never shows a packet's text to anyone (no hook that
    // reads it, no log) takes them.
    virtual bool TakesDocuments() const { return false; }
    // An empty document object the end keeps from documents it took, which
    // the partner that hands it documents may have back; null when none.
    virtual std::unique_ptr<CKCBL> TakeSpareDocument() { return nullptr; }
    // The packet of a document this end took, kept for the partner's next
    // document (which then allocates no packet); null when none.
    TCommPacketPtr TakeSparePacket() { return std::move(m_sparePacket); }
    void KeepSparePacket(TCommPacketPtr packet) { m_sparePacket = std::move(packet); }

    // What one destination of a packet this end sends gets: link is the
    // link's GetLinkSerial, 0 for the partner in this process. Null keeps the
    // packet as it is; a packet replaces it for that destination only; *skip
    // set leaves that destination out. The default keeps every packet.
    virtual TCommPacketPtr PacketForLink(SXPacket* packet, uint64_t link, bool* skip);

    // Called by the router with a packet for this end; 0 when the queue is
    // full (the packet is dropped). from is the link it came on (null when
    // from this process or from a link that is gone); fromLink that link's
    // number (GetLinkSerial), 0 for a packet of this process.
    long Deliver(TCommPacketPtr packet, CCommRemoteClient* from, uint64_t fromLink,
        std::unique_ptr<CKCBL> document = nullptr);

    size_t QueuedCount() const { return m_queuedCount; }
    // The oldest queued packet (still queued), or null.
    SXPacket* QueueFront();
    TCommPacketPtr QueuePop();
    // Queued packets by position, oldest first, and removal by position.
    SXPacket* QueueAt(size_t index);
    TCommPacketPtr QueueRemoveAt(size_t index);
    // The document handed over with a queued packet (a document packet
    // without data), null for any other packet; the queue keeps owning it.
    CKCBL* QueueDocumentAt(size_t index) { return Queued(index).document.get(); }
    std::unique_ptr<CKCBL> QueueTakeDocumentAt(size_t index) { return std::move(Queued(index).document); }
    // Each queued packet has a number that grows with arrival.
    uint64_t QueueSerialAt(size_t index) const { return Queued(index).serial; }
    // The number of the link a queued packet came on, 0 when from this process.
    uint64_t QueueLinkAt(size_t index) const { return Queued(index).link; }

    // The links packets for this end came on, the latest last.
    const std::vector<CCommRemoteClient*>& GetRoutes() const { return m_routes; }
    void ForgetRoute(const CCommRemoteClient* link);
    static constexpr size_t kMaxRoutes = 1024;

    // Bounds of the receive queue.
    static constexpr size_t kMaxQueuedPackets = 65536;
    static constexpr size_t kMaxQueuedBytes = 64u << 20;
    // At most this many queued packets from one link (or from this process);
    // 0, the default: only the bounds above. A packet beyond it is dropped
    // and its delivery fails, which ends a link as a flooding peer and fails
    // a send of this process.
    void SetMaxQueuedPerLink(size_t packets) { m_maxPerLink = packets; }
    size_t QueuedFromLink(uint64_t link) const;
    // The position of the oldest queued packet whose number is at least
    // serial (QueuedCount when none); queue numbers only grow, so this is a
    // search, not a walk.
    size_t QueueIndexOfSerial(uint64_t serial) const;

protected:
    // A packet arrives: set *keep to 0 to swallow it; the packet may be
    // replaced. Runs before the packet joins the queue.
    virtual void OnArrival(TCommPacketPtr& packet, long* keep);
    // The hook's owner name for errors ("CCommNode", ...).
    virtual const char* EndClassName() const { return "CCommEndpoint"; }

private:
    void LearnRoute(CCommRemoteClient* link);
    size_t& CountOf(uint64_t link);

    struct TQueued {
        TCommPacketPtr packet;
        uint64_t serial = 0;
        uint64_t link = 0;
        std::unique_ptr<CKCBL> document;
    };
    // The queue is a ring of slots, a power of two of them: a packet that
    // comes and goes at once, as most do, touches one slot and allocates
    // nothing. A slot past the queue holds nothing.
    TQueued& Queued(size_t index) { return m_ring[(m_queuedFirst + index) & (m_ring.size() - 1)]; }
    const TQueued& Queued(size_t index) const { return m_ring[(m_queuedFirst + index) & (m_ring.size() - 1)]; }
    void GrowRing();
    void ClearQueue();
    static constexpr size_t kFirstRingSlots = 8;
    static constexpr size_t kKeptRingSlots = 1024;

    std::string m_name;
    uint32_t m_id = 0;
    long m_type = 0;
    bool m_open = false;
    std::vector<CCommRemoteClient*> m_routes;
    std::vector<TQueued> m_ring;
    size_t m_queuedFirst = 0;
    size_t m_queuedCount = 0;
    TCommPacketPtr m_sparePacket;
    // The partner LocalPartner found, good while the router's table of ends
    // is of generation m_partnerGeneration (0: never looked up).
    mutable CCommEndpoint* m_partner = nullptr;
    mutable uint64_t m_partnerGeneration = 0;
    size_t m_queueBytes = 0;
    size_t m_maxPerLink = 0;
    // Queued packets by the link they came on; those of this process apart,
    // as they are the many.
    size_t m_queuedLocal = 0;
    std::unordered_map<uint64_t, size_t> m_queuedPerLink;
    uint64_t m_nextSerial = 0;
};

COREKITCOMM_PUBLIC_END
