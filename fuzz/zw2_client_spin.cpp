// Fuzz target: a table-node packet of arbitrary text read as the pirate slot
// client reads a machine's spin result. Whatever reads is a bet of 1 to 4,
// stops on the strip, a win id and a bonus id of the game, no negative
// coins, bonus flags of 0 or 1 (all three set with a bonus) and a virtual
// money in whole cents or none; nothing crashes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/core/xMoney.h"
#include "common/table/xTableItems.h"
#include "corekit/CKCBL.h"
#include "corekit/testing/ProcessGlobals.h"

#include "../games/brimwave2/xZw2ClientPackets.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    xEnsureProcessGlobals();
    const std::string text(reinterpret_cast<const char*>(data), size);
    CKCBL packet;
    packet.Import(text.c_str(), static_cast<long>(text.size()));
    packet.RestartMode(1);
    packet.MainChunk();
    packet.FirstItem();
    long seat = -1;
    unsigned long id = 0;
    if (!xRecvEnterPlayerChunk(packet, kChunkPlayerData, kZw2BrcSpin, &seat, &id) || seat == -1)
        return 0;
    TZw2SpinResult result;
    if (!xZw2ReadSpinResult(packet, &result))
        return 0;
    Check(result.bet >= 1 && result.bet <= kZw2MaxBet);
    Check(xZw2IsWinId(result.winId));
    Check(result.bonusId >= 0 && result.bonusId <= kZw2BonusIds);
    Check(result.win >= 0 && result.bonusWin >= 0 && result.credits >= 0);
    Check(result.handlePull == 0 || result.handlePull == 1);
    for (long reel = 0; reel < kZw2Reels; ++reel) {
        Check(result.stops[reel] >= 0 && result.stops[reel] < kZw2Stops);
        Check(result.flags[reel] == 0 || result.flags[reel] == 1);
        Check(result.bonusId == 0 || result.flags[reel] == 1);
    }
    Check(result.virtualMoney == -1.0
        || (result.virtualMoney >= 0 && xCents(result.virtualMoney) == result.virtualMoney));
    return 0;
}
