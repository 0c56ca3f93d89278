// Fuzz target: the limits script of a machine table in play for fun. A
// script that reads gives four coin values of whole cents a table can
// take and an options time-out that is a time; anything else is refused
// with an error, never a crash.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/game/machine/xMachineLimits.h"
#include "corekit/testing/ProcessGlobals.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string s_path = xTempFileName("machine_limits_", ".xrs");
    if (!xWriteWholeFile(s_path, data, size))
        return 0;
    if (xMakeGlobals()) {
        for (bool timeOut : { true, false }) {
            TMachineLimits limits;
            if (!xReadMachineLimits(s_path.c_str(), timeOut, &limits))
                continue;
            for (double value : limits.coinValues)
                if (!std::isfinite(value) || value < 0.01 || value > kMachineMaxCoinValue
                    || std::fabs(value * 100 - std::round(value * 100)) > 1e-6)
                    std::abort();
            if (limits.optionsTimeOut < 0)
                std::abort();
        }
    }
    xDestroyGlobals();
    std::remove(s_path.c_str());
    return 0;
}
