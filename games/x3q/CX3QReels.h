#pragma once
// The four reels of one four-reel slot machine. The machine in the middle
// of the window shows its four reels; its neighbours stand half outside the
// window, so the left one shows only its fourth reel and the right one its
// first two, each from a strip picture drawn for that side. Every picture
// of a reel follows its frame, so a neighbour's spin turns and stops what
// is left of his reels in view.
//
// Script items of the "Data" chunk:
//   "ReelsSpinData"   spin interval (ms), stop interval (ms)
//   "ReelsData"       x, y of reels 1 to 4 on the middle place, then two
//                     further longs (not used)
//   "ReelsLeftData"   x, y of reels 1 to 4 in the left view, of which
//                     reel 4's are used
//   "ReelsRightData"  x, y of reels 1 to 4 in the right view, of which
//                     reels 1 and 2's are used
//   "Reel_Stop_Anim", "Reel_Moving_Anim"             the middle place's strip
//   "Reel_Left_Stop_Anim", "Reel_Left_Moving_Anim"   the left view's strip
//   "Reel_Right_Stop_Anim", "Reel_Right_Moving_Anim" the right view's strip
// (CAnimationControl items, the strip at rest and in motion.)

#include "GameTables.h"
#include "common/game/machine/CReelAnimation.h"

class CX3QReels : public CReelAnimation {
public:
    static constexpr long kReels = kX3qReels;

    CX3QReels()
        : CReelAnimation(kReels)
    {
        // A machine restored by a replay shows its last win from the
        // reels' report, as after a spin that was watched.
        SetReportWhenReplayed(1);
    }

    // 1, or 0 when the chunk or an item cannot be read or a picture cannot
    // be made.
    long Create(CMachinePartOwner* owner, CResData* script) override;
};
