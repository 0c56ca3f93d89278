/*
 * Checks the uuencode pair UUEncode and UUDecode against stored fixtures and hand-made lines.
 * Fixtures are compared in both directions, so an error shared by encoder and decoder cannot
 * cancel itself out. The remaining tests cover line layout, the ways a text can end, and a length
 * character that claims more than the text or the output holds.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/xUUCode.h"

namespace {

std::string ReadFixture(const std::string& name)
{
    std::ifstream in(std::string(CASINO_TEST_DATA) + "/uu/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Encode(const std::string& data)
{
    // A full line turns 45 bytes into 62 characters: the length, 60 data characters and a newline.
    // The extra 64 leave room for a shorter last line; 46 bytes reserve 126 and use 68.
    std::string text(data.size() / 45 * 62 + 64, '\0');
    text.resize(UUEncode(data.data(), text.data(), data.size()));
    return text;
}

class xUUCodeTest : public CGlobalsTest { };

} // namespace

TEST_F(xUUCodeTest, MatchesTheReferenceLines)
{
    const char* names[] = { "one", "two", "three", "zeros", "line45", "line46", "random200", "text", "all_bytes" };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        std::string data = ReadFixture(std::string(name) + ".bin");
        std::string expected = ReadFixture(std::string(name) + ".uu");
        // A fixture that cannot be opened reads as empty, and two empty strings would otherwise
        // match.
        ASSERT_FALSE(data.empty());
        EXPECT_EQ(Encode(data), expected);

        std::string back(data.size(), '\0');
        EXPECT_EQ(UUDecode(expected.data(), back.data(), expected.size(), back.size()), data.size());
        EXPECT_EQ(back, data);
    }
}

TEST_F(xUUCodeTest, LineLengths)
{
    std::string text = Encode(std::string(46, 'x'));
    ASSERT_EQ(text.size(), 62u + 6u);
    EXPECT_EQ(text[61], '\n');
    // The length character is 32 plus the byte count, so '!' (33) announces the one byte left
    // over; four data characters and a newline complete the 6.
    EXPECT_EQ(text[62], '!');
}

TEST_F(xUUCodeTest, DecoderEndsAtAZeroLengthLine)
{
    std::string data = "abcdef";
    std::string text = Encode(data);
    struct Case {
        std::string text;
        size_t bytes;
    };
    const Case cases[] = {
        { text + "`\n" + text, 6 }, // a '`' line ends it
        { text + " \n" + text, 6 }, // so does a blank
        { text + "\n" + text, 6 }, // and an empty line
        { text.substr(0, text.size() - 1) + "\r\n" + text, 6 }, // CR LF: the LF is an empty line
        { "", 0 },
    };
    for (const Case& c : cases) {
        // Room for both copies of the data: a decoder that ran past the end mark would return 12
        // instead of 6.
        std::string out(16, '\0');
        EXPECT_EQ(UUDecode(c.text.data(), out.data(), c.text.size(), out.size()), c.bytes);
        EXPECT_EQ(out.substr(0, c.bytes), data.substr(0, c.bytes));
    }
}

TEST_F(xUUCodeTest, DecoderStaysInsideTextAndOutput)
{
    // A length character that claims 63 bytes on a short line: the missing
    // characters count as blanks, and the output must hold them.
    std::string text = "_ab";
    // Sized exactly, without the terminator a std::string keeps behind its text.
    std::vector<char> in(text.begin(), text.end());
    std::vector<char> out(63);
    EXPECT_EQ(UUDecode(in.data(), out.data(), in.size(), out.size()), 63u);
    // One byte too few for the claimed 63 ('_' is 95, less 32): the decoder must return 0 and set
    // an error.
    std::vector<char> small(62);
    EXPECT_EQ(UUDecode(in.data(), small.data(), in.size(), small.size()), 0u);
    EXPECT_NE(std::string(glb->error.GetError(nullptr)).find("UUDecode"), std::string::npos);
}
