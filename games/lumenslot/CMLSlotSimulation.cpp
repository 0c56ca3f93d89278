/*
 * Plays single hands on the reel handler and adds up their returns and hand classes.
 */
#include "CMLSlotSimulation.h"

CMLSlotSimulation::CMLSlotSimulation(const TQ7ReelData& data, long bet, TQ7Strategy strategy)
    : m_bet(bet)
    , m_strategy(std::move(strategy))
{
    m_reels.Init(data, m_calc, m_draw);
}

void CMLSlotSimulation::PlayHand()
{
    m_reels.ClearReelHolds();
    m_reels.SpinReels(true, m_draw);
    long cards[kQ7Reels];
    m_reels.Cards(cards);
    const long holds = m_strategy(cards);
    // An answer of 18 (bits 1 and 4) holds the second and fifth reels.
    for (long reel = 0; reel < kQ7Reels; ++reel)
        m_reels.SetReelHold(reel, (holds >> reel) & 1);
    m_reels.SpinReels(false, m_draw);
    m_reels.EvaluateReels(m_bet);
    // The bet must not be zero; a pay of 15 at bet 5 adds 3.0.
    m_sums.Add(static_cast<double>(m_reels.Pay()) / static_cast<double>(m_bet));
    ++m_classes[m_reels.HandClass()];
}
