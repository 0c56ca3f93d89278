/*
 * Checks the process-wide state and the life of the main window, from the defaults through xInit
 * and passes of xHandler to xExit. Tests queue platform events, xHandler turns them into window
 * messages, and a registered watcher records these for comparison. A close or a signal raises a
 * quit flag and leaves the window in place; xExit is what removes it, so the tests that start a
 * window end with it.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include <cstring>
#include <string>

#include "corekit/SGlobals.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/win/CWinMsg.h"
#include "corekit/win/SSysGlobals.h"
#include "corekit/win/xPlatform.h"
#include "corekit/xHandler.h"

class xGlobalsTest : public CGlobalsTest {};

TEST_F(xGlobalsTest, Defaults)
{
    EXPECT_STREQ(GetApplicationName(), "Noname");
    EXPECT_EQ(glb->dbgStdOut, xDefaultDbgStdOut);
    EXPECT_EQ(glb->error.GetErrCode(), 0);
    EXPECT_EQ(glb->jpegNaturalOrder[0], 0);
    EXPECT_EQ(glb->jpegNaturalOrder[2], 8);
    EXPECT_EQ(glb->jpegNaturalOrder[63], 63);
    // Sixteen further entries repeat 63, so an index that runs past the 64 coefficients of a block
    // still lands on its last one.
    for (int i = 64; i < 80; ++i)
        EXPECT_EQ(glb->jpegNaturalOrder[i], 63);
    ASSERT_NE(glb->squares, nullptr);
    EXPECT_EQ(glb->squares[0], 0);
    // 255 times 255, the largest square in the range checked here.
    EXPECT_EQ(glb->squares[255], 65025);
    EXPECT_EQ(glb->userWantsToQuit, 0);
    EXPECT_EQ(sglb->mainWindow, nullptr);
}

TEST_F(xGlobalsTest, ApplicationNameKeepsOldOneWhenTooLong)
{
    SetApplicationName("Casino");
    EXPECT_STREQ(GetApplicationName(), "Casino");
    std::string name159(159, 'n');
    SetApplicationName(name159.c_str());
    EXPECT_EQ(std::string(GetApplicationName()), name159);
    // 159 characters are the longest name accepted. One more and the new name is dropped whole,
    // not cut short, so the old one stays.
    std::string name160(160, 'x');
    SetApplicationName(name160.c_str());
    EXPECT_EQ(std::string(GetApplicationName()), name159);
}

TEST_F(xGlobalsTest, VersionInfoIgnoresNullArguments)
{
    xShowVersionInfo(nullptr, "date");
    xShowVersionInfo("name", nullptr);
    xShowVersionInfoCorekit();
    EXPECT_EQ(glb->error.GetErrCode(), 0);
}

namespace {

// Records the messages it is registered for, in order of arrival. Both vectors grow together, so
// the same index gives a message and its parameters.
class CCloseWatcher : public CWinMsg {
public:
    long WinMsgHandler(XHWND, uint32_t message, uint32_t wParam, int32_t lParam) override
    {
        messages.push_back(message);
        params.push_back({wParam, lParam});
        return 0;
    }
    std::vector<uint32_t> messages;
    std::vector<std::pair<uint32_t, int32_t>> params;
};

} // namespace

TEST_F(xGlobalsTest, MainWindowUnderDummyDriverEndsOnClose)
{
    ASSERT_EQ(xInit(0, nullptr), 1) << glb->error.GetError(nullptr);
    ASSERT_NE(sglb->mainWindow, nullptr);
    EXPECT_NE(sglb->mainDC, nullptr);
    EXPECT_STREQ(xPlatWindowTitle(sglb->mainWindow), "Noname");

    SetMinimumFrameTime(20);
    SetUpdateTime(20);
    CCloseWatcher watcher;
    RegisterWinMsg(&watcher, XWM_KEYDOWN);
    RegisterWinMsg(&watcher, XWM_CHAR);
    RegisterWinMsg(&watcher, XWM_LBUTTONDOWN);

    int passes = 0;
    for (; passes < 3; ++passes)
        EXPECT_EQ(xHandler(), 0);
    EXPECT_EQ(xDoUserWantToQuit(), 0);

    ASSERT_EQ(xPlatInjectEvent(sglb->mainWindow, {EPlatEvent::KeyDown, XVK_RETURN}), 1);
    TPlatEvent click{EPlatEvent::MouseDown};
    click.x = 30;
    click.y = 40;
    ASSERT_EQ(xPlatInjectEvent(sglb->mainWindow, click), 1);
    ASSERT_EQ(xPlatInjectEvent(sglb->mainWindow, {EPlatEvent::Close}), 1);
    // The limit counts the three idle passes above as well, and makes a lost close fail the test
    // instead of hanging it.
    while (!xDoUserWantToQuit() && passes < 50) {
        xHandler();
        ++passes;
    }
    EXPECT_EQ(xDoUserWantToQuit(), 1);
    // The key arrives with its character; the click with its position.
    ASSERT_GE(watcher.messages.size(), 3u);
    EXPECT_EQ(watcher.messages[0], XWM_KEYDOWN);
    EXPECT_EQ(watcher.params[0].first, XVK_RETURN);
    EXPECT_EQ(watcher.messages[1], XWM_CHAR);
    // No text event was injected: the Return key alone brings its character, carriage return, 13.
    EXPECT_EQ(watcher.params[1].first, 13u);
    EXPECT_EQ(watcher.messages[2], XWM_LBUTTONDOWN);
    // The y position sits in the upper 16 bits and x in the lower: 40 * 65536 + 30 = 2621470.
    EXPECT_EQ(watcher.params[2].second, (40 << 16) | 30);
    // Closing only raised the flag: the window is still there. No one sees
    // a window of the dummy driver: the end is not to be asked about.
    EXPECT_NE(sglb->mainWindow, nullptr);
    EXPECT_EQ(xDoQuitUnasked(), 1);
    xExit();
    EXPECT_EQ(sglb->mainWindow, nullptr);
    EXPECT_EQ(sglb->mainDC, nullptr);
}

TEST_F(xGlobalsTest, ATerminateSignalIsACloseThatIsNotAskedAboutAndCannotBeCleared)
{
    ASSERT_EQ(xInit(0, nullptr), 1) << glb->error.GetError(nullptr);
    for (int sig : { SIGTERM, SIGINT, SIGHUP }) {
        // From the second signal on, this clears the request left by the round before; it works
        // because quitUnasked was lowered at the end of that round.
        xSetUserWantToQuit(0);
        ASSERT_EQ(xDoQuitUnasked(), 0);
        // The process lives on past the signal to end on its own road.
        ASSERT_EQ(raise(sig), 0);
        int passes = 0;
        // The signal becomes a quit request during a pass of the main loop, so passes are run
        // until the flag shows, 50 at most.
        while (!xDoUserWantToQuit() && passes < 50) {
            xHandler();
            ++passes;
        }
        EXPECT_EQ(xDoQuitUnasked(), 1) << sig;
        xSetUserWantToQuit(0);
        EXPECT_EQ(xDoUserWantToQuit(), 1) << "a program that clears the request still ends";
        // The next start catches the signals afresh.
        xExit();
        // Lowered by hand between xExit and the next start, because the next round begins by
        // asserting that it is 0.
        glb->quitUnasked = 0;
        ASSERT_EQ(xInit(0, nullptr), 1);
    }
    xExit();
    // Without the window, the signals are the system's again.
    struct sigaction action {};
    // With a null new action the call changes nothing and just reads the present handler.
    ASSERT_EQ(sigaction(SIGTERM, nullptr, &action), 0);
    EXPECT_EQ(action.sa_handler, SIG_DFL);
}

TEST_F(xGlobalsTest, WindowTakesTheApplicationName)
{
    SetApplicationName("Casino Test");
    ASSERT_EQ(xInit(0, nullptr), 1);
    EXPECT_STREQ(xPlatWindowTitle(sglb->mainWindow), "Casino Test");
    xExit();
}

TEST_F(xGlobalsTest, MissingCRuntimeFailsAfterTheWindowExists)
{
    // A library name that cannot be loaded makes xInit return 0 at a point where the window is
    // already made, so a failed start still needs xExit.
    xPlatSetCRuntimeName("libno-such-runtime.so.9");
    EXPECT_EQ(xInit(0, nullptr), 0);
    xPlatSetCRuntimeName(nullptr);
    EXPECT_NE(sglb->mainWindow, nullptr);
    xExit();
    EXPECT_EQ(sglb->mainWindow, nullptr);
    // A second start works again after the clean stop.
    EXPECT_EQ(xInit(0, nullptr), 1);
    xExit();
}

TEST_F(xGlobalsTest, TranslatedWindowEvents)
{
    ASSERT_EQ(xInit(0, nullptr), 1);
    CCloseWatcher watcher;
    for (uint32_t m : {XWM_ACTIVATEAPP, XWM_PAINT, XWM_CHAR, XWM_MOUSEMOVE, XWM_SETCURSOR, XWM_KEYUP})
        RegisterWinMsg(&watcher, m);
    TPlatEvent move{EPlatEvent::MouseMove};
    move.x = 5;
    move.y = 6;
    TPlatEvent text{EPlatEvent::Text};
    // The two bytes after the letter are the UTF-8 form of U+00E9, so one text event yields two
    // character messages, 0x61 and 0xE9.
    text.text = "a\xC3\xA9";
    for (const TPlatEvent& e : {TPlatEvent{EPlatEvent::FocusLost}, TPlatEvent{EPlatEvent::Exposed}, text, move,
                                TPlatEvent{EPlatEvent::KeyUp, 'Q'}})
        ASSERT_EQ(xPlatInjectEvent(sglb->mainWindow, e), 1);
    xHandler();
    // Five events give seven messages: the text splits in two, and the move is preceded by a
    // request to set the cursor.
    const std::vector<uint32_t> expected = {XWM_ACTIVATEAPP, XWM_PAINT, XWM_CHAR, XWM_CHAR,
                                            XWM_SETCURSOR, XWM_MOUSEMOVE, XWM_KEYUP};
    EXPECT_EQ(watcher.messages, expected);
    // Keeps the fixed indexes below within the vector when the comparison above has failed.
    if (watcher.messages == expected) {
        EXPECT_EQ(watcher.params[0].first, 0u);
        EXPECT_EQ(watcher.params[2].first, uint32_t('a'));
        EXPECT_EQ(watcher.params[3].first, 0xE9u);
        EXPECT_EQ(watcher.params[5].second, (6 << 16) | 5);
        EXPECT_EQ(watcher.params[6].first, uint32_t('Q'));
        // The top bit of the second parameter marks the key as released.
        EXPECT_NE(watcher.params[6].second & (1 << 31), 0);
    }
    xExit();
}
