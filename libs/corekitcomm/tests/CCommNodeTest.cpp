/*
 * Runs pairs of CCommNode ends inside one process and checks what arrives, in which order and with
 * which session index. MakeNode opens an end, SendSeat sends a one-item document and Receive reads
 * it back, so a seat number identifies a packet and -1 means that none could be read. The packet
 * callbacks have no context argument, so they share s_log, s_replay and s_passedTexts with the
 * tests, which reset them before use. Later tests hold packets passed on as documents against the
 * same content sent as text.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "CommTestSupport.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/testing/KcblItems.h"
#include "corekit/testing/TestFiles.h"
#include "corekitcomm/CCommNode.h"

namespace {

class CCommNodeTest : public CCommTest { };

// Opens an end of type 2 (server) or 3 (client). A null suffix picks the shorter SetName:
// "InfoNode" with table 0 becomes "InfoNode0", while "qj", ":playerNode" and 1234 give
// "qj:playerNode1234". Checks use EXPECT because ASSERT cannot be used in a function that returns
// a value, so a node comes back even after a failed step. Name and id must be set before
// InitCommNode, as an open node refuses both.
std::unique_ptr<CCommNode> MakeNode(const char* prefix, const char* suffix, long table, unsigned long id, long type)
{
    auto node = std::make_unique<CCommNode>();
    EXPECT_EQ(node->SetLog(0), 1);
    EXPECT_EQ(node->SetId(id), 1);
    EXPECT_EQ(suffix ? node->SetName(prefix, suffix, table, 0, 0) : node->SetName(prefix, table, 0, 0), 1);
    EXPECT_EQ(node->SetObjName(prefix, type == 3 ? "Client" : "Server"), 1);
    EXPECT_EQ(node->InitCommNode(type), 1);
    return node;
}

// Gives 1 only when all three steps succeed; the chain stops at the first that fails. SendInit
// comes first so that the document holds this seat and nothing from an earlier packet.
long SendSeat(CCommNode& node, long seat)
{
    return node.SendInit() && node.NewItem("Seat", KLONG, seat, KEND) && node.SendVIVUPacket();
}

// The seat of the packet in the receive document; -1 without one.
long ReadSeat(CCommNode& node)
{
    long seat = -1;
    CKCBL* recv = node.GetRecvKCBL();
    // Goes back to the first item of the main chunk, so the result does not depend on where an
    // earlier read left the position.
    recv->MainChunk();
    recv->FirstItem();
    if (!recv->GetItem("Seat", KLONG, &seat, KEND))
        return -1;
    return seat;
}

// Checks for data first, because RecvVIVUPacket on an empty queue fails. The seat is read before
// RecvVIVUFree gives up the receive document. A packet without a seat also gives -1.
long Receive(CCommNode& node)
{
    if (!node.IsDataAvailable() || !node.RecvVIVUPacket())
        return -1;
    long seat = ReadSeat(node);
    node.RecvVIVUFree();
    return seat;
}

TEST_F(CCommNodeTest, EndsOfOneNameAndIdExchangePacketsInOrderInTheSamePass)
{
    auto server = MakeNode("qj", ":playerNode", 1234, 0, 2);
    auto client = MakeNode("qj", ":playerNode", 1234, 0, 3);
    // Differs from the other client only in its table number, and so in its name:
    // "qj:playerNode1235" must not hear packets for "qj:playerNode1234".
    auto otherTable = MakeNode("qj", ":playerNode", 1235, 0, 3);
    EXPECT_STREQ(server->GetName(), "qj:playerNode1234");
    for (long seat = 0; seat < 3; ++seat)
        ASSERT_EQ(SendSeat(*server, seat), 1);
    for (long seat = 0; seat < 3; ++seat)
        EXPECT_EQ(Receive(*client), seat);
    EXPECT_EQ(client->IsDataAvailable(), 0);
    EXPECT_EQ(otherTable->IsDataAvailable(), 0);
    EXPECT_EQ(server->IsDataAvailable(), 0) << "a sender does not hear itself";
    ASSERT_EQ(SendSeat(*client, 7), 1);
    EXPECT_EQ(Receive(*server), 7);
    EXPECT_EQ(server->GetRecvLink(), 0u) << "a packet of this process came on no link";
    EXPECT_EQ(client->RecvVIVUPacket(), 0) << "nothing waits";
}

TEST_F(CCommNodeTest, PacketsWaitForTheirEndToOpenAndDuplicateEndsAreRefused)
{
    auto server = MakeNode("InfoNode", nullptr, 0, 1111, 2);
    // No client end exists yet. Both packets must be kept for it and come out in the order sent, 4
    // before 5.
    ASSERT_EQ(SendSeat(*server, 4), 1);
    ASSERT_EQ(SendSeat(*server, 5), 1);
    auto client = std::make_unique<CCommNode>();
    ASSERT_EQ(client->SetId(1111), 1);
    // The full name given directly must match the one MakeNode put together from "InfoNode" and
    // table 0, or the two ends would not find each other.
    ASSERT_EQ(client->SetName("InfoNode0"), 1);
    EXPECT_EQ(client->SendInit(), 0) << "not initialised";
    ASSERT_EQ(client->InitCommNode(3), 1);
    EXPECT_EQ(Receive(*client), 4);
    EXPECT_EQ(Receive(*client), 5);

    CCommNode twin;
    ASSERT_EQ(twin.SetId(1111), 1);
    ASSERT_EQ(twin.SetName("InfoNode0"), 1);
    // Same name, id and type as the open client. The refusal leaves twin's name and id in place,
    // so the InitCommNode after client.reset() works without setting them again.
    EXPECT_EQ(twin.InitCommNode(3), 0);
    EXPECT_NE(std::string(glb->error.GetError(nullptr)).find("exists already"), std::string::npos);
    EXPECT_EQ(twin.InitCommNode(4), 0);
    client.reset();
    EXPECT_EQ(twin.InitCommNode(3), 1) << "the place is free once the first end is gone";
}

// Follows a queue of seats 1, 2, 3. Each peek moves on by one packet without removing it, and
// SnoopDeletePacket takes out the one peeked at last, leaving 1 and 3 for the ordinary receives at
// the end.
TEST_F(CCommNodeTest, SnoopingLeavesPacketsQueued)
{
    auto server = MakeNode("qj", ":slotAllocNode", 9, 0, 2);
    auto client = MakeNode("qj", ":slotAllocNode", 9, 0, 3);
    for (long seat = 1; seat <= 3; ++seat)
        ASSERT_EQ(SendSeat(*client, seat), 1);
    EXPECT_EQ(server->SnoopIsDataAvailable(), 0) << "peeking is off";
    EXPECT_EQ(server->SnoopRecvVIVUPacket(), 0);
    ASSERT_EQ(server->SnoopSetSnooping(1), 1);
    ASSERT_EQ(server->SnoopIsDataAvailable(), 1);
    ASSERT_EQ(server->SnoopRecvVIVUPacket(), 1);
    EXPECT_EQ(ReadSeat(*server), 1);
    // Gives up the peeked document but not the position: the next peek yields seat 2, not seat 1
    // again.
    server->SnoopFreeVIVU();
    ASSERT_EQ(server->SnoopRecvVIVUPacket(), 1);
    EXPECT_EQ(ReadSeat(*server), 2);
    ASSERT_EQ(server->SnoopDeletePacket(), 1) << "packet 2 leaves the queue";
    ASSERT_EQ(server->SnoopRecvVIVUPacket(), 1);
    EXPECT_EQ(ReadSeat(*server), 3);
    EXPECT_EQ(server->SnoopIsDataAvailable(), 0) << "every packet was peeked at";
    server->SnoopFreeVIVU();
    // Peeking again starts at the oldest packet, which is still there.
    ASSERT_EQ(server->SnoopSetSnooping(1), 1);
    ASSERT_EQ(server->SnoopRecvVIVUPacket(), 1);
    EXPECT_EQ(ReadSeat(*server), 1);
    ASSERT_EQ(server->SnoopSetSnooping(0), 1);
    // Seat 1 was peeked at twice and is still delivered; seat 2 was removed, so seat 3 follows
    // directly.
    EXPECT_EQ(Receive(*server), 1);
    EXPECT_EQ(Receive(*server), 3);
    EXPECT_EQ(server->IsDataAvailable(), 0);
    EXPECT_EQ(server->SnoopDeletePacket(), 0) << "nothing peeked since";
}

TEST_F(CCommNodeTest, SessionIndexesTravelWithThePackets)
{
    auto server = MakeNode("vq", nullptr, 44, 0, 2);
    auto client = MakeNode("vq", nullptr, 44, 0, 3);
    ASSERT_EQ(server->SetUseSessionIndex(1), 1);
    // Sent before the first NewSessionIndex, so it carries 0. The next packet goes out after two
    // calls and carries 2; index 1 is on no packet.
    ASSERT_EQ(SendSeat(*server, 1), 1);
    EXPECT_EQ(server->NewSessionIndex(), 1u);
    EXPECT_EQ(server->NewSessionIndex(), 2u);
    ASSERT_EQ(SendSeat(*server, 2), 1);
    ASSERT_EQ(client->RecvVIVUPacket(), 1);
    EXPECT_EQ(client->GetRecvSessionIndex(), 0u);
    // The first packet has not been given up with RecvVIVUFree; receiving again replaces it.
    ASSERT_EQ(client->RecvVIVUPacket(), 1);
    EXPECT_EQ(client->GetRecvSessionIndex(), 2u);
    EXPECT_EQ(client->GetSessionIndex(), 2u) << "a node that does not stamp follows what it received";
    EXPECT_EQ(server->GetSessionIndex(), 2u);
}

TEST_F(CCommNodeTest, BuiltPacketArrivesAsIfItCameWithItsSessionIndex)
{
    auto client = MakeNode("qf", nullptr, 7, 0, 3);
    const char text[] = "Seat = 6\n";
    // The packet is addressed with the node's own id, name and type, which RecvIncomingFromComm
    // compares before it accepts anything. 41 is the session index to be found again on receipt.
    SXPacket* packet = CCommNode::BuildPacket(
        2, client->GetId(), client->GetName(), client->GetNodeType(), 41, text, static_cast<long>(std::strlen(text)));
    ASSERT_NE(packet, nullptr);
    EXPECT_EQ(packet->GetPacketType(), 2);
    ASSERT_EQ(client->RecvIncomingFromComm(packet), 1);
    EXPECT_EQ(xFreeMem(packet, __FILE__, __LINE__), 1) << "the built packet stays the caller's";
    ASSERT_EQ(client->RecvVIVUPacket(), 1);
    EXPECT_EQ(client->GetRecvSessionIndex(), 41u);
    EXPECT_EQ(ReadSeat(*client), 6);

    // The client's name is "qf7", from prefix and table number. "qf8" differs in one character,
    // which is enough for a refusal, and this packet too must be freed here.
    SXPacket* stranger = CCommNode::BuildPacket(2, 0, "qf8", 3, 0, text, 4);
    ASSERT_NE(stranger, nullptr);
    EXPECT_EQ(client->RecvIncomingFromComm(stranger), 0) << "a packet of another node";
    xFreeMem(stranger, __FILE__, __LINE__);
    // A packet type of 1, or a null text with a length of 4, yields no packet, so there is nothing
    // to free.
    EXPECT_EQ(CCommNode::BuildPacket(1, 0, "qf7", 3, 0, text, 4), nullptr);
    EXPECT_EQ(CCommNode::BuildPacket(2, 0, "qf7", 3, 0, nullptr, 4), nullptr);
    EXPECT_EQ(client->IsDataAvailable(), 0);
}

struct TCallbackLog {
    // The text of each packet the callback saw, including those it then dropped.
    std::vector<std::string> texts;
    // Packets containing this text are dropped. It has to be set before the first packet, since an
    // empty string is found in every text.
    std::string swallow;
};
TCallbackLog s_log;

// Serves both as receive and as send callback. It records the text by its length, without relying
// on a terminator, and drops a packet by clearing *keep. The return value stays 1, so a dropped
// packet is not an error for the sender.
long SwallowingCallback(CCommNode*, char** text, long* length, long* keep)
{
    // The flag arrives set: a callback that does not touch it lets the packet through.
    EXPECT_EQ(*keep, 1);
    std::string seen(*text, static_cast<size_t>(*length));
    s_log.texts.push_back(seen);
    if (seen.find(s_log.swallow) != std::string::npos)
        *keep = 0;
    return 1;
}

TEST_F(CCommNodeTest, KeepFlagOfTheCallbacksSwallowsPackets)
{
    s_log = TCallbackLog {};
    auto server = MakeNode("zqt", nullptr, 3, 0, 2);
    auto client = MakeNode("zqt", nullptr, 3, 0, 3);
    // The callback is in place before anything is sent, because it runs on arrival and not when
    // the packet is read.
    ASSERT_EQ(client->SetPacketCallbackRecv(SwallowingCallback), 1);
    s_log.swallow = "Seat = 2";
    for (long seat = 1; seat <= 3; ++seat)
        ASSERT_EQ(SendSeat(*server, seat), 1);
    EXPECT_EQ(s_log.texts.size(), 3u) << "the callback runs as each packet arrives";
    EXPECT_EQ(Receive(*client), 1);
    EXPECT_EQ(Receive(*client), 3);
    EXPECT_EQ(client->IsDataAvailable(), 0);

    ASSERT_EQ(server->SetPacketCallbackSend(SwallowingCallback), 1);
    s_log.swallow = "Seat = 5";
    // The send still reports 1 although the callback drops the packet; only the client's empty
    // queue shows it.
    ASSERT_EQ(SendSeat(*server, 5), 1);
    EXPECT_EQ(client->IsDataAvailable(), 0) << "swallowed before it left";
}

// The client table's way of replaying a round: a reconnect node whose
// callback hands each packet on to the table node, while packets that reach
// the table node directly in the meantime are put aside.
struct TReplay {
    // Not owned: it points at the test's client table node and must be set before the reconnect
    // node receives its first packet.
    CCommNode* table = nullptr;
    // 1 only while ReconnectCallback passes a packet on. TableCallback reads it to tell replayed
    // packets from those that came directly.
    long reinjecting = 0;
    std::vector<std::string> putAside;
};
TReplay s_replay;

long ReconnectCallback(CCommNode*, char** text, long* length, long* keep)
{
    *keep = 0;
    // A new packet is needed because the text arrived for the reconnect node; it is rebuilt under
    // the table node's id, name and type, without which that node would refuse it.
    SXPacket* packet = CCommNode::BuildPacket(
        2, s_replay.table->GetId(), s_replay.table->GetName(), s_replay.table->GetNodeType(), 0, *text, *length);
    // The flag brackets the call because RecvIncomingFromComm runs TableCallback before it
    // returns. Left at 1, it would let later direct packets into the table's queue; left at 0, the
    // replayed packet would be put aside.
    s_replay.reinjecting = 1;
    EXPECT_EQ(s_replay.table->RecvIncomingFromComm(packet), 1);
    s_replay.reinjecting = 0;
    xFreeMem(packet, __FILE__, __LINE__);
    return 1;
}

// Lets replayed packets pass with *keep untouched. Others are copied to putAside and dropped from
// the queue.
long TableCallback(CCommNode*, char** text, long* length, long* keep)
{
    if (!s_replay.reinjecting) {
        s_replay.putAside.emplace_back(*text, static_cast<size_t>(*length));
        *keep = 0;
    }
    return 1;
}

TEST_F(CCommNodeTest, CallbacksMayHandPacketsToAnotherNodeInOrder)
{
    s_replay = TReplay {};
    auto serverTable = MakeNode("wq", nullptr, 12, 0, 2);
    // The reconnect pair has the same name as the table pair, "wq12"; only the id 77 keeps their
    // packets apart.
    auto serverReconnect = MakeNode("wq", nullptr, 12, 77, 2);
    auto clientTable = MakeNode("wq", nullptr, 12, 0, 3);
    auto clientReconnect = MakeNode("wq", nullptr, 12, 77, 3);
    s_replay.table = clientTable.get();
    clientReconnect->SetPacketCallbackRecv(ReconnectCallback);
    clientTable->SetPacketCallbackRecv(TableCallback);
    // Seat 1 goes through the reconnect node into the table's queue, seat 9 reaches the table
    // directly and is put aside, and seat 2 takes the way of seat 1. The table therefore reads 1
    // and 2, the reconnect node keeps nothing, and putAside holds seat 9.
    ASSERT_EQ(SendSeat(*serverReconnect, 1), 1);
    ASSERT_EQ(SendSeat(*serverTable, 9), 1);
    ASSERT_EQ(SendSeat(*serverReconnect, 2), 1);
    EXPECT_EQ(clientReconnect->IsDataAvailable(), 0);
    EXPECT_EQ(Receive(*clientTable), 1);
    EXPECT_EQ(Receive(*clientTable), 2);
    EXPECT_EQ(clientTable->IsDataAvailable(), 0);
    ASSERT_EQ(s_replay.putAside.size(), 1u);
    EXPECT_NE(s_replay.putAside[0].find("Seat = 9"), std::string::npos);
}

TEST_F(CCommNodeTest, DamagedPacketIsAnErrorAndDoesNotBlockTheQueue)
{
    auto server = MakeNode("jz", nullptr, 5, 0, 2);
    auto client = MakeNode("jz", nullptr, 5, 0, 3);
    const char binary[] = { 'S', 'e', 'a', 't', ' ', '=', ' ', '\x01', '\x02', '\n' };
    // SendPacket passes raw bytes on without reading them as a document, so the damage shows only
    // at the receiver.
    ASSERT_EQ(server->SendPacket(binary, sizeof(binary)), 1);
    ASSERT_EQ(SendSeat(*server, 8), 1);
    // The failed receive must also take the packet out of the queue; otherwise seat 8 behind it
    // could never be reached.
    EXPECT_EQ(client->RecvVIVUPacket(), 0);
    EXPECT_NE(std::string(glb->error.GetError(nullptr)).find("does not read"), std::string::npos);
    EXPECT_EQ(Receive(*client), 8);
    // A null text with a length above zero and a negative length are both refused at the sender.
    EXPECT_EQ(server->SendPacket(nullptr, 3), 0);
    EXPECT_EQ(server->SendPacket("x", -1), 0);
}

TEST_F(CCommNodeTest, QueueThatNobodyReadsIsBounded)
{
    auto server = MakeNode("x3q", nullptr, 1, 0, 2);
    auto client = MakeNode("x3q", nullptr, 1, 0, 3);
    long sent = 0;
    // Ends at the first refused send or at the limit, whichever comes first, so the loop also ends
    // if no limit applies. The checks behind it then tell the two apart.
    while (sent < static_cast<long>(CCommEndpoint::kMaxQueuedPackets) && server->SendPacket("x", 1))
        ++sent;
    EXPECT_EQ(sent, static_cast<long>(CCommEndpoint::kMaxQueuedPackets));
    EXPECT_EQ(server->SendPacket("x", 1), 0) << "one too many";
    ASSERT_EQ(client->RecvVIVUPacket(), 1);
    EXPECT_EQ(server->SendPacket("x", 1), 1) << "room again";
}

TEST_F(CCommNodeTest, PacketsWaitingFromOneSenderAreCapped)
{
    auto server = MakeNode("jz", ":slotAllocNode", 7, 0, 2);
    auto client = MakeNode("jz", ":slotAllocNode", 7, 0, 3);
    // The cap is set at the receiving end. Seats 0, 1 and 2 fill it, so seat 3 is refused.
    ASSERT_EQ(server->SetMaxWaitingPerLink(3), 1);
    for (long seat = 0; seat < 3; ++seat)
        ASSERT_EQ(SendSeat(*client, seat), 1);
    EXPECT_EQ(SendSeat(*client, 3), 0) << "the sender of this process gets the error";
    EXPECT_NE(std::string(glb->error.GetError(nullptr)).find("from one sender"), std::string::npos)
        << glb->error.GetError(nullptr);
    // Peeked and removed in the middle, then room again for one.
    ASSERT_EQ(server->SnoopSetSnooping(1), 1);
    ASSERT_EQ(server->SnoopRecvVIVUPacket(), 1);
    // The second peek reaches seat 1, and deleting it leaves 0 and 2. The removal must also lower
    // the count kept for the sender: seat 4 then fits, and seat 5 is again one too many.
    ASSERT_EQ(server->SnoopRecvVIVUPacket(), 1);
    EXPECT_EQ(ReadSeat(*server), 1);
    ASSERT_EQ(server->SnoopDeletePacket(), 1);
    ASSERT_EQ(SendSeat(*client, 4), 1);
    EXPECT_EQ(SendSeat(*client, 5), 0);
    std::vector<long> seats;
    while (server->IsDataAvailable())
        seats.push_back(Receive(*server));
    EXPECT_EQ(seats, (std::vector<long> { 0, 2, 4 }));
}

// The queue against a plain list of what must wait, through waves that
// leave it half full (so that it wraps), grow it while it wraps, take
// packets out of its middle, and drain it after a flood: every packet read
// or peeked at is the one the list says.
TEST_F(CCommNodeTest, QueueKeepsItsOrderThroughWrapsGrowthRemovalsAndDrains)
{
    auto server = MakeNode("kq", ":ringNode", 3, 0, 2);
    auto client = MakeNode("kq", ":ringNode", 3, 0, 3);
    // The model of the queue: seats sent and not yet read or removed, oldest first.
    std::deque<long> waiting;
    // Runs on through all waves, so that no two packets have the same seat and a lost, repeated or
    // swapped one shows at once.
    long next = 0;
    // Copies and handed documents in turn, as both wait in the same queue.
    auto send = [&](long count) {
        for (long i = 0; i < count; ++i) {
            // Even seats are sent as copies, odd ones handed over. As next carries on between
            // waves, the two kinds keep alternating.
            if (next % 2 == 0) {
                ASSERT_EQ(SendSeat(*server, next), 1);
            } else {
                ASSERT_EQ(server->SendInit(), 1);
                ASSERT_EQ(server->NewItem("Seat", KLONG, next, KEND), 1);
                ASSERT_EQ(server->HandOverVIVUPacket(), 1);
            }
            waiting.push_back(next++);
        }
    };
    auto receive = [&](long count) {
        // Stops when the list runs empty, so a wave may ask for more than is waiting, as the one
        // that reads 1600 does.
        for (long i = 0; i < count && !waiting.empty(); ++i) {
            ASSERT_EQ(Receive(*client), waiting.front());
            waiting.pop_front();
        }
    };
    // Peeks up to position at and takes that packet out.
    auto removeAt = [&](size_t at) {
        // A position past the end removes nothing. 99 is past the 5 packets of the first wave, but
        // not past the 1509 waiting when the drain wave begins, where it does take one out.
        if (at >= waiting.size())
            return;
        ASSERT_EQ(client->SnoopSetSnooping(1), 1);
        // Runs up to and including at, because SnoopDeletePacket removes the packet peeked at
        // last. Position 4 therefore needs five peeks.
        for (size_t i = 0; i <= at; ++i) {
            ASSERT_EQ(client->SnoopRecvVIVUPacket(), 1);
            ASSERT_EQ(ReadSeat(*client), waiting[i]);
        }
        ASSERT_EQ(client->SnoopDeletePacket(), 1);
        ASSERT_EQ(client->SnoopSetSnooping(0), 1);
        waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(at));
    };
    struct TWave {
        long sent;
        long read;
        size_t removedAt; // beyond the queue: none
    };
    // Each wave sends, removes one and then reads, starting from what the last one left. The first
    // sends 5 and reads 3, leaving 2. The second makes that 8, loses one and reads 2, leaving 5.
    // The third grows to 17, loses one and reads 1, leaving 15.
    const TWave waves[] = {
        { 5, 3, 99 }, // a few slots used, the front moved on
        { 6, 2, 4 }, // wraps round the first slots
        { 12, 1, 7 }, // grows while wrapped
        { 3, 10, 1 }, // the front runs past the gap
        { 40, 5, 30 }, // grows again, far from the front
        { 0, 30, 0 }, // the front itself
        { 1500, 0, 1200 }, // a flood past what a drained queue keeps
        { 0, 1600, 99 }, // drained
        { 9, 4, 2 }, // and used again
    };
    for (const TWave& wave : waves) {
        SCOPED_TRACE(wave.sent);
        send(wave.sent);
        removeAt(wave.removedAt);
        receive(wave.read);
        ASSERT_EQ(client->IsDataAvailable(), waiting.empty() ? 0 : 1);
    }
    // The last wave leaves 4 packets: 9 sent, one removed, 4 read. They must still come out in
    // order.
    receive(static_cast<long>(waiting.size()));
    EXPECT_EQ(client->IsDataAvailable(), 0);
}

std::vector<std::string> s_passedTexts;

long PassingCallback(CCommNode*, char** text, long* length, long*)
{
    // Only records the text; the keep flag stays as it came, so the packet goes on to the queue.
    s_passedTexts.emplace_back(*text, static_cast<size_t>(*length));
    return 1;
}

// A partner in this process gets the document without its text; what it
// gets must be what a receiver of the text gets (a receive hook makes an end
// take the text).
TEST_F(CCommNodeTest, PartnerHereGetsTheItemsTheTextWouldGive)
{
    struct TCase {
        const char* name;
        // A plain function pointer, so the build lambdas cannot capture anything. They can still
        // use s_cards because it is static.
        void (*build)(CKCBL&);
    };
    static const long s_cards[] = { 12, 0, 51 };
    const TCase cases[] = {
        { "round start",
            [](CKCBL& d) {
                d.NewItem("Command", KSTRING, "NewRound", KEND);
                d.NewItem("TimeOut", KLONG, 15, KDOUBLE, 2.5, KEND);
            } },
        { "chunks, arrays and quoted texts",
            [](CKCBL& d) {
                d.NewChunk(KSTRING, "PlayerData", KSTRING, "Ann Lee", KULONG, 17ul, KLONG, 0, KEND);
                d.NewItem("Cards", KLONGARRAY, 3, s_cards, KSTRING, "a \"b\", c\n", KEND);
                d.ExitChunk();
                d.NewItem("Empty", KLONGARRAY, 0, nullptr, KEND);
            } },
        { "nothing", [](CKCBL&) {} },
        { "keyword with a blank", [](CKCBL& d) { d.NewItem("Seat Id", KLONG, 1, KEND); } },
        { "comment", [](CKCBL& d) { d.NewItem("K", KLONG, 1, KSTRING, ";note", KEND); } },
        { "keyword the writer refuses", [](CKCBL& d) { d.NewItem("a=b", KLONG, 1, KEND); } },
    };
    // Three pairs for three ways of sending: "doc" sends and keeps its document, "hand" gives it
    // up, and "txt" is forced onto the text by its receive callback and serves as the yardstick
    // for the other two.
    auto documentServer = MakeNode("doc", nullptr, 1, 0, 2);
    auto documentClient = MakeNode("doc", nullptr, 1, 0, 3);
    auto handServer = MakeNode("hand", nullptr, 1, 0, 2);
    auto handClient = MakeNode("hand", nullptr, 1, 0, 3);
    auto textServer = MakeNode("txt", nullptr, 1, 0, 2);
    auto textClient = MakeNode("txt", nullptr, 1, 0, 3);
    ASSERT_EQ(textClient->SetPacketCallbackRecv(PassingCallback), 1);
    CKCBL empty;
    // Twice over, so that the second round hands over into documents the
    // first one left behind.
    for (int round = 0; round < 2; ++round) {
        for (const TCase& c : cases) {
            // Emptied for each case, so that a size of 1 further down means exactly one call for
            // this packet.
            s_passedTexts.clear();
            ASSERT_EQ(documentServer->SendInit(), 1);
            ASSERT_EQ(handServer->SendInit(), 1);
            ASSERT_EQ(textServer->SendInit(), 1);
            c.build(*documentServer);
            c.build(*handServer);
            c.build(*textServer);
            // Taken before sending, to show afterwards that SendVIVUPacket left the sender's
            // document as it was.
            const std::string built = xKcblItemsExactly(*documentServer);
            // Whatever the text way answers, the other two must answer as well: a document that
            // cannot be sent as text may not slip through as a document.
            const long sentAsText = textServer->SendVIVUPacket();
            EXPECT_EQ(documentServer->SendVIVUPacket(), sentAsText) << c.name;
            EXPECT_EQ(xKcblItemsExactly(*documentServer), built) << c.name << ": the sender keeps its document";
            EXPECT_EQ(handServer->HandOverVIVUPacket(), sentAsText) << c.name;
            // Checked before a refused case is skipped: the document is given up even when the
            // handover fails.
            EXPECT_EQ(xKcblItemsExactly(*handServer), xKcblItemsExactly(empty)) << c.name << ": the sender gave it up";
            // A refused document was queued at none of the three clients, so there is nothing to
            // receive.
            if (!sentAsText)
                continue;
            EXPECT_EQ(s_passedTexts.size(), 1u) << c.name << ": the hooked end took the text";
            ASSERT_EQ(textClient->RecvVIVUPacket(), 1) << c.name;
            ASSERT_EQ(documentClient->RecvVIVUPacket(), 1) << c.name;
            ASSERT_EQ(handClient->RecvVIVUPacket(), 1) << c.name;
            const std::string text = xKcblItemsExactly(*textClient->GetRecvKCBL());
            EXPECT_EQ(xKcblItemsExactly(*documentClient->GetRecvKCBL()), text) << c.name;
            EXPECT_EQ(xKcblItemsExactly(*handClient->GetRecvKCBL()), text) << c.name;
        }
    }
    EXPECT_EQ(documentClient->IsDataAvailable(), 0);
    EXPECT_EQ(handClient->IsDataAvailable(), 0);
}

// A document handed over waits in the queue as it was: a peek reads a copy,
// the receiver's changes to it touch nothing else, packets keep their order
// among text packets, and an end that closes with documents queued frees them.
TEST_F(CCommNodeTest, HandedDocumentsWaitInTheQueueInOrder)
{
    auto server = MakeNode("qh", nullptr, 4, 0, 2);
    auto client = MakeNode("qh", nullptr, 4, 0, 3);
    // The server stamps its packets: the first goes out under session 1, those sent after the next
    // NewSessionIndex under 2.
    ASSERT_EQ(server->SetUseSessionIndex(1), 1);
    ASSERT_EQ(server->NewSessionIndex(), 1u);
    ASSERT_EQ(server->SendInit(), 1);
    ASSERT_EQ(server->NewItem("Seat", KLONG, 1, KEND), 1);
    ASSERT_EQ(server->NewChunk(KSTRING, "Hand", KEND), 1);
    ASSERT_EQ(server->NewItem("Card", KLONG, 7, KEND), 1);
    const std::string first = xKcblItemsExactly(*server);
    ASSERT_EQ(server->HandOverVIVUPacket(), 1);
    ASSERT_EQ(server->NewSessionIndex(), 2u);
    // The queue mixes all three kinds: seat 1 handed over, seat 2 as raw text of 9 bytes, seat 3
    // as a sent copy and seat 4 handed over again.
    ASSERT_EQ(server->SendPacket("Seat = 2\n", 9), 1);
    ASSERT_EQ(SendSeat(*server, 3), 1);
    ASSERT_EQ(server->SendInit(), 1);
    ASSERT_EQ(server->NewItem("Seat", KLONG, 4, KEND), 1);
    ASSERT_EQ(server->HandOverVIVUPacket(), 1);
    ASSERT_EQ(client->SnoopSetSnooping(1), 1);
    ASSERT_EQ(client->SnoopRecvVIVUPacket(), 1);
    EXPECT_EQ(xKcblItemsExactly(*client->GetRecvKCBL()), first);
    EXPECT_EQ(client->GetRecvSessionIndex(), 1u);
    // Changes the peeked document on purpose. If the peek showed the queued document itself, the
    // receive below would find 99 instead of 1.
    EXPECT_EQ(client->GetRecvKCBL()->ReplaceItem("Seat", KLONG, 99, KEND), 1);
    ASSERT_EQ(client->SnoopSetSnooping(0), 1);
    ASSERT_EQ(client->RecvVIVUPacket(), 1);
    EXPECT_EQ(xKcblItemsExactly(*client->GetRecvKCBL()), first) << "the peek changed a copy";
    EXPECT_EQ(client->GetRecvSessionIndex(), 1u);
    EXPECT_EQ(client->GetRecvLink(), 0u);
    EXPECT_EQ(Receive(*client), 2);
    EXPECT_EQ(client->GetRecvSessionIndex(), 2u);
    EXPECT_EQ(Receive(*client), 3);
    EXPECT_EQ(Receive(*client), 4);
    EXPECT_EQ(client->IsDataAvailable(), 0);
    // Left in the queue of an end that goes.
    ASSERT_EQ(server->SendInit(), 1);
    ASSERT_EQ(server->NewItem("Seat", KLONG, 5, KEND), 1);
    ASSERT_EQ(server->HandOverVIVUPacket(), 1);
    EXPECT_EQ(client->IsDataAvailable(), 1);
    // Seat 5 is still waiting here and goes with its end: the client opened later under the same
    // name reads 6 first.
    client.reset();
    // With no partner here the packet goes as text and waits for one; the
    // sender gives its document up all the same.
    ASSERT_EQ(server->SendInit(), 1);
    ASSERT_EQ(server->NewItem("Seat", KLONG, 6, KEND), 1);
    ASSERT_EQ(server->HandOverVIVUPacket(), 1);
    CKCBL empty;
    EXPECT_EQ(xKcblItemsExactly(*server), xKcblItemsExactly(empty));
    auto late = MakeNode("qh", nullptr, 4, 0, 3);
    EXPECT_EQ(Receive(*late), 6);
    // The sender found no partner before; the end opened since gets the
    // next document.
    ASSERT_EQ(server->SendInit(), 1);
    ASSERT_EQ(server->NewItem("Seat", KLONG, 7, KEND), 1);
    ASSERT_EQ(server->HandOverVIVUPacket(), 1);
    EXPECT_EQ(xKcblItemsExactly(*server), xKcblItemsExactly(empty));
    EXPECT_EQ(Receive(*late), 7);
}

// Documents handed to and fro in turn: each packet carries its own session
// and content, though the receiver's last packet serves the next one.
TEST_F(CCommNodeTest, HandedPacketsInTurnCarryTheirOwnSession)
{
    auto server = MakeNode("qt", nullptr, 5, 7, 2);
    auto client = MakeNode("qt", nullptr, 5, 7, 3);
    // Only the server stamps. Its packets carry 1, 2 and 3, while the client's answers carry 0
    // even though the client has just received a stamped packet.
    ASSERT_EQ(server->SetUseSessionIndex(1), 1);
    for (unsigned long round = 1; round <= 3; ++round) {
        ASSERT_EQ(server->NewSessionIndex(), round);
        ASSERT_EQ(server->SendInit(), 1);
        ASSERT_EQ(server->NewItem("Seat", KLONG, static_cast<long>(round), KEND), 1);
        ASSERT_EQ(server->HandOverVIVUPacket(), 1);
        EXPECT_EQ(Receive(*client), static_cast<long>(round));
        EXPECT_EQ(client->GetRecvSessionIndex(), round);
        ASSERT_EQ(client->SendInit(), 1);
        // Answers are offset by 10, so round 2 sends 2 and gets 12 back; a document reused with
        // its old content would show.
        ASSERT_EQ(client->NewItem("Seat", KLONG, static_cast<long>(10 + round), KEND), 1);
        ASSERT_EQ(client->HandOverVIVUPacket(), 1);
        EXPECT_EQ(Receive(*server), static_cast<long>(10 + round));
        EXPECT_EQ(server->GetRecvSessionIndex(), 0u);
    }
    EXPECT_EQ(client->IsDataAvailable(), 0);
    EXPECT_EQ(server->IsDataAvailable(), 0);
}

// Leaves the answer of GetItem aside: value starts at -1 and keeps it when the item is not found.
long ReadLong(CKCBL& doc, const char* keyword)
{
    long value = -1;
    doc.MainChunk();
    doc.FirstItem();
    doc.GetItem(keyword, KLONG, &value, KEND);
    return value;
}

TEST_F(CCommNodeTest, ReceiverThatChangesItsPacketLeavesEveryOtherCopyAsItWas)
{
    auto server = MakeNode("qv", nullptr, 3, 0, 2);
    auto client = MakeNode("qv", nullptr, 3, 0, 3);
    ASSERT_EQ(server->SendInit(), 1);
    ASSERT_EQ(server->NewItem("Seat", KLONG, 1, KEND), 1);
    ASSERT_EQ(server->NewChunk(KSTRING, "Hand", KEND), 1);
    ASSERT_EQ(server->NewItem("Card", KLONG, 7, KEND), 1);
    const std::string before = xKcblItemsExactly(*server);
    // Sent twice without a new SendInit, so two packets with equal content wait while the sender
    // still holds its document. That makes three places where a shared item could show.
    ASSERT_EQ(server->SendVIVUPacket(), 1);
    ASSERT_EQ(server->SendVIVUPacket(), 1) << "the same document again";

    // Changes an item of the main chunk and one inside "Hand", so that a copy sharing only its
    // inner chunk would be noticed too. It leaves the position inside "Hand".
    auto spoil = [](CKCBL& doc) {
        doc.MainChunk();
        EXPECT_EQ(doc.ReplaceItem("Seat", KLONG, 99, KEND), 1);
        doc.MainChunk();
        ASSERT_EQ(doc.FindSubChunk("Hand"), 1);
        ASSERT_EQ(doc.EnterChunk(), 1);
        EXPECT_EQ(doc.KillItem(), 1);
        EXPECT_EQ(doc.NewItem("Card", KLONG, 0, KEND), 1);
    };
    ASSERT_EQ(client->SnoopSetSnooping(1), 1);
    ASSERT_EQ(client->SnoopRecvVIVUPacket(), 1);
    spoil(*client->GetRecvKCBL());
    // Switching peeking on again returns to the oldest packet, so this peek reads the one whose
    // copy was just changed.
    ASSERT_EQ(client->SnoopSetSnooping(1), 1);
    ASSERT_EQ(client->SnoopRecvVIVUPacket(), 1);
    EXPECT_EQ(ReadLong(*client->GetRecvKCBL(), "Seat"), 1) << "the peeked packet is still the one sent";
    ASSERT_EQ(client->SnoopSetSnooping(0), 1);
    for (int packet = 0; packet < 2; ++packet) {
        ASSERT_EQ(client->RecvVIVUPacket(), 1);
        CKCBL& got = *client->GetRecvKCBL();
        EXPECT_EQ(xKcblItemsExactly(got), before) << "packet " << packet;
        // The first packet is changed before the second is received, which shows that the two do
        // not share their items.
        spoil(got);
    }
    EXPECT_EQ(xKcblItemsExactly(*server), before) << "the sender's document";
}

// An end that logs its packets notes the size of their text, as before.
TEST_F(CCommNodeTest, LoggingEndsStillSeeTheText)
{
    auto server = MakeNode("qk", nullptr, 2, 0, 2);
    auto client = MakeNode("qk", nullptr, 2, 0, 3);
    // MakeNode turned logging off, and both settings can be changed on the open node. The file is
    // named before logging starts.
    ASSERT_EQ(client->SetLogFileName("client.log"), 1);
    ASSERT_EQ(client->SetLog(1), 1);
    ASSERT_EQ(SendSeat(*server, 3), 1);
    EXPECT_EQ(Receive(*client), 3);
    EXPECT_NE(ReadTestText("client.log").find("received packet of 9 bytes"), std::string::npos)
        << "\"Seat = 3\\n\" is 9 bytes";
}

TEST_F(CCommNodeTest, NamesAreCheckedBeforeTheNodeOpens)
{
    CCommNode node;
    EXPECT_EQ(node.InitCommNode(3), 0) << "no name";
    EXPECT_EQ(node.SetName(""), 0);
    EXPECT_EQ(node.SetName("tab\there"), 0);
    // The null here is the prefix of the numbered form; it is refused just as the empty name and
    // the one with a tab are.
    EXPECT_EQ(node.SetName(nullptr, 5, 0, 0), 0);
    // The second number is appended after a colon: 12 and 3 give "12:3". When it is 0, as in
    // MakeNode, it is left out with its colon.
    ASSERT_EQ(node.SetName("qk", ":timeDiff", 12, 3, 0), 1);
    EXPECT_STREQ(node.GetName(), "qk:timeDiff12:3");
    ASSERT_EQ(node.InitCommNode(2), 1);
    // An open node is found by its name and id, so neither may change under its partner.
    EXPECT_EQ(node.SetName("other"), 0) << "not once open";
    EXPECT_EQ(node.SetId(5), 0);
}

} // namespace

namespace {

// A link filter that gives the partner in this process seat + 100 for odd
// seats and nothing for seat 4; other links and seats as sent.
long OddSeatsRaised(CCommNode*, uint64_t link, const char* text, long length, std::string* out, void* calls)
{
    // Counts before any decision, so seats passed on unchanged count too. calls is the pointer
    // given to SetLinkFilter and must stay valid as long as the filter may run.
    ++*static_cast<int*>(calls);
    CKCBL doc;
    long seat = -1;
    // Link 0 is the partner in this process. Returning 0 means the text goes out as it is, which
    // also covers a text that does not read or has no seat.
    if (link != 0 || !doc.Import(text, length) || !doc.GetItem("Seat", KLONG, &seat, KEND))
        return 0;
    // Returning 1 with an empty text leaves this destination out.
    if (seat == 4) {
        out->clear();
        return 1;
    }
    // Even seats pass unchanged. An odd one is replaced: 3 becomes "Seat = 103\n".
    if (seat % 2 == 0)
        return 0;
    *out = "Seat = " + std::to_string(seat + 100) + "\n";
    return 1;
}

} // namespace

TEST_F(CCommNodeTest, ALinkFilterGivesEachDestinationItsOwnCopy)
{
    auto server = MakeNode("vq", ":tableNode", 77, 0, 2);
    auto client = MakeNode("vq", ":tableNode", 77, 0, 3);
    int calls = 0;
    ASSERT_EQ(server->SetLinkFilter(OddSeatsRaised, &calls), 1);
    // Every send reports 1, also for seat 4, which the filter leaves out. The client finds 101, 2,
    // 103 and 105.
    for (long seat = 1; seat <= 5; ++seat)
        ASSERT_EQ(SendSeat(*server, seat), 1);
    // One call for each packet, as the partner here is the only destination.
    EXPECT_EQ(calls, 5);
    for (long expected : { 101L, 2L, 103L, 105L })
        EXPECT_EQ(Receive(*client), expected);
    EXPECT_EQ(client->IsDataAvailable(), 0) << "seat 4 was left out";
    // A client end's filter plays no part: it has one partner.
    ASSERT_EQ(client->SetLinkFilter(OddSeatsRaised, &calls), 1);
    ASSERT_EQ(SendSeat(*client, 3), 1);
    EXPECT_EQ(Receive(*server), 3);
    // Still 5: the client's send did not call the filter, and seat 3 arrived as 3 and not as 103.
    EXPECT_EQ(calls, 5);
}
