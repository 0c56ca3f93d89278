/*
 * Works out results from the arguments alone and keeps no state. On the cut line a mouse x becomes
 * a point with its share t, and t becomes a shoe index; an index in turn becomes a depth, from
 * which the swap of the two deck parts is laid out. The two call builders return sample numbers in
 * the order in which they are to be heard.
 */
#include "xMiniBaccaratClientRules.h"

#include <algorithm>
#include <cmath>

long xZqtSpotFromMap(long value)
{
    switch (value) {
    case 1:
        return kZqtSpotTie;
    case 2:
        return kZqtSpotBanker;
    case 3:
        return kZqtSpotPlayer;
    default:
        return -1;
    }
}

TZqtCutPoint xZqtCutPointAt(const TZqtCutLine& line, long mouseX)
{
    TZqtCutPoint point;
    const long low = std::min(line.x1, line.x2);
    const long high = std::max(line.x1, line.x2);
    point.x = std::clamp(mouseX, low, high);
    // A line without width has one place: its start.
    if (line.x2 == line.x1) {
        // t stays 0 here, and the division below, which would be by 0, is never reached.
        point.y = line.y1;
        return point;
    }
    // The line may run from right to left: with x1 100, x2 20 and the mouse at 40, t is -60 / -80
    // = 0.75.
    point.t = static_cast<double>(point.x - line.x1) / static_cast<double>(line.x2 - line.x1);
    point.y = line.y1 + static_cast<long>(std::lround(point.t * static_cast<double>(line.y2 - line.y1)));
    return point;
}

long xZqtCutIndexAt(double t)
{
    // Written as a negation so that a NaN share also gives 0.
    if (!(t > 0))
        return 0;
    // The bound is tested as a double before the cast, so a huge t cannot overflow a long.
    const double index = std::floor(t * static_cast<double>(kZqtShoeCards));
    return index >= static_cast<double>(kZqtShoeCards) ? kZqtShoeCards : static_cast<long>(index);
}

long xZqtShownCutIndex(long index)
{
    return std::clamp(index, kZqtCutShownFirst, kZqtCutShownLast);
}

double xZqtCutDepth(long index)
{
    return 2.0 * (1.0 - static_cast<double>(xZqtShownCutIndex(index)) / static_cast<double>(kZqtShoeCards));
}

TZqtCutMoves xZqtCutMoves(double depth, double half)
{
    // With depth 0.5 and half 10, first is 15 and second is 5: the first part goes from -15 to 15,
    // the second from 5 to -5, and whole is (0.5 x -5 + 1.5 x 15) / 2 = 10.
    const double first = half * (2.0 - depth);
    const double second = half * depth;
    TZqtCutMoves moves;
    moves.firstFrom = -first;
    moves.firstTo = first;
    moves.secondFrom = second;
    moves.secondTo = -second;
    // Weighted by the parts' thickness: the middle of the two swapped parts.
    moves.whole = (depth * moves.secondTo + (2.0 - depth) * moves.firstTo) / 2.0;
    return moves;
}

namespace {

void SayTotal(std::vector<long>& call, long total)
{
    call.push_back(kZqtSampleNumbers + std::clamp(total, 0L, 9L));
}

} // namespace

std::vector<long> xZqtDealCall(long playerTotal, long bankerTotal, bool playerDraws, bool bankerDraws)
{
    std::vector<long> call { kZqtSamplePlayerTotal };
    if (playerTotal >= kZqtNaturalFrom)
        call.push_back(kZqtSampleNatural);
    SayTotal(call, playerTotal);
    call.push_back(kZqtSampleBankerTotal);
    if (bankerTotal >= kZqtNaturalFrom)
        call.push_back(kZqtSampleNatural);
    SayTotal(call, bankerTotal);
    // When both hands draw, just the player's draw is called.
    if (playerDraws)
        call.push_back(kZqtSamplePlayerDraws);
    else if (bankerDraws)
        call.push_back(kZqtSampleBankerDraws);
    return call;
}

std::vector<long> xZqtResultCall(
    long playerTotal, long bankerTotal, bool playerNatural, bool bankerNatural, bool chineseMode)
{
    std::vector<long> call;
    if (playerTotal == bankerTotal) {
        SayTotal(call, bankerTotal);
        call.push_back(kZqtSampleTie);
        return call;
    }
    const bool bankerWins = bankerTotal > playerTotal;
    const long winner = bankerWins ? bankerTotal : playerTotal;
    const long loser = bankerWins ? playerTotal : bankerTotal;
    // The winner's natural is part of the opening sample, the loser's is a word of its own before
    // his total. A banker's natural 9 over a player's natural 8 gives 8, 25, 4, 5, 24.
    const bool loserNatural = bankerWins ? playerNatural : bankerNatural;
    if (bankerWins)
        call.push_back(bankerNatural && !chineseMode ? kZqtSampleBankerNatural : kZqtSampleBankerWins);
    else
        call.push_back(playerNatural && !chineseMode ? kZqtSamplePlayerNatural : kZqtSamplePlayerWins);
    if (chineseMode)
        return call;
    SayTotal(call, winner);
    call.push_back(kZqtSampleOver);
    if (loserNatural)
        call.push_back(kZqtSampleNatural);
    SayTotal(call, loser);
    return call;
}
