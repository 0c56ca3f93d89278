/*
 * Unpacks one slot machine broadcast from an entered chunk into a TQ7Broadcast and judges whether
 * its figures are usable. xReadQ7Broadcast picks the items by message kind, with ReadReels
 * covering the part shared by the messages that move reels. xCheckQ7Broadcast then tests the
 * result against the machine's limits, so it has to run after a successful read and before
 * anything acts on the figures. Both steps return 1 on success, and the failure helpers put the
 * reason in the current error and hand back xErrorf's result as the 0.
 */
#include "xLumenSlotBroadcast.h"

#include <cmath>

#include "corekit/CKCBL.h"
#include "corekit/xErrorf.h"

namespace {

long Missing(const char* item)
{
    return xErrorf("CMLSlotClient::ProcessIncomingData: Failed to get '%s' item.", item);
}

// Fills stops and delays for all reels and, with withHandle, the handle flag. The stops travel as
// signed or unsigned longs depending on the message, so the caller has to say which array type to
// ask for.
long ReadReels(CKCBL& chunk, TQ7Broadcast* out, bool unsignedStops, bool withHandle)
{
    if (unsignedStops) {
        unsigned long values[kQ7Reels] = {};
        if (!chunk.GetItem(kQ7ItemPositions, KULONGARRAY, kQ7Reels, values, KEND))
            return Missing("MLREELPOSITIONS");
        // An unsigned stop above kQ7MaxReelSize becomes -1 instead of being cast, because a huge
        // value need not fit a long. The -1 survives the read and is refused later by the stop
        // test in xCheckQ7Broadcast.
        for (long reel = 0; reel < kQ7Reels; ++reel)
            out->stops[reel]
                = values[reel] <= static_cast<unsigned long>(kQ7MaxReelSize) ? static_cast<long>(values[reel]) : -1;
    } else if (!chunk.GetItem(kQ7ItemPositions, KLONGARRAY, kQ7Reels, out->stops, KEND)) {
        return Missing("MLREELPOSITIONS");
    }
    if (!chunk.GetItem(kQ7ItemDelays, KLONGARRAY, kQ7Reels, out->delays, KEND))
        return Missing("MLREELDELAYS");
    if (withHandle) {
        // The item is a KBOOL, so it is read into a real bool and then widened; out->handlePull is
        // a long and must not be handed to GetItem for it.
        bool flag = false;
        if (!chunk.GetItem(kQ7ItemHandlePull, KBOOL, &flag, KEND))
            return Missing("MLSPINHANDLEPULL");
        out->handlePull = flag ? 1 : 0;
    }
    return 1;
}

long Bad(const char* what)
{
    return xErrorf("CMLSlotClient::ProcessIncomingData: a broadcast with %s dropped.", what);
}

// Both bounds are inclusive: zero credits and exactly kQ7MaxCredits pass.
bool GoodCredits(long credits)
{
    return credits >= 0 && credits <= kQ7MaxCredits;
}

// NaN, infinities, negative sums and anything above 1e12 are refused; zero passes.
bool GoodCash(double cash)
{
    return std::isfinite(cash) && cash >= 0 && cash <= 1e12;
}

} // namespace

const char* xQ7BroadcastName(EQ7Broadcast message)
{
    switch (message) {
    case EQ7Broadcast::MoneyInsert:
        return kQ7BrcMoneyInsert;
    case EQ7Broadcast::Bet:
        return kQ7BrcBet;
    case EQ7Broadcast::SpinFirst:
        return kQ7BrcSpinFirst;
    case EQ7Broadcast::SpinAgain:
        return kQ7BrcSpinAgain;
    case EQ7Broadcast::OldBet:
        return kQ7BrcOldBet;
    case EQ7Broadcast::BetMax:
        return kQ7BrcBetMax;
    case EQ7Broadcast::CashOut:
        return kQ7BrcCashOut;
    case EQ7Broadcast::Hold:
        return kQ7BrcHold;
    }
    // Reached only by a value outside the enum.
    return "";
}

// Resets *out first, so fields the message does not carry hold their defaults and nothing is left
// from an earlier broadcast. Reading stops at the first absent item, which leaves *out partly
// filled; use it only when the result is 1.
long xReadQ7Broadcast(CKCBL& chunk, EQ7Broadcast message, TQ7Broadcast* out)
{
    *out = TQ7Broadcast();
    switch (message) {
    case EQ7Broadcast::MoneyInsert:
        if (!chunk.GetItem(kQ7ItemCredits, KLONG, &out->added, KEND))
            return Missing("MLCREDITS");
        if (!chunk.GetItem(kQ7ItemTotCredits, KLONG, &out->total, KEND))
            return Missing("MLTOTCREDITS");
        if (!chunk.GetItem(kQ7ItemChip, KLONG, &out->chip, KEND))
            return Missing("MLCHIPSELECTED");
        if (!chunk.GetItem(kQ7ItemVirtualCash, KDOUBLE, &out->cash, KEND))
            return Missing("MLVIRTUALCASH");
        return 1;
    case EQ7Broadcast::Bet:
        return chunk.GetItem(kQ7ItemTotCredits, KLONG, &out->total, KEND) ? 1 : Missing("MLTOTCREDITS");
    case EQ7Broadcast::SpinFirst:
    case EQ7Broadcast::OldBet:
    case EQ7Broadcast::BetMax: {
        // SpinFirst carries signed stops and a handle flag, OldBet and BetMax carry unsigned stops
        // and no handle flag, so this one bool settles both ReadReels arguments.
        const bool spin = message == EQ7Broadcast::SpinFirst;
        if (!ReadReels(chunk, out, !spin, spin))
            return 0;
        if (!chunk.GetItem(kQ7ItemTotCredits, KLONG, &out->total, KEND))
            return Missing("MLTOTALCREDITS");
        // BetMax has no bet item: its bet is kQ7MaxBet by definition. For the other two messages
        // this value is overwritten by the item read next.
        out->spinBet = kQ7MaxBet;
        if (message != EQ7Broadcast::BetMax && !chunk.GetItem(kQ7ItemSpinBet, KLONG, &out->spinBet, KEND))
            return Missing("MLSPINBET");
        if (!chunk.GetItem(kQ7ItemVirtualCash, KDOUBLE, &out->cash, KEND))
            return Missing("MLVIRTUALCASH");
        return 1;
    }
    case EQ7Broadcast::SpinAgain:
        if (!ReadReels(chunk, out, false, true))
            return 0;
        if (!chunk.GetItem(kQ7ItemWinId, KLONG, &out->winId, KEND))
            return Missing("MLPAYLINESWINID");
        if (!chunk.GetItem(kQ7ItemWinAmount, KLONG, &out->winAmount, KEND))
            return Missing("MLPAYLINESWINAMOUNT");
        if (!chunk.GetItem(kQ7ItemTotCredits, KLONG, &out->total, KEND))
            return Missing("MLTOTCREDITS");
        return 1;
    case EQ7Broadcast::CashOut:
        return chunk.GetItem(kQ7ItemVirtualCash, KDOUBLE, &out->cash, KEND) ? 1 : Missing("MLVIRTUALCASH");
    case EQ7Broadcast::Hold: {
        // Read as a bool for the same reason as the handle flag, then stored as 0 or 1.
        bool status = false;
        if (!chunk.GetItem(kQ7ItemHoldReel, KLONG, &out->reel, KEND))
            return Missing("MLHOLDBUTTON");
        if (!chunk.GetItem(kQ7ItemHoldStatus, KBOOL, &status, KEND))
            return Missing("MLHOLDBUTTONSTATUS");
        out->hold = status ? 1 : 0;
        return 1;
    }
    }
    return 0;
}

// Each case tests figures its own message carries, since the others merely hold defaults.
// stripSize must be the size of the strip in play, as the stops index into it.
long xCheckQ7Broadcast(EQ7Broadcast message, const TQ7Broadcast& b, long stripSize)
{
    // Stops run from 0 to stripSize - 1, while a delay may equal kQ7MaxReelDelay. On a strip of 22
    // cards stop 21 passes and stop 22 fails.
    const auto reels = [&]() {
        for (long reel = 0; reel < kQ7Reels; ++reel)
            if (b.stops[reel] < 0 || b.stops[reel] >= stripSize || b.delays[reel] < 0
                || b.delays[reel] > kQ7MaxReelDelay)
                return false;
        return true;
    };
    switch (message) {
    case EQ7Broadcast::MoneyInsert:
        if (!GoodCredits(b.total) || !GoodCredits(b.added) || !GoodCash(b.cash))
            return Bad("credits or cash out of range");
        return 1;
    case EQ7Broadcast::Bet:
        return GoodCredits(b.total) ? 1 : Bad("credits out of range");
    case EQ7Broadcast::SpinFirst:
    case EQ7Broadcast::OldBet:
    case EQ7Broadcast::BetMax:
        if (!GoodCredits(b.total) || !GoodCash(b.cash) || b.spinBet < 1 || b.spinBet > kQ7MaxBet)
            return Bad("credits, cash or bet out of range");
        return reels() ? 1 : Bad("reel stops or delays out of range");
    case EQ7Broadcast::SpinAgain:
        // winId counts from 0, so kQ7Classes itself is already out of range, whereas winAmount may
        // reach kQ7MaxCredits.
        if (!GoodCredits(b.total) || b.winId < 0 || b.winId >= kQ7Classes || b.winAmount < 0
            || b.winAmount > kQ7MaxCredits)
            return Bad("credits or a result out of range");
        return reels() ? 1 : Bad("reel stops or delays out of range");
    case EQ7Broadcast::CashOut:
        return GoodCash(b.cash) ? 1 : Bad("cash out of range");
    case EQ7Broadcast::Hold:
        return b.reel >= 0 && b.reel < kQ7Reels ? 1 : Bad("a reel the machine has not");
    }
    return 0;
}
