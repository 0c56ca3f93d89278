#pragma once
// The three reels of one pirate slot machine: the shared reel animation
// (a strip of turning frames, coming to rest on the stop the server chose,
// reporting to the screen by event number) with the pirate slot's three
// reels.

#include "GameTables.h"
#include "common/game/machine/CReelAnimation.h"

class CReels : public CReelAnimation {
public:
    CReels()
        : CReelAnimation(kZw2Reels)
    {
    }
};
