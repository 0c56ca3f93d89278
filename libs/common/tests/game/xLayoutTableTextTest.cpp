// The layout games' table text: fields of any width round trip, the text's
// size is known beforehand, and neither direction passes its bounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/game/xLayoutTableText.h"
#include "common/testing/CurrentError.h"
#include "corekit/testing/TestGlobals.h"

namespace {

using xLayoutTableTextTest = CGlobalsTest;

std::vector<uint32_t> Fields(long count, long width, uint32_t seed)
{
    std::vector<uint32_t> fields(static_cast<size_t>(count));
    for (long i = 0; i < count; ++i)
        fields[static_cast<size_t>(i)] = (i % 5 == 0 ? 0u : seed * static_cast<uint32_t>(i + 1)) & ((1u << width) - 1);
    return fields;
}

} // namespace

TEST_F(xLayoutTableTextTest, FieldsOfEveryWidthComeBack)
{
    const struct {
        long count;
        long width;
    } kShapes[] = { { 66, 18 }, { 193, 14 }, { 1, 1 }, { 40, 3 }, { 7, 31 } };
    for (const auto& shape : kShapes) {
        SCOPED_TRACE(std::to_string(shape.count) + " of " + std::to_string(shape.width));
        const std::vector<uint32_t> fields = Fields(shape.count, shape.width, 2654435761u);
        std::vector<char> text(static_cast<size_t>(xLayoutTextSize(shape.count, shape.width)));
        const long length
            = xEncodeLayoutFields(fields.data(), shape.count, shape.width, text.data(), static_cast<long>(text.size()));
        ASSERT_GT(length, 0) << CurrentError();
        EXPECT_EQ(text[0], 'Z');
        EXPECT_EQ(text[static_cast<size_t>(length)], '\0');
        std::vector<uint32_t> back(static_cast<size_t>(shape.count), 99);
        EXPECT_EQ(xDecodeLayoutFields(text.data(), length, shape.width, back.data(), shape.count), shape.count);
        EXPECT_EQ(back, fields);
    }
}

TEST_F(xLayoutTableTextTest, AFieldTooWideOrATextTooSmallIsRefused)
{
    std::vector<uint32_t> fields = Fields(20, 14, 7);
    fields[3] = 1u << 14;
    char text[200];
    EXPECT_EQ(xEncodeLayoutFields(fields.data(), 20, 14, text, sizeof(text)), 0);
    EXPECT_NE(CurrentError().find("field 3"), std::string::npos) << CurrentError();
    fields[3] = 0;
    EXPECT_EQ(xEncodeLayoutFields(fields.data(), 20, 14, text, 10), 0);
    EXPECT_EQ(xEncodeLayoutFields(fields.data(), 20, 32, text, sizeof(text)), 0);
    EXPECT_EQ(xEncodeLayoutFields(fields.data(), 0, 14, text, sizeof(text)), 0);
}

TEST_F(xLayoutTableTextTest, ADecoderReadsNoMoreThanItIsGivenNorMoreFieldsThanAsked)
{
    const std::vector<uint32_t> fields = Fields(30, 12, 31);
    char text[300];
    const long length = xEncodeLayoutFields(fields.data(), 30, 12, text, sizeof(text));
    ASSERT_GT(length, 0);
    std::vector<uint32_t> back(30);
    EXPECT_LT(xDecodeLayoutFields(text, length - 10, 12, back.data(), 30), 30);
    // Asked for fewer fields than the text holds: the text is refused.
    EXPECT_LT(xDecodeLayoutFields(text, length, 12, back.data(), 10), 10);
    EXPECT_EQ(xDecodeLayoutFields(nullptr, length, 12, back.data(), 30), 0);
    EXPECT_EQ(xDecodeLayoutFields(text, 0, 12, back.data(), 30), 0);
}
