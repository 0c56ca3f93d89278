#pragma once
#include "corekit/xExport.h"
COREKITCOMM_PUBLIC_BEGIN
// The doors of the communication library to the operating system and to
// OpenSSL, in one place: xCommNetPosix.cpp holds every socket, name look-up
// and poll call, xCommNetTls.cpp every OpenSSL call. No other file of the
// library includes a socket or OpenSSL header; the rest of the library speaks
// through the functions below.
//
// Every function here is non-blocking except xNetResolve (a name look-up) and
// xNetWait. Failures come back as ENetStatus::Failed with a readable reason
// in `error`; nothing here touches the current error.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class ENetStatus { Done, Again, Closed, Failed };

// --- sockets ----------------------------------------------------------------------

using TNetSocket = int;
constexpr TNetSocket kNoSocket = -1;

// An address to connect to, as the operating system stores it.
struct TNetAddress {
    uint8_t bytes[128];
    uint32_t length;
};

// Every address of host (a name or a numeric address) at port, in the order
// the system prefers them.
ENetStatus xNetResolve(const char* host, uint16_t port, std::vector<TNetAddress>& out, std::string& error);
std::string xNetAddressText(const TNetAddress& address);
// Starts a connection; the socket is non-blocking and keeps TCP keep-alive on.
TNetSocket xNetConnectStart(const TNetAddress& address, std::string& error);
// Done once connected, Again while the attempt runs, Failed when it failed.
ENetStatus xNetConnectCheck(TNetSocket s, std::string& error);
// A non-blocking listening socket on bindHost (null: every address) and
// port (0: a free port, returned in boundPort).
TNetSocket xNetListen(const char* bindHost, uint16_t port, uint16_t* boundPort, std::string& error);
// Done with *accepted set (non-blocking, keep-alive on), Again when nobody
// waits, and Again with the reason in error when a connection cannot be taken
// now (no descriptors or memory left): it stays queued for a later call.
// peer, when given, gets the address the peer's links are counted by: an
// IPv4 address as text, or an IPv6 address's /64 network ("2001:db8::/64").
ENetStatus xNetAccept(TNetSocket listener, TNetSocket* accepted, std::string& error, std::string* peer = nullptr);
// The number of descriptors the process may hold open.
size_t xNetDescriptorLimit();
// Again when the socket cannot take or give anything now; Closed when the
// peer closed the connection.
ENetStatus xNetSend(TNetSocket s, const void* data, size_t length, size_t* sent, std::string& error);
ENetStatus xNetRecv(TNetSocket s, void* buffer, size_t capacity, size_t* received, std::string& error);
void xNetClose(TNetSocket s);
// Waits at most ms milliseconds until one of the sockets can be read (or
// written, where wantWrite says so).
void xNetWait(const std::vector<TNetSocket>& sockets, const std::vector<bool>& wantWrite, uint32_t ms);

// --- TLS ----------------------------------------------------------------------------
// A session runs over memory: the caller moves the encrypted bytes between
// it and the socket (xTlsTakeCipher / xTlsPutCipher), so that every socket
// call stays in xCommNetPosix.cpp. Sessions speak TLS 1.3 only.

struct STlsContext;
struct STlsSession;

// Certificates a client trusts: PEM text, a PEM file, or (both empty) the
// system's store.
struct TTlsTrust {
    std::string pem;
    std::string file;
};

// A server's certificate chain and private key: PEM texts or PEM files.
struct TTlsIdentity {
    std::string certPem;
    std::string keyPem;
    std::string certFile;
    std::string keyFile;
};

STlsContext* xTlsNewClientContext(const TTlsTrust& trust, std::string& error);
STlsContext* xTlsNewServerContext(const TTlsIdentity& identity, std::string& error);
void xTlsFreeContext(STlsContext* context);
// A client session checks the server's certificate against the context's
// trust and against peerName (a host name or a numeric address).
STlsSession* xTlsNewSession(STlsContext* context, bool client, const char* peerName, std::string& error);
void xTlsFreeSession(STlsSession* session);
ENetStatus xTlsHandshake(STlsSession* session, std::string& error);
// Plain bytes into the session; Again when it cannot take them before its
// encrypted output has been taken.
ENetStatus xTlsWrite(STlsSession* session, const void* data, size_t length, size_t* written, std::string& error);
// Plain bytes out of the session; Again when none are ready, Closed once the
// peer ended the session.
ENetStatus xTlsRead(STlsSession* session, void* buffer, size_t capacity, size_t* received, std::string& error);
// Encrypted bytes the session wants sent; the count taken.
size_t xTlsTakeCipher(STlsSession* session, void* buffer, size_t capacity);
// Encrypted bytes that came from the peer; the count the session took.
size_t xTlsPutCipher(STlsSession* session, const void* data, size_t length);
// Encrypted bytes taken in but not yet read out, and plain bytes ready.
size_t xTlsBufferedInput(STlsSession* session);
// Queues the session's closing alert.
void xTlsShutdown(STlsSession* session);

COREKITCOMM_PUBLIC_END
