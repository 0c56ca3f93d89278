#pragma once
#include "corekit/xExport.h"
COREKITCOMM_PUBLIC_BEGIN
// A comm node: one end of a named node over which VIVU packets travel. The
// node is itself the VIVU document of the packet being built; a second one
// inside it (GetRecvKCBL) holds the packet last received. Ends of the same
// name and id, one client end (3) and one server end (2), pair up in this
// process or across a link that carries node packets; packets arrive whole,
// once and in the order they were sent.
//
//   node.SetId(0); node.SetName("qj", ":playerNode", 1234, 0, 0);
//   node.SetObjName("qj", "Client"); node.InitCommNode(3);
//   node.SendInit(); node.NewItem("Seat", KLONG, 2, KEND); node.SendVIVUPacket();
//   if (node.IsDataAvailable() && node.RecvVIVUPacket()) {
//       node.GetRecvKCBL()->FindItem("Seat"); ... node.RecvVIVUFree(); }
//
// A packet for a partner in this process goes as a copy of the document in
// its binary form instead of text, when neither end shows its text to
// anyone (send or receive hook, log) and every item would read back from
// the text as it is; the receiver then gets exactly the items it would have
// read from the text. Each receive builds the receive document anew from
// the packet, so a receiver's changes touch neither the sender's document
// nor a packet still queued.
//
// Peeking: after SnoopSetSnooping(1) the snoop cursor stands at the oldest
// queued packet; SnoopRecvVIVUPacket reads the packet under the cursor into
// the receive document without taking it and moves the cursor on;
// SnoopDeletePacket takes the packet last peeked out of the queue. Every
// SnoopSetSnooping(1) puts the cursor back to the oldest packet. Each peek
// and each removal finds its packet by search, so a pass over a long queue
// stays linear.

#include <cstdint>
#include <memory>
#include <string>

#include "corekit/CKCBL.h"
#include "corekitcomm/CCommEndpoint.h"
#include "corekitcomm/CCommLogFile.h"

class CCommNode;

// Called for each packet the node sends (before it leaves) and receives
// (before it is queued), with keep 1; 0 swallows the packet. The text may be
// pointed elsewhere (the node copies it); the result is not used.
using TCommNodeCallback = long (*)(CCommNode* node, char** text, long* length, long* keep);

// Called for each destination of a packet a server end sends (link: the
// link's GetLinkSerial, 0 for the partner in this process) with the packet's
// text: 1 with *out holding that destination's own text (empty: it gets
// nothing), 0 to send the packet as it is.
using TCommLinkFilter = long (*)(CCommNode* node, uint64_t link, const char* text, long length, std::string* out,
    void* user);

class CCommNode : public CKCBL, private CCommEndpoint {
public:
    CCommNode();
    ~CCommNode() override;

    long SetLogFileName(const char* name);
    long SetLog(long on);
    long SetId(unsigned long id);
    unsigned long GetId() const { return GetEndId(); }
    long SetName(const char* name);
    long SetName(const char* prefix, long number, long a, long b);
    long SetName(const char* prefix, const char* suffix, long number, long a, long b);
    const char* GetName() const { return GetEndName(); }
    long SetObjName(const char* name);
    long SetObjName(const char* typeCode, const char* subType);
    const char* GetObjName() const { return m_objName.c_str(); }
    // 3 client end, 2 server end.
    long InitCommNode(long type);
    long GetNodeType() const { return GetEndType(); }

    // Sending: SendInit empties the document, the caller adds items, then
    // SendVIVUPacket sends its text. SendPacket sends stored text as it is.
    long SendInit();
    long SendVIVUPacket();
    // Sends the document as SendVIVUPacket does and gives it up: afterwards
    // it is empty, as after SendInit. A partner in this process that
    // SendVIVUPacket would give a copy gets the document itself instead.
    long HandOverVIVUPacket();
    long SendPacket(const char* text, long length);

    long IsDataAvailable();
    long RecvVIVUPacket();
    void RecvVIVUFree();
    CKCBL* GetRecvKCBL() { return &m_recv; }
    // Session index of the packet last read into the receive document.
    unsigned long GetRecvSessionIndex() const { return m_recvSession; }
    // The link that packet came on (its GetLinkSerial), 0 when it came from
    // this process: who sent a request is known by the link, not by what the
    // packet says.
    uint64_t GetRecvLink() const { return m_recvLink; }

    // At most this many received packets from one link (or from this
    // process) wait at a time; beyond it a packet is dropped and its
    // delivery fails (a link that floods is closed, a sender of this process
    // gets the error). 0, the default, leaves only the node's overall bounds.
    long SetMaxWaitingPerLink(unsigned long packets);

    long SnoopSetSnooping(long on);
    long SnoopIsDataAvailable();
    long SnoopRecvVIVUPacket();
    long SnoopDeletePacket();
    void SnoopFreeVIVU();

    // With session indexes on, sent packets carry the node's index, which
    // NewSessionIndex advances (receivers use it to tell rounds apart).
    long SetUseSessionIndex(long on);
    unsigned long NewSessionIndex();
    // The node's own index when it stamps its packets, else the index of the
    // last packet it received.
    unsigned long GetSessionIndex() const;
    // On (the default), a received packet whose index is lower than the one
    // before is noted in the node's log.
    long SetDebugSessionIndex(long on);

    long SetPacketCallbackSend(TCommNodeCallback callback);
    // Gives each destination its own copy of what this node sends (server
    // ends only; a private item reaches only its player). user is passed on.
    long SetLinkFilter(TCommLinkFilter filter, void* user);
    long SetPacketCallbackRecv(TCommNodeCallback callback);

    // A node packet made by the caller (kind 2 only), freed by the caller
    // with xFreeMem; null with the reason in the current error.
    static SXPacket* BuildPacket(
        long kind, unsigned long id, const char* name, long type, unsigned long session, const char* text, long length);
    // Queues a copy of the packet as if it had arrived at this node (its
    // receive callback runs first); the packet must be for this node.
    long RecvIncomingFromComm(SXPacket* packet);

private:
    void OnArrival(TCommPacketPtr& packet, long* keep) override;
    bool TakesDocuments() const override;
    std::unique_ptr<CKCBL> TakeSpareDocument() override;
    TCommPacketPtr PacketForLink(SXPacket* packet, uint64_t link, bool* skip) override;
    const char* EndClassName() const override { return "CCommNode"; }
    long Send(const char* text, long length);
    long ReadIntoRecv(SXPacket* packet, CKCBL* document, uint64_t link, const char* who);
    bool CanSendDocuments(CCommEndpoint** partner);
    long FindSnoopIndex(size_t* index) const;
    const char* LogModule() const;

    CKCBL m_recv;
    // The binary form of the packet being sent, kept for its memory.
    std::string m_binary;
    // An empty document object kept from a packet taken over, for the next
    // document this node or its partner hands over: in a stream of packets
    // one way the objects and the memory their content had go round between
    // the two ends instead of being made and freed for every packet.
    std::unique_ptr<CKCBL> m_spare;
    std::string m_objName;
    CCommLogFile m_log;
    TCommNodeCallback m_sendCallback = nullptr;
    TCommNodeCallback m_recvCallback = nullptr;
    TCommLinkFilter m_linkFilter = nullptr;
    void* m_linkFilterUser = nullptr;
    bool m_useSession = false;
    bool m_debugSession = true;
    uint32_t m_session = 0;
    uint32_t m_lastArrivedSession = 0;
    bool m_anyArrived = false;
    uint32_t m_recvSession = 0;
    uint64_t m_recvLink = 0;
    bool m_snooping = false;
    uint64_t m_snoopNext = 0;
    uint64_t m_snooped = 0;
    bool m_haveSnooped = false;
};

COREKITCOMM_PUBLIC_END
