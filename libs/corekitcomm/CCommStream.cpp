/*
 * Runs a TLS connection over a socket in small steps that return when the socket has to wait.
 * StartConnect or Adopt begins it, and repeated Step calls move m_phase through connecting, an
 * optional proxy exchange and the handshake to Open. Outgoing bytes go from Queue through
 * m_plainOut, the TLS session and m_cipherOut to the socket; incoming ones go through m_cipherIn
 * and the session to ReadPlain. The flags m_sessionInput and m_sessionOutput record whether the
 * session is worth asking for more. Any failure ends in Broken, which lasts until the next start
 * or Close.
 */
#include "corekitcomm/CCommStream.h"

#include <cstring>

#include "corekit/xLoopRest.h"

namespace {

constexpr size_t kChunk = 16 * 1024;
// Room an empty byte queue keeps for the next bytes.
constexpr size_t kKeptRoom = 4 * 1024;
// Encrypted bytes held on either side before the stream stops taking more.
constexpr size_t kMaxCipherHeld = 1u << 20;

// Unsigned subtraction keeps this right across a clock wrap: from 0xFFFFFF00 to 0x00000100 the
// difference is 0x200, or 512. A span equal to the limit is not yet beyond it.
bool ElapsedBeyond(uint32_t start, uint32_t now, uint32_t limit)
{
    return static_cast<uint32_t>(now - start) > limit;
}

} // namespace

// --- CCommByteQueue ------------------------------------------------------------------

void CCommByteQueue::Append(const void* data, size_t length)
{
    // Dropped bytes are removed only once they make up about half the buffer, so small drops do
    // not each shift the rest. With 100 bytes stored, a head of 49 stays and a head of 50 moves
    // the other 50 to the front.
    if (m_head > 0 && m_head >= m_bytes.size() / 2) {
        m_bytes.erase(m_bytes.begin(), m_bytes.begin() + static_cast<std::ptrdiff_t>(m_head));
        m_head = 0;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), bytes, bytes + length);
}

// A length beyond what is held is cut to it: dropping 15 of 10 bytes empties the queue.
void CCommByteQueue::Drop(size_t length)
{
    m_head += length < Size() ? length : Size();
    if (m_head == m_bytes.size())
        Clear();
}

// The vector's own clear() keeps its capacity, so a buffer larger than kKeptRoom is swapped for a
// new one to give the memory back.
void CCommByteQueue::Clear()
{
    // An empty queue of an idle link keeps no room.
    if (m_bytes.capacity() > kKeptRoom)
        std::vector<uint8_t>().swap(m_bytes);
    else
        m_bytes.clear();
    m_head = 0;
}

// --- CCommStream -----------------------------------------------------------------------

CCommStream::~CCommStream()
{
    Close();
}

// Keeps the first reason once the stream is broken, and returns false so that callers can return
// the call itself. The socket and session stay until Close.
bool CCommStream::Fail(const std::string& reason)
{
    if (m_phase != EPhase::Broken)
        m_error = reason;
    m_phase = EPhase::Broken;
    return false;
}

long CCommStream::StartConnect(const std::string& host, uint16_t port, const std::string& proxyHost, uint16_t proxyPort,
    STlsContext* context, uint32_t now)
{
    Close();
    // Close leaves m_error readable for the caller, so a new start has to clear it.
    m_error.clear();
    m_client = true;
    m_context = context;
    m_host = host;
    m_port = port;
    m_viaProxy = !proxyHost.empty();
    // One start time covers every address tried, the proxy exchange and the handshake; moving to
    // another address does not extend the limit.
    m_started = now;
    std::string reason;
    // With a proxy only the proxy's name is resolved here; the real host goes to it as text in the
    // CONNECT request.
    const std::string& target = m_viaProxy ? proxyHost : host;
    if (xNetResolve(target.c_str(), m_viaProxy ? proxyPort : port, m_addresses, reason) != ENetStatus::Done) {
        Fail(reason);
        return 0;
    }
    m_nextAddress = 0;
    if (!TryNextAddress())
        return 0;
    m_phase = EPhase::Connecting;
    return 1;
}

// The stream takes over the socket and closes it in Close. It is already connected, so the server
// side begins at the handshake.
long CCommStream::Adopt(TNetSocket socket, STlsContext* context, uint32_t now)
{
    Close();
    m_error.clear();
    m_client = false;
    m_context = context;
    m_socket = socket;
    m_started = now;
    m_phase = EPhase::Handshake;
    return 1;
}

bool CCommStream::TryNextAddress()
{
    xNetClose(m_socket);
    m_socket = kNoSocket;
    // Starts from the error of the previous attempt, so that it is still reported when no address
    // is left to try.
    std::string reason = m_error;
    while (m_nextAddress < m_addresses.size()) {
        // The index moves on before the attempt, so a failing address is not tried again.
        m_socket = xNetConnectStart(m_addresses[m_nextAddress++], reason);
        if (m_socket != kNoSocket)
            return true;
    }
    return Fail(reason.empty() ? "no address to connect to" : reason);
}

bool CCommStream::Step(uint32_t now)
{
    // A round follows each change of phase, so one call can go from Connecting through both proxy
    // phases and the handshake to Pump, which takes five rounds.
    for (int round = 0; round < 6; ++round) {
        EPhase before = m_phase;
        if (m_phase != EPhase::Idle && m_phase != EPhase::Open && m_phase != EPhase::Broken
            && ElapsedBeyond(m_started, now, kConnectTimeoutMs))
            return Fail("no connection after " + std::to_string(kConnectTimeoutMs / 1000) + " seconds");
        bool ok = true;
        switch (m_phase) {
        case EPhase::Idle:
            return true;
        case EPhase::Broken:
            return false;
        case EPhase::Connecting:
            ok = StepConnecting(now);
            break;
        case EPhase::ProxyRequest:
            ok = StepProxyRequest();
            break;
        case EPhase::ProxyReply:
            ok = StepProxyReply();
            break;
        case EPhase::Handshake:
            ok = StepHandshake();
            break;
        case EPhase::Open:
            return Pump();
        }
        if (!ok)
            return false;
        // An unchanged phase means the step is waiting for the socket, so another round now would
        // gain nothing.
        if (m_phase == before)
            return true;
    }
    return true;
}

bool CCommStream::StepConnecting(uint32_t now)
{
    (void)now;
    std::string reason;
    switch (xNetConnectCheck(m_socket, reason)) {
    case ENetStatus::Again:
        return true;
    case ENetStatus::Done:
        break;
    default:
        m_error = reason;
        // On success the phase remains Connecting with a new socket, which a later Step checks.
        if (!TryNextAddress())
            return false;
        return true;
    }
    if (!m_viaProxy) {
        m_phase = EPhase::Handshake;
        return true;
    }
    // An IPv6 address stands in brackets before its port.
    const bool bracketed = m_host.find(':') != std::string::npos;
    std::string target;
    if (bracketed)
        target += '[';
    target += m_host;
    if (bracketed)
        target += ']';
    target += ':';
    target += std::to_string(m_port);
    std::string request = "CONNECT " + target + " HTTP/1.1\r\nHost: " + target + "\r\n\r\n";
    // The request is plain text but uses the same queue. No session exists yet, so FlushCipher
    // only sends what is queued, and an unsent rest stays for the next step.
    m_cipherOut.Append(request.data(), request.size());
    m_proxyReply.clear();
    m_phase = EPhase::ProxyRequest;
    return true;
}

bool CCommStream::StepProxyRequest()
{
    if (!FlushCipher())
        return false;
    if (m_cipherOut.Empty())
        m_phase = EPhase::ProxyReply;
    return true;
}

bool CCommStream::StepProxyReply()
{
    // One byte at a time: not a byte of the TLS session behind the answer
    // may be taken from the socket here.
    for (;;) {
        char c = 0;
        size_t got = 0;
        std::string reason;
        ENetStatus status = xNetRecv(m_socket, &c, 1, &got, reason);
        if (status == ENetStatus::Again)
            return true;
        if (status != ENetStatus::Done)
            return Fail("the proxy closed the connection: " + reason);
        m_proxyReply.push_back(c);
        // Checked before the end of the answer is looked for, so an answer whose closing blank
        // line lies beyond the limit fails too.
        if (m_proxyReply.size() > kMaxProxyReply)
            return Fail("the proxy's answer is longer than " + std::to_string(kMaxProxyReply) + " bytes");
        size_t n = m_proxyReply.size();
        if (n >= 4 && m_proxyReply.compare(n - 4, 4, "\r\n\r\n") == 0)
            break;
    }
    std::string line = m_proxyReply.substr(0, m_proxyReply.find("\r\n"));
    // In "HTTP/1.1 200 OK" the space is at index 8 and the code at 9 to 11. Any code from 200 to
    // 299 passes; 407 fails at index 9.
    bool ok = line.size() >= 12 && line.compare(0, 7, "HTTP/1.") == 0 && line[8] == ' ' && line[9] == '2'
        && line[10] >= '0' && line[10] <= '9' && line[11] >= '0' && line[11] <= '9';
    if (!ok) {
        // The line comes from the other side, so bytes outside printable ASCII are replaced before
        // it becomes part of the error text.
        for (char& c : line)
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
                c = '?';
        return Fail("the proxy refused the connection: " + line.substr(0, 200));
    }
    m_proxyReply.clear();
    m_phase = EPhase::Handshake;
    return true;
}

bool CCommStream::StepHandshake()
{
    // Created on the first handshake step, and only a client passes the host name.
    if (!m_session) {
        std::string reason;
        m_session = xTlsNewSession(m_context, m_client, m_client ? m_host.c_str() : nullptr, reason);
        if (!m_session)
            return Fail(reason);
    }
    for (int round = 0; round < 8; ++round) {
        std::string reason;
        ENetStatus status = xTlsHandshake(m_session, reason);
        m_sessionOutput = true;
        if (status == ENetStatus::Failed)
            return Fail(reason);
        // Flushed before Done is acted on, because the last handshake step may itself have
        // produced bytes that the peer needs.
        if (!FlushCipher())
            return false;
        if (status == ENetStatus::Done) {
            m_phase = EPhase::Open;
            return true;
        }
        if (!ReceiveCipher())
            return false;
        if (m_peerClosed && m_cipherIn.Empty())
            return Fail("the peer closed the connection during the TLS handshake");
        // Nothing new arrived, so the handshake cannot advance until a later pass.
        if (m_lastReceived == 0)
            break;
    }
    return true;
}

bool CCommStream::FlushCipher()
{
    if (m_session && m_sessionOutput) {
        uint8_t chunk[kChunk];
        // If the queue fills before the session is empty, m_sessionOutput stays set and a later
        // call takes the rest. The last chunk may carry the queue past kMaxCipherHeld by less than
        // kChunk.
        while (m_cipherOut.Size() < kMaxCipherHeld) {
            size_t n = xTlsTakeCipher(m_session, chunk, sizeof(chunk));
            if (n == 0) {
                m_sessionOutput = false;
                break;
            }
            m_cipherOut.Append(chunk, n);
        }
    }
    while (!m_cipherOut.Empty()) {
        size_t sent = 0;
        std::string reason;
        ENetStatus status = xNetSend(m_socket, m_cipherOut.Front(), m_cipherOut.Size(), &sent, reason);
        // A full socket is no error: the unsent bytes stay at the front of the queue.
        if (status == ENetStatus::Again)
            break;
        if (status != ENetStatus::Done)
            return Fail(reason);
        m_cipherOut.Drop(sent);
    }
    return true;
}

bool CCommStream::ReceiveCipher()
{
    if (m_session && !m_cipherIn.Empty())
        PutCipher();
    size_t total = 0;
    // Reset before the early return below, so that StepHandshake does not mistake an older count
    // for new input.
    m_lastReceived = 0;
    // A server holds many idle links: one look at all their sockets a pass
    // costs less than a read of each.
    if (!xLoopDescriptorMayRead(m_socket))
        return true;
    uint8_t chunk[kChunk];
    // The bound per call keeps one busy peer from occupying the whole pass, and the bound on
    // m_cipherIn stops reading while the session takes no more.
    while (!m_peerClosed && total < kMaxReadPerStep && m_cipherIn.Size() < kMaxCipherHeld) {
        size_t got = 0;
        std::string reason;
        ENetStatus status = xNetRecv(m_socket, chunk, sizeof(chunk), &got, reason);
        if (status == ENetStatus::Again)
            break;
        if (status == ENetStatus::Closed) {
            // What the peer sent before it closed is still read out.
            m_peerClosed = true;
            // The reason is only stored here; ReadPlain breaks the stream with it once the
            // remaining input is used up.
            m_error = reason;
            break;
        }
        if (status != ENetStatus::Done)
            return Fail(reason);
        total += got;
        m_lastReceived = total;
        m_cipherIn.Append(chunk, got);
        if (m_session)
            PutCipher();
    }
    return true;
}

bool CCommStream::WritePlain()
{
    // A write that the session refuses waits for its encrypted output to be
    // taken; once the socket holds back more than kMaxCipherHeld, the rest
    // waits for a later pass.
    for (int guard = 0; guard < 4096 && !m_plainOut.Empty() && m_cipherOut.Size() < kMaxCipherHeld; ++guard) {
        size_t length = m_plainOut.Size() < kChunk ? m_plainOut.Size() : kChunk;
        size_t written = 0;
        std::string reason;
        ENetStatus status = xTlsWrite(m_session, m_plainOut.Front(), length, &written, reason);
        m_sessionOutput = true;
        if (status == ENetStatus::Again) {
            // Sending makes room in the session, and the next round offers the same bytes again,
            // since they are dropped only after a successful write.
            if (!FlushCipher())
                return false;
            continue;
        }
        if (status != ENetStatus::Done)
            return Fail(reason);
        m_plainOut.Drop(written);
    }
    // Runs even when no plain bytes waited, because reads and the handshake leave session output
    // to send too.
    return FlushCipher();
}

// Received bytes are only handed to the session here; ReadPlain decrypts them.
bool CCommStream::Pump()
{
    return WritePlain() && ReceiveCipher();
}

// Before Open this drives the connection forward; once open it only writes and leaves the socket's
// input alone.
bool CCommStream::Flush(uint32_t now)
{
    if (m_phase != EPhase::Open)
        return Step(now);
    return WritePlain();
}

bool CCommStream::HasBufferedInput() const
{
    // Bytes the session holds that its last read could not use (part of a
    // record) wait for more from the socket: they are no work of their own.
    return !m_cipherIn.Empty() || (m_session && m_sessionInput && xTlsBufferedInput(m_session) > 0);
}

ENetStatus CCommStream::ReadPlain(void* buffer, size_t capacity, size_t* received)
{
    *received = 0;
    if (m_phase == EPhase::Broken)
        return ENetStatus::Failed;
    if (m_phase != EPhase::Open)
        return ENetStatus::Again;
    for (int round = 0; round < 4; ++round) {
        if (!m_sessionInput && m_cipherIn.Empty())
            break;
        std::string reason;
        // Cleared before the read and set again only by a successful read or by PutCipher, so a
        // session without new bytes is not asked repeatedly.
        m_sessionInput = false;
        ENetStatus status = xTlsRead(m_session, buffer, capacity, received, reason);
        // A read may answer the peer (an alert, a key update).
        m_sessionOutput = true;
        if (status == ENetStatus::Done) {
            // More may wait in the session.
            m_sessionInput = true;
            return status;
        }
        if (status == ENetStatus::Closed || status == ENetStatus::Failed) {
            Fail(reason);
            return status;
        }
        if (m_cipherIn.Empty())
            break;
        // The session accepted nothing, so reading it again would give the same answer.
        if (PutCipher() == 0)
            break;
    }
    // The peer's close is reported only after its last bytes were offered to the session. This
    // call returns Closed; later ones find the stream Broken and return Failed.
    if (m_peerClosed && m_cipherIn.Empty()) {
        Fail(m_error.empty() ? "the peer closed the connection" : m_error);
        return ENetStatus::Closed;
    }
    return ENetStatus::Again;
}

// Takes all of the data or none. Bytes queued before the stream is open wait in m_plainOut until
// the handshake is done.
bool CCommStream::Queue(const void* data, size_t length)
{
    if (m_phase == EPhase::Broken || m_phase == EPhase::Idle) {
        if (m_error.empty())
            m_error = "the link is not connected";
        return false;
    }
    if (m_plainOut.Size() + length > kMaxQueuedOut) {
        // Refusing for lack of room sets the error text but not Broken, so the caller can queue
        // again after some output has gone.
        m_error = "more than " + std::to_string(kMaxQueuedOut >> 20) + " MiB wait to be sent";
        return false;
    }
    m_plainOut.Append(data, length);
    return true;
}

bool CCommStream::IsFlushed() const
{
    // Nothing more can be sent in these phases, so a caller waiting for the output to drain is not
    // kept waiting.
    if (m_phase == EPhase::Broken || m_phase == EPhase::Idle)
        return true;
    return m_plainOut.Empty() && m_cipherOut.Empty();
}

bool CCommStream::WantsWrite() const
{
    // A pending connect shows its completion by the socket becoming writable, so it counts even
    // with nothing queued.
    return !m_cipherOut.Empty() || m_phase == EPhase::Connecting || m_phase == EPhase::ProxyRequest;
}

void CCommStream::Close()
{
    // The TLS closing message gets one attempt, while session and socket both still exist; what
    // the socket does not take at once is discarded below.
    if (m_session && m_phase == EPhase::Open) {
        xTlsShutdown(m_session);
        FlushCipher();
    }
    xTlsFreeSession(m_session);
    m_session = nullptr;
    xNetClose(m_socket);
    m_socket = kNoSocket;
    m_phase = EPhase::Idle;
    m_plainOut.Clear();
    m_cipherOut.Clear();
    m_cipherIn.Clear();
    m_addresses.clear();
    m_peerClosed = false;
    // Both flags start set, so that a new session is asked at least once before it counts as
    // having nothing.
    m_sessionInput = true;
    m_sessionOutput = true;
}

// The session may take less than it is offered; the rest stays queued in order. Needs an existing
// session, which the callers ensure by m_session or by the Open phase.
size_t CCommStream::PutCipher()
{
    const size_t taken = xTlsPutCipher(m_session, m_cipherIn.Front(), m_cipherIn.Size());
    if (taken != 0)
        m_sessionInput = true;
    m_cipherIn.Drop(taken);
    return taken;
}
