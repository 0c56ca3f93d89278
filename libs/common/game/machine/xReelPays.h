#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The reels and pay rules of a slot machine that values one line (the
// three-reel and the four-reel slots): each reel is a strip of symbol
// numbers, one stop of which shows on the line; the pay table is a list of
// rules tried in order, and the first that the line meets gives the win id
// and the pay for the coins bet.

constexpr long kReelMaxReels = 5;
constexpr long kReelMaxCoins = 5;

enum class EReelRule {
    Line, // the first `reels` reels all show `symbol`
    Count, // at least `reels` reels (anywhere on the line) show `symbol`
    AllInSet, // every reel shows a symbol of the set `symbol` (bit n: symbol n)
};

struct TReelPayRow {
    long winId;
    EReelRule rule;
    long symbol;
    long reels;
    long pays[kReelMaxCoins]; // coins won for 1, 2, ... coins bet
};

struct TReelGame {
    long reels;
    long stops; // of every strip
    const long* strips[kReelMaxReels]; // symbol numbers from stop 0
    const TReelPayRow* rows;
    long rowCount;
    long maxBet; // coins, at most kReelMaxCoins
};

// The symbol at a reel's stop.
inline long xReelSymbol(const TReelGame& game, long reel, long stop)
{
    return game.strips[reel][stop];
}

// The win id of the line's symbols (one per reel) and the coins it pays for
// the bet (0 for a bet outside 1 to maxBet); 0 when no rule pays.
long xEvaluateReels(const TReelGame& game, const long* symbols, long bet, long* won);

COMMON_PUBLIC_END
