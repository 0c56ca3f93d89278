/*
 * Works out where the chips of one position's stack are drawn. Stakes are split into counts per
 * face, then laid seat by seat with one running chip number k, which sets both the height and the
 * sideways nudge and finally places the marker.
 */
#include "xRouletteChips.h"

#include <algorithm>
#include <cmath>

#include "common/table/panel/CChipStack.h"

namespace {

const long kJitter[] = { 0, 0, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1, 1, 0, 1, 1, 1, 0, 0, 1, 0, 0, 1, 1 };
constexpr long kJitterLength = static_cast<long>(sizeof(kJitter) / sizeof(kJitter[0]));

} // namespace

void xWqChipFaceCounts(double stake, long* counts)
{
    // The chip strip's faces are the chip stack's default values, 1 to 500.
    const CChipStack stack;
    long split[CChipStack::kCounts] = {};
    // Stakes that are negative, NaN or infinite count as nothing; 12.7 is split as 12.
    const double whole = std::isfinite(stake) && stake > 0 ? std::trunc(stake) : 0;
    if (!stack.SplitAmount(whole, split))
        std::fill(split, split + CChipStack::kCounts, 0);
    std::copy(split, split + kWqChipFaces, counts);
}

long xWqChipJitter(long k)
{
    if (k <= 0)
        return 1;
    // The pattern has 29 entries and repeats: k = 1 and k = 30 both read the first one.
    return kJitter[(k - 1) % kJitterLength];
}

std::vector<TWqChip> xWqStackChips(long footX, long footY, const double* stakes, long own, long chipWidth,
    long chipHeight, long markerOffsetX, long markerOffsetY, long* markerX, long* markerY)
{
    // With the + 1 below, a chip 20 wide starts 10 pixels left of the foot, less the nudge, and so
    // is centred on it.
    const long hx = chipWidth / 2 + 1;
    const long hy = chipHeight / 2 + 1;
    std::vector<TWqChip> chips;
    long k = 0;
    auto lay = [&](long seat) {
        long counts[kWqChipFaces];
        xWqChipFaceCounts(stakes[seat], counts);
        for (long face = kWqChipFaces - 1; face >= 0; --face) {
            // The limit holds for the whole stack, as k runs on across seats; the chips laid last,
            // the player's own, are the first to be dropped.
            for (long i = 0; i < counts[face] && k < kWqMaxStackChips; ++i, ++k)
                chips.push_back({ seat, face, footX - xWqChipJitter(k) - hx + 1, footY - kWqChipRise * k - hy + 1 });
        }
    };
    for (long seat = 0; seat < kWqSeats; ++seat)
        if (seat != own)
            lay(seat);
    if (own >= 0 && own < kWqSeats)
        lay(own);
    *markerX = footX - xWqChipJitter(k) - markerOffsetX;
    *markerY = footY - kWqChipRise * k - markerOffsetY;
    return chips;
}
