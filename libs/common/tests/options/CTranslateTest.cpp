/*
 * Tests how an amount of money becomes text: CreateCurrStr rounds it to cents, prints it with a
 * number format, puts that into the currency pattern and appends the result to the text already in
 * the buffer. Patterns and formats arrive as plain strings and end up in printf-like work, so much
 * of the testing is about which ones are refused and what is used in their place.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/core/xTextPattern.h"
#include "common/options/CTranslate.h"
#include "common/options/xMoneyText.h"
#include "common/testing/TableTestSupport.h"

namespace {

class CTranslateTest : public CGlobalsTest { };

// The buffer is input and output at once: the prefix goes in first and the amount is added behind
// it. It has the full kCurrStrSize because this form of CreateCurrStr is not told a size.
std::string Currency(CTranslate& translate, const char* prefix, const char* format, double amount)
{
    char buffer[CTranslate::kCurrStrSize];
    std::strcpy(buffer, prefix);
    EXPECT_EQ(translate.CreateCurrStr(buffer, format, amount), 1) << CurrentError();
    return buffer;
}

TEST_F(CTranslateTest, WithoutAPatternTheAmountFollowsADollarSignAndTheBufferText)
{
    CTranslate translate;
    EXPECT_EQ(Currency(translate, "", "%5.2f", 12.5), "$12.50");
    EXPECT_EQ(Currency(translate, "Cash: ", "%5.2f", 12.5), "Cash: $12.50");
    // The format asks for five characters: 12.50 fills them, 1.50 gets a blank in front, which
    // lands after the dollar sign.
    EXPECT_EQ(Currency(translate, "", "%5.2f", 1.5), "$ 1.50");
}

// Money shown to the player has one form: whole cents, never padded.
TEST_F(CTranslateTest, MoneyIsWrittenInWholeCentsWithoutPadding)
{
    struct TCase {
        double amount;
        const char* expected;
    };
    // Amounts below half a cent become zero, and the negative one loses its minus sign too.
    const TCase cases[] = {
        { 0, "$0.00" },
        { 25, "$25.00" },
        { 1250, "$1250.00" },
        { 7.5, "$7.50" },
        { 0.004, "$0.00" },
        { -0.004, "$0.00" },
        { 2.345678, "$2.35" },
    };
    for (const TCase& c : cases) {
        CTranslate translate;
        char buffer[32] = {};
        ASSERT_EQ(xCreateMoneyStr(translate, buffer, sizeof(buffer), c.amount), 1) << CurrentError();
        EXPECT_STREQ(buffer, c.expected) << c.amount;
    }
    // In another currency's pattern, and after text already in the buffer.
    CTranslate euro;
    ASSERT_EQ(euro.SetCurrency("%s EUR"), 1);
    char line[32] = "Cash: ";
    ASSERT_EQ(xCreateMoneyStr(euro, line, sizeof(line), 3), 1);
    EXPECT_STREQ(line, "Cash: 3.00 EUR");
}

TEST_F(CTranslateTest, PatternsWithOneSlotHoldTheNumber)
{
    struct TCase {
        const char* pattern;
        bool accepted;
        const char* expected;
    };
    // A pattern needs exactly one %s. Beside it only %% may stand, which prints a percent sign;
    // another conversion, a second slot or a lone % at the end has it refused.
    const TCase cases[] = {
        {"$%s", true, "$7.25"},
        {"%s EUR", true, "7.25 EUR"},
        {"%s%%", true, "7.25%"},
        {"%% %s", true, "% 7.25"},
        // Refused: the default takes their place.
        {"", false, "$7.25"},
        {"%s and %s", false, "$7.25"},
        {"%d", false, "$7.25"},
        {"%n%s", false, "$7.25"},
        {"%s%n", false, "$7.25"},
        {"%x %s", false, "$7.25"},
        {"%s %", false, "$7.25"},
        {"%s %*d", false, "$7.25"},
    };
    for (const TCase& c : cases) {
        CTranslate translate;
        EXPECT_EQ(translate.SetCurrency(c.pattern), c.accepted ? 1 : 0) << c.pattern;
        if (!c.accepted) {
            EXPECT_NE(CurrentError().find("is not a text with one %s"), std::string::npos) << c.pattern;
        }
        EXPECT_EQ(Currency(translate, "", "%.2f", 7.25), c.expected) << c.pattern;
    }
}

TEST_F(CTranslateTest, APatternLongerThanTheLimitIsRefused)
{
    // Two characters over the limit, as the %s counts too. The pattern further down has exactly
    // kMaxPart characters and is accepted.
    const std::string longPattern = std::string(CTranslate::kMaxPart, 'x') + "%s";
    CTranslate translate;
    EXPECT_EQ(translate.SetCurrency(longPattern.c_str()), 0);
    EXPECT_STREQ(translate.GetCurrency(), "$%s");
    const std::string fits = std::string(CTranslate::kMaxPart - 2, 'x') + "%s";
    EXPECT_EQ(translate.SetCurrency(fits.c_str()), 1);
}

TEST_F(CTranslateTest, APatternChangedAfterItWasSetIsStillChecked)
{
    char pattern[16] = "%s USD";
    CTranslate translate;
    ASSERT_EQ(translate.SetCurrency(pattern), 1);
    EXPECT_EQ(Currency(translate, "", "%.2f", 3), "3.00 USD");
    std::strcpy(pattern, "%n %s"); // the caller's text is kept by reference
    // The pattern is checked again at each use, so the changed text falls back to the default
    // instead of being printed.
    EXPECT_EQ(Currency(translate, "", "%.2f", 3), "$3.00");
}

TEST_F(CTranslateTest, OnlyOneFloatingConversionIsANumberFormat)
{
    // Flags, a width, a precision and a single l are accepted around one floating conversion.
    const char* good[] = {"%5.2f", "%.0f", "%f", "%-8.2f", "%+.2f", "%010.2f", "%.2e", "%g", "%.2lf"};
    for (const char* format : good)
        EXPECT_TRUE(CTranslate::IsNumberFormat(format)) << format;
    // Refused are text or blanks around the conversion, a width or precision of three digits, one
    // taken from an argument by *, and a missing or non-floating type.
    const char* bad[] = {nullptr, "", "%s", "%d", "%n", "%5.2f%n", "x%5.2f", "%5.2f ", "%123.2f", "%.123f",
                         "%*.2f", "%5.2", "%%", "%5.2llf"};
    for (const char* format : bad)
        EXPECT_FALSE(CTranslate::IsNumberFormat(format)) << (format ? format : "null");
    CTranslate translate;
    char buffer[CTranslate::kCurrStrSize] = "keep";
    EXPECT_EQ(translate.CreateCurrStr(buffer, "%s", 1.0), 0);
    // The format is checked before the buffer is touched.
    EXPECT_STREQ(buffer, "keep");
    EXPECT_EQ(CurrentError(), "CTranslate::CreateCurrStr: \"%s\" is not a number format");
}

TEST_F(CTranslateTest, AmountsAreShownInWholeCents)
{
    CTranslate translate;
    // The amount is rounded before the format sees it: 1.006 becomes 1.01, so three decimals show
    // 1.010 and not 1.006.
    EXPECT_EQ(Currency(translate, "", "%.3f", 1.006), "$1.010");
    EXPECT_EQ(Currency(translate, "", "%.2f", -0.004), "$0.00");
    EXPECT_EQ(Currency(translate, "", "%.2f", 1234567.891), "$1234567.89");
}

TEST_F(CTranslateTest, TheResultIsCutToItsBuffer)
{
    CTranslate translate;
    // The text in front is kept to its limit.
    const std::string prefix(150, 'p');
    char big[CTranslate::kCurrStrSize];
    std::strcpy(big, prefix.c_str());
    ASSERT_EQ(translate.CreateCurrStr(big, "%.2f", 2), 1);
    // Only the text in front is shortened; the amount behind it stays whole.
    EXPECT_EQ(std::string(big), std::string(CTranslate::kMaxPart, 'p') + "$2.00");
    // A small buffer takes what fits, terminated.
    char small[6] = "ab";
    ASSERT_EQ(translate.CreateCurrStr(small, sizeof(small), "%.2f", 25), 1);
    // Six bytes hold five characters and the terminator, so "ab$25.00" ends after the 25.
    EXPECT_STREQ(small, "ab$25");
    EXPECT_EQ(translate.CreateCurrStr(small, 0, "%.2f", 25), 0);
}

TEST_F(CTranslateTest, PatternTextIsFilledAsPlainText)
{
    std::string out = "unchanged";
    // The inserted text is not read as a pattern again, so its own percent signs come out
    // unchanged.
    EXPECT_TRUE(xFillTextPattern("[%s]", "%n%s%d", &out));
    EXPECT_EQ(out, "[%n%s%d]");
    out = "unchanged";
    // On a refused or null pattern the output keeps its old text.
    EXPECT_FALSE(xFillTextPattern("%s %s", "a", &out));
    EXPECT_FALSE(xFillTextPattern(nullptr, "a", &out));
    EXPECT_EQ(out, "unchanged");
}

} // namespace
