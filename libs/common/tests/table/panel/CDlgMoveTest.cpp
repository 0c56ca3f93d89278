/*
 * Checks that CDlgMove slides a window to its target in timed steps. MoveWindow registers a move,
 * the next timer pass only starts its clock, and each interval after that shifts the window by one
 * step, which is why the tests call xUpdateObjTimers once before the first Tick.
 */
#include <gtest/gtest.h>

#include "common/table/panel/CDlgMove.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CTimer.h"
#include "corekit/gui/CWindow.h"
#include "corekit/testing/TestGlobals.h"

namespace {

class CDlgMoveTest : public CGlobalsTest {
protected:
    void SetUp() override
    {
        CGlobalsTest::SetUp();
        m_window.Create(1, nullptr, 100, 600, 50, 50, 0);
        // The first timer pass only starts the clock of new subscriptions.
        xUpdateObjTimers();
    }
    void Tick()
    {
        FakeClock::Advance(CDlgMove::kInterval);
        xUpdateObjTimers();
    }
    long Y()
    {
        long x = 0, y = 0;
        m_window.GetPos(x, y);
        return y;
    }

    CWindow m_window;
    CDlgMove m_move;
};

TEST_F(CDlgMoveTest, AWindowSlidesInEqualStepsAndStopsOnItsTarget)
{
    ASSERT_EQ(m_move.MoveWindow(&m_window, 100, 490, 4), 1);
    xUpdateObjTimers();
    // 110 pixels in 4 steps are 27.5 each, with the fraction cut off for display only: 572.5 shows
    // as 572, yet the next step lands on 545.
    const long expected[] = { 572, 545, 517, 490 };
    for (long y : expected) {
        Tick();
        EXPECT_EQ(Y(), y);
    }
    EXPECT_EQ(m_move.GetMoveCount(), 0);
    Tick();
    EXPECT_EQ(Y(), 490);
}

TEST_F(CDlgMoveTest, AWindowAlreadyThereIsNotMoved)
{
    // A result of 0 means that no move was started.
    EXPECT_EQ(m_move.MoveWindow(&m_window, 100, 600, 10), 0);
    EXPECT_EQ(m_move.GetMoveCount(), 0);
    EXPECT_EQ(m_move.MoveWindow(nullptr, 0, 0, 10), 0);
}

TEST_F(CDlgMoveTest, ASecondMoveOfAWindowReplacesTheFirst)
{
    ASSERT_EQ(m_move.MoveWindow(&m_window, 100, 0, 100), 1);
    ASSERT_EQ(m_move.MoveWindow(&m_window, 100, 500, 1), 1);
    EXPECT_EQ(m_move.GetMoveCount(), 1);
    xUpdateObjTimers();
    // One tick is enough for the second move's single step; the first would have needed 100.
    Tick();
    EXPECT_EQ(Y(), 500);
    EXPECT_FALSE(m_move.IsMoving(&m_window));
}

TEST_F(CDlgMoveTest, ExitDropsEveryMove)
{
    ASSERT_EQ(m_move.MoveWindow(&m_window, 100, 0, 10), 1);
    EXPECT_EQ(m_move.Exit(), 1);
    xUpdateObjTimers();
    Tick();
    EXPECT_EQ(Y(), 600);
}

} // namespace
