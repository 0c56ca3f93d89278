// Fuzz target: a table-node packet of arbitrary text as the poker reel
// client table reads it: each machine broadcast chunk, entered, its items
// read and checked. What passes the check is what a machine can show:
// stops within the strip, delays within their bound, credits and wins
// within a machine's, cash finite and not negative, a bet of one to five
// coins, a hand class and a reel that exist; nothing crashes.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/table/xTableItems.h"
#include "corekit/CKCBL.h"
#include "corekit/testing/ProcessGlobals.h"
#include "xLumenSlotBroadcast.h"

namespace {

constexpr long kStrip = 10;

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckShown(EQ7Broadcast message, const TQ7Broadcast& b)
{
    Check(b.total >= 0 && b.total <= kQ7MaxCredits);
    Check(std::isfinite(b.cash) && b.cash >= 0);
    switch (message) {
    case EQ7Broadcast::SpinFirst:
    case EQ7Broadcast::OldBet:
    case EQ7Broadcast::BetMax:
        Check(b.spinBet >= 1 && b.spinBet <= kQ7MaxBet);
        [[fallthrough]];
    case EQ7Broadcast::SpinAgain:
        for (long reel = 0; reel < kQ7Reels; ++reel)
            Check(b.stops[reel] >= 0 && b.stops[reel] < kStrip && b.delays[reel] >= 0
                && b.delays[reel] <= kQ7MaxReelDelay);
        Check(b.winId >= 0 && b.winId < kQ7Classes && b.winAmount >= 0);
        break;
    case EQ7Broadcast::Hold:
        Check(b.reel >= 0 && b.reel < kQ7Reels);
        break;
    default:
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    xEnsureProcessGlobals();
    const std::string text(reinterpret_cast<const char*>(data), size);
    CKCBL packet;
    packet.Import(text.c_str(), static_cast<long>(text.size()));
    packet.RestartMode(1);
    for (EQ7Broadcast message : kQ7BroadcastOrder) {
        packet.MainChunk();
        packet.FirstItem();
        long seat = -1;
        unsigned long id = 0;
        if (!xRecvEnterPlayerChunk(packet, kChunkPlayerData, xQ7BroadcastName(message), &seat, &id) || seat == -1)
            continue;
        TQ7Broadcast broadcast;
        if (xReadQ7Broadcast(packet, message, &broadcast) && xCheckQ7Broadcast(message, broadcast, kStrip))
            CheckShown(message, broadcast);
        packet.ExitChunk();
    }
    return 0;
}
