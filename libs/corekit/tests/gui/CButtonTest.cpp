// Buttons and drag buttons: arming, pressing and its repeat, clicks, leaving
// with the button held, hot keys, losing a held hot key, and the
// transparent-pixel hit test at 16 and 24 bits.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/gui/CButton.h"
#include "corekit/gui/CDragbutton.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/testing/GuiTestSupport.h"

namespace {

using Events = std::vector<long>;

// Window point of the button's middle and a point outside it.
constexpr long kOnX = 30, kOnY = 20;
// The button covers x 10 to 49 and y 10 to 29. This point is off it but still inside the 200 by
// 120 window.
constexpr long kOffX = 150, kOffY = 90;

TQueueChar Key(uint16_t code, bool down)
{
    return TQueueChar { code, down ? kKeyFlagDown : 0u };
}

} // namespace

class CButtonTest : public CGuiTest {
protected:
    void SetUp() override
    {
        CGuiTest::SetUp();
        m_window = AddWindow(3, 0, 0, 200, 120, 0);
        m_window->log = nullptr;
    }
    // The controls are taken out first, while m_window can still be used; the base class tears
    // down after that.
    void TearDown() override
    {
        m_window->RemoveAllCntrl();
        CGuiTest::TearDown();
    }
    // A button at (10, 10), 40 by 20.
    template <typename T>
    std::unique_ptr<T> Make(long flags, short hotkey = 0)
    {
        // The caller owns the button and the window is given a raw pointer. Tests that make
        // buttons in a loop therefore call RemoveAllCntrl before the button goes out of scope. The
        // id 21 is the one Heard filters on.
        auto button = std::make_unique<T>();
        button->Create(21, m_label, 10, 10, 40, 20, hotkey, flags);
        m_window->AddCntrl(button.get());
        return button;
    }
    // Mouse events in window coordinates; the events the callback heard.
    Events Mouse(CButton& button, std::vector<std::tuple<long, long, long>> steps)
    {
        // Clearing first limits the result to this call's steps. The button's own state is not
        // reset, so a test can continue a sequence over several calls.
        m_callbacks.clear();
        for (auto [x, y, buttons] : steps)
            button.GuiMsgHandler(kGuiMouse, x, y, buttons, nullptr);
        return Heard();
    }
    Events Heard()
    {
        Events heard;
        // Windows report through the same list, so events of other ids are dropped here.
        for (const TSeen& seen : m_callbacks)
            if (seen.b == 21)
                heard.push_back(seen.type);
        return heard;
    }
    Events KeyEvents(CButton& button, std::vector<TQueueChar> keys)
    {
        // The handler receives the key as an address cast to long, so each key must be an object
        // that lives through the call. That is why the loop takes references into the vector.
        m_callbacks.clear();
        for (TQueueChar& key : keys)
            button.GuiMsgHandler(kGuiKey, 0, 0, reinterpret_cast<long>(&key), nullptr);
        return Heard();
    }

    CRecordingWindow* m_window = nullptr;
    char m_label[8] = "Deal";
};

TEST_F(CButtonTest, MouseSequencesRaiseTheirEvents)
{
    struct TCase {
        const char* name;
        std::vector<std::tuple<long, long, long>> steps;
        Events events;
        long state;
    };
    // As the cases show, 3 is raised on entering, 1 for each message with the button held, 2 on
    // letting go over the button and 19 on leaving. The state is the one after the last step.
    const TCase cases[] = {
        { "moving on highlights", { { kOnX, kOnY, 0 } }, { 3 }, XGUI_HIGHLIGHT },
        { "a click", { { kOnX, kOnY, 0 }, { kOnX, kOnY, 1 }, { kOnX, kOnY, 0 } }, { 3, 1, 2 }, XGUI_HIGHLIGHT },
        { "pressed repeats while held",
            { { kOnX, kOnY, 0 }, { kOnX, kOnY, 1 }, { kOnX, kOnY, 1 }, { kOnX, kOnY, 1 } }, { 3, 1, 1, 1 },
            XGUI_PRESSED },
        { "let go off the button is no click",
            { { kOnX, kOnY, 0 }, { kOnX, kOnY, 1 }, { kOffX, kOffY, 1 }, { kOffX, kOffY, 0 } }, { 3, 1, 19 },
            XGUI_RELEASED },
        { "pressing from outside arms nothing", { { kOffX, kOffY, 1 }, { kOnX, kOnY, 1 }, { kOnX, kOnY, 0 } },
            { 3 }, XGUI_HIGHLIGHT },
        { "the right button does not press", { { kOnX, kOnY, 0 }, { kOnX, kOnY, 2 }, { kOnX, kOnY, 0 } }, { 3 },
            XGUI_HIGHLIGHT },
        { "leaving drops the highlight", { { kOnX, kOnY, 0 }, { kOffX, kOffY, 0 } }, { 3, 19 }, XGUI_RELEASED },
    };
    for (const TCase& c : cases) {
        // Each case gets a new button, since arming and highlight left by one sequence would
        // change the events of the next.
        auto button = Make<CButton>(CNTRL_EXTRUDED);
        EXPECT_EQ(Mouse(*button, c.steps), c.events) << c.name;
        EXPECT_EQ(button->GetState(), c.state) << c.name;
        m_window->RemoveAllCntrl();
    }
}

// A release callback that runs a pass of the main loop (a box, a wait) hands
// the same mouse-up to the button again before its state moved on: one click
// must still be one release, or a "Deal" would deal twice.
CButton* g_reentered = nullptr;
// The callback is a plain function and cannot capture the test's locals, so it reaches the button
// and the list through these two pointers. They must be set before the first message is sent.
std::vector<long>* g_heard = nullptr;

void ReenteringCallback(long type, long /*windowId*/, long controlId, long /*value*/, void* /*data*/)
{
    if (controlId != 21)
        return;
    // The event is recorded before the handler is entered again, so the list keeps the order in
    // which events were raised. A second release would show up as another 2 at the end.
    g_heard->push_back(type);
    if (type == kGuiReleased)
        g_reentered->GuiMsgHandler(kGuiMouse, kOnX, kOnY, 0, nullptr);
}

TEST_F(CButtonTest, AReleaseCallbackThatRunsAPassHearsNoSecondRelease)
{
    CRecordingWindow* window = AddWindow(4, 0, 0, 200, 120, 0, false);
    window->log = nullptr;
    // The window is removed and added again so that the manager calls ReenteringCallback for it
    // instead of the callback it was first added with.
    ASSERT_EQ(m_manager->RemoveWindow(4), 1);
    ASSERT_EQ(m_manager->AddWindow(window, ReenteringCallback, nullptr), 1);
    CButton button;
    button.Create(21, m_label, 10, 10, 40, 20, 0, CNTRL_EXTRUDED);
    window->AddCntrl(&button);
    std::vector<long> heard;
    g_reentered = &button;
    g_heard = &heard;
    // The steps are move on, press and let go, giving 3, 1 and 2. During the last one the callback
    // sends the same mouse-up once more, and that must add nothing.
    for (long buttons : { 0L, 1L, 0L })
        button.GuiMsgHandler(kGuiMouse, kOnX, kOnY, buttons, nullptr);
    EXPECT_EQ(heard, (Events { 3, 1, 2 }));
    EXPECT_EQ(button.GetState(), XGUI_HIGHLIGHT);
    // The button is a local, so the window must let go of it before the test returns. The two
    // globals point at locals as well and are cleared for the same reason.
    window->RemoveAllCntrl();
    g_reentered = nullptr;
    g_heard = nullptr;
}

TEST_F(CButtonTest, DisabledAndHiddenButtonsIgnoreEverything)
{
    for (long state : { XGUI_DISABLED, XGUI_HIDDEN }) {
        auto button = Make<CButton>(0, 'd');
        // The button has 'd' as its hot key, so the key below would press it in any other state. A
        // result of 0 from the handler means the message was not taken.
        button->SetState(state);
        EXPECT_EQ(button->GuiMsgHandler(kGuiMouse, kOnX, kOnY, 0, nullptr), 0);
        TQueueChar down = Key('d', true);
        EXPECT_EQ(button->GuiMsgHandler(kGuiKey, 0, 0, reinterpret_cast<long>(&down), nullptr), 0);
        m_window->RemoveAllCntrl();
    }
}

TEST_F(CButtonTest, TheHotKeyPressesAndReleasesWhereverThePointerIs)
{
    auto button = Make<CButton>(0, 'D');
    // 'x' is not the hot key and adds nothing; the 1 and the 2 come from 'd' going down and up.
    // The hot key was given as 'D', so case does not matter.
    EXPECT_EQ(KeyEvents(*button, { Key('x', true), Key('d', true), Key('d', false) }), (Events { 1, 2 }));
    // The pending state waits for the next input pass.
    EXPECT_EQ(button->GetPendingState(), XGUI_RELEASED);
    EXPECT_EQ(button->GetArming(), kArmIdle);
    // A held hot key makes the button ignore the mouse.
    KeyEvents(*button, { Key('D', true) });
    EXPECT_EQ(Mouse(*button, { { kOnX, kOnY, 1 } }), Events {});
    EXPECT_EQ(button->GetState(), XGUI_PRESSED);
    // Hiding the window while it is held releases it.
    m_callbacks.clear();
    // No key-up is sent here. The release must come from hiding the window, or the button would
    // stay held with nothing left to let it go.
    m_window->HideWindow();
    EXPECT_EQ(Heard(), (Events { 2 }));
    EXPECT_EQ(button->GetArming(), kArmIdle);
    m_window->ShowWindow();
}

TEST_F(CButtonTest, AButtonOfAnInactiveWindowKeepsNoHighlight)
{
    auto button = Make<CButton>(0);
    // Announcing 99, which is not this window's id, as the activated window makes this one
    // inactive.
    m_window->GuiMsgHandler(kGuiActivate, 99, 0, 1, nullptr);
    ASSERT_EQ(m_window->IsActive(), 0);
    // The second move checks that the highlight does not appear one message late either.
    EXPECT_EQ(Mouse(*button, { { kOnX, kOnY, 0 }, { kOnX, kOnY, 0 } }), Events {});
    EXPECT_EQ(button->GetState(), XGUI_RELEASED);
    // Clicks still work.
    EXPECT_EQ(Mouse(*button, { { kOnX, kOnY, 1 }, { kOnX, kOnY, 0 } }), (Events { 1, 2 }));
    // A window that highlights while inactive lets it keep the highlight.
    m_window->RemoveAllCntrl();
    // The window is still inactive, so the flag is what makes the difference for the new button.
    m_window->SetFlag(XWIN_HIGHLIGHTIFINACTIVE);
    auto lit = Make<CButton>(0);
    EXPECT_EQ(Mouse(*lit, { { kOnX, kOnY, 0 } }), (Events { 3 }));
    EXPECT_EQ(lit->GetState(), XGUI_HIGHLIGHT);
}

TEST_F(CButtonTest, TransparentPixelsOfABitmapButtonTakeNoClicks)
{
    struct TCase {
        const char* name;
        long depth;
        long extraFlags;
        bool onKeyPixel;
    };
    // Key pixels refuse the mouse in the first two cases. With CNTRL_BTNTRANSCLICK or a bevel the
    // whole rectangle takes it, so (12, 12) raises 3 and 1 like the ink does.
    const TCase cases[] = {
        { "16 bits", 16, 0, false },
        { "24 bits", 24, 0, false },
        { "16 bits, transparent clicks taken", 16, CNTRL_BTNTRANSCLICK, true },
        { "24 bits, with a bevel", 24, CNTRL_EXTRUDED, true },
    };
    for (const TCase& c : cases) {
        CBitmap picture;
        if (c.depth == 16)
            picture.CreateRGB(40, 20, 16, 5, 5, 5, 10, 5, 0, 0);
        else
            picture.CreateRGB(40, 20, 24, 8, 8, 8, 16, 8, 0, 0);
        const TRGBA key(255, 0, 255);
        const TRGBA ink(20, 200, 40);
        // The picture is all key colour except for an ink block at x 10 to 29 and y 5 to 14.
        // Window (30, 20) is bitmap (20, 10), inside that block.
        picture.Fill(&key);
        for (long y = 5; y < 15; ++y)
            for (long x = 10; x < 30; ++x)
                picture.PutPixel(x, y, &ink);
        auto button = Make<CButton>(CNTRL_TRANSPARENT | CNTRL_HASBITMAP | CNTRL_BMTRANS | c.extraFlags);
        button->SetBitmap(&picture, &picture, &picture, &picture);
        // Window (12, 12) is bitmap (2, 2), a key pixel; (30, 20) is ink.
        EXPECT_EQ(Mouse(*button, { { 12, 12, 0 }, { 12, 12, 1 } }), c.onKeyPixel ? (Events { 3, 1 }) : Events {})
            << c.name;
        // Moving off ends the press and highlight left by the cases that took the key pixel.
        // Without it the next sequence would not begin with a 3.
        Mouse(*button, { { kOffX, kOffY, 0 } });
        EXPECT_EQ(Mouse(*button, { { 30, 20, 0 }, { 30, 20, 1 } }), (Events { 3, 1 })) << c.name;
        m_window->RemoveAllCntrl();
    }
}

TEST_F(CButtonTest, DragButtonsRaiseOnlyPressedAndReleased)
{
    struct TCase {
        const char* name;
        std::vector<std::tuple<long, long, long>> steps;
        Events events;
        long state;
    };
    // Unlike CButton there is no 3 or 19, and a click ends in XGUI_RELEASED, not in a highlight.
    // Leaving with the button held keeps it pressed, and letting go outside returns it to released
    // without an event.
    const TCase cases[] = {
        { "moving on raises nothing", { { kOnX, kOnY, 0 } }, {}, XGUI_RELEASED },
        { "a click", { { kOnX, kOnY, 0 }, { kOnX, kOnY, 1 }, { kOnX, kOnY, 1 }, { kOnX, kOnY, 0 } }, { 1, 1, 2 },
            XGUI_RELEASED },
        { "held off the button stays pressed", { { kOnX, kOnY, 0 }, { kOnX, kOnY, 1 }, { kOffX, kOffY, 1 } }, { 1 },
            XGUI_PRESSED },
        { "let go off the button", { { kOnX, kOnY, 0 }, { kOnX, kOnY, 1 }, { kOffX, kOffY, 0 } }, { 1 },
            XGUI_RELEASED },
    };
    for (const TCase& c : cases) {
        auto drag = Make<CDragbutton>(CNTRL_EXTRUDED);
        EXPECT_EQ(Mouse(*drag, c.steps), c.events) << c.name;
        EXPECT_EQ(drag->GetState(), c.state) << c.name;
        m_window->RemoveAllCntrl();
    }
    // Hidden drag buttons still take input; disabled ones do not.
    auto drag = Make<CDragbutton>(0);
    // This differs from CButton, whose handler returns 0 for hidden buttons too.
    drag->SetState(XGUI_HIDDEN);
    EXPECT_EQ(drag->GuiMsgHandler(kGuiMouse, kOnX, kOnY, 0, nullptr), 1);
    drag->SetState(XGUI_DISABLED);
    EXPECT_EQ(drag->GuiMsgHandler(kGuiMouse, kOnX, kOnY, 0, nullptr), 0);
}

TEST_F(CButtonTest, ButtonsCopyTheLookTemplate)
{
    auto model = Make<CButton>(CNTRL_TILED);
    model->SetBevelSize(3);
    model->SetAlpha(60);
    // The size and alpha are set before this call so that the template carries them; a button made
    // afterwards starts with them.
    model->SetDefault();
    auto copy = Make<CButton>(CNTRL_EXTRUDED);
    EXPECT_EQ(copy->GetLook().bevelSize, 3);
    EXPECT_EQ(copy->GetLook().alpha, 60);
    // The flags are joined, not replaced: the copy keeps its own CNTRL_EXTRUDED and gains
    // CNTRL_TILED from the template.
    EXPECT_EQ(copy->GetFlags(), CNTRL_EXTRUDED | CNTRL_TILED);
    // The manager must not keep a template that belongs to this test's buttons.
    m_manager->m_buttonTemplate = nullptr;
}
