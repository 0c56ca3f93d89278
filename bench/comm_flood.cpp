// A listening server under a flood, as a peer on the loopback would try it:
// idle TLS links that complete their handshake and never send a byte, and
// links that announce a packet of 4 MiB, send all of it but the last byte and
// stall. Meanwhile an honest client sends packets of 60 KB and the server
// sends each back. Reported: the honest link's answers and round trips
// (median, 99th percentile, worst), whether it was lost, the server's passes
// a second (each pass waits a millisecond, as a program's loop does) and
// the processor time of a pass, how many of the flood's links the server holds, refused or closed, and how
// many it still holds once the first-packet bound has passed.
//
// The flood runs in a child process, from the given number of addresses of
// the loopback network (127.0.0.2 on); the honest client comes from
// 127.0.0.1. Arguments: idle links, stalled links, flood addresses. Run by
// hand, in a Release build (each case takes about 45 seconds):
//   build/bench/comm --benchmark_filter=ListeningServerUnderFlood
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "CommBench.h"
#include "ThreadCpuClock.h"
#include "corekit/ansi/xMemory.h"
#include "corekitcomm/CCommRemoteClient.h"
#include "corekitcomm/CCommRemoteServer.h"
#include "corekitcomm/SXPacket.h"
#include "corekitcomm/xComm.h"
#include "corekitcomm/xCommNet.h"
#include "corekitcomm/xCommState.h"

namespace {

using TClock = std::chrono::steady_clock;

double SecondsSince(TClock::time_point start)
{
    return std::chrono::duration<double>(TClock::now() - start).count();
}

// What the flood's child tells the parent, again and again.
struct TFloodReport {
    int32_t open = 0; // handshake done, not closed
    int32_t refused = 0; // closed by the server before or during the handshake
    int32_t closed = 0; // closed by the server after the handshake
    int32_t stalledSent = 0; // stalled links whose bytes all left
    int32_t ready = 0; // every connection has been tried
};

// One connection of the flood, driven by hand over the library's TLS
// sessions (a connection from a chosen source address).
struct TFloodLink {
    int fd = -1;
    STlsSession* session = nullptr;
    bool open = false;
    bool done = false; // closed by the server
    bool stalled = false;
    std::vector<uint8_t> out; // plain bytes still to write (stalled links)
    size_t written = 0;
    std::vector<uint8_t> cipher; // encrypted bytes the socket has not taken yet
};

int ConnectFrom(const std::string& source, uint16_t port)
{
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in local {};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, source.c_str(), &local.sin_addr);
    sockaddr_in remote {};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(port);
    remote.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0
        || (connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof(remote)) != 0 && errno != EINPROGRESS)) {
        if (fd >= 0)
            close(fd);
        return -1;
    }
    return fd;
}

// Moves the encrypted bytes of one link; false once the server closed it.
bool Pump(TFloodLink& link)
{
    uint8_t buffer[16384];
    while (link.cipher.size() < (1u << 20)) {
        size_t n = xTlsTakeCipher(link.session, buffer, sizeof(buffer));
        if (n == 0)
            break;
        link.cipher.insert(link.cipher.end(), buffer, buffer + n);
    }
    while (!link.cipher.empty()) {
        ssize_t sent = send(link.fd, link.cipher.data(), link.cipher.size(), MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOTCONN)
                break;
            return false;
        }
        link.cipher.erase(link.cipher.begin(), link.cipher.begin() + sent);
    }
    for (;;) {
        ssize_t got = recv(link.fd, buffer, sizeof(buffer), 0);
        if (got == 0)
            return false;
        if (got < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOTCONN;
        xTlsPutCipher(link.session, buffer, static_cast<size_t>(got));
    }
}

int RunFlood(uint16_t port, int idle, int stalled, int addresses, int report)
{
    std::string reason;
    STlsContext* context = xTlsNewClientContext(xCommState().trust, reason);
    if (!context)
        return 20;
    std::vector<TFloodLink> links(static_cast<size_t>(idle + stalled));
    TFloodReport state;
    // Each stalled link announces the largest packet and sends all of it but
    // the last byte.
    std::vector<uint8_t> announce(kCommDefaultMaxPacket - 1, 's');
    const uint8_t header[kCommHeaderSize] = { 'C', 'K', 1, static_cast<uint8_t>(kCommPacketRaw) };
    std::copy(header, header + kCommHeaderSize, announce.begin());
    xCommPut32(announce.data() + 4, kCommDefaultMaxPacket);
    xCommPut32(announce.data() + 8, 0);
    size_t next = 0;
    auto lastReport = TClock::now();
    for (;;) {
        // A few connections a pass, as fast as the server takes them.
        for (int i = 0; i < 16 && next < links.size(); ++i, ++next) {
            TFloodLink& link = links[next];
            const std::string source = "127.0.0." + std::to_string(2 + static_cast<int>(next) % addresses);
            link.fd = ConnectFrom(source, port);
            link.session = link.fd >= 0 ? xTlsNewSession(context, true, "127.0.0.1", reason) : nullptr;
            link.stalled = static_cast<int>(next) < stalled;
            if (!link.session) {
                link.done = true;
                ++state.refused;
            }
        }
        for (TFloodLink& link : links) {
            if (link.done || !link.session)
                continue;
            if (!link.open) {
                ENetStatus status = xTlsHandshake(link.session, reason);
                if (status == ENetStatus::Done) {
                    link.open = true;
                    ++state.open;
                    if (link.stalled)
                        link.out = announce;
                } else if (status == ENetStatus::Failed) {
                    link.done = true;
                    ++state.refused;
                    continue;
                }
            }
            while (link.open && link.written < link.out.size() && link.cipher.size() < (1u << 20)) {
                size_t wrote = 0;
                const size_t chunk = std::min<size_t>(link.out.size() - link.written, 16384);
                if (xTlsWrite(link.session, link.out.data() + link.written, chunk, &wrote, reason)
                    != ENetStatus::Done)
                    break;
                link.written += wrote;
                if (!Pump(link))
                    break;
                if (link.written == link.out.size())
                    ++state.stalledSent;
            }
            if (link.open) {
                uint8_t scratch[4096];
                size_t got = 0;
                xTlsRead(link.session, scratch, sizeof(scratch), &got, reason);
            }
            if (!Pump(link)) {
                link.done = true;
                if (link.open) {
                    --state.open;
                    ++state.closed;
                } else {
                    ++state.refused;
                }
            }
        }
        state.ready = next == links.size() ? 1 : 0;
        if (SecondsSince(lastReport) > 0.2) {
            if (write(report, &state, sizeof(state)) != static_cast<ssize_t>(sizeof(state)))
                return 0;
            lastReport = TClock::now();
        }
        poll(nullptr, 0, 1);
    }
}

// The server: every raw packet of an accepted link goes back on it.
struct TEchoServer {
    CCommRemoteServer server;
    std::vector<std::unique_ptr<CCommRemoteClient>> links;

    static long OnAccept(CCommRemoteServer* from, void* self, long)
    {
        auto link = std::make_unique<CCommRemoteClient>();
        if (link->SetPacketTypes(1, 0) && link->Startup() && link->SetConnectFromServer(from))
            static_cast<TEchoServer*>(self)->links.push_back(std::move(link));
        return 1;
    }

    bool Listen()
    {
        return server.SetPortA(0) && server.SetBindAddress("127.0.0.1")
            && server.SetCallbackFunction(OnAccept, this, 0) && server.Startup() && server.StartListen();
    }

    void Pass()
    {
        server.NonBlockedHandler();
        for (auto& link : links) {
            if (!link->NonBlockedHandler())
                continue;
            void* data = nullptr;
            long length = 0;
            while (link->RecvRawData(&data, &length)) {
                link->SendRawData(data, length);
                xFreeMem(data, __FILE__, __LINE__);
            }
        }
        std::erase_if(links, [](const std::unique_ptr<CCommRemoteClient>& link) { return !link->IsConnected(); });
    }
};

double Percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, static_cast<size_t>(share * static_cast<double>(values.size())));
    return values[at];
}

void BM_ListeningServerUnderFlood(benchmark::State& state)
{
    StartCommLibrary();
    const int idle = static_cast<int>(state.range(0));
    const int stalled = static_cast<int>(state.range(1));
    const int addresses = static_cast<int>(state.range(2));
    const TCommLimits limits = xCommGetLimits();
    for (auto _ : state) {
        TEchoServer echo;
        if (!echo.Listen()) {
            state.SkipWithError("the server does not listen");
            return;
        }
        const uint16_t port = static_cast<uint16_t>(echo.server.GetPortA());
        int pipeFds[2];
        if (pipe(pipeFds) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        const pid_t child = fork();
        if (child == 0) {
            close(pipeFds[0]);
            _exit(RunFlood(port, idle, stalled, addresses, pipeFds[1]));
        }
        close(pipeFds[1]);
        fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
        TFloodReport flood;
        auto readReports = [&] {
            TFloodReport latest;
            while (read(pipeFds[0], &latest, sizeof(latest)) == static_cast<ssize_t>(sizeof(latest)))
                flood = latest;
        };

        // The flood comes in (every connection tried and the stalled links'
        // bytes sent, or 20 seconds).
        const auto start = TClock::now();
        while (SecondsSince(start) < 20) {
            echo.Pass();
            readReports();
            if (flood.ready && flood.stalledSent + flood.closed >= stalled && flood.open + flood.refused
                    + flood.closed >= idle + stalled)
                break;
            poll(nullptr, 0, 1);
        }
        const size_t heldAtStart = echo.links.size();
        const auto floodIn = TClock::now();

        // The honest client: 60 KB packets, each sent back, for ten seconds.
        CCommRemoteClient honest;
        honest.SetRemoteLocation("127.0.0.1", port);
        honest.SetPacketTypes(1, 0);
        honest.Startup();
        honest.Connect();
        const std::string packet(60000, 'h');
        std::vector<double> trips;
        bool lost = false;
        bool waiting = false;
        long passes = 0;
        TClock::time_point sent;
        const auto measure = TClock::now();
        const double cpuAtStart = xBenchThreadCpuSeconds();
        while (SecondsSince(measure) < 10 && !lost) {
            echo.Pass();
            ++passes;
            if (!honest.IsConnected()) {
                lost = honest.NonBlockedConnectHandler() == 0;
            } else if (!honest.NonBlockedHandler()) {
                lost = true;
            } else if (!waiting) {
                waiting = honest.SendRawData(packet.data(), static_cast<long>(packet.size())) != 0;
                sent = TClock::now();
                lost = !waiting;
            } else {
                void* data = nullptr;
                long length = 0;
                if (honest.RecvRawData(&data, &length)) {
                    trips.push_back(SecondsSince(sent) * 1000.0);
                    lost = length != static_cast<long>(packet.size());
                    xFreeMem(data, __FILE__, __LINE__);
                    waiting = false;
                }
            }
            readReports();
            poll(nullptr, 0, 1);
        }
        const double passesPerSecond = static_cast<double>(passes) / SecondsSince(measure);
        // The processor time of a pass (the server's and the honest
        // client's work, which share this thread): what a busy machine's
        // scheduling does not change, unlike the passes a second.
        const double cpuPerPass = passes > 0 ? (xBenchThreadCpuSeconds() - cpuAtStart) / static_cast<double>(passes) : 0;

        // What the server still holds of the flood once the first-packet
        // bound has passed since the flood came in.
        while (SecondsSince(floodIn) * 1000.0 < limits.firstPacketMs + 2000.0) {
            echo.Pass();
            honest.NonBlockedHandler();
            readReports();
            poll(nullptr, 0, 1);
        }
        const size_t heldAfterBound = echo.links.size() - (honest.IsConnected() ? 1 : 0);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        close(pipeFds[0]);

        state.counters["honest_answers"] = static_cast<double>(trips.size());
        state.counters["honest_lost"] = lost ? 1 : 0;
        state.counters["rtt_median_ms"] = Percentile(trips, 0.5);
        state.counters["rtt_p99_ms"] = Percentile(trips, 0.99);
        state.counters["rtt_max_ms"] = trips.empty() ? 0 : *std::max_element(trips.begin(), trips.end());
        state.counters["server_passes_per_s"] = passesPerSecond;
        state.counters["pass_cpu_us"] = cpuPerPass * 1e6;
        state.counters["flood_held"] = static_cast<double>(heldAtStart);
        state.counters["flood_refused"] = flood.refused;
        state.counters["flood_closed"] = flood.closed;
        state.counters["flood_held_after_bound"] = static_cast<double>(heldAfterBound);
    }
}
BENCHMARK(BM_ListeningServerUnderFlood)
    ->ArgNames({ "idle", "stalled", "addresses" })
    ->Args({ 0, 0, 1 })
    ->Args({ 500, 0, 20 })
    ->Args({ 1000, 0, 20 })
    ->Args({ 1000, 8, 20 })
    ->Args({ 1000, 8, 1 })
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace
