/*
 * Moves the reels along one shared strip, and values the symbols they stop on as a hand and its
 * pay. Init must come first, since it lends the strip and pay data to the handler, which keeps
 * only pointers to them. After that a spin picks the stops, holds keep single reels out of it, and
 * EvaluateReels reads the result for a number of coins.
 */
#include "CMLSlotReelHandler.h"

#include "CMLSlotHandCalc.h"
#include "corekit/xRandom.h"

namespace {

// A caller's draw replaces the random source; a stop it returns outside 0 to stops - 1 becomes 0.
long Draw(const TStopDraw& draw, long reel, long stops)
{
    if (stops <= 0)
        return 0;
    if (!draw)
        return static_cast<long>(xRand(static_cast<uint32_t>(stops)));
    const long stop = draw(reel, stops);
    return stop >= 0 && stop < stops ? stop : 0;
}

} // namespace

long CMLSlotReel::SymbolAt(long stop) const
{
    const long size = Size();
    if (size <= 0)
        return -1;
    stop %= size;
    // The remainder of a negative stop is negative or 0 in C++: with 20 stops, -1 stays -1 and
    // becomes 19 here.
    if (stop < 0)
        stop += size;
    return (*m_strip)[static_cast<size_t>(stop)];
}

void CMLSlotReel::PickStop(bool anyStop, long reel, const TStopDraw& draw)
{
    const long size = Size();
    if (m_hold || size <= 0)
        return;
    if (anyStop || size < 2) {
        m_stop = Draw(draw, reel, size);
        return;
    }
    // One of the other stops, each as likely: the present stop is skipped.
    const long other = Draw(draw, reel, size - 1);
    // With 5 stops and the reel at 3, the draw gives 0 to 3: 0, 1 and 2 stand, and 3 becomes 4.
    m_stop = other >= m_stop ? other + 1 : other;
}

void CMLSlotReelHandler::Init(const TQ7ReelData& data, CMLSlotHandCalc& evaluator, const TStopDraw& draw)
{
    m_data = &data;
    m_evaluator = &evaluator;
    // Holds are cleared and strips set before the spin, because PickStop leaves a held or empty
    // reel where it is.
    for (CMLSlotReel& reel : m_reels) {
        reel.SetStrip(&data.strip);
        reel.SetStop(0);
        reel.SetHold(0);
    }
    m_class = 0;
    m_pay = 0;
    // A new reel stands at stop 0 and moves to another.
    SpinReels(false, draw);
}

void CMLSlotReelHandler::SpinReels(bool anyStop, const TStopDraw& draw)
{
    for (long reel = 0; reel < kQ7Reels; ++reel)
        m_reels[reel].PickStop(anyStop, reel, draw);
}

void CMLSlotReelHandler::Cards(long* ids) const
{
    for (long reel = 0; reel < kQ7Reels; ++reel)
        ids[reel] = m_reels[reel].Symbol();
}

void CMLSlotReelHandler::EvaluateReels(long coins)
{
    // Class and pay are cleared first, so a refused call leaves no earlier result behind.
    m_class = 0;
    m_pay = 0;
    if (!m_data || !m_evaluator || coins < 1 || coins > kQ7MaxBet)
        return;
    cardarray cards[kQ7Reels];
    for (long reel = 0; reel < kQ7Reels; ++reel) {
        const long id = m_reels[reel].Symbol();
        cards[reel].suit = static_cast<int32_t>(id / 13);
        cards[reel].value = static_cast<int32_t>(id % 13);
    }
    // The evaluator's BestHand comes to the same class by the same tests;
    // the classifier is asked directly, as the machine values millions of
    // hands in its simulation.
    long handClass = CMLSlotHandCalc::ClassifyCards(cards);
    if (handClass < 0 || handClass >= kQ7Classes)
        handClass = 0;
    m_class = handClass;
    // Pay rows count from 0, so a bet of 1 coin reads row 0.
    m_pay = m_data->pays[coins - 1][handClass];
}

void CMLSlotReelHandler::GetStops(long* stops) const
{
    for (long reel = 0; reel < kQ7Reels; ++reel)
        stops[reel] = m_reels[reel].GetStop();
}

void CMLSlotReelHandler::SetStops(const long* stops)
{
    for (long reel = 0; reel < kQ7Reels; ++reel) {
        const long size = m_reels[reel].Size();
        // A stop that does not fit this reel's strip falls back to 0.
        m_reels[reel].SetStop(stops[reel] >= 0 && stops[reel] < size ? stops[reel] : 0);
    }
}

void CMLSlotReelHandler::DrawDelays(long* delays) const
{
    // Without data or with a bound of 0, every delay is 0. The delays do not go through a caller's
    // draw.
    const long bound = m_data ? m_data->reelDelay : 0;
    for (long reel = 0; reel < kQ7Reels; ++reel)
        delays[reel] = bound > 0 ? static_cast<long>(xRand(static_cast<uint32_t>(bound))) : 0;
}

void CMLSlotReelHandler::SetReelHold(long reel, long hold)
{
    if (reel >= 0 && reel < kQ7Reels)
        m_reels[reel].SetHold(hold);
}

void CMLSlotReelHandler::ClearReelHolds()
{
    for (CMLSlotReel& reel : m_reels)
        reel.SetHold(0);
}

long CMLSlotReelHandler::ToggleReelHold(long reel)
{
    return reel >= 0 && reel < kQ7Reels ? m_reels[reel].FlipHold() : 0;
}
