#pragma once
// The picture of one three-reel slot machine: the shared machine screen
// (counters, lamps, logo, coins, cash-out) with the slot's own reels
// (CVZReels). The four-reel slot and video poker take the same screen with
// lamps of their own.

#include <memory>

#include "common/game/machine/CMachineScreen.h"

class CVZScreen : public CMachineScreen {
public:
    using CMachineScreen::CMachineScreen;

protected:
    std::unique_ptr<CReelAnimation> MakeReels(long count) override;
};
