// The result of a spin as the player sees and hears it: the croupier's call,
// the win sample, the text under the wheel and the history's glyphs.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "corekit/testing/TestGlobals.h"
#include "xRouletteResult.h"

namespace {

using xWqResultTest = CGlobalsTest;

std::string Money(double amount)
{
    char text[32];
    std::snprintf(text, sizeof(text), "$%.2f", amount);
    return text;
}

std::vector<long> Call(long number)
{
    long samples[kWqMaxCallSamples + 1] = {};
    const long count = xWqNumberCall(number, samples);
    EXPECT_EQ(samples[count], -1);
    return std::vector<long>(samples, samples + count);
}

} // namespace

TEST_F(xWqResultTest, TheCroupierCallsTheNumberItsColourAndWhetherItIsOdd)
{
    EXPECT_EQ(Call(0), (std::vector<long> { 0 }));
    EXPECT_EQ(Call(kWqDoubleZero), (std::vector<long> { kWqSampleDoubleZero }));
    EXPECT_EQ(Call(17), (std::vector<long> { 17, kWqSampleBlack, kWqSampleOdd }));
    EXPECT_EQ(Call(32), (std::vector<long> { 32, kWqSampleRed, kWqSampleEven }));
    EXPECT_EQ(Call(1), (std::vector<long> { 1, kWqSampleRed, kWqSampleOdd }));
    EXPECT_EQ(Call(38), std::vector<long> {});
    EXPECT_EQ(Call(-1), std::vector<long> {});
}

TEST_F(xWqResultTest, AZeroWithLaPartageGivesNoWinSampleAndNoWinTextOnlyWhatCameBack)
{
    double winTable[kWqTableEntries] = {};
    TWqResultTexts texts;
    texts.numberName = "Zero";
    // 20 on red, half of it back on 0.
    EXPECT_FALSE(xWqPlaysWinSample(0, 10, winTable));
    EXPECT_EQ(
        xWqResultText(0, true, 20, 10, winTable, texts, Money), "Zero\n\nTotal Bet: $20.00\nReceived: $10.00\n");
    // A straight-up stake on 0 that won.
    winTable[kWqStraightZero] = 5;
    EXPECT_TRUE(xWqPlaysWinSample(0, 180, winTable));
    EXPECT_EQ(xWqResultText(0, true, 5, 180, winTable, texts, Money),
        "Zero\n\nTotal Bet: $5.00\nYou won: $175.00\nReceived: $180.00\n");
}

TEST_F(xWqResultTest, TheResultTextNamesTheNumberAndForASeatedPlayerHisStakeAndTheRoundsNetWin)
{
    double winTable[kWqTableEntries] = {};
    TWqResultTexts texts;
    texts.numberName = "17 black";
    EXPECT_EQ(xWqResultText(17, false, 0, 0, winTable, texts, Money), "17 black\n");
    EXPECT_FALSE(xWqPlaysWinSample(17, 0, winTable));
    EXPECT_EQ(xWqResultText(17, true, 25, 0, winTable, texts, Money), "17 black\n\nTotal Bet: $25.00\n");
    winTable[179] = 10;
    EXPECT_TRUE(xWqPlaysWinSample(17, 20, winTable));
    // The net win is the round's, as the outcome line says it: the lost
    // bets count. 10 won on an even chance and 15 lost elsewhere is no win.
    struct TCase {
        double total;
        double payout;
        const char* text;
    };
    for (const TCase& c : {
             TCase { 25, 20, "17 black\n\nTotal Bet: $25.00\nReceived: $20.00\n" },
             TCase { 20, 20, "17 black\n\nTotal Bet: $20.00\nReceived: $20.00\n" },
             TCase { 15, 270, "17 black\n\nTotal Bet: $15.00\nYou won: $255.00\nReceived: $270.00\n" },
         }) {
        EXPECT_EQ(xWqResultText(17, true, c.total, c.payout, winTable, texts, Money), c.text) << c.total;
        EXPECT_DOUBLE_EQ(xWqRoundNet(c.total, c.payout), c.payout - c.total);
    }
}

TEST_F(xWqResultTest, TheHistoryDrawsBlackLeftRedRightAndTheZerosInTheMiddle)
{
    struct TCase {
        unsigned long number;
        std::vector<long> cells; // cell, x, y of each glyph
    };
    const TCase cases[] = {
        { 0, { 2, 100, 0 } },
        { 37, { 2, 100, 0, 3, 100, 0 } },
        { 38, {} },
        { 1000, {} },
        { 17, { 0, 10, 0, 1, 70, 0 } }, // black
        { 8, { 1, 80, 0 } }, // black, one digit
        { 32, { 3, 30, 11, 4, 20, 11 } }, // red
        { 3, { 4, 30, 11 } }, // red, one digit
        { 30, { 3, 30, 11, 4, 0, 11 } },
    };
    for (const TCase& c : cases) {
        TWqGlyph glyphs[2] = {};
        const long count = xWqHistoryGlyphs(c.number, glyphs);
        std::vector<long> cells;
        for (long i = 0; i < count; ++i)
            cells.insert(cells.end(), { glyphs[i].cell, glyphs[i].x, glyphs[i].y });
        EXPECT_EQ(cells, c.cells) << c.number;
    }
}
