// Fuzz target: the numbers of the poker reel machine's main script: the
// digit counters' items, the cash-out's items, the animations' items, the
// panel chips' values and the reel strip's item with its suit pictures. A
// script that reads gives counters, coins, animations, chips and a strip
// the window can draw; anything else is refused, never a crash.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "CAnimation.h"
#include "CCashout.h"
#include "MLSLOTCOUNTER.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/gui/CResData.h"
#include "corekit/testing/ProcessGlobals.h"
#include "xLumenSlotReelStrip.h"
#include "xLumenSlotScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string s_path = xTempFileName("q7_main_", ".xrs");
    if (!xWriteWholeFile(s_path, data, size))
        return 0;
    if (xMakeGlobals()) {
        CResData script;
        if (script.Load(s_path.c_str())) {
            for (long base : { 12000L, 12010L }) {
                for (long counter = 0; counter < 3; ++counter) {
                    const long id = base + 3 * counter;
                    const char* names[3] = { script.GetResString(id, nullptr), script.GetResString(id + 1, nullptr),
                        script.GetResString(id + 2, nullptr) };
                    if (!names[0] || !names[1] || !names[2])
                        continue;
                    const std::string first = names[0], second = names[1], third = names[2];
                    TQ7CounterItems items;
                    if (!xReadQ7CounterItems(script, first.c_str(), second.c_str(), third.c_str(), &items))
                        continue;
                    if (items.digits < 1 || items.digits > 9 || items.interval <= 0 || items.width <= 0
                        || items.height <= 0 || items.steps.empty() || items.steps.size() % 2 != 0)
                        std::abort();
                }
            }
            CCashout::TParams coins;
            std::string picture;
            if (CCashout::ReadItems(script, "CASHOUT", &coins, &picture)
                && (coins.frameWidth <= 0 || coins.frameHeight <= 0 || coins.frameCount <= 0
                    || coins.framesPerRow <= 0 || coins.fallSpeed <= 0 || coins.coinDelayMin <= 0
                    || coins.coinDelayMax < coins.coinDelayMin || picture.size() > 260))
                std::abort();
            // The animations: frames that lie inside their picture, or refused.
            for (long id : { 12100L, 12101L, 12109L, 12110L, 12111L, 12112L, 12120L }) {
                const char* name = script.GetResString(id, nullptr);
                if (!name)
                    continue;
                const std::string item = name;
                CAnimation::TItem animation;
                if (!CAnimation::ReadItem(script, item.c_str(), &animation))
                    continue;
                CBitmap* frames = script.GetBm(animation.picture.c_str());
                if (!frames || animation.control <= 0 || animation.delay <= 0 || animation.count < 1
                    || animation.count > animation.perRow * animation.rows
                    || animation.perRow * animation.width > static_cast<long>(frames->width)
                    || animation.rows * animation.height > static_cast<long>(frames->height))
                    std::abort();
            }
            // The chips: four rising amounts above nothing, or refused.
            float chips[kQ7Chips] = {};
            if (script.EnterDataChunk()) {
                if (xReadMachineChipValues(script, "fuzz:", chips))
                    for (long i = 0; i < kQ7Chips; ++i)
                        if (!(chips[i] > 0) || chips[i] > kMachineMaxChipValue || (i > 0 && !(chips[i] > chips[i - 1])))
                            std::abort();
                script.ExitDataChunk();
            }
            const std::vector<long> cards = { 0, 12, 13, 25, 26, 38, 39, 51 };
            std::unique_ptr<CBitmap> strip;
            long height = 0;
            if (xCreateQ7ReelStrip(&script, cards, &strip, &height)
                && (!strip || height <= 0
                    || static_cast<long>(strip->height) != (static_cast<long>(cards.size()) + 3) * height))
                std::abort();
        }
    }
    xDestroyGlobals();
    std::remove(s_path.c_str());
    return 0;
}
