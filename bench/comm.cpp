// Node packets of the communication library: packets per second and round
// trips, between two ends in one process and between two processes over a
// loopback TLS link (the other process echoes every packet). In one process
// a packet goes without its text: as a copy of the document in its binary
// form, or as the document itself when the sender gives it up
// (HandOverVIVUPacket). The anchor is the same packet sent as text and read
// back (what every packet cost before); BM_NodeInProcessRatio runs the three
// in turn and prints the speed-ups.
#include <benchmark/benchmark.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "CommBench.h"
#include "ThreadCpuClock.h"
#include "corekit/testing/ProcessGlobals.h"
#include "corekitcomm/CCommNode.h"
#include "corekitcomm/CCommRemoteClient.h"
#include "corekitcomm/CCommRemoteServer.h"
#include "corekitcomm/testing/TestPki.h"
#include "corekitcomm/xComm.h"

namespace {

// Drives pairs of node ends through one packet shape and times them, within this process or across
// a forked echo process. The send helpers differ only in how the finished packet leaves, and
// TakeOne receives for all of them, so the in-process figures compare the sending forms alone. The
// library is started before a node is opened, and each end is given its type, 2 for the server
// side and 3 for the client side. Over TLS the echo process must be listening and the link
// connected before packets are timed.
bool Open(CCommNode& node, long type)
{
    return node.SetId(0) && node.SetName("bench", ":tableNode", 1, 0, 0) && node.InitCommNode(type);
}

// The chain stops at the first call that fails, so a packet is sent only once all three items are
// in it. The L suffix on 15 makes the literal a long, in keeping with the KLONG tag before it.
bool SendRound(CCommNode& node, long round)
{
    return node.SendInit() && node.NewItem("Command", KSTRING, "NewRound", KEND)
        && node.NewItem("TimeOut", KLONG, 15L, KEND) && node.NewItem("Round", KLONG, round, KEND)
        && node.SendVIVUPacket();
}

// The same packet given up by the sender: the document itself goes.
bool HandRound(CCommNode& node, long round)
{
    return node.SendInit() && node.NewItem("Command", KSTRING, "NewRound", KEND)
        && node.NewItem("TimeOut", KLONG, 15L, KEND) && node.NewItem("Round", KLONG, round, KEND)
        && node.HandOverVIVUPacket();
}

// The anchor: the same packet written as text, sent as text and read back.
bool SendRoundAsText(CCommNode& node, long round, std::string& text)
{
    long size = 0;
    long written = 0;
    if (!(node.SendInit() && node.NewItem("Command", KSTRING, "NewRound", KEND)
            && node.NewItem("TimeOut", KLONG, 15L, KEND) && node.NewItem("Round", KLONG, round, KEND)
            && node.ExportSize(&size)))
        return false;
    // One byte more than the reported size is reserved, and Export is given that same capacity.
    // The caller keeps the string between packets, so its storage is reused and later packets of
    // similar size need no new allocation.
    text.resize(static_cast<size_t>(size) + 1);
    // The length sent is the one Export reports in written, not the size of the buffer.
    return node.Export(text.data(), size + 1, &written, 0) && node.SendPacket(text.c_str(), written);
}

// Succeeds when a packet was received and holds a Round item; the number itself is not compared
// with the one sent. RecvVIVUFree runs whether or not the item was found, so a received packet is
// always released before the next one.
bool TakeOne(CCommNode& node)
{
    if (!node.RecvVIVUPacket())
        return false;
    long round = 0;
    bool ok = node.GetRecvKCBL()->GetItem("Round", KLONG, &round, KEND) != 0;
    node.RecvVIVUFree();
    return ok;
}

// Both ends of a node in this process.
struct TLocalPair {
    CCommNode server;
    CCommNode client;

    bool Open(benchmark::State& state)
    {
        StartCommLibrary();
        // The leading :: is needed because the member Open hides the free function of the same
        // name.
        if (::Open(server, 2) && ::Open(client, 3))
            return true;
        state.SkipWithError("nodes do not open");
        return false;
    }
};

void BM_NodeInProcessOneWay(benchmark::State& state)
{
    TLocalPair pair;
    if (!pair.Open(state))
        return;
    long round = 0;
    for (auto _ : state) {
        // Sending and receiving happen on the same thread with no wait in between, so the packet
        // has to be available as soon as the send returns; otherwise the run ends as a lost
        // packet.
        if (!SendRound(pair.server, ++round) || !pair.client.IsDataAvailable() || !TakeOne(pair.client)) {
            state.SkipWithError("packet lost");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NodeInProcessOneWay);

void BM_NodeInProcessHandOver(benchmark::State& state)
{
    TLocalPair pair;
    if (!pair.Open(state))
        return;
    long round = 0;
    for (auto _ : state) {
        if (!HandRound(pair.server, ++round) || !pair.client.IsDataAvailable() || !TakeOne(pair.client)) {
            state.SkipWithError("packet lost");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NodeInProcessHandOver);

void BM_NodeInProcessOneWayTextAnchor(benchmark::State& state)
{
    TLocalPair pair;
    if (!pair.Open(state))
        return;
    long round = 0;
    std::string text;
    for (auto _ : state) {
        if (!SendRoundAsText(pair.server, ++round, text) || !pair.client.IsDataAvailable() || !TakeOne(pair.client)) {
            state.SkipWithError("packet lost");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NodeInProcessOneWayTextAnchor);

// The three ways in turn, a batch each per iteration: packets per second of
// each (processor time) and how many times faster than the text the two
// document ways are.
void BM_NodeInProcessRatio(benchmark::State& state)
{
    // The clock is read four times per iteration, against 768 packets (three batches of 256),
    // which keeps its cost out of the per-packet figures.
    constexpr long kBatch = 256;
    constexpr double kGoal = 4e6;
    TLocalPair pair;
    if (!pair.Open(state))
        return;
    double handSeconds = 0;
    double documentSeconds = 0;
    double textSeconds = 0;
    long round = 0;
    std::string text;
    for (auto _ : state) {
        // Each reading ends one batch and starts the next, so t0 to t3 cover the three ways
        // without gaps.
        const double t0 = xBenchThreadCpuSeconds();
        for (long i = 0; i < kBatch; ++i)
            if (!HandRound(pair.server, ++round) || !TakeOne(pair.client)) {
                state.SkipWithError("packet lost");
                return;
            }
        const double t1 = xBenchThreadCpuSeconds();
        for (long i = 0; i < kBatch; ++i)
            if (!SendRound(pair.server, ++round) || !TakeOne(pair.client)) {
                state.SkipWithError("packet lost");
                return;
            }
        const double t2 = xBenchThreadCpuSeconds();
        for (long i = 0; i < kBatch; ++i)
            if (!SendRoundAsText(pair.server, ++round, text) || !TakeOne(pair.client)) {
                state.SkipWithError("packet lost");
                return;
            }
        const double t3 = xBenchThreadCpuSeconds();
        handSeconds += t1 - t0;
        documentSeconds += t2 - t1;
        textSeconds += t3 - t2;
    }
    // This counts the packets of one way, not of all three: 10 iterations give 2560, which is
    // divided by each way's own seconds.
    const double packets = static_cast<double>(state.iterations() * kBatch);
    auto rate = [&](double seconds) { return seconds > 0 ? packets / seconds : 0; };
    const double handRate = rate(handSeconds);
    const double documentRate = rate(documentSeconds);
    const double textRate = rate(textSeconds);
    state.counters["handed_packets_per_s"] = handRate;
    state.counters["copied_packets_per_s"] = documentRate;
    state.counters["text_anchor_packets_per_s"] = textRate;
    // A handed rate of 3 M/s against a text rate of 1 M/s gives 3. Without a text rate the ratio
    // is reported as 0 rather than dividing by zero.
    state.counters["handed_ratio"] = textRate > 0 ? handRate / textRate : 0;
    state.counters["copied_ratio"] = textRate > 0 ? documentRate / textRate : 0;
    char label[128];
    // The goal appears only in the label; falling short of it does not fail the benchmark.
    std::snprintf(label, sizeof(label), "handed %.2f M/s, copied %.2f M/s, text %.2f M/s (goal %.0f M/s)",
        handRate / 1e6, documentRate / 1e6, textRate / 1e6, kGoal / 1e6);
    state.SetLabel(label);
}
BENCHMARK(BM_NodeInProcessRatio);

void BM_NodeInProcessRoundTrip(benchmark::State& state)
{
    TLocalPair pair;
    if (!pair.Open(state))
        return;
    long round = 0;
    for (auto _ : state) {
        // The round number advances once per trip and the server end sends the same number back.
        // One item processed is therefore two packets.
        if (!SendRound(pair.client, ++round) || !TakeOne(pair.server) || !SendRound(pair.server, round)
            || !TakeOne(pair.client)) {
            state.SkipWithError("packet lost");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NodeInProcessRoundTrip);

// The echo process: a listening server whose node end answers every packet.
struct TEchoProcess {
    pid_t pid = -1;
    uint16_t port = 0;

    bool Start()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        pid = fork();
        if (pid < 0)
            return false;
        if (pid == 0) {
            close(fds[0]);
            // _exit ends the child without running the exit handlers or flushing the stdio buffers
            // it inherited from the parent.
            _exit(RunEcho(fds[1]));
        }
        // With the parent's copy of the write end closed, a child that dies before reporting its
        // port causes an end of file here, so Start fails at once instead of waiting out the ten
        // seconds.
        close(fds[1]);
        pollfd p { fds[0], POLLIN, 0 };
        bool ok = poll(&p, 1, 10000) == 1 && read(fds[0], &port, sizeof(port)) == sizeof(port);
        close(fds[0]);
        return ok;
    }

    void Stop()
    {
        if (pid > 0) {
            kill(pid, SIGTERM);
            int status = 0;
            // Waiting reaps the child, and resetting pid then makes a second Stop do nothing.
            waitpid(pid, &status, 0);
            pid = -1;
        }
    }

    // The user pointer is the address of RunEcho's link. It is filled only when the whole setup
    // succeeds; otherwise it stays empty and RunEcho goes on waiting for a connection.
    static long OnAccept(CCommRemoteServer* server, void* user, long)
    {
        auto* link = static_cast<std::unique_ptr<CCommRemoteClient>*>(user);
        auto made = std::make_unique<CCommRemoteClient>();
        if (made->SetPacketTypes(0, 1) && made->Startup() && made->SetConnectFromServer(server))
            *link = std::move(made);
        return 1;
    }

    // The return value becomes the child's exit status: 1 for setup, 2 for reporting the port, 3
    // for receiving, 4 for answering, 0 when the link ends.
    static int RunEcho(int out)
    {
        CCommRemoteServer server;
        std::unique_ptr<CCommRemoteClient> link;
        CCommNode node;
        if (!(server.SetPortA(0) && server.SetBindAddress("127.0.0.1") && server.SetCallbackFunction(OnAccept, &link, 0)
                && server.Startup() && server.StartListen() && Open(node, 2)))
            return 1;
        // Port 0 lets the system pick a free port, so the number can be read back only after
        // listening has started.
        uint16_t port = static_cast<uint16_t>(server.GetPortA());
        if (write(out, &port, sizeof(port)) != sizeof(port))
            return 2;
        close(out);
        while (!link) {
            server.NonBlockedHandler();
            poll(nullptr, 0, 1);
        }
        while (link->BlockedHandler()) {
            // Everything that has arrived is answered before the handler blocks again. Each answer
            // carries round 0, which is enough because TakeOne checks only that the item is there.
            while (node.IsDataAvailable()) {
                if (!node.RecvVIVUPacket())
                    return 3;
                node.RecvVIVUFree();
                if (!SendRound(node, 0))
                    return 4;
            }
        }
        return 0;
    }
};

bool ConnectLink(CCommRemoteClient& link, uint16_t port)
{
    if (!(link.SetRemoteLocation("127.0.0.1", port) && link.SetPacketTypes(0, 1) && link.Startup() && link.Connect()))
        return false;
    // Each try is followed by a wait of one millisecond, so the connection gets roughly 20 seconds
    // before giving up.
    for (int i = 0; i < 20000 && !link.IsConnected(); ++i) {
        if (!link.NonBlockedConnectHandler())
            return false;
        poll(nullptr, 0, 1);
    }
    return link.IsConnected() != 0;
}

// Packets over TLS: `state.range(0)` packets sent before their echoes are
// awaited (1: one round trip at a time, the latency).
void BM_NodeOverTls(benchmark::State& state)
{
    StartCommLibrary();
    TEchoProcess echo;
    if (!echo.Start()) {
        state.SkipWithError("the echo process did not start");
        return;
    }
    {
        // The inner block destroys the link and the node before the echo process is stopped on the
        // normal path.
        CCommRemoteClient link;
        CCommNode client;
        if (!ConnectLink(link, echo.port) || !Open(client, 3)) {
            state.SkipWithError("no link to the echo process");
            echo.Stop();
            return;
        }
        const long batch = state.range(0);
        long round = 0;
        for (auto _ : state) {
            // With an argument of 64, all 64 packets are sent before the first echo is awaited;
            // with 1, each packet waits for its own.
            for (long i = 0; i < batch; ++i)
                if (!SendRound(client, ++round)) {
                    state.SkipWithError("send failed");
                    break;
                }
            long got = 0;
            while (got < batch) {
                if (!link.BlockedHandler()) {
                    state.SkipWithError("link lost");
                    break;
                }
                while (client.IsDataAvailable() && TakeOne(client))
                    ++got;
            }
            // The break above leaves only the waiting loop, so a short count is what ends the
            // benchmark loop after a lost link.
            if (got < batch)
                break;
        }
        state.SetItemsProcessed(state.iterations() * batch);
        link.Disconnect();
    }
    echo.Stop();
}
// Real time is used because much of a trip is spent waiting for the other process, which this
// process's own processor time would not show.
BENCHMARK(BM_NodeOverTls)->Arg(1)->Arg(64)->UseRealTime();

} // namespace
