// Peers that flood: half-sent packets, packets for node ends that never
// come, more connections than the server keeps. Each flood costs only the
// flooding peer, within the limits of xCommGetLimits, and the honest peer
// goes on working.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <malloc.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's count of the bytes in use (its interface header does not
// come with every compiler).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include <memory>
#include <string>
#include <vector>

#include "CommLinkHarness.h"
#include "corekitcomm/CCommFrameReader.h"
#include "corekitcomm/CCommNode.h"
#include "corekitcomm/CCommRouter.h"
#include "corekitcomm/CCommStream.h"
#include "corekitcomm/xComm.h"
#include "corekitcomm/xCommState.h"

namespace {

// Restores the library's limits at the end of a test.
class CommFloodTest : public CCommTest {
protected:
    void SetUp() override
    {
        CCommTest::SetUp();
        m_limits = xCommGetLimits();
    }
    void TearDown() override
    {
        xCommSetLimits(m_limits);
        CCommTest::TearDown();
    }

private:
    TCommLimits m_limits;
};

// Bytes of the heap in use (freed blocks that the sanitizer holds back do
// not count).
size_t LiveHeapBytes()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

// A pass of the server and its links; a link that broke is deleted, which
// closes its connection, as a table does with its links.
void ServerPass(CLinkHarness& h)
{
    h.server.NonBlockedHandler();
    for (auto& link : h.accepted)
        if (link->IsConnected())
            link->NonBlockedHandler();
    std::erase_if(h.accepted, [](const std::unique_ptr<CCommRemoteClient>& link) { return !link->IsConnected(); });
}

size_t OpenLinks(CLinkHarness& h)
{
    size_t open = 0;
    for (auto& link : h.accepted)
        open += link->IsConnected() ? 1 : 0;
    return open;
}

// A plain TCP connection to the loopback port, non-blocking; -1 on failure.
int PlainConnect(long port)
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        if (fd >= 0)
            close(fd);
        return -1;
    }
    fcntl(fd, F_SETFL, O_NONBLOCK);
    return fd;
}

// True once the server closed the connection.
bool ClosedByPeer(int fd)
{
    char byte = 0;
    return recv(fd, &byte, 1, 0) == 0;
}

// The honest peer: the harness's client sends a text and gets it back.
bool HonestRoundTrip(CLinkHarness& h, CCommRemoteClient& accepted, const std::string& text)
{
    if (!h.client.SendRawData(text.c_str(), static_cast<long>(text.size()) + 1))
        return false;
    if (ReceiveRaw(h, accepted) != std::string(text.c_str(), text.size() + 1))
        return false;
    if (!accepted.SendRawData(text.c_str(), static_cast<long>(text.size()) + 1))
        return false;
    return ReceiveRaw(h, h.client) == std::string(text.c_str(), text.size() + 1);
}

constexpr int kSilentLinks = 200;

// The child of the header flood: kSilentLinks TLS connections, each sending
// one header that announces a 4 MiB packet and then nothing. It tells the
// parent when every header is out and ends (0) once the server has closed
// every connection.
int RunHeaderFlood(CForkedPeer& peer, long port)
{
    std::string reason;
    STlsContext* context = xTlsNewClientContext(xCommState().trust, reason);
    if (!context)
        return 20;
    std::vector<std::unique_ptr<CCommStream>> streams;
    for (int i = 0; i < kSilentLinks; ++i) {
        streams.push_back(std::make_unique<CCommStream>());
        if (!streams.back()->StartConnect("127.0.0.1", static_cast<uint16_t>(port), "", 0, context, 0))
            return 21;
    }
    uint8_t header[kCommHeaderSize] = { 'C', 'K', 1, static_cast<uint8_t>(kCommPacketRaw) };
    xCommPut32(header + 4, kCommDefaultMaxPacket);
    std::vector<bool> sent(kSilentLinks, false);
    int told = 0;
    for (int pass = 0; pass < 120000; ++pass) {
        int open = 0;
        int broken = 0;
        for (int i = 0; i < kSilentLinks; ++i) {
            CCommStream& stream = *streams[static_cast<size_t>(i)];
            if (!stream.Step(0)) {
                ++broken;
                continue;
            }
            if (stream.IsOpen()) {
                // Reading is what notices that the server closed.
                char scratch[256];
                size_t got = 0;
                if (stream.ReadPlain(scratch, sizeof(scratch), &got) != ENetStatus::Again && stream.IsBroken()) {
                    ++broken;
                    continue;
                }
            }
            if (stream.IsOpen() && !sent[static_cast<size_t>(i)]) {
                sent[static_cast<size_t>(i)] = stream.Queue(header, sizeof(header)) && stream.Flush(0);
            }
            if (sent[static_cast<size_t>(i)] && stream.IsFlushed())
                ++open;
        }
        if (!told && open == kSilentLinks) {
            peer.Send(1);
            told = 1;
        }
        if (broken == kSilentLinks) {
            streams.clear();
            xTlsFreeContext(context);
            return told ? 0 : 22;
        }
        poll(nullptr, 0, 1);
    }
    return 23;
}

} // namespace

TEST_F(CommFloodTest, SilentHeadersHoldNoMemoryAndEndAtTheIdleLimit)
{
    // Every connection comes from the loopback address: its own bound would
    // close most of them at once.
    TCommLimits limits = xCommGetLimits();
    limits.maxLinksPerAddress = 0;
    ASSERT_EQ(xCommSetLimits(limits), 1);
    CLinkHarness h;
    ASSERT_TRUE(h.Listen());
    const long port = h.server.GetPortA();
    const size_t before = LiveHeapBytes();

    CForkedPeer flood;
    ASSERT_TRUE(flood.Start([port](CForkedPeer& peer) { return RunHeaderFlood(peer, port); }));
    uint32_t ready = 0;
    ASSERT_TRUE(PumpUntil(
        [&] {
            ServerPass(h);
            return flood.Receive(&ready, 0);
        },
        60000));
    // Whatever is on its way is read.
    for (int pass = 0; pass < 200; ++pass) {
        ServerPass(h);
        poll(nullptr, 0, 1);
    }
    ASSERT_EQ(OpenLinks(h), static_cast<size_t>(kSilentLinks));
    const size_t grown = LiveHeapBytes() - before;
    RecordProperty("heap_growth_bytes", std::to_string(grown));
    EXPECT_LT(grown, size_t(16) << 20) << "bytes taken for " << kSilentLinks << " silent headers";
    EXPECT_EQ(CCommFrameReader::ProcessUnfinishedBytes(), 0u);

    // An honest peer works meanwhile.
    ASSERT_TRUE(h.StartClient());
    ASSERT_TRUE(PumpUntil([&] {
        h.Pass();
        return h.client.IsConnected() && h.accepted.size() == kSilentLinks + 1;
    }));
    CCommRemoteClient& honest = *h.accepted.back();
    ASSERT_TRUE(HonestRoundTrip(h, honest, "before the limit"));

    // The idle limit passes: every half-sent packet ends its link.
    FakeClock::Advance(xCommGetLimits().idleLimitMs + 1);
    h.Pass();
    EXPECT_EQ(OpenLinks(h), 1u);
    EXPECT_TRUE(honest.IsConnected());
    EXPECT_TRUE(HonestRoundTrip(h, honest, "after the limit"));
    int exitCode = CForkedPeer::kStillRunning;
    EXPECT_TRUE(PumpUntil([&] {
        ServerPass(h);
        h.Pass();
        exitCode = flood.Poll();
        return exitCode != CForkedPeer::kStillRunning;
    }, 60000));
    EXPECT_EQ(exitCode, 0) << "the flooding peer saw its connections closed";
}

TEST_F(CommFloodTest, UnfinishedPacketsOfTheProcessAreBounded)
{
    TCommLimits limits = xCommGetLimits();
    limits.unfinishedBytes = 100000;
    ASSERT_EQ(xCommSetLimits(limits), 1);
    // Two peers each half-way through a packet of 80000 bytes: the second
    // would pass the bound.
    std::vector<uint8_t> packet(80000, 'x');
    packet[0] = 'C';
    packet[1] = 'K';
    packet[2] = 1;
    packet[3] = static_cast<uint8_t>(kCommPacketRaw);
    xCommPut32(packet.data() + 4, 80000);
    xCommPut32(packet.data() + 8, 0);
    CCommFrameReader first;
    CCommFrameReader second;
    ASSERT_EQ(first.Feed(packet.data(), 60000), 1);
    EXPECT_GE(CCommFrameReader::ProcessUnfinishedBytes(), 60000u);
    EXPECT_LE(CCommFrameReader::ProcessUnfinishedBytes(), 80000u);
    EXPECT_EQ(second.Feed(packet.data(), 60000), 0);
    EXPECT_NE(std::string(second.GetErrorMessage()).find("unfinished packets"), std::string::npos)
        << second.GetErrorMessage();
    // The first completes and gives its memory back.
    ASSERT_EQ(first.Feed(packet.data() + 60000, 20000), 1);
    EXPECT_EQ(first.ReadyCount(), 1u);
    EXPECT_EQ(CCommFrameReader::ProcessUnfinishedBytes(), 0u);
}

TEST_F(CommFloodTest, HeldPacketsOfAFloodingPeerCostOnlyItsOwnLink)
{
    CLinkHarness h;
    ASSERT_TRUE(h.Listen());
    const long port = h.server.GetPortA();
    // The flooding peer sends far more packets for a node end of this
    // process that does not exist than a link may have held.
    CForkedPeer flood;
    ASSERT_TRUE(flood.Start([port](CForkedPeer&) {
        CCommRemoteClient link;
        if (!(link.SetRemoteLocation("127.0.0.1", port) && link.SetPacketTypes(1, 1) && link.Startup()
                && link.Connect()))
            return 30;
        if (!PumpUntil([&] { return !link.NonBlockedConnectHandler() || link.IsConnected(); }) || !link.IsConnected())
            return 31;
        CCommNode node;
        if (!(node.SetId(5) && node.SetName("later:node") && node.InitCommNode(3)))
            return 32;
        for (int i = 0; i < 5000; ++i)
            if (!node.SendPacket("flood", 5))
                break;
        // The server closes the link once the share is passed.
        return PumpUntil([&] { return !link.NonBlockedHandler(); }, 20000) ? 0 : 33;
    }));
    int exitCode = CForkedPeer::kStillRunning;
    EXPECT_TRUE(PumpUntil([&] {
        ServerPass(h);
        exitCode = flood.Poll();
        return exitCode != CForkedPeer::kStillRunning;
    }, 20000));
    EXPECT_EQ(exitCode, 0) << "the server closed the flooding link";
    EXPECT_TRUE(h.accepted.empty());
    // Its packets went with the link.
    EXPECT_EQ(CCommRouter::Get().HeldCount(), 0u);

    // The honest peer's packets for an end that opens later still wait for it.
    ASSERT_TRUE(h.StartClient());
    ASSERT_TRUE(h.Connect());
    CCommNode honestEnd;
    ASSERT_TRUE(honestEnd.SetId(6) && honestEnd.SetName("later:node") && honestEnd.InitCommNode(3));
    // In this process the harness's client and server share the table of
    // ends: the client end is told to the server's link, and the packets
    // go over the link because the server end does not exist yet.
    for (long i = 0; i < 3; ++i)
        ASSERT_TRUE(honestEnd.SendInit() && honestEnd.NewItem("Count", KLONG, i, KEND) && honestEnd.SendVIVUPacket());
    ASSERT_TRUE(PumpUntil([&] {
        h.Pass();
        return CCommRouter::Get().HeldCount() == 3;
    }));
    // Ends of this process still have their own share.
    CCommNode lonely;
    ASSERT_TRUE(lonely.SetId(9) && lonely.SetName("lonely") && lonely.InitCommNode(2));
    EXPECT_EQ(lonely.SendPacket("x", 1), 1);

    CCommNode server;
    ASSERT_TRUE(server.SetId(6) && server.SetName("later:node") && server.InitCommNode(2));
    std::vector<long> counts;
    while (server.IsDataAvailable() && server.RecvVIVUPacket()) {
        long count = -1;
        server.GetRecvKCBL()->GetItem("Count", KLONG, &count, KEND);
        counts.push_back(count);
    }
    EXPECT_EQ(counts, (std::vector<long> { 0, 1, 2 }));
    EXPECT_TRUE(h.client.IsConnected());
}

TEST_F(CommFloodTest, HeldPacketsExpire)
{
    CCommNode lonely;
    ASSERT_TRUE(lonely.SetId(9) && lonely.SetName("lonely") && lonely.InitCommNode(2));
    ASSERT_EQ(lonely.SendPacket("Old = 1", 7), 1);
    ASSERT_EQ(lonely.SendPacket("Old = 2", 7), 1);
    FakeClock::Advance(xCommGetLimits().heldLifetimeMs + 1);
    ASSERT_EQ(lonely.SendPacket("New = 3", 7), 1);
    EXPECT_EQ(CCommRouter::Get().HeldCount(), 1u);
    CCommNode partner;
    ASSERT_TRUE(partner.SetId(9) && partner.SetName("lonely") && partner.InitCommNode(3));
    ASSERT_EQ(partner.RecvVIVUPacket(), 1);
    long value = 0;
    EXPECT_EQ(partner.GetRecvKCBL()->GetItem("New", KLONG, &value, KEND), 1);
    EXPECT_EQ(partner.IsDataAvailable(), 0);

    // An end that opens after the lifetime gets nothing, even when nobody
    // held a packet since.
    CCommNode other;
    ASSERT_TRUE(other.SetId(10) && other.SetName("lonely") && other.InitCommNode(2));
    ASSERT_EQ(other.SendPacket("Old = 4", 7), 1);
    FakeClock::Advance(xCommGetLimits().heldLifetimeMs + 1);
    CCommNode late;
    ASSERT_TRUE(late.SetId(10) && late.SetName("lonely") && late.InitCommNode(3));
    EXPECT_EQ(late.IsDataAvailable(), 0);
    EXPECT_EQ(CCommRouter::Get().HeldCount(), 0u);
}

TEST_F(CommFloodTest, AcceptedLinksAreCappedAndHandshakesHaveATimeLimit)
{
    TCommLimits limits = xCommGetLimits();
    limits.maxAcceptedLinks = 3;
    ASSERT_EQ(xCommSetLimits(limits), 1);
    CLinkHarness h;
    ASSERT_TRUE(h.Listen());
    std::vector<int> sockets;
    for (int i = 0; i < 5; ++i) {
        sockets.push_back(PlainConnect(h.server.GetPortA()));
        ASSERT_GE(sockets.back(), 0);
    }
    // Three are kept; the other two are closed at once.
    int closed = 0;
    ASSERT_TRUE(PumpUntil([&] {
        ServerPass(h);
        closed = 0;
        for (int fd : sockets)
            closed += ClosedByPeer(fd) ? 1 : 0;
        return closed == 2 && h.accepted.size() == 3;
    }));
    EXPECT_EQ(h.server.GetOpenLinkCount(), 3u);

    // None of them speaks TLS: the handshake's time limit ends them.
    FakeClock::Advance(CCommStream::kConnectTimeoutMs + 1);
    ServerPass(h);
    EXPECT_TRUE(h.accepted.empty());
    EXPECT_EQ(h.server.GetOpenLinkCount(), 0u);
    // With room again, a new connection is kept.
    sockets.push_back(PlainConnect(h.server.GetPortA()));
    EXPECT_TRUE(PumpUntil([&] {
        ServerPass(h);
        return h.accepted.size() == 1;
    }));
    for (int fd : sockets)
        close(fd);
}

namespace {

// A plain TCP connection to the loopback port from the given source address
// of the loopback network, non-blocking; -1 on failure.
int PlainConnectFrom(const char* source, long port)
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local {};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, source, &local.sin_addr);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0
        || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        if (fd >= 0)
            close(fd);
        return -1;
    }
    fcntl(fd, F_SETFL, O_NONBLOCK);
    return fd;
}

// A client link of its own to the harness's server, connected.
bool ConnectExtra(CLinkHarness& h, CCommRemoteClient& link, size_t acceptedBefore)
{
    if (!(link.SetRemoteLocation("127.0.0.1", h.server.GetPortA()) && link.SetPacketTypes(1, 0) && link.Startup()
            && link.Connect()))
        return false;
    return PumpUntil([&] {
        ServerPass(h);
        link.NonBlockedConnectHandler();
        return link.IsConnected() && h.accepted.size() == acceptedBefore + 1;
    });
}

// A raw packet's header: its whole size and its number on the link.
std::vector<uint8_t> RawHeader(uint32_t size, uint32_t sequence)
{
    std::vector<uint8_t> header = { 'C', 'K', 1, static_cast<uint8_t>(kCommPacketRaw), 0, 0, 0, 0, 0, 0, 0, 0 };
    xCommPut32(header.data() + 4, size);
    xCommPut32(header.data() + 8, sequence);
    return header;
}

} // namespace

TEST_F(CommFloodTest, AcceptedLinksThatNeverSpeakEndAtTheFirstPacketBound)
{
    CLinkHarness h;
    ASSERT_TRUE(h.Listen());
    // Raw links of this process: nothing is sent unless the test sends it.
    ASSERT_TRUE(h.StartClient("127.0.0.1", 1, 0));
    ASSERT_TRUE(h.Connect());
    CCommRemoteClient silent;
    ASSERT_TRUE(ConnectExtra(h, silent, 1));
    CCommRemoteClient& speaker = *h.accepted[0];
    CCommRemoteClient& mute = *h.accepted[1];
    ASSERT_EQ(h.client.SendRawData("Login", 6), 1);
    ASSERT_EQ(ReceiveRaw(h, speaker), std::string("Login", 6));

    const uint32_t bound = xCommGetLimits().firstPacketMs;
    ASSERT_GT(bound, 0u);
    FakeClock::Advance(bound - 1);
    ServerPass(h);
    EXPECT_EQ(h.accepted.size(), 2u) << "within the bound";
    FakeClock::Advance(2);
    EXPECT_EQ(mute.NonBlockedHandler(), 0);
    EXPECT_NE(std::string(mute.GetErrorMessage()).find("no packet within"), std::string::npos)
        << mute.GetErrorMessage();
    EXPECT_EQ(speaker.NonBlockedHandler(), 1) << "a link that spoke may stay silent";
    ServerPass(h);
    EXPECT_EQ(h.server.GetOpenLinkCount(), 1u);
    EXPECT_TRUE(PumpUntil([&] { return !silent.NonBlockedHandler(); })) << "the silent peer saw its link closed";

    // Where the server sets a silence bound, a link that spoke once ends
    // there too.
    TCommLimits limits = xCommGetLimits();
    limits.silentLinkMs = 5 * 60 * 1000;
    ASSERT_EQ(xCommSetLimits(limits), 1);
    // The speaker's last packet came bound + 1 ms ago.
    FakeClock::Advance(limits.silentLinkMs - bound - 2);
    ServerPass(h);
    EXPECT_EQ(h.accepted.size(), 1u);
    FakeClock::Advance(2);
    ServerPass(h);
    EXPECT_TRUE(h.accepted.empty());
}

TEST_F(CommFloodTest, OnePeerAddressHoldsAtMostItsShareOfTheLinks)
{
    TCommLimits limits = xCommGetLimits();
    limits.maxLinksPerAddress = 2;
    ASSERT_EQ(xCommSetLimits(limits), 1);
    CLinkHarness h;
    ASSERT_TRUE(h.Listen("127.0.0.1"));
    std::vector<int> sockets;
    for (int i = 0; i < 4; ++i) {
        sockets.push_back(PlainConnect(h.server.GetPortA()));
        ASSERT_GE(sockets.back(), 0);
    }
    // Two from 127.0.0.1 are kept, the others closed at once.
    ASSERT_TRUE(PumpUntil([&] {
        ServerPass(h);
        int closed = 0;
        for (int fd : sockets)
            closed += ClosedByPeer(fd) ? 1 : 0;
        return closed == 2 && h.accepted.size() == 2;
    }));
    EXPECT_EQ(h.server.GetOpenLinkCount("127.0.0.1"), 2u);
    // Another address of the loopback network still gets in.
    const int other = PlainConnectFrom("127.0.0.2", h.server.GetPortA());
    ASSERT_GE(other, 0);
    EXPECT_TRUE(PumpUntil([&] {
        ServerPass(h);
        return h.accepted.size() == 3;
    }));
    EXPECT_EQ(h.server.GetOpenLinkCount("127.0.0.2"), 1u);
    // A place that frees up is taken again.
    h.accepted.erase(h.accepted.begin());
    EXPECT_EQ(h.server.GetOpenLinkCount("127.0.0.1"), 1u);
    sockets.push_back(PlainConnect(h.server.GetPortA()));
    EXPECT_TRUE(PumpUntil([&] {
        ServerPass(h);
        return h.accepted.size() == 3;
    }));
    for (int fd : sockets)
        close(fd);
    close(other);
}

TEST_F(CommFloodTest, AReaderOverItsShareGivesWayToOneWithinIt)
{
    TCommLimits limits = xCommGetLimits();
    limits.unfinishedBytes = 100000;
    ASSERT_EQ(xCommSetLimits(limits), 1);
    // Three readers each hold 30000 bytes of a packet of 80000 and stall.
    std::vector<uint8_t> body(80000, 's');
    CCommFrameReader stalled[3];
    for (CCommFrameReader& reader : stalled) {
        std::vector<uint8_t> start = RawHeader(80000, 0);
        start.insert(start.end(), body.begin(), body.begin() + 30000 - kCommHeaderSize);
        ASSERT_EQ(reader.Feed(start.data(), start.size()), 1);
    }
    ASSERT_EQ(CCommFrameReader::ProcessUnfinishedBytes(), 90000u);
    // Later an honest reader's packet of 33000 bytes arrives in parts: its
    // first 20000 bytes are within its share of a quarter, so a stalled
    // reader gives way.
    FakeClock::Advance(1000);
    std::vector<uint8_t> honest = RawHeader(33000, 0);
    honest.resize(33000, 'h');
    CCommFrameReader reader;
    ASSERT_EQ(reader.Feed(honest.data(), 20000), 1) << reader.GetErrorMessage();
    int failed = 0;
    for (CCommFrameReader& other : stalled) {
        if (!other.Failed())
            continue;
        ++failed;
        EXPECT_NE(std::string(other.GetErrorMessage()).find("its share"), std::string::npos)
            << other.GetErrorMessage();
        EXPECT_EQ(other.UnfinishedBytes(), 0u);
    }
    EXPECT_EQ(failed, 1);
    EXPECT_LE(CCommFrameReader::ProcessUnfinishedBytes(), limits.unfinishedBytes);
    FakeClock::Advance(10);
    ASSERT_EQ(reader.Feed(honest.data() + 20000, 13000), 1) << reader.GetErrorMessage();
    EXPECT_EQ(reader.ReadyCount(), 1u);
    EXPECT_EQ(CCommFrameReader::ProcessUnfinishedBytes(), 60000u);

    // A reader that would hold more than its share (a third) is the one
    // refused, however long the others have waited.
    FakeClock::Advance(1000);
    std::vector<uint8_t> greedy = RawHeader(80000, 0);
    greedy.resize(50000, 'g');
    CCommFrameReader big;
    EXPECT_EQ(big.Feed(greedy.data(), greedy.size()), 0);
    EXPECT_NE(std::string(big.GetErrorMessage()).find("over its share"), std::string::npos) << big.GetErrorMessage();
    int stillStalled = 0;
    for (CCommFrameReader& other : stalled)
        stillStalled += other.Failed() ? 0 : 1;
    EXPECT_EQ(stillStalled, 2);
    EXPECT_EQ(CCommFrameReader::ProcessUnfinishedBytes(), 60000u);
}

TEST_F(CommFloodTest, StalledHugePacketsCostTheirLinksAndNotTheHonestOne)
{
    // The process's pool is filled by links that announce packets of the
    // largest size and stall; an honest link's packets, each arriving over
    // several reads, still come, and the stalled links are closed.
    TCommLimits limits = xCommGetLimits();
    limits.unfinishedBytes = 4u << 20;
    ASSERT_EQ(xCommSetLimits(limits), 1);
    CLinkHarness h;
    ASSERT_TRUE(h.Listen());
    ASSERT_TRUE(h.StartClient("127.0.0.1", 1, 0));
    ASSERT_TRUE(h.Connect());
    CCommRemoteClient& honest = *h.accepted.front();

    constexpr int kStalled = 4;
    std::string reason;
    STlsContext* context = xTlsNewClientContext(xCommState().trust, reason);
    ASSERT_NE(context, nullptr) << reason;
    std::vector<std::unique_ptr<CCommStream>> streams;
    for (int i = 0; i < kStalled; ++i) {
        streams.push_back(std::make_unique<CCommStream>());
        ASSERT_TRUE(streams.back()->StartConnect("127.0.0.1", static_cast<uint16_t>(h.server.GetPortA()), "", 0,
            context, FakeClock::Now()));
    }
    // Each sends all of its packet but the last byte: the pool is full.
    std::vector<uint8_t> huge = RawHeader(kCommDefaultMaxPacket, 0);
    huge.resize((limits.unfinishedBytes / kStalled) - 1, 'z');
    std::vector<bool> sent(kStalled, false);
    ASSERT_TRUE(PumpUntil([&] {
        ServerPass(h);
        size_t flushed = 0;
        for (size_t i = 0; i < streams.size(); ++i) {
            streams[i]->Step(FakeClock::Now());
            if (streams[i]->IsOpen() && !sent[i])
                sent[i] = streams[i]->Queue(huge.data(), huge.size());
            streams[i]->Flush(FakeClock::Now());
            flushed += sent[i] && streams[i]->IsFlushed() ? 1 : 0;
        }
        return flushed == streams.size() && CCommFrameReader::ProcessUnfinishedBytes() >= limits.unfinishedBytes - 64 * 1024;
    }, 20000)) << CCommFrameReader::ProcessUnfinishedBytes();
    ASSERT_EQ(h.accepted.size(), 1u + kStalled);

    // Time passes for the stalled; the honest link sends packets of 60000
    // bytes, each queued in three parts that arrive in passes of their own.
    FakeClock::Advance(1000);
    std::string text(60000, 'h');
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(h.client.SendRawData(text.data(), static_cast<long>(text.size())), 1);
        ASSERT_TRUE(ReceiveRaw(h, honest) == text) << "packet " << i << ": " << honest.GetErrorMessage();
        ServerPass(h);
    }
    EXPECT_TRUE(honest.IsConnected());
    EXPECT_LT(h.accepted.size(), 1u + kStalled) << "stalled links gave their room";
    EXPECT_LE(CCommFrameReader::ProcessUnfinishedBytes(), limits.unfinishedBytes);
    streams.clear();
    xTlsFreeContext(context);
}
