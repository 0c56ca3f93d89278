// Keys typed and mouse moves made by xdotool in a real X window reach the
// keyboard's queue and the mouse; Ctrl+V pastes the clipboard's text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/base/CKeyboardBase.h"
#include "corekit/base/xGuiMessage.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/testing/xvfb/XvfbSession.h"
#include "corekit/win/CDibScreen.h"
#include "corekit/win/CMouse.h"
#include "corekit/win/SSysGlobals.h"
#include "corekit/win/xPlatform.h"
#include "corekit/xHandler.h"

namespace {

constexpr int kWaitMs = 10000;
constexpr int kToolMs = 20000;
const char kTitle[] = "XvfbInput";

using Events = std::vector<std::pair<uint16_t, uint32_t>>;
using Updates = std::vector<std::tuple<long, long, long>>;

std::vector<std::string> s_pasted;
Updates s_updates;

long RecordPaste(long type, long, long, long, void* data)
{
    if (type == 22 && data)
        s_pasted.emplace_back(static_cast<const char*>(data));
    return 1;
}

void RecordUpdate(long x, long y, long buttons)
{
    s_updates.emplace_back(x, y, buttons);
}

class XvfbInputTest : public CGlobalsTest {
protected:
    void SetUp() override
    {
        CGlobalsTest::SetUp();
        std::string reason;
        if (!m_server.Start(reason))
            GTEST_SKIP() << "Xvfb cannot start: " << reason;
        SetApplicationName(kTitle);
        ASSERT_EQ(xInit(0, nullptr), 1) << glb->error.GetError(nullptr);
        // The picture centred in a window that covers the desktop: every
        // position the mouse reports is moved by the client offset.
        screen = static_cast<CDibScreen*>(sglb->dibScreen);
        ASSERT_EQ(screen->InitModeRez(800, 600, 16, 2), 1) << glb->error.GetError(nullptr);
        ASSERT_EQ(screen->SetScreenWindowProperties(0, -1, -1), 1);
        glb->activeScreen = screen;
        ASSERT_TRUE(PumpUntil(
            [] {
                int w = 0;
                xPlatGetClientSize(sglb->mainWindow, &w, nullptr);
                return w == 1024;
            },
            kWaitMs));
        ASSERT_EQ(screen->m_offsetX, 112);
        ASSERT_EQ(screen->m_offsetY, 84);
        ASSERT_EQ(Tool({ "search", "--name", kTitle, "windowfocus", "--sync" }), 0);
        // The process ignores its first mouse move; this one is spent.
        ASSERT_EQ(Tool({ "mousemove", "600", "500" }), 0);
        PumpUntil([] { return false; }, 200);
        s_pasted.clear();
        s_updates.clear();
        xSetGuiSender(RecordPaste);
    }
    void TearDown() override
    {
        xSetGuiSender(nullptr);
        if (glb)
            glb->activeScreen = nullptr;
        CGlobalsTest::TearDown();
    }

    static int Tool(std::vector<std::string> args)
    {
        args.insert(args.begin(), "xdotool");
        return RunProgram(args, kToolMs);
    }
    // Runs the main loop until the keyboard holds count events, and takes them.
    static Events Keys(size_t count)
    {
        Events events;
        PumpUntil(
            [&] {
                TQueueChar c;
                while (glb->keyboard->GetNext(&c))
                    events.emplace_back(c.key, c.flags);
                return events.size() >= count;
            },
            kWaitMs);
        return events;
    }

    CXvfbSession m_server;
    CDibScreen* screen = nullptr;
};

} // namespace

TEST_F(XvfbInputTest, TypedKeysReachTheQueueWithTheirCodesAndModifiers)
{
    ASSERT_EQ(Tool({ "type", "--delay", "20", "aB" }), 0);
    ASSERT_EQ(Tool({ "key", "F5" }), 0);
    const uint32_t ls = kKeyFlagLShift;
    // xdotool lets Shift go before the letter; the letter's release keeps
    // the character of its press.
    const Events expected = { { 'a', 1 }, { 'a', 0 }, { XKEY_SHIFT, 1 | ls }, { XKEY_LSHIFT, 1 | ls }, { 'B', 1 | ls },
        { XKEY_LSHIFT, 0 }, { XKEY_RSHIFT, 0 }, { XKEY_SHIFT, 0 }, { 'B', 0 }, { XKEY_F5, 1 }, { XKEY_F5, 0 } };
    EXPECT_EQ(Keys(expected.size()), expected);
    EXPECT_EQ(glb->keyboard->GetPressed(), 0);
}

TEST_F(XvfbInputTest, CtrlVPastesTheClipboardText)
{
    ASSERT_EQ(xPlatSetClipboardText("Stake 25"), 1);
    ASSERT_EQ(Tool({ "key", "ctrl+v" }), 0);
    ASSERT_TRUE(PumpUntil([] { return !s_pasted.empty(); }, kWaitMs));
    EXPECT_EQ(s_pasted, std::vector<std::string> { "Stake 25" });
    const Events events = Keys(6);
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[2], (std::pair<uint16_t, uint32_t> { 22, 1 | kKeyFlagLCtrl }));
}

TEST_F(XvfbInputTest, ClickAndDragReportPicturePositions)
{
    CMouseBase* mouse = glb->mouse;
    // A click at picture point (50, 60).
    ASSERT_EQ(Tool({ "mousemove", "162", "144", "click", "1" }), 0);
    // The press and the release may reach the program in one frame; the
    // press is held for that frame and the release comes with the next.
    long seen = 0;
    ASSERT_TRUE(PumpUntil(
        [&] {
            long state = 0;
            mouse->GetBtnState(&state);
            seen |= state;
            return (state & kMouseWentUp) != 0;
        },
        kWaitMs));
    EXPECT_NE(seen & kMouseWentDown, 0);
    long x = 0, y = 0;
    mouse->GetState(&x, &y, nullptr);
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 60);

    // A drag from (100, 100) to (150, 150) with the left button.
    mouse->SetUpdateCallback(RecordUpdate);
    ASSERT_EQ(Tool({ "mousemove", "212", "184", "mousedown", "1", "mousemove", "262", "234", "mouseup", "1" }), 0);
    ASSERT_TRUE(
        PumpUntil([] { return !s_updates.empty() && (std::get<2>(s_updates.back()) & kMouseWentUp) != 0; }, kWaitMs));
    mouse->SetUpdateCallback(nullptr);
    const auto down = std::find_if(
        s_updates.begin(), s_updates.end(), [](const auto& u) { return (std::get<2>(u) & kMouseLeft) != 0; });
    ASSERT_NE(down, s_updates.end());
    EXPECT_EQ(std::get<0>(*down), 100);
    EXPECT_EQ(std::get<1>(*down), 100);
    EXPECT_NE(std::get<2>(*down) & kMouseWentDown, 0);
    EXPECT_EQ(s_updates.back(), std::make_tuple(150L, 150L, static_cast<long>(kMouseWentDown | kMouseWentUp)));
    // Between them the button was held all the way.
    for (auto it = down; it != s_updates.end() - 1; ++it)
        EXPECT_NE(std::get<2>(*it) & kMouseLeft, 0);
}
