// The window manager: z-order, modal windows, groups, ALWAYSLAST,
// activation, the mouse and key passes, event dispatch and re-entrancy.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/gui/CButton.h"
#include "corekit/gui/CEdit.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/testing/GuiTestSupport.h"

namespace {

using Ids = std::vector<long>;

} // namespace

class CWinCtrlTest : public CGuiTest { };

TEST_F(CWinCtrlTest, CreateMakesTheSchemesAndTheDefaultGroups)
{
    const TCntrlColor* a = m_manager->m_schemes[0];
    ASSERT_NE(a, nullptr);
    const uint8_t greysA[8] = { 80, 250, 190, 32, 255, 125, 0, 1 };
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(a->color[i], TRGBA(greysA[i], greysA[i], greysA[i], 0)) << i;
    EXPECT_EQ(m_manager->m_schemes[5]->color[1], TRGBA(0, 0, 90, 0));
    EXPECT_EQ(m_manager->m_schemes[7]->color[0], TRGBA(0, 0, 160, 0));
    TCntrlColor* const* s = m_manager->m_schemes;
    const struct {
        TCntrlColor* const* group;
        int expected[4];
    } groups[] = {
        { m_manager->m_defaultFrame, { 4, 4, 4, 4 } },
        { m_manager->m_defaultTitlebar, { 5, 6, 6, 5 } },
        { m_manager->m_defaultButton, { 0, 1, 2, 3 } },
        { m_manager->m_defaultBar, { 7, 7, 7, 7 } },
    };
    for (const auto& g : groups)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(g.group[i], s[g.expected[i]]);
}

TEST_F(CWinCtrlTest, NewWindowsComeToTheFrontActiveAndTheOthersGoInactive)
{
    CRecordingWindow* w1 = AddWindow(1, 0, 0, 50, 50, 0);
    CRecordingWindow* w2 = AddWindow(2, 60, 0, 50, 50, 0);
    EXPECT_EQ(Order(), (Ids { 2, 1 }));
    EXPECT_EQ(w2->IsActive(), 1);
    EXPECT_EQ(w1->IsActive(), 0);
    // Each window heard of the front move through its callback too.
    EXPECT_EQ(m_callbacks.back(), (TSeen { -1, kGuiToFront, 2, 0, 0 }));
}

TEST_F(CWinCtrlTest, ModalWindowsStayInFront)
{
    AddWindow(1, 0, 0, 50, 50, 0);
    CRecordingWindow* modal = AddWindow(2, 0, 0, 50, 50, XWIN_MODAL);
    CRecordingWindow* plain = AddWindow(3, 0, 0, 50, 50, 0);
    EXPECT_EQ(Order(), (Ids { 2, 3, 1 }));
    // The new window is active until the next click or front move.
    EXPECT_EQ(plain->IsActive(), 1);
    EXPECT_EQ(modal->IsActive(), 0);
    EXPECT_EQ(m_manager->ToFront(1), 1);
    EXPECT_EQ(Order(), (Ids { 2, 1, 3 }));
}

TEST_F(CWinCtrlTest, ModalWindowsKeepTheirStackingWhenAPlainWindowIsBroughtForward)
{
    // A form with its box on top: bringing a plain window forward must not
    // put the form over the box the player still has to answer.
    AddWindow(1, 0, 0, 50, 50, 0);
    AddWindow(2, 0, 0, 50, 50, XWIN_MODAL);
    AddWindow(3, 0, 0, 50, 50, XWIN_MODAL);
    AddWindow(4, 0, 0, 50, 50, XWIN_MODAL);
    ASSERT_EQ(Order(), (Ids { 4, 3, 2, 1 }));
    EXPECT_EQ(m_manager->ToFront(1), 1);
    EXPECT_EQ(Order(), (Ids { 4, 3, 2, 1 }));
    AddWindow(5, 0, 0, 50, 50, 0);
    EXPECT_EQ(m_manager->ToFront(5), 1);
    EXPECT_EQ(Order(), (Ids { 4, 3, 2, 5, 1 }));
}

TEST_F(CWinCtrlTest, AModalFrontWindowTakesAllMouseInput)
{
    CRecordingWindow* under = AddWindow(1, 0, 0, 100, 100, 0);
    AddWindow(2, 200, 200, 50, 30, XWIN_MODAL);
    m_seen.clear();
    m_mouse.Put(10, 10, 1);
    InputPass();
    ASSERT_FALSE(m_seen.empty());
    for (const TSeen& seen : m_seen)
        EXPECT_EQ(seen.who, 2) << seen;
    EXPECT_EQ(Order(), (Ids { 2, 1 }));
    EXPECT_EQ(under->IsActive(), 0);
}

TEST_F(CWinCtrlTest, AZOrderGroupMovesToTheFrontAsOneBlock)
{
    AddWindow(10, 0, 0, 10, 10, XWIN_ZORDER | XWIN_ZORDERFIRST);
    AddWindow(11, 0, 0, 10, 10, XWIN_ZORDER);
    AddWindow(12, 0, 0, 10, 10, XWIN_ZORDER | XWIN_ZORDERLAST);
    EXPECT_EQ(Order(), (Ids { 10, 11, 12 }));
    AddWindow(1, 0, 0, 10, 10, 0);
    EXPECT_EQ(Order(), (Ids { 1, 10, 11, 12 }));
    EXPECT_EQ(m_manager->ToFront(11), 1);
    EXPECT_EQ(Order(), (Ids { 10, 11, 12, 1 }));
    // The member named is the active one.
    EXPECT_EQ(m_manager->FindEntry(11L)->window->IsActive(), 1);
    EXPECT_EQ(m_manager->FindEntry(10L)->window->IsActive(), 0);
}

TEST_F(CWinCtrlTest, AnAlwaysLastWindowStaysAtTheBackYetBecomesActive)
{
    CRecordingWindow* back = AddWindow(1, 0, 0, 10, 10, XWIN_ALWAYSLAST);
    AddWindow(2, 0, 0, 10, 10, 0);
    AddWindow(3, 0, 0, 10, 10, 0);
    EXPECT_EQ(Order(), (Ids { 3, 2, 1 }));
    EXPECT_EQ(m_manager->ToFront(1), 1);
    EXPECT_EQ(Order(), (Ids { 3, 2, 1 }));
    EXPECT_EQ(back->IsActive(), 1);
    EXPECT_EQ(m_manager->ToFront(99), 0);
}

TEST_F(CWinCtrlTest, PutBehindMovesOneWindowUnderAnotherAndLeavesTheRestAndTheActiveWindow)
{
    CRecordingWindow* w1 = AddWindow(1, 0, 0, 10, 10, 0);
    CRecordingWindow* w2 = AddWindow(2, 0, 0, 10, 10, 0);
    AddWindow(3, 0, 0, 10, 10, 0);
    CRecordingWindow* w4 = AddWindow(4, 0, 0, 10, 10, 0);
    EXPECT_EQ(Order(), (Ids { 4, 3, 2, 1 }));
    // A window behind one further back, then in front of where it was.
    EXPECT_EQ(m_manager->PutBehind(w4, w2), 1);
    EXPECT_EQ(Order(), (Ids { 3, 2, 4, 1 }));
    EXPECT_EQ(m_manager->PutBehind(w1, w2), 1);
    EXPECT_EQ(Order(), (Ids { 3, 2, 1, 4 }));
    EXPECT_EQ(w4->IsActive(), 1) << "the active window stays active";
    EXPECT_EQ(w1->IsActive(), 0);
    // A modal window stays in front of every plain one.
    CRecordingWindow* modal = AddWindow(5, 0, 0, 10, 10, XWIN_MODAL);
    EXPECT_EQ(m_manager->PutBehind(modal, w1), 1);
    EXPECT_EQ(Order().front(), 5);
    CRecordingWindow stranger;
    EXPECT_EQ(m_manager->PutBehind(&stranger, w1), 0);
    EXPECT_EQ(m_manager->PutBehind(w1, &stranger), 0);
    EXPECT_EQ(m_manager->PutBehind(w1, w1), 0);
}

TEST_F(CWinCtrlTest, ClicksActivateAndDeactivate)
{
    // Frame windows answer the mouse over them.
    CRecordingWindow* left = AddWindow(1, 0, 0, 100, 100, XWIN_FRAME);
    CRecordingWindow* right = AddWindow(2, 150, 0, 100, 100, XWIN_FRAME);
    struct TCase {
        const char* name;
        long x, y, buttons;
        Ids order;
        long leftActive, rightActive;
    };
    const TCase cases[] = {
        { "click on the window behind", 50, 50, 1, { 1, 2 }, 1, 0 },
        { "click on the front window", 50, 50, 1, { 1, 2 }, 1, 0 },
        { "both buttons do nothing", 200, 50, 3, { 1, 2 }, 1, 0 },
        { "right click on the window behind", 200, 50, 2, { 2, 1 }, 0, 1 },
        { "click outside every window", 300, 200, 1, { 2, 1 }, 0, 0 },
    };
    for (const TCase& c : cases) {
        m_mouse.Put(c.x, c.y, 0);
        InputPass();
        m_mouse.Put(c.x, c.y, c.buttons);
        InputPass();
        EXPECT_EQ(Order(), c.order) << c.name;
        EXPECT_EQ(left->IsActive(), c.leftActive) << c.name;
        EXPECT_EQ(right->IsActive(), c.rightActive) << c.name;
    }
}

TEST_F(CWinCtrlTest, AClickActivatesAStayBehindWindowWhereItStands)
{
    CRecordingWindow* under = AddWindow(1, 0, 0, 100, 100, XWIN_FRAME | XWIN_STAYBEHIND);
    CRecordingWindow* over = AddWindow(2, 0, 50, 100, 100, XWIN_FRAME);
    EXPECT_EQ(Order(), (Ids { 2, 1 }));
    // Where only the window behind lies, the click takes it yet lifts it not.
    m_mouse.Put(50, 20, 0);
    InputPass();
    m_mouse.Put(50, 20, 1);
    InputPass();
    EXPECT_EQ(Order(), (Ids { 2, 1 }));
    EXPECT_EQ(under->IsActive(), 1);
    EXPECT_EQ(over->IsActive(), 0);
    // A program may still bring it to the front.
    EXPECT_EQ(m_manager->ToFront(1), 1);
    EXPECT_EQ(Order(), (Ids { 1, 2 }));
}

TEST_F(CWinCtrlTest, WithoutAClickEveryWindowSeesTheMouseFrontToBack)
{
    CRecordingWindow* w1 = AddWindow(1, 0, 0, 100, 100, 0);
    CRecordingWindow* w2 = AddWindow(2, 0, 0, 100, 100, 0);
    w1->mouseAnswer = 1;
    w2->mouseAnswer = 1;
    m_seen.clear();
    m_mouse.Put(5, 6, 0);
    InputPass();
    EXPECT_EQ(m_seen, (std::vector<TSeen> { { 2, 8, 5, 6, 0 }, { 1, 8, 5, 6, 0 } }));
    // A click ends the walk at the first window that takes it.
    m_seen.clear();
    m_mouse.Put(5, 6, 1);
    InputPass();
    ASSERT_FALSE(m_seen.empty());
    EXPECT_EQ(m_seen.front(), (TSeen { 2, 8, 5, 6, 1 }));
    for (const TSeen& seen : m_seen)
        EXPECT_NE(seen.who * 100 + seen.type, 108) << seen;
}

TEST_F(CWinCtrlTest, APointerOffTheScreenShowsTheDefaultCursorAndReachesNoWindow)
{
    m_manager->m_defaultCursor = 7;
    AddWindow(1, 0, 0, 100, 100, 0);
    m_seen.clear();
    m_mouse.Put(400, 10, 1);
    InputPass();
    EXPECT_TRUE(m_seen.empty());
    EXPECT_EQ(m_mouse.lastCursor, 7u);
}

TEST_F(CWinCtrlTest, KeysGoToTheActiveFrontWindowAndToWindowsThatHearThemInactive)
{
    CRecordingWindow* plain = AddWindow(1, 0, 0, 10, 10, 0);
    CRecordingWindow* hears = AddWindow(2, 0, 0, 10, 10, XWIN_HIGHLIGHTIFINACTIVE);
    CRecordingWindow* front = AddWindow(3, 0, 0, 10, 10, 0);
    (void)plain;
    (void)hears;
    (void)front;
    m_seen.clear();
    m_keyboard.AddKeyToQueue('x', 1, 0);
    InputPass();
    std::vector<TSeen> keys;
    for (const TSeen& seen : m_seen)
        if (seen.type == 0)
            keys.push_back(seen);
    EXPECT_EQ(keys, (std::vector<TSeen> { { 3, 0, 0, 0, 'x' }, { 2, 0, 0, 0, 'x' } }));

    // A focus control keeps the key in the front window.
    CRecordingControl edit;
    edit.Create(40);
    edit.SetFlag(CNTRL_TABSTOP);
    front->AddCntrl(&edit);
    front->SetFocus(&edit);
    m_seen.clear();
    m_keyboard.AddKeyToQueue('y', 1, 0);
    InputPass();
    keys.clear();
    for (const TSeen& seen : m_seen)
        if (seen.type == 0)
            keys.push_back(seen);
    EXPECT_EQ(keys, (std::vector<TSeen> { { 3, 0, 0, 0, 'y' } }));
    front->RemoveAllCntrl();
}

TEST_F(CWinCtrlTest, AnEditClickedInAWindowBehindKeepsTheFocusTheClickGaveIt)
{
    // The edit's window is behind and inactive, as a page shown while
    // another window was in front: the click that activates it is the one
    // the player types after.
    CRecordingWindow* page = AddWindow(1, 0, 0, 100, 100, XWIN_FRAME);
    CRecordingWindow* other = AddWindow(2, 150, 0, 100, 100, XWIN_FRAME);
    CEdit edit;
    edit.Create(40, nullptr, 10, 10, 80, 16, 10, 0);
    edit.AllocBuffer(11);
    page->AddCntrl(&edit);
    ASSERT_EQ(page->IsActive(), 0);
    for (long buttons : { 0, 1, 0 }) {
        m_mouse.Put(30, 15, buttons);
        InputPass();
    }
    EXPECT_EQ(Order(), (Ids { 1, 2 }));
    EXPECT_EQ(page->IsActive(), 1);
    EXPECT_EQ(page->GetFocus(), &edit);
    m_keyboard.Press('h');
    m_keyboard.Press('i');
    for (int pass = 0; pass < 4; ++pass)
        InputPass();
    EXPECT_STREQ(edit.GetTextBuffer(0), "hi");

    // A click on the other window still takes the focus away.
    for (long buttons : { 0, 1, 0 }) {
        m_mouse.Put(200, 50, buttons);
        InputPass();
    }
    EXPECT_EQ(other->IsActive(), 1);
    EXPECT_EQ(page->GetFocus(), nullptr);
    m_keyboard.Press('x');
    InputPass();
    InputPass();
    EXPECT_STREQ(edit.GetTextBuffer(0), "hi");
    page->RemoveAllCntrl();
}

TEST_F(CWinCtrlTest, ABurstOfKeysIsTakenWholeInOnePassInItsOrder)
{
    CRecordingWindow* page = AddWindow(1, 0, 0, 100, 100, XWIN_FRAME);
    CEdit edit;
    edit.Create(40, nullptr, 10, 10, 80, 16, 20, 0);
    edit.AllocBuffer(21);
    std::strcpy(edit.GetTextBuffer(1), "Loopback");
    page->AddCntrl(&edit);
    for (long buttons : { 0, 1, 0 }) {
        m_mouse.Put(89, 15, buttons);
        InputPass();
    }
    ASSERT_EQ(page->GetFocus(), &edit);
    // The old name's letters all go, the new name comes: 60 key events
    // waiting at once, as a fast typist or a held key leaves them.
    for (int i = 0; i < 8; ++i)
        m_keyboard.Press(XKEY_BSPACE);
    for (char c : std::string("Savings plan 2"))
        m_keyboard.Press(static_cast<unsigned short>(c));
    InputPass();
    EXPECT_EQ(m_keyboard.IsKeyWaiting(), 0);
    EXPECT_STREQ(edit.GetTextBuffer(0), "Savings plan 2");
    // Without a window the keys wait for one.
    page->RemoveAllCntrl();
    glb->winCtrl->RemoveAll();
    m_keyboard.Press('x');
    InputPass();
    EXPECT_EQ(m_keyboard.IsKeyWaiting(), 1);
}

TEST_F(CWinCtrlTest, SendMessageReachesTheHandlerOrTheCallback)
{
    CRecordingControl target;
    target.Create(55);
    CRecordingWindow* window = AddWindow(4, 0, 0, 10, 10, 0);
    target.log = &m_seen;
    window->AddCntrl(&target);
    struct TCase {
        const char* name;
        long type, value;
        long result;
        bool toControl, toCallback;
    };
    const TCase cases[] = {
        { "type and value reach the control of that id", 2, 55, 1, true, false },
        { "value 0 reaches the callback", 2, 0, 1, false, true },
        { "type 0 reaches the callback", 0, 55, 1, false, true },
        { "no control of that id", 3, 56, 1, false, false },
    };
    for (const TCase& c : cases) {
        m_seen.clear();
        m_callbacks.clear();
        EXPECT_EQ(m_manager->SendMessageA(c.type, 4, 9, c.value, nullptr), c.result) << c.name;
        bool control = false;
        for (const TSeen& seen : m_seen)
            control |= seen.who == 55 && seen.type == c.type;
        EXPECT_EQ(control, c.toControl) << c.name;
        EXPECT_EQ(!m_callbacks.empty(), c.toCallback) << c.name;
    }
    EXPECT_EQ(m_manager->SendMessageA(2, 99, 0, 0, nullptr), 0);
    window->RemoveAllCntrl();
}

TEST_F(CWinCtrlTest, ToFrontEventMovesTheWindowThenCallsItsCallback)
{
    AddWindow(1, 0, 0, 10, 10, 0);
    AddWindow(2, 0, 0, 10, 10, 0);
    m_callbacks.clear();
    EXPECT_EQ(m_manager->SendMessageA(kGuiToFront, 1, 0, 0, nullptr), 1);
    EXPECT_EQ(Order(), (Ids { 1, 2 }));
    EXPECT_EQ(m_callbacks, (std::vector<TSeen> { { -1, kGuiToFront, 1, 0, 0 } }));
}

TEST_F(CWinCtrlTest, APasteWithoutAnActiveWindowGoesToTheCallbackOfWindowZero)
{
    AddWindow(0, 0, 0, 10, 10, 0);
    m_mouse.Put(300, 200, 1);
    InputPass();
    m_callbacks.clear();
    char text[] = "42";
    EXPECT_EQ(m_manager->SendMessageA(kGuiPaste, 0, 0, 0, text), 1);
    EXPECT_EQ(m_callbacks, (std::vector<TSeen> { { -1, kGuiPaste, 0, 0, 0 } }));
}

TEST_F(CWinCtrlTest, SendMessageKeepsTheCallersPlaceInTheList)
{
    AddWindow(1, 0, 0, 10, 10, 0);
    AddWindow(2, 0, 0, 10, 10, 0);
    AddWindow(3, 0, 0, 10, 10, 0);
    m_manager->First();
    m_manager->Next();
    ASSERT_EQ(m_manager->GetWindow()->GetID(), 2);
    m_manager->SendMessageA(5, 1, 0, 0, nullptr);
    EXPECT_EQ(m_manager->GetWindow()->GetID(), 2);
}

TEST_F(CWinCtrlTest, RemovingAWindowBringsTheNextPlainWindowToTheFront)
{
    AddWindow(10, 0, 0, 10, 10, XWIN_ZORDER | XWIN_ZORDERFIRST | XWIN_ZORDERLAST);
    CRecordingWindow* w1 = AddWindow(1, 0, 0, 10, 10, 0);
    AddWindow(2, 0, 0, 10, 10, 0);
    EXPECT_EQ(m_manager->RemoveWindow(2), 1);
    EXPECT_EQ(Order(), (Ids { 1, 10 }));
    EXPECT_EQ(w1->IsActive(), 1);
    EXPECT_EQ(m_manager->RemoveWindow(2), 0);
    EXPECT_EQ(m_manager->RemoveWindow(1), 1);
    EXPECT_EQ(m_manager->RemoveWindow(10), 1);
    EXPECT_EQ(m_manager->GetNumWindows(), 0);
}

// --- re-entrancy -----------------------------------------------------------------------

TEST_F(CWinCtrlTest, AWindowRemovedByACallbackDuringThePassIsNotTouchedAgain)
{
    CRecordingWindow* back = AddWindow(1, 0, 0, 100, 100, 0);
    CRecordingWindow* front = AddWindow(2, 0, 0, 100, 100, 0);
    back->mouseAnswer = 0;
    front->mouseAnswer = 0;
    bool removed = false;
    front->onEvent = [&](long type) {
        if (type == 8 && !removed) {
            removed = true;
            m_manager->RemoveWindow(1);
        }
    };
    m_seen.clear();
    m_mouse.Put(5, 5, 0);
    InputPass();
    for (const TSeen& seen : m_seen)
        EXPECT_NE(seen.who, 1) << seen;
    EXPECT_EQ(Order(), (Ids { 2 }));
}

TEST_F(CWinCtrlTest, AWindowAddedByACallbackWaitsForTheNextPass)
{
    CRecordingWindow* front = AddWindow(2, 0, 0, 100, 100, 0);
    front->mouseAnswer = 0;
    CRecordingWindow late;
    late.Create(3, nullptr, 0, 0, 100, 100, XWIN_HIGHLIGHTIFINACTIVE);
    late.log = &m_seen;
    late.mouseAnswer = 0;
    front->onEvent = [&](long type) {
        if (type == 8 && !m_manager->FindEntry(&late)) {
            // Behind the front window: a walk that looked at the live list
            // would reach it in this pass.
            m_manager->AddWindow(&late, nullptr, nullptr);
            m_manager->ToFront(2);
        }
    };
    m_seen.clear();
    m_mouse.Put(5, 5, 0);
    InputPass();
    for (const TSeen& seen : m_seen)
        EXPECT_FALSE(seen.who == 3 && seen.type == 8) << seen;
    m_seen.clear();
    InputPass();
    bool reached = false;
    for (const TSeen& seen : m_seen)
        reached |= seen.who == 3 && seen.type == 8;
    EXPECT_TRUE(reached);
    m_manager->RemoveWindowObject(&late);
}

namespace {

// A callback that takes the clicked button's window down for good.
struct TTeardown {
    CWinCtrl* manager;
    std::unique_ptr<CWindow> window;
    std::unique_ptr<CButton> button;
};
TTeardown* s_teardown = nullptr;

void DestroyOnRelease(long type, long /*windowId*/, long controlId, long /*value*/, void* /*data*/)
{
    if (type != kGuiReleased || controlId != 77 || !s_teardown)
        return;
    s_teardown->manager->RemoveWindowObject(s_teardown->window.get());
    s_teardown->window->Destroy();
    s_teardown->window.reset();
    s_teardown->button.reset();
}

} // namespace

TEST_F(CWinCtrlTest, ACallbackMayDeleteTheWindowAndTheButtonThatRaisedTheEvent)
{
    TTeardown teardown { m_manager, std::make_unique<CWindow>(), std::make_unique<CButton>() };
    s_teardown = &teardown;
    teardown.window->Create(5, nullptr, 10, 10, 100, 60, XWIN_TITLEBAR | XWIN_FRAME | XWIN_CLOSE);
    char label[] = "Go";
    teardown.button->Create(77, label, 10, 10, 40, 20, 0, CNTRL_EXTRUDED);
    teardown.window->AddCntrl(teardown.button.get());
    ASSERT_EQ(m_manager->AddWindow(teardown.window.get(), DestroyOnRelease, nullptr), 1);
    // Over the button (window 10,10 + title bar 16 + button 10,10), press,
    // let go: the release deletes everything under the running pass.
    for (long buttons : { 0, 1, 0 }) {
        m_mouse.Put(35, 45, buttons);
        InputPass();
    }
    EXPECT_EQ(teardown.window, nullptr);
    EXPECT_EQ(m_manager->GetNumWindows(), 0);
    InputPass();
    s_teardown = nullptr;
}

namespace {

// A callback that runs passes of its own while the pass that raised its
// event still walks the windows, as a nested main loop does.
void NestedPassesOnRelease(long type, long /*windowId*/, long controlId, long /*value*/, void* data)
{
    if (type == kGuiReleased && controlId == 78)
        (*static_cast<std::function<void()>*>(data))();
}

} // namespace

TEST_F(CWinCtrlTest, ACallbackMayRunPassesWhileThePassThatCalledItWalks)
{
    CWindow window;
    CButton button;
    window.Create(6, nullptr, 10, 10, 100, 60, XWIN_TITLEBAR | XWIN_FRAME);
    char label[] = "Go";
    button.Create(78, label, 10, 10, 40, 20, 0, CNTRL_EXTRUDED);
    window.AddCntrl(&button);
    // The button hears its release again in the nested passes: only the
    // first call nests.
    long nested = 0;
    std::function<void()> passes = [&]() {
        if (nested++ > 0)
            return;
        for (int i = 0; i < 2; ++i) {
            InputPass();
            DrawPass();
        }
    };
    ASSERT_EQ(m_manager->AddWindow(&window, NestedPassesOnRelease, &passes), 1);
    // Onto the button, press, let go: the release's callback walks the
    // windows again from inside the running pass.
    m_mouse.Put(0, 0, 0);
    InputPass();
    for (long buttons : { 0, 1, 0 }) {
        m_mouse.Put(35, 45, buttons);
        InputPass();
    }
    EXPECT_GE(nested, 1);
    m_manager->RemoveWindowObject(&window);
    window.Destroy();
}

// The mouse pass over every window and control is left out while the pointer
// stands still with no button held and nothing changed; whatever may change
// what lies under the pointer brings it back at the very next pass.
class CWinCtrlStillPointerTest : public CWinCtrlTest {
public:
    // Public: the table of cases below reaches in.
    using CGuiTest::AddWindow;
    using CGuiTest::m_manager;
    static constexpr long kButtonId = 21;
    // The pointer stands on the button's middle when the window and the
    // button are where they belong.
    static constexpr long kPointerX = 30, kPointerY = 20;

    void SetUp() override
    {
        CWinCtrlTest::SetUp();
        m_window = AddWindow(1, 0, 0, 200, 120, 0);
        m_button.Create(kButtonId, m_label, 10, 10, 40, 20, 0, 0);
    }
    void TearDown() override
    {
        m_window->RemoveAllCntrl();
        CWinCtrlTest::TearDown();
    }
    // The button's events the window's callback heard.
    std::vector<long> Heard() const
    {
        std::vector<long> heard;
        for (const TSeen& seen : m_callbacks)
            if (seen.b == kButtonId)
                heard.push_back(seen.type);
        return heard;
    }
    // How many passes of n reached the window with the mouse.
    long MousePasses(long n)
    {
        long reached = 0;
        for (long i = 0; i < n; ++i) {
            m_seen.clear();
            InputPass();
            for (const TSeen& seen : m_seen)
                if (seen.who == 1 && seen.type == kGuiMouse) {
                    ++reached;
                    break;
                }
        }
        return reached;
    }

    CRecordingWindow* m_window = nullptr;
    CButton m_button;
    char m_label[8] = "Deal";
};

TEST_F(CWinCtrlStillPointerTest, AButtonThatComesUnderAStillPointerIsHighlightedAtTheNextPass)
{
    struct TCase {
        const char* name;
        // Leaves the button away from the pointer, or out of its reach.
        std::function<void(CWinCtrlStillPointerTest&)> away;
        // Brings it under the pointer.
        std::function<void(CWinCtrlStillPointerTest&)> back;
    };
    const TCase cases[] = {
        { "hidden, then shown", [](auto& t) { t.m_button.SetState(XGUI_HIDDEN); },
            [](auto& t) { t.m_button.SetState(XGUI_RELEASED); } },
        { "disabled, then enabled", [](auto& t) { t.m_button.SetState(XGUI_DISABLED); },
            [](auto& t) { t.m_button.SetState(XGUI_RELEASED); } },
        { "its window disabled, then enabled", [](auto& t) { t.m_window->Enable(0); },
            [](auto& t) { t.m_window->Enable(1); } },
        { "moved away, then back", [](auto& t) { t.m_button.SetPos(100, 60); },
            [](auto& t) { t.m_button.SetPos(10, 10); } },
        { "shrunk, then grown", [](auto& t) { t.m_button.SetSize(5, 5); },
            [](auto& t) { t.m_button.SetSize(40, 20); } },
        { "its window moved away, then back", [](auto& t) { t.m_window->SetPos(150, 150); },
            [](auto& t) { t.m_window->SetPos(0, 0); } },
        { "its window hidden, then shown", [](auto& t) { t.m_window->HideWindow(); },
            [](auto& t) { t.m_window->ShowWindow(); } },
        { "its window frozen, then thawed", [](auto& t) { t.m_window->StaticWindowCntrls(1); },
            [](auto& t) { t.m_window->StaticWindowCntrls(0); } },
        { "removed, then added", [](auto& t) { t.m_window->RemoveCntrl(&t.m_button); },
            [](auto& t) { t.m_window->AddCntrl(&t.m_button); } },
        { "its window inactive, then brought forward",
            [](auto& t) {
                t.AddWindow(2, 250, 200, 20, 20, 0);
                t.m_manager->ToFront(2);
            },
            [](auto& t) { t.m_manager->ToFront(1); } },
        { "under a modal window, then uncovered",
            [](auto& t) { t.AddWindow(2, 250, 200, 20, 20, XWIN_MODAL)->mouseAnswer = 1; },
            [](auto& t) { t.m_manager->RemoveWindow(2); } },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_window->AddCntrl(&m_button);
        m_mouse.Put(kPointerX, kPointerY, 0);
        c.away(*this);
        InputPass();
        InputPass();
        EXPECT_NE(m_button.GetState(), XGUI_HIGHLIGHT);
        // Still, the pointer is passed over.
        EXPECT_EQ(MousePasses(5), 0);
        m_callbacks.clear();
        c.back(*this);
        InputPass();
        EXPECT_EQ(m_button.GetState(), XGUI_HIGHLIGHT);
        EXPECT_EQ(Heard(), (std::vector<long> { kGuiHighlighted }));
        // Back at rest once the pass after the one that raised an event has
        // found nothing new.
        InputPass();
        EXPECT_EQ(MousePasses(5), 0);
        EXPECT_EQ(m_button.GetState(), XGUI_HIGHLIGHT);
        // The next case starts from a released button alone in its window.
        m_manager->RemoveWindow(2);
        m_window->RemoveAllCntrl();
        m_button.SetState(XGUI_RELEASED);
        m_button.SetPos(10, 10);
        m_button.SetSize(40, 20);
    }
}

TEST_F(CWinCtrlStillPointerTest, AClickUnderAStillPointerIsNeverLost)
{
    m_window->AddCntrl(&m_button);
    m_mouse.Put(kPointerX, kPointerY, 0);
    EXPECT_EQ(MousePasses(2), 2);
    EXPECT_EQ(MousePasses(5), 0);
    ASSERT_EQ(m_button.GetState(), XGUI_HIGHLIGHT);
    // Clicks of every length: a tap seen held for one pass, and presses held
    // while the pointer stands still; each one pressed and released once.
    for (long held : { 1L, 2L, 12L }) {
        SCOPED_TRACE(held);
        m_callbacks.clear();
        m_mouse.Put(kPointerX, kPointerY, 1);
        // Every pass sees a button held.
        EXPECT_EQ(MousePasses(held), held);
        EXPECT_EQ(m_button.GetState(), XGUI_PRESSED);
        m_mouse.Put(kPointerX, kPointerY, 0);
        InputPass();
        // A held button repeats its press every pass.
        std::vector<long> clicked(static_cast<size_t>(held), kGuiPressed);
        clicked.push_back(kGuiReleased);
        EXPECT_EQ(Heard(), clicked);
        EXPECT_EQ(m_button.GetState(), XGUI_HIGHLIGHT);
        // Once what the release raised has been seen, at rest again.
        InputPass();
        EXPECT_EQ(MousePasses(5), 0);
    }
    // A pointer that moves by one pixel is followed at once.
    m_mouse.Put(kPointerX + 1, kPointerY, 0);
    EXPECT_EQ(MousePasses(3), 1);
}

TEST_F(CWinCtrlStillPointerTest, ACursorChosenBetweenPassesIsPutBackByTheNextPass)
{
    m_manager->m_defaultCursor = 7;
    m_mouse.Put(150, 100, 0);
    InputPass();
    InputPass();
    EXPECT_EQ(m_mouse.lastCursor, 7u);
    // The program's cursor holds for the frame it was chosen in; the next
    // pass puts the window manager's back.
    m_mouse.SetCursor(9, 0);
    InputPass();
    EXPECT_EQ(m_mouse.lastCursor, 9u);
    InputPass();
    EXPECT_EQ(m_mouse.lastCursor, 7u);
}
