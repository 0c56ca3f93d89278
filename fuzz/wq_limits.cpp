// Fuzz target: the roulette limits script of play for fun. A script that
// reads gives limits a table can take (every limit an amount, no minimum
// above its maximum, no stake maximum of 4096 or more, bet times of a second
// or more); anything else is refused with an error, never a crash.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "corekit/testing/ProcessGlobals.h"
#include "xRouletteLimits.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string s_path = xTempFileName("wq_limits_", ".xrs");
    if (!xWriteWholeFile(s_path, data, size))
        return 0;

    if (xMakeGlobals()) {
        TWqLimits limits;
        if (xWqReadLimits(s_path.c_str(), &limits)) {
            for (long level = 0; level < kWqLevels; ++level) {
                const long* seven = limits.betLimits + kWqLevelLimits * level;
                for (long i = 0; i < kWqLevelLimits; ++i)
                    Check(seven[i] >= 0);
                Check(seven[0] <= seven[1] && seven[2] <= seven[3] && seven[4] <= seven[5] && seven[4] <= seven[6]);
                Check(seven[3] < 4096 && seven[5] < 4096 && seven[6] < 4096);
            }
            for (long limit : limits.extBetLimits)
                Check(limit >= 0 && limit < 4096);
            for (long seconds : limits.betTimes)
                Check(seconds >= 1);
            Check(limits.singleZeroPayback == 0 || limits.singleZeroPayback == 1);
        }
    }
    xDestroyGlobals();
    std::remove(s_path.c_str());
    return 0;
}
