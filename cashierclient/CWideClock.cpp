/*
 * Sums unsigned 32-bit tick differences: a step from 0xFFFFFFF0 to 0x10 adds 32.
 */
#include "CWideClock.h"

#include "corekit/xClock.h"

CWideClock::CWideClock() : m_last(static_cast<uint32_t>(xGetTime())) { }

uint64_t CWideClock::Now()
{
    const uint32_t now = static_cast<uint32_t>(xGetTime());
    m_total += static_cast<uint32_t>(now - m_last);
    m_last = now;
    return m_total;
}
