/*
 * Checks a format string's conversions against a signature such as "sf" before it is used, and the
 * fallback format taken when they don't match.
 */
#include "common/core/xCheckedFormat.h"

#include <gtest/gtest.h>

TEST(xCheckedFormatTest, OnlyTheExpectedConversionsInTheirOrderMatch)
{
    struct TCase {
        const char* format;
        const char* signature;
        long matches;
    };
    // Each signature letter stands for one conversion, in order. Width and precision are allowed
    // and "%%" uses up no letter, but a '*' width would consume an extra argument and is refused.
    for (const TCase& c : { TCase { "$%3s,%6s", "ss", 1 }, TCase { "%s won $%.2f!", "sf", 1 },
             TCase { "%s%ld%s", "sds", 1 }, TCase { "100%% %-10s", "s", 1 }, TCase { "%s", "ss", 0 },
             TCase { "%s%s%s", "ss", 0 }, TCase { "%n%s", "s", 0 }, TCase { "%*s", "s", 0 },
             TCase { "%.2f %s", "sf", 0 }, TCase { "%x", "d", 0 }, TCase { "%", "s", 0 },
             TCase { nullptr, "s", 0 } })
        EXPECT_EQ(xFormatMatches(c.format, c.signature), c.matches) << (c.format ? c.format : "null");
}

TEST(xCheckedFormatTest, AFormatThatDoesNotMatchFallsBackAndALongTextIsCut)
{
    char buffer[16];
    EXPECT_EQ(xCheckedFormat(buffer, sizeof(buffer), "%n%s", "<%s>", "s", "ab"), 4u);
    EXPECT_STREQ(buffer, "<ab>");
    // Sixteen bytes hold 15 characters and the final zero: '[' and the 14 letters a to n. The
    // result is the length stored, not the 19 characters of the full text.
    EXPECT_EQ(xCheckedFormat(buffer, sizeof(buffer), "[%s]", "<%s>", "s", "abcdefghijklmnopq"), 15u);
    EXPECT_STREQ(buffer, "[abcdefghijklmn");
}
