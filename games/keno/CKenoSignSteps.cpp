#include "CKenoSignSteps.h"

#include "GameTables.h"
#include "corekit/xRandom.h"
#include "xKenoClock.h"

namespace {

struct TSweep {
    long start;
    long count;
    long stride;
    long increment;
    long end;
};

// The board is 8 rows of 10: index = row * 10 + column. A column sweep's
// last step starts one past the board's last column and so touches column 0
// again below its first row; a row sweep from the top ends on a step past
// the board that touches nothing. Both leave every number cleared.
constexpr TSweep kSweeps[CKenoSignSteps::kPatterns] = {
    { 0, 8, 10, 1, 10 },
    { 0, 10, 1, 10, 80 },
    { 9, 8, 10, -1, 0 },
    { 70, 10, 1, -10, 0 },
};

} // namespace

bool CKenoSignSteps::Due(uint32_t now)
{
    return !m_timed || xQkReached(now, m_next);
}

void CKenoSignSteps::StartSweep(long pattern)
{
    m_pattern = ((pattern % kPatterns) + kPatterns) % kPatterns;
    m_start = kSweeps[m_pattern].start;
    m_sweeping = true;
    m_timed = false;
}

long CKenoSignSteps::ClearStep(uint32_t now, uint32_t delay, const TSetState& setState, bool* started)
{
    if (started)
        *started = false;
    if (!m_sweeping) {
        StartSweep(static_cast<long>(xRand(kPatterns)));
        if (started)
            *started = true;
    }
    if (!Due(now))
        return 0;
    m_timed = true;
    m_next = now + delay;
    const TSweep& sweep = kSweeps[m_pattern];
    for (long k = 0; k < sweep.count; ++k) {
        const long index = m_start + k * sweep.stride;
        if (index >= 0 && index < static_cast<long>(kQkNumbers) && setState)
            setState(static_cast<unsigned long>(index), kStateNormal);
    }
    if (m_start == sweep.end) {
        m_sweeping = false;
        m_timed = false;
        return 1;
    }
    m_start += sweep.increment;
    return 0;
}

long CKenoSignSteps::RevealStep(uint32_t now, uint32_t delay, const CKenoNumbers& draw, const TSetState& setState)
{
    if (m_revealed >= draw.GetCount()) {
        m_revealed = 0;
        m_timed = false;
        return 1;
    }
    if (!Due(now))
        return 0;
    m_timed = true;
    m_next = now + delay;
    const uint32_t number = draw.Items()[m_revealed++];
    if (number >= 1 && number <= kQkNumbers && setState)
        setState(number - 1, kStateDrawn);
    if (m_revealed < draw.GetCount())
        return 0;
    m_revealed = 0;
    m_timed = false;
    return 1;
}

long CKenoSignSteps::Wait(uint32_t now, uint32_t ms)
{
    if (!m_waiting) {
        m_waiting = true;
        m_waitEnd = now + ms;
        return 0;
    }
    if (!xQkReached(now, m_waitEnd))
        return 0;
    m_waiting = false;
    return 1;
}

void CKenoSignSteps::Reset()
{
    m_sweeping = false;
    m_timed = false;
    m_revealed = 0;
    m_waiting = false;
}
