/*
 * Runs CBitStream as a writer and as a reader over arrays owned by the test. The first two cases
 * give no size; the last one does and checks that Overrun reports the end of the buffer.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "corekit/CBitStream.h"

TEST(CBitStreamTest, WritesMostSignificantBitFirstAndReadsBack)
{
    unsigned char buffer[8] = {};
    CBitStream out;
    out.InitStream(buffer);
    // 101 and the next five ones fill the first byte as 10111111, 0xBF; the remaining 00001111 is
    // 0x0F. 3 + 13 + 32 bits make 6 bytes.
    out.WriteBits(5, 3); // 101
    out.WriteBits(0x1F0F, 13); // 1111100001111
    out.WriteBits(0xDEADBEEF, 32);
    out.FlushBits();
    EXPECT_EQ(out.GetPosition(), 6);
    EXPECT_EQ(buffer[0], 0xBF);
    EXPECT_EQ(buffer[1], 0x0F);
    EXPECT_EQ(buffer[2], 0xDE);
    EXPECT_EQ(buffer[5], 0xEF);

    CBitStream in;
    in.InitStream(buffer);
    EXPECT_EQ(in.ReadBits(3), 5u);
    EXPECT_EQ(in.ReadBits(13), 0x1F0Fu);
    EXPECT_EQ(in.ReadBits(32), 0xDEADBEEFu);
    EXPECT_EQ(in.GetPosition(), 6);
}

TEST(CBitStreamTest, PartialByteIsPaddedWithZeroBitsAndCounted)
{
    // Starting from all ones shows that the seven padding bits are really written as zeros.
    unsigned char buffer[2] = { 0xFF, 0xFF };
    CBitStream out;
    out.InitStream(buffer);
    out.WriteBits(1, 1);
    out.FlushBits();
    EXPECT_EQ(buffer[0], 0x80);
    EXPECT_EQ(out.GetPosition(), 1);
    out.FlushBitbuf();
    EXPECT_EQ(out.GetPosition(), 0);
}

TEST(CBitStreamTest, BoundedStreamNeverLeavesItsBuffer)
{
    std::vector<unsigned char> buffer(2, 0xAA);
    CBitStream in;
    in.InitStream(buffer.data(), buffer.size());
    EXPECT_EQ(in.ReadBits(16), 0xAAAAu);
    EXPECT_FALSE(in.Overrun());
    // Reading past the end yields zero bits and sets the overrun flag.
    EXPECT_EQ(in.ReadBits(8), 0u);
    EXPECT_TRUE(in.Overrun());

    CBitStream out;
    // The vector has 2 bytes but the stream is told 1, so the second must keep its 0xAA.
    out.InitStream(buffer.data(), 1);
    out.WriteBits(0x1234, 16);
    EXPECT_TRUE(out.Overrun());
    EXPECT_EQ(buffer[0], 0x12);
    EXPECT_EQ(buffer[1], 0xAA);
}
