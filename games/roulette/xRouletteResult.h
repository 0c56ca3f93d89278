#pragma once
// What the client table shows and plays once the ball rests: the
// croupier's call of the number, the win sample, the result text under
// the wheel and the history's glyphs. Plain functions; the client table
// plays, writes and draws what they give.

#include <functional>
#include <string>

#include "GameTables.h"

// Samples of the call.
constexpr long kWqSampleDoubleZero = 37;
constexpr long kWqSampleBlack = 41;
constexpr long kWqSampleRed = 42;
constexpr long kWqSampleOdd = 43;
constexpr long kWqSampleEven = 44;
constexpr long kWqSampleWin = 48;
constexpr long kWqMaxCallSamples = 4;

// The samples that call the number, ending with -1: the number itself (00
// is sample 37), then for 1 to 36 red or black, then odd or even. How many
// samples (without the -1); 0 for a number on no wheel.
long xWqNumberCall(long number, long* samples);

// The win sample plays for a payout that is not 0, unless it is only the
// stakes a zero gave back (the number is 0 and no straight-up stake on 0
// won).
bool xWqPlaysWinSample(long number, double payout, const double* winTable);

// The texts of the result, from the table's script (defaults in brackets).
struct TWqResultTexts {
    std::string numberName; // the number's own text
    std::string totalBet = "Total Bet: ";
    std::string youWon = "You won: ";
    std::string received = "Received: ";
};

// The text under the wheel: the number's name; with a seat of his own the
// player's total stake, then (with a payout) his net win when it is one
// and what he received. The net win is the round's, as the outcome line
// gives it: what came back less everything staked, lost bets too. money
// formats an amount.
std::string xWqResultText(long number, bool hasSeat, double total, double payout, const double* winTable,
    const TWqResultTexts& texts, const std::function<std::string(double)>& money);

// The round's net for the player: what came back less everything staked.
double xWqRoundNet(double total, double payout);

// One glyph of the history: the cell (0 to 4, 9 pixels apart) and the
// 9 by 10 rectangle's corner in the glyph picture.
struct TWqGlyph {
    long cell;
    long x;
    long y;
};
constexpr long kWqGlyphWidth = 9;
constexpr long kWqGlyphHeight = 10;
constexpr long kWqGlyphCell = 9;
constexpr long kWqGlyphRow = 11;

// The glyphs of a history entry: black numbers in cells 0 (tens) and 1,
// red ones in cells 3 (tens) and 4, 0 in cell 2, 00 in cells 2 and 3; an
// empty entry (and any that is no number) none. How many (0 to 2).
long xWqHistoryGlyphs(unsigned long number, TWqGlyph* glyphs);
