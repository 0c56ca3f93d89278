// Sockets, name look-up and poll of the communication library (see xCommNet.h).
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "corekitcomm/xCommNet.h"
#include "corekit/xHandler.h"
#include "corekit/xLoopRest.h"

namespace {

// Dead peers are found by the kernel's keep-alive probes after about two
// minutes of silence, without the program having to pump the link.
constexpr int kKeepIdleSeconds = 60;
// 60 s of silence and then 6 probes 10 s apart give 60 + 6 * 10 = 120 s.
constexpr int kKeepIntervalSeconds = 10;
constexpr int kKeepCount = 6;

// Takes the code as an argument because it does not always come from errno: xNetConnectCheck
// passes the socket's pending error.
std::string ErrnoText(const char* what, int code)
{
    return std::string(what) + ": " + std::strerror(code);
}

bool MakeNonBlocking(int fd)
{
    int flags = fcntl(fd, F_GETFL, 0);
    // F_SETFL replaces the whole set of flags, so the old ones are read first and kept.
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

void KeepAlive(int fd)
{
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof(on));
    int idle = kKeepIdleSeconds, interval = kKeepIntervalSeconds, count = kKeepCount;
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof(idle));
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof(interval));
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &count, sizeof(count));
    // Packets are whole frames already; do not hold small ones back.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
}

} // namespace

ENetStatus xNetResolve(const char* host, uint16_t port, std::vector<TNetAddress>& out, std::string& error)
{
    out.clear();
    // getaddrinfo would take a null host to mean this machine itself, so it is stopped here.
    if (!host || !*host) {
        error = "no host name";
        return ENetStatus::Failed;
    }
    addrinfo hints {};
    hints.ai_family = AF_UNSPEC;
    // Without a socket type the list would hold each address several times, once per type.
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    char service[8];
    std::snprintf(service, sizeof(service), "%u", static_cast<unsigned>(port));
    addrinfo* list = nullptr;
    int rc = getaddrinfo(host, service, &hints, &list);
    if (rc != 0) {
        error = std::string("cannot resolve \"") + host + "\": " + gai_strerror(rc);
        return ENetStatus::Failed;
    }
    for (addrinfo* a = list; a; a = a->ai_next) {
        // Keeps the copy below within the 128 bytes; IPv4 and IPv6 addresses take 16 and 28.
        if (a->ai_addrlen > sizeof(TNetAddress::bytes))
            continue;
        TNetAddress address {};
        std::memcpy(address.bytes, a->ai_addr, a->ai_addrlen);
        address.length = static_cast<uint32_t>(a->ai_addrlen);
        out.push_back(address);
    }
    freeaddrinfo(list);
    if (out.empty()) {
        error = std::string("no address for \"") + host + "\"";
        return ENetStatus::Failed;
    }
    return ENetStatus::Done;
}

std::string xNetAddressText(const TNetAddress& address)
{
    // Stays in the text when the family is neither IPv4 nor IPv6, which gives "?:0".
    char host[INET6_ADDRSTRLEN] = "?";
    const sockaddr* sa = reinterpret_cast<const sockaddr*>(address.bytes);
    unsigned port = 0;
    if (sa->sa_family == AF_INET) {
        const sockaddr_in* in = reinterpret_cast<const sockaddr_in*>(address.bytes);
        inet_ntop(AF_INET, &in->sin_addr, host, sizeof(host));
        port = ntohs(in->sin_port);
    } else if (sa->sa_family == AF_INET6) {
        const sockaddr_in6* in6 = reinterpret_cast<const sockaddr_in6*>(address.bytes);
        inet_ntop(AF_INET6, &in6->sin6_addr, host, sizeof(host));
        port = ntohs(in6->sin6_port);
    }
    return std::string(host) + ":" + std::to_string(port);
}

TNetSocket xNetConnectStart(const TNetAddress& address, std::string& error)
{
    const sockaddr* sa = reinterpret_cast<const sockaddr*>(address.bytes);
    int fd = socket(sa->sa_family, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0) {
        error = ErrnoText("socket", errno);
        return kNoSocket;
    }
    // Must come before connect, which would otherwise block until the attempt ends.
    if (!MakeNonBlocking(fd)) {
        error = ErrnoText("fcntl", errno);
        close(fd);
        return kNoSocket;
    }
    KeepAlive(fd);
    // EINPROGRESS is the usual result: the attempt goes on in the background, and xNetConnectCheck
    // asks for its end.
    if (connect(fd, sa, address.length) != 0 && errno != EINPROGRESS) {
        error = ErrnoText(("connect to " + xNetAddressText(address)).c_str(), errno);
        close(fd);
        return kNoSocket;
    }
    // Watched only now, after the last failure, so the ways out above can close the socket without
    // unwatching it.
    xWatchLoopDescriptor(fd); // let go by xNetClose
    xWatchLoopDescriptorConnecting(fd, true); // until xNetConnectCheck sees it made
    return fd;
}

// An attempt has ended, well or badly, when poll reports the socket; a time of 0 asks without
// waiting. The pending error then tells which: for a refused connection poll returns 1 and code is
// ECONNREFUSED. On failure the socket stays open, for the caller to close.
ENetStatus xNetConnectCheck(TNetSocket s, std::string& error)
{
    pollfd p { s, POLLOUT, 0 };
    int rc = poll(&p, 1, 0);
    if (rc < 0) {
        if (errno == EINTR)
            return ENetStatus::Again;
        error = ErrnoText("poll", errno);
        return ENetStatus::Failed;
    }
    if (rc == 0)
        return ENetStatus::Again;
    int code = 0;
    socklen_t length = sizeof(code);
    // Reading SO_ERROR also clears it, so the reason can be had just once.
    if (getsockopt(s, SOL_SOCKET, SO_ERROR, &code, &length) != 0) {
        error = ErrnoText("getsockopt", errno);
        return ENetStatus::Failed;
    }
    if (code != 0) {
        error = ErrnoText("connect", code);
        return ENetStatus::Failed;
    }
    xWatchLoopDescriptorConnecting(s, false);
    return ENetStatus::Done;
}

TNetSocket xNetListen(const char* bindHost, uint16_t port, uint16_t* boundPort, std::string& error)
{
    addrinfo hints {};
    // Without a host AI_PASSIVE gives the wildcard address, here the IPv4 one. With a host, the
    // first result decides the family and the address.
    hints.ai_family = bindHost ? AF_UNSPEC : AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    char service[8];
    std::snprintf(service, sizeof(service), "%u", static_cast<unsigned>(port));
    addrinfo* list = nullptr;
    int rc = getaddrinfo(bindHost, service, &hints, &list);
    if (rc != 0) {
        error = std::string("cannot resolve the listening address: ") + gai_strerror(rc);
        return kNoSocket;
    }
    int fd = socket(list->ai_family, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0) {
        error = ErrnoText("socket", errno);
        freeaddrinfo(list);
        return kNoSocket;
    }
    // Lets a restarted server bind its port while connections of the earlier run are still in
    // TIME_WAIT.
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    if (bind(fd, list->ai_addr, list->ai_addrlen) != 0) {
        error = ErrnoText(("bind to port " + std::to_string(port)).c_str(), errno);
        freeaddrinfo(list);
        close(fd);
        return kNoSocket;
    }
    freeaddrinfo(list);
    if (listen(fd, SOMAXCONN) != 0 || !MakeNonBlocking(fd)) {
        error = ErrnoText("listen", errno);
        close(fd);
        return kNoSocket;
    }
    sockaddr_storage local {};
    socklen_t length = sizeof(local);
    // For port 0 the system has picked the port, and the bound socket must be asked for it. If
    // that fails, *boundPort keeps the caller's value.
    if (boundPort && getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) == 0) {
        if (local.ss_family == AF_INET)
            *boundPort = ntohs(reinterpret_cast<sockaddr_in*>(&local)->sin_port);
        else if (local.ss_family == AF_INET6)
            *boundPort = ntohs(reinterpret_cast<sockaddr_in6*>(&local)->sin6_port);
    }
    xWatchLoopDescriptor(fd); // let go by xNetClose
    return fd;
}

namespace {

// The peer's address as its links are counted: an IPv4 address (also one
// that comes mapped into IPv6), or the /64 network of an IPv6 address, which
// one host holds whole.
std::string PeerKey(const sockaddr_storage& peer)
{
    char host[INET6_ADDRSTRLEN] = "?";
    if (peer.ss_family == AF_INET) {
        const sockaddr_in* in = reinterpret_cast<const sockaddr_in*>(&peer);
        inet_ntop(AF_INET, &in->sin_addr, host, sizeof(host));
        return host;
    }
    if (peer.ss_family == AF_INET6) {
        in6_addr address = reinterpret_cast<const sockaddr_in6*>(&peer)->sin6_addr;
        // A mapped address carries the IPv4 address in the last 4 of its 16 bytes, hence the 12. A
        // peer so gets the same key on IPv4 and IPv6 listeners.
        if (IN6_IS_ADDR_V4MAPPED(&address)) {
            inet_ntop(AF_INET, address.s6_addr + 12, host, sizeof(host));
            return host;
        }
        // Clears the lower 64 bits: two addresses that differ only in bytes 8 to 15 get one key
        // and share one count.
        std::memset(address.s6_addr + 8, 0, 8);
        inet_ntop(AF_INET6, &address, host, sizeof(host));
        return std::string(host) + "/64";
    }
    return host;
}

} // namespace

ENetStatus xNetAccept(TNetSocket listener, TNetSocket* accepted, std::string& error, std::string* peer)
{
    sockaddr_storage address {};
    socklen_t length = sizeof(address);
    // accept4 sets both flags in the same call; on Linux an accepted socket does not take
    // O_NONBLOCK over from its listener.
    int fd = accept4(listener, reinterpret_cast<sockaddr*>(&address), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
        // Nobody waiting, a signal, or a peer that gave up while queued: error stays as it was,
        // which tells this case from the shortage below.
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == ECONNABORTED)
            return ENetStatus::Again;
        // Out of descriptors or memory for now: the connection waits in the
        // queue until some are free again.
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM || errno == EPROTO
            || errno == EPERM) {
            error = ErrnoText("accept", errno);
            return ENetStatus::Again;
        }
        error = ErrnoText("accept", errno);
        return ENetStatus::Failed;
    }
    KeepAlive(fd);
    xWatchLoopDescriptor(fd); // let go by xNetClose
    *accepted = fd;
    if (peer)
        *peer = PeerKey(address);
    return ENetStatus::Done;
}

size_t xNetDescriptorLimit()
{
    rlimit limit {};
    // Callers reckon with the result, and RLIM_INFINITY is no usable count. With the reserve of 64
    // described at maxAcceptedLinks, 1024 leaves 960 links.
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return 1024;
    return static_cast<size_t>(limit.rlim_cur);
}

ENetStatus xNetSend(TNetSocket s, const void* data, size_t length, size_t* sent, std::string& error)
{
    *sent = 0;
    // MSG_NOSIGNAL turns a send to a peer that is gone into EPIPE; without it SIGPIPE would by
    // default end the process. The call may take only part of the data, and *sent says how much.
    ssize_t n = send(s, data, length, MSG_NOSIGNAL);
    if (n < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
            return ENetStatus::Again;
        if (errno == EPIPE || errno == ECONNRESET) {
            error = ErrnoText("send", errno);
            return ENetStatus::Closed;
        }
        error = ErrnoText("send", errno);
        return ENetStatus::Failed;
    }
    *sent = static_cast<size_t>(n);
    return ENetStatus::Done;
}

ENetStatus xNetRecv(TNetSocket s, void* buffer, size_t capacity, size_t* received, std::string& error)
{
    *received = 0;
    // With a capacity of 0 recv would also return 0, which is read below as the peer's close, so
    // the buffer must have room.
    ssize_t n = recv(s, buffer, capacity, 0);
    if (n < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
            return ENetStatus::Again;
        error = ErrnoText("recv", errno);
        return errno == ECONNRESET ? ENetStatus::Closed : ENetStatus::Failed;
    }
    if (n == 0) {
        error = "the peer closed the connection";
        return ENetStatus::Closed;
    }
    *received = static_cast<size_t>(n);
    return ENetStatus::Done;
}

// Data on an open socket ends the main loop's rest, so that its handler
// takes it in the pass it comes.
void xNetClose(TNetSocket s)
{
    if (s != kNoSocket) {
        // Unwatched first: once closed, the number may be given to a new socket, and the watch
        // would then be on the wrong one.
        xUnwatchLoopDescriptor(s);
        close(s);
    }
}

void xNetWait(const std::vector<TNetSocket>& sockets, const std::vector<bool>& wantWrite, uint32_t ms)
{
    std::vector<pollfd> fds;
    fds.reserve(sockets.size());
    for (size_t i = 0; i < sockets.size(); ++i) {
        short events = POLLIN;
        // A wantWrite shorter than sockets counts as false for the rest.
        if (i < wantWrite.size() && wantWrite[i])
            events |= POLLOUT;
        fds.push_back(pollfd { sockets[i], events, 0 });
    }
    // The result is not passed on: the caller tries its sockets, and those with nothing to do
    // answer Again. poll skips negative entries such as kNoSocket, and with no sockets this is a
    // plain sleep.
    poll(fds.data(), fds.size(), static_cast<int>(ms));
}
