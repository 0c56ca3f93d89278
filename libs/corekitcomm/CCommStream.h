#pragma once
#include "corekit/xExport.h"
COREKITCOMM_PUBLIC_BEGIN
// One TLS connection of a link, from the first connection attempt to the
// close: the TCP connection (trying each address of the host in turn), the
// optional HTTP CONNECT request through a proxy, the TLS handshake, and then
// the moving of bytes between the socket and the TLS session. Every step is
// non-blocking; the link calls Step once per pass.
//
// Internal to the library: the link (CCommRemoteClient) owns one.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "corekitcomm/xCommNet.h"

// A queue of bytes that is taken from the front.
class CCommByteQueue {
public:
    size_t Size() const { return m_bytes.size() - m_head; }
    bool Empty() const { return Size() == 0; }
    const uint8_t* Front() const { return m_bytes.data() + m_head; }
    void Append(const void* data, size_t length);
    void Drop(size_t length);
    void Clear();

private:
    std::vector<uint8_t> m_bytes;
    size_t m_head = 0;
};

class CCommStream {
public:
    enum class EPhase { Idle, Connecting, ProxyRequest, ProxyReply, Handshake, Open, Broken };

    CCommStream() = default;
    CCommStream(const CCommStream&) = delete;
    CCommStream& operator=(const CCommStream&) = delete;
    ~CCommStream();

    // Client side: connect to host:port, through the proxy when proxyHost is
    // not empty, and verify the server against the context's trust. The
    // context stays the caller's. 0 when not even an attempt could start.
    long StartConnect(const std::string& host, uint16_t port, const std::string& proxyHost, uint16_t proxyPort,
        STlsContext* context, uint32_t now);
    // Server side: an accepted socket, now owned by the stream.
    long Adopt(TNetSocket socket, STlsContext* context, uint32_t now);

    // One step of whatever is due; false once the stream is broken.
    bool Step(uint32_t now);
    // Sends what waits without reading anything (while open; else a Step).
    bool Flush(uint32_t now);
    // Bytes have come in that ReadPlain has not handed out yet.
    bool HasBufferedInput() const;
    // Plain bytes that arrived; Again when none are ready, Closed/Failed when
    // the stream broke (then IsBroken).
    ENetStatus ReadPlain(void* buffer, size_t capacity, size_t* received);
    // Queues plain bytes for sending; false (reason in GetError) when the
    // output already holds too much or the stream is broken.
    bool Queue(const void* data, size_t length);

    EPhase Phase() const { return m_phase; }
    bool IsOpen() const { return m_phase == EPhase::Open; }
    bool IsBroken() const { return m_phase == EPhase::Broken; }
    // Nothing is waiting to be sent (also true once broken: nothing more
    // will go, and while connecting with nothing queued).
    bool IsFlushed() const;
    const std::string& GetError() const { return m_error; }
    TNetSocket Socket() const { return m_socket; }
    bool WantsWrite() const;
    // Ends the TLS session politely when it is open, then closes the socket.
    void Close();

    // Bounds, in bytes: the plain output that may wait, the encrypted bytes
    // taken from the socket in one step, the size of a proxy's answer.
    static constexpr size_t kMaxQueuedOut = 64u << 20;
    static constexpr size_t kMaxReadPerStep = 512u << 10;
    static constexpr size_t kMaxProxyReply = 8192;
    // A connection that is not open after this long has failed.
    static constexpr uint32_t kConnectTimeoutMs = 60000;

private:
    bool Fail(const std::string& reason);
    bool TryNextAddress();
    bool StepConnecting(uint32_t now);
    bool StepProxyRequest();
    bool StepProxyReply();
    bool StepHandshake();
    bool Pump();
    bool WritePlain();
    bool FlushCipher();
    bool ReceiveCipher();

    // Hands what the socket gave to the session; how much it took.
    size_t PutCipher();

    EPhase m_phase = EPhase::Idle;
    TNetSocket m_socket = kNoSocket;
    STlsContext* m_context = nullptr;
    STlsSession* m_session = nullptr;
    bool m_client = true;
    std::string m_host;
    uint16_t m_port = 0;
    bool m_viaProxy = false;
    std::vector<TNetAddress> m_addresses;
    size_t m_nextAddress = 0;
    uint32_t m_started = 0;
    std::string m_proxyReply;
    CCommByteQueue m_plainOut;
    CCommByteQueue m_cipherOut;
    CCommByteQueue m_cipherIn;
    bool m_peerClosed = false;
    size_t m_lastReceived = 0;
    // An idle link costs no work of the session: a read waits for bytes
    // that reached the session since its last read found nothing, and the
    // session's output is looked at only after it may have made some.
    bool m_sessionInput = true;
    bool m_sessionOutput = true;
    std::string m_error;
};

COREKITCOMM_PUBLIC_END
