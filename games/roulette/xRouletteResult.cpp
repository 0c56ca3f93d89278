/*
 * Works out what a finished round says and shows, from the number drawn and the player's stakes
 * and payout. The functions keep no state: samples and glyphs go into arrays the caller provides,
 * and xWqResultText takes its net from xWqRoundNet.
 */
#include "xRouletteResult.h"

#include "CRouletteWheelMotion.h"
#include "common/core/xMoney.h"

long xWqNumberCall(long number, long* samples)
{
    long count = 0;
    if (number < 0 || number > kWqDoubleZero) {
        samples[0] = -1;
        return 0;
    }
    // The array needs room for four entries: 17 gives 17, 41 (black), 43 (odd) and the closing -1,
    // and returns 3.
    samples[count++] = number;
    if (number >= 1 && number <= 36) {
        samples[count++] = xWqIsRed(number) ? kWqSampleRed : kWqSampleBlack;
        samples[count++] = number % 2 ? kWqSampleOdd : kWqSampleEven;
    }
    samples[count] = -1;
    return count;
}

bool xWqPlaysWinSample(long number, double payout, const double* winTable)
{
    return payout != 0 && (number != 0 || winTable[kWqStraightZero] > 0);
}

double xWqRoundNet(double total, double payout)
{
    // Both amounts are rounded before the subtraction and the difference again, so binary
    // fractions leave no stray part of a cent.
    return xCents(xCents(payout) - xCents(total));
}

std::string xWqResultText(long number, bool hasSeat, double total, double payout, const double* winTable,
    const TWqResultTexts& texts, const std::function<std::string(double)>& money)
{
    std::string text = texts.numberName + "\n";
    if (!hasSeat)
        return text;
    text += "\n" + texts.totalBet + money(total) + "\n";
    if (payout == 0)
        return text;
    const double net = xWqRoundNet(total, payout);
    // A stake of 10 with 5 back nets -5, so only the received line follows.
    if ((number != 0 || winTable[kWqStraightZero] > 0) && net > 0)
        text += texts.youWon + money(net) + "\n";
    return text + texts.received + money(payout) + "\n";
}

long xWqHistoryGlyphs(unsigned long number, TWqGlyph* glyphs)
{
    constexpr long kZeroX = 100;
    if (number == 0) {
        glyphs[0] = { 2, kZeroX, 0 };
        return 1;
    }
    if (number == static_cast<unsigned long>(kWqDoubleZero)) {
        glyphs[0] = { 2, kZeroX, 0 };
        glyphs[1] = { 3, kZeroX, 0 };
        return 2;
    }
    if (number > 36)
        return 0;
    const long n = static_cast<long>(number);
    const bool red = xWqIsRed(n);
    // Red 32 becomes cell 3 at x 30 and cell 4 at x 20, both at y 11; black 8 has no tens and
    // fills only cell 1.
    const long y = red ? kWqGlyphRow : 0;
    const long first = red ? 3 : 0;
    long count = 0;
    if (n >= 10)
        glyphs[count++] = { first, 10 * (n / 10), y };
    glyphs[count++] = { first + 1, 10 * (n % 10), y };
    return count;
}
