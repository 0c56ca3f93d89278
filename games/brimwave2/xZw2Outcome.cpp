#include "xZw2Outcome.h"

namespace {

// Lower bounds of the win ids' ranges in kZw2WinIds order; the last entry
// ends the last range.
struct TBounds {
    long lower[kZw2PayingIds + 1];
};

constexpr TBounds MakeWinBounds()
{
    TBounds bounds {};
    bounds.lower[0] = 1;
    for (long i = 0; i < kZw2PayingIds; ++i)
        bounds.lower[i + 1] = bounds.lower[i] + kZw2DrawScale / kZw2WinOdds[i];
    return bounds;
}

constexpr TBounds kWinBounds = MakeWinBounds();

// Lower bounds of bonus ids 2, 3 and 4 at places 1 to 3 (bonus 1 takes
// every draw below): bonus 4's range ends at the scale, and each range
// going down is the scale divided by its odds wide, cut to a whole number.
struct TBonusBounds {
    long lower[kZw2BonusIds];
};

TBonusBounds MakeBonusBounds()
{
    TBonusBounds bounds {};
    long top = kZw2DrawScale;
    for (long place = kZw2BonusIds - 1; place >= 1; --place) {
        top -= static_cast<long>(static_cast<double>(kZw2DrawScale) / kZw2BonusOdds[place]);
        bounds.lower[place] = top;
    }
    return bounds;
}

const TBonusBounds kBonusBounds = MakeBonusBounds();

} // namespace

long xZw2WinIdOfDraw(long draw)
{
    if (draw < kWinBounds.lower[0] || draw >= kWinBounds.lower[kZw2PayingIds])
        return kZw2WinNone;
    long place = 0;
    while (draw >= kWinBounds.lower[place + 1])
        ++place;
    return kZw2WinIds[place];
}

long xZw2BonusIdOfDraw(long draw)
{
    for (long place = kZw2BonusIds - 1; place >= 1; --place)
        if (draw >= kBonusBounds.lower[place])
            return place + 1;
    return 1;
}

long xZw2Pay(long winId, long coins)
{
    if (coins < 1 || coins > kZw2MaxBet)
        return 0;
    for (long place = 0; place < kZw2PayingIds; ++place)
        if (kZw2WinIds[place] == winId)
            return kZw2WinPays[place][coins - 1];
    return 0;
}

long xZw2BonusCoins(long bonusId, long coins)
{
    if (bonusId < 1 || bonusId > kZw2BonusIds || coins < 1 || coins > kZw2MaxBet)
        return 0;
    return kZw2BonusCoins[bonusId - 1][coins - 1];
}

long xZw2FlagBits(const long* flags)
{
    long bits = 0;
    for (long reel = 0; reel < kZw2Reels; ++reel)
        bits |= flags[reel] ? 1L << reel : 0;
    return bits;
}
