#pragma once
#include "corekit/xExport.h"
COREKITCOMM_PUBLIC_BEGIN
// A link: one TLS connection that carries raw packets (texts of the
// caller's) and node packets (for the process's comm nodes). A client link
// connects to a host, directly or through an HTTP CONNECT proxy; a link made
// by a listening server's accept callback takes the accepted connection
// (SetConnectFromServer).
//
// Driving: Connect, then NonBlockedConnectHandler each pass until
// IsConnected; then NonBlockedHandler each pass, which sends what waits,
// reads what arrived and delivers it (callbacks run inside it). A link that
// breaks (peer gone, a damaged or oversized packet, a flood, a packet left
// unfinished past the idle limit of xCommGetLimits or holding more than its
// share of the unfinished packets' bytes while another link needed them; an
// accepted link also when its peer sends no packet within the first-packet
// bound, or none within the silence bound where one is set) stays broken:
// NonBlockedHandler returns 0 from then on and nothing else is touched.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "corekitcomm/CCommBase.h"
#include "corekitcomm/CCommFrameReader.h"
#include "corekitcomm/CCommStream.h"
#include "corekitcomm/SXPacket.h"

struct STlsContext;
struct TCommAcceptTally;

// Called for each packet that arrives (or leaves), with keep 1; setting it
// to 0 swallows the packet. node is null for a raw packet. The result is not
// used.
using TCommPacketCallback = long (*)(SXPacket* packet, SXPacketCNode* node, long* keep);

class CCommRemoteClient;

// Called with the link for each node packet and each end notice that
// arrives, before this process's ends see it; true takes the packet away
// from them. A process that passes a peer's node packets on to another
// process (a relay between a player's link and a table's) takes them here.
using TCommRelayHook = std::function<bool(CCommRemoteClient& link, SXPacket& packet)>;

class CCommRemoteClient : public CCommBase {
public:
    CCommRemoteClient();
    ~CCommRemoteClient() override;

    // A number of this link's own, never 0 and never given to another link of
    // the process; node packets remember the link they came on by it.
    uint64_t GetLinkSerial() const { return m_serial; }

    long IsPrivate() override;
    long BlockedHandler() override;
    long NonBlockedHandler() override;
    const char* GetClassNameA() override;
    long Startup() override;
    long Closedown() override;
    long Connect() override;
    long Disconnect() override;
    long BlockedConnectHandler() override;
    long NonBlockedConnectHandler() override;
    long SetConnectFromServer(CCommRemoteServer* server) override;
    long IsFlushed() override;
    long Handler() override;

    long SetRemoteLocation(const char* host, long port);
    long SetProxy(const char* host, unsigned short port);
    // Acknowledgements: the TLS connection already delivers every byte once
    // and in order, so both modes only record the caller's wish.
    long SetInAckMode(long mode);
    long SetOutAckMode(long mode);
    // Which packets the link carries: raw (1, 0), node (0, 1) or both.
    long SetPacketTypes(long raw, long node);
    // Largest packet accepted in either direction (header included).
    long SetMaxPacketSize(unsigned long bytes);
    // An accepted link of a server. From_Server 1: the packets of the
    // process's server ends go over this link only to client ends that the
    // peer has made known (the peer's library tells of every client end it
    // opens or closes, and an end that sent over the link is known too),
    // never on the guess that the link leads to a partner nobody knows.
    // To_Client 1: node packets that arrive on the link for client ends are
    // dropped, so the peer cannot speak to this process's client ends as if
    // it were their server.
    long SetNeverRouteNode_From_Server(long on);
    long SetNeverRouteNode_To_Client(long on);
    long GetNeverRouteNodeFromServer() const { return m_neverFromServer; }
    long SetPacketCallbackSend(TCommPacketCallback callback);
    long SetPacketCallbackRecv(TCommPacketCallback callback);
    // Empty: none.
    void SetRelayHook(TCommRelayHook hook) { m_relayHook = std::move(hook); }

    // Connected: a client link once its TLS session is up; an accepted link
    // from the accept on, until it breaks.
    long IsConnected();
    // One raw packet of length bytes (callers count a text's terminator).
    long SendRawData(const void* data, long length);
    // The oldest raw packet: a block of xAllocMem that the caller frees with
    // xFreeMem, with one zero byte behind its length bytes. 0 when none waits.
    long RecvRawData(void** data, long* length);

    // A node packet of the process for the peer (the router's call).
    long SendNodePacket(SXPacket* packet);
    // Tells the peer that an end of this process opened or closed (the
    // router's call). Queued only: it leaves with the next packet or pass,
    // and a failure breaks the link there, never the caller's current error.
    void SendEndNotice(uint32_t id, long end, const char* name, bool opened);

    // Raw packets that wait to be read are bounded; a peer that sends more
    // loses its link.
    static constexpr size_t kMaxRawQueuedBytes = 32u << 20;
    static constexpr size_t kMaxRawQueuedPackets = 65536;

private:
    long SendPacket(SXPacket* packet);
    long Lost(const std::string& reason);
    long ReadIncoming();
    // An accepted link whose peer stays silent past the bounds is lost.
    long CheckSilence(uint32_t now);
    void LeaveTally();
    long Dispatch(TCommPacketPtr packet);
    bool NeedsRoute() const { return m_node != 0; }
    void UpdateRoute();

    uint64_t m_serial;
    std::string m_host;
    uint16_t m_port = 0;
    std::string m_proxyHost;
    uint16_t m_proxyPort = 0;
    long m_inAck = 0;
    long m_outAck = 0;
    long m_raw = 1;
    long m_node = 0;
    long m_neverFromServer = 0;
    long m_neverToClient = 0;
    uint32_t m_maxPacket = kCommDefaultMaxPacket;
    TCommPacketCallback m_sendCallback = nullptr;
    TCommPacketCallback m_recvCallback = nullptr;
    TCommRelayHook m_relayHook;

    bool m_started = false;
    bool m_accepted = false;
    bool m_lost = false;
    bool m_wasOpen = false;
    std::string m_noticeFailure; // an end notice could not be queued: the link breaks at its next pass
    STlsContext* m_context = nullptr; // a client link's own; an accepted link's belongs to its server
    std::shared_ptr<TCommAcceptTally> m_tally; // an accepted link's server's count, while open
    std::string m_tallyAddress; // the peer address it is counted under
    CCommStream m_stream;
    CCommFrameReader m_reader;
    bool m_unfinished = false; // a packet has begun and is not complete
    uint32_t m_unfinishedSince = 0; // when it began (or the last packet completed)
    uint32_t m_acceptedAt = 0; // an accepted link: when the connection came
    bool m_anyPacket = false; // a packet has completed since
    uint32_t m_lastPacketAt = 0; // when the last one completed
    uint32_t m_sendSequence = 0;
    std::deque<TCommPacketPtr> m_rawIn;
    size_t m_rawInBytes = 0;
};

COREKITCOMM_PUBLIC_END
