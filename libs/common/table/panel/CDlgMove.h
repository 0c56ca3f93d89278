#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// Slides windows to target positions in equal steps, one step every 20 ms
// (the table panel's dialogs, the client's windows). The windows are the
// caller's; a window must outlive its move or be dropped first (Drop, Exit).

#include <vector>

#include "corekit/ansi/CTimer.h"

class CWindowBase;

class CDlgMove : public CTimer {
public:
    static constexpr unsigned long kInterval = 20; // ms a step

    CDlgMove() = default;
    ~CDlgMove() override;

    // Drops a pending move of the window; 0 when the window already stands at
    // (x, y) or is null; else adds a move of (target - current) / steps per
    // axis a step (steps below 1 count as 1) and starts the timer with the
    // first move; 1.
    long MoveWindow(CWindowBase* window, long x, long y, long steps);
    // Drops the window's pending move, if any.
    void Drop(CWindowBase* window);
    // Drops every move and stops the timer; 1.
    long Exit();

    long GetMoveCount() const { return static_cast<long>(m_moves.size()); }
    bool IsMoving(const CWindowBase* window) const;

    void TimerHandler(unsigned long interval) override;

private:
    struct TMove {
        CWindowBase* window;
        double stepX;
        double stepY;
        double x;
        double y;
        long targetX;
        long targetY;
    };
    std::vector<TMove> m_moves;
};

COMMON_PUBLIC_END
