#pragma once
// The bet check of a mini baccarat seat, the same on both halves of the
// table: the nine limits of the chosen bet level, whether a seat's three bets
// may stand (the first limit they break gives the refusal text), the
// correction of bets that break their spot's limits, and the limit texts.
//
// Money: bets, limits and cash are compared in whole cents.

#include "CMiniBaccaratRules.h"

// The limits of one bet level, as the table's game data sends them to a client.
struct TZqtTableLimits {
    double minTable = 0;
    double maxTable = 0;
    double minPlayer = 0;
    double maxPlayer = 0;
    double minBanker = 0;
    double maxBanker = 0;
    double minLoneTie = 0; // the least a tie bet may be when it stands alone
    double minTie = 0;
    double maxTie = 0;

    // The nine whole numbers of one level (kZqtMinTable ... kZqtMaxTie order).
    static TZqtTableLimits FromLevel(const long* level);
};

// 1 when the bets may stand, else 0 with *text the refusal (FormatLimitText
// of its text and the limit broken, or the cash for "Not enough money $").
// Minimums are tested only on a final bet. Bets, limits and cash are taken
// as amounts (xZqtBetsAreAmounts is the caller's).
long CheckBetLimits(const TZqtBets& bets, double cash, const TZqtTableLimits& limits, long final, const char** text);
// Sets to 0 every bet that breaks its own spot's limits, and a lone tie bet
// below MinLoneTie; 1.
long TrimBetsToLimits(TZqtBets* bets, const TZqtTableLimits& limits);
// The text followed by the amount, with two decimals when it has cents,
// without when it is whole; in one static buffer that the next call
// overwrites.
const char* FormatLimitText(const char* text, double amount);

// Every bet is a real amount, not below 0, on the chip grid.
bool xZqtBetsAreAmounts(const TZqtBets& bets);
