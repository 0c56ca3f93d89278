// The control animator stepped by its owner: a step of delay d makes the
// next wait d passes, steps without delay run in the same pass (at most to
// the end of the list), and the changed flag tells that a control was set.
// On its own timer, as keno's room and the poker reels' windows run their
// shows: the owner counts the runs and stops the show, which then leaves
// the controls to it. (The launcher's tests drive the launcher's lights.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/core/CControlAnimator.h"
#include "common/testing/CurrentError.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CTimer.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/testing/ScreenTestSupport.h"
#include "corekit/testing/TestGlobals.h"

namespace {

class CControlAnimatorPassTest : public CScreenTest {
protected:
    void Open(const std::string& data)
    {
        CScreenTest::SetUp();
        if (HasFatalFailure())
            return;
        MakeScreen(320, 240, 24);
        ASSERT_EQ(glb->winCtrl->Create(), 1);
        std::string text = "; script\n{ = Defines\n IDW_TEST = 10\n LAMP_A = 11\n LAMP_B = 12\n PAUSE = 0\n}\n"
                                 "{ = Data\n"
            + data
            + "\n}\n{ = Window, IDW_TEST\n Create = \"\", 0, 0, 320, 240, 0\n"
              " { = Static, LAMP_A\n  Create = \"A\", 10, 10, 20, 20, 0\n }\n"
              " { = Static, LAMP_B\n  Create = \"B\", 40, 10, 20, 20, 0\n }\n}\n";
        ASSERT_EQ(m_script.Import(text.data()), 1) << CurrentError();
        ASSERT_EQ(m_dialog.Create(&m_script, 10, nullptr, 0, nullptr), 1) << CurrentError();
    }
    void SetUp() override { }
    void TearDown() override
    {
        m_dialog.Destroy();
        if (glb && glb->winCtrl)
            glb->winCtrl->RemoveAll();
        CScreenTest::TearDown();
    }
    long State(long id) { return m_dialog.GetCtrl(id)->GetState(); }

    CResData m_script;
    CDialog m_dialog;
};

TEST_F(CControlAnimatorPassTest, DelaysCountTheOwnersPassesAndTheListStartsAgain)
{
    Open("SHOW = LAMP_A, TRUE, 2, PAUSE, FALSE, 0, LAMP_B, TRUE, 3, LAMP_A, FALSE, 0, LAMP_B, FALSE, 1");
    CControlAnimator animator;
    animator.Setup(&m_dialog, &m_script, "SHOW", 0, 40);
    // Pass 1: A hidden; the next step two passes on.
    ASSERT_EQ(animator.StepPass(), 1) << CurrentError();
    EXPECT_EQ(State(11), XGUI_HIDDEN);
    EXPECT_EQ(State(12), XGUI_RELEASED);
    EXPECT_EQ(animator.IsChanged(), 1);
    animator.ClearChanged();
    ASSERT_EQ(animator.StepPass(), 1);
    EXPECT_EQ(animator.GetPosition(), 3);
    EXPECT_EQ(animator.IsChanged(), 0);
    // Pass 3: the pause (no delay) and B hidden in the same pass.
    ASSERT_EQ(animator.StepPass(), 1);
    EXPECT_EQ(animator.GetPosition(), 9);
    EXPECT_EQ(State(12), XGUI_HIDDEN);
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(animator.StepPass(), 1);
        EXPECT_EQ(animator.GetPosition(), 9) << i;
    }
    // Pass 6: A shown, then B shown; the list ends and starts again.
    ASSERT_EQ(animator.StepPass(), 1);
    EXPECT_EQ(State(11), XGUI_RELEASED);
    EXPECT_EQ(State(12), XGUI_RELEASED);
    EXPECT_EQ(animator.GetPosition(), 0);
    // Pass 7: the first step again.
    ASSERT_EQ(animator.StepPass(), 1);
    EXPECT_EQ(State(11), XGUI_HIDDEN);
    EXPECT_EQ(animator.GetPosition(), 3);
}

TEST_F(CControlAnimatorPassTest, AListWithoutDelaysRunsOnceAPassAndABadStepFails)
{
    Open("FAST = LAMP_A, TRUE, 0, LAMP_A, FALSE, 0\nBAD = LAMP_B, TRUE, 0, NOSUCH, TRUE, 0");
    CControlAnimator fast;
    fast.Setup(&m_dialog, &m_script, "FAST", 0, 40);
    ASSERT_EQ(fast.StepPass(), 1);
    EXPECT_EQ(fast.GetPosition(), 0);
    EXPECT_EQ(State(11), XGUI_RELEASED);
    EXPECT_EQ(fast.IsChanged(), 1);
    CControlAnimator bad;
    bad.Setup(&m_dialog, &m_script, "BAD", 0, 40);
    EXPECT_EQ(bad.StepPass(), 0);
    EXPECT_NE(CurrentError().find("Unable to get control ID"), std::string::npos) << CurrentError();
}

// Owners ask IsRunning whether a show is still on: a stopped animator, or
// one whose list failed part way, is not running, whether it ran on its own
// timer or was stepped by its owner.
TEST_F(CControlAnimatorPassTest, AStoppedOrFailedAnimatorIsNotRunning)
{
    Open("SHOW = LAMP_A, TRUE, 50, LAMP_A, FALSE, 50\nBAD = LAMP_B, TRUE, 0, NOSUCH, TRUE, 0");
    CControlAnimator timed;
    timed.Setup(&m_dialog, &m_script, "SHOW", 0, 40);
    EXPECT_EQ(timed.IsRunning(), 0);
    ASSERT_EQ(timed.Start(), 1) << CurrentError();
    EXPECT_EQ(State(11), XGUI_HIDDEN);
    EXPECT_EQ(timed.IsRunning(), 1);
    timed.Stop();
    EXPECT_EQ(timed.IsRunning(), 0);
    ASSERT_EQ(timed.Start(), 1) << CurrentError();
    EXPECT_EQ(timed.IsRunning(), 1);
    timed.Stop();
    EXPECT_EQ(timed.IsRunning(), 0);

    CControlAnimator stepped;
    stepped.Setup(&m_dialog, &m_script, "SHOW", 0, 40);
    ASSERT_EQ(stepped.StepPass(), 1) << CurrentError();
    EXPECT_EQ(stepped.IsRunning(), 1);
    stepped.Stop();
    EXPECT_EQ(stepped.IsRunning(), 0);

    // B is set before the bad step: the failure still stops the run.
    CControlAnimator bad;
    bad.Setup(&m_dialog, &m_script, "BAD", 0, 40);
    EXPECT_EQ(bad.Start(), 0);
    EXPECT_EQ(State(12), XGUI_HIDDEN);
    EXPECT_EQ(bad.IsRunning(), 0);
}

// Keno's win show flashes its win a number of times: the room counts a run
// each time the show's position comes back to the start of its list, and
// stops the show after its runs. The poker reels' chase (steps without delay
// among its steps) runs the same way until its window turns it off. Once
// stopped, a show touches no control again: the owner puts its controls
// back as it wants them.
TEST_F(CControlAnimatorPassTest, OnItsOwnTimerAShowRunsUntilItsOwnerHasCountedItsRunsAndThenLetsGo)
{
    Open("WIN = LAMP_A, FALSE, 300, LAMP_A, TRUE, 300\n"
         "CHASE = LAMP_A, FALSE, 100, LAMP_A, TRUE, 0, LAMP_B, FALSE, 100, LAMP_B, TRUE, 0");
    const struct {
        const char* what;
        const char* item;
        long runs;
    } kRows[] = {
        { "keno's win show", "WIN", 4 },
        // A run that ends without a delay starts again a frame later.
        { "the poker reels' chase", "CHASE", 2 },
    };
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.what);
        m_dialog.GetCtrl(11)->SetState(XGUI_HIDDEN);
        m_dialog.GetCtrl(12)->SetState(XGUI_HIDDEN);
        CControlAnimator show;
        show.Setup(&m_dialog, &m_script, row.item, 0, 40);
        ASSERT_EQ(show.Start(), 1) << CurrentError();
        long runs = 0;
        long shownA = State(11) == XGUI_RELEASED ? 1 : 0;
        long last = show.GetPosition();
        unsigned long elapsed = 0;
        while (runs < row.runs && elapsed < 10000) {
            const long before = State(11);
            FakeClock::Advance(20);
            elapsed += 20;
            xUpdateObjTimers();
            shownA += before != XGUI_RELEASED && State(11) == XGUI_RELEASED ? 1 : 0;
            const long position = show.GetPosition();
            runs += position < last ? 1 : 0;
            last = position;
        }
        show.Stop();
        EXPECT_EQ(runs, row.runs) << "after " << elapsed << " ms";
        // Each run showed the lamp once.
        EXPECT_EQ(shownA, row.runs);
        EXPECT_EQ(show.IsRunning(), 0);
        m_dialog.GetCtrl(11)->SetState(XGUI_HIDDEN);
        m_dialog.GetCtrl(12)->SetState(XGUI_RELEASED);
        FakeClock::Advance(2000);
        xUpdateObjTimers();
        EXPECT_EQ(State(11), XGUI_HIDDEN);
        EXPECT_EQ(State(12), XGUI_RELEASED);
    }
}

} // namespace
