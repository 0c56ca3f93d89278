/*
 * Tests the conversion between a four-digit play-money code, with digits 0 to 8, and its form of
 * five capital letters. Encoding and decoding are checked against each other over all codes, then
 * against fixed forms and bad input, and last the generator is sampled.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "corekit/testing/TestGlobals.h"
#include "xPlayMoneyCode.h"

namespace {

class xPlayMoneyCodeTest : public CGlobalsTest {};

TEST_F(xPlayMoneyCodeTest, EveryCodeRoundTripsThroughItsLetters)
{
    std::set<std::string> forms;
    char code[5] = {};
    for (int n = 0; n < 9 * 9 * 9 * 9; ++n) {
        // Writes n in base nine, last digit first: n = 10 gives "0011". The loop's 6561 values
        // thus cover each code once.
        int rest = n;
        for (int i = 3; i >= 0; --i, rest /= 9)
            code[i] = static_cast<char>('0' + rest % 9);
        char letters[6] = {};
        ASSERT_EQ(EncodePlayMoneyCode(code, letters), 1) << code;
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(letters[i] >= 'A' && letters[i] <= 'Z') << letters;
        char back[5] = {};
        ASSERT_EQ(DecodePlayMoneyCode(letters, back), 1) << letters;
        EXPECT_STREQ(back, code);
        forms.insert(letters);
    }
    EXPECT_EQ(forms.size(), 6561u) << "no two codes share a form";
}

TEST_F(xPlayMoneyCodeTest, KnownFormsAndRefusals)
{
    char letters[6] = {};
    ASSERT_EQ(EncodePlayMoneyCode("0000", letters), 1);
    EXPECT_STREQ(letters, "DKRYL");
    // Going from 0 to 8 moves each of the first four letters eight places on, past Z where needed:
    // D to L, K to S, R to Z and Y to G.
    ASSERT_EQ(EncodePlayMoneyCode("8888", letters), 1);
    EXPECT_STREQ(letters, "LSZGN");
    for (const char* bad : {"0900", "12a4", "123", ""})
        EXPECT_EQ(EncodePlayMoneyCode(bad, letters), 0) << bad;

    char code[5] = {};
    const char* refused[] = {
        "DKRYM",  // wrong check letter
        "DKRY",   // too short
        "DKRYLX", // too long
        "dkryl",  // not capitals
        "MKRYL",  // a digit of 9 in the first place
        "",
    };
    for (const char* form : refused)
        EXPECT_EQ(DecodePlayMoneyCode(form, code), 0) << form;
    EXPECT_EQ(DecodePlayMoneyCode(nullptr, code), 0);
}

TEST_F(xPlayMoneyCodeTest, NewCodesAreFourDigitsBelowNine)
{
    std::set<char> seen;
    for (int n = 0; n < 500; ++n) {
        char code[5] = {};
        MakePlayMoneyCode(code);
        ASSERT_EQ(std::strlen(code), 4u);
        for (char c : std::string(code)) {
            ASSERT_TRUE(c >= '0' && c <= '8') << code;
            seen.insert(c);
        }
    }
    // The 500 codes hold 2000 digits, enough for each of the nine to turn up unless the draw is
    // badly uneven.
    EXPECT_EQ(seen.size(), 9u);
}

} // namespace
