/*
 * Pins down the byte layout of packets and what xCommCheckPacket accepts. The tests build packets
 * with the xCommNew calls, read the fields back, then hand the packet's plain bytes to the check,
 * as they are or with something changed. A raw packet is a 12-byte header and data; a node packet
 * puts a 12-byte node header and a name ended by a zero byte before the data.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "CommTestSupport.h"
#include "corekit/SGlobals.h"
#include "corekitcomm/SXPacket.h"

namespace {

class SXPacketTest : public CGlobalsTest { };

// Copies the packet's own memory as far as GetPacketSize says, so a terminator kept behind the
// data is not among the bytes.
std::vector<uint8_t> Bytes(const SXPacket* packet)
{
    const uint8_t* p = reinterpret_cast<const uint8_t*>(packet);
    return std::vector<uint8_t>(p, p + packet->GetPacketSize());
}

TEST_F(SXPacketTest, RawPacketHasHeaderThenDataAndAHiddenTerminator)
{
    TCommPacketPtr packet = xCommNewRawPacket("MayEnter", 9);
    ASSERT_TRUE(packet);
    EXPECT_EQ(packet->GetPacketType(), kCommPacketRaw);
    // The 9 data bytes are the 8 letters and the literal's own zero byte; with the header that
    // makes 21.
    EXPECT_EQ(packet->GetPacketSize(), 12 + 9);
    EXPECT_EQ(packet->GetDataSize(), 9);
    EXPECT_STREQ(reinterpret_cast<char*>(packet->GetData()), "MayEnter");
    EXPECT_EQ(packet->GetNode(), nullptr);
    std::vector<uint8_t> bytes = Bytes(packet.get());
    std::vector<uint8_t> header(bytes.begin(), bytes.begin() + 12);
    // Mark, version 1 and kind 1, then the size 21 with its low byte first.
    EXPECT_EQ(header, (std::vector<uint8_t> { 'C', 'K', 1, 1, 21, 0, 0, 0, 0, 0, 0, 0 }));
    EXPECT_EQ(xCommCheckPacket(bytes.data(), static_cast<uint32_t>(bytes.size()), kCommDefaultMaxPacket), 1);
}

TEST_F(SXPacketTest, NodePacketCarriesIdSessionEndNameAndData)
{
    TCommPacketPtr packet = xCommNewNodePacket(1111, 7, kCommClientEnd, "InfoNode", "Login = a", 9);
    ASSERT_TRUE(packet);
    SXPacketCNode* node = packet->GetNode();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetNodeId(), 1111u);
    EXPECT_EQ(node->GetNodeSessionIndex(), 7u);
    EXPECT_EQ(node->GetNodeType(), kCommClientEnd);
    EXPECT_STREQ(node->GetNodeName(), "InfoNode");
    // The 9 bytes given hold no zero byte, so reading them as a C string depends on a terminator
    // that the sizes leave out.
    EXPECT_STREQ(node->GetNodeDataPtr(), "Login = a");
    EXPECT_EQ(node->GetNodeDataSize(), 9);
    EXPECT_EQ(node->GetPacket(), packet.get());
    // Packet header, node header, 8 letters of name, its zero byte and the data: 42 bytes.
    EXPECT_EQ(packet->GetPacketSize(), 12 + 12 + 8 + 1 + 9);
    std::vector<uint8_t> bytes = Bytes(packet.get());
    EXPECT_EQ(xCommCheckPacket(bytes.data(), static_cast<uint32_t>(bytes.size()), kCommDefaultMaxPacket), 1);
    TCommPacketPtr copy = xCommCopyPacket(packet.get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(Bytes(copy.get()), bytes);
    EXPECT_STREQ(copy->GetNode()->GetNodeDataPtr(), "Login = a");
}

TEST_F(SXPacketTest, EndNoticeIsANodeHeaderWithoutData)
{
    TCommPacketPtr notice = xCommNewEndNotice(42, kCommClientEnd, "qj77", true);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->GetPacketType(), kCommPacketEndNotice);
    EXPECT_EQ(notice->GetNode(), nullptr) << "never taken for a node packet";
    SXPacketCNode* end = notice->GetEndNotice();
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->GetNodeId(), 42u);
    EXPECT_EQ(end->GetNodeSessionIndex(), 1u) << "opened";
    EXPECT_EQ(end->GetNodeType(), kCommClientEnd);
    EXPECT_STREQ(end->GetNodeName(), "qj77");
    EXPECT_EQ(end->GetNodeDataSize(), 0);
    TCommPacketPtr closed = xCommNewEndNotice(42, kCommClientEnd, "qj77", false);
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->GetEndNotice()->GetNodeSessionIndex(), 0u);

    const std::vector<uint8_t> bytes = Bytes(notice.get());
    EXPECT_EQ(xCommCheckPacket(bytes.data(), static_cast<uint32_t>(bytes.size()), kCommDefaultMaxPacket), 1);
    std::vector<uint8_t> neither = bytes;
    // Byte 16 is the low byte of the session index, 4 bytes into the node header. A notice uses
    // that field for 1 (opened) or 0 (closed).
    neither[12 + 4] = 2;
    EXPECT_EQ(xCommCheckPacket(neither.data(), static_cast<uint32_t>(neither.size()), kCommDefaultMaxPacket), 0)
        << "neither opened nor closed";
    std::vector<uint8_t> withData = bytes;
    withData.push_back('x');
    // The size field must grow with the data, or the check could refuse the packet for its size
    // alone and prove nothing about the data. The size of so short a packet fits in this one byte.
    withData[4] = static_cast<uint8_t>(withData.size());
    EXPECT_EQ(xCommCheckPacket(withData.data(), static_cast<uint32_t>(withData.size()), kCommDefaultMaxPacket), 0)
        << "a notice carries no data";
}

TEST_F(SXPacketTest, DocumentPacketIsANodePacketThatNoLinkTakes)
{
    // The zero byte in the middle shows that the data goes by its length, hence memcmp below.
    const char form[] = "\x01\x02\x00\x03";
    TCommPacketPtr packet = xCommNewDocumentPacket(3, 9, kCommServerEnd, "qj5", form, 4);
    ASSERT_TRUE(packet);
    EXPECT_EQ(packet->GetPacketType(), kCommPacketDocument);
    EXPECT_TRUE(packet->IsDocument());
    ASSERT_NE(packet->GetNode(), nullptr);
    EXPECT_EQ(packet->GetNode()->GetNodeSessionIndex(), 9u);
    EXPECT_STREQ(packet->GetNode()->GetNodeName(), "qj5");
    EXPECT_EQ(packet->GetNode()->GetNodeDataSize(), 4);
    EXPECT_EQ(std::memcmp(packet->GetNode()->GetNodeDataPtr(), form, 4), 0);
    TCommPacketPtr text = xCommNewNodePacket(3, 9, kCommServerEnd, "qj5", form, 4);
    EXPECT_FALSE(text->IsDocument());
    const std::vector<uint8_t> bytes = Bytes(packet.get());
    EXPECT_EQ(xCommCheckPacket(bytes.data(), static_cast<uint32_t>(bytes.size()), kCommDefaultMaxPacket), 0)
        << "a packet that comes from outside is never a document";
}

TEST_F(SXPacketTest, BadNodeArgumentsAreRefused)
{
    EXPECT_FALSE(xCommNewNodePacket(1, 0, kCommClientEnd, "", "x", 1));
    EXPECT_FALSE(xCommNewNodePacket(1, 0, kCommClientEnd, nullptr, "x", 1));
    EXPECT_FALSE(xCommNewNodePacket(1, 0, 4, "A", "x", 1));
    EXPECT_FALSE(xCommNewNodePacket(1, 0, kCommServerEnd, "bad\nname", "x", 1));
    // The name's length has one byte in the node header, so 255 letters fit and 256 do not.
    EXPECT_FALSE(xCommNewNodePacket(1, 0, kCommServerEnd, std::string(256, 'n').c_str(), "x", 1));
    EXPECT_TRUE(xCommNewNodePacket(1, 0, kCommServerEnd, std::string(255, 'n').c_str(), "", 0));
}

// Damaged packets: each one is a good node packet with one change.
TEST_F(SXPacketTest, DamagedPacketsAreRefusedWithAReason)
{
    TCommPacketPtr good = xCommNewNodePacket(5, 1, kCommServerEnd, "qj7", "abc", 3);
    ASSERT_TRUE(good);
    const std::vector<uint8_t> base = Bytes(good.get());
    struct TCase {
        const char* what;
        size_t offset;
        uint8_t value;
    };
    // The good packet has 31 bytes: 12 + 12 + 3 letters + 1 + 3 of data. So a size of 32 claims a
    // byte too many, a name of 200 runs past the end, and byte 27 is the name's terminator.
    const TCase cases[] = {
        { "mark", 0, 'X' },
        { "version", 2, 2 },
        { "unknown kind", 3, 9 },
        { "size larger than given", 4, static_cast<uint8_t>(base.size() + 1) },
        { "end 4", 12 + 8, 4 },
        { "reserved byte", 12 + 10, 1 },
        { "empty name", 12 + 9, 0 },
        { "name past the end", 12 + 9, 200 },
        { "control byte in the name", 24, 0x07 },
        { "name not terminated", 24 + 3, 'x' },
    };
    for (const TCase& c : cases) {
        std::vector<uint8_t> bytes = base;
        bytes[c.offset] = c.value;
        // Cleared for each case, so that the code found below was set by this check and not by an
        // earlier one.
        glb->error.Clear();
        EXPECT_EQ(xCommCheckPacket(bytes.data(), static_cast<uint32_t>(bytes.size()), kCommDefaultMaxPacket), 0)
            << c.what;
        EXPECT_NE(glb->error.GetErrCode(), 0) << c.what;
    }
    // 11 bytes are less than one packet header; in the next line the limit of 20 is below the
    // packet's 31.
    EXPECT_EQ(xCommCheckPacket(base.data(), 11, kCommDefaultMaxPacket), 0);
    EXPECT_EQ(xCommCheckPacket(base.data(), static_cast<uint32_t>(base.size()), 20), 0) << "over the limit";
}

} // namespace
