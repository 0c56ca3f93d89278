// Fuzz target: the poker reel machine's limits script, as the server table
// and the client read their reels and pay table from it. A script that reads
// gives a strip of two stops or more of card ids, a stop delay and pays
// within their bounds, and reels on it spin and value without harm; anything
// else is refused with an error, never a crash.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "CMLSlotHandCalc.h"
#include "CMLSlotReelHandler.h"
#include "corekit/testing/ProcessGlobals.h"
#include "xLumenSlotScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string s_path = xTempFileName("q7_limits_", ".xrs");
    if (!xWriteWholeFile(s_path, data, size))
        return 0;

    if (xMakeGlobals()) {
        TQ7ReelData reels;
        if (xLoadQ7ReelData(s_path.c_str(), &reels)) {
            if (reels.strip.size() < static_cast<size_t>(kQ7MinReelSize)
                || reels.strip.size() > static_cast<size_t>(kQ7MaxReelSize))
                std::abort();
            for (long card : reels.strip)
                if (card < 0 || card >= kQ7Cards)
                    std::abort();
            if (reels.reelDelay < 1 || reels.reelDelay > kQ7MaxReelDelay)
                std::abort();
            for (const auto& row : reels.pays)
                for (long pay : row)
                    if (pay < 0 || pay > kQ7MaxPay)
                        std::abort();
            CMLSlotHandCalc calc;
            CMLSlotReelHandler handler;
            handler.Init(reels, calc, {});
            long before[kQ7Reels];
            handler.GetStops(before);
            handler.SetReelHold(1, 1);
            handler.SpinReels(false, {});
            long after[kQ7Reels];
            handler.GetStops(after);
            for (long reel = 0; reel < kQ7Reels; ++reel)
                if ((reel == 1) != (after[reel] == before[reel]))
                    std::abort();
            for (long coins = 1; coins <= kQ7MaxBet; ++coins) {
                handler.EvaluateReels(coins);
                if (handler.HandClass() < 0 || handler.HandClass() >= kQ7Classes
                    || handler.Pay() != reels.pays[coins - 1][handler.HandClass()])
                    std::abort();
            }
        }
    }
    xDestroyGlobals();
    std::remove(s_path.c_str());
    return 0;
}
