/*
 * Carries raw and node packets over one TLS stream, whether the link connected out itself or took
 * a socket from a listening server. A pass of NonBlockedHandler steps the stream, feeds what
 * arrived to the frame reader, hands completed packets to Dispatch, checks the time limits and
 * flushes. Dispatch filters a packet and offers it to the hook and the callback before it goes to
 * the router or to the raw queue that RecvRawData empties. Lost marks a broken link; the handlers
 * and SendPacket then repeat the stored error until Connect or SetConnectFromServer starts afresh.
 */
#include "corekitcomm/CCommRemoteClient.h"

#include <cstring>

#include "corekit/ansi/xMemory.h"
#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"
#include "corekit/xLoopRest.h"
#include "corekitcomm/CCommRemoteServer.h"
#include "corekitcomm/CCommRouter.h"
#include "corekitcomm/xCommState.h"

namespace {

constexpr size_t kReadChunk = 16 * 1024;
// A blocking wait on a link gives up after this many waits of kWaitSliceMs.
constexpr uint32_t kWaitSliceMs = 50;
// The added one makes up for the remainder that the division drops, so full waits cover at least
// the connect timeout: 1020 ms, for example, would give 20 + 1 waits, or 1050 ms.
constexpr int kMaxBlockedWaits = static_cast<int>(CCommStream::kConnectTimeoutMs / kWaitSliceMs) + 1;

uint32_t Now()
{
    return static_cast<uint32_t>(xGetTime());
}

// More than limit ms from start to now on the wrapping clock; a start that
// lies after now has not passed anything.
bool Beyond(uint32_t start, uint32_t now, uint32_t limit)
{
    // The wrapped difference is read as signed: from 0xFFFFFF00 to 0x00000100 is 512 ms, and a
    // start 5 ms after now gives -5. Widening both sides to 64 bits keeps that -5 negative;
    // compared as unsigned it would be about 4.29 billion. This holds for spans below 2^31 ms,
    // about 24.8 days.
    return static_cast<int64_t>(static_cast<int32_t>(now - start)) > static_cast<int64_t>(limit);
}

// 1500 gives "1.5 seconds" and 2000 gives "2 seconds"; the tenths are cut, not rounded, so 1050
// reads "1.0 seconds".
std::string Seconds(uint32_t ms)
{
    // Whole seconds, and tenths when there are any milliseconds.
    std::string text = std::to_string(ms / 1000);
    if (ms % 1000) {
        text += '.';
        text += static_cast<char>('0' + ms % 1000 / 100);
    }
    text += " seconds";
    return text;
}

// A link's work that no data on its socket announces: a connection under
// way, output the socket held back, input taken off the socket but not yet
// read. While any is left, the main loop keeps to its frame instead of
// resting, so that the next passes carry it on in time.
class CNoteLinkWork {
public:
    explicit CNoteLinkWork(const CCommStream& stream)
        : m_stream(stream)
    {
    }
    // The check sits in the destructor so that it runs on each later way out of NonBlockedHandler
    // and sees the stream as the pass left it.
    ~CNoteLinkWork()
    {
        const CCommStream::EPhase phase = m_stream.Phase();
        if (phase != CCommStream::EPhase::Idle && phase != CCommStream::EPhase::Broken
            && (m_stream.WantsWrite() || m_stream.HasBufferedInput()))
            xNoteLoopWork();
    }
    CNoteLinkWork(const CNoteLinkWork&) = delete;
    CNoteLinkWork& operator=(const CNoteLinkWork&) = delete;

private:
    const CCommStream& m_stream;
};

} // namespace

CCommRemoteClient::CCommRemoteClient()
{
    static uint64_t s_lastSerial = 0;
    m_serial = ++s_lastSerial;
}

CCommRemoteClient::~CCommRemoteClient()
{
    Closedown();
}

const char* CCommRemoteClient::GetClassNameA()
{
    return "CCommRemoteClient";
}

long CCommRemoteClient::IsPrivate()
{
    return m_accepted ? 1 : 0;
}

// --- settings ------------------------------------------------------------------------

long CCommRemoteClient::SetRemoteLocation(const char* host, long port)
{
    if (!host || !*host)
        return Fail("CCommRemoteClient::SetRemoteLocation: no host");
    // Checked before the narrowing to 16 bits, which would turn 65537 into port 1.
    if (port <= 0 || port > 65535)
        return Fail("CCommRemoteClient::SetRemoteLocation: port %ld is out of range", port);
    m_host = host;
    m_port = static_cast<uint16_t>(port);
    return 1;
}

long CCommRemoteClient::SetProxy(const char* host, unsigned short port)
{
    if (!host || !*host || port == 0)
        return Fail("CCommRemoteClient::SetProxy: no proxy host or port");
    m_proxyHost = host;
    m_proxyPort = port;
    return 1;
}

long CCommRemoteClient::SetInAckMode(long mode)
{
    m_inAck = mode;
    return 1;
}

long CCommRemoteClient::SetOutAckMode(long mode)
{
    m_outAck = mode;
    return 1;
}

long CCommRemoteClient::SetPacketTypes(long raw, long node)
{
    m_raw = raw ? 1 : 0;
    m_node = node ? 1 : 0;
    UpdateRoute();
    return 1;
}

long CCommRemoteClient::SetMaxPacketSize(unsigned long bytes)
{
    // At least one byte must fit behind the header; SendRawData subtracts the header size from
    // this limit and relies on it.
    if (bytes < kCommHeaderSize + 1 || bytes > kCommHardMaxPacket)
        return Fail("CCommRemoteClient::SetMaxPacketSize: %lu bytes is outside %u to %u", bytes, kCommHeaderSize + 1,
            kCommHardMaxPacket);
    m_maxPacket = static_cast<uint32_t>(bytes);
    m_reader.SetMaxPacketSize(m_maxPacket);
    return 1;
}

long CCommRemoteClient::SetNeverRouteNode_From_Server(long on)
{
    m_neverFromServer = on;
    return 1;
}

long CCommRemoteClient::SetNeverRouteNode_To_Client(long on)
{
    m_neverToClient = on;
    return 1;
}

long CCommRemoteClient::SetPacketCallbackSend(TCommPacketCallback callback)
{
    m_sendCallback = callback;
    return 1;
}

long CCommRemoteClient::SetPacketCallbackRecv(TCommPacketCallback callback)
{
    m_recvCallback = callback;
    return 1;
}

void CCommRemoteClient::UpdateRoute()
{
    bool active = m_stream.Phase() != CCommStream::EPhase::Idle && !m_lost;
    if (active && NeedsRoute())
        CCommRouter::Get().AddLink(this);
    else
        CCommRouter::Get().RemoveLink(this);
}

// --- life -------------------------------------------------------------------------------

long CCommRemoteClient::Startup()
{
    m_started = true;
    return 1;
}

long CCommRemoteClient::Closedown()
{
    Disconnect();
    xTlsFreeContext(m_context);
    m_context = nullptr;
    m_started = false;
    return 1;
}

long CCommRemoteClient::Connect()
{
    if (!m_started)
        return Fail("CCommRemoteClient::Connect: Startup was not called");
    if (m_host.empty())
        return Fail("CCommRemoteClient::Connect: no remote location");
    Disconnect();
    // The context outlives Disconnect and serves later connects as well, so a change of the
    // process's trust settings takes effect here only after Closedown has freed it.
    if (!m_context) {
        std::string reason;
        m_context = xTlsNewClientContext(xCommState().trust, reason);
        if (!m_context)
            return Fail("CCommRemoteClient::Connect: %s", reason.c_str());
    }
    m_accepted = false;
    m_lost = false;
    m_wasOpen = false;
    m_reader.Reset();
    m_unfinished = false;
    m_sendSequence = 0;
    if (!m_stream.StartConnect(m_host, m_port, m_proxyHost, m_proxyPort, m_context, Now()))
        return Fail("CCommRemoteClient::Connect: %s", m_stream.GetError().c_str());
    if (m_proxyHost.empty())
        Log("connecting to %s:%u", m_host.c_str(), m_port);
    else
        Log("connecting to %s:%u through proxy %s:%u", m_host.c_str(), m_port, m_proxyHost.c_str(), m_proxyPort);
    UpdateRoute();
    return 1;
}

long CCommRemoteClient::SetConnectFromServer(CCommRemoteServer* server)
{
    if (!server)
        return Fail("CCommRemoteClient::SetConnectFromServer: no server");
    // The socket is taken before Disconnect, so a server with nothing to hand over leaves the
    // link's present connection as it was.
    TNetSocket socket = server->TakeAcceptedSocket();
    if (socket == kNoSocket)
        return Fail("CCommRemoteClient::SetConnectFromServer: the server has no connection to hand over");
    Disconnect();
    m_accepted = true;
    m_lost = false;
    m_wasOpen = false;
    m_reader.Reset();
    m_unfinished = false;
    m_sendSequence = 0;
    m_acceptedAt = Now();
    m_anyPacket = false;
    m_stream.Adopt(socket, server->GetTlsContext(), m_acceptedAt);
    // Disconnect above has already left any former tally. The tally is shared, so the link can
    // still count itself out after the server object is gone, and the address is kept here because
    // the server clears its own after the callback.
    m_tally = server->GetAcceptTally();
    m_tallyAddress = server->GetAcceptedAddress();
    ++m_tally->open;
    ++m_tally->byAddress[m_tallyAddress];
    Log("took a connection from the server");
    UpdateRoute();
    return 1;
}

long CCommRemoteClient::Disconnect()
{
    // May be called on an idle link; Connect and Closedown do so. Raw packets not yet read are
    // dropped, while m_lost stays set, so a lost link keeps reporting its error until it is
    // connected anew.
    bool active = m_stream.Phase() != CCommStream::EPhase::Idle;
    m_stream.Close();
    LeaveTally();
    CCommRouter::Get().RemoveLink(this);
    m_noticeFailure.clear();
    m_rawIn.clear();
    m_rawInBytes = 0;
    m_reader.Reset(); // what a peer left unfinished is given back at once
    m_unfinished = false;
    if (active)
        Log("disconnected");
    return 1;
}

void CCommRemoteClient::LeaveTally()
{
    if (!m_tally)
        return;
    --m_tally->open;
    // An address with two links goes down to one and stays listed; at zero its entry is erased, so
    // the map does not grow with addresses that have left. Resetting m_tally makes a second call
    // do nothing.
    auto counted = m_tally->byAddress.find(m_tallyAddress);
    if (counted != m_tally->byAddress.end() && --counted->second == 0)
        m_tally->byAddress.erase(counted);
    m_tally.reset();
    m_tallyAddress.clear();
}

long CCommRemoteClient::Lost(const std::string& reason)
{
    // Later calls ignore their reason and repeat the stored error. The stream and the tally wait
    // for Disconnect, so a lost accepted link still counts against its server's limits until then,
    // and raw packets already queued can still be read.
    if (!m_lost) {
        m_lost = true;
        m_reader.Reset();
        m_unfinished = false;
        CCommRouter::Get().RemoveLink(this);
        Fail("CCommRemoteClient: link %s lost: %s", GetObjName(), reason.c_str());
        return 0;
    }
    return xErrorf("%s", m_error.c_str());
}

long CCommRemoteClient::IsConnected()
{
    if (m_lost)
        return 0;
    if (m_accepted)
        return m_stream.Phase() != CCommStream::EPhase::Idle && !m_stream.IsBroken();
    return m_stream.IsOpen() ? 1 : 0;
}

long CCommRemoteClient::IsFlushed()
{
    // A lost link counts as flushed, so that a caller waiting to close it does not wait for output
    // that can no longer leave.
    return m_lost || m_stream.IsFlushed() ? 1 : 0;
}

// --- handlers ---------------------------------------------------------------------------

long CCommRemoteClient::NonBlockedConnectHandler()
{
    if (m_lost)
        return Lost(m_error);
    if (m_stream.Phase() == CCommStream::EPhase::Idle)
        return Fail("CCommRemoteClient::NonBlockedConnectHandler: Connect was not called");
    if (!m_stream.Step(Now()))
        return Lost(m_stream.GetError());
    if (m_stream.IsOpen() && !m_wasOpen) {
        m_wasOpen = true;
        Log("connected");
    }
    return 1;
}

long CCommRemoteClient::BlockedConnectHandler()
{
    for (int i = 0; i < kMaxBlockedWaits; ++i) {
        if (!NonBlockedConnectHandler())
            return 0;
        if (m_stream.IsOpen())
            return 1;
        // Writability is asked for just when the stream needs it, as a socket with room in its
        // send buffer is writable and would end the wait at once.
        xNetWait({ m_stream.Socket() }, { m_stream.WantsWrite() }, kWaitSliceMs);
    }
    return Lost("no connection in time");
}

long CCommRemoteClient::NonBlockedHandler()
{
    if (m_lost)
        return Lost(m_error);
    const CNoteLinkWork note(m_stream);
    if (m_stream.Phase() == CCommStream::EPhase::Idle)
        return Fail("CCommRemoteClient::NonBlockedHandler: the link is not connected");
    if (!m_noticeFailure.empty())
        return Lost("an end notice could not be sent: " + m_noticeFailure);
    if (!m_stream.Step(Now()))
        return Lost(m_stream.GetError());
    if (!m_stream.IsOpen())
        return CheckSilence(Now());
    if (!m_wasOpen) {
        m_wasOpen = true;
        Log("connected");
    }
    // The room of an unfinished packet may have gone to another link.
    if (m_reader.Failed())
        return Lost(m_reader.GetErrorMessage());
    if (!ReadIncoming())
        return 0;
    if (m_reader.Failed())
        return Lost(m_reader.GetErrorMessage());
    // The time is taken after the read: a packet that began during it is
    // never dated later than the check.
    const uint32_t now = Now();
    // A peer that starts a packet and never finishes it holds memory and a
    // descriptor for nothing.
    const uint32_t idleLimit = xCommState().limits.idleLimitMs;
    if (m_unfinished && Beyond(m_unfinishedSince, now, idleLimit))
        return Lost("no complete packet for " + Seconds(idleLimit));
    if (!CheckSilence(now))
        return 0;
    // What the callbacks queued goes out in the same pass.
    if (!m_stream.Flush(now))
        return Lost(m_stream.GetError());
    return 1;
}

long CCommRemoteClient::CheckSilence(uint32_t now)
{
    if (!m_accepted)
        return 1;
    // A connection that never speaks holds a place of the server and a
    // descriptor for nothing.
    const TCommLimits& limits = xCommState().limits;
    // Just one of the two checks can apply: up to the first complete packet the time runs from the
    // accept, after it from the last completed packet. Bytes of an unfinished packet do not count
    // as a sign of life, and a bound of 0 turns its check off.
    if (!m_anyPacket && limits.firstPacketMs && Beyond(m_acceptedAt, now, limits.firstPacketMs))
        return Lost("no packet within " + Seconds(limits.firstPacketMs) + " of the connection");
    if (m_anyPacket && limits.silentLinkMs && Beyond(m_lastPacketAt, now, limits.silentLinkMs))
        return Lost("no packet for " + Seconds(limits.silentLinkMs));
    return 1;
}

long CCommRemoteClient::BlockedHandler()
{
    // Input already taken off the socket does not make it readable again, so waiting then could
    // hold that data back for up to 50 ms.
    if (m_stream.Phase() != CCommStream::EPhase::Idle && !m_lost && !m_stream.HasBufferedInput())
        xNetWait({ m_stream.Socket() }, { m_stream.WantsWrite() }, kWaitSliceMs);
    return NonBlockedHandler();
}

long CCommRemoteClient::Handler()
{
    return NonBlockedHandler();
}

long CCommRemoteClient::ReadIncoming()
{
    uint8_t buffer[kReadChunk];
    for (;;) {
        size_t got = 0;
        ENetStatus status = m_stream.ReadPlain(buffer, sizeof(buffer), &got);
        if (status == ENetStatus::Done) {
            const uint64_t completed = m_reader.CompletedCount();
            if (!m_reader.Feed(buffer, got))
                return Lost(std::string("the peer sent a damaged packet: ") + m_reader.GetErrorMessage());
            const uint32_t now = Now();
            if (m_reader.CompletedCount() != completed) {
                m_anyPacket = true;
                m_lastPacketAt = now;
            }
            // The clock marks the start of the packet now unfinished. If a chunk ends packet A and
            // begins B, the count has changed and B gets a fresh start time; more bytes of the
            // same packet leave the time alone, so a slow trickle cannot stretch the limit.
            if (!m_reader.HasUnfinished()) {
                m_unfinished = false;
            } else if (!m_unfinished || m_reader.CompletedCount() != completed) {
                m_unfinished = true;
                m_unfinishedSince = now;
            }
            while (TCommPacketPtr packet = m_reader.Take())
                if (!Dispatch(std::move(packet)))
                    return 0;
            if (m_lost)
                return 0;
            continue;
        }
        if (status == ENetStatus::Again)
            return 1;
        return Lost(m_stream.GetError());
    }
}

long CCommRemoteClient::Dispatch(TCommPacketPtr packet)
{
    // A result of 0 means the link is lost; a packet that is dropped, taken or swallowed still
    // gives 1, so reading goes on. The order matters: the hook sees node packets before the
    // client-end filter, and the receive callback sees what passed both.
    long kind = packet->GetPacketType();
    if ((kind == kCommPacketRaw && !m_raw) || (kind != kCommPacketRaw && !m_node)) {
        Log("dropped a %s packet of %ld bytes: the link does not carry them", kind == kCommPacketRaw ? "raw" : "node",
            packet->GetPacketSize());
        return 1;
    }
    if (m_relayHook && kind != kCommPacketRaw) {
        const bool taken = m_relayHook(*this, *packet);
        // The hook may have sent on this link and broken it, so the loss is looked at before its
        // answer; the same goes for the callback below.
        if (m_lost)
            return 0;
        if (taken)
            return 1;
    }
    if (kind == kCommPacketEndNotice) {
        if (!CCommRouter::Get().NoticeFromLink(this, packet->GetEndNotice()))
            return Lost("the peer made more node ends known than are kept");
        return 1;
    }
    if (kind == kCommPacketNode && m_neverToClient && packet->GetNode()->GetNodeType() == kCommClientEnd) {
        Log("dropped a node packet for a client end");
        return 1;
    }
    long keep = 1;
    if (m_recvCallback)
        m_recvCallback(packet.get(), packet->GetNode(), &keep);
    if (m_lost)
        return 0;
    if (!keep)
        return 1;
    if (kind == kCommPacketNode) {
        SXPacketCNode* node = packet->GetNode();
        // Logged first, because the packet is moved to the router below and node must not be used
        // after that.
        Log("received node packet \"%s\" id %lu session %lu, %ld bytes", node->GetNodeName(), node->GetNodeId(),
            node->GetNodeSessionIndex(), node->GetNodeDataSize());
        if (!CCommRouter::Get().FromLink(this, std::move(packet)))
            return Lost(glb ? glb->error.GetError(nullptr) : "node packets were refused");
        return 1;
    }
    size_t size = static_cast<size_t>(packet->GetPacketSize());
    // The packet's whole size counts, header included. The byte bound is 33554432: with 33554000
    // waiting, a packet of 432 bytes still fits and one of 433 ends the link.
    if (m_rawIn.size() >= kMaxRawQueuedPackets || m_rawInBytes + size > kMaxRawQueuedBytes)
        return Lost("the peer sent more raw packets than wait to be read");
    Log("received raw packet, %ld bytes", packet->GetDataSize());
    m_rawInBytes += size;
    m_rawIn.push_back(std::move(packet));
    return 1;
}

// --- sending and receiving -------------------------------------------------------------

long CCommRemoteClient::SendPacket(SXPacket* packet)
{
    if (m_lost)
        return Lost(m_error);
    if (m_stream.Phase() == CCommStream::EPhase::Idle)
        return Fail("CCommRemoteClient: link %s is not connected", GetObjName());
    if (static_cast<uint32_t>(packet->GetPacketSize()) > m_maxPacket)
        return Fail("CCommRemoteClient: packet of %ld bytes is larger than the link's limit of %u",
            packet->GetPacketSize(), m_maxPacket);
    // The number is set before the callback so that the callback can see it, but the counter rises
    // only after Queue succeeds. If packet 7 is swallowed or refused, the next one is 7 again and
    // no number is skipped.
    packet->SetSequence(m_sendSequence);
    long keep = 1;
    if (m_sendCallback)
        m_sendCallback(packet, packet->GetNode(), &keep);
    if (!keep)
        return 1;
    // A refused Queue fails this call alone, while a failed Flush below loses the link.
    if (!m_stream.Queue(packet, static_cast<size_t>(packet->GetPacketSize())))
        return Fail("CCommRemoteClient: link %s cannot send: %s", GetObjName(), m_stream.GetError().c_str());
    ++m_sendSequence;
    // Sent at once when the connection takes it; the rest in the next pass.
    // Nothing is read here: what arrives waits for the handler.
    if (!m_stream.Flush(Now()))
        return Lost(m_stream.GetError());
    return 1;
}

long CCommRemoteClient::SendRawData(const void* data, long length)
{
    if (!m_raw)
        return Fail("CCommRemoteClient::SendRawData: link %s carries no raw packets", GetObjName());
    if (!data || length <= 0)
        return Fail("CCommRemoteClient::SendRawData: no data");
    if (static_cast<unsigned long>(length) > m_maxPacket - kCommHeaderSize)
        return Fail("CCommRemoteClient::SendRawData: %ld bytes is more than the link's limit", length);
    TCommPacketPtr packet = xCommNewRawPacket(data, static_cast<uint32_t>(length));
    if (!packet)
        return 0;
    Log("sending raw packet, %ld bytes", length);
    return SendPacket(packet.get());
}

long CCommRemoteClient::SendNodePacket(SXPacket* packet)
{
    if (!m_node)
        return Fail("CCommRemoteClient: link %s carries no node packets", GetObjName());
    if (packet->GetPacketType() != kCommPacketNode)
        return Fail("CCommRemoteClient: link %s sends only node packets of text", GetObjName());
    SXPacketCNode* node = packet->GetNode();
    Log("sending node packet \"%s\" id %lu session %lu, %ld bytes", node->GetNodeName(), node->GetNodeId(),
        node->GetNodeSessionIndex(), node->GetNodeDataSize());
    return SendPacket(packet);
}

void CCommRemoteClient::SendEndNotice(uint32_t id, long end, const char* name, bool opened)
{
    // Once a failure is noted, further notices are skipped, since the link breaks at its next pass
    // anyway.
    if (m_lost || !m_node || m_stream.Phase() == CCommStream::EPhase::Idle || !m_noticeFailure.empty())
        return;
    TCommPacketPtr notice = xCommNewEndNotice(id, end, name, opened);
    if (!notice) {
        m_noticeFailure = "no memory for it";
        return;
    }
    // Notices draw from the same counter as other packets, so the numbers run on across both; the
    // send callback is not called for them.
    notice->SetSequence(m_sendSequence);
    if (!m_stream.Queue(notice.get(), static_cast<size_t>(notice->GetPacketSize()))) {
        m_noticeFailure = m_stream.GetError();
        return;
    }
    ++m_sendSequence;
    Log("told the peer that %s end \"%s\" id %u %s", end == kCommServerEnd ? "server" : "client", name, id,
        opened ? "opened" : "closed");
}

long CCommRemoteClient::RecvRawData(void** data, long* length)
{
    if (data)
        *data = nullptr;
    if (length)
        *length = 0;
    if (!data || !length)
        return Fail("CCommRemoteClient::RecvRawData: no place for the data");
    // An empty queue is no error, so 0 comes back here without a message.
    if (m_rawIn.empty())
        return 0;
    SXPacket* packet = m_rawIn.front().get();
    long size = packet->GetDataSize();
    // The packet stays queued when there is no memory for the caller's copy.
    char* block = static_cast<char*>(xAllocMem(static_cast<unsigned long>(size) + 1, __FILE__, __LINE__));
    if (!block)
        return Fail("CCommRemoteClient::RecvRawData: out of memory for %ld bytes", size);
    std::memcpy(block, packet->GetData(), static_cast<size_t>(size));
    // A packet of 5 bytes gets a block of 6 with block[5] zero, while length reports 5.
    block[size] = '\0';
    // Must subtract the same size that Dispatch added, and before pop_front, after which packet
    // can no longer be used.
    m_rawInBytes -= static_cast<size_t>(packet->GetPacketSize());
    m_rawIn.pop_front();
    *data = block;
    *length = size;
    return 1;
}
