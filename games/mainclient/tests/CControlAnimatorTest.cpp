/*
 * Runs CControlAnimator on lists from a small script and checks control states, list position and
 * delay as test time is passed. A list holds triples of control name, hide flag and delay; a step
 * is applied at once, and its delay then decides when the next one runs. Setup must come before
 * Start, and it also gives the least and greatest length of a random pause. After each step the
 * tests call xUpdateObjTimers before they pass the new delay.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/core/CControlAnimator.h"
#include "LobbyTestSupport.h"
#include "corekit/gui/xGuiFlags.h"

namespace {

TEST_F(CLobbyServicesTest, AnimatorRunsItsStepTriplesInALoop)
{
    // Four triples, twelve values. LIGHT_A is control 10 and LIGHT_B is control 11; TRUE hides and
    // FALSE shows. NOTHING names no control, and the delay 4294967295 asks for a random pause
    // instead of a fixed time.
    Make("LIGHTS = LIGHT_A, TRUE, 100, NOTHING, FALSE, 4294967295, LIGHT_B, TRUE, 50, LIGHT_A, FALSE, 30");
    CControlAnimator animator;
    // A random pause of 0 would run straight on to the next step: the least
    // pause of 1 keeps every step observable.
    animator.Setup(m_window.get(), m_script.get(), "LIGHTS", 1, 40);
    ASSERT_EQ(animator.Start(), 1) << glb->error.GetError(nullptr);
    xUpdateObjTimers();
    // (A, TRUE, 100): A hidden, the next step after 100 ms.
    EXPECT_EQ(State(10), XGUI_HIDDEN);
    // The position counts values, not steps, and already points at the next triple: 3 after the
    // first step, then 6 and 9.
    EXPECT_EQ(animator.GetPosition(), 3);
    EXPECT_EQ(animator.GetDelay(), 100u);
    EXPECT_EQ(animator.IsRunning(), 1);
    // One millisecond short of the delay nothing may move; the next one completes the 100.
    Pass(99);
    EXPECT_EQ(animator.GetPosition(), 3);
    Pass(1);
    // The pause changes no control and waits 1 to 40 ms.
    EXPECT_EQ(animator.GetPosition(), 6);
    EXPECT_GE(animator.GetDelay(), 1u);
    EXPECT_LE(animator.GetDelay(), 40u);
    EXPECT_EQ(State(10), XGUI_HIDDEN);
    EXPECT_EQ(State(11), XGUI_RELEASED);
    // The pause is random, so its length is read back in order to pass exactly that time.
    const unsigned long pause = animator.GetDelay();
    xUpdateObjTimers();
    Pass(pause);
    EXPECT_EQ(State(11), XGUI_HIDDEN);
    EXPECT_EQ(animator.GetPosition(), 9);
    EXPECT_EQ(animator.GetDelay(), 50u);
    xUpdateObjTimers();
    Pass(50);
    // The last step shows A again and the list starts over.
    EXPECT_EQ(State(10), XGUI_RELEASED);
    // The fourth triple ends at value 12, the end of the list, so the position returns to 0. Its
    // delay of 30 still has to pass before the first step runs again.
    EXPECT_EQ(animator.GetPosition(), 0);
    EXPECT_EQ(animator.GetDelay(), 30u);
    xUpdateObjTimers();
    Pass(30);
    EXPECT_EQ(State(10), XGUI_HIDDEN);
    EXPECT_EQ(animator.GetPosition(), 3);
    animator.Stop();
    // Far longer than the 100 ms that were pending, so an unchanged position shows that Stop
    // cancelled the next step.
    Pass(1000);
    EXPECT_EQ(animator.GetPosition(), 3);
}

TEST_F(CLobbyServicesTest, RandomDelaysStayBetweenTheLeastAndTheGreatest)
{
    Make("PAUSES = NOTHING, FALSE, 4294967295");
    CControlAnimator animator;
    animator.Setup(m_window.get(), m_script.get(), "PAUSES", 25, 40);
    // One draw could fall inside the range by chance, so the list is started 200 times. Both 25
    // and 40 are allowed results.
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(animator.Start(), 1);
        EXPECT_GE(animator.GetDelay(), 25u);
        EXPECT_LE(animator.GetDelay(), 40u);
    }
    // A pure pause changes nothing.
    EXPECT_EQ(animator.IsRunning(), 0);
}

TEST_F(CLobbyServicesTest, AListOfZeroDelaysRunsOnceACall)
{
    Make("BLINK = LIGHT_A, TRUE, 0, LIGHT_A, FALSE, 0, LIGHT_B, TRUE, 0");
    CControlAnimator animator;
    animator.Setup(m_window.get(), m_script.get(), "BLINK", 0, 40);
    // Without the guard this call would never return.
    ASSERT_EQ(animator.Start(), 1);
    // With no delay to wait for, the three steps run within Start and the position is back at 0.
    // LIGHT_A was hidden and shown again, LIGHT_B stays hidden.
    EXPECT_EQ(animator.GetPosition(), 0);
    EXPECT_EQ(State(10), XGUI_RELEASED);
    EXPECT_EQ(State(11), XGUI_HIDDEN);
    xUpdateObjTimers();
    // LIGHT_B is shown by hand so that the next run can be noticed: it is hidden again only if the
    // list ran once more after the frame time.
    m_window->GetCtrl(11)->SetState(XGUI_RELEASED);
    m_window->GetCtrl(11)->Invalidate();
    Pass(kAnimatorFrame);
    EXPECT_EQ(State(11), XGUI_HIDDEN);
}

TEST_F(CLobbyServicesTest, AnimatorErrorsStopIt)
{
    struct TCase {
        const char* data;
        const char* item;
        const char* error;
    };
    // The lists stop at different values or fail at different lookups. NO_SUCH_NAME does not
    // resolve to an id, while IDW_TEST does resolve but is not accepted as a control of the
    // window.
    const TCase cases[] = {
        { "X = LIGHT_A, TRUE, 10", "MISSING", "Unable to find animation data" },
        { "X = LIGHT_A", "X", "Unable to get visible data" },
        { "X = LIGHT_A, TRUE", "X", "Unable to get delay data" },
        { "X = NO_SUCH_NAME, TRUE, 10", "X", "Unable to get control ID" },
        { "X = IDW_TEST, TRUE, 10", "X", "illegal cntrl id nr!" },
    };
    for (const TCase& c : cases) {
        Make(c.data);
        CControlAnimator animator;
        animator.Setup(m_window.get(), m_script.get(), c.item, 0, 40);
        EXPECT_EQ(animator.Start(), 0) << c.data;
        EXPECT_NE(std::string(glb->error.GetError(nullptr)).find(c.error), std::string::npos)
            << c.data << ": " << glb->error.GetError(nullptr);
    }
}

}
