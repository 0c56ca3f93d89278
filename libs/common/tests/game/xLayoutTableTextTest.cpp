// The layout games' table text: fields of 8 to 31 bits round trip, the
// text's size is known beforehand, and neither direction passes its bounds.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/game/xLayoutTableText.h"
#include "common/testing/CurrentError.h"
#include "corekit/testing/TestGlobals.h"

namespace {

using xLayoutTableTextTest = CGlobalsTest;

// Builds the same values on each run: indexes 0, 5, 10 and so on get zero, the others seed * (i +
// 1), wrapped at 32 bits and cut to the low width bits. Fields(20, 14, 7) holds 14 at index 1 and
// 28 at index 3. The width has to stay below 32, because shifting 1u by 32 is undefined.
std::vector<uint32_t> Fields(long count, long width, uint32_t seed)
{
    std::vector<uint32_t> fields(static_cast<size_t>(count));
    for (long i = 0; i < count; ++i)
        fields[static_cast<size_t>(i)] = (i % 5 == 0 ? 0u : seed * static_cast<uint32_t>(i + 1)) & ((1u << width) - 1);
    return fields;
}

// Asks xLayoutTextSize for the room first, then trims the string to the length the encoder
// returned, which drops the closing zero and unused room. A refused encoding returns 0 and so
// comes back as an empty string.
std::string Encode(const std::vector<uint32_t>& fields, long width)
{
    std::string text(static_cast<size_t>(xLayoutTextSize(static_cast<long>(fields.size()), width)), '\0');
    const long length = xEncodeLayoutFields(
        fields.data(), static_cast<long>(fields.size()), width, text.data(), static_cast<long>(text.size()));
    text.resize(static_cast<size_t>(length));
    return text;
}

} // namespace

TEST_F(xLayoutTableTextTest, FieldsOfEveryWidthComeBack)
{
    const struct {
        long count;
        long width;
    } kShapes[] = { { 66, 18 }, { 193, 14 }, { 1, 8 }, { 40, 9 }, { 7, 31 } };
    // The shapes hold 1188, 2702, 8, 360 and 217 bits in all, so the total is a multiple of eight
    // in some and leaves a remainder in others.
    for (const auto& shape : kShapes) {
        SCOPED_TRACE(std::to_string(shape.count) + " of " + std::to_string(shape.width));
        const std::vector<uint32_t> fields = Fields(shape.count, shape.width, 2654435761u);
        std::vector<char> text(static_cast<size_t>(xLayoutTextSize(shape.count, shape.width)));
        const long length
            = xEncodeLayoutFields(fields.data(), shape.count, shape.width, text.data(), static_cast<long>(text.size()));
        ASSERT_GT(length, 0) << CurrentError();
        EXPECT_EQ(text[0], 'Z');
        // The returned length leaves out the closing zero, which lies at text[length]; the buffer
        // therefore needs length + 1 characters.
        EXPECT_EQ(text[static_cast<size_t>(length)], '\0');
        // Filled with 99 so that a field the decoder skipped cannot pass for a decoded zero.
        std::vector<uint32_t> back(static_cast<size_t>(shape.count), 99);
        // Starts as true, so the check below holds only if the decoder clears it.
        bool more = true;
        EXPECT_EQ(xDecodeLayoutFields(text.data(), length, shape.width, back.data(), shape.count, &more), shape.count);
        EXPECT_FALSE(more);
        EXPECT_EQ(back, fields);
    }
}

TEST_F(xLayoutTableTextTest, RunsAndTheWidestValuesTravelWhole)
{
    for (long width : { 8L, 14L, 18L, 31L }) {
        SCOPED_TRACE(width);
        const uint32_t top = (1u << width) - 1;
        // Runs longer than a token, single fields and the widest value.
        std::vector<uint32_t> fields(66, 0);
        // Fields 0 to 19 stay zero, 20 to 39 hold the widest value and the rest vary: at width 8
        // field 40 is 1480 & 255 = 200, while at width 14 it stays 1480.
        for (size_t i = 20; i < 40; ++i)
            fields[i] = top;
        for (size_t i = 40; i < 66; ++i)
            fields[i] = static_cast<uint32_t>(i * 37) & top;
        const std::string text = Encode(fields, width);
        ASSERT_FALSE(text.empty()) << CurrentError();
        // The one added is the closing zero, which Encode has trimmed off but the size has to
        // cover.
        EXPECT_LE(static_cast<long>(text.size()) + 1, xLayoutTextSize(66, width));
        std::vector<uint32_t> back(66, 99);
        EXPECT_EQ(xDecodeLayoutFields(text.c_str(), static_cast<long>(text.size()), width, back.data(), 66), 66);
        EXPECT_EQ(back, fields);
    }
}

TEST_F(xLayoutTableTextTest, WhatCannotBeCarriedIsRefused)
{
    std::vector<uint32_t> fields = Fields(20, 14, 7);
    // 16384 is one more than the 16383 a field of 14 bits can hold, and the error has to name the
    // field by its index from 0.
    fields[3] = 1u << 14;
    char text[200];
    EXPECT_EQ(xEncodeLayoutFields(fields.data(), 20, 14, text, sizeof(text)), 0);
    EXPECT_NE(CurrentError().find("field 3"), std::string::npos) << CurrentError();
    // With field 3 in range again, the room of 10 characters is the one thing left to refuse.
    fields[3] = 0;
    EXPECT_EQ(xEncodeLayoutFields(fields.data(), 20, 14, text, 10), 0);
    EXPECT_NE(CurrentError().find("xEncodeLayoutFields:"), std::string::npos) << CurrentError();
    // 7 and 32 lie just outside the widths 8 to 31 that are carried.
    for (long width : { 7L, 32L })
        EXPECT_EQ(xEncodeLayoutFields(fields.data(), 20, width, text, sizeof(text)), 0) << width;
    EXPECT_EQ(xEncodeLayoutFields(fields.data(), 0, 14, text, sizeof(text)), 0);
    EXPECT_EQ(xLayoutTextSize(3, 40), 0);
    EXPECT_EQ(xLayoutTextSize(3, 3), 0);
    uint32_t back[3] = {};
    // The text begins with the 'Z' the encoder writes first, so a wrong first character is not
    // what is refused here, but the width of 40 and then the count of 0.
    EXPECT_EQ(xDecodeLayoutFields("Z#", 2, 40, back, 3), 0);
    EXPECT_EQ(xDecodeLayoutFields("Z#", 2, 14, back, 0), 0);
}

TEST_F(xLayoutTableTextTest, ADecoderReadsNoMoreThanItIsGivenNorMoreFieldsThanAsked)
{
    // The 3s fill indexes 2 to 5, so asking for four fields stops the decoder in the middle of a
    // run.
    const std::vector<uint32_t> fields = { 1, 2, 3, 3, 3, 3, 9, 0, 0, 0 };
    const std::string text = Encode(fields, 14);
    const auto length = static_cast<long>(text.size());
    // Fewer fields asked for than the text holds: the first are written and
    // the caller told of the rest.
    std::vector<uint32_t> some(4, 99);
    // Starts as false and has to be set; the next decode reuses it while it is true and has to
    // clear it.
    bool more = false;
    EXPECT_EQ(xDecodeLayoutFields(text.c_str(), length, 14, some.data(), 4, &more), 4);
    EXPECT_TRUE(more);
    EXPECT_EQ(some, (std::vector<uint32_t> { 1, 2, 3, 3 }));
    // More asked for than it holds.
    std::vector<uint32_t> wider(20, 99);
    EXPECT_EQ(xDecodeLayoutFields(text.c_str(), length, 14, wider.data(), 20, &more), 10);
    EXPECT_FALSE(more);
    // Ten fields were decoded, so index 10 is the first slot past them and must keep its filling.
    EXPECT_EQ(wider[10], 99u);
    // The text read as far as the length, or a zero before it, says.
    const std::string longText = Encode(Fields(30, 14, 31), 14);
    // Keeps the length below positive once 10 characters are taken off.
    ASSERT_GT(longText.size(), 20u);
    std::vector<uint32_t> back(30);
    EXPECT_LT(xDecodeLayoutFields(longText.c_str(), static_cast<long>(longText.size()) - 10, 14, back.data(), 30), 30);
    std::string zero = longText;
    zero[zero.size() / 2] = '\0';
    EXPECT_LT(xDecodeLayoutFields(zero.c_str(), static_cast<long>(zero.size()), 14, back.data(), 30), 30);
    // A length of 1 covers the leading 'Z' alone, which holds no field.
    EXPECT_EQ(xDecodeLayoutFields(text.c_str(), 1, 14, back.data(), 10), 0);
    EXPECT_EQ(xDecodeLayoutFields(text.c_str(), 0, 14, back.data(), 10), 0);
    EXPECT_EQ(xDecodeLayoutFields(nullptr, length, 14, back.data(), 10), 0);
}
