// A dialog's controls shown and enabled only on a change: the state each
// call leaves, and a redraw asked only when the state moved.
#include <gtest/gtest.h>

#include <memory>

#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/xControlState.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/testing/GuiScriptFiles.h"
#include "corekit/testing/GuiTestSupport.h"
#include "corekit/win/CBMPPic.h"

namespace {

constexpr long kTableWindow = 100;
constexpr long kTitle = 200; // a static of the test script's table window

// A failed load or create is a fatal failure in SetUp: gtest then skips the test body but still
// runs TearDown.
class xControlStateTest : public CGuiScriptTest {
protected:
    void SetUp() override
    {
        CGuiScriptTest::SetUp();
        ASSERT_EQ(m_script.Load(kGuiTestScript), 1) << Error();
        ASSERT_EQ(m_dialog.Create(&m_script, kTableWindow, Callback, 0, nullptr), 1) << Error();
    }
    void TearDown() override
    {
        // The dialog goes first, while the fixture's base is still set up.
        m_dialog.Destroy();
        CGuiScriptTest::TearDown();
    }

    // Declared before the dialog and so destroyed after it, since the dialog was created with a
    // pointer to this script.
    CResData m_script;
    CDialog m_dialog;
};

enum class ECall { Show, Enable };

TEST_F(xControlStateTest, AControlMovesAndAsksARedrawOnlyWhenItsStateChanges)
{
    struct TCase {
        long from;
        ECall call;
        bool on;
        long to;
    };
    // One value holds both visibility and enabling, so the two calls are not independent:
    // disabling a hidden control gives XGUI_DISABLED, which counts as shown, and hiding a disabled
    // one forgets that it was disabled.
    const TCase cases[] = {
        { XGUI_RELEASED, ECall::Show, true, XGUI_RELEASED },
        { XGUI_HIDDEN, ECall::Show, true, XGUI_RELEASED },
        { XGUI_RELEASED, ECall::Show, false, XGUI_HIDDEN },
        { XGUI_HIDDEN, ECall::Show, false, XGUI_HIDDEN },
        { XGUI_DISABLED, ECall::Show, true, XGUI_DISABLED }, // disabled is shown
        { XGUI_DISABLED, ECall::Show, false, XGUI_HIDDEN },
        { XGUI_DISABLED, ECall::Enable, true, XGUI_RELEASED },
        { XGUI_RELEASED, ECall::Enable, false, XGUI_DISABLED },
        { XGUI_RELEASED, ECall::Enable, true, XGUI_RELEASED },
        { XGUI_DISABLED, ECall::Enable, false, XGUI_DISABLED },
        { XGUI_HIDDEN, ECall::Enable, true, XGUI_HIDDEN }, // hidden is enabled
        { XGUI_HIDDEN, ECall::Enable, false, XGUI_DISABLED },
    };
    CControlBase* title = m_dialog.GetCtrl(kTitle);
    ASSERT_NE(title, nullptr);
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << (c.call == ECall::Show ? " show " : " enable ") << c.on);
        title->SetState(c.from);
        // Invalidate and Draw leave the control in its starting state with no redraw pending; a
        // request left over from SetState would otherwise pass for one made by the call under
        // test.
        title->Invalidate();
        title->Draw(0, 0, 0);
        ASSERT_EQ(title->GetState(), c.from);
        ASSERT_EQ(title->IsRedrawAsked(), 0);
        if (c.call == ECall::Show)
            xShowControl(&m_dialog, kTitle, c.on);
        else
            xEnableControl(&m_dialog, kTitle, c.on);
        EXPECT_EQ(title->GetState(), c.to);
        EXPECT_EQ(title->IsRedrawAsked() != 0, c.to != c.from);
    }
}

TEST_F(xControlStateTest, AMissingControlOrDialogIsLeftAlone)
{
    // The cast gives both entries the type CDialog*, without which the list's element type could
    // not be deduced.
    for (CDialog* dialog : { &m_dialog, static_cast<CDialog*>(nullptr) }) {
        xShowControl(dialog, 9999, false);
        xEnableControl(dialog, 9999, false);
    }
    EXPECT_EQ(m_dialog.GetCtrl(kTitle)->GetState(), XGUI_RELEASED);
}

} // namespace
