#pragma once
// The pay table over the reels of a poker reel machine window: which of its
// parts are lit. It shows the column of the bet, blinks the row of a won
// hand and, after a win, slides in, chases a light along the bet columns
// three times, stops on the bet's column and blinks it before it hides.
// The amounts are part of the pay table's picture; this class decides what
// is shown and when, and its window draws it.
//
// Three timers: the slide-in delay, the win row's blink and the chase. The
// window (or a test) may also call the ticks itself.

#include "common/game/machine/CRoleTimer.h"

class CMLSlotPaytable {
public:
    static constexpr long kColumns = 5;
    static constexpr long kRows = 14; // win ids 1 to 14
    static constexpr long kChasePasses = 3;
    static constexpr long kBlinkToggles = 41;

    struct TDelays {
        unsigned long display = 500; // ms before the slide-in
        unsigned long winBlink = 300; // ms a blink of the win row
        unsigned long cycle = 80; // ms a step of the chase and the bet column's blink
    };

    CMLSlotPaytable();
    void SetDelays(const TDelays& delays) { m_delays = delays; }

    // animated: slide in after the display delay (not while replaying).
    void ShowPaytable(long show, long animated, long replaying = 0);
    void SetBet(long bet, long show);
    void SetWin(long winId, long animated, long replaying = 0);
    void Reset();

    void DisplayTick();
    void SlideDone();
    void WinBlinkTick();
    void CycleTick();

    long IsShown() const { return m_shown; }
    long IsSliding() const { return m_waitingForDelay || m_waitingForSlide; }
    long IsColumnLit(long column) const { return column >= 1 && column <= kColumns ? m_columns[column - 1] : 0; }
    long IsRowLit(long winId) const { return winId >= 1 && winId <= kRows ? m_rows[winId - 1] : 0; }
    long IsChasing() const { return m_chase.IsRunning(); }
    long IsBlinkingRow() const { return m_blink.IsRunning(); }
    long IsDisplayDelayRunning() const { return m_display.IsRunning(); }
    long GetBet() const { return m_bet; }
    long GetWinId() const { return m_winId; }

private:
    void StartWinEffects();
    void StopWinEffects();
    void HideColumns();

    TDelays m_delays;
    CRoleTimer m_display;
    CRoleTimer m_blink;
    CRoleTimer m_chase;
    long m_shown = 0;
    long m_bet = 0;
    long m_winId = 0;
    long m_waitingForDelay = 0;
    long m_waitingForSlide = 0;
    long m_position = 0;
    long m_passes = 0;
    long m_blinkCount = 0;
    long m_columns[kColumns] = {};
    long m_rows[kRows] = {};
};
