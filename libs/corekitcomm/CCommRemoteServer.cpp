/*
 * Listens on a port and offers accepted connections within the limits to a callback. Startup
 * builds the TLS context, StartListen opens the listener, and NonBlockedHandler accepts what has
 * come in since the last pass. The socket stays in m_accepted just while the callback runs: a link
 * takes it through SetConnectFromServer, or it is closed. Links count themselves in and out of
 * m_tally, from which the handler enforces its limits on open links.
 */
#include "corekitcomm/CCommRemoteServer.h"

#include "corekit/ansi/xFileName.h"
#include "corekitcomm/xCommState.h"

CCommRemoteServer::CCommRemoteServer() = default;

CCommRemoteServer::~CCommRemoteServer()
{
    Closedown();
}

const char* CCommRemoteServer::GetClassNameA()
{
    return "CCommRemoteServer";
}

long CCommRemoteServer::SetPortA(long port)
{
    if (port < 0 || port > 65535)
        return Fail("CCommRemoteServer::SetPortA: port %ld is out of range", port);
    m_port = port;
    return 1;
}

long CCommRemoteServer::SetBindAddress(const char* host)
{
    m_bindAddress = host ? host : "";
    return 1;
}

long CCommRemoteServer::SetCertificateFiles(const char* certFile, const char* keyFile)
{
    if (!certFile || !*certFile || !keyFile || !*keyFile)
        return Fail("CCommRemoteServer::SetCertificateFiles: a certificate file and a key file are needed");
    // Clears PEM texts set earlier, so the last of the two setters wins; the identity is used at
    // the next Startup.
    m_identity = TTlsIdentity {};
    m_identity.certFile = xResolveFileName(certFile);
    m_identity.keyFile = xResolveFileName(keyFile);
    m_ownIdentity = true;
    return 1;
}

long CCommRemoteServer::SetCertificatePem(const char* certPem, const char* keyPem)
{
    if (!certPem || !*certPem || !keyPem || !*keyPem)
        return Fail("CCommRemoteServer::SetCertificatePem: a certificate and a key are needed");
    m_identity = TTlsIdentity {};
    m_identity.certPem = certPem;
    m_identity.keyPem = keyPem;
    m_ownIdentity = true;
    return 1;
}

long CCommRemoteServer::SetCallbackFunction(TCommAcceptCallback callback, void* user, long value)
{
    m_callback = callback;
    m_user = user;
    m_value = value;
    return 1;
}

long CCommRemoteServer::Startup()
{
    xTlsFreeContext(m_context);
    std::string reason;
    m_context = xTlsNewServerContext(m_ownIdentity ? m_identity : xCommState().serverIdentity, reason);
    if (!m_context)
        return Fail("CCommRemoteServer::Startup: %s", reason.c_str());
    return 1;
}

long CCommRemoteServer::Closedown()
{
    xNetClose(m_accepted);
    m_accepted = kNoSocket;
    if (m_listener != kNoSocket)
        Log("stopped listening on port %ld", m_port);
    xNetClose(m_listener);
    m_listener = kNoSocket;
    xTlsFreeContext(m_context);
    m_context = nullptr;
    return 1;
}

long CCommRemoteServer::StartListen()
{
    if (!m_context)
        return Fail("CCommRemoteServer::StartListen: Startup was not called");
    // A listener that is already open is left alone; a changed port or address needs a Closedown
    // first.
    if (m_listener != kNoSocket)
        return 1;
    std::string reason;
    uint16_t bound = 0;
    m_listener = xNetListen(
        m_bindAddress.empty() ? nullptr : m_bindAddress.c_str(), static_cast<uint16_t>(m_port), &bound, reason);
    if (m_listener == kNoSocket)
        return Fail("CCommRemoteServer::StartListen: %s", reason.c_str());
    // A port of 0 is replaced by the one actually bound, so that a later StartListen asks for the
    // same port again.
    m_port = bound;
    Log("listening on port %ld", m_port);
    return 1;
}

long CCommRemoteServer::NonBlockedStartListenHandler()
{
    if (m_listener == kNoSocket)
        return Fail("CCommRemoteServer::NonBlockedStartListenHandler: StartListen did not succeed");
    return 1;
}

long CCommRemoteServer::NonBlockedHandler()
{
    if (m_listener == kNoSocket)
        return Fail("CCommRemoteServer::NonBlockedHandler: the server is not listening");
    const size_t maxLinks = MaxAcceptedLinks();
    const size_t maxPerAddress = xCommState().limits.maxLinksPerAddress;
    for (int i = 0; i < kMaxAcceptsPerPass; ++i) {
        std::string reason;
        std::string address;
        TNetSocket socket = kNoSocket;
        ENetStatus status = xNetAccept(m_listener, &socket, reason, &address);
        // Again with a reason means that connections cannot be taken just now; without one, none
        // is waiting. Neither is a failure of the server.
        if (status == ENetStatus::Again) {
            // Logged once per spell: it stays so for many passes.
            if (!reason.empty() && !m_waitingForDescriptors)
                Log("cannot accept a connection now: %s", reason.c_str());
            m_waitingForDescriptors = !reason.empty();
            return 1;
        }
        if (status != ENetStatus::Done)
            return Fail("CCommRemoteServer::NonBlockedHandler: %s", reason.c_str());
        m_waitingForDescriptors = false;
        // The count rises inside the callback, when a link takes the socket, so it is already up
        // to date for the next round of this loop.
        if (m_tally->open >= maxLinks) {
            xNetClose(socket);
            Log("closed a connection: %zu links are open already", m_tally->open);
            continue;
        }
        const size_t fromThere = GetOpenLinkCount(address);
        if (maxPerAddress && fromThere >= maxPerAddress) {
            xNetClose(socket);
            Log("closed a connection from %s: %zu links from there are open already", address.c_str(), fromThere);
            continue;
        }
        // Both must be set before the callback, since SetConnectFromServer reads them from the
        // server.
        m_accepted = socket;
        m_acceptedAddress = address;
        Log("accepted a connection from %s", address.c_str());
        if (m_callback)
            m_callback(this, m_user, m_value);
        // Not taken by the callback: nobody wants it.
        xNetClose(m_accepted);
        // Cleared so that Closedown does not close the same descriptor again, which may belong to
        // something else by then.
        m_accepted = kNoSocket;
        m_acceptedAddress.clear();
    }
    return 1;
}

size_t CCommRemoteServer::GetOpenLinkCount(const std::string& address) const
{
    auto found = m_tally->byAddress.find(address);
    return found == m_tally->byAddress.end() ? 0 : found->second;
}

size_t CCommRemoteServer::MaxAcceptedLinks()
{
    const size_t set = xCommState().limits.maxAcceptedLinks;
    if (set)
        return set;
    const size_t descriptors = xNetDescriptorLimit();
    constexpr size_t kReserve = 64;
    // A limit of 1024 descriptors gives 960 links and 66 gives 2; at 65 or fewer the answer is 1,
    // where the subtraction could otherwise reach 0 or wrap.
    return descriptors > kReserve + 1 ? descriptors - kReserve : 1;
}

TNetSocket CCommRemoteServer::TakeAcceptedSocket()
{
    // The caller now owns the socket and the handler has none left to close. The address stays, as
    // SetConnectFromServer still asks for it.
    TNetSocket socket = m_accepted;
    m_accepted = kNoSocket;
    return socket;
}
