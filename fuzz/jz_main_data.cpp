// Fuzz target: the numbers of the craps table's main script (its "Data"
// chunk). A script that reads gives numbers the view can draw with; anything
// else is refused with an error, never a crash.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "corekit/gui/CResData.h"
#include "corekit/testing/ProcessGlobals.h"
#include "xCrapsClientData.h"

// The input goes to a temporary file, is loaded as a script, and the numbers read from it are
// tested for positive sizes and speeds and for arrays whose lengths match their counts. A refused
// script passes without further tests. The globals are made and destroyed for each input, and the
// temporary file is removed at the end.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string s_path = xTempFileName("jz_main_", ".xrs");
    if (!xWriteWholeFile(s_path, data, size))
        return 0;
    if (xMakeGlobals()) {
        CResData script;
        TJzClientData numbers;
        if (script.Load(s_path.c_str()) && xJzReadClientData(script, &numbers)) {
            if (numbers.chipXSize <= 0 || numbers.chipYSize <= 0 || numbers.puckFrames < 2 || numbers.diceAnim[5] <= 0
                || numbers.diceAnim[6] <= 0)
                std::abort();
            // A NaN also fails the !(x > 0) form, where x <= 0 would let it through.
            if (numbers.chipRemoveSpeed < 1 || numbers.chipWinSpeed < 1 || numbers.chipComeSpeed < 1
                || numbers.chipDontComeSpeed < 1 || numbers.puckMoveSpeed < 1 || !(numbers.diceCollectTime > 0)
                || numbers.diceTypes.size() != static_cast<size_t>(kJzDiceTypes)
                || numbers.stickHeads.size() != static_cast<size_t>(6 * kJzViews)
                || numbers.stickShafts.size() != static_cast<size_t>(kJzViews)
                || numbers.clearCoords.size() != static_cast<size_t>(4 * numbers.clearAreas))
                std::abort();
            for (long style = 0; style < kJzShootStyles; ++style) {
                // The count is held to its range before it sizes the arrays, so a negative one is
                // not converted to size_t.
                const long count = numbers.pathCount[style];
                if (count < 1 || count > kJzMaxPaths || !(numbers.pathSpeed[style] > 0)
                    || numbers.paths[style].size() != static_cast<size_t>(3 * kJzPathPoints * count)
                    || numbers.pathSounds[style].size() != static_cast<size_t>(2 * kJzPathSoundMarks * count))
                    std::abort();
            }
        }
    }
    xDestroyGlobals();
    std::remove(s_path.c_str());
    return 0;
}
