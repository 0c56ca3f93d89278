/*
 * Feeds byte streams to a CCommFrameReader and checks that it rebuilds whole packets, refuses
 * broken streams and stays failed until Reset. ThreePackets supplies a raw, a node and an empty
 * packet, and Stream numbers them and joins their bytes. The tests that damage a stream rely on
 * the 12-byte header and on the first packet's 4 data bytes for their offsets.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CommTestSupport.h"
#include "corekitcomm/CCommFrameReader.h"

namespace {

class CCommFrameReaderTest : public CGlobalsTest { };

// The bytes of a stream of packets numbered from 0 as a link sends them.
std::vector<uint8_t> Stream(const std::vector<TCommPacketPtr>& packets)
{
    std::vector<uint8_t> bytes;
    uint32_t sequence = 0;
    for (const TCommPacketPtr& packet : packets) {
        // The number is written into the packet itself, so it has to be set before the bytes are
        // copied out.
        packet->SetSequence(sequence++);
        const uint8_t* p = reinterpret_cast<const uint8_t*>(packet.get());
        bytes.insert(bytes.end(), p, p + packet->GetPacketSize());
    }
    return bytes;
}

std::vector<TCommPacketPtr> ThreePackets()
{
    std::vector<TCommPacketPtr> packets;
    // The 4 bytes include the terminating zero, which lets the test read the data back as a C
    // string.
    packets.push_back(xCommNewRawPacket("one", 4));
    packets.push_back(xCommNewNodePacket(3, 9, kCommClientEnd, "qj:playerNode4", "Seat = 2", 8));
    packets.push_back(xCommNewRawPacket("", 0));
    return packets;
}

TEST_F(CCommFrameReaderTest, PacketsComeOutWholeWhateverTheCuts)
{
    const std::vector<uint8_t> bytes = Stream(ThreePackets());
    // With a 12-byte header, a cut of 5 ends the first piece inside the size field, 12 ends it
    // exactly after the header, and 13 one byte into the data.
    for (size_t cut : { size_t(1), size_t(5), size_t(12), size_t(13), size_t(1000) }) {
        CCommFrameReader reader;
        for (size_t at = 0; at < bytes.size(); at += cut)
            ASSERT_EQ(reader.Feed(bytes.data() + at, std::min(cut, bytes.size() - at)), 1) << "cut " << cut;
        ASSERT_EQ(reader.ReadyCount(), 3u) << "cut " << cut;
        TCommPacketPtr first = reader.Take();
        EXPECT_STREQ(reinterpret_cast<char*>(first->GetData()), "one");
        TCommPacketPtr second = reader.Take();
        ASSERT_NE(second->GetNode(), nullptr);
        EXPECT_STREQ(second->GetNode()->GetNodeName(), "qj:playerNode4");
        EXPECT_STREQ(second->GetNode()->GetNodeDataPtr(), "Seat = 2");
        TCommPacketPtr third = reader.Take();
        EXPECT_EQ(third->GetDataSize(), 0);
        EXPECT_FALSE(reader.Take());
    }
}

TEST_F(CCommFrameReaderTest, OversizedPacketIsRefusedFromItsHeaderAlone)
{
    CCommFrameReader reader(1024);
    // Only a header that announces 4 GiB: refused before any memory is taken.
    uint8_t header[12] = { 'C', 'K', 1, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0 };
    EXPECT_EQ(reader.Feed(header, sizeof(header)), 0);
    EXPECT_TRUE(reader.Failed());
    EXPECT_NE(std::string(reader.GetErrorMessage()).find("larger than the limit"), std::string::npos);
    // A failed stream stays failed, even for good bytes.
    const std::vector<uint8_t> good = Stream(ThreePackets());
    EXPECT_EQ(reader.Feed(good.data(), good.size()), 0);
    EXPECT_EQ(reader.ReadyCount(), 0u);
}

TEST_F(CCommFrameReaderTest, BrokenStreamsFail)
{
    struct TCase {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    // The first packet takes 12 + 4 = 16 bytes, so b[16 + 8] lies in the second packet's number,
    // which should be 1, and b[16 + 12 + 9] lies behind the second packet's header. b[4] is in the
    // first packet's size field.
    const TCase cases[] = {
        { "garbage instead of a header", [](std::vector<uint8_t>& b) { b[0] = 'G'; } },
        { "second packet out of order", [](std::vector<uint8_t>& b) { b[16 + 8] = 5; } },
        { "size below the header", [](std::vector<uint8_t>& b) { b[4] = 4; } },
        { "node packet too short for its name", [](std::vector<uint8_t>& b) { b[16 + 12 + 9] = 250; } },
    };
    for (const TCase& c : cases) {
        std::vector<uint8_t> bytes = Stream(ThreePackets());
        c.damage(bytes);
        CCommFrameReader reader;
        EXPECT_EQ(reader.Feed(bytes.data(), bytes.size()), 0) << c.what;
        EXPECT_TRUE(reader.Failed()) << c.what;
        EXPECT_STRNE(reader.GetErrorMessage(), "") << c.what;
    }
}

TEST_F(CCommFrameReaderTest, ResetStartsAgainAtPacketZero)
{
    std::vector<uint8_t> bytes = Stream(ThreePackets());
    CCommFrameReader reader;
    ASSERT_EQ(reader.Feed(bytes.data(), bytes.size()), 1);
    // After packets 0 to 2 the reader expects number 3, so the same bytes fail at their first
    // packet.
    EXPECT_EQ(reader.Feed(bytes.data(), bytes.size()), 0) << "numbers 0 to 2 again";
    reader.Reset();
    EXPECT_EQ(reader.Feed(bytes.data(), bytes.size()), 1);
    // Three and not six: the packets of the first Feed, which were not taken, are gone.
    EXPECT_EQ(reader.ReadyCount(), 3u);
}

} // namespace
