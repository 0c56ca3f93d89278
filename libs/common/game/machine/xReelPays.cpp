/*
 * Values a line of symbols against a game's pay rows. Rows are tried from the first on and the
 * first match wins, so a row placed earlier hides any later one that would also match.
 */
#include "common/game/machine/xReelPays.h"

namespace {

bool Meets(const TReelPayRow& row, const long* symbols, long reels)
{
    switch (row.rule) {
    case EReelRule::Line:
        for (long reel = 0; reel < row.reels; ++reel)
            if (reel >= reels || symbols[reel] != row.symbol)
                return false;
        return true;
    case EReelRule::Count: {
        long count = 0;
        for (long reel = 0; reel < reels; ++reel)
            count += symbols[reel] == row.symbol ? 1 : 0;
        return count >= row.reels;
    }
    case EReelRule::AllInSet:
        // A set of 14 (binary 1110) holds symbols 1, 2 and 3. The limit of 31 keeps the shift
        // inside a 32-bit long.
        for (long reel = 0; reel < reels; ++reel)
            if (symbols[reel] < 0 || symbols[reel] >= 31 || !(row.symbol & (1L << symbols[reel])))
                return false;
        return true;
    }
    return false;
}

} // namespace

long xEvaluateReels(const TReelGame& game, const long* symbols, long bet, long* won)
{
    *won = 0;
    for (long index = 0; index < game.rowCount; ++index) {
        const TReelPayRow& row = game.rows[index];
        if (!Meets(row, symbols, game.reels))
            continue;
        // Three coins read pays[2]. A bet out of range still returns the win id, with *won left at
        // 0.
        if (bet >= 1 && bet <= game.maxBet && bet <= kReelMaxCoins)
            *won = row.pays[bet - 1];
        return row.winId;
    }
    return 0;
}
