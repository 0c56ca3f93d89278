#include "CVZScreen.h"

#include "CVZReels.h"
#include "corekit/xErrorf.h"

std::unique_ptr<CReelAnimation> CVZScreen::MakeReels(long count)
{
    // The slot always turns three reels; the count comes from its table's
    // spec and says the same.
    if (count != kVzReels)
        return CMachineScreen::MakeReels(count);
    return std::make_unique<CVZReels>();
}
