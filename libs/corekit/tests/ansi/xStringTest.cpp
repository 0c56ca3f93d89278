/*
 * Pins down the C string helpers: comparing, copying, searching, labelled appends and character
 * sets. The copy and stuff tests fill their buffer with 'z' first, so that a byte the call left
 * alone can be told from one it wrote.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "corekit/ansi/xString.h"
#include "corekit/testing/TestGlobals.h"

class xStringTest : public CGlobalsTest {};

TEST_F(xStringTest, ComparisonsGiveSignOrThreeWayResult)
{
    struct Case { const char* a; const char* b; long cmp; long icmp; };
    const Case cases[] = {
        {"abc", "abc", 0, 0},
        {"abc", "abd", -1, -1},
        {"abd", "abc", 1, 1},
        {"ABC", "abc", -1, 0},
        {"ab", "abc", -1, -1},
        {"a\xE9", "a\x41", 1, 1}, // bytes compare unsigned: 0xE9 sorts after 'A'
        {"", "", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(xStrcmp(c.a, c.b), c.cmp) << c.a << " vs " << c.b;
        // For xStricmp just the sign is checked, so any negative result becomes 0 - 1 = -1;
        // xStrcmp must return exactly -1, 0 or 1.
        long i = xStricmp(c.a, c.b);
        EXPECT_EQ((i > 0) - (i < 0), c.icmp) << c.a << " vs " << c.b;
    }
    EXPECT_EQ(xStrncmp("abcX", "abcY", 3), 0);
    EXPECT_NE(xStrncmp("abcX", "abcY", 4), 0);
    EXPECT_EQ(xStrnicmp("ABCx", "abcy", 3), 0);
}

TEST_F(xStringTest, CopiesAppendsAndSearches)
{
    char buffer[32];
    xStrcpy(buffer, "abc");
    EXPECT_EQ(xStrlen(buffer), 3);
    xStrcat(buffer, "def");
    EXPECT_STREQ(buffer, "abcdef");
    // The limit counts appended characters, not the buffer's size: "gh" is added and then
    // terminated.
    xStrncat(buffer, "ghijk", 2);
    EXPECT_STREQ(buffer, "abcdefgh");

    std::memset(buffer, 'z', sizeof(buffer));
    xStrncpy(buffer, "abcdef", 3);
    EXPECT_EQ(buffer[3], 'z'); // no terminator when the source is longer
    // Index 2 still holds 'c' from the copy before, so this passes only if the shorter source
    // brings its terminator.
    xStrncpy(buffer, "ab", 5);
    EXPECT_STREQ(buffer, "ab");

    const char* text = "a/b/c";
    EXPECT_EQ(xStrchr(text, '/'), text + 1);
    EXPECT_EQ(xStrrchr(text, '/'), text + 3);
    EXPECT_EQ(xStrchr(text, 'x'), nullptr);
    EXPECT_EQ(xStrstr(text, "b/"), text + 2);
    // The text's order decides, not the set's: 'b' at 2 comes before 'c' at 4.
    EXPECT_EQ(xStrpbrk(text, "cb"), text + 2);

    char cased[] = "MiXed 1";
    EXPECT_STREQ(xStrUpperCase(cased), "MIXED 1");
    EXPECT_STREQ(xStrLowerCase(cased), "mixed 1");
}

TEST_F(xStringTest, LabelledAppends)
{
    struct Case { long value; const char* text; };
    // Only 1 and 0 turn into words; other values are appended as decimal numbers.
    const Case cases[] = {{1, "x=TRUE"}, {0, "x=FALSE"}, {7, "x=7"}, {-3, "x=-3"}};
    for (const Case& c : cases) {
        // Starts as an empty string because an append looks for the terminator.
        char buffer[32] = "";
        xStrcatVariableTRUEFALSE(buffer, "x=", c.value);
        EXPECT_STREQ(buffer, c.text);
    }
    char buffer[32] = "a;";
    xStrcatVariableSTRING(buffer, "name=", "joe");
    EXPECT_STREQ(buffer, "a;name=joe");
}

TEST_F(xStringTest, CharacterSets)
{
    EXPECT_EQ(xStrCntSet("a-b-c", "-"), 2u);
    EXPECT_EQ(xStrCntSet("a-b;c", "-;"), 2u);
    EXPECT_EQ(xStrCntSet(nullptr, "-"), 0u);
    EXPECT_EQ(xStrCntSet("a-b", nullptr), 0u);

    char text[] = "a-b-c";
    // Works in place: the same pointer comes back and the text shrinks from 5 to 3 characters.
    EXPECT_EQ(xStrRemoveSet(text, "-"), text);
    EXPECT_STREQ(text, "abc");
    EXPECT_EQ(xStrRemoveSet(nullptr, "-"), nullptr);
}

// The returned pointer tells where the result is: dst after stuffing, otherwise src.
TEST_F(xStringTest, StuffSetDoublesSetCharactersOnlyWhenTheyFit)
{
    char src[] = "a,b";
    char dst[16];
    std::memset(dst, 'z', sizeof(dst));
    // "a,,b" takes 5 bytes with its terminator. A size of 6 is accepted, while 5 is refused below
    // with dst untouched.
    EXPECT_EQ(xStuffSet(src, dst, 6, ","), dst);
    EXPECT_STREQ(dst, "a,,b");

    std::memset(dst, 'z', sizeof(dst));
    EXPECT_EQ(xStuffSet(src, dst, 5, ","), src);
    EXPECT_EQ(dst[0], 'z');

    char plain[] = "abc";
    // Nothing to double, so the source itself comes back although there is room.
    EXPECT_EQ(xStuffSet(plain, dst, 16, ","), plain);
    EXPECT_EQ(xStuffSet(src, dst, 0, ","), src);
    EXPECT_EQ(xStuffSet(src, nullptr, 16, ","), src);
    EXPECT_EQ(xStuffSet(src, dst, 16, nullptr), src);
}
