// The client's window destroyed from outside (xdotool windowclose, as a
// desktop or a session that ends it): the framework hears its close message
// and the process goes on to its own end instead of dying of an X error.
#include <gtest/gtest.h>

#include "corekit/SGlobals.h"
#include "corekit/testing/xvfb/XvfbWindowTest.h"
#include "corekit/win/CDibScreen.h"
#include "corekit/xHandler.h"

namespace {

constexpr int kWaitMs = 10000;

class XvfbCloseTest : public CXvfbWindowTest {
protected:
    XvfbCloseTest()
        : CXvfbWindowTest({ "XvfbClose", {}, "sans12.xbf" })
    {
    }
};

TEST_F(XvfbCloseTest, AWindowDestroyedFromOutsideBecomesTheCloseMessage)
{
    xSetUserWantToQuit(0);
    ASSERT_EQ(xDoUserWantToQuit(), 0);
    ASSERT_EQ(Tool({ "search", "--name", "XvfbClose", "windowclose" }), 0);
    EXPECT_TRUE(PumpUntil([] { return xDoUserWantToQuit() != 0; }, kWaitMs));
    EXPECT_EQ(xDoQuitUnasked(), 1) << "no window is left to ask in";
    // The frames drawn meanwhile go nowhere, harmlessly, until the program
    // ends (the fixture's TearDown takes the window down).
    m_screen->AddClearArea(0, 0, 799, 599);
    PumpUntil([] { return false; }, 500);
}

} // namespace
