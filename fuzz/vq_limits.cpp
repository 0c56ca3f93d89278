// Fuzz target: the caribbean stud limits script of play for fun. A script
// that reads gives limits and jackpot values a table can take; anything else
// is refused with an error, never a crash.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "corekit/testing/ProcessGlobals.h"
#include "xCaribbeanPokerLimits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string s_path = xTempFileName("vq_limits_", ".xrs");
    if (!xWriteWholeFile(s_path, data, size))
        return 0;

    if (xMakeGlobals()) {
        TVqLimits limits;
        if (xVqReadLimits(s_path.c_str(), &limits)) {
            for (int level = 0; level < kVqBetLimits / 2; ++level)
                if (limits.betLimits[2 * level] < 0 || limits.betLimits[2 * level] > limits.betLimits[2 * level + 1])
                    std::abort();
            for (long seconds : limits.timeLimits)
                if (seconds < 1)
                    std::abort();
            const TVqJackpotValues& j = limits.jackpot;
            for (double amount : { j.startValue, j.winFlush, j.winFullHouse, j.winFourOfAKind, j.jackpotBet })
                if (!std::isfinite(amount) || amount < 0)
                    std::abort();
            if (!std::isfinite(j.payoutLimit))
                std::abort();
        }
    }
    xDestroyGlobals();
    std::remove(s_path.c_str());
    return 0;
}
