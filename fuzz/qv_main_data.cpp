// Fuzz target: the numbers of the pai gow table's main script (its "Data"
// chunk). A script that reads gives numbers the table can use; anything
// else is refused with an error, never a crash.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "CPaigowClientData.h"
#include "corekit/gui/CResData.h"
#include "corekit/testing/ProcessGlobals.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string s_path = xTempFileName("qv_main_", ".xrs");
    if (!xWriteWholeFile(s_path, data, size))
        return 0;
    if (xMakeGlobals()) {
        CResData script;
        TQvTableData numbers;
        if (script.Load(s_path.c_str()) && xQvReadTableData(script, &numbers)) {
            if (numbers.cardWidth <= 0 || numbers.chipXSize <= 0 || numbers.panelAnimFrames < 1
                || numbers.playerStartPosition >= static_cast<unsigned long>(kQvViews))
                std::abort();
            for (long pocket : numbers.pocketZOrder)
                if (pocket < 0 || pocket >= kQvPockets)
                    std::abort();
        }
    }
    xDestroyGlobals();
    std::remove(s_path.c_str());
    return 0;
}
