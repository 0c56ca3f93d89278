/*
 * Drives real client and server links of the communication library through a harness and checks
 * what comes out at the far end, what is refused and with which reason. Most tests start a
 * listener, start the client, connect, and then treat the first accepted link as the server's end
 * of the same connection. Nothing here blocks: a send queues data, and bytes move when the
 * handlers are run, so waits are loops that repeat passes until a condition holds. Two tests
 * replace the process-wide clock for their run and put the fake clock back at the end.
 */
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "CommLinkHarness.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/win/xPlatform.h"
#include "corekitcomm/CCommNode.h"
#include "corekitcomm/CCommStream.h"
#include "corekitcomm/xComm.h"

namespace {

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class CCommRemoteClientTest : public CCommTest { };

// A clock that moves on by a millisecond each time it is read: whatever is
// read later in a pass is later, as on a real machine, only always.
uint32_t s_ticks = 0;
// Increments before returning, so two readings never give the same value: from 100 the next two
// are 101 and 102. A timestamp taken late in a pass is therefore greater than one taken at its
// start.
uint32_t TickingNow()
{
    return ++s_ticks;
}
// Sleeping moves the same counter and returns at once, so waits cost no real time yet still count
// as elapsed for the timeouts.
void TickingSleep(uint32_t ms)
{
    s_ticks += ms;
}

// Packets of `size` bytes sent one after the other by `from` and read at
// `to`, each checked whole; the harness passes all the while. A packet of
// more than CCommStream::kMaxReadPerStep bytes arrives over several passes,
// each reading a part of it. True when every one came and both links are
// still up.
bool LargePacketsArrive(CLinkHarness& h, CCommRemoteClient& from, CCommRemoteClient& to, size_t size, int count)
{
    // `size` must be at least 1, because the first byte is overwritten below. Failures are
    // reported with ADD_FAILURE and a false return, since the ASSERT macros cannot be used in a
    // function that returns a value.
    for (int i = 0; i < count; ++i) {
        // The fill letter repeats after 26 packets and the leading digit after 10, so a pair such
        // as '0' followed by 'a' comes back only after 130. A lost, doubled or swapped neighbour
        // therefore shows up as a mismatch.
        std::string packet(size, static_cast<char>('a' + i % 26));
        packet[0] = static_cast<char>('0' + i % 10);
        if (from.SendRawData(packet.data(), static_cast<long>(packet.size())) != 1) {
            ADD_FAILURE() << "packet " << i << " not sent: " << from.GetErrorMessage();
            return false;
        }
        // Each packet is read before the next is sent, so a failure names the packet that caused
        // it.
        const std::string got = ReceiveRaw(h, to, 20000);
        if (got != packet) {
            ADD_FAILURE() << "packet " << i << " of " << count << " did not come (" << got.size()
                          << " bytes); sender: \"" << from.GetErrorMessage() << "\", receiver: \""
                          << to.GetErrorMessage() << "\"";
            return false;
        }
    }
    // The content alone is not enough: a link dropped just after its last packet must fail the
    // check too.
    return from.IsConnected() && to.IsConnected();
}

// Gives the process-wide error text, as opposed to the one a link keeps for itself. A null text
// becomes an empty string, so callers can search the result directly.
std::string CurrentError()
{
    const char* text = glb->error.GetError(nullptr);
    return text ? text : "";
}

TEST_F(CCommRemoteClientTest, RawTextsTravelBothWaysInOrder)
{
    CLinkHarness h;
    ASSERT_TRUE(h.Listen());
    ASSERT_TRUE(h.StartClient());
    ASSERT_TRUE(h.Connect()) << h.client.GetErrorMessage();
    CCommRemoteClient& peer = *h.accepted.front();

    // The length counts the terminating zero: 8 letters and 1 make 9. The expected string is built
    // with an explicit length, because otherwise it would stop before that zero.
    ASSERT_EQ(h.client.SendRawData("MayEnter", 9), 1);
    EXPECT_EQ(ReceiveRaw(h, peer), std::string("MayEnter", 9));
    ASSERT_EQ(peer.SendRawData("Yes", 4), 1);
    EXPECT_EQ(ReceiveRaw(h, h.client), std::string("Yes", 4));

    // Many packets at once, one of them larger than a TLS record.
    std::string big(300000, 'b');
    // All 51 packets are queued before the first is read, so order and boundaries must survive
    // being sent in bulk. The big one needs at least 19 TLS records, as a record holds at most
    // 16384 bytes of plain data.
    for (int i = 0; i < 50; ++i) {
        std::string text = "packet " + std::to_string(i);
        ASSERT_EQ(h.client.SendRawData(text.c_str(), static_cast<long>(text.size() + 1)), 1);
    }
    ASSERT_EQ(h.client.SendRawData(big.data(), static_cast<long>(big.size())), 1);
    for (int i = 0; i < 50; ++i) {
        std::string text = "packet " + std::to_string(i);
        ASSERT_EQ(ReceiveRaw(h, peer), std::string(text.c_str(), text.size() + 1));
    }
    EXPECT_EQ(ReceiveRaw(h, peer), big);
    // IsFlushed reports on the sender's side, so the passes go on until the client itself says
    // that nothing is left to send.
    EXPECT_TRUE(PumpUntil([&] {
        h.Pass();
        return h.client.IsFlushed() != 0;
    }));
    // Both outputs start with values that are plainly wrong, so the checks prove that an empty
    // receive resets them and does not merely return 0.
    void* none = reinterpret_cast<void*>(1);
    long length = 5;
    EXPECT_EQ(peer.RecvRawData(&none, &length), 0);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(length, 0);
}

TEST_F(CCommRemoteClientTest, HostNameIsCheckedAgainstTheCertificate)
{
    // The positive half: connecting by name works, so the refusal below comes from the name that
    // does not match and not from checking names as such.
    CLinkHarness h;
    ASSERT_TRUE(h.Listen());
    ASSERT_TRUE(h.StartClient("localhost"));
    ASSERT_TRUE(h.Connect()) << h.client.GetErrorMessage();

    // The certificate names 127.0.0.1 and localhost, not 127.0.0.2.
    CLinkHarness other;
    ASSERT_TRUE(other.Listen("127.0.0.2"));
    ASSERT_TRUE(other.StartClient("127.0.0.2"));
    EXPECT_FALSE(other.Connect());
    EXPECT_NE(std::string(other.client.GetErrorMessage()).find("not trusted"), std::string::npos)
        << other.client.GetErrorMessage();
}

TEST_F(CCommRemoteClientTest, ServerOfAnotherAuthorityIsRefused)
{
    // A complete second authority signs this server's certificate, so names and key fit and the
    // issuer is what the client objects to. The certificate is set before Listen, which starts the
    // server with it.
    TTestPki stranger = MakeTestPki("stranger CA");
    CLinkHarness h;
    ASSERT_EQ(h.server.SetCertificatePem(stranger.serverCertPem.c_str(), stranger.serverKeyPem.c_str()), 1);
    ASSERT_TRUE(h.Listen());
    ASSERT_TRUE(h.StartClient());
    EXPECT_FALSE(h.Connect());
    EXPECT_EQ(h.client.IsConnected(), 0);
    EXPECT_NE(std::string(h.client.GetErrorMessage()).find("not trusted"), std::string::npos)
        << h.client.GetErrorMessage();
    // The reason must reach the process-wide error as well as the link's own message.
    EXPECT_NE(CurrentError().find("not trusted"), std::string::npos);
    EXPECT_EQ(h.client.SendRawData("Login", 6), 0) << "nothing goes over a refused link";
}

TEST_F(CCommRemoteClientTest, ServerWithoutCertificateDoesNotStart)
{
    CCommRemoteServer server;
    ASSERT_EQ(xCommSetServerCertificatePem("", ""), 0);
    // Setting unusable text still gives 1; the text is not judged until Startup, which fails and
    // names the certificate. Listening is then refused too.
    ASSERT_EQ(server.SetCertificatePem("not a certificate", "not a key"), 1);
    EXPECT_EQ(server.Startup(), 0);
    EXPECT_NE(std::string(server.GetErrorMessage()).find("certificate"), std::string::npos);
    EXPECT_EQ(server.StartListen(), 0);
}

TEST_F(CCommRemoteClientTest, LostPeerIsReportedByTheHandler)
{
    CLinkHarness h;
    ASSERT_TRUE(h.Listen());
    ASSERT_TRUE(h.StartClient());
    ASSERT_TRUE(h.Connect());
    // Dropping the accepted links ends the server's half of the connection. No reference to one is
    // taken in this test, as it would dangle from here on.
    h.accepted.clear(); // the server side goes away
    long result = 1;
    // The client learns of the loss by running its handler, which gives 0 once the link is gone.
    // That may take several passes, hence the loop.
    EXPECT_TRUE(PumpUntil([&] {
        h.server.NonBlockedHandler();
        result = h.client.NonBlockedHandler();
        return result == 0;
    }));
    EXPECT_EQ(h.client.IsConnected(), 0);
    EXPECT_EQ(h.client.IsFlushed(), 1) << "a lost link has nothing more to send";
    EXPECT_EQ(h.client.NonBlockedHandler(), 0) << "and stays lost";
    EXPECT_EQ(h.client.SendRawData("x", 2), 0);
}

TEST_F(CCommRemoteClientTest, OversizedPacketCostsThePeerItsLinkAndNothingElse)
{
    CLinkHarness h;
    // Has to be set before the client connects, as it is applied to links when they are accepted.
    // The client's own limit stays as it was, which lets it send 2000 bytes to a peer that takes
    // 1024.
    h.acceptedMaxPacket = 1024;
    ASSERT_TRUE(h.Listen());
    ASSERT_TRUE(h.StartClient());
    ASSERT_TRUE(h.Connect());
    CCommRemoteClient second;
    // Connect only begins the connection. The loop below completes it by running the connect
    // handler while the harness serves the other side.
    ASSERT_TRUE(second.SetRemoteLocation("127.0.0.1", h.server.GetPortA()) && second.Startup() && second.Connect());
    ASSERT_TRUE(PumpUntil([&] {
        h.Pass();
        second.NonBlockedConnectHandler();
        return second.IsConnected() && h.accepted.size() == 2;
    }));

    std::string big(2000, 'x');
    ASSERT_EQ(h.client.SendRawData(big.data(), static_cast<long>(big.size())), 1);
    // Links are accepted in the order they connected: index 0 belongs to the harness client, index
    // 1 to `second`.
    CCommRemoteClient& victim = *h.accepted[0];
    long result = 1;
    // Runs the two handlers directly instead of a harness pass, so that the victim's own result is
    // seen here.
    EXPECT_TRUE(PumpUntil([&] {
        h.client.NonBlockedHandler();
        result = victim.NonBlockedHandler();
        return result == 0;
    }));
    EXPECT_NE(std::string(victim.GetErrorMessage()).find("larger than the limit"), std::string::npos)
        << victim.GetErrorMessage();
    // The other link works on.
    ASSERT_EQ(second.SendRawData("still here", 11), 1);
    EXPECT_EQ(ReceiveRaw(h, *h.accepted[1]), std::string("still here", 11));
}

TEST_F(CCommRemoteClientTest, PlainBytesInsteadOfTlsLoseTheLink)
{
    CLinkHarness h;
    ASSERT_TRUE(h.Listen());
    // A bare socket stands in for the client, so no TLS handshake is ever offered.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(h.server.GetPortA()));
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    const char garbage[] = "GET / HTTP/1.0\r\n\r\nLogin = user, password\r\n";
    ASSERT_EQ(send(fd, garbage, sizeof(garbage), 0), static_cast<ssize_t>(sizeof(garbage)));
    // The server hands over a link as soon as the TCP connection is accepted. It exists before any
    // handshake, and the plain bytes are met later by its own handler.
    ASSERT_TRUE(PumpUntil([&] {
        h.server.NonBlockedHandler();
        return !h.accepted.empty();
    }));
    long result = 1;
    EXPECT_TRUE(PumpUntil([&] {
        result = h.accepted[0]->NonBlockedHandler();
        return result == 0;
    }));
    // Losing the link does not remove it from the list; it stays there and reports itself as not
    // connected.
    EXPECT_EQ(h.accepted[0]->IsConnected(), 0);
    close(fd);
}

TEST_F(CCommRemoteClientTest, PacketCallbacksSeeEveryPacketAndMaySwallowIt)
{
    // The callbacks below capture nothing, so what they record lives in statics. These keep their
    // values between runs in one process and are therefore reset first.
    static std::vector<std::string> s_seen;
    static long s_sent = 0;
    s_seen.clear();
    s_sent = 0;
    CLinkHarness h;
    ASSERT_TRUE(h.Listen());
    ASSERT_TRUE(h.StartClient());
    ASSERT_TRUE(h.Connect());
    CCommRemoteClient& peer = *h.accepted.front();
    // `keep` arrives as 1 and the callback sets it to 0 to drop the packet; the return value stays
    // 1 either way. A raw packet has type 1 and no node, and its size is 12 more than its data:
    // "swallow" with its zero gives 12 + 8 = 20.
    peer.SetPacketCallbackRecv([](SXPacket* packet, SXPacketCNode* node, long* keep) -> long {
        EXPECT_EQ(*keep, 1);
        EXPECT_EQ(packet->GetPacketType(), 1);
        EXPECT_EQ(node, nullptr);
        std::string text(reinterpret_cast<char*>(packet->GetData()));
        EXPECT_EQ(packet->GetPacketSize(), static_cast<long>(12 + text.size() + 1));
        s_seen.push_back(text);
        if (text == "swallow")
            *keep = 0;
        return 1;
    });
    h.client.SetPacketCallbackSend([](SXPacket* packet, SXPacketCNode*, long* keep) -> long {
        ++s_sent;
        if (std::strcmp(reinterpret_cast<char*>(packet->GetData()), "never") == 0)
            *keep = 0;
        return 1;
    });
    // Three packets, three fates: "never" is dropped by the sender, though the send still gives 1,
    // "swallow" is dropped by the receiver, and "keep" arrives. The send callback thus counts 3
    // while the receive callback sees 2.
    ASSERT_EQ(h.client.SendRawData("never", 6), 1);
    ASSERT_EQ(h.client.SendRawData("swallow", 8), 1);
    ASSERT_EQ(h.client.SendRawData("keep", 5), 1);
    EXPECT_EQ(ReceiveRaw(h, peer), std::string("keep", 5));
    EXPECT_EQ(s_seen, (std::vector<std::string> { "swallow", "keep" }));
    EXPECT_EQ(s_sent, 3);
}

TEST_F(CCommRemoteClientTest, CallsOutOfOrderFailWithAReason)
{
    CCommRemoteClient link;
    EXPECT_EQ(link.Connect(), 0) << "no Startup";
    ASSERT_EQ(link.Startup(), 1);
    EXPECT_EQ(link.Connect(), 0) << "no remote location";
    // A port has to fit in 16 bits, so 70000 is refused when it is set and not later at Connect.
    EXPECT_EQ(link.SetRemoteLocation("127.0.0.1", 70000), 0);
    EXPECT_EQ(link.SetRemoteLocation(nullptr, 80), 0);
    EXPECT_EQ(link.NonBlockedHandler(), 0);
    EXPECT_EQ(link.SendRawData("x", 2), 0);
    EXPECT_STRNE(link.GetErrorMessage(), "");
    EXPECT_EQ(link.IsConnected(), 0);
    // A link that never connected counts as flushed, so a caller waiting for its output to drain
    // does not wait forever.
    EXPECT_EQ(link.IsFlushed(), 1);
    EXPECT_EQ(link.SetConnectFromServer(nullptr), 0);
    EXPECT_STREQ(link.GetClassNameA(), "CCommRemoteClient");
}

TEST_F(CCommRemoteClientTest, ConnectionRefusedFails)
{
    CCommRemoteClient link;
    // Connect gives 1 although nothing listens on the port: the refusal becomes known later,
    // through the connect handler.
    ASSERT_TRUE(link.SetRemoteLocation("127.0.0.1", FreeLoopbackPort()) && link.Startup() && link.Connect());
    long result = 1;
    EXPECT_TRUE(PumpUntil([&] {
        result = link.NonBlockedConnectHandler();
        return result == 0;
    }));
    EXPECT_EQ(link.IsConnected(), 0);
    EXPECT_NE(std::string(link.GetErrorMessage()).find("connect"), std::string::npos) << link.GetErrorMessage();
}

} // namespace

TEST_F(CCommRemoteClientTest, ALargePacketOverSeveralPassesKeepsBothEndsOnATickingClock)
{
    // The pass takes its time before the read that begins a packet: the
    // packet's start must never be dated after the time the idle check
    // uses, or the difference runs below zero and the honest link is taken
    // for one idle past the limit.
    s_ticks = FakeClock::Now();
    xPlatSetClock(TickingNow, TickingSleep);
    CLinkHarness h;
    ASSERT_TRUE(h.Listen());
    ASSERT_TRUE(h.StartClient());
    ASSERT_TRUE(h.Connect()) << h.client.GetErrorMessage();
    CCommRemoteClient& peer = *h.accepted.front();
    // With a read limit per pass, three times that limit takes at least three passes, so the clock
    // moves on many times between a packet's start and its end.
    const size_t size = 3 * CCommStream::kMaxReadPerStep;
    EXPECT_TRUE(LargePacketsArrive(h, h.client, peer, size, 3)) << "client to server";
    EXPECT_TRUE(LargePacketsArrive(h, peer, h.client, size, 3)) << "server to client";
    // The fake clock goes on from the ticks reached, because the harness is still alive and its
    // links hold times taken from the ticking clock.
    FakeClock::Install(s_ticks);
}

TEST_F(CCommRemoteClientTest, LargePacketsBothWaysKeepTheLinkOnTheRealClock)
{
    // The same on the machine's clock: packets of a megabyte, each arriving
    // over at least two passes, many times over in both directions.
    FakeClock::Uninstall();
    CLinkHarness h;
    ASSERT_TRUE(h.Listen());
    ASSERT_TRUE(h.StartClient());
    ASSERT_TRUE(h.Connect()) << h.client.GetErrorMessage();
    CCommRemoteClient& peer = *h.accepted.front();
    EXPECT_TRUE(LargePacketsArrive(h, h.client, peer, 1u << 20, 12)) << "client to server";
    EXPECT_TRUE(LargePacketsArrive(h, peer, h.client, 1u << 20, 12)) << "server to client";
    FakeClock::Install();
}

// A relay hook sees the node packets and end notices that arrive on its link
// before this process's ends do; what it takes never reaches them, what it
// declines goes on as before, and raw packets never pass it.
TEST_F(CCommRemoteClientTest, RelayHookTakesNodePacketsAwayFromTheEndsOfThisProcess)
{
    CLinkHarness h;
    ASSERT_TRUE(h.Listen());
    ASSERT_TRUE(h.StartClient());
    ASSERT_TRUE(h.Connect()) << h.client.GetErrorMessage();
    CCommRemoteClient& peer = *h.accepted.front();

    CCommNode end;
    // The name is the text followed by the number, "rly" and 5, which makes this the end that
    // packets for "rly5" are meant for.
    ASSERT_TRUE(end.SetId(0) && end.SetName("rly", 5, 0, 0) && end.InitCommNode(2)) << CurrentError();
    std::vector<std::string> seen;
    // The hook captures this flag by reference, so changing it later changes the hook's answer
    // without installing it again.
    bool take = true;
    peer.SetRelayHook([&](CCommRemoteClient& link, SXPacket& packet) {
        EXPECT_EQ(&link, &peer);
        // An end notice carries its node in another place than an ordinary node packet, so the
        // type decides which accessor applies.
        SXPacketCNode* node = packet.GetPacketType() == kCommPacketEndNotice ? packet.GetEndNotice() : packet.GetNode();
        seen.push_back(std::to_string(packet.GetPacketType()) + " " + node->GetNodeName());
        return take;
    });
    // The packet still belongs to the caller after SendNodePacket and is freed here. The ASSERT
    // leaves only this lambda, not the test.
    const auto sendToEnd = [&](const char* text) {
        SXPacket* packet
            = CCommNode::BuildPacket(2, 0, "rly5", 2, 0, text, static_cast<long>(std::strlen(text) + 1));
        ASSERT_NE(packet, nullptr);
        EXPECT_EQ(h.client.SendNodePacket(packet), 1);
        xFreeMem(packet, __FILE__, __LINE__);
    };

    sendToEnd("Taken 1");
    h.client.SendEndNotice(9, 3, "rly9", true);
    // The raw packet doubles as a marker: packets arrive in the order sent, so once it is read the
    // two before it have been through the hook. Its absence from `seen` shows that raw packets
    // bypass the hook.
    ASSERT_EQ(h.client.SendRawData("Raw", 4), 1);
    EXPECT_EQ(ReceiveRaw(h, peer), std::string("Raw", 4));
    EXPECT_EQ(seen, (std::vector<std::string> { "2 rly5", "3 rly9" }));
    EXPECT_EQ(end.IsDataAvailable(), 0) << "a packet the hook took";

    // The hook is still asked about the third packet, hence three entries, but as it now declines,
    // the packet reaches the end.
    take = false;
    sendToEnd("Kept 1");
    EXPECT_TRUE(PumpUntil([&] {
        h.Pass();
        return end.IsDataAvailable() != 0;
    }));
    EXPECT_EQ(seen.size(), 3u);
}
