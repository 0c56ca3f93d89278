#pragma once
// The texts of keno's digit panels: a seat's pay table column for its picks
// and value, its bet and winnings, the rounds it played with their hits,
// and the sign's round number. The format texts come from the game's
// script; one whose conversions do not take the arguments it is given is
// never used (its text stays empty) rather than trusted.

#include <string>

#include "CKenoHits.h"

// The script's format texts: an amount and a string (pay table amounts and
// winnings), a round number and a string, and an amount (the bet).
struct TQkFormats {
    std::string payValue;
    std::string rounds;
    std::string bet;
};

// A panel column holds at most this many characters: an entry that would
// pass it is left out.
constexpr size_t kQkColumnChars = 259;

// Whether the format's conversions are exactly the kinds given, in order
// ('f' a double, 'd' a long, 's' a string); "%%" is plain text.
bool xQkFormatTakes(const std::string& format, const char* kinds);

struct TQkPaytableTexts {
    std::string hits;
    std::string payout;
    std::string bet;
    std::string won;
};

// For a seat of `picks` numbers at the value index: each hit count from 10
// down to 1 that pays, one line in each column; the bet and won amounts,
// rounded to whole cents.
TQkPaytableTexts xQkPaytableTexts(const TQkFormats& formats, const double* payTable, long valueIndex,
    unsigned long picks, double totalBet, double totalWon);

struct TQkHitsTexts {
    std::string rounds;
    std::string hits;
};

// One line in each column for each round the seat played, in order.
TQkHitsTexts xQkHitsTexts(const TQkFormats& formats, CKenoHits& record);

// The sign's round number; "---" for a negative one.
std::string xQkRoundText(const TQkFormats& formats, long round);
