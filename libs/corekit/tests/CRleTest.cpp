/*
 * Checks the run-length codec for bit fields and its variant for doubles. Packed data is a row of
 * tokens, highest bit first: a 0 and one field, or a 1, four bits with the run length minus one,
 * and the field to repeat. PackFields builds the plain input, CRle packs it, and the result is
 * unpacked again, read with Tokens or compared byte by byte. Init has to come first, since its
 * integer and fraction bits add up to the field width that the other calls use.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "corekit/CBitStream.h"
#include "corekit/CRle.h"
#include "corekit/SGlobals.h"
#include "corekit/testing/TestGlobals.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Writes each value as a field of the given width and cuts the buffer down to the bytes used.
// FlushBits has to come before GetPosition so that a partly filled last byte is counted: 3 fields
// of 3 bits are 9 bits and take 2 bytes.
Bytes PackFields(const std::vector<uint32_t>& values, int width)
{
    Bytes out(values.size() * static_cast<size_t>(width) / 8 + 2);
    CBitStream s;
    s.InitStream(out.data());
    for (uint32_t v : values)
        s.WriteBits(v, width);
    s.FlushBits();
    out.resize(static_cast<size_t>(s.GetPosition()));
    return out;
}

// Reads the first n tokens independently of the codec: (fields of a run or
// 0 for a single token, value).
std::vector<std::pair<int, uint32_t>> Tokens(const Bytes& packed, int width, int n)
{
    std::vector<std::pair<int, uint32_t>> tokens;
    size_t bit = 0;
    // Reads count bits, the highest first. The at() call throws past the end, so asking for more
    // tokens than the data holds fails the test instead of reading stray memory.
    auto take = [&](int count) {
        uint32_t r = 0;
        for (int i = 0; i < count; ++i, ++bit)
            r = (r << 1) | ((packed.at(bit / 8) >> (7 - bit % 8)) & 1);
        return r;
    };
    for (int i = 0; i < n; ++i) {
        // The stored count is one less than the run length, so four bits cover runs of 1 to 16
        // fields.
        int run = take(1) ? static_cast<int>(take(4)) + 1 : 0;
        tokens.push_back({ run, take(width) });
    }
    return tokens;
}

class CRleTest : public CGlobalsTest { };

} // namespace

TEST_F(CRleTest, InitRefusesThirtyTwoBits)
{
    CRle rle;
    EXPECT_EQ(rle.Init(16, 1), 1);
    // The integer and fraction bits add up to 30 + 2 = 32, which is already refused. The widest
    // field used in the tests below has 31 bits.
    EXPECT_EQ(rle.Init(30, 2), 0);
    EXPECT_STREQ(glb->error.GetError(nullptr), "RLE Bit count can't exceed 32!");
}

TEST_F(CRleTest, RunsAreCutAtSixteenFields)
{
    CRle rle;
    rle.Init(4, 0);
    std::vector<uint32_t> values(20, 9);
    Bytes fields = PackFields(values, 4);
    Bytes packed(64);
    long length = rle.Pack(fields.data(), packed.data(), 20);
    // Two run tokens of 1 + 4 + 4 bits: 18 bits, three bytes.
    ASSERT_EQ(length, 3);
    packed.resize(3);
    auto tokens = Tokens(packed, 4, 2);
    EXPECT_EQ(tokens[0], std::make_pair(16, 9u));
    EXPECT_EQ(tokens[1], std::make_pair(4, 9u));

    Bytes out(16);
    // Twenty fields of 4 bits are 80 bits, so 10 bytes come back although the buffer has room for
    // 16.
    EXPECT_EQ(rle.Unpack(packed.data(), out.data(), length, static_cast<long>(out.size())), 10);
    out.resize(10);
    EXPECT_EQ(out, fields);
}

TEST_F(CRleTest, SingleFieldIsOneSingleToken)
{
    CRle rle;
    rle.Init(10, 3);
    Bytes fields = PackFields({ 0x1ABC }, 13);
    // Filled with ones, so that the two padding bits of the second byte can only be 0 if Pack
    // wrote them.
    Bytes packed(8, 0xFF);
    EXPECT_EQ(rle.Pack(fields.data(), packed.data(), 1), 2); // 14 bits
    // 0 1101010111100, padded: 0110 1010 | 1111 0000
    EXPECT_EQ(packed[0], 0x6A);
    EXPECT_EQ(packed[1], 0xF0);
}

TEST_F(CRleTest, MixedSequencesRoundTrip)
{
    CRle rle;
    const int widths[] = { 1, 3, 8, 17, 31 };
    for (int width : widths) {
        SCOPED_TRACE(width);
        rle.Init(width, 0);
        std::vector<uint32_t> values;
        uint32_t mask = width == 32 ? 0xFFFFFFFFu : ((1u << width) - 1);
        // Equal values in groups of seven. The multiplier is odd, so neighbouring groups differ in
        // their lowest bit and stay separate runs even with one-bit fields.
        for (int i = 0; i < 300; ++i)
            values.push_back(static_cast<uint32_t>((i / 7) * 2654435761u) & mask);
        // Forty equal fields exceed the sixteen that one run token can hold, so this stretch takes
        // at least three tokens.
        for (int i = 0; i < 40; ++i)
            values.push_back(mask);
        Bytes fields = PackFields(values, width);
        Bytes packed(values.size() * static_cast<size_t>(width + 1) / 8 + 2);
        long length = rle.Pack(fields.data(), packed.data(), static_cast<long>(values.size()));
        Bytes out(fields.size());
        // The size must match even when the last byte is only partly used: 340 fields of 3 bits
        // are 1020 bits and so 128 bytes.
        ASSERT_EQ(rle.Unpack(packed.data(), out.data(), length, static_cast<long>(out.size())),
            static_cast<long>(fields.size()));
        EXPECT_EQ(out, fields);
    }
}

TEST_F(CRleTest, UnpackFailsPastItsCapacityOrOnACutToken)
{
    CRle rle;
    rle.Init(8, 0);
    Bytes fields = PackFields(std::vector<uint32_t>(32, 7), 8);
    Bytes packed(16);
    long length = rle.Pack(fields.data(), packed.data(), 32);
    std::vector<unsigned char> exact(packed.begin(), packed.begin() + length);

    Bytes out(31);
    // The 32 fields need 32 bytes, one more than the capacity passed in. The call must return 0
    // and leave its name in the error text.
    EXPECT_EQ(rle.Unpack(exact.data(), out.data(), length, 31), 0);
    EXPECT_NE(std::string(glb->error.GetError(nullptr)).find("CRle::Unpack"), std::string::npos);

    // A run token cut after its count.
    Bytes cut = { 0xF8 };
    EXPECT_EQ(rle.Unpack(cut.data(), out.data(), 1, 31), 0);
}

TEST_F(CRleTest, FixedPointValues)
{
    CRle rle;
    rle.Init(16, 1);
    // With one fraction bit the values are stored doubled, in 16 + 1 = 17 bits. 65535.5 becomes
    // 131071, the largest number that fits, and the two equal values at the start form a run.
    const double values[] = { 2.5, 2.5, 0.0, 65535.5, 7.0 };
    char packed[32] = {};
    long length = rle.PackDoubles(values, packed, 5);
    ASSERT_GT(length, 0);
    // The first field holds 2.5 * 2 = 5.
    Bytes bytes(packed, packed + length);
    EXPECT_EQ(Tokens(bytes, 17, 1)[0], std::make_pair(2, 5u));

    double back[5] = {};
    EXPECT_EQ(rle.UnpackDoubles(back, packed, length, 5), 1);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(back[i], values[i]);
    // Asking for more values than the data holds.
    double more[6] = {};
    EXPECT_EQ(rle.UnpackDoubles(more, packed, length, 6), 0);

    // Values outside the range keep their low bits; none is undefined.
    const double odd[] = { -1.0, 1e300, -1e300, 70000.25 };
    long oddLength = rle.PackDoubles(odd, packed, 4);
    EXPECT_EQ(rle.UnpackDoubles(back, packed, oddLength, 4), 1);
    EXPECT_EQ(back[0], 65535.0); // -2 as 17 bits: 0x1FFFE
    // 70000.25 * 2 = 140000.5 is cut to 140000. Its low 17 bits are 140000 - 131072 = 8928, which
    // reads back as 4464.
    EXPECT_EQ(back[3], 70000.25 - 65536.0 - 0.25);
}

TEST_F(CRleTest, RandomSequencesOfNarrowFieldsRoundTrip)
{
    // Narrow fields put several tokens into one byte; the last ones share
    // the final byte with the padding.
    std::mt19937 rng(11);
    CRle rle;
    for (int width = 1; width <= 8; ++width) {
        rle.Init(width, 0);
        for (int trial = 0; trial < 400; ++trial) {
            const int count = 1 + static_cast<int>(rng() % 40);
            std::vector<uint32_t> values;
            while (static_cast<int>(values.size()) < count) {
                const uint32_t v = rng() & ((1u << width) - 1);
                // About one value in three is repeated up to 20 times, enough to pass the run
                // limit of 16. The others stand alone unless the next draw happens to be equal.
                const int repeat = 1 + static_cast<int>(rng() % 3 == 0 ? rng() % 20 : 0);
                for (int i = 0; i < repeat && static_cast<int>(values.size()) < count; ++i)
                    values.push_back(v);
            }
            SCOPED_TRACE(::testing::Message() << "width " << width << " trial " << trial);
            Bytes fields = PackFields(values, width);
            Bytes packed(values.size() * static_cast<size_t>(width + 1) / 8 + 2);
            const long length = rle.Pack(fields.data(), packed.data(), count);
            // The room beyond the expected size keeps the capacity check from hiding padding that
            // was wrongly read as further fields.
            Bytes out(fields.size() + 8);
            ASSERT_EQ(rle.Unpack(packed.data(), out.data(), length, static_cast<long>(out.size())),
                static_cast<long>(fields.size()));
            out.resize(fields.size());
            ASSERT_EQ(out, fields);

            // The same numbers go through the variant for doubles. Without fraction bits they must
            // come back exactly, and the -1 in the target marks entries that were not written.
            std::vector<double> doubles(values.begin(), values.end());
            std::vector<char> packedDoubles(packed.size());
            const long doubleLength = rle.PackDoubles(doubles.data(), packedDoubles.data(), count);
            std::vector<double> back(doubles.size(), -1);
            ASSERT_EQ(rle.UnpackDoubles(back.data(), packedDoubles.data(), doubleLength, count), 1);
            ASSERT_EQ(back, doubles);
        }
    }
}

TEST_F(CRleTest, PaddingThatCouldHoldATokenStartsWithAOneBit)
{
    struct Case {
        const char* name;
        int width;
        std::vector<uint32_t> values;
        Bytes packed;
    };
    // A single token takes width + 1 bits, so zero padding of that length or more would read as
    // another field of value 0. Such padding starts with a 1, which announces a run token of width
    // + 5 bits instead. With width 3 four bits are left over and become 1000; with width 4 the
    // three left over are too few for a token and stay 000.
    const Case cases[] = {
        // 0 1 | pad 6 bits: 1 then zeros (a run token with k = 0 fits)
        { "one-bit field", 1, { 1 }, { 0x60 } },
        // 0 11 | pad 5 bits: 1 then zeros (a run token does not fit)
        { "two-bit field", 2, { 3 }, { 0x70 } },
        // 0 0 | 0 1 | 0 0 | pad 2 bits: one bit then zero
        { "three one-bit fields", 1, { 0, 1, 0 }, { 0x12 } },
        // 0 101 | pad 4: exactly one zero token would fit
        { "three-bit field", 3, { 5 }, { 0x58 } },
        // 0 1010 | pad 3: too short for a token, zeros as before
        { "four-bit field", 4, { 10 }, { 0x50 } },
        // two tokens, 7 bits each, fill 14 bits | pad 2: zeros
        { "six-bit fields", 6, { 1, 2 }, { 0x02, 0x08 } },
    };
    CRle rle;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rle.Init(c.width, 0);
        Bytes fields = PackFields(c.values, c.width);
        // The pattern has bits set in the padding area, so zeros found there must come from Pack.
        Bytes packed(8, 0xAA);
        const long length = rle.Pack(fields.data(), packed.data(), static_cast<long>(c.values.size()));
        packed.resize(static_cast<size_t>(length));
        EXPECT_EQ(packed, c.packed);
        Bytes out(8);
        EXPECT_EQ(rle.Unpack(packed.data(), out.data(), length, 8), static_cast<long>(fields.size()));
        out.resize(fields.size());
        EXPECT_EQ(out, fields);
    }
}

TEST_F(CRleTest, UnpackDoublesStopsAtTheCountItIsGiven)
{
    CRle rle;
    rle.Init(8, 2);
    const double values[] = { 1.25, 3.5, 3.5, 3.5, 200.75, 0.0, 7.0, 7.0, 9.5, 1.0 };
    char packed[64] = {};
    const long length = rle.PackDoubles(values, packed, 10);
    ASSERT_GT(length, 0);
    // The values are stored times 4 in 10-bit fields, and the three 3.5s form one run. A count of
    // 3 stops inside that run and 4 right behind it; the call must succeed although packed data is
    // left over.
    for (long count : { 1L, 3L, 4L, 9L, 10L }) {
        SCOPED_TRACE(count);
        std::vector<double> back(static_cast<size_t>(count) + 1, -1.0);
        EXPECT_EQ(rle.UnpackDoubles(back.data(), packed, length, count), 1);
        EXPECT_EQ(std::vector<double>(back.begin(), back.begin() + count),
            std::vector<double>(values, values + count));
        EXPECT_EQ(back[static_cast<size_t>(count)], -1.0); // nothing written beyond the count
    }
}
