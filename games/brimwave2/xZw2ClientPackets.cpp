/*
 * Reads a spin result in two stages: the items go into locals first, then each figure is brought
 * into the game's range and stored. Nothing is written to the result until the last read has
 * succeeded, so a packet with a missing item leaves the caller's struct untouched. Win ids are
 * checked against the game's table on the way.
 */
#include "xZw2ClientPackets.h"

#include <cmath>

#include "common/core/xMoney.h"
#include "corekit/CKCBL.h"
#include "corekit/xErrorf.h"

bool xZw2IsWinId(long winId)
{
    if (winId == kZw2WinNone)
        return true;
    for (long id : kZw2WinIds)
        if (id == winId)
            return true;
    return false;
}

long xZw2ReadSpinResult(CKCBL& packet, TZw2SpinResult* out)
{
    long win = 0, winId = 0, bonusId = 0, bonusWin = 0, credits = 0, bet = 0, collected = 0, handle = 0;
    long stops[kZw2Reels] = {};
    double money = 0;
    const auto item = [&](const char* name, long* value) { return packet.GetItem(name, KLONG, value, KEND) != 0; };
    if (!item("WinAmount", &win)
        || !packet.GetItem("ReelPos", KLONG, &stops[0], KLONG, &stops[1], KLONG, &stops[2], KEND)
        || !item("WinID", &winId) || !item("BonusID", &bonusId) || !item("BonusWinAmount", &bonusWin)
        || !item("Credits", &credits) || !item("CoinsBetted", &bet) || !item("BonusItemsCollected", &collected)
        || !item("HandlePull", &handle) || !packet.GetItem(kZw2ItemVirtualMoney, KDOUBLE, &money, KEND))
        return xErrorf("%s", "CClientMachine::ProcessMessage(), incomplete spin result!");
    out->win = win > 0 ? win : 0;
    for (long reel = 0; reel < kZw2Reels; ++reel) {
        out->stops[reel] = stops[reel] >= 0 && stops[reel] < kZw2Stops ? stops[reel] : 0;
        // Bit 0 is reel 1: a value of 5 flags reels 1 and 3, and bits above the third are dropped.
        out->flags[reel] = (collected >> reel) & 1;
    }
    out->winId = xZw2IsWinId(winId) ? winId : kZw2WinNone;
    out->bonusId = bonusId >= 0 && bonusId <= kZw2BonusIds ? bonusId : 0;
    out->bonusWin = bonusWin > 0 ? bonusWin : 0;
    out->credits = credits > 0 ? credits : 0;
    // Clamped to the nearer end, so 0 becomes 1 and 9 becomes 4.
    out->bet = bet < 1 ? 1 : bet > kZw2MaxBet ? kZw2MaxBet : bet;
    // A bonus takes the items of all three reels.
    if (out->bonusId != 0)
        for (long& flag : out->flags)
            flag = 1;
    out->handlePull = handle ? 1 : 0;
    // The range is tested before xCents, so NaN, infinity and huge amounts never reach the
    // conversion; -1 keeps them distinct from a true balance of 0.
    out->virtualMoney = std::isfinite(money) && money >= 0 && money < 1e12 ? xCents(money) : -1.0;
    return 1;
}
