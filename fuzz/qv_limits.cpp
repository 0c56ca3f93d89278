// Fuzz target: the pai gow limits script of play for fun. A script that
// reads gives limits a table can take; anything else is refused with an
// error, never a crash.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "corekit/testing/ProcessGlobals.h"
#include "xPaigowLimits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string s_path = xTempFileName("qv_limits_", ".xrs");
    if (!xWriteWholeFile(s_path, data, size))
        return 0;

    if (xMakeGlobals()) {
        TQvLimits limits;
        if (xQvReadLimits(s_path.c_str(), &limits)) {
            for (int level = 0; level < kQvBetLimits / 2; ++level)
                if (limits.betLimits[2 * level] < 0 || limits.betLimits[2 * level] > limits.betLimits[2 * level + 1])
                    std::abort();
            for (long seconds : limits.timeLimits)
                if (seconds < 1)
                    std::abort();
            if (limits.playerMayBank != 0 && limits.playerMayBank != 1)
                std::abort();
        }
    }
    xDestroyGlobals();
    std::remove(s_path.c_str());
    return 0;
}
