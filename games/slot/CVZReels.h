#pragma once
// The three reels of one three-reel slot machine: the shared reel
// animation with three reels. Kept as a class of its own so that the
// machine's screen makes the slot's reels by name.

#include "GameTables.h"
#include "common/game/machine/CReelAnimation.h"

class CVZReels : public CReelAnimation {
public:
    CVZReels()
        : CReelAnimation(kVzReels)
    {
    }
};
