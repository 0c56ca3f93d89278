/*
 * Decides which columns and rows of the pay table are lit, driven by three timers. An animated win
 * passes from SetWin through the display delay and DisplayTick to SlideDone, which the window must
 * call before the row blinks and the chase runs. A win shown directly starts both at once, and the
 * chase ends by hiding the table.
 */
#include "CMLSlotPaytable.h"

CMLSlotPaytable::CMLSlotPaytable()
{
    m_display.SetTick([this] { DisplayTick(); });
    m_blink.SetTick([this] { WinBlinkTick(); });
    m_chase.SetTick([this] { CycleTick(); });
}

void CMLSlotPaytable::HideColumns()
{
    for (long& column : m_columns)
        column = 0;
}

void CMLSlotPaytable::StartWinEffects()
{
    if (m_winId <= 0)
        return;
    m_position = 0;
    m_passes = 0;
    m_blinkCount = 0;
    HideColumns();
    m_blink.Start(m_delays.winBlink);
    m_chase.Start(m_delays.cycle);
}

void CMLSlotPaytable::StopWinEffects()
{
    m_blink.Stop();
    m_chase.Stop();
    for (long& row : m_rows)
        row = 0;
    m_blinkCount = 0;
}

void CMLSlotPaytable::ShowPaytable(long show, long animated, long replaying)
{
    // Hiding cancels a pending slide and stops all three timers, but leaves m_bet and m_winId as
    // they are.
    if (!show) {
        m_shown = 0;
        m_waitingForDelay = 0;
        m_waitingForSlide = 0;
        StopWinEffects();
        HideColumns();
        m_display.Stop();
        return;
    }
    if (animated && !replaying) {
        // The picture under the table shows first; the table slides in later.
        m_waitingForDelay = 1;
        m_shown = 0;
        m_display.Start(m_delays.display);
        return;
    }
    m_shown = 1;
    if (m_winId > 0)
        m_blink.Start(m_delays.winBlink);
    HideColumns();
    if (m_bet >= 1 && m_bet <= kColumns)
        m_columns[m_bet - 1] = 1;
}

void CMLSlotPaytable::DisplayTick()
{
    m_display.Stop();
    m_waitingForDelay = 0;
    m_waitingForSlide = 1;
    m_shown = 1;
}

void CMLSlotPaytable::SlideDone()
{
    // A late or repeated call is ignored, so it cannot restart the effects.
    if (!m_waitingForSlide)
        return;
    m_waitingForSlide = 0;
    StartWinEffects();
}

void CMLSlotPaytable::WinBlinkTick()
{
    if (m_winId >= 1 && m_winId <= kRows)
        m_rows[m_winId - 1] = m_rows[m_winId - 1] ? 0 : 1;
}

void CMLSlotPaytable::CycleTick()
{
    // With bet 3, fifteen ticks make the three passes, two more light columns 1 and 2, and the
    // next reaches the bet's column. There the position stays while the column toggles.
    if (m_passes >= kChasePasses && m_position + 1 == m_bet) {
        if (m_blinkCount == 0)
            m_columns[(m_position + kColumns - 1) % kColumns] = 0;
        m_columns[m_position] = m_columns[m_position] ? 0 : 1;
        // The count is odd, so the last toggle leaves the column lit just before the table hides.
        if (++m_blinkCount >= kBlinkToggles) {
            m_blinkCount = 0;
            ShowPaytable(0, 0);
        }
        return;
    }
    m_columns[(m_position + kColumns - 1) % kColumns] = 0;
    m_columns[m_position] = 1;
    if (++m_position == kColumns) {
        m_position = 0;
        ++m_passes;
    }
}

void CMLSlotPaytable::SetBet(long bet, long show)
{
    m_bet = bet >= 0 && bet <= kColumns ? bet : 0;
    // The old win is cleared before ShowPaytable, which would start the row's blink again while
    // m_winId is set.
    if (m_winId > 0) {
        StopWinEffects();
        m_winId = 0;
    }
    if (!show) {
        ShowPaytable(0, 0);
        return;
    }
    if (!m_shown)
        ShowPaytable(1, 0);
    HideColumns();
    if (m_bet >= 1)
        m_columns[m_bet - 1] = 1;
}

void CMLSlotPaytable::SetWin(long winId, long animated, long replaying)
{
    m_winId = winId >= 0 && winId <= kRows ? winId : 0;
    if (m_winId > 0) {
        ShowPaytable(1, animated, replaying);
        // When animated, the effects wait for SlideDone.
        if (!animated || replaying)
            StartWinEffects();
    }
}

void CMLSlotPaytable::Reset()
{
    StopWinEffects();
    m_display.Stop();
    ShowPaytable(0, 0);
}
