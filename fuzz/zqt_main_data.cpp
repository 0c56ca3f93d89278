// Fuzz target: the numbers of the mini baccarat table's main script (its
// "Data" chunk). A script that reads gives numbers the table can use; anything
// else is refused with an error, never a crash.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "corekit/gui/CResData.h"
#include "corekit/testing/ProcessGlobals.h"
#include "xMiniBaccaratClientData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string s_path = xTempFileName("zqt_main_", ".xrs");
    if (!xWriteWholeFile(s_path, data, size))
        return 0;
    if (xMakeGlobals()) {
        CResData script;
        TZqtClientData numbers;
        if (script.Load(s_path.c_str()) && xZqtReadClientData(script, &numbers)) {
            for (long camera : numbers.camPerPos)
                if (camera < 0 || camera > 2)
                    std::abort();
            if (numbers.panelAnimFrames < 1 || numbers.chipXSize <= 0 || numbers.chipYSize <= 0
                || numbers.iconWidth <= 0 || numbers.iconHeight <= 0 || numbers.cardWidth <= 0
                || !(numbers.hfov > 0 && numbers.hfov < 180) || !std::isfinite(numbers.tableY))
                std::abort();
        }
    }
    xDestroyGlobals();
    std::remove(s_path.c_str());
    return 0;
}
