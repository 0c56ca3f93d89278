#pragma once
// The pirate slot's outcome engine: a spin first draws its win id from the
// odds table, then builds three reel stops that show exactly that outcome;
// beside it each reel keeps a bonus flag from spin to spin (X sets it, Y
// clears it), and when all three are set a bonus id is drawn and the flags
// start again. Every number comes from one random source: a callable that
// gives a number from 0 to bound - 1 (the framework's xRand in play, a
// script in the tests).

#include <cstdint>

#include "GameTables.h"

// The outcome of one spin.
struct TZw2Spin {
    long stops[kZw2Reels] = {}; // 0 to 21, reel 1 first
    long winId = kZw2WinNone;
    long pay = 0; // coins for the coins bet (0 for the mega jackpot)
    long bonusId = 0; // 0 to 4
    long bonusCoins = 0;
    bool megaJackpot = false; // three J at four coins
};

// The win id of a draw from 0 to kZw2DrawScale.
long xZw2WinIdOfDraw(long draw);
// The bonus id (1 to 4) of a draw from 0 to kZw2DrawScale.
long xZw2BonusIdOfDraw(long draw);
// The pay of a win id for 1 to 4 coins; 0 for the rest.
long xZw2Pay(long winId, long coins);
// The bonus coins of a bonus id for 1 to 4 coins; 0 for the rest.
long xZw2BonusCoins(long bonusId, long coins);
// The flag bits of the reels (bit 0 reel 1, bit 1 reel 2, bit 2 reel 3).
long xZw2FlagBits(const long* flags);

namespace zw2detail {

inline bool IsSymbolOfThree(long stop)
{
    const EZw2Symbol symbol = xZw2Symbol(stop);
    return symbol == EZw2Symbol::B || symbol == EZw2Symbol::C || symbol == EZw2Symbol::D;
}

inline long Pick(long first, long second, uint32_t which)
{
    return which ? second : first;
}

} // namespace zw2detail

// Fills the open reels (stop -1) with stops that add nothing to the drawn
// outcome: no A, X or Y anywhere, and when all three reels were open neither
// three of B, C and D in any mix nor three J. The open reels' stops are
// drawn together as one number below 22 to the power of their count (the
// first open reel its lowest digit in base 22), which is every combination
// with the same chance as a draw per reel, for a third of the random
// numbers; a combination that would add to the outcome is drawn again whole.
template <class TRandom> void xZw2FillOpen(TRandom&& random, long* stops)
{
    bool open[kZw2Reels];
    long openCount = 0;
    uint32_t bound = 1;
    for (long reel = 0; reel < kZw2Reels; ++reel) {
        open[reel] = stops[reel] < 0;
        openCount += open[reel] ? 1 : 0;
        bound *= open[reel] ? static_cast<uint32_t>(kZw2Stops) : 1;
    }
    if (openCount == 0)
        return;
    for (;;) {
        uint32_t value = random(bound);
        long drawn[kZw2Reels] = {};
        bool bad = false;
        long ofThree = 0;
        long jacks = 0;
        for (long reel = 0; reel < kZw2Reels; ++reel) {
            if (!open[reel])
                continue;
            drawn[reel] = static_cast<long>(value % kZw2Stops);
            value /= kZw2Stops;
            const EZw2Symbol symbol = xZw2Symbol(drawn[reel]);
            bad = bad || symbol == EZw2Symbol::A || symbol == EZw2Symbol::X || symbol == EZw2Symbol::Y;
            ofThree += zw2detail::IsSymbolOfThree(drawn[reel]) ? 1 : 0;
            jacks += symbol == EZw2Symbol::J ? 1 : 0;
        }
        if (bad || (openCount == kZw2Reels && (ofThree == kZw2Reels || jacks == kZw2Reels)))
            continue;
        for (long reel = 0; reel < kZw2Reels; ++reel)
            if (open[reel])
                stops[reel] = drawn[reel];
        return;
    }
}

// The stops that show `winId`, the open ones filled by xZw2FillOpen, and the
// flags the X and Y stops set and clear.
template <class TRandom> void xZw2BuildStops(TRandom&& random, long winId, long* stops, long* flags)
{
    using zw2detail::Pick;
    for (long reel = 0; reel < kZw2Reels; ++reel)
        stops[reel] = -1;
    const auto randomA = [&] { return Pick(kZw2StopA1, kZw2StopA2, random(2)); };
    const auto randomReel = [&] { return static_cast<long>(random(static_cast<uint32_t>(kZw2Reels))); };
    // One reel gets `stop`; or all but one random reel; or every reel.
    const auto one = [&](long stop) {
        const long reel = randomReel();
        stops[reel] = stop;
        return reel;
    };
    const auto allBut = [&](const auto& stop) {
        const long skip = randomReel();
        for (long reel = 0; reel < kZw2Reels; ++reel)
            if (reel != skip)
                stops[reel] = stop();
        return skip;
    };
    const auto every = [&](const auto& stop) {
        for (long reel = 0; reel < kZw2Reels; ++reel)
            stops[reel] = stop();
    };
    const auto setFlags = [&](long value) {
        for (long reel = 0; reel < kZw2Reels; ++reel)
            if (stops[reel] == kZw2StopX || stops[reel] == kZw2StopY)
                flags[reel] = value;
    };
    const auto fixed = [](long stop) { return [stop] { return stop; }; };
    switch (winId) {
    case 101:
        one(randomA());
        break;
    case 102:
        allBut(randomA);
        break;
    case 103:
        every(randomA);
        break;
    case 104:
        // Three of B, C and D in a mix, never all of one kind.
        for (;;) {
            long kinds[kZw2Reels];
            for (long reel = 0; reel < kZw2Reels; ++reel) {
                kinds[reel] = static_cast<long>(random(3));
                const bool second = random(2) != 0;
                static constexpr long kFirst[3] = { kZw2StopC1, kZw2StopB1, kZw2StopD1 };
                static constexpr long kSecond[3] = { kZw2StopC2, kZw2StopB2, kZw2StopD2 };
                stops[reel] = second ? kSecond[kinds[reel]] : kFirst[kinds[reel]];
            }
            if (kinds[0] != kinds[1] || kinds[1] != kinds[2])
                break;
        }
        break;
    case 105:
        every([&] { return Pick(kZw2StopC1, kZw2StopC2, random(2)); });
        break;
    case 106:
        every([&] { return Pick(kZw2StopB1, kZw2StopB2, random(2)); });
        break;
    case 107:
        every([&] { return Pick(kZw2StopD1, kZw2StopD2, random(2)); });
        break;
    case 108:
        one(kZw2StopX);
        setFlags(1);
        break;
    case 109:
        allBut(fixed(kZw2StopX));
        setFlags(1);
        break;
    case 110:
        every(fixed(kZw2StopX));
        setFlags(1);
        break;
    case 111:
        one(kZw2StopY);
        setFlags(0);
        break;
    case 112:
        allBut(fixed(kZw2StopY));
        setFlags(0);
        break;
    case 113:
        every(fixed(kZw2StopY));
        setFlags(0);
        break;
    case kZw2WinJackpot:
        every(fixed(kZw2StopJ));
        break;
    default:
        break;
    }
    xZw2FillOpen(random, stops);
}

// One spin of 1 to 4 coins with the reels' bonus flags (kept by the caller
// from spin to spin, changed here): the win id, its stops, its pay, and the
// bonus when the spin completes the flags.
template <class TRandom> void xZw2PlaySpin(TRandom&& random, long coins, long* flags, TZw2Spin* spin)
{
    *spin = TZw2Spin {};
    spin->winId = xZw2WinIdOfDraw(static_cast<long>(random(static_cast<uint32_t>(kZw2DrawBound))));
    xZw2BuildStops(random, spin->winId, spin->stops, flags);
    spin->pay = xZw2Pay(spin->winId, coins);
    spin->megaJackpot = spin->winId == kZw2WinJackpot && coins == kZw2MaxBet;
    if (flags[0] && flags[1] && flags[2]) {
        spin->bonusId = xZw2BonusIdOfDraw(static_cast<long>(random(static_cast<uint32_t>(kZw2DrawBound))));
        spin->bonusCoins = xZw2BonusCoins(spin->bonusId, coins);
        for (long reel = 0; reel < kZw2Reels; ++reel)
            flags[reel] = 0;
    }
}
