#pragma once
// What the mini baccarat client table works out without its window: the
// bet spot under a value of the click map, the cut card's place along the
// cut line of the cut dialog and the shoe position it names, the depth the
// cut animation shows for a cut index, and the dealer's calls of the deal
// and of the result as sample numbers.

#include <vector>

#include "GameTables.h"

// Samples of the table (numbers in its sample container).
constexpr long kZqtSampleNewRound = 0;
constexpr long kZqtSampleTie = 1;
constexpr long kZqtSamplePlayerTotal = 2;
constexpr long kZqtSamplePlayerNatural = 3;
constexpr long kZqtSampleOver = 4;
constexpr long kZqtSampleNatural = 5;
constexpr long kZqtSampleBankerWins = 6;
constexpr long kZqtSampleBankerTotal = 7;
constexpr long kZqtSampleBankerNatural = 8;
constexpr long kZqtSamplePlayerDraws = 9;
constexpr long kZqtSampleChips = 10;
constexpr long kZqtSampleBankerDraws = 11;
constexpr long kZqtSamplePlayerWins = 12;
constexpr long kZqtSampleCard = 14;
constexpr long kZqtSampleNumbers = 16; // 16 + n says n (0 to 9)
constexpr long kZqtSampleCorrected = 27;
constexpr long kZqtSampleButton = 28;
constexpr long kZqtSampleRefused = 29;
constexpr long kZqtSampleCount = 34;

// The cut card's range as the cut animation shows it: at least 10 cards from
// either end of the shoe.
constexpr long kZqtCutShownFirst = 10;
constexpr long kZqtCutShownLast = kZqtShoeCards - 10;

// The spot (kZqtSpotTie, kZqtSpotBanker, kZqtSpotPlayer) that a value of the
// click map names: 1 the tie, 2 the banker, 3 the player spot; -1 for 0, for
// values above 3 and for a point outside the map (a negative value).
long xZqtSpotFromMap(long value);

// The cut line of the cut dialog ("CUTDECKLINE": x1, y1, x2, y2, relative to
// the deck control) and the cut card's place on it for a mouse x: x clamped
// to the line's x range, y interpolated, t the share of the line (0 to 1).
struct TZqtCutLine {
    long x1 = 0;
    long y1 = 0;
    long x2 = 0;
    long y2 = 0;
};
struct TZqtCutPoint {
    long x = 0;
    long y = 0;
    double t = 0;
};
TZqtCutPoint xZqtCutPointAt(const TZqtCutLine& line, long mouseX);
// The shoe position that a drop at share t names: t x 312, rounded down,
// within 0 to 312.
long xZqtCutIndexAt(double t);
// A cut index from the server as it is shown: within 10 to 302.
long xZqtShownCutIndex(long index);
// How deep the cut card stands for the cut animation: 2 x (1 - index / 312)
// of the shown index.
double xZqtCutDepth(long index);

// The cut as the deck shows it: the deck (half thickness 2 x half, lying
// along x) is split at x 0 into the part before the cut card (half
// thickness half x (2 - depth)) and the part behind it (half x depth). The
// first part is lifted over the second and the two change places; the
// whole deck then leaves from where they lie together. Centres along x.
struct TZqtCutMoves {
    double firstFrom = 0; // the part before the cut card
    double firstTo = 0;
    double secondFrom = 0; // the part behind it
    double secondTo = 0;
    double whole = 0;
};
TZqtCutMoves xZqtCutMoves(double depth, double half);

// The dealer's call once the first four cards lie: the player's total
// (natural named), the banker's total, then that the player draws, or else
// that the banker draws. Sample numbers in order.
std::vector<long> xZqtDealCall(long playerTotal, long bankerTotal, bool playerDraws, bool bankerDraws);
// The call of the result by the final totals, with the two-card totals'
// naturals; in chinese mode only who won.
std::vector<long> xZqtResultCall(
    long playerTotal, long bankerTotal, bool playerNatural, bool bankerNatural, bool chineseMode);
