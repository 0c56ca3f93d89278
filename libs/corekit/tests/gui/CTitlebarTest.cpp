// Title bars and frames: where the bar, its caption and its close button sit
// with and without a frame or border, the close button's events, the bar's
// look following activation and dragging, and frames that let clicks fall
// through.
#include <gtest/gtest.h>

#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/gui/CButton.h"
#include "corekit/gui/CFrame.h"
#include "corekit/gui/CStatic.h"
#include "corekit/gui/CTitlebar.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/testing/GuiTestSupport.h"

class CTitlebarTest : public CGuiTest { };

namespace {

struct TPlace {
    long x, y, w, h;
};

// Positions are relative to the window, not the screen, so a test that moves the mouse to a
// control adds the window's own place.
TPlace PlaceOf(CControlBase* control)
{
    TPlace p {};
    control->GetPos(p.x, p.y);
    control->GetSize(p.w, p.h);
    return p;
}

} // namespace

TEST_F(CTitlebarTest, PartsSitWhereTheWindowsFlagsPutThem)
{
    struct TCase {
        const char* name;
        long flags;
        TPlace bar, close, caption;
        long bevel;
    };
    // All places follow from one inset: 0 without a frame, 1 with one, 3 with a border. The bar is
    // 300 less two insets wide, the close button ends one pixel short of the bar's right edge, and
    // the caption is 15 narrower than the bar. With a border: 300 - 6 = 294, 3 + 294 - 15 = 282
    // and 294 - 15 = 279.
    const TCase cases[] = {
        { "no frame", XWIN_TITLEBAR | XWIN_CLOSE, { 0, 0, 300, 16 }, { 285, 1, 14, 14 }, { 3, 2, 285, 14 }, 0 },
        { "a frame", XWIN_TITLEBAR | XWIN_CLOSE | XWIN_FRAME, { 1, 1, 298, 16 }, { 284, 2, 14, 14 },
            { 4, 3, 283, 14 }, 2 },
        { "a border frame", XWIN_TITLEBAR | XWIN_CLOSE | XWIN_FRAME | XWIN_BORDER, { 3, 3, 294, 16 },
            { 282, 4, 14, 14 }, { 6, 5, 279, 14 }, 2 },
    };
    for (const TCase& c : cases) {
        CWindow window;
        char title[] = "Table 7";
        window.Create(1, title, 0, 0, 300, 100, c.flags);
        CTitlebar* bar = window.Titlebar();
        ASSERT_NE(bar, nullptr);
        const TPlace got[3] = { PlaceOf(bar), PlaceOf(bar->GetCloseButton()), PlaceOf(bar->GetCaption()) };
        const TPlace want[3] = { c.bar, c.close, c.caption };
        // In a failure message part 0 is the bar, 1 the close button and 2 the caption.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(got[i].x, want[i].x) << c.name << " part " << i;
            EXPECT_EQ(got[i].y, want[i].y) << c.name << " part " << i;
            EXPECT_EQ(got[i].w, want[i].w) << c.name << " part " << i;
            EXPECT_EQ(got[i].h, want[i].h) << c.name << " part " << i;
        }
        EXPECT_EQ(bar->GetID(), kTitlebarId);
        EXPECT_EQ(bar->GetCloseButton()->GetID(), XCNTRL_CLOSE);
        EXPECT_EQ(bar->GetCaption()->GetID(), kStaticId);
        EXPECT_STREQ(bar->GetCaption()->GetText(), "Table 7");
        // A bevel of 0 marks the case without a frame, where window.Frame() is left alone. Both
        // framed cases have a bevel of 2, but only the border makes the frame extruded.
        if (c.bevel) {
            EXPECT_EQ(window.Frame()->GetID(), kFrameId);
            EXPECT_EQ(window.Frame()->GetLook().bevelSize, c.bevel);
            EXPECT_EQ((window.Frame()->GetFlags() & CNTRL_EXTRUDED) != 0, (c.flags & XWIN_BORDER) != 0);
        }
    }
}

TEST_F(CTitlebarTest, WithoutTheCloseFlagThereIsNoCloseButton)
{
    CWindow window;
    // No title is given either, and the caption must still be made.
    window.Create(1, nullptr, 0, 0, 100, 50, XWIN_TITLEBAR);
    EXPECT_EQ(window.Titlebar()->GetCloseButton(), nullptr);
    EXPECT_NE(window.Titlebar()->GetCaption(), nullptr);
}

TEST_F(CTitlebarTest, TheCloseButtonsClickReachesTheCallback)
{
    CRecordingWindow* window = AddWindow(6, 20, 20, 200, 100, XWIN_TITLEBAR | XWIN_CLOSE);
    window->log = nullptr;
    long bx = 0, by = 0;
    window->Titlebar()->GetCloseButton()->GetPos(bx, by);
    m_callbacks.clear();
    // The pointer arrives with the button up, presses and lets go, with one input pass for each
    // state so that each change is seen. The close button sits at (185, 1) in the window, which
    // puts the pointer at (210, 26) on the screen.
    for (long buttons : { 0, 1, 0 }) {
        m_mouse.Put(20 + bx + 5, 20 + by + 5, buttons);
        InputPass();
    }
    std::vector<long> closes;
    for (const TSeen& seen : m_callbacks)
        if (seen.b == XCNTRL_CLOSE)
            closes.push_back(seen.type);
    EXPECT_EQ(closes, (std::vector<long> { kGuiHighlighted, kGuiPressed, kGuiReleased }));
    // The window did not start a drag.
    EXPECT_EQ(window->GetFlags() & kWinDragging, 0);
}

TEST_F(CTitlebarTest, TheBarsLookFollowsActivation)
{
    CRecordingWindow* first = AddWindow(1, 0, 0, 100, 50, XWIN_TITLEBAR);
    CRecordingWindow* second = AddWindow(2, 0, 60, 100, 50, XWIN_TITLEBAR);
    // The window added last is the active one. ToFront(1) then has to change both bars, not only
    // the one that comes forward.
    EXPECT_EQ(second->Titlebar()->GetState(), XGUI_HIGHLIGHT);
    EXPECT_EQ(first->Titlebar()->GetState(), XGUI_RELEASED);
    m_manager->ToFront(1);
    EXPECT_EQ(first->Titlebar()->GetState(), XGUI_HIGHLIGHT);
    EXPECT_EQ(second->Titlebar()->GetState(), XGUI_RELEASED);
}

TEST_F(CTitlebarTest, PressingTheBarStartsADragAndTellsTheCallbackOnlyAtRowZero)
{
    CRecordingWindow* window = AddWindow(1, 0, 0, 100, 50, XWIN_TITLEBAR | XWIN_DRAG);
    window->log = nullptr;
    m_callbacks.clear();
    m_mouse.Put(30, 0, 0);
    InputPass();
    m_mouse.Put(30, 0, 1);
    InputPass();
    EXPECT_EQ(window->GetFlags() & kWinDragging, kWinDragging);
    EXPECT_EQ(window->Titlebar()->GetState(), XGUI_PRESSED);
    bool startHeard = false;
    // The message's b is the pointer's column, 30 here. The list is searched and not compared
    // whole, as the same passes may send other messages.
    for (const TSeen& seen : m_callbacks)
        startHeard |= seen.type == kGuiDragStart && seen.b == 30;
    EXPECT_TRUE(startHeard);
    m_mouse.Put(30, 0, 0);
    InputPass();
    EXPECT_EQ(window->GetFlags() & kWinDragging, 0);
    // The window is still active after the drag, so its bar goes back to highlight and not to
    // released.
    EXPECT_EQ(window->Titlebar()->GetState(), XGUI_HIGHLIGHT);
}

TEST_F(CTitlebarTest, ASeeThroughFrameLetsClicksFallThrough)
{
    CRecordingWindow* back = AddWindow(1, 0, 0, 150, 150, XWIN_FRAME);
    // Both windows cover the same square, so only XWIN_ALPHA on the front one lets the click at
    // (50, 50) reach the one behind. Order() lists the front window first.
    CRecordingWindow* front = AddWindow(2, 0, 0, 150, 150, XWIN_FRAME | XWIN_ALPHA);
    back->log = nullptr;
    front->log = nullptr;
    EXPECT_EQ(Order(), (std::vector<long> { 2, 1 }));
    m_mouse.Put(50, 50, 0);
    InputPass();
    m_mouse.Put(50, 50, 1);
    InputPass();
    EXPECT_EQ(Order(), (std::vector<long> { 1, 2 }));
    EXPECT_EQ(back->IsActive(), 1);
}

TEST_F(CTitlebarTest, AnOpaqueFrameTakesClicksAndPresses)
{
    CRecordingWindow* window = AddWindow(1, 10, 10, 100, 100, XWIN_FRAME);
    window->log = nullptr;
    CFrame* frame = window->Frame();
    // The handler is called directly with coordinates counted from the window, so (5, 5) is inside
    // although the window stands at (10, 10). The answer 1 means the frame takes the mouse.
    EXPECT_EQ(frame->GuiMsgHandler(kGuiMouse, 5, 5, 0, nullptr), 1);
    EXPECT_EQ(frame->GuiMsgHandler(kGuiMouse, 5, 5, 1, nullptr), 1);
    EXPECT_EQ(frame->GetState(), XGUI_PRESSED);
    // Held outside it stays pressed and keeps the mouse; let go, it rests.
    EXPECT_EQ(frame->GuiMsgHandler(kGuiMouse, 500, 5, 1, nullptr), 1);
    EXPECT_EQ(frame->GuiMsgHandler(kGuiMouse, 500, 5, 0, nullptr), 0);
    EXPECT_EQ(frame->GetState(), XGUI_RELEASED);
}
