// Fuzz target: the numbers and texts of the keno room's main script (its
// "Data" chunk and strings). A script that reads gives numbers and format
// texts the room can use; anything else is refused with an error, never a
// crash.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "corekit/gui/CResData.h"
#include "corekit/testing/ProcessGlobals.h"
#include "xKenoClientData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string s_path = xTempFileName("qk_main_", ".xrs");
    if (!xWriteWholeFile(s_path, data, size))
        return 0;
    if (xMakeGlobals()) {
        CResData script;
        TQkClientData numbers;
        if (script.Load(s_path.c_str()) && xQkReadClientData(script, &numbers)) {
            if (numbers.startPlayer < 0 || numbers.startPlayer >= kQkSeats || numbers.panelAnimFrames < 0
                || numbers.background > 255 || numbers.times.waitRoundEnd >= 60000
                || numbers.times.sign.updateDelay >= 60000 || numbers.ownBoard[0] < 0 || numbers.signBoard[1] < 0)
                std::abort();
            for (unsigned long colour : numbers.numberColours)
                if (colour > 255)
                    std::abort();
            for (long place : numbers.remoteBoards)
                if (place < 0 || place > 800)
                    std::abort();
            for (long place : numbers.cardPlaces)
                if (place < 0 || place > 800)
                    std::abort();
            for (long offset : numbers.scrollBackground)
                if (offset < -100 || offset > 100)
                    std::abort();
            if (numbers.cardFrames[0] <= 0 || numbers.cardFrames[1] <= 0 || numbers.cardFrames[2] <= 0
                || numbers.cardFrames[3] < 10)
                std::abort();
            if (numbers.iconWidth <= 0 || numbers.iconHeight <= 0 || numbers.iconsMale < 0 || numbers.iconsFemale < 0
                || numbers.iconsOther < 0)
                std::abort();
            if (!xQkFormatTakes(numbers.formats.payValue, "fs") || !xQkFormatTakes(numbers.formats.rounds, "ds")
                || !xQkFormatTakes(numbers.formats.bet, "f"))
                std::abort();
        }
    }
    xDestroyGlobals();
    std::remove(s_path.c_str());
    return 0;
}
