#pragma once
// The five reels of one poker reel machine, the pay table and the valuation
// of the cards they show. Every reel plays the one strip of the machine's
// data; a reel stands at a stop and may be held, which keeps its stop on the
// next spin. The first spin of a round may stop a reel anywhere; on the
// second every reel that is not held moves to another stop, drawn evenly
// from the others (one draw, no redraws: a strip of two stops moves too).

#include "GameTables.h"
#include "common/game/machine/CReelServerTable.h"
#include "xLumenSlotScript.h"

class CMLSlotHandCalc;

class CMLSlotReel {
public:
    void SetStrip(const std::vector<long>* strip) { m_strip = strip; }
    long Size() const { return m_strip ? static_cast<long>(m_strip->size()) : 0; }
    // The card at a stop (taken modulo the strip's size); -1 without a strip.
    long SymbolAt(long stop) const;
    long Symbol() const { return SymbolAt(m_stop); }
    // A new stop from `draw` (0 to stops - 1) unless the reel is held; without
    // anyStop, a stop other than the present one.
    void PickStop(bool anyStop, long reel, const TStopDraw& draw);

    long GetStop() const { return m_stop; }
    void SetStop(long stop) { m_stop = stop; }
    long GetHold() const { return m_hold; }
    void SetHold(long hold) { m_hold = hold ? 1 : 0; }
    long FlipHold() { return m_hold = m_hold ? 0 : 1; }

private:
    const std::vector<long>* m_strip = nullptr;
    long m_stop = 0;
    long m_hold = 0;
};

class CMLSlotReelHandler {
public:
    // Keeps the data and the evaluator (both outlive the handler) and makes
    // a first spin that may stop anywhere.
    void Init(const TQ7ReelData& data, CMLSlotHandCalc& evaluator, const TStopDraw& draw);

    void SpinReels(bool anyStop, const TStopDraw& draw);
    // Values the five cards at the reels' stops for a bet of 1 to 5 coins:
    // the class, and the pay of the table for it.
    void EvaluateReels(long coins);
    long HandClass() const { return m_class; }
    long Pay() const { return m_pay; }

    // The cards at the reels' stops.
    void Cards(long* ids) const;
    void GetStops(long* stops) const;
    // Sets stops (each within the strip; 0 when one is not).
    void SetStops(const long* stops);
    // Five random stop delays, each below the data's bound, reel 1 first.
    void DrawDelays(long* delays) const;

    bool IsReelHeld(long reel) const { return reel >= 0 && reel < kQ7Reels && m_reels[reel].GetHold(); }
    void SetReelHold(long reel, long hold);
    void ClearReelHolds();
    // The reel's new hold flag (0 for a reel outside 0 to 4).
    long ToggleReelHold(long reel);

    const TQ7ReelData* Data() const { return m_data; }

private:
    const TQ7ReelData* m_data = nullptr;
    CMLSlotHandCalc* m_evaluator = nullptr;
    CMLSlotReel m_reels[kQ7Reels];
    long m_class = 0;
    long m_pay = 0;
};
