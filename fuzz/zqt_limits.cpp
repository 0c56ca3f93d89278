// Fuzz target: the mini baccarat limits script of play for fun. A script that
// reads gives three bet levels of limits and three bet times a table can
// take; anything else is refused with an error, never a crash.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "corekit/testing/ProcessGlobals.h"
#include "xMiniBaccaratLimits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string s_path = xTempFileName("zqt_limits_", ".xrs");
    if (!xWriteWholeFile(s_path, data, size))
        return 0;

    if (xMakeGlobals()) {
        TZqtLimits limits;
        if (xZqtReadLimits(s_path.c_str(), &limits)) {
            for (long level = 0; level < kZqtBetLevels; ++level) {
                const long* l = limits.betLimits + level * kZqtLimitsPerLevel;
                for (long i = 0; i < kZqtLimitsPerLevel; ++i)
                    if (l[i] < 0)
                        std::abort();
                if (l[kZqtMinTable] > l[kZqtMaxTable] || l[kZqtMinPlayer] > l[kZqtMaxPlayer]
                    || l[kZqtMinBanker] > l[kZqtMaxBanker] || l[kZqtMinTie] > l[kZqtMaxTie])
                    std::abort();
            }
            for (long seconds : limits.timeLimits)
                if (seconds < 1)
                    std::abort();
        }
    }
    xDestroyGlobals();
    std::remove(s_path.c_str());
    return 0;
}
