// The GUI in a real X window: a framed window and the message box, driven
// by xdotool. The screenshot must equal the frame buffer, and the frame
// buffer the golden picture (tests/xvfb/data/gui/), which was looked at
// before it was committed.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GoldenPicture.h"
#include "XvfbSession.h"
#include "corekit/CFont.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CMsgSys.h"
#include "corekit/gui/CButton.h"
#include "corekit/gui/CTitlebar.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/CWindow.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/win/CDibScreen.h"
#include "corekit/win/SGlobals.h"
#include "corekit/win/xHandler.h"
#include "corekit/win/xPlatform.h"
#include "corekit/xShade.h"

namespace {

constexpr int kWaitMs = 10000;
constexpr int kToolMs = 20000;
const char kTitle[] = "XvfbGui";

// Runs a step at every input pass before the window manager.
class CPassHook : public CMsgSys {
public:
    explicit CPassHook(std::function<void(long)> step)
        : m_step(std::move(step))
    {
        RegisterMsgSys(this, 3, 200);
    }
    ~CPassHook() override { UnRegisterMsgSysAll(this); }
    long MsgHandler(unsigned long type, long, long) override
    {
        if (type == 3)
            m_step(m_pass++);
        return 1;
    }

private:
    std::function<void(long)> m_step;
    long m_pass = 0;
};

int Tool(std::vector<std::string> args)
{
    args.insert(args.begin(), "xdotool");
    return RunProgram(args, kToolMs);
}

}

class XvfbGuiTest : public CGlobalsTest {
protected:
    void SetUp() override
    {
        CGlobalsTest::SetUp();
        std::string reason;
        if (!m_server.Start(reason))
            GTEST_SKIP() << "Xvfb cannot start: " << reason;
        SetApplicationName(kTitle);
        ASSERT_EQ(xInit(0, nullptr), 1) << glb->error.GetError(nullptr);
        SetMinimumFrameTime(20);
        SetUpdateTime(20);
        m_screen = static_cast<CDibScreen*>(sglb->dibScreen);
        ASSERT_EQ(m_screen->InitModeRez(800, 600, 24, 1), 1) << glb->error.GetError(nullptr);
        ASSERT_EQ(m_screen->SetScreenWindowProperties(3, -1, -1), 1);
        PreCalcShade24();
        glb->activeScreen = m_screen;
        ASSERT_TRUE(PumpUntil(
            [] {
                int w = 0;
                xPlatGetClientSize(sglb->mainWindow, &w, nullptr);
                return w == 800;
            },
            kWaitMs));
        ASSERT_EQ(Tool({ "search", "--name", kTitle, "windowfocus", "--sync" }), 0);
        ASSERT_EQ(m_screen->SetPersistentMode(1), 1);
        Felt();
        ASSERT_EQ(m_font.Load(CASINO_STAGE_DIR "/fonts/sans12.xbf", 0), 1) << glb->error.GetError(nullptr);
        ASSERT_EQ(m_bold.Load(CASINO_STAGE_DIR "/fonts/sans12b.xbf", 0), 1) << glb->error.GetError(nullptr);
        ASSERT_EQ(glb->winCtrl->Create(), 1);
        glb->winCtrl->SetDefaultFont(&m_font);
        // The process ignores its first mouse move; this one is spent.
        ASSERT_EQ(Tool({ "mousemove", "5", "5" }), 0);
        PumpUntil([] { return false; }, 200);
    }
    void TearDown() override
    {
        if (glb && glb->winCtrl)
            glb->winCtrl->RemoveAll();
        m_window.reset();
        if (glb)
            glb->activeScreen = nullptr;
        DeleteShade();
        CGlobalsTest::TearDown();
    }
    // A green felt in the persistent layer: what lies behind the windows.
    void Felt()
    {
        CBitmap* layer = m_screen->m_persistent;
        ASSERT_NE(layer, nullptr);
        for (long y = 0; y < 600; ++y)
            for (long x = 0; x < 800; ++x) {
                const long dx = x - 400, dy = y - 300;
                const long fade = (dx * dx + dy * dy) / 9000;
                const TRGBA c(static_cast<uint8_t>(18), static_cast<uint8_t>(110 - (fade > 60 ? 60 : fade)),
                    static_cast<uint8_t>(58 - (fade > 30 ? 30 : fade)));
                layer->PutPixel(x, y, &c);
            }
        m_screen->AddClearAreaPersistent(0, 0, 799, 599);
    }
    // A framed window behind the message box.
    void Backdrop()
    {
        m_window = std::make_unique<CWindow>();
        static char title[] = "Lobby";
        m_window->Create(10, title, 60, 50, 420, 260, XWIN_TITLEBAR | XWIN_FRAME | XWIN_CLOSE | XWIN_BORDER | XWIN_DRAG);
        ASSERT_EQ(glb->winCtrl->AddWindow(m_window.get(), nullptr, nullptr), 1);
    }
    // The frame buffer as RGB rows.
    std::vector<uint8_t> Frame()
    {
        const SVmode* m = m_screen->GetActiveMode();
        const uint8_t* buffer = m_screen->LockScreenBuffer();
        std::vector<uint8_t> rgb;
        for (long y = 0; y < m->height; ++y)
            for (long x = 0; x < m->width; ++x) {
                const uint8_t* p = buffer + y * m->pitch + x * 3;
                rgb.push_back(p[2 - m->redShift / 8]);
                rgb.push_back(p[2 - m->greenShift / 8]);
                rgb.push_back(p[2 - m->blueShift / 8]);
            }
        return rgb;
    }
    // The screenshot's part where the window shows the picture.
    std::string ShownEqualsFrame(const std::vector<uint8_t>& frame)
    {
        long w = 0, h = 0;
        std::vector<uint8_t> shot;
        std::string reason;
        if (!Screenshot(w, h, shot, reason))
            return reason;
        int wx = 0, wy = 0;
        xPlatGetWindowRect(sglb->mainWindow, &wx, &wy, nullptr, nullptr);
        long differ = 0;
        for (long y = 0; y < 600; ++y)
            for (long x = 0; x < 800; ++x)
                for (long c = 0; c < 3; ++c)
                    if (shot[static_cast<size_t>(((wy + y) * w + wx + x) * 3 + c)]
                        != frame[static_cast<size_t>((y * 800 + x) * 3 + c)])
                        ++differ;
        return differ ? std::to_string(differ) + " values differ" : "";
    }
    // Moves the pointer to a point of the picture.
    static void MoveTo(long x, long y)
    {
        int wx = 0, wy = 0;
        xPlatGetWindowRect(sglb->mainWindow, &wx, &wy, nullptr, nullptr);
        Tool({ "mousemove", std::to_string(wx + x), std::to_string(wy + y) });
    }

    CXvfbSession m_server;
    CDibScreen* m_screen = nullptr;
    CFont m_font;
    CFont m_bold;
    std::unique_ptr<CWindow> m_window;
};

TEST_F(XvfbGuiTest, MessageBoxComesUpCentredAndEnterAnswersOne)
{
    Backdrop();
    std::string shown;
    std::string golden;
    long x = -1, y = -1, w = 0, h = 0;
    CPassHook hook([&](long pass) {
        if (pass == 0) {
            glb->msgBoxWindow->GetPos(x, y);
            glb->msgBoxWindow->GetSize(w, h);
        }
        // Some frames on, the picture has settled: compare, then answer.
        if (pass == 8) {
            const std::vector<uint8_t> frame = Frame();
            shown = ShownEqualsFrame(frame);
            golden = CompareGoldenPng(frame, 800, 600, "messagebox");
            Tool({ "key", "Return" });
        }
        if (pass > 500)
            glb->msgBoxResult = 3;
    });
    char title[] = "Welcome";
    char text[] = "Your seat at the blackjack table is ready.\nGood luck!";
    EXPECT_EQ(xMessageBox(title, text, XWIN_CLOSE), 1);
    EXPECT_EQ(shown, "");
    EXPECT_EQ(golden, "");
    EXPECT_EQ(x, (800 - w) / 2);
    EXPECT_EQ(y, (600 - h) / 2);
}

TEST_F(XvfbGuiTest, TheCloseButtonOfTheMessageBoxAnswersZero)
{
    // Separate passes for the move, the press and the release: the window
    // manager reads the buttons held at each pass.
    CPassHook hook([&](long pass) {
        if (pass == 5) {
            CButton* close = glb->msgBoxWindow->Titlebar()->GetCloseButton();
            long bx = 0, by = 0, wx = 0, wy = 0;
            close->GetPos(bx, by);
            glb->msgBoxWindow->GetPos(wx, wy);
            MoveTo(wx + bx + 7, wy + by + 7);
        }
        if (pass == 10)
            Tool({ "mousedown", "1" });
        if (pass == 15)
            Tool({ "mouseup", "1" });
        if (pass > 500)
            glb->msgBoxResult = 3;
    });
    char title[] = "Note";
    char text[] = "Close me.";
    EXPECT_EQ(xMessageBox(title, text, XWIN_CLOSE), 0);
}
