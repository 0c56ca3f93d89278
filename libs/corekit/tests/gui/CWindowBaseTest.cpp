// Windows: placement, controls, focus and Tab, key delivery, the mouse walk,
// dragging, activation, enabling and paste.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/gui/CFrame.h"
#include "corekit/gui/CTitlebar.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/testing/GuiTestSupport.h"

namespace {

// A screen that records where the program's window was sent.
class CPlacedScreen : public CMemScreen {
public:
    long GetScreenPos(long* x, long* y, long* width, long* height) override
    {
        if (x)
            *x = posX;
        if (y)
            *y = posY;
        return CMemScreen::GetScreenPos(nullptr, nullptr, width, height);
    }
    long SetScreenPos(long x, long y) override
    {
        posX = x;
        posY = y;
        ++moves;
        return 1;
    }
    long posX = 100;
    long posY = 50;
    long moves = 0;
};

TQueueChar Key(uint16_t code, bool down = true, uint32_t modifiers = 0)
{
    return TQueueChar { code, (down ? kKeyFlagDown : 0u) | modifiers };
}

} // namespace

class CWindowBaseTest : public CGuiTest {
protected:
    // Three controls, the first and third tab stops.
    void Fill(CRecordingWindow* window)
    {
        window->log = nullptr;
        for (int i = 0; i < 3; ++i) {
            m_controls[i].Create(100 + i);
            m_controls[i].SetPos(10 * i, 0);
            m_controls[i].SetSize(10, 10);
            m_controls[i].log = &m_seen;
            window->AddCntrl(&m_controls[i]);
        }
        m_controls[0].SetFlag(CNTRL_TABSTOP);
        m_controls[2].SetFlag(CNTRL_TABSTOP);
    }
    std::vector<long> KeysTo(CWindowBase* window, TQueueChar key)
    {
        m_seen.clear();
        window->GuiMsgHandler(kGuiKey, 0, 0, reinterpret_cast<long>(&key), nullptr);
        std::vector<long> who;
        for (const TSeen& seen : m_seen)
            if (seen.type == kGuiKey)
                who.push_back(seen.who);
        return who;
    }
    void TearDown() override
    {
        for (auto& w : m_windows)
            w->RemoveAllCntrl();
        CGuiTest::TearDown();
    }

    CRecordingControl m_controls[3];
};

TEST_F(CWindowBaseTest, CentredWindowsLandInTheMiddleOfTheMode)
{
    struct TCase {
        long w, h;
        long x, y;
    };
    // The test's mode is 320 by 240.
    const TCase cases[] = { { 120, 40, 100, 100 }, { 400, 40, 0, 100 }, { 121, 300, 99, 0 } };
    for (const TCase& c : cases) {
        CWindow window;
        window.Create(1, nullptr, 7, 7, c.w, c.h, XWIN_CENTER);
        long x = 0, y = 0;
        window.GetPos(x, y);
        EXPECT_EQ(x, c.x) << c.w;
        EXPECT_EQ(y, c.y) << c.h;
        EXPECT_EQ(window.GetScreenRect().left, c.x - 1);
        EXPECT_EQ(window.GetScreenRect().right, c.x + c.w);
    }
}

TEST_F(CWindowBaseTest, AddedControlsMoveBelowTheTitleBarAndInsideABorderFrame)
{
    struct TCase {
        long flags;
        long x, y;
    };
    const TCase cases[] = {
        { XWIN_TITLEBAR | XWIN_FRAME | XWIN_BORDER, 12, 28 },
        { XWIN_TITLEBAR | XWIN_FRAME, 10, 26 },
        { XWIN_FRAME | XWIN_BORDER, 10, 10 },
        { 0, 10, 10 },
    };
    for (const TCase& c : cases) {
        CWindow window;
        window.Create(1, nullptr, 0, 0, 200, 100, c.flags);
        CRecordingControl control;
        control.SetSize(20, 10);
        control.SetPos(10, 10);
        window.AddCntrl(&control);
        long x = 0, y = 0;
        control.GetPos(x, y);
        EXPECT_EQ(x, c.x) << c.flags;
        EXPECT_EQ(y, c.y) << c.flags;
        long id = 0;
        CWindowBase* parent = nullptr;
        control.GetParent(&id, &parent);
        EXPECT_EQ(parent, &window);
        window.RemoveAllCntrl();
    }
}

TEST_F(CWindowBaseTest, TabMovesTheFocusForwardAndWraps)
{
    CRecordingWindow* window = AddWindow(1, 0, 0, 100, 100, 0);
    Fill(window);
    // Without a focus control Tab moves nothing (and reaches every control).
    EXPECT_EQ(KeysTo(window, Key(XKEY_TAB)), (std::vector<long> { 100, 101, 102 }));
    EXPECT_EQ(window->GetFocus(), nullptr);
    window->SetFocus(&m_controls[0]);
    // The next tab stop gets the Tab, becomes the focus, and gets it again.
    EXPECT_EQ(KeysTo(window, Key(XKEY_TAB)), (std::vector<long> { 102, 102 }));
    EXPECT_EQ(window->GetFocus(), &m_controls[2]);
    // Shift is not looked at; at the last tab stop the focus wraps.
    EXPECT_EQ(KeysTo(window, Key(XKEY_TAB, true, kKeyFlagLShift)), (std::vector<long> { 100 }));
    EXPECT_EQ(window->GetFocus(), &m_controls[0]);
    // A release of Tab moves nothing.
    KeysTo(window, Key(XKEY_TAB, false));
    EXPECT_EQ(window->GetFocus(), &m_controls[0]);
}

TEST_F(CWindowBaseTest, EnterReachesEveryControlUnlessTheFocusIsMultiLine)
{
    CRecordingWindow* window = AddWindow(1, 0, 0, 100, 100, 0);
    Fill(window);
    window->SetFocus(&m_controls[0]);
    EXPECT_EQ(KeysTo(window, Key(XKEY_ENTER)), (std::vector<long> { 100, 101, 102 }));
    EXPECT_EQ(KeysTo(window, Key('a')), (std::vector<long> { 100 }));
    m_controls[0].SetFlag(CNTRL_MULTILINE);
    EXPECT_EQ(KeysTo(window, Key(XKEY_ENTER)), (std::vector<long> { 100 }));
}

TEST_F(CWindowBaseTest, GoingInactiveClearsTheFocusAndBecomingActiveKeepsIt)
{
    CRecordingWindow* window = AddWindow(1, 0, 0, 100, 100, 0);
    Fill(window);
    window->SetFocus(&m_controls[2]);
    window->GuiMsgHandler(kGuiActivate, 2, 0, 1, nullptr);
    EXPECT_EQ(window->IsActive(), 0);
    EXPECT_EQ(window->GetFocus(), nullptr);
    window->GuiMsgHandler(kGuiActivate, 1, 0, 1, nullptr);
    EXPECT_EQ(window->IsActive(), 1);
    KeysTo(window, Key(XKEY_TAB));
    EXPECT_EQ(window->GetFocus(), nullptr);
    // A focus given while the window was inactive survives its activation.
    window->GuiMsgHandler(kGuiActivate, 1, 0, 0, nullptr);
    window->SetFocus(&m_controls[1]);
    window->GuiMsgHandler(kGuiActivate, 1, 0, 1, nullptr);
    EXPECT_EQ(window->IsActive(), 1);
    EXPECT_EQ(window->GetFocus(), &m_controls[1]);
    window->GuiMsgHandler(kGuiActivate, 1, 0, 0, nullptr);
    EXPECT_EQ(window->GetFocus(), nullptr);
}

TEST_F(CWindowBaseTest, TheMouseWalksTheControlsBackToFrontAndAnAnswerOfTwoStopsIt)
{
    CRecordingWindow* window = AddWindow(1, 20, 30, 100, 100, 0);
    Fill(window);
    struct TCase {
        long answers[3];
        std::vector<long> reached;
        long hovered;
        long result;
    };
    const TCase cases[] = {
        { { 0, 0, 0 }, { 102, 101, 100 }, -1, 0 },
        { { 1, 1, 0 }, { 102, 101, 100 }, 101, 1 },
        { { 0, 2, 0 }, { 102, 101 }, 101, 1 },
        { { 1, 0, 2 }, { 102 }, -1, 1 },
    };
    for (const TCase& c : cases) {
        for (int i = 0; i < 3; ++i)
            m_controls[i].mouseAnswer = c.answers[i];
        m_seen.clear();
        // Window point (15, 5): inside control 101's area only.
        const long result = window->CWindow::GuiMsgHandler(kGuiMouse, 35, 35, 0, nullptr);
        std::vector<long> reached;
        for (const TSeen& seen : m_seen) {
            EXPECT_EQ(seen.a, 15);
            EXPECT_EQ(seen.b, 5);
            reached.push_back(seen.who);
        }
        EXPECT_EQ(reached, c.reached);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(window->GetHovered() ? window->GetHovered()->GetID() : -1, c.hovered);
    }
}

TEST_F(CWindowBaseTest, FrozenControlsGetNothing)
{
    CRecordingWindow* window = AddWindow(1, 0, 0, 100, 100, 0);
    Fill(window);
    window->StaticWindowCntrls(1);
    EXPECT_TRUE(KeysTo(window, Key('a')).empty());
    m_seen.clear();
    window->CWindow::GuiMsgHandler(kGuiMouse, 5, 5, 0, nullptr);
    EXPECT_EQ(window->CWindow::GuiMsgHandler(5, 1, 0, 101, nullptr), 0);
    EXPECT_TRUE(m_seen.empty());
}

TEST_F(CWindowBaseTest, EnableSetsEveryControlAndAnswersZero)
{
    CRecordingWindow* window = AddWindow(1, 0, 0, 100, 100, 0);
    Fill(window);
    EXPECT_EQ(window->CWindow::GuiMsgHandler(kGuiEnable, 1, 0, 0, nullptr), 0);
    for (auto& c : m_controls)
        EXPECT_EQ(c.GetState(), XGUI_DISABLED);
    window->Enable(1);
    for (auto& c : m_controls)
        EXPECT_EQ(c.GetState(), XGUI_RELEASED);
    // Another window's id changes nothing.
    window->CWindow::GuiMsgHandler(kGuiEnable, 2, 0, 0, nullptr);
    EXPECT_EQ(m_controls[0].GetState(), XGUI_RELEASED);
}

TEST_F(CWindowBaseTest, EnablingTheWindowAgainGivesEachControlItsOwnStateBack)
{
    CRecordingWindow* window = AddWindow(1, 0, 0, 100, 100, 0);
    Fill(window);
    struct TCase {
        long before;
        long whileDisabled;
        long after;
    };
    // Disabled or hidden on purpose stays so; a highlight comes back; a
    // pressed control saves nothing and comes back released.
    const TCase cases[] = {
        { XGUI_DISABLED, XGUI_DISABLED, XGUI_DISABLED },
        { XGUI_HIDDEN, XGUI_HIDDEN, XGUI_HIDDEN },
        { XGUI_HIGHLIGHT, XGUI_DISABLED, XGUI_HIGHLIGHT },
        { XGUI_PRESSED, XGUI_DISABLED, XGUI_RELEASED },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.before);
        m_controls[0].SetState(c.before);
        m_controls[1].SetState(XGUI_RELEASED);
        window->Enable(0);
        EXPECT_EQ(m_controls[0].GetState(), c.whileDisabled);
        EXPECT_EQ(m_controls[1].GetState(), XGUI_DISABLED);
        window->Enable(1);
        EXPECT_EQ(m_controls[0].GetState(), c.after);
        EXPECT_EQ(m_controls[1].GetState(), XGUI_RELEASED);
        m_controls[0].SetState(XGUI_RELEASED);
    }
}

TEST_F(CWindowBaseTest, AControlTheProgramSetsWhileTheWindowIsDisabledKeepsThatState)
{
    CRecordingWindow* window = AddWindow(1, 0, 0, 100, 100, 0);
    Fill(window);
    window->Enable(0);
    // Disabled on purpose while the window was: the window's enabling
    // leaves it alone.
    m_controls[0].SetState(XGUI_DISABLED);
    m_controls[1].SetState(XGUI_HIDDEN);
    window->Enable(1);
    EXPECT_EQ(m_controls[0].GetState(), XGUI_DISABLED);
    EXPECT_EQ(m_controls[1].GetState(), XGUI_HIDDEN);
    EXPECT_EQ(m_controls[2].GetState(), XGUI_RELEASED);
    // Enabling twice changes nothing more.
    window->Enable(1);
    EXPECT_EQ(m_controls[0].GetState(), XGUI_DISABLED);
}

TEST_F(CWindowBaseTest, PasteFillsOnlyABufferOfTheFocusControlsOwn)
{
    CRecordingWindow* window = AddWindow(1, 0, 0, 100, 100, 0);
    Fill(window);
    window->SetFocus(&m_controls[0]);
    char script[] = "script text";
    struct TCase {
        const char* name;
        long bufferSize;
        long flags;
        const char* paste;
        long result;
        std::string text;
    };
    const TCase cases[] = {
        { "fits", 10, 0, "abc", 1, "abc" },
        { "cut to size - 1", 10, 0, "0123456789abc", 1, "012345678" },
        { "a line feed is refused", 10, 0, "a\nb", 1, "" },
        { "a tab is refused", 10, 0, "a\tb", 1, "" },
        { "a high byte is refused", 10, 0, "caf\xc3\xa9", 1, "" },
        { "a read-only control takes none", 10, CNTRL_READONLY, "abc", 0, "" },
        { "no buffer of its own", 0, 0, "abc", 0, "script text" },
    };
    for (const TCase& c : cases) {
        m_controls[0].RemoveFlag(CNTRL_READONLY);
        m_controls[0].SetFlag(c.flags);
        if (c.bufferSize)
            m_controls[0].AllocBuffer(c.bufferSize);
        else
            m_controls[0].SetText(script);
        char text[64];
        std::strcpy(text, c.paste);
        EXPECT_EQ(window->CWindow::GuiMsgHandler(kGuiPaste, 1, 0, 0, text), c.result) << c.name;
        EXPECT_EQ(std::string(m_controls[0].GetTextBuffer(0)), c.text) << c.name;
    }
    EXPECT_STREQ(script, "script text");
    window->SetFocus(nullptr);
    char text[] = "abc";
    EXPECT_EQ(window->CWindow::GuiMsgHandler(kGuiPaste, 1, 0, 0, text), 0);
}

TEST_F(CWindowBaseTest, TheTitleBarDragsTheWindow)
{
    CRecordingWindow* window = AddWindow(1, 40, 50, 120, 80, XWIN_TITLEBAR | XWIN_DRAG);
    window->log = nullptr;
    struct TStep {
        long x, y, buttons;
        long wx, wy;
    };
    // Grab the bar at window point (30, 5), move by (+20, +10), let go.
    const TStep steps[] = {
        { 70, 55, 0, 40, 50 },
        { 70, 55, 1, 40, 50 },
        { 90, 65, 1, 60, 60 },
        { 90, 65, 0, 60, 60 },
        { 120, 80, 0, 60, 60 },
    };
    for (const TStep& s : steps) {
        m_mouse.Put(s.x, s.y, s.buttons);
        InputPass();
        long x = 0, y = 0;
        window->GetPos(x, y);
        EXPECT_EQ(x, s.wx) << s.x << "," << s.y << "," << s.buttons;
        EXPECT_EQ(y, s.wy) << s.x << "," << s.y << "," << s.buttons;
    }
    EXPECT_EQ(window->GetFlags() & kWinDragging, 0);
}

TEST_F(CWindowBaseTest, ASystemWindowDragMovesTheProgramsWindowInstead)
{
    auto screen = std::make_unique<CPlacedScreen>();
    ASSERT_EQ(screen->AddWindowVideoMode(320, 240, 24, -1), 1);
    ASSERT_EQ(screen->InitModeRez(320, 240, 24, 1), 1);
    glb->activeScreen = screen.get();
    CRecordingWindow* window = AddWindow(1, 40, 50, 120, 80, XWIN_TITLEBAR | XWIN_DRAG | XWIN_SYSTEMWINDOW);
    window->log = nullptr;
    for (long buttons : { 0, 1 }) {
        m_mouse.Put(70, 55, buttons);
        InputPass();
    }
    // The pointer left the grab point by (+15, -5): the program's window
    // follows by as much; the GUI window stays.
    m_mouse.Put(85, 50, 1);
    InputPass();
    EXPECT_EQ(screen->posX, 115);
    EXPECT_EQ(screen->posY, 45);
    long x = 0, y = 0;
    window->GetPos(x, y);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 50);
    m_mouse.Put(70, 55, 0);
    InputPass();
    glb->activeScreen = m_screen.get();
}

TEST_F(CWindowBaseTest, HidingLosesHeldHotKeysAndTakesTheWindowOutOfThePasses)
{
    CRecordingWindow* window = AddWindow(1, 0, 0, 100, 100, 0);
    window->mouseAnswer = 1;
    window->HideWindow();
    EXPECT_EQ(window->IsHidden(), 1);
    m_seen.clear();
    m_mouse.Put(5, 5, 0);
    InputPass();
    EXPECT_TRUE(m_seen.empty());
    window->ShowWindow();
    EXPECT_EQ(window->IsHidden(), 0);
    InputPass();
    EXPECT_FALSE(m_seen.empty());
}

TEST_F(CWindowBaseTest, AControlRemovedDuringTheMouseWalkIsNotTouched)
{
    CRecordingWindow* window = AddWindow(1, 0, 0, 100, 100, 0);
    Fill(window);
    // The walk goes from the last control to the first: 102 takes 101 out.
    m_controls[2].onEvent = [&](long type) {
        if (type == kGuiMouse)
            window->RemoveCntrl(&m_controls[1]);
    };
    m_seen.clear();
    window->CWindow::GuiMsgHandler(kGuiMouse, 5, 5, 0, nullptr);
    std::vector<long> reached;
    for (const TSeen& seen : m_seen)
        reached.push_back(seen.who);
    EXPECT_EQ(reached, (std::vector<long> { 102, 100 }));
    EXPECT_EQ(window->NumCntrls(), 2);
}

// The window keeps its copy of the control list between walks: each walk
// after a change must see the list as it now is, and a walk that a control
// starts from inside another sees the change at once while the outer walk
// goes on over the controls it started with.
TEST_F(CWindowBaseTest, EachWalkSeesTheControlsAsTheyAreAndANestedWalkLeavesTheOuterOneItsList)
{
    CRecordingWindow* window = AddWindow(1, 0, 0, 100, 100, 0);
    Fill(window);
    CRecordingControl added;
    added.Create(103);
    added.SetPos(30, 0);
    added.SetSize(10, 10);
    added.log = &m_seen;
    const auto walk = [&] {
        m_seen.clear();
        window->CWindow::GuiMsgHandler(kGuiMouse, 5, 5, 0, nullptr);
        std::vector<long> reached;
        for (const TSeen& seen : m_seen)
            reached.push_back(seen.who);
        return reached;
    };
    EXPECT_EQ(walk(), (std::vector<long> { 102, 101, 100 }));
    EXPECT_EQ(walk(), (std::vector<long> { 102, 101, 100 }));
    window->AddCntrl(&added);
    EXPECT_EQ(walk(), (std::vector<long> { 103, 102, 101, 100 }));
    window->RemoveCntrl(&m_controls[1]);
    EXPECT_EQ(walk(), (std::vector<long> { 103, 102, 100 }));
    window->RemoveCntrl(&added);
    window->AddCntrl(&m_controls[1]);
    EXPECT_EQ(walk(), (std::vector<long> { 101, 102, 100 }));

    // 101, the first reached, takes 100 out, puts 103 in and walks again
    // from inside the walk: the inner walk meets 103, 101 and 102, the outer
    // goes on with 102 and passes the 100 taken out.
    bool nested = false;
    m_controls[1].onEvent = [&](long type) {
        if (type != kGuiMouse || nested)
            return;
        nested = true;
        window->RemoveCntrl(&m_controls[0]);
        window->AddCntrl(&added);
        window->CWindow::GuiMsgHandler(kGuiMouse, 5, 5, 0, nullptr);
    };
    EXPECT_EQ(walk(), (std::vector<long> { 101, 103, 101, 102, 102 }));
    m_controls[1].onEvent = nullptr;
    EXPECT_EQ(walk(), (std::vector<long> { 103, 101, 102 }));
    window->RemoveCntrl(&added);
}

TEST_F(CWindowBaseTest, ShowingAWindowAlreadyShownRedrawsNothingAndShowingAHiddenOneRedrawsEveryWindow)
{
    CRecordingWindow* back = AddWindow(1, 0, 0, 100, 100, 0);
    CRecordingWindow* front = AddWindow(2, 150, 0, 100, 100, 0);
    Fill(back);
    back->RemoveCntrl(&m_controls[2]);
    front->AddCntrl(&m_controls[2]);
    auto asked = [&] {
        std::vector<long> ids;
        for (CRecordingControl& control : m_controls)
            if (control.IsRedrawAsked())
                ids.push_back(control.GetID());
        return ids;
    };
    DrawPass();
    ASSERT_EQ(asked(), std::vector<long> {});
    // A program that shows its window again each time round asks for
    // nothing to be drawn.
    front->ShowWindow();
    back->ShowWindow();
    EXPECT_EQ(front->IsHidden(), 0);
    EXPECT_EQ(asked(), std::vector<long> {});
    front->HideWindow();
    DrawPass();
    front->ShowWindow();
    EXPECT_EQ(front->IsHidden(), 0);
    EXPECT_EQ(asked(), (std::vector<long> { 100, 101, 102 }));
}

namespace {

// A control that counts its drawings and may run something inside one.
class CCountedControl : public CRecordingControl {
public:
    long Draw(long x, long y, long page) override
    {
        ++draws;
        if (onDraw)
            onDraw();
        return CControlBase::Draw(x, y, page);
    }
    int draws = 0;
    std::function<void()> onDraw;
};

} // namespace

TEST_F(CWindowBaseTest, APassDrawsEveryPartRecordedSinceTheLastWalkBeganAndNothingWhenNoneWas)
{
    CRecordingWindow* window = AddWindow(1, 0, 0, 100, 100, 0);
    CCountedControl first, second;
    first.Create(110);
    first.SetPos(10, 10);
    first.SetSize(10, 10);
    second.Create(111);
    second.SetPos(40, 10);
    second.SetSize(10, 10);
    window->AddCntrl(&first);
    window->AddCntrl(&second);
    window->Validate();
    DrawPass();
    ASSERT_EQ(first.draws, 1);
    ASSERT_EQ(second.draws, 1);

    DrawPass();
    EXPECT_EQ(first.draws, 1) << "nothing was recorded, nothing is drawn";

    // What a table draws under a control (a lamp, a card) marks the screen
    // only, no window changes: the next pass still draws the control.
    m_screen->AddShadowArea(12, 12, 15, 15);
    DrawPass();
    EXPECT_EQ(first.draws, 2);
    EXPECT_EQ(second.draws, 1);

    // A part recorded during the walk, for a control the walk has passed,
    // is drawn by the next pass.
    CRect part(10, 10, 19, 19);
    bool once = true;
    second.onDraw = [&] {
        if (once)
            first.Validate(&part, 0);
        once = false;
    };
    m_screen->AddShadowArea(42, 12, 45, 15);
    DrawPass();
    ASSERT_EQ(second.draws, 2);
    EXPECT_EQ(first.draws, 2);
    DrawPass();
    EXPECT_EQ(first.draws, 3);

    // A hidden window keeps what it was given until it is shown.
    window->HideWindow();
    DrawPass();
    first.Validate(&part, 0);
    DrawPass();
    EXPECT_EQ(first.draws, 3);
    window->ShowWindow();
    DrawPass();
    EXPECT_GT(first.draws, 3);

    window->RemoveCntrl(&first);
    window->RemoveCntrl(&second);
}
