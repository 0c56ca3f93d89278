#pragma once
// The prize of the pirate slot's bonus game: the picture of the won bonus
// (a coin, a sack, a small chest or a big chest, bonus ids 1 to 4) that
// flies across the machine's screen, lands, opens and stays open for the
// script's pause. The flight and the landing are frame animations of the
// machine's script; the item gives the bonus game's show its steps.

#include <vector>

#include "CZw2Show.h"

class CFlyingBonusItem {
public:
    explicit CFlyingBonusItem(long bonusId)
        : m_bonusId(bonusId)
    {
    }

    // Bonus ids 1 to 4 fly; any other has no picture.
    bool IsValid() const { return m_bonusId >= 1 && m_bonusId <= 4; }
    long GetBonusId() const { return m_bonusId; }
    // The animations of the item's flight and of its landing (opened).
    long FlyAnimation() const { return kZw2AnimFly + m_bonusId - 1; }
    long LandAnimation() const { return kZw2AnimLand + m_bonusId - 1; }

    // The flight: the item flies to its place and is taken off.
    std::vector<TZw2Step> FlightSteps() const;
    // The landing: the opened item, shown for `pauseMs` after it has
    // landed, then taken off.
    std::vector<TZw2Step> LandingSteps(long pauseMs) const;

private:
    long m_bonusId;
};
