/*
 * Checks writing and reading files bit by bit, highest bit first. The tests write fields, call
 * FlushBits to pad the last byte with zeros and close the file, then compare its raw bytes through
 * ReadTestFile and in part read the fields back with a second CBitFile.
 */
#include <gtest/gtest.h>

#include "corekit/ansi/CBitFile.h"
#include "corekit/testing/TestFiles.h"
#include "corekit/testing/TestGlobals.h"

using Bytes = TBytes;

class CBitFileTest : public CGlobalsTest {};

TEST_F(CBitFileTest, ThreeBitsPadToA0AndReadBack)
{
    CBitFile out;
    ASSERT_EQ(out.Open("bits.bin", kFileWrite), 1);
    // 5 is 101 in three bits, which the flush pads to 10100000.
    out.WriteBits(5, 3);
    out.FlushBits();
    out.Close();
    EXPECT_EQ(ReadTestFile("bits.bin"), Bytes{0xA0});

    CBitFile in;
    ASSERT_EQ(in.Open("bits.bin", kFileRead), 1);
    EXPECT_EQ(in.ReadBits(3), 5);
}

TEST_F(CBitFileTest, MixedWidthsRoundTripMostSignificantFirst)
{
    struct Field { unsigned long value; long bits; };
    const Field fields[] = {
        {1, 1}, {0xAB, 8}, {0, 1}, {0xFFF, 12}, {3, 4}, {0x8001, 16}, {0, 12}, {1, 1},
    };
    CBitFile out;
    ASSERT_EQ(out.Open("mixed.bin", kFileWrite), 1);
    for (const Field& f : fields)
        out.WriteBits(f.value, f.bits);
    out.FlushBits();
    out.Close();
    // 1 10101011 0 111111111111 0011 1000000000000001 000000000000 1, padded
    EXPECT_EQ(ReadTestFile("mixed.bin"), (Bytes{0xD5, 0xBF, 0xFC, 0xE0, 0x00, 0x40, 0x02}));

    CBitFile in;
    ASSERT_EQ(in.Open("mixed.bin", kFileRead), 1);
    // The cast below keeps 16 bits, so 0x8001 compares equal even if ReadBits returns it as a
    // negative number.
    for (const Field& f : fields)
        EXPECT_EQ(static_cast<uint16_t>(in.ReadBits(f.bits)), f.value) << f.bits;
    EXPECT_EQ(in.ReadBits(0), 0);
    EXPECT_EQ(in.ReadBits(-3), 0);
}

TEST_F(CBitFileTest, BitsBeyondTheEndAreZero)
{
    CBitFile out;
    ASSERT_EQ(out.Open("one.bin", kFileWrite), 1);
    out.WriteBits(0xFF, 8);
    out.FlushBits(); // nothing pending: writes nothing
    out.Close();
    EXPECT_EQ(ReadTestFile("one.bin"), Bytes{0xFF});

    CBitFile in;
    ASSERT_EQ(in.Open("one.bin", kFileRead), 1);
    EXPECT_EQ(in.ReadBits(8), 0xFF);
    EXPECT_EQ(in.ReadBits(13), 0);
    EXPECT_EQ(in.ReadBit(), 0);
}

TEST_F(CBitFileTest, FlushBitbufDropsPendingBits)
{
    CBitFile file;
    ASSERT_EQ(file.Open("drop.bin", kFileWrite), 1);
    file.WriteBits(0x7, 3);
    // The three waiting bits are lost, so the next bit becomes the top bit of the first byte,
    // 0x80. Had they stayed, the byte would be 0xF0.
    file.FlushBitbuf();
    file.WriteBits(0x1, 1);
    file.FlushBits();
    file.Close();
    EXPECT_EQ(ReadTestFile("drop.bin"), Bytes{0x80});
}
