// The table text: its vectors, round trips, the values that travel and those
// refused, and texts that are cut short, damaged or claim more than came.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "common/game/xLayoutTableText.h"
#include "common/testing/CurrentError.h"
#include "corekit/CBitStream.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/xUUCode.h"
#include "xCrapsTableText.h"

namespace {

using xCrapsTableTextTest = CGlobalsTest;

// Gives an empty string when the encoder returns 0, its sign of refusal, so a test that expects
// success must check for empty before it reads the text. The text is built from the returned
// length, not from a search for a closing zero.
std::string Encode(const double* table)
{
    char text[kJzTableTextSize];
    const long length = EncodeBetTable(table, text, sizeof(text));
    return length ? std::string(text, static_cast<size_t>(length)) : std::string();
}

// The packed bytes behind a text.
std::vector<unsigned char> Packed(const std::string& text)
{
    // The leading 'Z' is no part of the uu data and is skipped. The text must not be empty, or
    // size() - 1 would wrap around. The 400 bytes are a limit handed to the decoder; n is what it
    // really wrote.
    std::vector<char> bytes(400);
    const unsigned long n = UUDecode(text.c_str() + 1, bytes.data(), text.size() - 1, bytes.size());
    return std::vector<unsigned char>(bytes.begin(), bytes.begin() + static_cast<long>(n));
}

} // namespace

TEST_F(xCrapsTableTextTest, SixtySixZerosPackAsFourRunsOfSixteenAndARunOfTwo)
{
    const double zeros[kJzPositions] = {};
    const std::string text = Encode(zeros);
    ASSERT_FALSE(text.empty()) << xCurrentErrorText();
    EXPECT_EQ(text[0], 'Z');
    // Five run tokens of 1 + 4 + 18 bits: 115 bits, 15 bytes.
    const std::vector<unsigned char> packed = Packed(text);
    ASSERT_EQ(packed.size(), 15u);
    CBitStream in;
    in.InitStream(const_cast<unsigned char*>(packed.data()), static_cast<unsigned long>(packed.size()));
    // The four bits hold the run's length less one: four times 15 stands for 4 * 16 = 64 zeros and
    // the last 1 for two more, which makes the 66 positions.
    for (unsigned long run : { 15ul, 15ul, 15ul, 15ul, 1ul }) {
        EXPECT_EQ(in.ReadBits(1), 1u);
        EXPECT_EQ(in.ReadBits(4), run);
        EXPECT_EQ(in.ReadBits(18), 0u);
    }
    // One uu line of 15 bytes: its length character, 20 characters, a line feed.
    EXPECT_EQ(text, std::string("Z") + static_cast<char>(32 + 15) + text.substr(2, 20) + "\n");
    double back[kJzPositions];
    // Filled with 7 first, so that a position the decoder left alone cannot pass for a decoded
    // zero.
    std::fill(back, back + kJzPositions, 7.0);
    EXPECT_EQ(DecodeBetTable(back, text.c_str(), static_cast<long>(text.size())), kJzPositions);
    for (double value : back)
        EXPECT_EQ(value, 0);
}

TEST_F(xCrapsTableTextTest, CodesAndTenthsTravelExactly)
{
    double table[kJzPositions] = {};
    // 2.2 * 7 is not exactly 15.4 in a double, so it shows that rounding noise is accepted as a
    // whole tenth. The three negative values are codes, not amounts.
    const double kValues[] = { -1, -2, -3, 12.5, 0.1, 16383, 0.3, 2.2 * 7, 999.9 };
    // Every seventh position, 0 to 56, gets a value and zeros lie between, so single values and
    // runs of zeros mix in one text.
    for (size_t i = 0; i < std::size(kValues); ++i)
        table[i * 7] = kValues[i];
    const std::string text = Encode(table);
    ASSERT_FALSE(text.empty()) << xCurrentErrorText();
    double back[kJzPositions];
    ASSERT_EQ(DecodeBetTable(back, text.c_str(), static_cast<long>(text.size())), kJzPositions);
    // A tenth such as 0.3 has no exact double, so the amounts are compared with a tolerance; the
    // codes and 12.5 are exact and are compared so below.
    for (long i = 0; i < kJzPositions; ++i)
        EXPECT_NEAR(back[i], table[i], 1e-9) << i;
    EXPECT_EQ(back[0], -1);
    EXPECT_EQ(back[7], -2);
    EXPECT_EQ(back[14], -3);
    EXPECT_EQ(back[21], 12.5);

    // 12.5 is the field 125.
    TJzTenths tenths[kJzPositions] = {};
    ASSERT_EQ(xJzDecodeTable(tenths, text.c_str(), static_cast<long>(text.size())), kJzPositions);
    EXPECT_EQ(tenths[21], 125);
    EXPECT_EQ(tenths[35], 163830);
}

TEST_F(xCrapsTableTextTest, AValueThatCannotTravelIsRefusedNotCut)
{
    // Each fails for its own reason: 0.15 is no whole tenth, 16383.1 is one tenth over the limit,
    // and -4 and -0.5 are neither amounts nor codes. 20000 would be 200000 tenths, which still
    // fits 18 bits (up to 262143), so the field's width alone would not stop it.
    const double kBad[] = { 0.15, 16383.1, 20000, -4, -0.5, std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity() };
    for (double value : kBad) {
        double table[kJzPositions] = {};
        table[33] = value;
        char text[kJzTableTextSize];
        EXPECT_EQ(EncodeBetTable(table, text, sizeof(text)), 0) << value;
        // The error must name the position at fault; 33 is the only one here that is not zero.
        EXPECT_NE(xCurrentErrorText().find("Place win 4"), std::string::npos) << xCurrentErrorText();
    }
    TJzTenths tenths[kJzPositions] = {};
    // The entry that takes tenths must check the limit itself, as no conversion from a double
    // comes before it.
    tenths[5] = kJzMaxTravelTenths + 1;
    char text[kJzTableTextSize];
    EXPECT_EQ(xJzEncodeTable(tenths, text, sizeof(text)), 0);
}

TEST_F(xCrapsTableTextTest, TheLargestTableFitsTheReceiversBufferAndASmallBufferIsRefused)
{
    // Every position different: no runs, the longest text there is.
    TJzTenths tenths[kJzPositions];
    // From 163830 down to 163830 - 65 * 1111 = 91615: all different and all within the range of
    // amounts.
    for (long i = 0; i < kJzPositions; ++i)
        tenths[i] = kJzMaxTravelTenths - i * 1111;
    char text[kJzTableTextSize];
    const long length = xJzEncodeTable(tenths, text, sizeof(text));
    ASSERT_GT(length, 0);
    EXPECT_LE(length + 1, xLayoutTextSize(kJzPositions, kJzFieldBits));
    EXPECT_LE(xLayoutTextSize(kJzPositions, kJzFieldBits), kJzTableTextSize);
    // 66 fields of 18 bits are 1188 bits, 149 bytes even before uu coding, so 100 characters
    // cannot hold them.
    char small[100];
    EXPECT_EQ(xJzEncodeTable(tenths, small, sizeof(small)), 0);
    TJzTenths back[kJzPositions];
    ASSERT_EQ(xJzDecodeTable(back, text, length), kJzPositions);
    EXPECT_EQ(std::vector<TJzTenths>(back, back + kJzPositions), std::vector<TJzTenths>(tenths, tenths + kJzPositions));
}

TEST_F(xCrapsTableTextTest, ShortDamagedAndOverlongTextsDecodeToFewerValues)
{
    TJzTenths tenths[kJzPositions];
    for (long i = 0; i < kJzPositions; ++i)
        tenths[i] = i * 10;
    char text[kJzTableTextSize];
    const long length = xJzEncodeTable(tenths, text, sizeof(text));
    ASSERT_GT(length, 0);
    TJzTenths back[kJzPositions];
    // The length stands apart from the string because the decoder is told it separately, and the
    // two may disagree.
    const struct {
        const char* name;
        std::string text;
        long length;
    } kCases[] = {
        { "cut in half", std::string(text, static_cast<size_t>(length / 2)), length / 2 },
        { "the length claims half", std::string(text, static_cast<size_t>(length)), length / 2 },
        { "nothing but Z", "Z", 1 },
        { "empty", "", 0 },
        { "a zero inside", std::string(text, 20) + std::string(1, '\0') + std::string(text + 21), length },
        { "a line that claims 45 bytes", "Z" + std::string(1, static_cast<char>(32 + 45)) + "!!!!\n", 6 },
    };
    // Only a count below kJzPositions matters here: a caller must take anything but the full count
    // as a failed table.
    for (const auto& c : kCases)
        EXPECT_LT(xJzDecodeTable(back, c.text.c_str(), c.length), kJzPositions) << c.name;

    // A field between the amounts and the codes is no value of a table.
    uint32_t fields[kJzPositions] = {};
    fields[10] = 200000;
    char odd[kJzTableTextSize];
    // Built with the layer below, which packs plain fields, since the table encoder refuses such a
    // value.
    const long oddLength = xEncodeLayoutFields(fields, kJzPositions, kJzFieldBits, odd, sizeof(odd));
    ASSERT_GT(oddLength, 0);
    // Fields 0 to 9 are good, so the count stops at the index of the bad one.
    EXPECT_EQ(xJzDecodeTable(back, odd, oddLength), 10);
    // More fields than a table holds.
    uint32_t many[kJzPositions + 5] = {};
    for (long i = 0; i < kJzPositions + 5; ++i)
        many[i] = static_cast<uint32_t>(i);
    const long manyLength = xEncodeLayoutFields(many, kJzPositions + 5, kJzFieldBits, odd, sizeof(odd));
    ASSERT_GT(manyLength, 0);
    // Too many fields are also reported as fewer than a table, so one comparison with kJzPositions
    // catches both kinds of wrong length.
    EXPECT_LT(xJzDecodeTable(back, odd, manyLength), kJzPositions);
}

TEST_F(xCrapsTableTextTest, AmountsFromTheWireAreCheckedOnTheTenth)
{
    const struct {
        double amount;
        long ok;
        TJzTenths tenths;
    } kCases[] = {
        { 0, 1, 0 },
        { 5, 1, 50 },
        { 0.1, 1, 1 },
        { 2.2 * 7, 1, 154 },
        { 16383, 1, 163830 },
        { 0.15, 0, 0 },
        { -0.1, 0, 0 },
        { 16383.1, 0, 0 },
        { std::numeric_limits<double>::quiet_NaN(), 0, 0 },
        { -std::numeric_limits<double>::infinity(), 0, 0 },
        { 1e300, 0, 0 },
    };
    for (const auto& c : kCases) {
        // Starts at -7, which no case expects, so an accepted amount that was never written shows
        // up. After a refusal the value is not looked at.
        TJzTenths tenths = -7;
        EXPECT_EQ(xJzToTenths(c.amount, kJzMaxTravelTenths, &tenths), c.ok) << c.amount;
        if (c.ok) {
            EXPECT_EQ(tenths, c.tenths) << c.amount;
        }
    }
    // Cash is handled more loosely than a wire amount: the odd hundredths are cut off (12.34 gives
    // 123), and a negative or NaN balance counts as nothing instead of being refused.
    EXPECT_EQ(xJzCashTenths(12.34), 123);
    EXPECT_EQ(xJzCashTenths(-5), 0);
    EXPECT_EQ(xJzCashTenths(std::numeric_limits<double>::quiet_NaN()), 0);
}
