/*
 * Checks who owns a string's block and when an assignment replaces it. The tests compare the
 * pointers Get returns before and after, since equal text alone would not show whether the block
 * was reused.
 */
#include <gtest/gtest.h>

#include <string>

#include "CString.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/testing/TestGlobals.h"

namespace {

class CStringTest : public CGlobalsTest {};

TEST_F(CStringTest, AStringOwnsItsTextInABlockOfTheFrameworkAllocator)
{
    struct TCase {
        const char* text;
        const char* expected;
        long length;
    };
    const TCase cases[] = {{nullptr, "", 0}, {"", "", 0}, {"cashier", "cashier", 7}};
    for (const TCase& c : cases) {
        CString string(c.text);
        EXPECT_STREQ(string.Get(), c.expected);
        EXPECT_EQ(string.Length(), c.length);
        EXPECT_EQ(xIsAllocMemBlock(string.Get()), 1) << "an empty string still owns a block";
    }
    EXPECT_STREQ(CString().Get(), "");
    EXPECT_EQ(CString::Length(nullptr), 0);
    EXPECT_EQ(CString::Length("four"), 4);
}

TEST_F(CStringTest, AssigningTheSameLengthReusesTheBlockAndAnotherLengthDoesNot)
{
    CString string("abc");
    const char* block = string.Get();
    string = "xyz";
    EXPECT_EQ(string.Get(), block);
    EXPECT_STREQ(string.Get(), "xyz");
    string = CString("longer");
    EXPECT_NE(string.Get(), block);
    EXPECT_STREQ(string.Get(), "longer");
    EXPECT_EQ(string.Length(), 6);
}

TEST_F(CStringTest, ANullTextLeavesTheStringAndItsOwnTailIsCopiedSafely)
{
    CString string("keep me");
    string = static_cast<const char*>(nullptr);
    EXPECT_STREQ(string.Get(), "keep me");
    // A text inside the string itself, of another length.
    string = string.Get() + 5;
    // Five characters into "keep me" leave "me": the length falls from 7 to 2 and the block
    // changes, so the source must be read before the old block is given up.
    EXPECT_STREQ(string.Get(), "me");
    string = string;
    EXPECT_STREQ(string.Get(), "me");
    CString copy(string);
    EXPECT_STREQ(copy.Get(), "me");
    // Equal text in different blocks: each string frees its own.
    EXPECT_NE(copy.Get(), string.Get());
}

} // namespace
