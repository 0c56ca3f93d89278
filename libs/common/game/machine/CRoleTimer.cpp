#include "common/game/machine/CRoleTimer.h"

long CRoleTimer::Start(unsigned long ms)
{
    Stop();
    if (ms == 0 || !AddTimer(ms))
        return 0;
    m_interval = ms;
    return 1;
}

void CRoleTimer::Stop()
{
    if (m_interval != 0)
        RemoveTimer(m_interval);
    m_interval = 0;
}

void CRoleTimer::TimerHandler(unsigned long interval)
{
    // A tick still queued for a subscription that was replaced is not the
    // role's any more.
    if (interval != m_interval || m_interval == 0)
        return;
    if (m_tick)
        m_tick();
}

bool CRoleTimer::EndsRest(unsigned long /*interval*/) const
{
    return m_endsRest;
}
