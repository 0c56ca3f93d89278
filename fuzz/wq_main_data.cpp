// Fuzz target: the numbers of the roulette table's main script (its "Data"
// chunk). A script that reads gives times, frames and icon counts the table
// can use; anything else is refused with an error, never a crash.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "CRouletteClientView.h"
#include "corekit/gui/CResData.h"
#include "corekit/testing/ProcessGlobals.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string s_path = xTempFileName("wq_main_", ".xrs");
    if (!xWriteWholeFile(s_path, data, size))
        return 0;
    if (xMakeGlobals()) {
        CResData script;
        TWqScriptData numbers;
        if (script.Load(s_path.c_str()) && xWqReadScriptData(script, &numbers)) {
            const auto time = [](long ms) { return ms >= 0 && ms <= 60000; };
            if (!time(numbers.winWait) || !time(numbers.sayWait) || !time(numbers.spinStart)
                || numbers.panelFrames < 1 || numbers.iconWidth <= 0 || numbers.iconHeight <= 0
                || numbers.iconsMale < 0 || numbers.iconsFemale < 0 || numbers.iconsOther < 0)
                std::abort();
        }
    }
    xDestroyGlobals();
    std::remove(s_path.c_str());
    return 0;
}
