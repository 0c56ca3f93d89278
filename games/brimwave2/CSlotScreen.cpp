/*
 * Supplies CReels for kZw2Reels reels, otherwise the base class's own reels.
 */
#include "CSlotScreen.h"

#include "CReels.h"

std::unique_ptr<CReelAnimation> CSlotScreen::MakeReels(long count)
{
    if (count != kZw2Reels)
        return CMachineScreen::MakeReels(count);
    return std::make_unique<CReels>();
}
