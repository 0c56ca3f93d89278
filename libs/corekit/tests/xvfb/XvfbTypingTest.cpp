// Keys typed by xdotool at full speed into an edit of a small window that
// stands over a larger one, as a change window stands over its list, with a
// hidden edit at the same place (the old name the change is found by):
// every key reaches the edit, each shows at once, and the hidden edit
// neither takes the click nor shows itself.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/base/CKeyboardBase.h"
#include "corekit/gui/CButton.h"
#include "corekit/gui/CEdit.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/CWindow.h"
#include "corekit/testing/xvfb/GoldenPicture.h"
#include "corekit/testing/xvfb/XvfbWindowTest.h"
#include "corekit/win/CDibScreen.h"

namespace {

constexpr int kWaitMs = 10000;

class XvfbTypingTest : public CXvfbWindowTest {
protected:
    XvfbTypingTest()
        : CXvfbWindowTest({ "XvfbTyping", {}, "sans12.xbf" })
    {
    }
    void SetUp() override
    {
        CXvfbWindowTest::SetUp();
        if (!Ready())
            return;
        static char listTitle[] = "Your accounts";
        static char changeTitle[] = "Change this account";
        static char save[] = "Save";
        m_list.Create(10, listTitle, 140, 280, 520, 300, XWIN_TITLEBAR | XWIN_FRAME | XWIN_BORDER);
        m_change.Create(11, changeTitle, 406, 310, 240, 172, XWIN_TITLEBAR | XWIN_FRAME | XWIN_BORDER);
        m_name.Create(20, m_nameText, 10, 28, 220, 24, 40, CNTRL_EXTRUDED);
        m_name.SetTextBuffer(m_nameText, sizeof(m_nameText));
        m_old.Create(21, m_oldText, 10, 28, 220, 24, 40, CNTRL_EXTRUDED);
        m_old.SetTextBuffer(m_oldText, sizeof(m_oldText));
        m_old.SetState(XGUI_HIDDEN);
        m_save.Create(22, save, 10, 110, 100, 30, XKEY_ENTER, CNTRL_EXTRUDED | CNTRL_CENTERH | CNTRL_CENTERV);
        m_change.AddCntrl(&m_name);
        m_change.AddCntrl(&m_old);
        m_change.AddCntrl(&m_save);
        ASSERT_EQ(glb->winCtrl->AddWindow(&m_list, nullptr, nullptr), 1);
        ASSERT_EQ(glb->winCtrl->AddWindow(&m_change, nullptr, nullptr), 1);
        Idle(300);
    }
    void TearDown() override
    {
        if (glb && glb->winCtrl)
            glb->winCtrl->RemoveAll();
        CXvfbWindowTest::TearDown();
    }
    // A click right of the name's text: the caret at its end.
    void ClickTheName()
    {
        long wx = 0, wy = 0, ex = 0, ey = 0;
        m_change.GetPos(wx, wy);
        m_name.GetPos(ex, ey);
        ClickAt(wx + ex + 200, wy + ey + 12);
    }

    // The window's picture as it stands, the focus taken away first (the
    // caret blinks), against its picture once the hidden edit is out of
    // the window: a hidden edit shows nothing.
    void HiddenShowsNothing()
    {
        m_change.SetFocus(nullptr);
        Idle(200);
        const std::vector<uint8_t> shown = Frame();
        m_change.RemoveCntrl(&m_old);
        m_change.Validate();
        Idle(200);
        EXPECT_TRUE(shown == Frame()) << "the hidden edit shows over the typed \"" << m_nameText << "\"";
        m_change.AddCntrl(&m_old);
    }

    CWindow m_list;
    CWindow m_change;
    CEdit m_name;
    CEdit m_old;
    CButton m_save;
    char m_nameText[41] = "Loopback Bank";
    char m_oldText[41] = "Loopback Bank";
};

} // namespace

TEST_F(XvfbTypingTest, ABurstOfKeysAndBackspacesIsTakenWholeAndShownOverAHiddenEdit)
{
    ClickTheName();
    // The hidden edit under the pointer takes neither the click nor the
    // focus, and stays hidden.
    ASSERT_EQ(m_change.GetFocus(), &m_name);
    EXPECT_EQ(m_old.GetState(), XGUI_HIDDEN);
    // Every one of the old name's letters goes, at once, and the new name
    // comes as fast as xdotool types.
    std::vector<std::string> keys = { "key", "--delay", "0" };
    for (size_t i = 0; i < std::strlen(m_oldText) + 2; ++i)
        keys.emplace_back("BackSpace");
    ASSERT_EQ(Tool(keys), 0);
    ASSERT_EQ(Tool({ "type", "--delay", "0", "Savings" }), 0);
    EXPECT_TRUE(PumpUntil([&] { return std::string(m_nameText) == "Savings"; }, kWaitMs)) << m_nameText;
    EXPECT_EQ(m_old.GetState(), XGUI_HIDDEN);
    EXPECT_STREQ(m_oldText, "Loopback Bank");
    HiddenShowsNothing();
    EXPECT_EQ(CompareGoldenPng(Frame(), 800, 600, "typed_over_hidden"), "");
}

TEST_F(XvfbTypingTest, EachKeyShowsBeforeTheNextComes)
{
    ClickTheName();
    ASSERT_EQ(m_change.GetFocus(), &m_name);
    // Each key alone: it is taken and drawn without a key behind it.
    std::string expected = m_nameText;
    for (const char* key : { "BackSpace", "BackSpace", "BackSpace", "BackSpace", "k", "s" }) {
        ASSERT_EQ(Tool({ "key", "--delay", "0", key }), 0);
        if (std::strcmp(key, "BackSpace") == 0)
            expected.pop_back();
        else
            expected += key;
        EXPECT_TRUE(PumpUntil([&] { return std::string(m_nameText) == expected; }, kWaitMs))
            << m_nameText << " after " << key;
        HiddenShowsNothing();
        ClickTheName();
    }
    EXPECT_STREQ(m_nameText, "Loopback ks");
}

// The name typed and "Save" pressed in one breath, before the program runs
// a frame (the test runs none between the tools, so all their events wait):
// every key typed is taken before the click takes the focus away.
TEST_F(XvfbTypingTest, KeysTypedBeforeAClickAreAllTakenBeforeIt)
{
    long wx = 0, wy = 0, sx = 0, sy = 0;
    m_change.GetPos(wx, wy);
    m_save.GetPos(sx, sy);
    ClickTheName();
    ASSERT_EQ(m_change.GetFocus(), &m_name);
    ASSERT_EQ(Tool({ "key", "--delay", "0", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace" }), 0);
    ASSERT_EQ(Tool({ "type", "--delay", "0", "Savings 2" }), 0);
    ASSERT_EQ(Tool({ "mousemove", std::to_string(wx + sx + 50), std::to_string(wy + sy + 15), "click", "1" }), 0);
    EXPECT_TRUE(PumpUntil([&] { return m_change.GetFocus() == nullptr; }, kWaitMs));
    EXPECT_STREQ(m_nameText, "LoopbackSavings 2");
}
