/*
 * Slides windows by keeping a list of moves and taking every one a step further at each timer
 * tick. MoveWindow enters a move and starts the timer with the first; TimerHandler takes out
 * finished moves and stops the timer when none is left.
 */
#include "common/table/panel/CDlgMove.h"

#include <algorithm>

#include "corekit/gui/CWindowBase.h"

CDlgMove::~CDlgMove()
{
    Exit();
}

long CDlgMove::MoveWindow(CWindowBase* window, long x, long y, long steps)
{
    if (!window)
        return 0;
    // One window has one move at most; the new one starts from where the window stands now.
    Drop(window);
    long cx = 0, cy = 0;
    window->GetPos(cx, cy);
    if (cx == x && cy == y) {
        if (m_moves.empty())
            RemoveTimer(kInterval);
        return 0;
    }
    if (steps < 1)
        steps = 1;
    const double n = static_cast<double>(steps);
    m_moves.push_back({ window, static_cast<double>(x - cx) / n, static_cast<double>(y - cy) / n,
                        static_cast<double>(cx), static_cast<double>(cy), x, y });
    if (m_moves.size() == 1)
        AddTimer(kInterval);
    return 1;
}

// Leaves the timer running even when the list becomes empty; the next tick stops it.
void CDlgMove::Drop(CWindowBase* window)
{
    std::erase_if(m_moves, [window](const TMove& m) { return m.window == window; });
}

bool CDlgMove::IsMoving(const CWindowBase* window) const
{
    return std::any_of(m_moves.begin(), m_moves.end(), [window](const TMove& m) { return m.window == window; });
}

long CDlgMove::Exit()
{
    m_moves.clear();
    RemoveTimer(kInterval);
    return 1;
}

namespace {

// Whether next has reached or gone beyond target, moving by step.
bool Passed(double next, double step, long target)
{
    const double t = static_cast<double>(target);
    return (step > 0 && next >= t) || (step < 0 && next <= t);
}

} // namespace

void CDlgMove::TimerHandler(unsigned long interval)
{
    if (interval != kInterval)
        return;
    for (size_t i = 0; i < m_moves.size();) {
        TMove& m = m_moves[i];
        const double nx = m.x + m.stepX;
        const double ny = m.y + m.stepY;
        // Both axes need the same number of steps, so the first to arrive ends the move, and
        // rounding cannot leave the window beside its target. An axis with step 0 does not count
        // as arrived.
        if (Passed(nx, m.stepX, m.targetX) || Passed(ny, m.stepY, m.targetY)) {
            m.window->SetPos(m.targetX, m.targetY);
            m_moves.erase(m_moves.begin() + static_cast<long>(i));
            // The erase has moved the next entry to index i, so i stays.
            continue;
        }
        m.x = nx;
        m.y = ny;
        m.window->SetPos(static_cast<long>(nx), static_cast<long>(ny));
        ++i;
    }
    if (m_moves.empty())
        RemoveTimer(kInterval);
}
