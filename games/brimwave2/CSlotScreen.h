#pragma once
// Everything one pirate slot machine shows: the shared machine screen (its
// counters, lamps, coins, cash-out and frame animations) with the pirate
// slot's reels (CReels). The machine (CClientMachine) owns the screen and
// plays its sequences, the pay table (CPaytable) and the flying bonus
// item (CFlyingBonusItem) on it.

#include <memory>

#include "common/game/machine/CMachineScreen.h"

class CSlotScreen : public CMachineScreen {
public:
    using CMachineScreen::CMachineScreen;

protected:
    std::unique_ptr<CReelAnimation> MakeReels(long count) override;
};
