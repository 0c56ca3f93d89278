// The text of a layout game's bet table: fields of 8 to 31 bits packed,
// uu-encoded and read back, within the text's length and the fields given.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/game/xBetTableText.h"
#include "common/testing/CurrentError.h"
#include "corekit/testing/TestGlobals.h"

namespace {

using xBetTableTextTest = CGlobalsTest;

std::string Encode(const std::vector<uint32_t>& fields, long width)
{
    std::string text(static_cast<size_t>(xBetTableTextSize(static_cast<long>(fields.size()), width)), '\0');
    const long length = xEncodeBetTableText(
        fields.data(), static_cast<long>(fields.size()), width, text.data(), static_cast<long>(text.size()));
    text.resize(static_cast<size_t>(length));
    return text;
}

} // namespace

TEST_F(xBetTableTextTest, FieldsOfEveryWidthTravelWhole)
{
    for (long width : { 8L, 14L, 18L, 31L }) {
        SCOPED_TRACE(width);
        const uint32_t top = width == 31 ? 0x7FFFFFFFu : (1u << width) - 1;
        // Runs longer than a token, single fields and the widest value.
        std::vector<uint32_t> fields(66, 0);
        for (size_t i = 20; i < 40; ++i)
            fields[i] = top;
        for (size_t i = 40; i < 66; ++i)
            fields[i] = static_cast<uint32_t>(i * 37) & top;
        const std::string text = Encode(fields, width);
        ASSERT_FALSE(text.empty()) << CurrentError();
        EXPECT_EQ(text[0], 'Z');
        EXPECT_LE(static_cast<long>(text.size()) + 1, xBetTableTextSize(66, width));
        std::vector<uint32_t> back(66, 99);
        EXPECT_EQ(xDecodeBetTableText(text.c_str(), static_cast<long>(text.size()), width, back.data(), 66), 66);
        EXPECT_EQ(back, fields);
        // Only the low bits of a field travel.
        const std::vector<uint32_t> wide = { top + 1, top + 2 };
        const std::string cut = Encode(wide, width);
        std::vector<uint32_t> low(2, 99);
        EXPECT_EQ(xDecodeBetTableText(cut.c_str(), static_cast<long>(cut.size()), width, low.data(), 2), 2);
        EXPECT_EQ(low, (std::vector<uint32_t> { 0, 1 }));
    }
}

TEST_F(xBetTableTextTest, TheReaderStaysWithinTheTextAndTheFields)
{
    const std::vector<uint32_t> fields = { 1, 2, 3, 3, 3, 3, 9, 0, 0, 0 };
    const std::string text = Encode(fields, 14);
    // Fewer fields asked for than the text holds: the rest are passed over.
    std::vector<uint32_t> some(4, 99);
    EXPECT_EQ(xDecodeBetTableText(text.c_str(), static_cast<long>(text.size()), 14, some.data(), 4), 4);
    EXPECT_EQ(some, (std::vector<uint32_t> { 1, 2, 3, 3 }));
    // More asked for than it holds.
    std::vector<uint32_t> more(20, 99);
    EXPECT_EQ(xDecodeBetTableText(text.c_str(), static_cast<long>(text.size()), 14, more.data(), 20), 10);
    EXPECT_EQ(more[10], 99u);
    // The text read as far as the length says and no further.
    std::vector<uint32_t> back(10, 99);
    EXPECT_LT(xDecodeBetTableText(text.c_str(), 3, 14, back.data(), 10), 10);
    EXPECT_EQ(xDecodeBetTableText(text.c_str(), 1, 14, back.data(), 10), 0);
    EXPECT_EQ(xDecodeBetTableText(nullptr, 10, 14, back.data(), 10), 0);
}

TEST_F(xBetTableTextTest, WhatCannotBeCarriedIsRefused)
{
    const uint32_t fields[3] = { 1, 2, 3 };
    char text[64];
    EXPECT_EQ(xEncodeBetTableText(fields, 3, 7, text, sizeof(text)), 0);
    EXPECT_EQ(xEncodeBetTableText(fields, 3, 32, text, sizeof(text)), 0);
    EXPECT_EQ(xEncodeBetTableText(fields, 0, 14, text, sizeof(text)), 0);
    EXPECT_EQ(xEncodeBetTableText(fields, 3, 14, text, 4), 0);
    EXPECT_NE(CurrentError().find("xEncodeBetTableText:"), std::string::npos) << CurrentError();
    EXPECT_EQ(xBetTableTextSize(3, 40), 0);
    uint32_t back[3] = {};
    EXPECT_EQ(xDecodeBetTableText("Z#", 2, 40, back, 3), 0);
    EXPECT_EQ(xDecodeBetTableText("Z#", 2, 14, back, 0), 0);
}
