// Fuzz target: the numbers of the blackjack table's main script (its "Data"
// chunk). A script that reads gives numbers the table can use; anything
// else is refused with an error, never a crash.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "CBlackJackClientView.h"
#include "corekit/gui/CResData.h"
#include "corekit/testing/ProcessGlobals.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string s_path = xTempFileName("qj_main_", ".xrs");
    if (!xWriteWholeFile(s_path, data, size))
        return 0;
    if (xMakeGlobals()) {
        CResData script;
        TQjViewData numbers;
        if (script.Load(s_path.c_str()) && xQjReadViewData(script, &numbers)) {
            if (numbers.maxCardsInPocket < 2 || numbers.maxCardsInPocket > 21 || numbers.numPockets < 16
                || numbers.maxNumHands < 1 || numbers.maxNumHands > 5 || numbers.chipXSize <= 0
                || numbers.clearCoords.size() != static_cast<size_t>(4 * numbers.numClearAreas))
                std::abort();
        }
    }
    xDestroyGlobals();
    std::remove(s_path.c_str());
    return 0;
}
