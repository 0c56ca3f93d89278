#pragma once
#include "corekit/xExport.h"
COREKITCOMM_PUBLIC_BEGIN
// A listening server: accepts TLS connections on a port and hands each to the
// accept callback, which makes a link for it (CCommRemoteClient::
// SetConnectFromServer). A connection the callback does not take is closed.
//
// The links made from a server's connections are counted while they are
// open, in all and by peer address; a connection that comes while either
// limit of xCommGetLimits is reached is closed at once. When the process has
// no descriptors left, connections wait in the queue and are taken as
// descriptors free up. A link whose peer completes no packet within the
// first-packet bound of xCommGetLimits (its TLS handshake included) is
// closed by its own handler, so that silent connections cannot keep the
// places of the clients that speak.
//
//   server.SetPortA(port); server.SetCallbackFunction(OnAccept, table, 0);
//   server.Startup(); server.StartListen();
//   while (!server.RemoteServerRunning()) server.NonBlockedStartListenHandler();
//   each pass: server.NonBlockedHandler();

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "corekitcomm/CCommBase.h"
#include "corekitcomm/xCommNet.h"

class CCommRemoteServer;

// The links a server's connections went to that are still open; shared with
// those links, which may outlive the server.
struct TCommAcceptTally {
    size_t open = 0;
    // Open links by peer address (xNetAccept's peer); no entry for none.
    std::map<std::string, size_t> byAddress;
};

// Called inside NonBlockedHandler for each new connection; the result is not used.
using TCommAcceptCallback = long (*)(CCommRemoteServer* server, void* user, long value);

class CCommRemoteServer : public CCommBase {
public:
    CCommRemoteServer();
    ~CCommRemoteServer() override;

    const char* GetClassNameA() override;
    // Makes the TLS side from the server's certificate (its own, else the
    // process's, xCommSetServerCertificate...).
    long Startup() override;
    long Closedown() override;
    // Accepts what waits (at most kMaxAcceptsPerPass a pass); 0 once the
    // listening socket failed.
    long NonBlockedHandler() override;

    // Port 0 takes any free port (GetPortA tells which after StartListen).
    long SetPortA(long port);
    long GetPortA() const { return m_port; }
    // The address to listen on (default: every IPv4 address).
    long SetBindAddress(const char* host);
    long SetCertificateFiles(const char* certFile, const char* keyFile);
    long SetCertificatePem(const char* certPem, const char* keyPem);
    long SetCallbackFunction(TCommAcceptCallback callback, void* user, long value);
    long StartListen();
    long NonBlockedStartListenHandler();
    long RemoteServerRunning() const { return m_listener != kNoSocket ? 1 : 0; }

    // For the link of the accept callback: the connection being handed over
    // (kNoSocket when there is none), and the TLS side of the server.
    TNetSocket TakeAcceptedSocket();
    // The peer address of that connection, as its links are counted.
    const std::string& GetAcceptedAddress() const { return m_acceptedAddress; }
    STlsContext* GetTlsContext() const { return m_context; }
    const std::shared_ptr<TCommAcceptTally>& GetAcceptTally() const { return m_tally; }
    // Links made from this server's connections that are open now.
    size_t GetOpenLinkCount() const { return m_tally->open; }
    size_t GetOpenLinkCount(const std::string& address) const;
    // The most links at once (xCommGetLimits, or what the descriptors allow).
    static size_t MaxAcceptedLinks();

    static constexpr int kMaxAcceptsPerPass = 32;

private:
    long m_port = 0;
    std::string m_bindAddress;
    TTlsIdentity m_identity;
    bool m_ownIdentity = false;
    TCommAcceptCallback m_callback = nullptr;
    void* m_user = nullptr;
    long m_value = 0;
    STlsContext* m_context = nullptr;
    TNetSocket m_listener = kNoSocket;
    TNetSocket m_accepted = kNoSocket;
    std::string m_acceptedAddress;
    std::shared_ptr<TCommAcceptTally> m_tally = std::make_shared<TCommAcceptTally>();
    bool m_waitingForDescriptors = false;
};

COREKITCOMM_PUBLIC_END
