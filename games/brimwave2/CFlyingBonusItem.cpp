/*
 * Builds the show steps for a bonus item's flight and landing: each list plays an animation and
 * finally stops it, and an invalid item gives an empty list.
 */
#include "CFlyingBonusItem.h"

#include "common/game/machine/CAnimationControl.h"

std::vector<TZw2Step> CFlyingBonusItem::FlightSteps() const
{
    if (!IsValid())
        return {};
    return { { EZw2Step::Play, FlyAnimation(), CAnimationControl::kStyleForward },
        { EZw2Step::Stop, FlyAnimation(), 0 } };
}

std::vector<TZw2Step> CFlyingBonusItem::LandingSteps(long pauseMs) const
{
    if (!IsValid())
        return {};
    return { { EZw2Step::Play, LandAnimation(), CAnimationControl::kStyleForward },
        { EZw2Step::Wait, 0, pauseMs }, { EZw2Step::Stop, LandAnimation(), 0 } };
}
