#include "CKenoCard.h"

#include <algorithm>

void CKenoCard::Setup(long frames, uint32_t frameMs)
{
    m_frames = std::max(1L, frames);
    m_frameMs = std::max<uint32_t>(1, frameMs);
}

long CKenoCard::Steps(uint32_t now) const
{
    if (!m_animated)
        return m_frames;
    // Unsigned difference: right across the clock's wrap.
    const uint32_t elapsed = now - m_from;
    return static_cast<long>(std::min<uint32_t>(elapsed / m_frameMs, static_cast<uint32_t>(m_frames)));
}

long CKenoCard::Frame(uint32_t now) const
{
    const long steps = Steps(now);
    if (m_taken)
        return std::min(steps, m_frames - 1);
    const long frame = m_frames - 1 - steps;
    return frame < 0 ? -1 : frame;
}

bool CKenoCard::IsRunning(uint32_t now) const
{
    return Steps(now) < (m_taken ? m_frames - 1 : m_frames);
}

void CKenoCard::Show(bool taken, bool animated, uint32_t now)
{
    if (taken == m_taken)
        return;
    const long shown = Frame(now);
    m_taken = taken;
    m_animated = animated;
    if (!animated)
        return;
    // The run goes on from the frame on show, as if it had begun so many
    // frames ago; a card that was gone begins at its first frame.
    const long done = taken ? std::max(0L, shown) : m_frames - 1 - shown;
    m_from = now - static_cast<uint32_t>(done) * m_frameMs;
}
