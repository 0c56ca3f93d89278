#include "CX3QReels.h"

#include "common/game/machine/CMachinePartOwner.h"
#include "corekit/gui/CResData.h"

namespace {

// The longs of an item; 0 when it is missing or shorter.
long ReadLongs(CResData* script, const char* item, long* values, long count)
{
    if (!script->FindItem(item) || script->GetNumStrings() < count)
        return 0;
    for (long i = 0; i < count; ++i)
        if (!script->GetLong(i, &values[i]))
            return 0;
    return 1;
}

} // namespace

long CX3QReels::Create(CMachinePartOwner* owner, CResData* script)
{
    SetOwner(owner);
    if (!owner || !script || !owner->GetPartDialog() || !script->EnterDataChunk())
        return 0;
    long spin[2] = {};
    long middle[2 * kReels] = {};
    long left[2 * kReels] = {};
    long right[2 * kReels] = {};
    const long read = ReadLongs(script, "ReelsSpinData", spin, 2) && ReadLongs(script, "ReelsData", middle, 2 * kReels)
        && ReadLongs(script, "ReelsLeftData", left, 2 * kReels)
        && ReadLongs(script, "ReelsRightData", right, 2 * kReels);
    if (!script->ExitDataChunk() || !read || !SetIntervals(spin[0], spin[1]))
        return 0;
    struct TPictures {
        long reel;
        long view;
        const char* moving;
        const char* resting;
        const long* places;
    };
    const TPictures pictures[] = {
        { 0, kViewOwn, "Reel_Moving_Anim", "Reel_Stop_Anim", middle },
        { 1, kViewOwn, "Reel_Moving_Anim", "Reel_Stop_Anim", middle },
        { 2, kViewOwn, "Reel_Moving_Anim", "Reel_Stop_Anim", middle },
        { 3, kViewOwn, "Reel_Moving_Anim", "Reel_Stop_Anim", middle },
        // What the window shows of the neighbours: the left one's fourth
        // reel, the right one's first two.
        { 3, kViewLeft, "Reel_Left_Moving_Anim", "Reel_Left_Stop_Anim", left },
        { 0, kViewRight, "Reel_Right_Moving_Anim", "Reel_Right_Stop_Anim", right },
        { 1, kViewRight, "Reel_Right_Moving_Anim", "Reel_Right_Stop_Anim", right },
    };
    // Every picture is tried, so that one missing leaves no other unmade.
    long made = 1;
    for (const TPictures& p : pictures)
        if (!MakePictures(p.reel, p.view, script, p.moving, p.resting, p.places[2 * p.reel], p.places[2 * p.reel + 1]))
            made = 0;
    return made;
}
