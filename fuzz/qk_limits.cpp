// Fuzz target: the keno limits script of play for fun. A script that reads
// gives round speeds, stakes, play lengths and a pay table a table can take;
// anything else is refused with an error, never a crash.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "corekit/testing/ProcessGlobals.h"
#include "xKenoLimits.h"
#include "xKenoPayTable.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string s_path = xTempFileName("qk_limits_", ".xrs");
    if (!xWriteWholeFile(s_path, data, size))
        return 0;

    if (xMakeGlobals()) {
        TQkLimits limits;
        if (xQkReadLimits(s_path.c_str(), &limits)) {
            for (unsigned long seconds : limits.roundSpeeds)
                Check(seconds >= 1 && seconds <= kQkMaxRoundSpeed);
            for (double value : limits.values)
                Check(std::isfinite(value) && value >= 0.01 && value <= kQkMaxValue);
            Check(limits.valueDefaultIndex < static_cast<unsigned long>(kQkValues));
            for (unsigned long rounds : limits.playTimes)
                Check(rounds >= 1 && rounds <= kQkMaxPlayTimes);
            for (double amount : limits.payTable)
                Check(xQkIsPayAmount(amount));
            Check(limits.optionsTimeOut >= 0);
            // Whatever reads travels to the clients.
            char text[kQkPayTextSize];
            Check(xQkEncodePayTable(limits.payTable, text, sizeof(text)) > 1);
        }
    }
    xDestroyGlobals();
    std::remove(s_path.c_str());
    return 0;
}
