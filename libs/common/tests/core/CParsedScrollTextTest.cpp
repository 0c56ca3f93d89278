/*
 * Feeds texts with '%' escapes to CParsedScrollText and compares the bytes GetText gives back,
 * then follows one object through being set, set again and freed. The results are compared as C
 * strings, so a produced zero byte ends the visible text.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/core/CParsedScrollText.h"

namespace {

TEST(CParsedScrollTextTest, EscapesBecomeControlBytes)
{
    struct TCase {
        const char* name;
        const char* text;
        std::string converted; // up to the text's end
    };
    // The character after '%' is replaced by its distance from '0': 'A' is 65 - 48 = 17, or 0x11,
    // and '%' is 37 - 48 = -11, the byte 0xF5. Some expected strings are split after the hex
    // escape because \x takes every hex digit that follows, so the 'a' of "a seat" would join the
    // number.
    const TCase cases[] = {
        { "words and codes", "Take%1a seat%2and play", std::string("Take\x01" "a seat\x02" "and play") },
        { "no escape", "Poker reels", "Poker reels" },
        { "empty", "", "" },
        { "zero cuts the text", "before%0after", "before" },
        { "two signs give 0xF5", "a%%b", std::string("a\xF5" "b") },
        { "a letter gives its distance to '0'", "%A", std::string("\x11") },
        { "nine", "%9x", std::string("\x09" "x") },
        // '%' and 'U' make a new '%', which escapes the next character: 'A'.
        { "a produced sign escapes again", "%UAz", std::string("\x11" "z") },
        { "a lone sign at the end ends the text", "end%", "end" },
        { "a produced sign at the end ends the text", "end%U", "end" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        CParsedScrollText text(c.text);
        ASSERT_NE(text.GetText(), nullptr);
        EXPECT_EQ(std::string(text.GetText()), c.converted);
    }
}

TEST(CParsedScrollTextTest, SetTextReplacesAndFreeEmpties)
{
    CParsedScrollText text;
    EXPECT_EQ(text.GetText(), nullptr);
    ASSERT_EQ(text.SetText("first%1"), 1);
    EXPECT_EQ(std::string(text.GetText()), "first\x01");
    ASSERT_EQ(text.SetText("second"), 1);
    EXPECT_EQ(std::string(text.GetText()), "second");
    text.Free();
    EXPECT_EQ(text.GetText(), nullptr);
    // A null text is accepted and stored as an empty string, whereas an object never set or just
    // freed gives a null pointer.
    ASSERT_EQ(text.SetText(nullptr), 1);
    EXPECT_EQ(std::string(text.GetText()), "");
}

} // namespace
