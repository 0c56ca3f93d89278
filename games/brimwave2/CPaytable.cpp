/*
 * Shows the three panels by a row count that a timer raises or lowers. m_state says which panel
 * moves and which way, m_mode which sequence it serves, and Step reads both to choose what follows
 * once a panel is full or gone. The public calls set these two and see that the step timer runs;
 * the end of a sequence goes out through the site's report. Create has to come first, as it
 * supplies the figures and the site.
 */
#include "CPaytable.h"

#include <algorithm>

CPaytable::CPaytable()
{
    m_step.SetTick([this] { Step(); });
    m_pause.SetTick([this] { PauseOver(); });
    // AllOff also stops m_start itself, so the delay runs out once and only the step timer is
    // left.
    m_start.SetTick([this] {
        AllOff();
        m_step.Start(static_cast<unsigned long>(m_figures.stepMs));
    });
}

CPaytable::~CPaytable()
{
    AllOff();
}

long CPaytable::Create(const TZw2PaytableFigures& figures, TSite site)
{
    // Checked before anything is stored, so a refused Create leaves the former figures and site in
    // place. A speed of 0 would make a roll that never ends, and SetRows needs full heights that
    // are not below 0 for its clamp.
    if (figures.stepMs < 1 || figures.reelSpeed < 1 || figures.bonusSpeed < 1 || figures.titleSpeed < 1
        || figures.pauseMs < 1)
        return 0;
    for (long full : figures.full)
        if (full < 1)
            return 0;
    m_figures = figures;
    m_site = std::move(site);
    m_mode = kIdle;
    m_state = kTitleDown;
    m_height = 1;
    SetRows(kZw2PanelReel, 0);
    SetRows(kZw2PanelBonus, 0);
    SetRows(kZw2PanelTitle, 1);
    return 1;
}

void CPaytable::AllOff()
{
    m_step.Stop();
    m_pause.Stop();
    m_start.Stop();
}

void CPaytable::Stop()
{
    AllOff();
}

void CPaytable::SetRows(long panel, long rows)
{
    rows = std::clamp(rows, 0L, m_figures.full[panel]);
    // The site hears only of a changed count, so callers may set the same rows again.
    if (m_rows[panel] == rows)
        return;
    m_rows[panel] = rows;
    if (m_site.setPanel)
        m_site.setPanel(panel, rows);
}

long CPaytable::PanelOf(long state)
{
    switch (state) {
    case kBonusUp:
    case kBonusDown:
        return kZw2PanelBonus;
    case kTitleDown:
    case kTitleUp:
        return kZw2PanelTitle;
    // kStands counts as the reels' panel even while another one shows. A Switch out of it would
    // therefore not hide the bonus panel, which is why EndBonusGame names its panel to RollUp.
    default:
        return kZw2PanelReel;
    }
}

long CPaytable::Change(long state) const
{
    switch (state) {
    case kReelDown:
        return m_figures.reelSpeed;
    case kReelUp:
        return -m_figures.reelSpeed;
    case kBonusUp:
        return -m_figures.bonusSpeed;
    case kBonusDown:
        return m_figures.bonusSpeed;
    case kTitleDown:
        return m_figures.titleSpeed;
    case kTitleUp:
        return -m_figures.titleSpeed;
    default:
        return 0;
    }
}

// Finds the panel to hide from the old m_state, so it must run before that is overwritten. A mere
// change of direction keeps the rows.
void CPaytable::Switch(long state)
{
    const long from = PanelOf(m_state);
    const long to = PanelOf(state);
    if (from != to) {
        SetRows(from, 0);
        SetRows(to, 1);
    }
    m_state = state;
}

void CPaytable::Pause()
{
    m_step.Stop();
    m_pause.Start(static_cast<unsigned long>(m_figures.pauseMs));
}

void CPaytable::PauseOver()
{
    m_pause.Stop();
    // Only a full reels' panel or a full title pauses, so two outcomes are enough.
    Switch(m_state == kReelDown ? kReelUp : kTitleUp);
    m_step.Start(static_cast<unsigned long>(m_figures.stepMs));
}

// One tick of the roll. With the default figures a panel coming down from height 1 goes to 9, 17
// and so on; the fifteenth step gives 121, which is cut to the full 120. Going up it loses 8 a
// step and reaches 0 after fifteen.
void CPaytable::Step()
{
    const long moved = PanelOf(m_state);
    m_height += Change(m_state);
    const long full = m_figures.full[moved];
    // Sent last, when state and timers are settled: a receiver that starts the next sequence from
    // inside the call would otherwise have it overwritten here.
    long report = 0;
    if (m_height >= full && Change(m_state) > 0) {
        m_height = full;
        SetRows(moved, full);
        if (m_state == kReelDown) {
            switch (m_mode) {
            case kEndBonus:
                m_state = kStands;
                m_step.Stop();
                report = kZw2PaytableBonusEnded;
                break;
            case kIdle:
                Pause();
                break;
            case kTaken:
                m_step.Stop();
                report = kZw2PaytableOccupied;
                break;
            case kBack:
                m_step.Stop();
                report = kZw2PaytableResumed;
                break;
            default:
                break;
            }
        } else if (m_state == kBonusDown) {
            m_state = kStands;
            m_step.Stop();
            report = kZw2PaytableBonusShown;
        } else if (m_state == kTitleDown) {
            Pause();
        }
    } else if (m_height <= 0) {
        if (m_state == kReelUp) {
            if (m_mode == kStartBonus) {
                Switch(kBonusDown);
            } else if (m_mode == kIdle) {
                Switch(kTitleDown);
            } else if (m_mode == kThreeY || m_mode == kFireworks) {
                // The reels' panel is gone: the show takes the place.
                SetRows(kZw2PanelReel, 0);
                SetRows(kZw2PanelTitle, 1);
                m_state = kStands;
                AllOff();
                if (m_site.report)
                    m_site.report(m_mode == kThreeY ? kZw2PaytableThreeYUp : kZw2PaytableFireworksUp);
                return;
            }
        } else if (m_state == kBonusUp || m_state == kTitleUp) {
            Switch(kReelDown);
        }
        // The new panel starts with one row; the height value goes on.
        if (PanelOf(m_state) == moved)
            SetRows(moved, 0);
    } else {
        SetRows(moved, m_height);
    }
    if (report && m_site.report)
        m_site.report(report);
}

void CPaytable::StartIdle()
{
    AllOff();
    m_mode = kIdle;
    m_state = kTitleDown;
    m_height = 1;
    SetRows(kZw2PanelReel, 0);
    SetRows(kZw2PanelBonus, 0);
    SetRows(kZw2PanelTitle, 1);
    // Without a chance function the delay is 0; the timer still gets at least 1 ms.
    m_startDelay = m_site.chance ? m_site.chance(6000) : 0;
    m_start.Start(std::max(1UL, m_startDelay));
}

void CPaytable::Occupy(long replaying)
{
    if (replaying) {
        AllOff();
        m_mode = kEndBonus;
        m_state = kStands;
        m_height = m_figures.full[kZw2PanelReel];
        SetRows(kZw2PanelTitle, 0);
        SetRows(kZw2PanelBonus, 0);
        SetRows(kZw2PanelReel, m_height);
        return;
    }
    m_mode = kTaken;
    const unsigned long step = static_cast<unsigned long>(m_figures.stepMs);
    switch (m_state) {
    case kReelDown:
        if (m_height >= m_figures.full[kZw2PanelReel]) {
            AllOff();
            if (m_site.report)
                m_site.report(kZw2PaytableOccupied);
        } else {
            KeepRolling();
        }
        break;
    case kReelUp:
        // Turned round where it stands: at a height of 64 the next step gives 72.
        m_state = kReelDown;
        KeepRolling();
        break;
    case kTitleUp:
        KeepRolling();
        break;
    case kStands:
        // The pause ends at once: the title rolls up, then the reels' panel
        // comes down.
        AllOff();
        Switch(kTitleUp);
        m_height = std::max(1L, m_rows[kZw2PanelTitle]);
        m_step.Start(step);
        break;
    case kTitleDown:
        AllOff();
        m_state = kTitleUp;
        // Rolls up from what shows: a title caught at 40 rows starts from 40.
        m_height = std::max(1L, m_rows[kZw2PanelTitle]);
        m_step.Start(step);
        break;
    default:
        break;
    }
}

void CPaytable::KeepRolling()
{
    // The machine's clearing stops every role wherever the panels stand:
    // the roll goes on from there.
    if (m_step.IsRunning())
        return;
    AllOff();
    m_step.Start(static_cast<unsigned long>(m_figures.stepMs));
}

void CPaytable::RollUp(long mode, long panel, long state)
{
    // From the rows the panel shows now, which may be part of it.
    AllOff();
    // A panel without rows starts at 0, so the first step already ends its roll and the sequence
    // moves on.
    m_height = m_rows[panel];
    m_state = state;
    m_mode = mode;
    m_step.Start(static_cast<unsigned long>(m_figures.stepMs));
}

void CPaytable::StartBonusGame()
{
    RollUp(kStartBonus);
}

void CPaytable::EndBonusGame()
{
    RollUp(kEndBonus, kZw2PanelBonus, kBonusUp);
}

void CPaytable::StartThreeY()
{
    RollUp(kThreeY);
}

void CPaytable::StartFireworks()
{
    RollUp(kFireworks);
}

void CPaytable::Resume()
{
    AllOff();
    Switch(kReelDown);
    m_height = std::max(0L, m_rows[kZw2PanelReel]);
    // Makes the full panel report kZw2PaytableResumed instead of kZw2PaytableOccupied.
    m_mode = kBack;
    m_step.Start(static_cast<unsigned long>(m_figures.stepMs));
}

void CPaytable::SetSeen(long seen)
{
    for (CRoleTimer* role : { &m_step, &m_pause, &m_start })
        role->SetEndsRest(seen != 0);
}
