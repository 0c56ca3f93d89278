// Fuzz target: the craps limits script of play for fun. A script that reads
// gives limits a table can take: none below 0, bet times of a second or
// more, and no level that lets a bet win more than a table text carries;
// anything else is refused with an error, never a crash.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "CCrapsLimits.h"
#include "corekit/testing/ProcessGlobals.h"
#include "xCrapsLimitsScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string s_path = xTempFileName("jz_limits_", ".xrs");
    if (!xWriteWholeFile(s_path, data, size))
        return 0;

    if (xMakeGlobals()) {
        TJzLimitsScript limits;
        if (xJzReadLimits(s_path.c_str(), &limits)) {
            for (long seconds : limits.timeLimits)
                if (seconds < 1)
                    std::abort();
            for (long level = 0; level < kJzBetLevels; ++level) {
                double values[kJzLimits];
                for (long i = 0; i < kJzLimits; ++i) {
                    if (limits.betLimits[level * kJzLimits + i] < 0)
                        std::abort();
                    values[i] = static_cast<double>(limits.betLimits[level * kJzLimits + i]);
                }
                CCrapsLimits table;
                long position = 0;
                TJzTenths largest = 0;
                if (!table.SetLimits(values) || !table.CheckTravel(&position, &largest))
                    std::abort();
            }
        }
    }
    xDestroyGlobals();
    std::remove(s_path.c_str());
    return 0;
}
