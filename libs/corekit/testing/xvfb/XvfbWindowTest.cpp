/*
 * Shows a real window on a private X server and lets a test act on it as a player would. SetUp
 * comes first: it starts the server, brings up the framework and its 800 x 600 screen, focuses the
 * window and gives the window manager a font the fixture owns. Input then goes out through xdotool
 * processes, and the passes run by Idle let the main loop take it in. Results are read back from
 * the locked frame buffer. CPassHook stands apart and calls a test's step from the framework's
 * message system.
 */
#include "corekit/testing/xvfb/XvfbWindowTest.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "corekit/SGlobals.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/gui/CDialog.h"
#include "corekit/win/CDibScreen.h"
#include "corekit/win/SSysGlobals.h"
#include "corekit/win/xPlatform.h"
#include "corekit/xHandler.h"
#include "corekit/xShade.h"

namespace {

constexpr int kWindowWaitMs = 30000;
constexpr int kToolMs = 20000;

} // namespace

CXvfbWindowTest::CXvfbWindowTest(TXvfbWindowSetup setup)
    : m_setup(std::move(setup))
{
}

void CXvfbWindowTest::SetUp()
{
    namespace fs = std::filesystem;
    CGlobalsTest::SetUp();
    if (HasFatalFailure())
        return;
    std::string reason;
    // The server must run before xInit below, since Start sets the DISPLAY and the video driver
    // that the window is opened with. Without a server the test is skipped, not failed.
    if (!m_xvfb.Start(reason))
        GTEST_SKIP() << "Xvfb cannot start: " << reason;
    if (m_setup.realClock)
        FakeClock::Uninstall();
    for (const char* folder : m_setup.staged)
        fs::create_directory_symlink(fs::path(CASINO_STAGE_DIR) / folder, folder);
    SetApplicationName(m_setup.title);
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
        kWindowWaitMs));
    // Input needs the focus on this window; --sync makes xdotool wait until the focus has really
    // changed.
    ASSERT_EQ(Tool({ "search", "--name", m_setup.title, "windowfocus", "--sync" }), 0);
    ASSERT_EQ(m_screen->SetPersistentMode(1), 1);
    ASSERT_EQ(glb->winCtrl->Create(), 1);
    const std::string font = std::string(CASINO_STAGE_DIR) + "/fonts/" + m_setup.font;
    ASSERT_EQ(m_font.Load(font.c_str(), 0), 1) << glb->error.GetError(nullptr);
    glb->winCtrl->SetDefaultFont(&m_font);
    // The process ignores its first mouse move; this one is spent.
    ASSERT_EQ(Tool({ "mousemove", "5", "5" }), 0);
    // Calls PumpUntil and not the virtual Idle, so that a derived Idle does not run tables its own
    // SetUp has yet to make.
    PumpUntil([] { return false; }, 200);
}

// GoogleTest calls this after a skipped or failed SetUp too, hence the null checks. The windows
// and the active screen go before the base class's TearDown; the X server, a member, stops only
// when the fixture is destroyed.
void CXvfbWindowTest::TearDown()
{
    if (glb && glb->winCtrl)
        glb->winCtrl->RemoveAll();
    if (glb)
        glb->activeScreen = nullptr;
    DeleteShade();
    CGlobalsTest::TearDown();
}

int CXvfbWindowTest::Tool(std::vector<std::string> args)
{
    args.insert(args.begin(), "xdotool");
    return RunProgram(args, kToolMs);
}

void CXvfbWindowTest::MoveTo(long x, long y)
{
    int wx = 0, wy = 0;
    xPlatGetWindowRect(sglb->mainWindow, &wx, &wy, nullptr, nullptr);
    Tool({ "mousemove", std::to_string(wx + x), std::to_string(wy + y) });
}

void CXvfbWindowTest::ClickAt(long x, long y, int button)
{
    MoveTo(x, y);
    Idle(150);
    Tool({ "mousedown", std::to_string(button) });
    Idle(150);
    Tool({ "mouseup", std::to_string(button) });
    Idle(200);
}

void CXvfbWindowTest::TapAt(long x, long y)
{
    MoveTo(x, y);
    Idle(150);
    Tool({ "click", "1" });
    Idle(200);
}

bool CXvfbWindowTest::PutControlAt(CDialog* window, long control, long x, long y)
{
    CControlBase* c = window ? window->GetCtrl(control) : nullptr;
    if (!c)
        return false;
    long cx = 0;
    long cy = 0;
    long width = 0;
    long height = 0;
    c->GetPos(cx, cy);
    c->GetSize(width, height);
    // Solves window + control + half size = target. A 100 x 20 control at (20, 30) sent to (400,
    // 300) puts the window at (330, 260), and 330 + 20 + 50 is 400 again.
    window->SetPos(x - cx - width / 2, y - cy - height / 2);
    return true;
}

std::function<bool()> CXvfbWindowTest::CameToRest(CDialog* window, long restY, long* x, long* y)
{
    // Each call compares with the place the previous call stored, so x and y must outlive the
    // function and hold a start value. With restY 100, tops of 100, 140, 180, 180 at the same x
    // give true only at the fourth.
    return [window, restY, x, y] {
        long nowX = 0;
        long nowY = 0;
        window->GetPos(nowX, nowY);
        const bool still = nowX == *x && nowY == *y && nowY != restY;
        *x = nowX;
        *y = nowY;
        return still;
    };
}

bool CXvfbWindowTest::PointOnControlWhere(
    CDialog* window, long control, const std::function<bool(long, long)>& where, long* x, long* y)
{
    CControlBase* c = window ? window->GetCtrl(control) : nullptr;
    if (!c)
        return false;
    long wx = 0;
    long wy = 0;
    long cx = 0;
    long cy = 0;
    long width = 0;
    long height = 0;
    window->GetPos(wx, wy);
    c->GetPos(cx, cy);
    c->GetSize(width, height);
    // Window and control offsets are added, so where gets picture coordinates that can go straight
    // to ClickAt.
    for (long py = wy + cy; py < wy + cy + height; ++py)
        for (long px = wx + cx; px < wx + cx + width; ++px)
            if (where(px, py)) {
                *x = px;
                *y = py;
                return true;
            }
    return false;
}

void CXvfbWindowTest::Idle(int ms)
{
    PumpUntil([] { return false; }, ms);
}

std::vector<uint8_t> CXvfbWindowTest::Frame()
{
    const SVmode* m = m_screen->GetActiveMode();
    const uint8_t* buffer = m_screen->LockScreenBuffer();
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<size_t>(m->width * m->height * 3));
    for (long y = 0; y < m->height; ++y)
        for (long x = 0; x < m->width; ++x) {
            const uint8_t* p = buffer + y * m->pitch + x * 3;
            // The shift selects the byte: a channel with shift 16 is read from p[0] and one with
            // shift 0 from p[2], so the rows come out as red, green, blue whatever the mode's
            // order.
            rgb.push_back(p[2 - m->redShift / 8]);
            rgb.push_back(p[2 - m->greenShift / 8]);
            rgb.push_back(p[2 - m->blueShift / 8]);
        }
    m_screen->ReleaseScreenBuffer();
    return rgb;
}

CPassHook::CPassHook(std::function<void(long)> step)
    : m_step(std::move(step))
{
    // Registered last, when m_step is already set, so a message can arrive from here on.
    RegisterMsgSys(this, 3, 200);
}

CPassHook::CPassHook(std::function<void()> step)
    : CPassHook(std::function<void(long)>([step = std::move(step)](long) { step(); }))
{
}

CPassHook::~CPassHook()
{
    UnRegisterMsgSysAll(this);
}

long CPassHook::MsgHandler(unsigned long type, long, long)
{
    if (type == 3)
        m_step(m_pass++);
    return 1;
}

void CXvfbWindowTest::ExpectLineShown(CDialog* dialog, long control, const std::string& text, uint32_t colour)
{
    CControlBase* line = dialog ? dialog->GetCtrl(control) : nullptr;
    // A failed ASSERT ends only this helper; the calling test goes on unless it checks for the
    // failure.
    ASSERT_NE(line, nullptr) << "no control " << control;
    EXPECT_NE(line->GetState(), XGUI_HIDDEN) << control;
    const char* held = dialog->GetTextBuffer(control, 0);
    EXPECT_EQ(std::string(held ? held : ""), text);
    long dx = 0;
    long dy = 0;
    long x = 0;
    long y = 0;
    long w = 0;
    long h = 0;
    dialog->GetPos(dx, dy);
    line->GetPos(x, y);
    line->GetSize(w, h);
    const std::vector<uint8_t> frame = Frame();
    const auto near = [](uint8_t value, uint32_t wanted) {
        // Only the low byte of wanted counts, so the caller shifts the channel down first. For
        // 0xFFCC00 the green wanted is 204, and 196 to 212 pass.
        return std::abs(static_cast<int>(value) - static_cast<int>(wanted & 0xff)) <= 8;
    };
    long inked = 0;
    // The frame's edges may be drawn in the same colour: only what lies
    // inside them counts.
    constexpr long kInset = 4;
    for (long row = std::max(0L, dy + y + kInset); row < std::min(600L, dy + y + h - kInset); ++row)
        for (long col = std::max(0L, dx + x + kInset); col < std::min(800L, dx + x + w - kInset); ++col) {
            const uint8_t* p = &frame[static_cast<size_t>((row * 800 + col) * 3)];
            inked += near(p[0], colour >> 16) && near(p[1], colour >> 8) && near(p[2], colour) ? 1 : 0;
        }
    EXPECT_GT(inked, 40) << "the text of control " << control << " is not drawn";
}
